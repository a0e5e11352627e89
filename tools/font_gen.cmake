# SPDX-License-Identifier: GPL-2.0-or-later
# Build-time generator of the adapter's 8 x 8 font table (code page 437). A
# CMake script, so that it runs on the build machine whatever the target is.
#
# Debian's console-data has no 8 x 8 font in code page 437 order, but
# cp865-8x8 differs from it in three glyphs only (0x9B, 0x9D, 0xAF hold the
# Danish/Norwegian letters and the currency sign), and cp850-8x8 has the
# missing cent, yen and right guillemet at 0xBD, 0xBE and 0xAF.
#
#   cmake -DCP865=CP865.psf.gz -DCP850=CP850.psf.gz -DOUTPUT=OUTPUT.cpp -P font_gen.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var CP865 CP850 OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DCP865=CP865.psf.gz -DCP850=CP850.psf.gz -DOUTPUT=OUTPUT.cpp -P font_gen.cmake")
  endif()
endforeach()

find_program(GZIP gzip REQUIRED)

# The 256 glyphs of an 8 x 8 PSF1 font as 4096 upper-case hex digits.
function(read_psf1 path out_var)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "font_gen: cannot open ${path}")
  endif()
  get_filename_component(name "${path}" NAME)
  set(raw "${OUTPUT}.${name}.psf")
  execute_process(COMMAND "${GZIP}" -dc "${path}" OUTPUT_FILE "${raw}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE "${raw}")
    message(FATAL_ERROR "font_gen: cannot open ${path}")
  endif()
  file(READ "${raw}" hex HEX)
  file(REMOVE "${raw}")
  string(LENGTH "${hex}" digits)
  # Magic 36 04, any mode byte, height 8, then the glyphs.
  string(SUBSTRING "${hex}" 0 4 magic)
  if(digits LESS 4104 OR NOT magic STREQUAL "3604")
    message(FATAL_ERROR "font_gen: ${path} is not an 8x8 PSF1 font")
  endif()
  string(SUBSTRING "${hex}" 6 2 height)
  if(NOT height STREQUAL "08")
    message(FATAL_ERROR "font_gen: ${path} is not an 8x8 PSF1 font")
  endif()
  string(SUBSTRING "${hex}" 8 4096 glyphs)
  string(TOUPPER "${glyphs}" glyphs)
  set(${out_var} "${glyphs}" PARENT_SCOPE)
endfunction()

# The 16 hex digits of glyph `index` of `font`.
function(glyph_digits font index out_var)
  math(EXPR at "${index} * 16")
  string(SUBSTRING "${font}" ${at} 16 digits)
  set(${out_var} "${digits}" PARENT_SCOPE)
endfunction()

read_psf1("${CP865}" font)
read_psf1("${CP850}" cp850)

glyph_digits("${cp850}" 189 cent)  # 0xBD
glyph_digits("${cp850}" 190 yen)  # 0xBE
glyph_digits("${cp850}" 175 guillemet)  # 0xAF

set(hex_digits 0 1 2 3 4 5 6 7 8 9 A B C D E F)
set(text
    "// Generated at build time from Debian's console-data fonts cp865-8x8 and\n"
    "// cp850-8x8 (GPL-2 data). Do not edit.\n"
    "#include <tarvelin/adapter.h>\n\n"
    "const uint8_t pc::adapter_font_8x8[256 * 8] = {\n")
string(JOIN "" text ${text})
foreach(glyph RANGE 255)
  if(glyph EQUAL 155)  # 0x9B
    set(digits "${cent}")
  elseif(glyph EQUAL 157)  # 0x9D
    set(digits "${yen}")
  elseif(glyph EQUAL 175)  # 0xAF
    set(digits "${guillemet}")
  else()
    glyph_digits("${font}" ${glyph} digits)
  endif()
  string(APPEND text "   ")
  foreach(row RANGE 7)
    math(EXPR at "${row} * 2")
    string(SUBSTRING "${digits}" ${at} 2 byte)
    string(APPEND text " 0x${byte},")
  endforeach()
  math(EXPR high "${glyph} / 16")
  math(EXPR low "${glyph} % 16")
  list(GET hex_digits ${high} high)
  list(GET hex_digits ${low} low)
  string(APPEND text "  // 0x${high}${low}\n")
endforeach()
string(APPEND text "};\n")

# Written whole or not at all, so that a failed run leaves no half table.
file(WRITE "${OUTPUT}.part" "${text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
