# SPDX-License-Identifier: GPL-2.0-or-later
# The tests: one binary per layer, linking only that layer, those below it and
# the test support of the same layers. Included when GoogleTest is found.
enable_testing()
include(GoogleTest)
# The GIF tests read the writer's output back with giflib's decoder, one the
# writer does not share.
find_package(GIF REQUIRED)

# Every failure picture and screen dump goes under the build tree.
add_library(test_support_platform STATIC tests/support/pixels.cpp tests/support/platform_reset.cpp)
target_include_directories(test_support_platform PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(test_support_platform PUBLIC
  BEUGUNG_BINARY_DIR="${CMAKE_BINARY_DIR}" BEUGUNG_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(test_support_platform PUBLIC platform pictures GTest::gtest GTest::gmock)
# The platform's tests reach the private headers of its layers.
tarvelin_private_headers(test_support_platform display pc adapter pictures)

add_library(test_support_graphics STATIC tests/support/graphics_reset.cpp)
target_link_libraries(test_support_graphics PUBLIC test_support_platform graphics)
tarvelin_private_headers(test_support_graphics graphics)
add_library(test_support_interaction STATIC tests/support/interaction_reset.cpp)
target_link_libraries(test_support_interaction PUBLIC test_support_graphics interaction)
tarvelin_private_headers(test_support_interaction interaction)
add_library(test_support_lesson STATIC tests/support/lesson_reset.cpp)
target_link_libraries(test_support_lesson PUBLIC test_support_interaction lesson)

# area, its rank for reset_everything, the support it links, extra libraries
function(beugung_test_binary area rank support)
  file(GLOB test_sources CONFIGURE_DEPENDS tests/${area}/*.cpp)
  if(NOT BEUGUNG_HAVE_WINDOW)
    # They start the window program.
    list(FILTER test_sources EXCLUDE REGEX "/command_line_test\\.cpp$")
  endif()
  if(NOT test_sources)
    return()
  endif()
  add_executable(${area}_tests ${test_sources} tests/support/reset_everything.cpp)
  target_compile_definitions(${area}_tests PRIVATE BEUGUNG_TEST_LAYER=${rank})
  target_link_libraries(${area}_tests PRIVATE ${support} ${ARGN} GTest::gtest_main)
  set(layers ${BEUGUNG_TEST_LAYERS_${area}})
  if(layers)
    tarvelin_private_headers(${area}_tests ${layers})
  endif()
  # The C locale: the tests see the programs as docs/ shows them, whatever
  # the developer's locale (under it LANGUAGE counts for nothing); tests of
  # other languages set their own.
  gtest_discover_tests(${area}_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "BEUGUNG_BINARY_DIR=${CMAKE_BINARY_DIR}"
               ENVIRONMENT_MODIFICATION "LC_ALL=set:C")
endfunction()

# The layers whose private headers each area's tests include.
set(BEUGUNG_TEST_LAYERS_platform display pc adapter pictures)
set(BEUGUNG_TEST_LAYERS_pictures display pc adapter pictures)
set(BEUGUNG_TEST_LAYERS_graphics display pc adapter graphics)
set(BEUGUNG_TEST_LAYERS_interaction display pc adapter graphics interaction)
set(BEUGUNG_TEST_LAYERS_lesson display pc adapter interaction)
set(BEUGUNG_TEST_LAYERS_explorer display pc adapter interaction)
beugung_test_binary(platform 1 test_support_platform)
beugung_test_binary(pictures 1 test_support_platform PNG::PNG GIF::GIF)
beugung_test_binary(graphics 2 test_support_graphics)
beugung_test_binary(interaction 3 test_support_interaction)
beugung_test_binary(lesson 4 test_support_lesson PNG::PNG)
# The explorer stands on the interaction toolkit: that layer's resets. Its
# library is defined later, in explorer/, which a link by name allows.
beugung_test_binary(explorer 3 test_support_interaction explorer)

# The lesson's tests start the recorder and the window program themselves,
# and read the recorder's pictures back with the image libraries' decoders.
add_dependencies(lesson_tests beugung-record)
target_sources(lesson_tests PRIVATE tests/support/picture_files.cpp)
target_link_libraries(lesson_tests PRIVATE GIF::GIF)
target_sources(pictures_tests PRIVATE tests/support/picture_files.cpp)
if(BEUGUNG_HAVE_WINDOW)
  add_dependencies(lesson_tests beugung)
endif()

# The include graph: no loop between files or folders, no crowded folder;
# and the check itself, on small trees with each fault.
add_executable(include_graph tools/include_graph/include_graph.cpp)
add_test(NAME include_graph COMMAND include_graph ${CMAKE_SOURCE_DIR} platform toolkit lesson
         explorer recorder tools bench fuzz examples tests)
add_test(NAME include_graph_finds_faults
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/include_graph_test.sh $<TARGET_FILE:include_graph>)

# The package helper's messages, against stand-ins for dpkg, sudo and apt-get.
add_test(NAME ensure_packages COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/ensure_packages_test.sh)

# Every example of the manual pages, run headless in the recorder.
add_test(NAME man_examples
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/man_examples_test.sh
                 $<TARGET_FILE:beugung-record> ${CMAKE_SOURCE_DIR}/packaging)
