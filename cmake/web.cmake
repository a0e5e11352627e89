# The browser build: the lesson as one self-contained page,
# build/web/beugung.html, with the WebAssembly and its script inside, so that
# it opens from disk as well as from any server. Compiled with Emscripten
# (the `web` preset, ./web.sh); the lesson, the toolkit and the platform are
# the same sources, with the page's display in place of the window.

option(BEUGUNG_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra)
if(BEUGUNG_WERROR)
  add_compile_options(-Werror)
endif()

set(BEUGUNG_FONT_DIR /usr/share/consolefonts CACHE PATH "Where the console fonts are")
set(font_table ${CMAKE_BINARY_DIR}/generated/adapter_font_8x8.cpp)
add_custom_command(
  OUTPUT ${font_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -DCP865=${BEUGUNG_FONT_DIR}/cp865-8x8.psf.gz
          -DCP850=${BEUGUNG_FONT_DIR}/cp850-8x8.psf.gz -DOUTPUT=${font_table}
          -P ${CMAKE_SOURCE_DIR}/tools/font_gen.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/font_gen.cmake
          ${BEUGUNG_FONT_DIR}/cp865-8x8.psf.gz ${BEUGUNG_FONT_DIR}/cp850-8x8.psf.gz
  COMMENT "Generating the code page 437 8x8 font table")

file(GLOB web_sources CONFIGURE_DEPENDS
  platform/*.cpp toolkit/graphics/*.cpp toolkit/interaction/*.cpp lesson/*.cpp)
# No window and no files: the page's display stands in for both.
list(FILTER web_sources EXCLUDE REGEX "/platform/(display_window|png_writer|gif_writer|gif_lzw)\\.cpp$")
list(APPEND web_sources ${font_table})

set(shell ${CMAKE_SOURCE_DIR}/platform/browser/shell.html)
add_executable(beugung_web ${web_sources})
target_include_directories(beugung_web PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(beugung_web PROPERTIES OUTPUT_NAME beugung SUFFIX ".html"
                      LINK_DEPENDS ${shell})
target_link_options(beugung_web PRIVATE
  # The program waits by yielding to the browser and resuming; its deepest
  # wait sits a few hundred frames down.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # One file that works from file:// (a separate .wasm would be fetched, which
  # file:// forbids).
  -sSINGLE_FILE=1 -sENVIRONMENT=web --shell-file ${shell} -sMINIFY_HTML=0
  # A new instance for "Neu starten"; the page's own names stay apart.
  -sMODULARIZE=1 -sEXPORT_NAME=createBeugung
  # The page reads the picture out of the heap, which therefore never moves.
  -sALLOW_MEMORY_GROWTH=0 -sINITIAL_MEMORY=16MB -sTOTAL_STACK=1MB
  # The exit status reaches the page only through a real exit.
  -sEXIT_RUNTIME=1)
