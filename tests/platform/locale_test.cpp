// SPDX-License-Identifier: GPL-2.0-or-later
// The user's languages from the locale variables as gettext reads them, set
// explicitly, and the lookup in a domain's catalogs that follows them.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <tarvelin/catalog.h>
#include <tarvelin/locale.h>

namespace {

std::string languages() {
  std::string list;
  for (int16_t i = 0; i < pc::locale_language_count(); ++i) {
    if (i > 0) list += ':';
    list += pc::locale_language(i);
  }
  return list;
}

TEST(locale, languages_from_the_variables) {
  const struct {
    const char *language, *lc_all, *lc_messages, *lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "C", ""},
      {nullptr, nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en_GB@euro", "en"},
      {nullptr, nullptr, nullptr, "de_AT", "de"},
      {nullptr, nullptr, nullptr, "de", "de"},
      // LC_ALL before LC_MESSAGES before LANG; empty counts as unset.
      {nullptr, "de_DE.UTF-8", "en_US.UTF-8", "fr_FR", "de"},
      {nullptr, nullptr, "en_US.UTF-8", "de_DE.UTF-8", "en"},
      {nullptr, "", "", "en_US.UTF-8", "en"},
      {nullptr, "C", nullptr, "en_US.UTF-8", ""},
      // LANGUAGE replaces the locale's language, but only under a locale
      // that is not C or POSIX.
      {"fr:en", nullptr, nullptr, "de_DE.UTF-8", "fr:en"},
      {"en_GB:de", nullptr, nullptr, "fr_FR.UTF-8", "en:de"},
      {"en", nullptr, nullptr, "C", ""},
      {"en", "POSIX", nullptr, "de_DE.UTF-8", ""},
      {"en", nullptr, nullptr, nullptr, ""},
      {"", nullptr, nullptr, "en_US.UTF-8", "en"},
      {"::en::en_US:x:deutsch", nullptr, nullptr, "de_DE", "en"},
      // A locale name of no language gives none.
      {nullptr, nullptr, nullptr, "english", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("LANGUAGE=") + (c.language ? c.language : "(unset)") +
                 " LC_ALL=" + (c.lc_all ? c.lc_all : "(unset)") +
                 " LC_MESSAGES=" + (c.lc_messages ? c.lc_messages : "(unset)") +
                 " LANG=" + (c.lang ? c.lang : "(unset)"));
    pc::locale_use_variables(c.language, c.lc_all, c.lc_messages, c.lang);
    EXPECT_EQ(languages(), c.expected);
  }
}

TEST(locale, reads_the_environment) {
  // The process's own variables, put back afterwards.
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[4];
  bool was_set[4];
  for (int i = 0; i < 4; ++i) {
    const char* value = std::getenv(names[i]);
    was_set[i] = value != nullptr;
    saved[i] = value ? value : "";
    unsetenv(names[i]);
  }
  setenv("LANG", "de_DE.UTF-8", 1);
  setenv("LC_MESSAGES", "en_GB.UTF-8", 1);
  setenv("LANGUAGE", "fr:en", 1);
  pc::locale_use_environment();
  EXPECT_EQ(languages(), "fr:en");
  setenv("LC_ALL", "C", 1);
  pc::locale_use_environment();
  EXPECT_EQ(languages(), "");
  for (int i = 0; i < 4; ++i) {
    if (was_set[i])
      setenv(names[i], saved[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
  pc::locale_use_environment();
}

TEST(locale, set_explicitly_as_a_browser_lists_them) {
  const struct {
    const char* list;
    const char* expected;
  } cases[] = {
      {"en-US,de", "en:de"},    {"de-AT, en", "de:en"}, {"fr:en", "fr:en"}, {"", ""},
      {"en-US,en-GB,en", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    pc::locale_set_languages(c.list);
    EXPECT_EQ(languages(), c.expected);
  }
  pc::locale_use_environment();
}

// A domain whose msgids are German, translated into English, with one text
// the catalog leaves untranslated.
constexpr pc::text_entry EN[] = {{"WEITER", "NEXT"}, {"Spalt", "slit"}};
constexpr pc::text_entry FR[] = {{"WEITER", "SUITE"}};
constexpr pc::text_catalog CATALOGS[] = {{"en", EN, 2}, {"fr", FR, 1}};
constexpr pc::text_domain DOMAIN = {"de", CATALOGS, 2};

TEST(text_lookup, follows_the_languages_as_gettext_does) {
  const struct {
    const char* languages;
    const char* msgid;
    const char* expected;
  } cases[] = {
      {"", "WEITER", "WEITER"},      {"en", "WEITER", "NEXT"},
      {"fr:en", "WEITER", "SUITE"},  {"fr:en", "Spalt", "slit"},  // on to the next language
      {"it:en", "WEITER", "NEXT"},                                // a language without a catalog
      {"it", "WEITER", "WEITER"},                                 // none left: the program's text
      {"de:en", "WEITER", "WEITER"},                              // the msgids' own language
      {"en", "Schirm", "Schirm"},                                 // untranslated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.languages) + " " + c.msgid);
    pc::locale_set_languages(c.languages);
    EXPECT_STREQ(pc::text_lookup(DOMAIN, c.msgid), c.expected);
  }
  EXPECT_EQ(pc::text_find(DOMAIN, "en", "Schirm"), nullptr);
  EXPECT_EQ(pc::text_find(DOMAIN, "de", "WEITER"), nullptr);
  pc::locale_use_environment();
}

}  // namespace
