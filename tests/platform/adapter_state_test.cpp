// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up, errors, defaults and the viewport.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "adapter_fixture.h"

namespace {

TEST_F(fresh_system, initgraph_without_the_registered_driver_fails) {
  int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_NO_DRIVER);
  EXPECT_FALSE(pc::adapter_graphics_on());
  EXPECT_FALSE(pc::display_is_open());
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_OK);  // reading clears it
}

TEST_F(fresh_system, only_the_program_s_driver_registers_and_only_vga_starts) {
  static const uint8_t other_driver[] = "some other driver";
  EXPECT_EQ(pc::registerfardriver(other_driver), pc::ADAPTER_ERR_INVALID_DRIVER);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_INVALID_DRIVER);
  EXPECT_EQ(pc::registerfardriver(pc::adapter_vga_driver), pc::ADAPTER_DRIVER_VGA);
  int16_t driver = 3, mode = 0;
  pc::initgraph(&driver, &mode, "");
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_INVALID_DRIVER);
  EXPECT_FALSE(pc::adapter_graphics_on());
  driver = pc::DETECT;
  pc::initgraph(&driver, &mode, "");
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_OK);
  EXPECT_TRUE(pc::adapter_graphics_on());
  EXPECT_TRUE(pc::display_is_open());
  EXPECT_EQ(driver, pc::ADAPTER_DRIVER_VGA);
  EXPECT_EQ(mode, pc::ADAPTER_MODE_VGAHI);
}

// A display that cannot open, with a reason chosen by the test.
const char* refusal = "";
bool refuse_open(char* why, size_t size) {
  std::snprintf(why, size, "%s", refusal);
  return false;
}
void close_nothing() {}
const pc::display_backend broken_display = {"broken", refuse_open, close_nothing, nullptr,
                                            nullptr,  nullptr,     nullptr,       false};

TEST_F(fresh_system, a_display_that_cannot_open_is_reported_with_its_reason) {
  const struct {
    const char* why;
    const char* message;
  } cases[] = {{"no X server", "no display found: no X server"}, {"", "no display found"}};
  for (const auto& c : cases) {
    refusal = c.why;
    pc::display_use(&broken_display);
    pc::registerfardriver(pc::adapter_vga_driver);
    int16_t driver = pc::DETECT, mode = 0;
    pc::initgraph(&driver, &mode, "");
    EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_NO_DISPLAY);
    EXPECT_FALSE(pc::adapter_graphics_on());
    EXPECT_STREQ(pc::grapherrormsg(pc::ADAPTER_ERR_NO_DISPLAY), c.message);
  }
  pc::display_use(&pc::display_headless);
}

TEST_F(adapter_on, detection_selects_the_vga_mode) {
  EXPECT_EQ(pc::getmaxx(), 639);
  EXPECT_EQ(pc::getmaxy(), 479);
  EXPECT_EQ(pc::getmaxcolor(), 15);
  int16_t xasp, yasp;
  pc::getaspectratio(&xasp, &yasp);
  EXPECT_EQ(xasp, yasp);
  EXPECT_EQ(pc::getcolor(), 15);
}

TEST_F(adapter_on, graphdefaults_restores_every_setting) {
  pc::setviewport(10, 20, 30, 40, 0);
  pc::moveto(3, 4);
  pc::setcolor(5);
  pc::setlinestyle(pc::ADAPTER_LINE_USER, 0x1234, pc::ADAPTER_THICK);
  pc::setwritemode(pc::ADAPTER_XOR);
  pc::setfillstyle(4, 2);
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_VERT_DIR, 3);
  pc::settextjustify(pc::ADAPTER_RIGHT_TEXT, pc::ADAPTER_BOTTOM_TEXT);
  pc::graphdefaults();
  pc::viewport_settings vp;
  pc::getviewsettings(&vp);
  EXPECT_EQ(vp.left, 0);
  EXPECT_EQ(vp.top, 0);
  EXPECT_EQ(vp.right, 639);
  EXPECT_EQ(vp.bottom, 479);
  EXPECT_EQ(vp.clip, 1);
  EXPECT_EQ(pc::getx(), 0);
  EXPECT_EQ(pc::gety(), 0);
  EXPECT_EQ(pc::getcolor(), 15);
  pc::line_settings ls;
  pc::getlinesettings(&ls);
  EXPECT_EQ(ls.linestyle, pc::ADAPTER_LINE_SOLID);
  EXPECT_EQ(ls.thickness, pc::ADAPTER_THIN);
  pc::fill_settings fs;
  pc::getfillsettings(&fs);
  EXPECT_EQ(fs.pattern, pc::ADAPTER_FILL_SOLID);
  EXPECT_EQ(fs.color, 15);
  pc::text_settings ts;
  pc::gettextsettings(&ts);
  EXPECT_EQ(ts.font, pc::ADAPTER_FONT_BITMAP);
  EXPECT_EQ(ts.direction, pc::ADAPTER_HORIZ_DIR);
  EXPECT_EQ(ts.charsize, 1);
  EXPECT_EQ(ts.horiz, pc::ADAPTER_LEFT_TEXT);
  EXPECT_EQ(ts.vert, pc::ADAPTER_TOP_TEXT);
  // Copy mode again: a line drawn twice stays.
  pc::line(0, 0, 5, 0);
  pc::line(0, 0, 5, 0);
  EXPECT_EQ(px(3, 0), 15);
}

TEST_F(adapter_on, graphresult_keeps_the_first_error) {
  pc::setviewport(10, 10, 5, 20, 1);
  pc::settextstyle(3, 0, 1);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_GENERIC);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_OK);
  EXPECT_STREQ(pc::grapherrormsg(pc::ADAPTER_ERR_NO_DRIVER), "graphics driver not registered");
}

TEST(adapter_messages, every_code_has_a_short_text) {
  const struct {
    int16_t code;
    const char* text;
  } cases[] = {{pc::ADAPTER_OK, "no error"},
               {pc::ADAPTER_ERR_NOT_INITIALISED, "graphics not initialized (call initgraph)"},
               {pc::ADAPTER_ERR_NO_DRIVER, "graphics driver not registered"},
               {pc::ADAPTER_ERR_INVALID_DRIVER, "invalid graphics driver"},
               {pc::ADAPTER_ERR_INVALID_MODE, "invalid graphics mode"},
               {pc::ADAPTER_ERR_GENERIC, "graphics error"},
               {pc::ADAPTER_ERR_INVALID_FONT, "invalid font"},
               {-7, "graphics error (code -7)"}};
  for (const auto& c : cases) EXPECT_STREQ(pc::grapherrormsg(c.code), c.text) << c.code;
}

TEST_F(fresh_system, drawing_before_initgraph_changes_nothing_and_is_reported) {
  static uint8_t image[4 + 4 * 1] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  static const int16_t triangle[] = {0, 0, 20, 0, 0, 20, 0, 0};
  const std::function<void()> calls[] = {
      [] { pc::line(0, 0, 50, 50); },
      [] { pc::lineto(30, 30); },
      [] { pc::rectangle(1, 1, 20, 20); },
      [] { pc::drawpoly(4, triangle); },
      [] { pc::fillpoly(4, triangle); },
      [] { pc::putpixel(5, 5, 15); },
      [] { pc::ellipse(30, 30, 0, 360, 10, 10); },
      [] { pc::bar(0, 0, 10, 10); },
      [] { pc::bar3d(0, 0, 10, 10, 3, 1); },
      [] { pc::floodfill(5, 5, 3); },
      [] { pc::putimage(0, 0, image, pc::ADAPTER_COPY); },
      [] { pc::outtextxy(0, 0, "\xDB"); },
      [] { pc::cleardevice(); },
  };
  int i = 0;
  for (const auto& call : calls) {
    call();
    EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_NOT_INITIALISED) << "call " << i;
    EXPECT_EQ(count_color(0, 0, 639, 479, 0), 640 * 480) << "call " << i;
    ++i;
  }
}

TEST_F(adapter_on, closegraph_keeps_the_pixels_and_stops_drawing) {
  pc::putpixel(10, 10, 5);
  pc::closegraph();
  EXPECT_FALSE(pc::adapter_graphics_on());
  EXPECT_FALSE(pc::display_is_open());
  EXPECT_EQ(px(10, 10), 5);
  pc::putpixel(11, 10, 5);
  EXPECT_EQ(px(11, 10), 7);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_NOT_INITIALISED);
}

TEST_F(adapter_on, adapter_reset_forgets_the_screen_the_driver_and_the_settings) {
  pc::setcolor(3);
  pc::setviewport(10, 10, 20, 20, 1);
  pc::settextstyle(5, 0, 1);  // leaves an error pending
  pc::adapter_reset();
  EXPECT_FALSE(pc::adapter_graphics_on());
  EXPECT_EQ(count_color(0, 0, 639, 479, 0), 640 * 480);
  EXPECT_EQ(pc::getcolor(), 15);
  pc::viewport_settings vp;
  pc::getviewsettings(&vp);
  EXPECT_EQ(vp.right, 639);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_OK);
  int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_NO_DRIVER);
}

TEST_F(adapter_on, an_invalid_viewport_is_refused_and_a_valid_one_homes_the_position) {
  pc::setviewport(100, 100, 199, 199, 1);
  const struct {
    int16_t left, top, right, bottom;
  } invalid[] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10},
                 {0, 0, 10, 480}, {20, 0, 19, 10}, {0, 20, 10, 19}};
  for (const auto& r : invalid) {
    pc::setviewport(r.left, r.top, r.right, r.bottom, 1);
    EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_GENERIC);
    pc::viewport_settings vp;
    pc::getviewsettings(&vp);
    EXPECT_EQ(vp.left, 100);
    EXPECT_EQ(vp.bottom, 199);
  }
  pc::moveto(7, 8);
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_OK);
  EXPECT_EQ(pc::getx(), 0);
  EXPECT_EQ(pc::gety(), 0);
}

TEST_F(adapter_on, clipping_off_draws_beyond_the_viewport_but_not_beyond_the_screen) {
  pc::setcolor(0);
  pc::setviewport(100, 100, 199, 199, 0);
  pc::line(-10, 50, 150, 50);
  pc::setviewport(100, 100, 199, 199, 1);
  pc::line(-10, 60, 150, 60);
  EXPECT_EQ(px(95, 150), 0);
  EXPECT_EQ(px(250, 150), 0);
  EXPECT_EQ(px(99, 160), 7);
  EXPECT_EQ(px(200, 160), 7);
  EXPECT_EQ(px(100, 160), 0);
  EXPECT_EQ(px(199, 160), 0);
}

TEST_F(adapter_on, cleardevice_clears_the_whole_screen_and_marks_it) {
  pc::setviewport(10, 10, 20, 20, 1);
  const pc::display_rect r = marked_by([] { pc::cleardevice(); });
  EXPECT_EQ(count_color(0, 0, 639, 479, 0), 640 * 480);
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.y0, 0);
  EXPECT_EQ(r.x1, 639);
  EXPECT_EQ(r.y1, 479);
}

}  // namespace
