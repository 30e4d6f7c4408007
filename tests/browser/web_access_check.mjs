// The reader's web page for everyone who is not at a desktop keyboard, in
// chromium through playwright-core: phones by touch alone, small windows,
// fractional device pixel ratios, the failure states' words, the screen
// readers' copy of the text screen (against the native headless reader's
// text snapshots) and axe-core.
//
//   node web_access_check.mjs SITE READER SAMPLE_ISSUE
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { chromiumOptions, serveFolder } from './browser_support.mjs';
import { readPng } from './png_read.mjs';

const [site, reader, sampleIssue] = process.argv.slice(2);
const failures = [];
const fail = (message) => {
  failures.push(message);
  console.error('FAIL: ' + message);
};
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'web-access-'));
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The native reader's text snapshots of the sample issue's screens.
function nativeText(keys) {
  const snap = fs.mkdtempSync(path.join(work, 'snap-'));
  try {
    execFileSync(reader, ['--host=headless', '--issue=' + sampleIssue, '--printer=' + path.join(snap, 'LPT1.PRN'),
      '--snap-dir=' + snap, '--keys=' + keys, '--', 'S'], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    if (error.status !== 0 && error.status !== 3) throw error;
  }
  const text = {};
  for (const name of fs.readdirSync(snap))
    if (name.endsWith('.txt')) text[name.slice(0, -4)] = fs.readFileSync(path.join(snap, name), 'utf8').split('\n');
  return text;
}
// A snapshot's row as a screen reader should get it: no frame lines,
// blocks or control pictures, blanks folded.
const readable = (row) => row.replace(/[\u25cb\u2500-\u259f\u263a-\u266b\u2022\u25d8\u25d9\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc\u2302]/g, ' ')
  .replace(/\s+/g, ' ').trim();
const native = nativeText('@logo Enter @menu Down Enter @article PgDn @article2 Esc @back Esc');
const menuTitles = native.menu.map((row) => /│(.*)║/.exec(row)).filter((found) => found && found[1].trim())
  .map((found) => found[1].trim());
const articleRows = native.article.map(readable).filter((row) => row !== '');
const article2Rows = native.article2.map(readable).filter((row) => row !== '');
if (menuTitles.length < 5 || articleRows.length < 5) fail(`the native snapshots hold ${menuTitles.length} titles, ${articleRows.length} rows`);

const { origin } = await serveFolder(site);
const browser = await chromium.launch(chromiumOptions());

// A page in a context of its own; its console errors and page errors fail.
async function newPage(options, what) {
  const context = await browser.newContext({ locale: 'en-GB', ...options });
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') fail(`${what}: console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => fail(`${what}: page error: ${error.message}`));
  return page;
}
async function waitForKeyIn(page, mode, what) {
  try {
    await page.waitForFunction((wanted) => window.readerHooks && window.readerHooks.waitingForKey &&
      window.readerHooks.mode === wanted, mode, { timeout: 10000 });
  } catch {
    fail(`${what}: the program did not wait for a key in mode ${mode}`);
  }
}
// Waits until the program has taken a key and waits for the next.
async function afterKey(page, action, what) {
  const presents = await page.evaluate(() => window.readerHooks.presents);
  await action();
  try {
    await page.waitForFunction((before) => window.readerHooks.presents > before && window.readerHooks.waitingForKey,
      presents, { timeout: 10000 });
  } catch {
    fail(`${what}: nothing changed on the screen`);
  }
}
// The screen readers' copy: its rows that are not hidden.
const liveRows = (page) => page.evaluate(() => {
  const region = document.getElementById('screen-text');
  return { live: region.getAttribute('aria-live'),
           rows: [...region.children].filter((row) => !row.hidden).map((row) => row.textContent) };
});
async function expectRows(page, expected, what) {
  let got = null;
  for (let attempt = 0; attempt < 20; attempt++) {
    got = await liveRows(page);
    if (got.live === 'polite' && JSON.stringify(got.rows) === JSON.stringify(expected)) return;
    await page.waitForTimeout(50);
  }
  fail(`${what}: the live region holds ${JSON.stringify(got)}, not ${JSON.stringify(expected)}`);
}
// The canvas inside the viewport, 4:3, in device pixels, as large as its box
// lets it be (to the few device pixels that keep its size whole in the
// browser's layout units).
async function expectWholeScreen(page, what) {
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById('display');
    const rect = canvas.getBoundingClientRect();
    const box = document.getElementById('screen').getBoundingClientRect();
    return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, cssWidth: rect.width,
             width: canvas.width, height: canvas.height, ratio: devicePixelRatio,
             boxWidth: box.width, boxHeight: box.height, viewWidth: innerWidth, viewHeight: innerHeight };
  });
  const inside = shown.left >= 0 && shown.top >= 0 && shown.right <= shown.viewWidth + 0.01 && shown.bottom <= shown.viewHeight + 0.01;
  const fits = shown.width * 3 === shown.height * 4 && Math.abs(shown.cssWidth * shown.ratio - shown.width) < 0.01 &&
    Math.min(shown.boxWidth * shown.ratio - shown.width, shown.boxHeight * shown.ratio - shown.height) < 24;
  if (!inside || !fits) fail(`${what}: the screen is not whole in the viewport as a 4:3 area: ${JSON.stringify(shown)}`);
  return shown;
}

// Phones, by touch alone: the logo, a tap to the menu, the key bar's Down
// and Enter to an article, a swipe up to its next page, Esc back to the
// menu. The live region holds the menu's titles, then the article's rows.
for (const [width, height] of [[390, 844], [844, 390]]) {
  const what = `touch at ${width}x${height}`;
  const page = await newPage({ viewport: { width, height }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 }, what);
  await page.goto(origin + '/');
  await waitForKeyIn(page, 0x13, `${what}: the logo`);
  const hint = await page.evaluate(() => !document.getElementById('hint').hidden && document.getElementById('hint').textContent);
  if (hint !== 'Press any key, or tap the screen') fail(`${what}: the logo's hint is ${JSON.stringify(hint)}`);
  const keys = await page.evaluate(() => [...document.querySelectorAll('#keys button')].map((button) => {
    const rect = button.getBoundingClientRect();
    return { name: button.getAttribute('aria-label') || button.textContent, width: rect.width, height: rect.height,
             inside: rect.left >= 0 && rect.top >= 0 && rect.right <= innerWidth && rect.bottom <= innerHeight };
  }));
  const names = keys.map((key) => key.name).sort().join(' ');
  if (names !== '+ - Down End Enter Esc Home Left M P PgDn PgUp Right S Space Up')
    fail(`${what}: the key bar holds ${names}`);
  for (const key of keys)
    if (key.width < 44 || key.height < 44 || !key.inside) fail(`${what}: the key ${key.name} is ${JSON.stringify(key)}`);
  await expectWholeScreen(page, `${what}: the logo`);
  await page.tap('#display');
  await waitForKeyIn(page, 3, `${what}: the menu`);
  await expectRows(page, ['Quorvantine VII.', ...menuTitles], `${what}: the menu`);
  await expectWholeScreen(page, `${what}: the menu`);
  await afterKey(page, () => page.getByRole('button', { name: 'Down', exact: true }).tap(), `${what}: Down`);
  await page.getByRole('button', { name: 'Enter', exact: true }).tap();
  await waitForKeyIn(page, 3, `${what}: the article`);
  await expectRows(page, articleRows, `${what}: the article`);
  // A swipe up on the screen, longer than a quarter of it: PgDn.
  const box = await page.locator('#display').boundingBox();
  await afterKey(page, async () => {
    const cdp = await page.context().newCDPSession(page);
    const x = box.x + box.width / 2;
    const points = (y) => [{ x, y }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(box.y + box.height * 0.8) });
    for (let step = 1; step <= 5; step++)
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(box.y + box.height * (0.8 - step * 0.1)) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }, `${what}: a swipe up`);
  await expectRows(page, article2Rows, `${what}: the article's second page`);
  await expectWholeScreen(page, `${what}: the article`);
  await page.getByRole('button', { name: 'Esc', exact: true }).tap();
  await waitForKeyIn(page, 3, `${what}: back in the menu`);
  await expectRows(page, ['Quorvantine VII.', ...menuTitles], `${what}: back in the menu`);
  await page.context().close();
}

// A small window: the whole screen visible, the bar too, the key bar not
// shown without touch but there behind its toggle.
{
  const what = 'a 683x400 window';
  const page = await newPage({ viewport: { width: 683, height: 400 } }, what);
  await page.goto(origin + '/');
  await waitForKeyIn(page, 0x13, `${what}: the logo`);
  await expectWholeScreen(page, `${what}: the logo`);
  await page.keyboard.press('Enter');
  await waitForKeyIn(page, 3, `${what}: the menu`);
  const shown = await expectWholeScreen(page, `${what}: the menu`);
  if (shown.height < 300) fail(`${what}: the screen is only ${shown.height} pixels high`);
  if (!(await page.locator('#keys').isHidden())) fail(`${what}: the key bar is shown without touch`);
  await page.getByRole('button', { name: 'Key bar' }).click();
  if (!(await page.locator('#keys').isVisible())) fail(`${what}: the key bar's toggle does not show it`);
  await expectWholeScreen(page, `${what}: with the key bar`);
  const barVisible = await page.evaluate(() => document.getElementById('bar').getBoundingClientRect().bottom <= innerHeight);
  if (!barVisible) fail(`${what}: the bar is below the window`);

  // The keyboard: Tab leaves the canvas for the page's buttons, and the
  // program gets nothing of it.
  await page.focus('#display');
  const before = await page.evaluate(() => window.readerHooks.keys);
  await page.keyboard.press('Tab');
  const focused = await page.evaluate(() => document.activeElement.tagName + ' ' + document.activeElement.textContent);
  await page.keyboard.press('Shift+Tab');
  const back = await page.evaluate(() => document.activeElement.id);
  const keysAfter = await page.evaluate(() => window.readerHooks.keys);
  if (!focused.startsWith('BUTTON') || back !== 'display' || keysAfter !== before)
    fail(`${what}: Tab went to "${focused}", Shift+Tab back to "${back}", ${keysAfter - before} keys reached the program`);
  await page.context().close();
}

// Fractional device pixel ratios: the canvas is exactly the device pixels
// it covers (the browser stretches nothing), so what is seen is the page's
// own filter's picture.
for (const ratio of [1.25, 1.5]) {
  const what = `device pixel ratio ${ratio}`;
  const page = await newPage({ viewport: { width: 1280, height: 900 }, deviceScaleFactor: ratio }, what);
  await page.goto(origin + '/');
  await waitForKeyIn(page, 0x13, `${what}: the logo`);
  await page.keyboard.press('Enter');
  await waitForKeyIn(page, 3, `${what}: the menu`);
  const shown = await expectWholeScreen(page, what);
  if (shown.cssWidth < 1100) fail(`${what}: at 1280x900 the screen is only ${shown.cssWidth} pixels wide`);
  // (without the focus ring, drawn over the canvas's edge)
  await page.evaluate(() => document.activeElement.blur());
  const canvas = await page.evaluate(() => {
    const display = document.getElementById('display');
    const rgba = display.getContext('2d').getImageData(0, 0, display.width, display.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(text);
  });
  const rect = await page.evaluate(() => document.getElementById('display').getBoundingClientRect().toJSON());
  const shot = readPng(await page.screenshot({ clip: { x: rect.x, y: rect.y, width: rect.width, height: rect.height },
                                               scale: 'device' }));
  if (shot.width !== shown.width || shot.height !== shown.height || !shot.rgb.equals(Buffer.from(canvas, 'base64')))
    fail(`${what}: the screenshot (${shot.width}x${shot.height}) is not the canvas's own pixels (${shown.width}x${shown.height})`);
  await page.context().close();
}

// Every failure state says what it is.
{
  const page = await newPage({ viewport: { width: 1000, height: 700 } }, 'the failure states');
  await page.goto(origin + '/');
  await waitForKeyIn(page, 0x13, 'the logo before Esc');
  await page.keyboard.press('Enter');
  await waitForKeyIn(page, 3, 'the menu before Esc');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.readerHooks.ended !== null, null, { timeout: 10000 })
    .catch(() => fail('Esc in the main menu did not end the run'));
  const ended = await page.evaluate(() => {
    const overlay = document.getElementById('overlay');
    return { visible: !overlay.hidden && overlay.getBoundingClientRect().height > 0, lines: [...overlay.children].map((line) => `${line.lang}: ${line.textContent}`) };
  });
  if (!ended.visible || JSON.stringify(ended.lines) !== JSON.stringify(['en: The reader has ended — press a key or tap to start again',
    'hu: Az olvasó véget ért — nyomjon meg egy billentyűt, vagy koppintson az újrakezdéshez']))
    fail(`the end of the run shows ${JSON.stringify(ended)}`);
  const runs = await page.evaluate(() => window.readerHooks.runs);
  await page.keyboard.press('Space');
  await page.waitForFunction((before) => window.readerHooks.runs > before, runs, { timeout: 10000 })
    .catch(() => fail('a key after the end did not start the reader again'));
  await waitForKeyIn(page, 0x13, 'the logo again');
  if (!(await page.locator('#overlay').isHidden())) fail('the overlay stays after the new start');

  // A file that is not a .zip: the sample issue again, and the reason.
  const runsBefore = await page.evaluate(() => window.readerHooks.runs);
  await page.setInputFiles('#open-zip', { name: 'notes.zip', mimeType: 'application/zip', buffer: Buffer.from('no zip here') });
  await page.waitForFunction((before) => window.readerHooks.runs > before, runsBefore, { timeout: 10000 })
    .catch(() => fail('a bad .zip did not start the sample issue again'));
  await waitForKeyIn(page, 0x13, 'the sample issue after a bad .zip');
  const said = await page.evaluate(() => document.getElementById('status').textContent);
  if (!said.startsWith('The issue could not be opened; the sample issue starts again: notes.zip: not a .zip archive')) fail(`a bad .zip says ${JSON.stringify(said)}`);
  await page.keyboard.press('Enter');
  await waitForKeyIn(page, 3, 'the sample menu after a bad .zip');

  // A menu file with faults: its problems, and a key brings back the
  // sample issue.
  const faulty = path.join(work, 'faulty');
  fs.mkdirSync(faulty);
  for (const part of ['DAT', 'GFX', 'KALAND']) fs.cpSync(path.join(sampleIssue, part), path.join(faulty, part), { recursive: true });
  fs.writeFileSync(path.join(faulty, 'MENU.TXT'), 'title Egy túl hosszú cím itt\n');
  const runsBeforeFaulty = await page.evaluate(() => window.readerHooks.runs);
  await page.setInputFiles('#open-folder', faulty);
  await page.waitForFunction((before) => window.readerHooks.runs > before && window.readerHooks.problems !== '', runsBeforeFaulty,
    { timeout: 10000 }).catch(() => fail('the faulty menu file showed no problems'));
  const faultSaid = await page.evaluate(() => document.getElementById('status').textContent);
  if (faultSaid !== "The issue's menu file has errors; open another issue, or press a key for the sample issue.")
    fail(`a faulty menu file says ${JSON.stringify(faultSaid)}`);
  const runsAtFault = await page.evaluate(() => window.readerHooks.runs);
  await page.keyboard.press('Enter');
  await page.waitForFunction((before) => window.readerHooks.runs > before, runsAtFault, { timeout: 10000 })
    .catch(() => fail('a key after the menu file\'s problems did not bring back the sample issue'));
  await waitForKeyIn(page, 0x13, 'the sample issue after the problems');
  if (!(await page.locator('#problems').isHidden()) || (await page.locator('#display').isHidden()))
    fail('the problems stay on the page after the sample issue came back');
  await page.context().close();
}
for (const locale of ['en-GB', 'hu-HU']) {
  const page = await newPage({ viewport: { width: 1000, height: 700 }, bypassCSP: true, locale }, `axe-core (${locale})`);
  await page.goto(origin + '/');
  await waitForKeyIn(page, 0x13, 'the logo for axe-core');
  await page.keyboard.press('Enter');
  await waitForKeyIn(page, 3, 'the menu for axe-core');
  await page.locator('#toggle-guide').click();
  const guide = await page.locator('#guide').innerText();
  if (!guide.includes(locale === 'hu-HU' ? 'lapozás a cikkben' : 'page through an article')) fail(`the ${locale} guide reads ${JSON.stringify(guide)}`);
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  for (const violation of result.violations)
    fail(`axe (${locale}) ${violation.id}: ${violation.help} (${violation.nodes.slice(0, 2).map((node) => node.target.join(' ')).join('; ')})`);
  await page.context().close();
}

// Without WebAssembly, without JavaScript, and from file://: a sentence of
// what to do.
{
  let page = await newPage({}, 'no WebAssembly');
  await page.addInitScript(() => delete window.WebAssembly);
  await page.goto(origin + '/');
  let text = await page.locator('#notice').innerText().catch(() => '');
  if (!text.includes('This browser does not run WebAssembly, which the reader needs')) fail(`without WebAssembly the page says ${JSON.stringify(text)}`);
  await page.context().close();

  page = await newPage({ javaScriptEnabled: false }, 'no JavaScript');
  await page.goto(origin + '/');
  text = await page.evaluate(() => document.body.innerText).catch(() => '');
  if (!text.includes('The reader needs JavaScript: turn it on in your browser and reload the page.'))
    fail(`without JavaScript the page says ${JSON.stringify(text)}`);
  await page.context().close();

  page = await newPage({}, 'file://');
  page.removeAllListeners('console');  // the module's own requests fail from file://, as expected
  await page.goto('file://' + path.resolve(site, 'index.html'));
  text = await page.locator('#notice').innerText({ timeout: 5000 }).catch(() => '');
  if (!text.includes('scripts/web --serve') || !text.includes('any static web server')) fail(`from file:// the page says ${JSON.stringify(text)}`);
  await page.context().close();
}

await browser.close();
fs.rmSync(work, { recursive: true, force: true });
if (failures.length > 0) {
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log('the web page works by touch, in small windows, at fractional pixel ratios, for screen readers, and says why it cannot');
