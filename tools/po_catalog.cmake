# SPDX-License-Identifier: GPL-2.0-or-later
# Build-time compiler of .po catalogs into a C++ table, a pc::text_domain
# (<tarvelin/catalog.h>). A CMake script, so that it runs on the build
# machine whatever the target is (the pages' build as well).
#
#   cmake -DDOMAIN=NAME -DSOURCE_LANGUAGE=de -DENCODING=cp437|utf-8
#         -DCATALOGS=po/en.po,po/fr.po -DCP437_TABLE=cp437_text.cpp
#         -DOUTPUT=OUTPUT.cpp -P po_catalog.cmake
#
# A catalog's language is its file name ("en.po": en). The subset of the
# format read: comments (a "#, fuzzy" flag makes the entry untranslated),
# msgid and msgstr with continued "..." lines, the escapes \" \\ \n \t.
# The header entry, fuzzy entries and empty msgstrs are left out: those
# texts stay untranslated. The .po files are UTF-8; ENCODING cp437 converts
# msgids and msgstrs to the screen's code page 437, through the table the
# display layer maps typed text with, and a character the code page lacks
# fails the build. utf-8 keeps them as they are (the console's texts).
cmake_minimum_required(VERSION 3.25)

foreach(var DOMAIN SOURCE_LANGUAGE ENCODING CATALOGS CP437_TABLE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DDOMAIN=NAME -DSOURCE_LANGUAGE=LANG -DENCODING=cp437|utf-8 "
                        "-DCATALOGS=PO,... -DCP437_TABLE=cp437_text.cpp -DOUTPUT=OUTPUT.cpp -P po_catalog.cmake")
  endif()
endforeach()
if(NOT ENCODING MATCHES "^(cp437|utf-8)$")
  message(FATAL_ERROR "po_catalog: ENCODING is cp437 or utf-8, not ${ENCODING}")
endif()

# Code page 437's bytes 0x80 to 0xFF as decimal code points, in byte order.
file(READ "${CP437_TABLE}" table_source)
string(REGEX MATCH "CP437_HIGH\\[128\\] = {[^}]*}" table_block "${table_source}")
string(REGEX MATCHALL "0x[0-9A-Fa-f]+" table_hex "${table_block}")
list(LENGTH table_hex table_length)
if(NOT table_length EQUAL 128)
  message(FATAL_ERROR "po_catalog: no 128-entry CP437_HIGH table in ${CP437_TABLE}")
endif()
set(cp437_points)
foreach(hex ${table_hex})
  math(EXPR point "${hex}")
  list(APPEND cp437_points ${point})
endforeach()

# Stand-ins for the characters that CMake's lists would take apart.
string(ASCII 26 SEMICOLON)
string(ASCII 28 OPEN_BRACKET)
string(ASCII 29 CLOSE_BRACKET)

# The text between a line's quotes, po escapes kept, as a C++ string
# literal's contents: ASCII as it is, the rest as octal escapes in the
# target encoding. `where` names the place for error messages.
function(c_literal text where out_var)
  string(REPLACE "${SEMICOLON}" ";" text "${text}")
  string(REPLACE "${OPEN_BRACKET}" "[" text "${text}")
  string(REPLACE "${CLOSE_BRACKET}" "]" text "${text}")
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" digits)
  set(out "")
  set(at 0)
  while(at LESS digits)
    string(SUBSTRING "${hex}" ${at} 2 pair)
    math(EXPR byte "0x${pair}")
    math(EXPR at "${at} + 2")
    if(byte EQUAL 92)  # a backslash: one of the escapes C++ shares
      string(SUBSTRING "${hex}" ${at} 2 pair)
      math(EXPR next "0x${pair}")
      math(EXPR at "${at} + 2")
      if(NOT next MATCHES "^(34|92|110|116)$")
        message(FATAL_ERROR "po_catalog: ${where}: an escape other than \\\" \\\\ \\n \\t")
      endif()
      string(ASCII ${next} c)
      string(APPEND out "\\${c}")
    elseif(byte LESS 32 OR byte EQUAL 127)
      message(FATAL_ERROR "po_catalog: ${where}: a control character in a string")
    elseif(byte LESS 128)
      string(ASCII ${byte} c)
      string(APPEND out "${c}")
    else()
      # A UTF-8 sequence: its length from the lead byte.
      set(bytes ${byte})
      if(byte GREATER_EQUAL 240)
        set(extra 3)
        math(EXPR point "${byte} & 7")
      elseif(byte GREATER_EQUAL 224)
        set(extra 2)
        math(EXPR point "${byte} & 15")
      elseif(byte GREATER_EQUAL 192)
        set(extra 1)
        math(EXPR point "${byte} & 31")
      else()
        message(FATAL_ERROR "po_catalog: ${where}: not UTF-8")
      endif()
      foreach(i RANGE 1 ${extra})
        if(at GREATER_EQUAL digits)
          message(FATAL_ERROR "po_catalog: ${where}: not UTF-8")
        endif()
        string(SUBSTRING "${hex}" ${at} 2 pair)
        math(EXPR more "0x${pair}")
        math(EXPR at "${at} + 2")
        if(more LESS 128 OR more GREATER_EQUAL 192)
          message(FATAL_ERROR "po_catalog: ${where}: not UTF-8")
        endif()
        math(EXPR point "(${point} << 6) | (${more} & 63)")
        list(APPEND bytes ${more})
      endforeach()
      if(ENCODING STREQUAL "cp437")
        list(FIND cp437_points ${point} index)
        if(index LESS 0)
          math(EXPR shown "${point}" OUTPUT_FORMAT HEXADECIMAL)
          string(REGEX REPLACE "^0x" "" shown "${shown}")
          string(TOUPPER "${shown}" shown)
          message(FATAL_ERROR "po_catalog: ${where}: U+${shown} has no code page 437 byte")
        endif()
        math(EXPR code "128 + ${index}")
        set(bytes ${code})
      endif()
      foreach(b ${bytes})
        math(EXPR d2 "${b} / 64")
        math(EXPR d1 "(${b} / 8) % 8")
        math(EXPR d0 "${b} % 8")
        string(APPEND out "\\${d2}${d1}${d0}")
      endforeach()
    endif()
  endwhile()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

set(tables "")
set(catalog_rows "")
set(catalog_count 0)
string(REPLACE "," ";" catalog_files "${CATALOGS}")
foreach(po ${catalog_files})
  get_filename_component(language "${po}" NAME_WE)
  if(NOT language MATCHES "^[a-z][a-z][a-z]?$")
    message(FATAL_ERROR "po_catalog: ${po}: the file name is not a language code")
  endif()
  file(READ "${po}" content)
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE ";" "${SEMICOLON}" content "${content}")
  string(REPLACE "[" "${OPEN_BRACKET}" content "${content}")
  string(REPLACE "]" "${CLOSE_BRACKET}" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  # An empty line for the last entry's end.
  list(APPEND lines "")

  set(entries "")
  set(entry_count 0)
  set(field "")  # msgid or msgstr: where a continued "..." line goes
  set(msgid "")
  set(msgstr "")
  set(fuzzy OFF)
  set(started OFF)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(where "${po}:${number}")
    string(STRIP "${line}" line)
    set(ends OFF)
    if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^msgid ")
      set(ends ${started})
    endif()
    if(ends)
      # The entry so far is whole: kept when it translates something.
      if(field STREQUAL "msgid")
        message(FATAL_ERROR "po_catalog: ${where}: a msgid without msgstr")
      endif()
      if(NOT msgid STREQUAL "" AND NOT msgstr STREQUAL "" AND NOT fuzzy)
        string(APPEND entries "    {\"${msgid}\",\n     \"${msgstr}\"},\n")
        math(EXPR entry_count "${entry_count} + 1")
      endif()
      set(field "")
      set(msgid "")
      set(msgstr "")
      set(fuzzy OFF)
      set(started OFF)
    endif()
    if(line STREQUAL "")
      continue()
    elseif(line MATCHES "^#,.*fuzzy")
      set(fuzzy ON)
    elseif(line MATCHES "^#")
    elseif(line MATCHES "^msgid \"(.*)\"$")
      c_literal("${CMAKE_MATCH_1}" "${where}" msgid)
      set(field msgid)
      set(started ON)
    elseif(line MATCHES "^msgstr \"(.*)\"$" AND field STREQUAL "msgid")
      c_literal("${CMAKE_MATCH_1}" "${where}" msgstr)
      set(field msgstr)
    elseif(line MATCHES "^\"(.*)\"$" AND NOT field STREQUAL "")
      c_literal("${CMAKE_MATCH_1}" "${where}" more)
      string(APPEND ${field} "${more}")
    else()
      message(FATAL_ERROR "po_catalog: ${where}: not understood (msgctxt and plurals are not "
                          "read): ${line}")
    endif()
  endforeach()

  if(entry_count EQUAL 0)
    string(APPEND tables "// ${po}: nothing translated.\n")
  else()
    string(APPEND tables "// ${po}\nconstexpr pc::text_entry ${language}_entries[] = {\n${entries}};\n\n")
    string(APPEND catalog_rows "    {\"${language}\", ${language}_entries, ${entry_count}},\n")
    math(EXPR catalog_count "${catalog_count} + 1")
  endif()
endforeach()

if(catalog_count EQUAL 0)
  set(catalog_table "constexpr pc::text_catalog* catalogs = nullptr;\n")
else()
  set(catalog_table "constexpr pc::text_catalog catalogs[] = {\n${catalog_rows}};\n")
endif()
set(text "// Generated by tools/po_catalog.cmake from ${CATALOGS}; do not edit.
// The domain ${DOMAIN}: msgids in ${SOURCE_LANGUAGE}, texts in ${ENCODING}.
#include <tarvelin/catalog.h>

namespace {

${tables}${catalog_table}
}  // namespace

extern const pc::text_domain ${DOMAIN};
const pc::text_domain ${DOMAIN} = {\"${SOURCE_LANGUAGE}\", catalogs, ${catalog_count}};
")
# Written only when it changes, so that a touched catalog rebuilds no more.
# Written anew each time it runs (only when a catalog changed), so that the
# build sees it newer than the catalogs; renamed into place whole.
file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
