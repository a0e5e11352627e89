# SPDX-License-Identifier: GPL-2.0-or-later
# The two Debian packages, made by CPack from the install components:
#   cpack -G DEB   ->  beugung_<version>_<arch>.deb, libtarvelin-dev_<version>_<arch>.deb
set(CPACK_PACKAGE_NAME beugung)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Beugung-Team")
set(CPACK_PACKAGE_CONTACT "${BEUGUNG_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL programs development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BEUGUNG_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# Debian keeps one Description field a package; the German text follows the
# English one in the same field.
file(READ ${CMAKE_CURRENT_LIST_DIR}/programs.description programs_description)
file(READ ${CMAKE_CURRENT_LIST_DIR}/development.description development_description)
string(STRIP "${programs_description}" programs_description)
string(STRIP "${development_description}" development_description)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME beugung)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "${programs_description}")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtarvelin-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_ARCHITECTURE "")
# What a program built on the static libraries links, and the tools their
# CMake package and pkg-config files call.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libpng-dev, pkg-config")
foreach(deb ${tarvelin_window_debs})
  string(APPEND CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS ", ${deb}")
endforeach()
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "${development_description}")

include(CPack)
