# SPDX-License-Identifier: GPL-2.0-or-later
# The tree's layers. A layer is a folder, or a few: their sources make one
# library; the headers under a folder's include/ are its public face,
# included as <tarvelin/NAME.h> and installed, the others are private to
# the layer and its tests. A folder's main.cpp is a program's entry and
# never part of a library.

# tarvelin_layer(TARGET FOLDERS folder... [LINKS target...] [SOURCES file...] [OPEN])
# OPEN: a program's library, whose headers its own programs and tests
# include by name (they are not installed).
function(tarvelin_layer target)
  cmake_parse_arguments(LAYER "OPEN" "" "FOLDERS;LINKS;SOURCES" ${ARGN})
  set(sources ${LAYER_SOURCES})
  foreach(folder ${LAYER_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(REMOVE_ITEM found ${CMAKE_SOURCE_DIR}/${folder}/main.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  # The public headers are C++20 (std::to_array, designated initialisers):
  # whoever links a layer, in this tree or from the installed package, needs it.
  target_compile_features(${target} PUBLIC cxx_std_20)
  foreach(folder ${LAYER_FOLDERS})
    set(dir ${CMAKE_SOURCE_DIR}/${folder})
    if(IS_DIRECTORY ${dir}/include)
      target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${dir}/include>)
    endif()
    if(LAYER_OPEN)
      target_include_directories(${target} PUBLIC ${dir})
    else()
      target_include_directories(${target} PRIVATE ${dir})
    endif()
  endforeach()
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:include>)
  set_property(TARGET ${target} PROPERTY TARVELIN_FOLDERS ${LAYER_FOLDERS})
  if(LAYER_LINKS)
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
  endif()
endfunction()

# Lets a layer's tests (and its benchmarks) include its private headers.
function(tarvelin_private_headers target)
  foreach(layer ${ARGN})
    get_target_property(folders ${layer} TARVELIN_FOLDERS)
    foreach(folder ${folders})
      target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/${folder})
    endforeach()
  endforeach()
endfunction()

# The public headers of layers, from their folders.
function(tarvelin_public_headers out)
  set(headers)
  foreach(layer ${ARGN})
    get_target_property(folders ${layer} TARVELIN_FOLDERS)
    foreach(folder ${folders})
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/include/tarvelin/*.h)
      list(APPEND headers ${found})
    endforeach()
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()
