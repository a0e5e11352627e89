// SPDX-License-Identifier: GPL-2.0-or-later
// The lesson script: what stays on the screen for the whole run, the four
// scenes in their order, and the wait at the end. Texts are code page 437.
#include <tarvelin/buttons.h>
#include <tarvelin/clock.h>
#include <tarvelin/graphics.h>
#include <tarvelin/mouse.h>
#include <tarvelin/runtime.h>
#include <tarvelin/timers.h>
#include "lesson.h"

const char* const panel_texts_1[] = {"BEUGUNG AM SPALT",
                                     "****************",
                                     " ",
                                     "Monochromatisches Licht f\x84llt",
                                     "auf einen Spalt, dessen Weite ",
                                     "in der Gr\x94ssenordnung der",
                                     "Wellenl\x84nge liegt.",
                                     nullptr};

const char* const panel_texts_2[] = {"PRINZIP VON HUYGHENS",
                                     "********************",
                                     " ",
                                     "Nach dem Prinzip von Huyghens",
                                     "wirkt jeder Punkt des Spaltes",
                                     "als sekund\x84res  Wellenzentrum;",
                                     "er ist Ursprung einer",
                                     "KUGELWELLE.",
                                     "Das Licht breitet sich also",
                                     "in alle Richtungen aus. ",
                                     nullptr};

const char* const panel_texts_3[] = {"INTERFERENZ",
                                     "***********",
                                     " ",
                                     "Die Kreislinien entsprechen den",
                                     "Maxima der Kugelwellen zu einem",
                                     "bestimmten Zeitpunkt.  Dort, wo",
                                     "sich die  Wellenberge schneiden,",
                                     "sind die Wellen in Phase und es",
                                     "bilden sich Intensit\x84tsmaxima.",
                                     nullptr};

const char* const panel_texts_4[] = {"INTENSIT\x8ET",
                                     "**********",
                                     " ",
                                     "Auf  dem  Schirm  entsteht",
                                     "eine Intensit\x84tsverteilung,",
                                     "wie sie hinter dem  Schirm",
                                     "aufgezeichnet ist.",
                                     nullptr};

const char credit_line_1[] = "Beugung monochromatischen Lichts am Spalt";
const char credit_line_2[] = "Nachbau der DOS-Lektion mit TARVELIN 3.73";
const char weiter_label[] = "WEITER";
const char exit_label[] = "EXIT";

void scene_viewport() { gviewport(0, 0, 639, SCENE_BOTTOM_ROW); }

namespace {

constexpr uint8_t KEY_ESC = 27;

// Both lesson buttons: light grey face, dark grey shadow, raised by one
// pixel on white, left mouse button only, the hand pointer.
int16_t lesson_button(float x1, float y1, float x2, float y2, const char* label) {
  const int16_t handle = button_define(x1, y1, x2, y2, LIGHTGRAY, DARKGRAY, 1, WHITE, 0, 0, nullptr,
                                       nullptr, 1, 6, nullptr);
  button_label(handle, LIGHTGRAY, tr(label), 0, BLACK);
  return handle;
}

// The slit region grows to the whole screen, then is redrawn at that scale.
void prepare_huygens() {
  zoom_frame(-5, 20, 15, -20, 10);
  gfillcolor(LIGHTGRAY);
  scene_viewport();
  gclear(LIGHTGRAY);
  gwindow(-5, 15, -20, 20);
  draw_apparatus();
}

void prepare_interference() {
  scene_viewport();
  gclear(LIGHTGRAY);
  gwindow(-5, 200, -30, 30);
  draw_apparatus();
  // The observation screen, thick, in the black that draw_apparatus leaves.
  gthick(1);
  gmove(100, 30);
  gdraw(100, -30);
  gthick(0);
}

// No clear: the arcs of scene 3 stay in front of the intensity curve.
void prepare_intensity() {
  scene_viewport();
  draw_intensity_axis();
}

// Polls without pause; the platform finds such a loop idle and lets it wait for input.
void final_wait() {
  for (;;) {
    int16_t code = 0;
    button_event(&code);
    if (pc::rt_kbhit() && pc::rt_getch() == KEY_ESC) return;
    if (code == BUTTON_EV_CLICK_LEFT) return;
  }
}

}  // namespace

const lesson_scene lesson_scenes[4] = {
    {nullptr, 10, 30, 55, -30, panel_texts_1, scene_plane_waves},
    {prepare_huygens, 1, 19, 9, 5.5f, panel_texts_2, scene_huygens},
    {prepare_interference, 110, -5, 198, -25, panel_texts_3, scene_interference},
    {prepare_intensity, 5, 27, 85, 8, panel_texts_4, scene_intensity},
};

void lesson_start_up() {
  gviewport43();
  gclear(LIGHTGRAY);
  gwindow(-20, 90, -100, 100);
  mouse_init();
  button_init(10, 1024, int16_t(button_bufsize(-20, 100, 2, 60)));
  const int16_t exit_button = lesson_button(-18, -88, -5, -98, exit_label);
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  button_coords(exit_button, &x1, &y1, &x2, &y2);
  mouse_goto((x1 + x2) / 2, (y1 + y2) / 2);
  draw_apparatus();  // leaves the colour black for the credit lines
  gtextxy(float(-20.0 + gdx(8)), float(100.0 + gdy(10)), tr(credit_line_1));
  gtextxy(float(-20.0 + gdx(8)), float(100.0 + gdy(20)), tr(credit_line_2));
}

void lesson_prepare() {
  clock_open();
  timer_init();
}

void lesson_run() {
  lesson_start_up();
  for (const lesson_scene& scene : lesson_scenes) {
    if (scene.prepare != nullptr) scene.prepare();
    if (show_panel(scene.left, scene.top, scene.right, scene.bottom, scene.texts, scene.callback) ==
        -1)
      leave_program();
  }
  if (automatic == 0) final_wait();
  clock_close();
}
