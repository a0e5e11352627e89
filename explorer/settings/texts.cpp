// SPDX-License-Identifier: GPL-2.0-or-later
#include "texts.h"

#include <cstring>

namespace {

// The program's own characters (explorer.h's GLYPH_*) and the arrows of
// code page 437's low half: bytes a .po file cannot hold.
struct named_byte {
  const char* name;
  char byte;
};
constexpr named_byte NAMED_BYTES[] = {
    {"{lambda}", '\x01'}, {"{theta}", '\x02'}, {"{_0}", '\x03'},
    {"{_N}", '\x04'},     {"{<-}", '\x1B'},    {"{->}", '\x1A'},
};

// Each {1} ... {9} of text replaced by its argument, and (named) each
// character's name by its byte; any other brace stays.
std::string fill(const char* text, std::initializer_list<std::string> args, bool named) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '{') {
      if (p[1] >= '1' && p[1] <= '9' && p[2] == '}' && size_t(p[1] - '1') < args.size()) {
        out += args.begin()[p[1] - '1'];
        p += 2;
        continue;
      }
      const named_byte* found = nullptr;
      if (named)
        for (const named_byte& n : NAMED_BYTES)
          if (std::strncmp(p, n.name, std::strlen(n.name)) == 0) found = &n;
      if (found != nullptr) {
        out += found->byte;
        p += std::strlen(found->name) - 1;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

}  // namespace

std::string explorer_tr(const char* msgid, std::initializer_list<std::string> args) {
  return fill(pc::text_lookup(explorer_screen_texts, msgid), args, true);
}

std::string explorer_tr_console(const char* msgid, std::initializer_list<std::string> args) {
  return fill(pc::text_lookup(explorer_console_texts, msgid), args, false);
}

char decimal_separator() {
  // The one msgid that is not a text: its translation is the separator.
  return pc::text_lookup(explorer_screen_texts, N_(","))[0];
}
