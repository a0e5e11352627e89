// SPDX-License-Identifier: GPL-2.0-or-later
// The languages the user reads, most preferred first, as gettext programs
// find them: the locale from LC_ALL, else LC_MESSAGES, else LANG decides;
// C, POSIX or none of them means no language (the programs' own texts);
// otherwise LANGUAGE, a colon list, when set, else that locale's language.
// Only the language counts ("en_GB@euro" is "en"), whether or not such a
// locale is installed. The page's build reads no environment (a browser's
// would only pretend one): there the page sets the languages itself.
#pragma once

#include <cstdint>

namespace pc {

constexpr int16_t LOCALE_MAX_LANGUAGES = 8;

// The number of languages, and each as a lower-case ISO 639 code ("en").
// The first call reads the environment unless languages were set.
int16_t locale_language_count();
const char* locale_language(int16_t index);

// Sets the languages explicitly from a list separated by colons, commas or
// spaces ("en-US,de", "fr:en"); an empty list: none, the programs' own
// texts. Entries that name no language are passed over.
void locale_set_languages(const char* list);

// The languages as the environment gives them, read again now.
void locale_use_environment();

// The languages that these values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
// give, null for an unset variable: what locale_use_environment does with
// the environment's values.
void locale_use_variables(const char* language, const char* lc_all, const char* lc_messages,
                          const char* lang);

}  // namespace pc
