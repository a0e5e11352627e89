# SPDX-License-Identifier: GPL-2.0-or-later
# The browser build: the lesson and the explorer as one self-contained page
# each, build/web/beugung.html and build/web/beugung-explorer.html, with the
# WebAssembly and its script inside, so that they open from disk as well as
# from any server, and build/web/index.html, the start page that links them.
# The top of build/web holds only these pages (and CMake's own files), so
# that a teacher can copy it as it is. Compiled with Emscripten (the `web` preset, ./web.sh); the
# programs, the toolkit and the platform are the same sources, with the
# page's display in place of the window. The preset builds at -O3 (at -Os
# a key's redraw in the explorer took some 40 % longer in the page) with
# link-time optimisation, and without WebAssembly's SIMD, which Safari
# before 16.4 cannot load and which bought the explorer's key nothing.

# The page's display stands in for the window, and the page has no files:
# the layers every build has, and the browser's display.
# The page also names the languages its reader chose, for the programs' catalogs.
tarvelin_layer(platform_browser FOLDERS platform/browser LINKS adapter locale)

# The libraries go below lib/, out of the way of the pages; a build
# directory from before they moved loses the copies at its top, as it does
# the page templates (below).
file(GLOB web_stale ${CMAKE_BINARY_DIR}/lib*.a ${CMAKE_BINARY_DIR}/shell-*.html)
if(web_stale)
  file(REMOVE ${web_stale})
endif()
get_property(web_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(web_target ${web_targets})
  get_target_property(type ${web_target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set_target_properties(${web_target} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  endif()
endforeach()

# The page's words that belong to one program, in German and English (the
# page's own, shared words are in the shell): a JavaScript string each, for
# the page's table of texts.
function(beugung_page_js_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "'" "\\'" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

# One page: the program's library and entry, its file name and the page's own
# texts, each as German and English (title, the canvas's accessible name, the
# lines while loading and running, the hint of the keys and the hint for a
# screen one touches) and the keys it takes from the page. The German ones are
# also the page's markup, so that the page reads German before its script runs.
# How every page picks its language, written into each (they are single files).
set(page_language_js ${CMAKE_SOURCE_DIR}/platform/browser/page_language.js)
file(READ ${page_language_js} PAGE_LANGUAGE_JS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page_language_js})

function(beugung_page target name program main)
  set(texts TITLE SCREEN_NAME LOADING RUNNING HINT TOUCH_HINT)
  cmake_parse_arguments(PAGE "" "KEYS" "${texts}" ${ARGN})
  foreach(text IN LISTS texts)
    list(LENGTH PAGE_${text} n)
    if(NOT n EQUAL 2)
      message(FATAL_ERROR "beugung_page(${name}): ${text} needs a German and an English text")
    endif()
    list(GET PAGE_${text} 0 german)
    list(GET PAGE_${text} 1 english)
    beugung_page_js_string(PAGE_${text}_DE_JS "${german}")
    beugung_page_js_string(PAGE_${text}_EN_JS "${english}")
    set(PAGE_${text} "${german}")
  endforeach()
  # Below shell/: a page template beside the pages would look like one.
  set(shell ${CMAKE_BINARY_DIR}/shell/shell-${name}.html)
  configure_file(${CMAKE_SOURCE_DIR}/platform/browser/shell.html ${shell} @ONLY)
  add_executable(${target} ${main})
  target_link_libraries(${target} PRIVATE ${program} platform_browser)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX ".html"
                        LINK_DEPENDS ${shell})
  target_link_options(${target} PRIVATE
    # The program waits by yielding to the browser and resuming; its deepest
    # wait sits a few hundred frames down.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    # One file that works from file:// (a separate .wasm would be fetched,
    # which file:// forbids).
    -sSINGLE_FILE=1 -sENVIRONMENT=web --shell-file ${shell} -sMINIFY_HTML=0
    # A new instance for "Neu starten"; the page's own names stay apart.
    -sMODULARIZE=1 -sEXPORT_NAME=createBeugung
    # The page reads the picture out of the heap, which therefore never moves.
    -sALLOW_MEMORY_GROWTH=0 -sINITIAL_MEMORY=16MB -sTOTAL_STACK=1MB
    # The exit status reaches the page only through a real exit.
    -sEXIT_RUNTIME=1)
  # The start page's link to the page and its title in both languages.
  set(${target}_file ${name}.html PARENT_SCOPE)
  set(${target}_title "${PAGE_TITLE}" PARENT_SCOPE)
  set(${target}_title_de_js "${PAGE_TITLE_DE_JS}" PARENT_SCOPE)
  set(${target}_title_en_js "${PAGE_TITLE_EN_JS}" PARENT_SCOPE)
endfunction()

beugung_page(beugung_web beugung lesson lesson/main.cpp
  TITLE "Beugung am Spalt" "Diffraction at a slit"
  SCREEN_NAME "Bildschirm der Lektion Beugung am Spalt"
              "Screen of the lesson Diffraction at a slit"
  LOADING "Die Lektion wird geladen …" "The lesson is loading …"
  RUNNING "Die Lektion läuft." "The lesson is running."
  HINT "Enter: WEITER · Esc: am Ende beenden · F11 oder Alt+Enter: Vollbild · ?/a hinter der Adresse: automatisch"
       "Enter: NEXT · Esc: quit at the end · F11 or Alt+Enter: full screen · ?/a after the address: automatic mode"
  TOUCH_HINT "Knöpfe im Bild antippen · „Vollbild“ zeigt das Bild so groß wie möglich · ?/a hinter der Adresse: automatisch"
             "Tap the buttons in the picture · “Full screen” shows the picture as large as possible · ?/a after the address: automatic mode"
  KEYS "Enter Escape")

beugung_page(beugung_explorer_web beugung-explorer explorer explorer/main.cpp
  TITLE "Beugung – Experimentierfeld" "Diffraction – Explorer"
  SCREEN_NAME "Bildschirm des Experimentierfelds Beugung am Spalt"
              "Screen of the explorer Diffraction at a slit"
  LOADING "Das Experimentierfeld wird geladen …" "The explorer is loading …"
  RUNNING "Das Experimentierfeld läuft." "The explorer is running."
  HINT "Tab, Umschalt+Tab: Knopf vor, zurück (am Ende aus dem Bild) · Enter: drücken · + − ↑ ↓: Wert · Bild↑ Bild↓: große Schritte · Pos1 Ende: ans Ende · ← →, Ziehen auf Kurve oder Schirm: Winkel · Esc: beenden · F11 oder Alt+Enter: Vollbild"
       "Tab, Shift+Tab: next, previous button (out of the picture at the ends) · Enter: press · + − ↑ ↓: value · Page Up, Page Down: large steps · Home, End: to the end · ← →, dragging on the curve or the screen: angle · Esc: quit · F11 or Alt+Enter: full screen"
  TOUCH_HINT "− und + antippen: Wert · auf Kurve oder Schirm ziehen: Winkel · EXIT antippen: beenden"
             "Tap − and +: value · drag on the curve or the screen: angle · tap EXIT: quit"
  KEYS "Enter Escape Tab Shift+Tab + - ArrowUp ArrowDown ArrowLeft ArrowRight PageUp PageDown Home End")

# The start page: the two pages and the automatic lesson, each with a line
# saying what it is, in German or English as the pages choose theirs.
set(LESSON_PAGE ${beugung_web_file})
set(LESSON_TITLE "${beugung_web_title}")
set(LESSON_TITLE_DE_JS "${beugung_web_title_de_js}")
set(LESSON_TITLE_EN_JS "${beugung_web_title_en_js}")
set(EXPLORER_PAGE ${beugung_explorer_web_file})
set(EXPLORER_TITLE "${beugung_explorer_web_title}")
set(EXPLORER_TITLE_DE_JS "${beugung_explorer_web_title_de_js}")
set(EXPLORER_TITLE_EN_JS "${beugung_explorer_web_title_en_js}")
configure_file(${CMAKE_SOURCE_DIR}/platform/browser/start_page.html ${CMAKE_BINARY_DIR}/index.html
               @ONLY)
