// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's texts in the user's language. They stand in the program in
// German, gettext's msgids: the screen's in code page 437 (po/explorer/ has
// their translations), the console's and the window title in UTF-8
// (po/explorer-console/). A msgid may hold numbered places {1} ... {9}
// that the arguments fill, so that a language may order its words its own
// way; the screen's name the program's own characters, which a catalog
// cannot hold, {lambda} {theta} {_0} {_N}, and the arrows {<-} {->}.
#pragma once

#include <initializer_list>
#include <string>

#include <tarvelin/catalog.h>

extern const pc::text_domain explorer_screen_texts;
extern const pc::text_domain explorer_console_texts;

// Marks a msgid that is looked up where it is used (gettext's N_).
constexpr const char* N_(const char* msgid) { return msgid; }

// A screen text for explorer_text: translated, its places filled, its
// characters' names replaced by their bytes.
std::string explorer_tr(const char* msgid, std::initializer_list<std::string> args = {});
// A console text (UTF-8), translated and its places filled.
std::string explorer_tr_console(const char* msgid, std::initializer_list<std::string> args = {});

// The decimal separator of the screen's language: a comma in German (and
// in the program's own texts), a point in English.
char decimal_separator();
