#include "platform/adapter.h"
#include "support/resets.h"
#include "toolkit/graphics/graphics.h"

void reset_graphics() { gstate = GSTATE_INITIAL; }

void start_graphics() {
  reset_everything();
  registerfarbgidriver(adapter_vga_driver);
  ginit("", "TARV=3.73", 1);
}
