// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include <tarvelin/adapter.h>
#include <tarvelin/runtime.h>
#include "graphics/pixel_window.h"
#include "support/test_support.h"

using ::testing::Eq;
using ::testing::ExitedWithCode;

namespace {

constexpr char MESSAGE_ILLEGAL[] = "\r\n\nTARVELIN: illegal viewport\r\n\n";

struct rect16 {
  int16_t left, top, right, bottom;
};

TEST_F(graphics_on, illegal_viewports_are_fatal) {
  const rect16 illegal[] = {
      {0, 0, 640, 479},  // beyond the right edge
      {0, 0, 639, 480},  // beyond the bottom edge
      {-1, 0, 10, 10},   // left of the screen
      {0, -1, 10, 10},   // above the screen
      {10, 0, 10, 20},   // empty in x
      {0, 20, 10, 20},   // empty in y
      {20, 0, 10, 20},   // inverted in x
      {0, 30, 10, 20},   // inverted in y
  };
  for (const rect16& r : illegal) {
    SCOPED_TRACE(::testing::Message()
                 << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    EXPECT_EXIT(gviewport(r.left, r.top, r.right, r.bottom), ExitedWithCode(255),
                Eq(std::string(MESSAGE_ILLEGAL)));
  }
}

TEST_F(graphics_on, full_screen_viewport_is_accepted) {
  gviewport(0, 0, 639, 479);
  pc::viewport_settings vp{};
  pc::getviewsettings(&vp);
  EXPECT_EQ(vp.left, 0);
  EXPECT_EQ(vp.top, 0);
  EXPECT_EQ(vp.right, 639);
  EXPECT_EQ(vp.bottom, 479);
}

TEST_F(graphics_on, viewport43_maps_the_window_edges_to_the_edge_pixels) {
  gviewport43();
  EXPECT_EQ(gstate.scale_x, 479.25f);
  EXPECT_EQ(gstate.scale_y, -479.0f);
  struct {
    float world;
    bool is_x;
    int16_t device;
  } const cases[] = {
      {0.0f, true, 0},
      {4.0f / 3.0f, true, 639},
      {1.0f, false, 0},
      {0.0f, false, 479},
      {0.5f, false, 240},                // (0.5 - 1) * -479 = 239.5 goes away from zero
      {float(-0.25 / 479.25), true, 0},  // a quarter pixel left of the window
      // Here t is just below a half in double and exactly a half once rounded to float.
      {float(1.5 / 479.25), true, 2},
      {float(-1.5 / 479.25), true, -2},
      {float(1.0 - 80.5 / 479.0), false, 81},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.is_x ? "x " : "y ") << c.world);
    EXPECT_EQ(c.is_x ? _gdevx(c.world) : _gdevy(c.world), c.device);
  }
}

// 512 pixels per unit make every fraction below exact, so the halves are true halves.
TEST_F(graphics_on, rounding_goes_away_from_zero_on_both_sides) {
  gviewport(0, 0, 512, 479);
  gwindow(0.0f, 1.0f, 0.0f, 1.0f);
  ASSERT_EQ(gstate.scale_x, 512.0f);
  const struct {
    float pixels;
    int16_t device;
  } cases[] = {{0.5f, 1},
               {-0.5f, -1},
               {0.25f, 0},
               {-0.25f, 0},
               {1.5f, 2},
               {-1.5f, -2},
               {2.5f, 3},
               {-2.5f, -3},
               {0.75f, 1},
               {-0.75f, -1},
               {-0.4f, 0},
               {3.49f, 3},
               // the floats next to the halves: adding the half must not round up
               {0.49999997f, 0},
               {-0.49999997f, 0},
               {2.4999998f, 2},
               {-2.4999998f, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixels);
    EXPECT_EQ(_gdevx(c.pixels / 512.0f), c.device);
  }
}

long reference_round(double t) {
  return t >= 0 ? long(std::floor(t + 0.5)) : -long(std::floor(-t + 0.5));
}

// Every pixel centre of the viewport, and a quarter pixel to each side of it,
// against the mapping worked out in double precision.
TEST_F(graphics_on, conversions_agree_with_a_double_precision_mapping) {
  const struct {
    rect16 vp;
    float xmin, xmax, ymin, ymax;
  } windows[] = {
      {{0, 0, 639, 479}, 0.0f, 4.0f / 3.0f, 0.0f, 1.0f},
      {{17, 3, 600, 439}, -3.5f, 7.25f, 100.0f, -20.0f},  // y downwards
      {{200, 100, 330, 250}, 9.0f, -1.0f, -0.3f, 0.2f},   // mirrored in x
  };
  for (const auto& w : windows) {
    gviewport(w.vp.left, w.vp.top, w.vp.right, w.vp.bottom);
    gwindow(w.xmin, w.xmax, w.ymin, w.ymax);
    const double sx = double(w.vp.right - w.vp.left) / (double(w.xmax) - w.xmin);
    const double sy = double(w.vp.top - w.vp.bottom) / (double(w.ymax) - w.ymin);
    for (int i = 0; i <= w.vp.right - w.vp.left; ++i) {
      for (double off : {-0.25, 0.0, 0.25}) {
        const float x = float(w.xmin + (i + off) / sx);
        ASSERT_EQ(_gdevx(x), reference_round((double(x) - w.xmin) * sx)) << "column " << i << off;
      }
    }
    for (int j = 0; j <= w.vp.bottom - w.vp.top; ++j) {
      for (double off : {-0.25, 0.0, 0.25}) {
        const float y = float(w.ymax + (j + off) / sy);
        ASSERT_EQ(_gdevy(y), reference_round((double(y) - w.ymax) * sy)) << "row " << j << off;
      }
    }
    EXPECT_EQ(_gdevx(w.xmin), 0);
    EXPECT_EQ(_gdevx(w.xmax), w.vp.right - w.vp.left);
    EXPECT_EQ(_gdevy(w.ymax), 0);
    EXPECT_EQ(_gdevy(w.ymin), w.vp.bottom - w.vp.top);
    // Back again, as exact as the float scale allows.
    EXPECT_FLOAT_EQ(float(_gworldx(int16_t(w.vp.right - w.vp.left))), w.xmax);
    EXPECT_FLOAT_EQ(float(_gworldy(int16_t(w.vp.bottom - w.vp.top))), w.ymin);
  }
}

TEST_F(graphics_on, far_points_keep_the_low_16_bits) {
  EXPECT_EQ(_gdevx(1000.0f), 20248);  // 479000
  EXPECT_EQ(_gdevx(1.0e6f), -2624);   // 479000000
  EXPECT_EQ(_gdevx(-1000.0f), -20248);
}

// An empty window divides by zero; its infinite scale must not turn into
// undefined conversions.
TEST_F(graphics_on, degenerate_window_gives_device_zero) {
  gwindow(0.5f, 0.5f, 0.0f, 1.0f);
  EXPECT_EQ(_gdevx(0.5f), 0);
  EXPECT_EQ(_gdevx(2.0f), 0);
  EXPECT_EQ(_gdevx(-2.0f), 0);
}

TEST_F(graphics_on, world_values_come_back_in_double_precision) {
  gviewport43();
  EXPECT_EQ(_gworldx(1), 1.0 / 479.25);
  EXPECT_EQ(_gworldy(1), 1.0 / -479.0 + 1.0);
}

TEST_F(graphics_on, gviewport_recomputes_the_window_so_points_stay_put) {
  gviewport43();
  gwindow(0.0f, 4.0f / 3.0f, 0.0f, 1.0f);
  const float points[][2] = {{0.3f, 0.2f}, {1.1f, 0.9f}, {0.7f, 0.5f}};
  int16_t before[3][2];
  for (int i = 0; i < 3; ++i) {
    before[i][0] = int16_t(gstate.vp_left + _gdevx(points[i][0]));
    before[i][1] = int16_t(gstate.vp_top + _gdevy(points[i][1]));
  }
  gviewport(0, 0, 639, 439);
  EXPECT_EQ(gstate.win_xmin, 0.0f);
  EXPECT_EQ(gstate.win_xmax, 4.0f / 3.0f);
  EXPECT_EQ(gstate.win_ymin, float(40.0 / 479.0));
  EXPECT_NEAR(gstate.win_ymin, 0.0835, 1e-4);
  EXPECT_EQ(gstate.win_ymax, 1.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gstate.vp_left + _gdevx(points[i][0]), before[i][0]);
    EXPECT_EQ(gstate.vp_top + _gdevy(points[i][1]), before[i][1]);
  }

  // A viewport that is moved as well as shrunk.
  gviewport(50, 30, 400, 300);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gstate.vp_left + _gdevx(points[i][0]), before[i][0]);
    EXPECT_EQ(gstate.vp_top + _gdevy(points[i][1]), before[i][1]);
  }
}

// The new window is stored as floats, and the scales are taken from those
// stored values, not from the doubles they were rounded from; an optimiser
// that kept the doubles (GCC 12 at -O3 did) moved bars by a row.
TEST_F(graphics_on, gviewport_scales_come_from_the_stored_window) {
  gviewport(2, 0, 639, 479);
  gwindow(0.0f, 4.0f / 3.0f, 0.0f, 1.0f);
  gviewport(261, 73, 558, 170);
  EXPECT_EQ(gstate.scale_x, 477.750061f);
  EXPECT_EQ(gstate.scale_y, -478.999969f);
  EXPECT_EQ(gstate.scale_x, float(297 / (double(gstate.win_xmax) - double(gstate.win_xmin))));
  EXPECT_EQ(gstate.scale_y, float(-97 / (double(gstate.win_ymax) - double(gstate.win_ymin))));
}

TEST_F(graphics_on, pixel_distances_in_world_units) {
  // ginit's window 0..1 over 480 rows: y grows upwards.
  EXPECT_NEAR(gdy(10), -0.0209, 1e-4);
  EXPECT_FLOAT_EQ(gdx(10), 10.0f / 479.0f);
  gviewport43();
  EXPECT_FLOAT_EQ(gdx(-3), -3.0f / 479.25f);
}

TEST_F(graphics_on, sync_keeps_the_world_point_while_the_adapter_agrees) {
  gviewport43();
  gmove(0.40001f, 0.60003f);
  EXPECT_EQ(_gsync_x(), 0.40001f);
  EXPECT_EQ(_gsync_y(), 0.60003f);
  EXPECT_EQ(gstate.cur_x, 0.40001f);

  pc::moveto(100, 50);
  EXPECT_EQ(_gsync_x(), float(100 / 479.25));
  EXPECT_EQ(_gsync_y(), float(50 / -479.0 + 1.0));
  EXPECT_EQ(gstate.cur_x, float(100 / 479.25));
}

TEST_F(graphics_on, adapter_error_after_setviewport_is_reported_and_work_goes_on) {
  pc::settextstyle(99, 0, 1);  // leaves an invalid-font error pending
  const std::string text =
      std::string("\r\n\n") + pc::grapherrormsg(pc::ADAPTER_ERR_INVALID_FONT) + "\r\n\n";
  EXPECT_EXIT(
      {
        gviewport(10, 20, 300, 400);
        pc::rt_exit(gstate.vp_left == 10 && gstate.vp_bottom == 400 ? 7 : 8);
      },
      ExitedWithCode(7), Eq(text));
}

}  // namespace
