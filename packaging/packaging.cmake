# SPDX-License-Identifier: GPL-2.0-or-later
# Installing the programs for a school's PCs and the toolkit as a library
# for lesson authors, and the two Debian packages made from that install.
# Components: "programs" (beugung) and "development" (libtarvelin-dev).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TARVELIN_VERSION 3.73)
set(BEUGUNG_MAINTAINER "Beugung-Team <beugung@example.org>"
    CACHE STRING "The Maintainer field of the Debian packages")

# --- the toolkit's installed headers -----------------------------------------
# Each installed layer's public face is its include/ folder: a program
# includes its headers as <tarvelin/NAME.h>, in the tree as well as installed.
set(tarvelin_layers display pc adapter pictures graphics interaction)
if(BEUGUNG_HAVE_WINDOW)
  list(APPEND tarvelin_layers platform_window)
endif()
tarvelin_public_headers(tarvelin_installed_headers ${tarvelin_layers})

# Every installed header compiles on its own with only the installed ones
# at hand: none reaches for a layer's private header.
foreach(header ${tarvelin_installed_headers})
  get_filename_component(name ${header} NAME_WE)
  set(check ${CMAKE_BINARY_DIR}/header-check/${name}.cpp)
  if(NOT EXISTS ${check})
    file(WRITE ${check} "#include <tarvelin/${name}.h>\n")
  endif()
  list(APPEND header_checks ${check})
endforeach()
add_library(installed_headers_check OBJECT ${header_checks})
foreach(layer ${tarvelin_layers})
  get_target_property(folders ${layer} TARVELIN_FOLDERS)
  foreach(folder ${folders})
    target_include_directories(installed_headers_check PRIVATE ${CMAKE_SOURCE_DIR}/${folder}/include)
  endforeach()
endforeach()

# --- the toolkit's libraries and its CMake package -----------------------------
foreach(layer display pc adapter pictures graphics interaction)
  set_target_properties(${layer} PROPERTIES OUTPUT_NAME tarvelin_${layer})
endforeach()
# Tarvelin::platform stands for the three layers of the PC in software.
set(tarvelin_targets display pc adapter platform pictures graphics interaction)

# The pkg-config modules the window library links, as PREFIX:MODULE: the
# CMake package finds them again under the same target names, the -dev
# package depends on their Debian -dev packages, tarvelin-window.pc requires them.
set(tarvelin_window_modules)
set(tarvelin_window_requires)
set(tarvelin_window_debs)
if(BEUGUNG_HAVE_WINDOW)
  set_target_properties(platform_window PROPERTIES OUTPUT_NAME tarvelin_window EXPORT_NAME window)
  list(APPEND tarvelin_targets platform_window)
  list(APPEND tarvelin_window_modules SDL2:sdl2)
  string(APPEND tarvelin_window_requires ", sdl2")
  list(APPEND tarvelin_window_debs libsdl2-dev)
  if(TARGET PkgConfig::X11_WATCH)
    list(APPEND tarvelin_window_modules "X11_WATCH:x11>=1.7")
    string(APPEND tarvelin_window_requires ", x11 >= 1.7")
    list(APPEND tarvelin_window_debs libx11-dev)
  endif()
  get_target_property(window_links platform_window LINK_LIBRARIES)
  foreach(link ${window_links})
    if(NOT link MATCHES "^PkgConfig::(.+)$")
      continue()
    endif()
    set(prefix ${CMAKE_MATCH_1})
    set(known FALSE)
    foreach(module ${tarvelin_window_modules})
      string(REGEX REPLACE ":.*" "" module_prefix "${module}")
      if(module_prefix STREQUAL prefix)
        set(known TRUE)
      endif()
    endforeach()
    if(NOT known)
      message(FATAL_ERROR "platform_window links ${link}, which the installed CMake package "
                          "would not find: add it to tarvelin_window_modules")
    endif()
  endforeach()
endif()

set(tarvelin_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tarvelin)
install(TARGETS ${tarvelin_targets} EXPORT TarvelinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${tarvelin_installed_headers}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarvelin COMPONENT development)
install(EXPORT TarvelinTargets NAMESPACE Tarvelin:: DESTINATION ${tarvelin_cmake_dir}
        COMPONENT development)
configure_package_config_file(packaging/TarvelinConfig.cmake.in
  ${CMAKE_BINARY_DIR}/packaging/TarvelinConfig.cmake INSTALL_DESTINATION ${tarvelin_cmake_dir})
# A lesson written for 3.73 expects exactly its behaviour: another minor
# version is not taken as compatible.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/packaging/TarvelinConfigVersion.cmake
  VERSION ${TARVELIN_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/packaging/TarvelinConfig.cmake
              ${CMAKE_BINARY_DIR}/packaging/TarvelinConfigVersion.cmake
        DESTINATION ${tarvelin_cmake_dir} COMPONENT development)

# pkg-config: tarvelin (toolkit and headless PC), tarvelin-window (the SDL2
# display) and tarvelin-pictures (PNG and GIF writers). The libraries are
# static, so what they link goes in Libs and Requires, not in the private fields.
set(pc_files tarvelin tarvelin-pictures)
if(BEUGUNG_HAVE_WINDOW)
  list(APPEND pc_files tarvelin-window)
endif()
foreach(pc_file ${pc_files})
  configure_file(packaging/${pc_file}.pc.in ${CMAKE_BINARY_DIR}/packaging/${pc_file}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${pc_file}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endforeach()

# --- the programs and what a desktop needs of them ------------------------------
# The two programs shown to a person, each with its menu entry, icon and
# AppStream data: the command, the program's name for program_icon, and the
# desktop and AppStream id.
set(desktop_programs
    beugung:lesson:org.beugung.Beugung
    beugung-explorer:explorer:org.beugung.Beugung.Explorer)
set(manual_pages beugung-record.1)
if(BEUGUNG_HAVE_WINDOW)
  install(TARGETS beugung beugung-explorer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT programs)
  list(APPEND manual_pages beugung.1 beugung-explorer.1)
endif()
install(TARGETS beugung-record RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)

# Manual pages, written in scdoc's markup.
find_program(SCDOC scdoc)
find_program(GZIP gzip REQUIRED)
if(SCDOC)
  foreach(page ${manual_pages})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${SCDOC} < ${CMAKE_SOURCE_DIR}/packaging/${page}.scd > ${CMAKE_BINARY_DIR}/man/${page}
      COMMAND ${GZIP} -9 -n -f ${CMAKE_BINARY_DIR}/man/${page}
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${page}.scd
      COMMENT "Writing the manual page ${page}")
    list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
else()
  message(STATUS "scdoc not found: the manual pages are left out")
endif()

# The icons: drawn from each program's design in tools/icon, with a grid of
# its own for the small sizes so that they stay sharp, and as SVG.
add_library(icon_scale STATIC tools/icon/icon_scale.cpp tools/icon/icon_designs.cpp)
target_include_directories(icon_scale PUBLIC ${CMAKE_SOURCE_DIR}/tools/icon)
add_executable(program_icon tools/icon/program_icon.cpp)
target_link_libraries(program_icon PRIVATE pictures icon_scale)
if(BEUGUNG_HAVE_TESTS)
  add_executable(icon_tests tests/tools/icon_scale_test.cpp)
  target_link_libraries(icon_tests PRIVATE icon_scale GTest::gtest_main)
  gtest_discover_tests(icon_tests DISCOVERY_MODE PRE_TEST)
endif()
set(icon_sizes 16 24 32 48 128 256)
set(icon_dirs ${CMAKE_BINARY_DIR}/icons/scalable)
foreach(size ${icon_sizes})
  list(APPEND icon_dirs ${CMAKE_BINARY_DIR}/icons/${size})
endforeach()
foreach(program ${desktop_programs})
  string(REPLACE ":" ";" entry ${program})
  list(GET entry 0 command)
  list(GET entry 1 icon_program)
  list(GET entry 2 desktop_id)
  if(NOT BEUGUNG_HAVE_WINDOW)
    continue()
  endif()
  set(files)
  foreach(size ${icon_sizes})
    list(APPEND files ${CMAKE_BINARY_DIR}/icons/${size}/${command}.png)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/${command}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT programs)
  endforeach()
  set(svg ${CMAKE_BINARY_DIR}/icons/scalable/${command}.svg)
  list(APPEND files ${svg})
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT programs)
  add_custom_command(OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dirs}
    COMMAND program_icon ${icon_program} ${CMAKE_BINARY_DIR}/icons ${icon_sizes} scalable
    DEPENDS program_icon
    COMMENT "Drawing the icons of ${command}")
  list(APPEND icon_files ${files})
  install(FILES packaging/${desktop_id}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
  install(FILES packaging/${desktop_id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT programs)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_files})

# The pages for the browser, the lesson's, the explorer's and the start page
# that links them, for a teacher to copy to a USB stick or a school's web
# server. They are built by Emscripten, not by this build: ./package.sh
# builds them with ./web.sh and names their directory here.
set(BEUGUNG_WEB_PAGES "" CACHE PATH
    "The directory of the built pages (build/web) that the package installs; empty for none")
if(BEUGUNG_WEB_PAGES)
  set(web_pages)
  foreach(page index.html beugung.html beugung-explorer.html)
    if(NOT EXISTS ${BEUGUNG_WEB_PAGES}/${page})
      message(FATAL_ERROR "BEUGUNG_WEB_PAGES is ${BEUGUNG_WEB_PAGES}, which holds no ${page}: "
                          "build the pages with ./web.sh and name build/web")
    endif()
    list(APPEND web_pages ${BEUGUNG_WEB_PAGES}/${page})
  endforeach()
  install(FILES ${web_pages} DESTINATION ${CMAKE_INSTALL_DATADIR}/beugung/web COMPONENT programs)
  # Lintian takes them for documentation; the file says why they are not.
  install(FILES packaging/beugung.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME beugung COMPONENT programs)
endif()

# Each package carries the copyright file and a changelog in its own doc
# directory, as Debian's policy asks; the programs' also the README. Both
# name the maintainer.
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog
          > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
# The README's pictures and the guides it links, where its links expect them.
file(GLOB readme_pictures CONFIGURE_DEPENDS docs/*.png docs/*.gif docs/*.md)
install(FILES ${readme_pictures}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/beugung/docs COMPONENT programs)
install(FILES README.md ${CMAKE_BINARY_DIR}/packaging/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/beugung COMPONENT programs)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libtarvelin-dev COMPONENT development)
install(FILES docs/toolkit.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libtarvelin-dev
        COMPONENT development)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libtarvelin-dev/examples
        COMPONENT development PATTERN build EXCLUDE)

include(packaging/debian.cmake)
