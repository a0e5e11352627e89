// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/mouse_driver.h>
#include <tarvelin/runtime.h>
#include "graphics/pixel_window.h"
#include "support/test_support.h"

using ::testing::Eq;
using ::testing::ExitedWithCode;

namespace {

// Follows the toolkit's record gstate and the adapter through their life: refusal of calls before
// ginit, the defaults it sets, a restart, and what gend resets or keeps. Tests on fresh_system
// start without graphics and call ginit themselves or expect the fatal message, while those on
// graphics_on find it already started. The last part checks the drawing guard, which hides the
// mouse pointer and freezes the buttons through a counter and a hook in gstate. A recording hook
// takes the place of the real one there.
const uint8_t SOME_PATTERN[8] = {1, 2, 3, 4, 5, 6, 7, 8};

struct named_call {
  const char* name;
  // Lambdas without captures convert to plain function pointers, so the table below can hold calls
  // with different arguments under one type.
  void (*call)();
};

// Drawing and attribute operations alike, and the conversions.
const named_call BEFORE_GINIT[] = {
    {"gend", [] { gend(); }},
    {"gscreenwidth", [] { gscreenwidth(); }},
    {"gscreenheight", [] { gscreenheight(); }},
    {"gclearscreen", [] { gclearscreen(); }},
    {"gviewport", [] { gviewport(0, 0, 10, 10); }},
    {"gviewport43", [] { gviewport43(); }},
    {"gwindow", [] { gwindow(0, 1, 0, 1); }},
    {"gdx", [] { gdx(1); }},
    {"gdy", [] { gdy(1); }},
    {"_gdevx", [] { _gdevx(0); }},
    {"_gdevy", [] { _gdevy(0); }},
    {"_gworldx", [] { _gworldx(0); }},
    {"_gworldy", [] { _gworldy(0); }},
    {"_gsync_x", [] { _gsync_x(); }},
    {"_gsync_y", [] { _gsync_y(); }},
    {"gmove", [] { gmove(0, 0); }},
    {"gdraw", [] { gdraw(0, 0); }},
    {"grect", [] { grect(0, 0, 1, 1); }},
    {"gcolor", [] { gcolor(1); }},
    {"gthick", [] { gthick(1); }},
    {"glinestyle", [] { glinestyle(1); }},
    {"gxor", [] { gxor(1); }},
    {"gshadex", [] { gshadex(0); }},
    {"gshadey", [] { gshadey(0); }},
    {"gshadepoint", [] { gshadepoint(0, 0); }},
    {"gshadeoff", [] { gshadeoff(); }},
    {"gfillcolor", [] { gfillcolor(1); }},
    {"gfillpattern", [] { gfillpattern(SOME_PATTERN); }},
    {"gbar", [] { gbar(0, 0, 1, 1); }},
    {"gbar3d", [] { gbar3d(0, 0, 1, 1, 0, 0); }},
    {"gfloodfill", [] { gfloodfill(0, 0, 1); }},
    {"gclear", [] { gclear(1); }},
    {"gtext", [] { gtext("x"); }},
    {"gtextxy", [] { gtextxy(0, 0, "x"); }},
    {"gtextjustify", [] { gtextjustify(0, 0); }},
    {"gtextsize", [] { gtextsize(1, 1, 1, 1); }},
    {"garc", [] { garc(0, 0, 0, 90, 1); }},
    {"gimagesize", [] { gimagesize(0, 0, 1, 1); }},
    {"ggetimage", [] { ggetimage(0, 0, 1, 1, nullptr); }},  // the init check comes first
    {"gputimage", [] { gputimage(0, 0, nullptr, 0); }},
};

TEST_F(fresh_system, every_operation_before_ginit_is_fatal) {
  for (const named_call& c : BEFORE_GINIT) {
    SCOPED_TRACE(c.name);
    // Every call runs in its own child process, so one that wrongly succeeded could not start
    // graphics for the entries after it.
    EXPECT_EXIT(c.call(), ExitedWithCode(255), Eq(std::string(MESSAGE_INIT)));
  }
}

TEST_F(fresh_system, operations_after_gend_are_fatal_again) {
  start_graphics();
  gend();
  EXPECT_EXIT(gmove(0, 0), ExitedWithCode(255), Eq(std::string(MESSAGE_INIT)));
  // gend clears the initialised flag, so a second gend is refused like any drawing call.
  EXPECT_EXIT(gend(), ExitedWithCode(255), Eq(std::string(MESSAGE_INIT)));
}

TEST_F(fresh_system, message_bytes_reach_the_screen_unchanged) {
  EXPECT_EXIT(
      {
        _gmessage("a\r\n\x84\xE1z");
        pc::rt_exit(3);
      },
      ExitedWithCode(3), Eq(std::string("a\r\n\x84\xE1z")));
}

TEST_F(graphics_on, ginit_sets_its_defaults) {
  EXPECT_EQ(gstate.flags, 1);
  EXPECT_EQ(gstate.first_call, 0);
  EXPECT_EQ(gstate.screen_width, 640);
  EXPECT_EQ(gstate.screen_height, 480);
  EXPECT_EQ(gstate.vp_left, 160);
  EXPECT_EQ(gstate.vp_top, 0);
  EXPECT_EQ(gstate.vp_right, 639);
  EXPECT_EQ(gstate.vp_bottom, 479);
  EXPECT_EQ(gstate.win_xmin, 0.0f);
  EXPECT_EQ(gstate.win_xmax, 1.0f);
  EXPECT_EQ(gstate.win_ymin, 0.0f);
  EXPECT_EQ(gstate.win_ymax, 1.0f);
  // The viewport spans 639 - 160 = 479 columns for one world unit. The y scale is negative because
  // world y grows upwards and screen rows grow downwards.
  EXPECT_EQ(gstate.scale_x, 479.0f);
  EXPECT_EQ(gstate.scale_y, -479.0f);
  EXPECT_EQ(gstate.bits_per_pixel, 4);
  EXPECT_EQ(gstate.color, 15);
  EXPECT_EQ(gstate.line_pattern, -1);
  EXPECT_EQ(gstate.thick, 0);
  EXPECT_EQ(gstate.xor_mode, 0);
  EXPECT_EQ(gstate.fill_style, 1);
  EXPECT_EQ(gstate.fill_color, 0);
  EXPECT_EQ(gstate.shade_mode, 0);
  EXPECT_EQ(gstate.cur_x, 0.0f);
  EXPECT_EQ(gstate.cur_y, 0.0f);
  EXPECT_EQ(pc::rt_directvideo, 0);

  // The adapter agrees with the record.
  pc::viewport_settings vp{};
  pc::getviewsettings(&vp);
  EXPECT_EQ(vp.left, 160);
  EXPECT_EQ(vp.top, 0);
  EXPECT_EQ(vp.right, 639);
  EXPECT_EQ(vp.bottom, 479);
  EXPECT_EQ(vp.clip, 1);
  pc::line_settings line{};
  pc::getlinesettings(&line);
  EXPECT_EQ(line.linestyle, pc::ADAPTER_LINE_SOLID);
  EXPECT_EQ(line.thickness, pc::ADAPTER_THIN);
  pc::fill_settings fill{};
  pc::getfillsettings(&fill);
  EXPECT_EQ(fill.pattern, pc::ADAPTER_FILL_SOLID);
  EXPECT_EQ(fill.color, 0);
  EXPECT_EQ(pc::getcolor(), 15);
  EXPECT_EQ(pc::getx(), 0);  // world (0, 0) is the viewport's bottom-left pixel
  EXPECT_EQ(pc::gety(), 479);
  pc::text_settings text{};
  pc::gettextsettings(&text);
  EXPECT_EQ(text.horiz, pc::ADAPTER_LEFT_TEXT);
  EXPECT_EQ(text.vert, pc::ADAPTER_BOTTOM_TEXT);
}

TEST_F(fresh_system, ginit_returns_and_gend_restores_the_direct_video_switch) {
  // Starts from 1 because ginit leaves the switch at 0; from 0, a missing restore in gend would go
  // unnoticed.
  pc::rt_directvideo = 1;
  // Without a registered driver ginit would end the process, as
  // failed_start_writes_the_adapters_text_and_ends expects.
  pc::registerfardriver(pc::adapter_vga_driver);
  EXPECT_EQ(ginit("", TARVELIN_VERSION_TAG, 1), 1);
  EXPECT_EQ(pc::rt_directvideo, 0);
  gend();
  EXPECT_EQ(pc::rt_directvideo, 1);
}

TEST_F(fresh_system, version_tag_must_begin_with_the_toolkits_tag) {
  pc::registerfardriver(pc::adapter_vga_driver);
  const std::string own = TARVELIN_VERSION_TAG;
  // Two tags are too short: the empty one and the own tag without its last character. The other
  // nine are filled in by the loop, each with one of the first nine characters replaced, so the
  // tag must have at least nine characters.
  std::string bad[11] = {"", own.substr(0, own.size() - 1)};
  for (int i = 0; i < 9; ++i) {
    bad[2 + i] = own;
    bad[2 + i][size_t(i)] = '#';
  }
  for (const std::string& tag : bad) {
    SCOPED_TRACE("tag \"" + tag + "\"");
    EXPECT_EXIT(ginit("", tag.c_str(), 1), ExitedWithCode(255),
                Eq(std::string("\r\n\nTARVELIN version mismatch\r\n\n")));
  }
}

TEST_F(fresh_system, failed_start_writes_the_adapters_text_and_ends) {
  // No driver registered: the adapter reads no driver files.
  const std::string text =
      std::string("\r\n\n") + pc::grapherrormsg(pc::ADAPTER_ERR_NO_DRIVER) + "\r\n\n";
  EXPECT_EXIT(ginit("", TARVELIN_VERSION_TAG, 1), ExitedWithCode(255), Eq(text));
}

TEST_F(fresh_system, longer_tag_passes) {
  pc::registerfardriver(pc::adapter_vga_driver);
  // The comparison covers the length of the toolkit's own tag, and what follows it is ignored.
  ginit("", (std::string(TARVELIN_VERSION_TAG) + " and more").c_str(), 1);
  EXPECT_EQ(gstate.flags, 1);
}

TEST_F(graphics_on, second_ginit_after_gend_skips_the_tag_and_keeps_the_saved_mode) {
  // The mode in use before graphics first started. It must survive the second ginit, or the last
  // gend would return to the wrong mode.
  const int16_t first_mode = gstate.saved_video_mode;
  gend();
  EXPECT_EQ(pc::bios_get_video_mode(), first_mode);
  // The fixture's start has already set first_call to 0, so the tag is no longer compared and even
  // this one passes.
  ginit("", "not a tag at all", 1);
  EXPECT_EQ(gstate.flags, 1);
  EXPECT_EQ(gstate.saved_video_mode, first_mode);
  gend();
  EXPECT_EQ(pc::bios_get_video_mode(), first_mode);
}

TEST_F(graphics_on, start_graphics_keeps_or_drops_other_flag_bits) {
  gstate.flags |= GFLAG_BUTTONS;
  // A last argument of 0 keeps the other flag bits, and 1 clears them down to the initialised bit.
  // No gend comes between the calls.
  ginit("", "", 0);
  EXPECT_EQ(gstate.flags, GFLAG_INITIALISED | GFLAG_BUTTONS);
  ginit("", "", 1);
  EXPECT_EQ(gstate.flags, GFLAG_INITIALISED);
}

TEST_F(graphics_on, gend_zeroes_the_viewport_and_keeps_window_and_attributes) {
  // The window and attributes set here all differ from ginit's defaults, so a gend that reset them
  // would show. The floats are exact in binary and can be compared with EXPECT_EQ.
  gwindow(-2.0f, 3.0f, 4.0f, 9.0f);
  gcolor(5);
  gthick(1);
  glinestyle(0x0F0F);
  gfillcolor(10);
  gmove(0.5f, 6.25f);
  gstate.mouse_active = 1;
  gend();

  EXPECT_EQ(gstate.flags, 0);
  EXPECT_EQ(gstate.mouse_active, 0);
  EXPECT_EQ(gstate.vp_left, 0);
  EXPECT_EQ(gstate.vp_right, 0);
  EXPECT_EQ(gstate.vp_top, 0);
  EXPECT_EQ(gstate.vp_bottom, 0);
  EXPECT_EQ(gstate.scale_x, 1.0f);
  EXPECT_EQ(gstate.scale_y, 1.0f);
  EXPECT_EQ(gstate.win_xmin, -2.0f);
  EXPECT_EQ(gstate.win_xmax, 3.0f);
  EXPECT_EQ(gstate.win_ymin, 4.0f);
  EXPECT_EQ(gstate.win_ymax, 9.0f);
  EXPECT_EQ(gstate.color, 5);
  EXPECT_EQ(gstate.thick, 1);
  EXPECT_EQ(gstate.line_pattern, 0x0F0F);
  EXPECT_EQ(gstate.fill_color, 10);
  EXPECT_EQ(gstate.cur_x, 0.5f);
  EXPECT_EQ(gstate.cur_y, 6.25f);
  EXPECT_EQ(gstate.first_call, 0);
  EXPECT_FALSE(pc::adapter_graphics_on());
}

TEST_F(graphics_on, gclearscreen_clears_beyond_the_viewport_and_keeps_the_position) {
  gviewport(100, 100, 199, 199);
  gwindow(0, 99, 99, 0);
  gclear(10);
  pc::putpixel(-100, -100, 5);  // screen (0, 0), outside the viewport
  // World units are viewport pixels here, so the adapter's position must read (12, 34) relative to
  // the viewport, also after the clear.
  gmove(12, 34);
  gclearscreen();
  EXPECT_EQ(px(0, 0), 0);
  EXPECT_EQ(px(150, 150), 0);
  EXPECT_EQ(pc::getx(), 12);
  EXPECT_EQ(pc::gety(), 34);
}

// The guard freezes the buttons by their counter, and hides the pointer, only
// while it is open; nested guards release only at the outermost close, and
// only a resume that must look at the table calls the buttons' code.
std::vector<int16_t> freeze_calls;
// Shared by the recording hook and both guard tests, which set it anew for each case.
button_freeze_state frozen;
// Stands in for the buttons' code: it notes the argument and leaves the counter released and no
// scan due.
int16_t record_freeze(int16_t suspend) {
  freeze_calls.push_back(suspend);
  // As button_freeze's resume would leave it.
  frozen.depth = 0;
  frozen.scan_due = false;
  return -1;
}

TEST_F(graphics_on, drawing_guard_freezes_by_the_counter_and_resumes_through_the_hook_when_due) {
  pc::mouse_regs show{};
  // Function 1 of the mouse driver shows the pointer, so that there is something for the guard to
  // hide.
  show.ax = 1;
  pc::mouse_driver(show);
  // The guard needs the hook, the counter and the flag together; the next test takes away either
  // the flag or the link.
  gstate.button_freeze_hook = record_freeze;
  gstate.button_frozen = &frozen;
  gstate.flags |= GFLAG_BUTTONS;
  gstate.mouse_active = 1;

  for (const bool due : {false, true}) {
    SCOPED_TRACE(due ? "a record fell due" : "nothing due");
    freeze_calls.clear();
    frozen = {.depth = 0, .scan_due = due};
    _gguard_open();
    EXPECT_EQ(frozen.depth, -1);
    EXPECT_FALSE(pc::display_get_pointer().visible);
    gclearscreen();  // its guards nest inside this one
    // gclearscreen opens and closes guards of its own. The counter must be back at -1 afterwards,
    // not at 0, or the buttons would run again while the outer guard is still open.
    EXPECT_EQ(frozen.depth, -1);
    EXPECT_TRUE(freeze_calls.empty()) << "an inner close resumes nothing";
    EXPECT_FALSE(pc::display_get_pointer().visible);
    _gguard_close();
    // The counter ends at 0 either way. With nothing due the hook is not called, so the guard must
    // count back by itself.
    EXPECT_EQ(frozen.depth, 0);
    // The recorded 0 is the hook's suspend argument and means resume. Opening never goes through
    // the hook, so no other value may appear in the list.
    EXPECT_EQ(freeze_calls, due ? std::vector<int16_t>{0} : std::vector<int16_t>{});
    EXPECT_TRUE(pc::display_get_pointer().visible);
  }
}

struct guard_case {
  const char* name;
  bool buttons_flag;
  bool hook_set;  // the hook and the counter linked, as button_init does
};

TEST_F(graphics_on, drawing_guard_leaves_the_buttons_alone_without_active_buttons_or_a_link) {
  const guard_case cases[] = {
      {"flag clear, linked", false, true},
      {"flag set, not linked", true, false},
  };
  for (const guard_case& c : cases) {
    start_graphics();
    freeze_calls.clear();
    // A scan is marked as due, so a guard that wrongly resumed the buttons would call the hook and
    // be caught.
    frozen = {.depth = 0, .scan_due = true};
    gstate.button_freeze_hook = c.hook_set ? record_freeze : nullptr;
    // In the second case the flag is set while hook and counter are null, so the guard must test
    // the link before using either.
    gstate.button_frozen = c.hook_set ? &frozen : nullptr;
    if (c.buttons_flag) gstate.flags |= GFLAG_BUTTONS;
    _gguard_open();
    EXPECT_EQ(frozen.depth, 0) << c.name;
    gclearscreen();
    _gguard_close();
    EXPECT_TRUE(freeze_calls.empty()) << c.name;
  }
}

}  // namespace
