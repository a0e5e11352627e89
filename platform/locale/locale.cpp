// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/locale.h>

#include <cstdlib>
#include <cstring>

namespace pc {

namespace {

// Turns locale variables or an explicit list into a few distinct lower-case language codes, held
// in one shared state. Each setter clears that state, marks it chosen and refills it through
// add_languages, which takes one entry at a time with language_of. The getters make sure a choice
// was made before they answer, so the first question reads the environment if nothing was set.
struct locale_state {
  bool chosen = false;
  int16_t count = 0;
  char languages[LOCALE_MAX_LANGUAGES][4] = {};
};
locale_state state;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The language of a locale name or list entry ("en_US.UTF-8", "en-GB",
// "de@euro"): two or three letters before the territory, codeset or
// modifier. Returns its length (0: none), text advanced past the entry.
int16_t language_of(const char*& text, const char* separators, char* code) {
  const char* start = text;
  while (*text != 0 && std::strchr(separators, *text) == nullptr) ++text;
  int16_t letters = 0;
  while (start + letters < text && is_letter(start[letters])) ++letters;
  const bool ends = start + letters == text || std::strchr("_-.@", start[letters]) != nullptr;
  // The entry is used up even when refused, so the caller's loop moves on: "english" has seven
  // letters and gives 0, "en_GB" stops at the underscore after two and gives "en".
  if (letters < 2 || letters > 3 || !ends) return 0;
  // "POSIX" has five letters; "C" and "C.UTF-8" one.
  for (int16_t i = 0; i < letters; ++i) code[i] = char(start[i] | 0x20);
  code[letters] = 0;
  return letters;
}

void add_languages(const char* list, const char* separators) {
  while (*list != 0) {
    char code[4];
    if (language_of(list, separators, code) != 0 && state.count < LOCALE_MAX_LANGUAGES) {
      bool known = false;
      for (int16_t i = 0; i < state.count; ++i) known |= std::strcmp(state.languages[i], code) == 0;
      if (!known) std::memcpy(state.languages[state.count++], code, sizeof code);
    }
    // language_of stops at the separator; without this step the next entry would be empty and the
    // loop would never end.
    if (*list != 0) ++list;
  }
}

bool is_set(const char* value) { return value != nullptr && *value != 0; }

void ensure_chosen() {
  if (!state.chosen) locale_use_environment();
}

}  // namespace

int16_t locale_language_count() {
  ensure_chosen();
  return state.count;
}

const char* locale_language(int16_t index) {
  ensure_chosen();
  return index >= 0 && index < state.count ? state.languages[index] : "";
}

void locale_set_languages(const char* list) {
  state = {};
  // Holds for an empty list too, or the next getter would read the environment over it.
  state.chosen = true;
  add_languages(list, ":, ");
}

void locale_use_variables(const char* language, const char* lc_all, const char* lc_messages,
                          const char* lang) {
  state = {};
  state.chosen = true;
  const char* locale = is_set(lc_all) ? lc_all : is_set(lc_messages) ? lc_messages : lang;
  char code[4];
  const char* rest = locale;
  // LC_ALL=C ends here even with LANGUAGE=de, leaving no languages.
  if (!is_set(locale) || language_of(rest, "", code) == 0) return;
  add_languages(is_set(language) ? language : locale, is_set(language) ? ":" : "");
}

void locale_use_environment() {
#ifdef __EMSCRIPTEN__
  locale_use_variables(nullptr, nullptr, nullptr, nullptr);
#else
  locale_use_variables(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                       std::getenv("LANG"));
#endif
}

}  // namespace pc
