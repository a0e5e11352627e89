// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/runtime.h>

namespace {

// A message in two parts with the operation's name printed between them, ending up as
// "gputimage()" for instance.
struct message_frame {
  const char* beginning;
  const char* end;
};

constexpr message_frame MESSAGE_OUTSIDE = {"\r\n\nTARVELIN: Image outside of viewport in ",
                                           "()\r\n\n"};
constexpr message_frame MESSAGE_NULL = {
    "\r\n\nTARVELIN: NULL pointer passed to ",
    "().\r\nThis may be caused by a failure of greadimage() or malloc().\r\n\n"};
constexpr message_frame MESSAGE_TOO_BIG = {
    "\r\n\nTARVELIN: image area is too big in ",
    "().\r\nTC/BC bitmap images cannot be larger than 64K-1 bytes.\r\n\n"};

// The imagesize result that checked_rect treats as too big, so 65534 bytes is the largest size it
// accepts.
constexpr uint16_t IMAGE_TOO_BIG = 0xFFFF;

// Never returns, so callers need no error path after a failed check, and a drawing guard still
// open ends with the program.
[[noreturn]] void image_fatal(const message_frame& frame, const char* operation) {
  _gmessage(frame.beginning);
  _gmessage(operation);
  _gmessage(frame.end);
  pc::rt_exit(255);
}

// Wider than 16 bits, so that a far corner cannot wrap round into the viewport.
void check_inside(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* operation) {
  // Coordinates are relative to the viewport, whose last column and row still count as inside:
  // with columns 160 to 639, right may be up to 479.
  if (left < 0 || top < 0 || right > gstate.vp_right - gstate.vp_left ||
      bottom > gstate.vp_bottom - gstate.vp_top)
    image_fatal(MESSAGE_OUTSIDE, operation);
}

struct device_rect {
  int16_t left, top, right, bottom;
  uint16_t bytes;  // what the adapter's getimage writes for it
};

device_rect checked_rect(float x1, float y1, float x2, float y2, const char* operation) {
  device_rect r = {_gdevx(x1), _gdevy(y1), _gdevx(x2), _gdevy(y2), 0};
  check_inside(r.left, r.top, r.right, r.bottom, operation);
  r.bytes = pc::imagesize(r.left, r.top, r.right, r.bottom);
  if (r.bytes == IMAGE_TOO_BIG) image_fatal(MESSAGE_TOO_BIG, operation);
  return r;
}

}  // namespace

uint16_t gimagesize(float x1, float y1, float x2, float y2) {
  _gcheck();
  // Runs the same conversion and checks as ggetimage, so the size holds for that call only while
  // the viewport and window stay unchanged.
  return checked_rect(x1, y1, x2, y2, "gimagesize").bytes;
}

void ggetimage(float x1, float y1, float x2, float y2, void* buffer) {
  _gguard_open();
  if (buffer == nullptr) image_fatal(MESSAGE_NULL, "ggetimage");
  const device_rect r = checked_rect(x1, y1, x2, y2, "ggetimage");
  pc::getimage(r.left, r.top, r.right, r.bottom, buffer);
  _gguard_close();
}

void gputimage(float x, float y, const void* image, int16_t op) {
  _gcheck();
  _gguard_open();
  if (image == nullptr) image_fatal(MESSAGE_NULL, "gputimage");
  const int16_t left = _gdevx(x);
  const int16_t top = _gdevy(y);
  image = _gimage_loadoverlay(image);
  uint16_t last[2];  // width - 1 and height - 1 from the image's header
  // Copied rather than read through a cast, as a void pointer promises no alignment for uint16_t.
  std::memcpy(last, image, sizeof last);
  // The header's values are one less than the size, so each sum is the last pixel itself: left 470
  // and a width of 10 give 470 + 9 = 479.
  check_inside(left, top, int32_t(left) + last[0], int32_t(top) + last[1], "gputimage");
  pc::putimage(left, top, image, op);
  _gguard_close();
}

// Every image here lives in a buffer filled by ggetimage; there are no images
// in code or overlays to resolve.
const void* _gimage_loadoverlay(const void* image) { return image; }
