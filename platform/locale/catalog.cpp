// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/catalog.h>

#include <cstring>

#include <tarvelin/locale.h>

namespace pc {

// Matches both strings exactly; a catalog without the message doesn't end the search, so a later
// one for the same language can supply it.
const char* text_find(const text_domain& domain, const char* language, const char* msgid) {
  for (int16_t c = 0; c < domain.count; ++c) {
    const text_catalog& catalog = domain.catalogs[c];
    if (std::strcmp(catalog.language, language) != 0) continue;
    for (int16_t i = 0; i < catalog.count; ++i)
      if (std::strcmp(catalog.entries[i].msgid, msgid) == 0) return catalog.entries[i].msgstr;
  }
  return nullptr;
}

const char* text_lookup(const text_domain& domain, const char* msgid) {
  for (int16_t i = 0; i < locale_language_count(); ++i) {
    const char* language = locale_language(i);
    // Checked before the catalogs, since msgid is already source-language text: with de, en, fr
    // and source en, a message missing from de never reaches fr.
    if (std::strcmp(language, domain.source_language) == 0) return msgid;
    const char* text = text_find(domain, language, msgid);
    if (text != nullptr) return text;
  }
  return msgid;
}

}  // namespace pc
