// Text in the 8 x 8 bitmap font of code page 437.
#include <cstring>

#include "platform/adapter_private.h"
#include "platform/display.h"

namespace {

struct text_scale {
  int x, y;  // screen pixels per font pixel
};

// Whole-number division drops the fraction, so 5/2 magnifies by 2 and 3/2 by 1. Results below 1
// become 1, and a zero or negative term gives 1 before any division.
int ratio(int16_t mul, int16_t div) {
  if (div <= 0 || mul <= 0) return 1;
  const int r = mul / div;
  return r < 1 ? 1 : r;
}

// Size 0 takes the user size of setusercharsize; 1 to 10 magnify.
text_scale scale() {
  if (adapter.text.charsize >= 1) return {adapter.text.charsize, adapter.text.charsize};
  return {ratio(adapter.user_mx, adapter.user_dx), ratio(adapter.user_my, adapter.user_dy)};
}

// Takes x and y relative to the viewport and leaves the current position alone; outtext advances
// it.
void draw_text(int16_t x, int16_t y, const char* text) {
  const text_scale s = scale();
  const int length = int(std::strlen(text));
  if (length == 0) return;
  const bool vertical = adapter.text.direction == ADAPTER_VERT_DIR;
  // Along the text and across it, in screen pixels.
  const int along = 8 * s.x * length, across = 8 * s.y;
  // Vertical text swaps the box's sides: 3 characters at size 2 take 48 x 16 pixels across the
  // screen, but 16 x 48 upwards.
  const int box_w = vertical ? across : along, box_h = vertical ? along : across;
  int left = adapter.vp.left + x, top = adapter.vp.top + y;
  switch (adapter.text.horiz) {
    case ADAPTER_CENTER_TEXT:
      left -= box_w / 2;
      break;
    case ADAPTER_RIGHT_TEXT:
      // The - 1 puts the box's last column on x itself: a 48-pixel box at 100 covers 53 to 100.
      left -= box_w - 1;
      break;
    default:
      break;
  }
  switch (adapter.text.vert) {
    case ADAPTER_TOP_TEXT:
      break;
    case ADAPTER_CENTER_TEXT:
      top -= box_h / 2;
      break;
    default:  // bottom: the cell's last row on y
      top -= box_h - 1;
      break;
  }
  const adapter_clip_box clip = adapter_clip();
  const uint8_t color = uint8_t(adapter.color & 0x0F);
  for (int k = 0; k < length; ++k) {
    // The cast keeps codes above 127 from becoming negative indices where char is signed.
    const uint8_t* glyph = &adapter_font_8x8[uint8_t(text[k]) * 8];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // Clear bits are skipped, so the background shows through.
        if (!(glyph[row] & (0x80 >> col))) continue;
        for (int dy = 0; dy < s.y; ++dy) {
          for (int dx = 0; dx < s.x; ++dx) {
            int px, py;
            if (vertical) {  // rotated a quarter turn counter-clockwise: reads upwards
              px = left + row * s.y + dy;
              // Font columns climb from the box's bottom row, where the first character starts,
              // while font rows run left to right.
              py = top + box_h - 1 - (k * 8 * s.x + col * s.x + dx);
            } else {
              px = left + (k * 8 + col) * s.x + dx;
              py = top + row * s.y + dy;
            }
            if (px < clip.x0 || px > clip.x1 || py < clip.y0 || py > clip.y1) continue;
            adapter_fb[py][px] = color;
          }
        }
      }
    }
  }
  display_mark(int16_t(left), int16_t(top), int16_t(left + box_w - 1), int16_t(top + box_h - 1));
}

}  // namespace

void outtext(const char* text) {
  if (!adapter_drawing_allowed()) return;
  draw_text(adapter.cp_x, adapter.cp_y, text);
  // Other directions and justifications leave the current position where it was.
  if (adapter.text.direction == ADAPTER_HORIZ_DIR && adapter.text.horiz == ADAPTER_LEFT_TEXT)
    adapter.cp_x = int16_t(adapter.cp_x + textwidth(text));
}

void outtextxy(int16_t x, int16_t y, const char* text) {
  if (!adapter_drawing_allowed()) return;
  draw_text(x, y, text);
}

int16_t textheight(const char*) { return int16_t(8 * scale().y); }

// Measured along the text, so for vertical text this is its height on the screen.
int16_t textwidth(const char* text) { return int16_t(8 * scale().x * int(std::strlen(text))); }

void settextstyle(int16_t font, int16_t direction, int16_t charsize) {
  // An unknown font only notes the error; direction and size still take effect.
  if (font != ADAPTER_FONT_BITMAP) adapter_set_error(ADAPTER_ERR_INVALID_FONT);
  adapter.text.font = ADAPTER_FONT_BITMAP;
  adapter.text.direction = direction == ADAPTER_VERT_DIR ? ADAPTER_VERT_DIR : ADAPTER_HORIZ_DIR;
  // 0 is kept because it selects the user size in scale().
  adapter.text.charsize = charsize < 0 ? 1 : (charsize > 10 ? 10 : charsize);
}

void settextjustify(int16_t horiz, int16_t vert) {
  // Both values are checked before either is stored, so a rejected call changes nothing.
  if (horiz < 0 || horiz > 2 || vert < 0 || vert > 2) {
    adapter_set_error(ADAPTER_ERR_GENERIC);
    return;
  }
  adapter.text.horiz = horiz;
  adapter.text.vert = vert;
}

void gettextsettings(text_settings* settings) { *settings = adapter.text; }

// Stored as given, since ratio() handles zero and negative values at use; they show only while
// charsize is 0.
void setusercharsize(int16_t multx, int16_t divx, int16_t multy, int16_t divy) {
  adapter.user_mx = multx;
  adapter.user_dx = divx;
  adapter.user_my = multy;
  adapter.user_dy = divy;
}
