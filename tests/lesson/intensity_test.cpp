// SPDX-License-Identifier: GPL-2.0-or-later
// The intensity curve against an independent double-precision reference.
#include <cmath>
#include <vector>

#include "lesson_stage.h"

namespace {

struct point {
  double x, y;
};

// The k-th sample of the curve: s = 25 + 2^-19 - k / 2.
point reference(int k) {
  const double s = 25.0 + std::ldexp(1.0, -19) - 0.5 * k;
  const double u = s * 13.0 / 30.0;
  const double sinc = std::sin(u) / u;
  return {101.0 + 70.0 * sinc * sinc, 30.0 * std::tan(s * 3.0 / 80.0)};
}

class intensity : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_lesson();
    lesson_scenes[1].prepare();
    lesson_scenes[2].prepare();
    lesson_scenes[3].prepare();
  }
  // The end point of each call's segment, the world current point after it.
  std::vector<point> draw_curve(int calls) {
    std::vector<point> points;
    for (int i = 0; i < calls; ++i) {
      EXPECT_EQ(scene_intensity(), 0);
      points.push_back({gstate.cur_x, gstate.cur_y});
    }
    return points;
  }
};

TEST_F(intensity, points_follow_the_single_slit_pattern) {
  EXPECT_EQ(px(327, 0), 0);
  const std::vector<point> p = draw_curve(101);
  // The first segment starts at the top end of the screen line: only that
  // start, on the viewport's top edge, shows in dark grey.
  EXPECT_EQ(px(327, 0), 8) << crop(327, 0);

  for (int k = 0; k <= 100; ++k) {
    const point r = reference(k);
    EXPECT_NEAR(p[k].x, r.x, 1e-5 * std::fabs(r.x)) << "k = " << k;
    EXPECT_NEAR(p[k].y, r.y, 1e-6 + 1e-6 * std::fabs(r.y)) << "k = " << k;
  }
  const struct {
    int k;
    double x, y, y_tolerance;
  } table[] = {
      {0, 101.58, 40.86, 0.005},    {29, 104.29, 12.46, 0.005},   {49, 169.91, 0.5626, 0.00005},
      {50, 171.0, 0.0000021, 1e-7}, {100, 101.58, -40.86, 0.005},
  };
  for (const auto& t : table) {
    EXPECT_NEAR(p[t.k].x, t.x, 0.005) << "k = " << t.k;
    EXPECT_NEAR(p[t.k].y, t.y, t.y_tolerance) << "k = " << t.k;
  }
  // The curve is symmetric about the axis, up to the 2^-19 offset of s.
  for (int k = 0; k <= 50; ++k) {
    EXPECT_NEAR(p[k].x, p[100 - k].x, 2e-4) << "k = " << k;
    EXPECT_NEAR(p[k].y, -p[100 - k].y, 2e-4) << "k = " << k;
  }
}

TEST_F(intensity, peak_lies_just_left_of_the_label) {
  draw_curve(51);
  // (171, 0) is column 549 on the axis row 220, the label starts at 552.
  EXPECT_EQ(px(549, 220), 8) << crop(549, 220);
  EXPECT_EQ(count_color(552, 197, 631, 205, 8), 0);
}

TEST_F(intensity, nothing_after_the_101st_call) {
  draw_curve(101);
  const std::vector<uint8_t> done = screen_copy();
  const float s = waves.intensity_s;
  EXPECT_EQ(double(s), -25.5 + std::ldexp(1.0, -19));
  draw_curve(5);
  EXPECT_TRUE(pixels_match(done, 0, 0, 639, 479));
  EXPECT_EQ(waves.intensity_s, s);
}

}  // namespace
