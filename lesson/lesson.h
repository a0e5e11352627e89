// SPDX-License-Identifier: GPL-2.0-or-later
// The diffraction lesson: the program entry, the text panel, the world
// model and static picture, the four scenes and the lesson script.
//
//   main.cpp           the beugung program: the window display, then lesson_main
//   program.cpp        lesson_main (command line and run), leave_program
//   panel.cpp          show_panel
//   apparatus.cpp      draw_apparatus
//   wave_scenes.cpp    scene_plane_waves, scene_huygens, scene_interference, zoom_frame
//   intensity_scene.cpp scene_intensity and the intensity axis
//   script.cpp         the panel texts, scene_viewport, lesson_prepare, lesson_run
//
// The texts stand in the program as it always showed them, the screen's
// German in code page 437, the console's English; tr and tr_console give
// them in the user's language from the catalogs compiled from po/.
#pragma once

#include <cstdint>

#include <tarvelin/catalog.h>

using scene_callback = int16_t (*)();

// 1 in automatic mode ("/a").
extern int16_t automatic;

// The program: command line, then the run. Returns the exit status of a
// normal end; every other end leaves through the run-time exit.
int lesson_main(int argc, const char* const* argv);
[[noreturn]] void leave_program();

int16_t show_panel(float left, float top, float right, float bottom, const char* const* texts,
                   scene_callback callback);

void draw_apparatus();

// The scenes' viewport: the top 440 rows, above the bottom strip with the
// "EXIT" button.
constexpr int16_t SCENE_BOTTOM_ROW = 439;
void scene_viewport();

// The wave scenes' running state, kept from call to call of their callbacks.
struct wave_state {
  float front_x[4] = {-15.5f, -11.0f, -6.5f, -20.0f};  // scene 1's plane fronts, world x
  int16_t huygens_step = 0;    // scene 2's calls so far, stopping at its last step
  int16_t huygens_source = 0;  // scene 2's wavelet source: its centre is at world y 2 * this - 4
  int16_t arc_count = 0;       // scene 3's arcs drawn so far
  float intensity_s = 25.000002f;  // the intensity curve's parameter, lowered 0.5 a call
};
extern wave_state waves;

int16_t scene_plane_waves();
int16_t scene_huygens();
int16_t scene_interference();
int16_t scene_intensity();
void zoom_frame(float left, float top, float right, float bottom, int16_t steps);
void draw_intensity_axis();

void lesson_prepare();
void lesson_run();

// The start-up picture of lesson_run: lesson window, mouse, buttons, "EXIT",
// the barrier and the credit lines.
void lesson_start_up();

// One row of the scene script: the picture prepared before the panel (null
// for the start-up picture), the panel in the window then in force, its
// texts and its callback.
struct lesson_scene {
  void (*prepare)();
  float left, top, right, bottom;
  const char* const* texts;
  scene_callback callback;
};
extern const lesson_scene lesson_scenes[4];

extern const char* const panel_texts_1[];
extern const char* const panel_texts_2[];
extern const char* const panel_texts_3[];
extern const char* const panel_texts_4[];
extern const char credit_line_1[];
extern const char credit_line_2[];
extern const char weiter_label[];
extern const char exit_label[];
extern const char intensity_label[];
extern const char* const console_messages[];  // the help and the errors, null-terminated

// The screen's texts (code page 437), from po/en.po...
extern const pc::text_domain lesson_screen_texts;
inline const char* tr(const char* msgid) { return pc::text_lookup(lesson_screen_texts, msgid); }
// ... and the console's (UTF-8), from po/de.po.
extern const pc::text_domain lesson_console_texts;
inline const char* tr_console(const char* msgid) {
  return pc::text_lookup(lesson_console_texts, msgid);
}
