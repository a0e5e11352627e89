  // SPDX-License-Identifier: GPL-2.0-or-later
  // The first of the browser's languages a page knows, German when it knows
  // none of them. Shared by the programs' pages and the start page, so that
  // they all choose alike.
  function browserLanguage() {
    for (const tag of navigator.languages || [navigator.language || '']) {
      const language = String(tag).toLowerCase().split(/[-_]/)[0];
      if (language === 'de' || language === 'en') return language;
    }
    return 'de';
  }
