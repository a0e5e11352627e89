# SPDX-License-Identifier: GPL-2.0-or-later
# The browser build: the lesson and the explorer as one self-contained page
# each, build/web/beugung.html and build/web/beugung-explorer.html, with the
# WebAssembly and its script inside, so that they open from disk as well as
# from any server. Compiled with Emscripten (the `web` preset, ./web.sh); the
# programs, the toolkit and the platform are the same sources, with the
# page's display in place of the window. The preset builds at -O3 (at -Os
# a key's redraw in the explorer took some 40 % longer in the page), with
# WebAssembly's SIMD for the adapter's SSE2 paths and link-time optimisation:
# together another tenth off that redraw.

# The page's display stands in for the window, and the page has no files:
# the layers every build has, and the browser's display.
tarvelin_layer(platform_browser FOLDERS platform/browser LINKS adapter)

# One page: the program's library and entry, its file name and the page's own texts
# (title, the canvas's accessible name, the lines while loading and running,
# the hint of the keys) and the keys it takes from the page.
function(beugung_page target name program main)
  cmake_parse_arguments(PAGE "" "TITLE;SCREEN_NAME;LOADING;RUNNING;HINT;KEYS" "" ${ARGN})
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
  TITLE "Beugung am Spalt"
  SCREEN_NAME "Bildschirm der Lektion Beugung am Spalt"
  LOADING "Die Lektion wird geladen …"
  RUNNING "Die Lektion läuft."
  HINT "Knöpfe mit Maus oder Finger drücken · Enter: WEITER · Esc: am Ende beenden · F11 oder Alt+Enter: Vollbild"
  KEYS "Enter Escape")

beugung_page(beugung_explorer_web beugung-explorer explorer explorer/main.cpp
  TITLE "Beugung – Experimentierfeld"
  SCREEN_NAME "Bildschirm des Experimentierfelds Beugung am Spalt"
  LOADING "Das Experimentierfeld wird geladen …"
  RUNNING "Das Experimentierfeld läuft."
  HINT "Tab, Umschalt+Tab: Knopf vor, zurück (am Ende aus dem Bild) · Enter: drücken · + − ↑ ↓: Wert · Bild↑ Bild↓: große Schritte · Pos1 Ende: ans Ende · ← →, Ziehen auf Kurve oder Schirm: Winkel · Esc: beenden · F11 oder Alt+Enter: Vollbild"
  KEYS "Enter Escape Tab Shift+Tab + - ArrowUp ArrowDown ArrowLeft ArrowRight PageUp PageDown Home End")
