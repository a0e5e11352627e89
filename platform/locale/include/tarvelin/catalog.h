// SPDX-License-Identifier: GPL-2.0-or-later
// A program's texts in other languages, from .po catalogs compiled in at
// build time (tools/po_catalog.cmake writes the tables): the text as it
// stands in the program is the key, gettext's msgid, and each catalog gives
// one language's translations of those it translates.
#pragma once

#include <cstdint>

namespace pc {

struct text_entry {
  const char* msgid;
  const char* msgstr;
};

struct text_catalog {
  const char* language;  // ISO 639 code, "en"
  const text_entry* entries;
  int16_t count;
};

// The texts of one kind, all in one language in the program and in one
// encoding (the screen's code page 437, or the console's UTF-8).
struct text_domain {
  const char* source_language;  // the language of the msgids
  const text_catalog* catalogs;
  int16_t count;
};

// The translation of msgid into language; null when the domain has none.
const char* text_find(const text_domain& domain, const char* language, const char* msgid);

// The text for the user's languages (<tarvelin/locale.h>) as gettext finds
// it: the first language that translates msgid, or speaks it already (the
// domain's source language), gives it; else msgid itself.
const char* text_lookup(const text_domain& domain, const char* msgid);

}  // namespace pc
