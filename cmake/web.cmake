# SPDX-License-Identifier: GPL-2.0-or-later
# The browser build: the lesson and the explorer as one self-contained page
# each, build/web/beugung.html and build/web/beugung-explorer.html, with the
# WebAssembly and its script inside, so that they open from disk as well as
# from any server. Compiled with Emscripten (the `web` preset, ./web.sh); the
# programs, the toolkit and the platform are the same sources, with the
# page's display in place of the window. The preset builds at -O3 (at -Os
# a key's redraw in the explorer took some 40 % longer in the page) with
# link-time optimisation, and without WebAssembly's SIMD, which Safari
# before 16.4 cannot load and which bought the explorer's key nothing.

# The page's display stands in for the window, and the page has no files:
# the layers every build has, and the browser's display.
# The page also names the languages its reader chose, for the programs' catalogs.
tarvelin_layer(platform_browser FOLDERS platform/browser LINKS adapter locale)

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
  set(shell ${CMAKE_BINARY_DIR}/shell-${name}.html)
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
endfunction()

beugung_page(beugung_web beugung lesson lesson/main.cpp
  TITLE "Beugung am Spalt" "Diffraction at a slit"
  SCREEN_NAME "Bildschirm der Lektion Beugung am Spalt"
              "Screen of the lesson Diffraction at a slit"
  LOADING "Die Lektion wird geladen …" "The lesson is loading …"
  RUNNING "Die Lektion läuft." "The lesson is running."
  HINT "Knöpfe mit Maus oder Finger drücken · Enter: WEITER · Esc: am Ende beenden · F11 oder Alt+Enter: Vollbild"
       "Press the buttons with the mouse or a finger · Enter: NEXT · Esc: quit at the end · F11 or Alt+Enter: full screen"
  TOUCH_HINT "Knöpfe im Bild antippen · „Vollbild“ zeigt das Bild so groß wie möglich"
             "Tap the buttons in the picture · “Full screen” shows the picture as large as possible"
  KEYS "Enter Escape")

beugung_page(beugung_explorer_web beugung-explorer explorer explorer/main.cpp
  TITLE "Beugung – Experimentierfeld" "Diffraction – the workbench"
  SCREEN_NAME "Bildschirm des Experimentierfelds Beugung am Spalt"
              "Screen of the workbench Diffraction at a slit"
  LOADING "Das Experimentierfeld wird geladen …" "The workbench is loading …"
  RUNNING "Das Experimentierfeld läuft." "The workbench is running."
  HINT "Tab, Umschalt+Tab: Knopf vor, zurück (am Ende aus dem Bild) · Enter: drücken · + − ↑ ↓: Wert · Bild↑ Bild↓: große Schritte · Pos1 Ende: ans Ende · ← →, Ziehen auf Kurve oder Schirm: Winkel · Esc: beenden · F11 oder Alt+Enter: Vollbild"
       "Tab, Shift+Tab: next, previous button (out of the picture at the ends) · Enter: press · + − ↑ ↓: value · Page Up, Page Down: large steps · Home, End: to the end · ← →, dragging on the curve or the screen: angle · Esc: quit · F11 or Alt+Enter: full screen"
  TOUCH_HINT "− und + antippen: Wert · auf Kurve oder Schirm ziehen: Winkel · EXIT antippen: beenden"
             "Tap − and +: value · drag on the curve or the screen: angle · tap EXIT: quit"
  KEYS "Enter Escape Tab Shift+Tab + - ArrowUp ArrowDown ArrowLeft ArrowRight PageUp PageDown Home End")
