# SPDX-License-Identifier: GPL-2.0-or-later
# A program's translations: .po catalogs compiled at build time into a
# pc::text_domain (<tarvelin/catalog.h>) by tools/po_catalog.cmake, a CMake
# script, so that the pages' cross build compiles them the same way.

# tarvelin_text_domain(NAME OUT var SOURCE_LANGUAGE lang ENCODING cp437|utf-8 CATALOGS po...)
# Sets var to the generated source, which defines `pc::text_domain NAME`;
# add it to the program's library (tarvelin_layer's SOURCES).
function(tarvelin_text_domain name)
  cmake_parse_arguments(DOMAIN "" "OUT;SOURCE_LANGUAGE;ENCODING" "CATALOGS" ${ARGN})
  set(output ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  set(catalogs)
  foreach(po ${DOMAIN_CATALOGS})
    list(APPEND catalogs ${CMAKE_SOURCE_DIR}/${po})
  endforeach()
  list(JOIN catalogs "," catalog_arg)
  set(table ${CMAKE_SOURCE_DIR}/platform/display/cp437_text.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${CMAKE_COMMAND} -DDOMAIN=${name} -DSOURCE_LANGUAGE=${DOMAIN_SOURCE_LANGUAGE}
            -DENCODING=${DOMAIN_ENCODING} -DCATALOGS=${catalog_arg} -DCP437_TABLE=${table}
            -DOUTPUT=${output} -P ${CMAKE_SOURCE_DIR}/tools/po_catalog.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/po_catalog.cmake ${catalogs} ${table}
    COMMENT "Compiling the catalogs of ${name}")
  set(${DOMAIN_OUT} ${output} PARENT_SCOPE)
endfunction()
