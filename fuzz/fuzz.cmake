# SPDX-License-Identifier: GPL-2.0-or-later
# The fuzz targets: libFuzzer with the address and undefined-behaviour
# sanitizers, every library built with the fuzzer's coverage. Included by the
# fuzz preset (clang); tools/fuzz.sh builds and runs them.
add_library(fuzz_support OBJECT fuzz/fuzz_harness.cpp tests/support/platform_reset.cpp
            tests/support/graphics_reset.cpp tests/support/interaction_reset.cpp
            tests/support/reset_everything.cpp)
target_include_directories(fuzz_support PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/fuzz)
# The resets of the tests' support reach the layers' private headers.
tarvelin_private_headers(fuzz_support display pc adapter graphics interaction)
target_compile_definitions(fuzz_support PRIVATE BEUGUNG_TEST_LAYER=3)
target_link_libraries(fuzz_support PUBLIC interaction)

foreach(target toolkit_calls button_events)
  # The harness's objects go in whole: its _gmessage takes the toolkit's place.
  add_executable(${target}_fuzz fuzz/${target}_fuzz.cpp $<TARGET_OBJECTS:fuzz_support>)
  target_link_libraries(${target}_fuzz PRIVATE fuzz_support interaction)
  target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer)
endforeach()

add_executable(record_options_fuzz fuzz/record_options_fuzz.cpp)
target_link_libraries(record_options_fuzz PRIVATE recorder)
target_link_options(record_options_fuzz PRIVATE -fsanitize=fuzzer)
