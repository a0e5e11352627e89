// SPDX-License-Identifier: GPL-2.0-or-later
// The pages checked by axe-core's rules (names, roles and their states,
// contrast, landmarks, language, targets) as a screen reader and a phone
// meet them: the lesson in scene 1, in English and on a phone, the explorer
// (also after its end) and the start page. Any violation fails, with its
// rule, the elements and axe's explanation.
//   node audit_test.js LESSON.html EXPLORER.html START.html
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const d = require('./page_driver');

const [lessonFile, explorerFile, startFile] = process.argv.slice(2).map((p) => path.resolve(p));
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const PHONE = { width: 390, height: 844, touch: true, scale: 3 };

// The page as it stands, through every rule of WCAG 2.2 A and AA and axe's
// best practices; the violations as readable lines.
async function audit(page) {
  await page.evaluate(AXE);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
      resultTypes: ['violations'],
    });
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.help}\n` +
      v.nodes.map((n) => `    ${n.target.join(' ')}: ${n.failureSummary.replace(/\s+/g, ' ')}`).join('\n'));
  });
  assert.deepStrictEqual(violations, [], `\n${violations.join('\n')}`);
}

// The panel's text is in the document once the program has drawn it.
const panelShown = (page) => page.locator('#panel:not([hidden]) button').first().waitFor({ state: 'attached' });

const cases = [
  ['the lesson in scene 1, German', async (browser) => {
    const { context, page } = await d.openLesson(browser, lessonFile);
    await page.getByRole('button', { name: 'WEITER', exact: true }).waitFor({ state: 'attached' });
    await audit(page);
    await context.close();
  }],

  ['the lesson in English on a phone', async (browser) => {
    const { context, page } = await d.openLesson(browser, lessonFile, { ...PHONE, query: '?lang=en' });
    await page.getByRole('button', { name: 'NEXT', exact: true }).waitFor({ state: 'attached' });
    await audit(page);
    await context.close();
  }],

  ['the explorer, and after its end', async (browser) => {
    const { context, page } = await d.openLesson(browser, explorerFile);
    await page.getByRole('spinbutton', { name: 'Spalt b' }).waitFor({ state: 'attached' });
    await panelShown(page);
    await audit(page);
    await page.locator('#screen').focus();
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Neu starten' }).waitFor();
    await page.waitForFunction(() => !document.querySelector('#panel button:not([disabled])'));
    await audit(page);
    await context.close();
  }],

  ['the explorer on a phone', async (browser) => {
    const { context, page } = await d.openLesson(browser, explorerFile, PHONE);
    await page.getByRole('spinbutton', { name: 'Spalt b' }).waitFor({ state: 'attached' });
    await audit(page);
    await context.close();
  }],

  ['the start page, German and English on a phone', async (browser) => {
    for (const [options, link] of [[{}, 'Experimentierfeld'], [{ ...PHONE, locale: 'en-US' }, 'Explorer']]) {
      const { context, page } = await d.openLesson(browser, startFile, options);
      await page.getByRole('link', { name: link }).first().waitFor();
      await audit(page);
      await context.close();
    }
  }],
];

d.runCases(cases, 'audit: ');
