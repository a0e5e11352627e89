// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/mouse_driver.h>
#include <tarvelin/runtime.h>

graphics_state gstate;

namespace {

constexpr char MESSAGE_NOT_INITIALISED[] =
    "\r\n\nTARVELIN: use ginit() to initialize TARVELIN\r\n\n";
constexpr char MESSAGE_VERSION_MISMATCH[] = "\r\n\nTARVELIN version mismatch\r\n\n";
constexpr char MESSAGE_FRAME[] = "\r\n\n";

// Only the toolkit's own tag has to match: a caller's tag may go on behind it.
bool tag_matches(const char* tag) {
  const char* own = gstate.version_tag.data();
  while (*own != '\0' && *own == *tag) {
    ++own;
    ++tag;
  }
  return *own == '\0';
}

int16_t log2_of_colors(int16_t colors) {
  int16_t bits = 0;
  for (int16_t n = int16_t(colors / 2); n != 0; n = int16_t(n / 2)) ++bits;
  return bits;
}

}  // namespace

[[noreturn]] void _gfatal(const char* message) {
  _gmessage(message);
  pc::rt_exit(255);
}

int16_t _ginit_check() {
  if (gstate.flags == 0) _gfatal(MESSAGE_NOT_INITIALISED);
  int16_t code = pc::graphresult();
  if (code != 0) {
    _gmessage(MESSAGE_FRAME);
    _gmessage(pc::grapherrormsg(code));
    _gmessage(MESSAGE_FRAME);
  }
  return code;
}

int16_t ginit(const char* path, const char* tag, int16_t start_graphics) {
  // Set first so that the operations below pass their init check.
  if (gstate.flags == 0) gstate.flags = GFLAG_INITIALISED;

  if (gstate.first_call) {
    gstate.first_call = 0;
    gstate.scale_x = 1.0f;
    gstate.scale_y = 1.0f;
    if (!tag_matches(tag)) _gfatal(MESSAGE_VERSION_MISMATCH);
    gstate.saved_video_mode = pc::bios_get_video_mode();
  }

  if (start_graphics) {
    int16_t driver = pc::DETECT;
    int16_t mode = 0;
    pc::initgraph(&driver, &mode, path);
    gstate.flags = GFLAG_INITIALISED;
  }
  if (_ginit_check() != 0) pc::rt_exit(255);

  pc::graphdefaults();
  gstate.screen_width = int16_t(pc::getmaxx() + 1);
  gstate.screen_height = int16_t(pc::getmaxy() + 1);

  // The largest viewport that is square on the glass, against the right-hand
  // edge of a wide screen or the top of a tall one.
  int16_t xasp = 0;
  int16_t yasp = 0;
  pc::getaspectratio(&xasp, &yasp);
  const int32_t width = gstate.screen_width;
  const int32_t height = gstate.screen_height;
  if (width > height)
    gviewport(int16_t(width - height * yasp / xasp), 0, int16_t(width - 1), int16_t(height - 1));
  else
    gviewport(0, 0, int16_t(width - 1), int16_t(width * xasp / yasp - 1));
  gwindow(0.0f, 1.0f, 0.0f, 1.0f);

  gstate.color = pc::getcolor();
  gclearscreen();
  gmove(0.0f, 0.0f);

  gstate.thick = 0;
  glinestyle(-1);
  gthick(1);
  gthick(0);

  gstate.shade_mode = 0;
  gstate.fill_color = BLACK;
  gstate.fill_style = pc::ADAPTER_FILL_SOLID;
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, BLACK);
  gxor(0);
  gtextsize(1, 1, 1, 1);
  gtextjustify(0, 0);

  gstate.bits_per_pixel = log2_of_colors(int16_t(pc::getmaxcolor() + 1));

  // Console text must go through the BIOS while the graphics screen is up.
  gstate.saved_direct_video = pc::rt_directvideo;
  pc::rt_directvideo = 0;
  return gstate.saved_direct_video;
}

void gend() {
  _gcheck();
  pc::closegraph();
  pc::rt_directvideo = gstate.saved_direct_video;
  gstate.flags = 0;
  pc::bios_set_video_mode(uint8_t(gstate.saved_video_mode));
  gstate.mouse_active = 0;
  gstate.vp_left = gstate.vp_right = gstate.vp_bottom = gstate.vp_top = 0;
  gstate.scale_x = gstate.scale_y = 1.0f;
}

int16_t gscreenwidth() {
  _gcheck();
  return gstate.screen_width;
}

int16_t gscreenheight() {
  _gcheck();
  return gstate.screen_height;
}

void gclearscreen() {
  _gguard_open();
  pc::cleardevice();
  // cleardevice homes the adapter's position; put it back on the world point.
  gmove(gstate.cur_x, gstate.cur_y);
  _gguard_close();
}
