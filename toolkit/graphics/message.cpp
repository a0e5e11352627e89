// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/graphics.h>
#include <tarvelin/runtime.h>

// Through the BIOS teletype rather than the console library: it works in text
// and graphics modes alike and needs neither the adapter nor console state.
void _gmessage(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) pc::bios_teletype(uint8_t(*p), WHITE);
  pc::bios_teletype_flush();
}
