// The beugung-explorer program: the explorer in a window on the real clock.
#include "explorer/explorer.h"
#include "platform/display_window.h"

int main(int argc, char** argv) {
  pc::platform_use_window_display("Beugung \u2013 Experimentierfeld");
  return explorer_main(argc, argv);
}
