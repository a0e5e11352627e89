// Start-up, errors, defaults and the viewport.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "adapter_fixture.h"

namespace {

TEST_F(fresh_system, initgraph_without_the_registered_driver_fails) {
  int16_t driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), ADAPTER_ERR_NO_DRIVER);
  EXPECT_FALSE(adapter_graphics_on());
  EXPECT_FALSE(display_is_open());
  EXPECT_EQ(graphresult(), ADAPTER_OK);  // reading clears it
}

TEST_F(fresh_system, only_the_program_s_driver_registers_and_only_vga_starts) {
  static const uint8_t other_driver[] = "some other driver";
  EXPECT_EQ(registerfardriver(other_driver), ADAPTER_ERR_INVALID_DRIVER);
  EXPECT_EQ(graphresult(), ADAPTER_ERR_INVALID_DRIVER);
  EXPECT_EQ(registerfardriver(adapter_vga_driver), ADAPTER_DRIVER_VGA);
  int16_t driver = 3, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), ADAPTER_ERR_INVALID_DRIVER);
  EXPECT_FALSE(adapter_graphics_on());
  driver = DETECT;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), ADAPTER_OK);
  EXPECT_TRUE(adapter_graphics_on());
  EXPECT_TRUE(display_is_open());
  EXPECT_EQ(driver, ADAPTER_DRIVER_VGA);
  EXPECT_EQ(mode, ADAPTER_MODE_VGAHI);
}

// A display that cannot open, with a reason chosen by the test.
const char* refusal = "";
bool refuse_open(char* why, size_t size) {
  std::snprintf(why, size, "%s", refusal);
  return false;
}
void close_nothing() {}
const display_backend broken_display = {"broken", refuse_open, close_nothing, nullptr, nullptr,
                                        nullptr,  nullptr,     nullptr,       false};

TEST_F(fresh_system, a_display_that_cannot_open_is_reported_with_its_reason) {
  const struct {
    const char* why;
    const char* message;
  } cases[] = {{"no X server", "no display found: no X server"}, {"", "no display found"}};
  for (const auto& c : cases) {
    refusal = c.why;
    display_use(&broken_display);
    registerfardriver(adapter_vga_driver);
    int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), ADAPTER_ERR_NO_DISPLAY);
    EXPECT_FALSE(adapter_graphics_on());
    EXPECT_STREQ(grapherrormsg(ADAPTER_ERR_NO_DISPLAY), c.message);
  }
  display_use(&display_headless);
}

TEST_F(adapter_on, detection_selects_the_vga_mode) {
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_EQ(getmaxcolor(), 15);
  int16_t xasp, yasp;
  getaspectratio(&xasp, &yasp);
  EXPECT_EQ(xasp, yasp);
  EXPECT_EQ(getcolor(), 15);
}

TEST_F(adapter_on, graphdefaults_restores_every_setting) {
  setviewport(10, 20, 30, 40, 0);
  moveto(3, 4);
  setcolor(5);
  setlinestyle(ADAPTER_LINE_USER, 0x1234, ADAPTER_THICK);
  setwritemode(ADAPTER_XOR);
  setfillstyle(4, 2);
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_VERT_DIR, 3);
  settextjustify(ADAPTER_RIGHT_TEXT, ADAPTER_BOTTOM_TEXT);
  graphdefaults();
  viewport_settings vp;
  getviewsettings(&vp);
  EXPECT_EQ(vp.left, 0);
  EXPECT_EQ(vp.top, 0);
  EXPECT_EQ(vp.right, 639);
  EXPECT_EQ(vp.bottom, 479);
  EXPECT_EQ(vp.clip, 1);
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
  EXPECT_EQ(getcolor(), 15);
  line_settings ls;
  getlinesettings(&ls);
  EXPECT_EQ(ls.linestyle, ADAPTER_LINE_SOLID);
  EXPECT_EQ(ls.thickness, ADAPTER_THIN);
  fill_settings fs;
  getfillsettings(&fs);
  EXPECT_EQ(fs.pattern, ADAPTER_FILL_SOLID);
  EXPECT_EQ(fs.color, 15);
  text_settings ts;
  gettextsettings(&ts);
  EXPECT_EQ(ts.font, ADAPTER_FONT_BITMAP);
  EXPECT_EQ(ts.direction, ADAPTER_HORIZ_DIR);
  EXPECT_EQ(ts.charsize, 1);
  EXPECT_EQ(ts.horiz, ADAPTER_LEFT_TEXT);
  EXPECT_EQ(ts.vert, ADAPTER_TOP_TEXT);
  // Copy mode again: a line drawn twice stays.
  line(0, 0, 5, 0);
  line(0, 0, 5, 0);
  EXPECT_EQ(px(3, 0), 15);
}

TEST_F(adapter_on, graphresult_keeps_the_first_error) {
  setviewport(10, 10, 5, 20, 1);
  settextstyle(3, 0, 1);
  EXPECT_EQ(graphresult(), ADAPTER_ERR_GENERIC);
  EXPECT_EQ(graphresult(), ADAPTER_OK);
  EXPECT_STREQ(grapherrormsg(ADAPTER_ERR_NO_DRIVER), "graphics driver not registered");
}

TEST(adapter_messages, every_code_has_a_short_text) {
  const struct {
    int16_t code;
    const char* text;
  } cases[] = {{ADAPTER_OK, "no error"},
               {ADAPTER_ERR_NOT_INITIALISED, "graphics not initialized (call initgraph)"},
               {ADAPTER_ERR_NO_DRIVER, "graphics driver not registered"},
               {ADAPTER_ERR_INVALID_DRIVER, "invalid graphics driver"},
               {ADAPTER_ERR_INVALID_MODE, "invalid graphics mode"},
               {ADAPTER_ERR_GENERIC, "graphics error"},
               {ADAPTER_ERR_INVALID_FONT, "invalid font"},
               {-7, "graphics error (code -7)"}};
  for (const auto& c : cases) EXPECT_STREQ(grapherrormsg(c.code), c.text) << c.code;
}

TEST_F(fresh_system, drawing_before_initgraph_changes_nothing_and_is_reported) {
  static uint8_t image[4 + 4 * 1] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  static const int16_t triangle[] = {0, 0, 20, 0, 0, 20, 0, 0};
  const std::function<void()> calls[] = {
      [] { line(0, 0, 50, 50); },
      [] { lineto(30, 30); },
      [] { rectangle(1, 1, 20, 20); },
      [] { drawpoly(4, triangle); },
      [] { fillpoly(4, triangle); },
      [] { putpixel(5, 5, 15); },
      [] { ellipse(30, 30, 0, 360, 10, 10); },
      [] { bar(0, 0, 10, 10); },
      [] { bar3d(0, 0, 10, 10, 3, 1); },
      [] { floodfill(5, 5, 3); },
      [] { putimage(0, 0, image, ADAPTER_COPY); },
      [] { outtextxy(0, 0, "\xDB"); },
      [] { cleardevice(); },
  };
  int i = 0;
  for (const auto& call : calls) {
    call();
    EXPECT_EQ(graphresult(), ADAPTER_ERR_NOT_INITIALISED) << "call " << i;
    EXPECT_EQ(count_color(0, 0, 639, 479, 0), 640 * 480) << "call " << i;
    ++i;
  }
}

TEST_F(adapter_on, closegraph_keeps_the_pixels_and_stops_drawing) {
  putpixel(10, 10, 5);
  closegraph();
  EXPECT_FALSE(adapter_graphics_on());
  EXPECT_FALSE(display_is_open());
  EXPECT_EQ(px(10, 10), 5);
  putpixel(11, 10, 5);
  EXPECT_EQ(px(11, 10), 7);
  EXPECT_EQ(graphresult(), ADAPTER_ERR_NOT_INITIALISED);
}

TEST_F(adapter_on, adapter_reset_forgets_the_screen_the_driver_and_the_settings) {
  setcolor(3);
  setviewport(10, 10, 20, 20, 1);
  settextstyle(5, 0, 1);  // leaves an error pending
  adapter_reset();
  EXPECT_FALSE(adapter_graphics_on());
  EXPECT_EQ(count_color(0, 0, 639, 479, 0), 640 * 480);
  EXPECT_EQ(getcolor(), 15);
  viewport_settings vp;
  getviewsettings(&vp);
  EXPECT_EQ(vp.right, 639);
  EXPECT_EQ(graphresult(), ADAPTER_OK);
  int16_t driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), ADAPTER_ERR_NO_DRIVER);
}

TEST_F(adapter_on, an_invalid_viewport_is_refused_and_a_valid_one_homes_the_position) {
  setviewport(100, 100, 199, 199, 1);
  const struct {
    int16_t left, top, right, bottom;
  } invalid[] = {{-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10},
                 {0, 0, 10, 480}, {20, 0, 19, 10}, {0, 20, 10, 19}};
  for (const auto& r : invalid) {
    setviewport(r.left, r.top, r.right, r.bottom, 1);
    EXPECT_EQ(graphresult(), ADAPTER_ERR_GENERIC);
    viewport_settings vp;
    getviewsettings(&vp);
    EXPECT_EQ(vp.left, 100);
    EXPECT_EQ(vp.bottom, 199);
  }
  moveto(7, 8);
  setviewport(0, 0, 639, 479, 1);
  EXPECT_EQ(graphresult(), ADAPTER_OK);
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
}

TEST_F(adapter_on, clipping_off_draws_beyond_the_viewport_but_not_beyond_the_screen) {
  setcolor(0);
  setviewport(100, 100, 199, 199, 0);
  line(-10, 50, 150, 50);
  setviewport(100, 100, 199, 199, 1);
  line(-10, 60, 150, 60);
  EXPECT_EQ(px(95, 150), 0);
  EXPECT_EQ(px(250, 150), 0);
  EXPECT_EQ(px(99, 160), 7);
  EXPECT_EQ(px(200, 160), 7);
  EXPECT_EQ(px(100, 160), 0);
  EXPECT_EQ(px(199, 160), 0);
}

TEST_F(adapter_on, cleardevice_clears_the_whole_screen_and_marks_it) {
  setviewport(10, 10, 20, 20, 1);
  const display_rect r = marked_by([] { cleardevice(); });
  EXPECT_EQ(count_color(0, 0, 639, 479, 0), 640 * 480);
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.y0, 0);
  EXPECT_EQ(r.x1, 639);
  EXPECT_EQ(r.y1, 479);
}

}  // namespace
