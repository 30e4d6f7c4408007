// The reader's web page in chromium through playwright-core, served on
// 127.0.0.1 by python's http.server, against the native headless reader:
// the canvas must show exactly the PNG snapshots the native reader writes of
// the same screens.
//
//   node web_page_check.mjs SITE READER SAMPLE_ISSUE ISSUE_TOOL RECIPE_DOCS ISSUE_SOURCES
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumOptions, serveFolder } from './browser_support.mjs';
import { readPng } from './png_read.mjs';

const [site, reader, sampleIssue, issueTool, recipeDocs, issueSources] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const failures = [];
const fail = (message) => {
  failures.push(message);
  console.error('FAIL: ' + message);
};
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'web-page-'));

// Runs the native headless reader on `issue` with `keys`; returns its snapshot folder.
let runs = 0;
function nativeRun(issue, keys) {
  const snap = path.join(work, 'snap-' + runs++);
  fs.mkdirSync(snap);
  try {
    execFileSync(reader, ['--host=headless', '--issue=' + issue, '--printer=' + path.join(snap, 'LPT1.PRN'),
      '--snap-dir=' + snap, '--snap-png', '--keys=' + keys, '--', 'S'], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    if (error.status !== 0 && error.status !== 3) throw error;
  }
  return snap;
}
function copyIssue(name) {
  const to = path.join(work, name);
  fs.mkdirSync(to);
  for (const part of ['DAT', 'GFX', 'KALAND', 'MENU.TXT']) fs.cpSync(path.join(sampleIssue, part), path.join(to, part), { recursive: true });
  return to;
}

// The page's server, on a port of its own choosing.
const { origin } = await serveFolder(site);
const browser = await chromium.launch(chromiumOptions());
// Without the service worker, which would answer the page's requests
// itself from the second visit on (web_data_check.mjs tests it).
const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1500, height: 900 },
  serviceWorkers: 'block' });
const page = await context.newPage();
page.on('console', (message) => {
  if (message.type() === 'error') fail('console error: ' + message.text());
});
page.on('pageerror', (error) => fail('page error: ' + error.message));
// The page's files, counted by path: a start asks for each once (a
// response the page's own request does not take would be a second download).
const requested = new Map();
page.on('request', (request) => {
  if (!request.url().startsWith(origin + '/')) fail('request outside the origin: ' + request.url());
  const at = new URL(request.url()).pathname;
  requested.set(at, (requested.get(at) || 0) + 1);
});

const hooks = () => page.evaluate(() => ({ ...window.readerHooks }));
// Waits until the program waits for a key in `mode`.
async function waitForKeyIn(mode, what) {
  try {
    await page.waitForFunction((wanted) => window.readerHooks && window.readerHooks.waitingForKey &&
      window.readerHooks.mode === wanted, mode, { timeout: 10000 });
  } catch {
    fail(`${what}: the program did not wait for a key in mode ${mode} (${JSON.stringify(await hooks())})`);
  }
}
async function press(keys) {
  for (const key of keys) {
    await waitForKeyIn(await page.evaluate(() => window.readerHooks.mode), 'before ' + key);
    await page.keyboard.press(key);
  }
}
async function canvasRgb() {
  return page.evaluate(() => {
    const canvas = window.readerHooks.frame;
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
  });
}
// The canvas equals the PNG (at some moment within a blink period).
async function expectScreen(pngFile, what) {
  const expected = readPng(pngFile);
  let got = null;
  for (let attempt = 0; attempt < 12; attempt++) {
    got = await canvasRgb();
    if (got.width === expected.width && got.height === expected.height &&
        Buffer.from(got.rgb, 'base64').equals(expected.rgb)) return;
    await page.waitForTimeout(50);
  }
  const bytes = Buffer.from(got.rgb, 'base64');
  let differing = 0;
  for (let i = 0; i < Math.min(bytes.length, expected.rgb.length); i++) if (bytes[i] !== expected.rgb[i]) differing++;
  fail(`${what}: the canvas (${got.width}x${got.height}) is not the snapshot ${path.basename(pngFile)} ` +
       `(${expected.width}x${expected.height}), ${differing} bytes differ`);
}
async function openPage() {
  requested.clear();
  await page.goto(origin + '/');
  await waitForKeyIn(0x13, 'the logo');
  for (const file of ['/', '/reader_web.js', '/reader_web.wasm', '/issue.zip'])
    if (requested.get(file) !== 1) fail(`the start asked for ${file} ${requested.get(file) || 0} times, not once`);
}

// The logo, then the menu; an article paged; a printout.
const sample = copyIssue('sample');
let snap = nativeRun(sample, "@logo Enter @menu Down Enter @article PgDn @article2 'p' Esc Esc");
await openPage();
await expectScreen(path.join(snap, 'logo.png'), 'the logo');
// The screen's 4:3 area, the largest in its box, in device pixels.
const area = async () => page.evaluate(() => {
  const canvas = document.getElementById('display');
  const box = document.getElementById('screen').getBoundingClientRect();
  return { width: canvas.width, height: canvas.height, cssWidth: canvas.getBoundingClientRect().width,
           boxWidth: box.width, boxHeight: box.height };
});
const logoArea = await area();
if (logoArea.width * 3 !== logoArea.height * 4 || logoArea.cssWidth !== logoArea.width ||
    Math.min(logoArea.boxWidth - logoArea.width, logoArea.boxHeight - logoArea.height) >= 4)
  fail(`the logo is shown in ${JSON.stringify(logoArea)}, not the largest 4:3 area of its box`);
await press(['Enter']);
await waitForKeyIn(3, 'the menu');
await expectScreen(path.join(snap, 'menu.png'), 'the menu');
if (JSON.stringify(await area()) !== JSON.stringify(logoArea))
  fail(`the menu is shown in ${JSON.stringify(await area())}, not the logo's area ${JSON.stringify(logoArea)}`);
if (await page.title() !== 'Quorvantine VII.') fail(`the sample issue's page is titled "${await page.title()}"`);
await press(['ArrowDown', 'Enter']);
await waitForKeyIn(3, 'the article');
await expectScreen(path.join(snap, 'article.png'), 'the article');
await press(['PageDown']);
await waitForKeyIn(3, 'the second page');
await expectScreen(path.join(snap, 'article2.png'), 'the second page');
const downloadEvent = page.waitForEvent('download', { timeout: 10000 });
await press(['p']);
try {
  const download = await downloadEvent;
  const printed = fs.readFileSync(await download.path());
  const expected = fs.readFileSync(path.join(snap, 'LPT1.PRN'));
  if (!printed.equals(expected)) fail(`the printout (${printed.length} bytes) is not the native one (${expected.length} bytes)`);
} catch (error) {
  fail('no printout was downloaded: ' + error.message);
}
await press(['Escape']);

// A gallery picture fades in over 16 frames.
snap = nativeRun(sample, '@logo Enter Down Down Down Enter Enter @picture Esc Esc Esc');
await waitForKeyIn(3, 'the menu again');
await press(['ArrowDown', 'ArrowDown', 'Enter']);
await waitForKeyIn(3, 'the gallery');
const before = await hooks();
await press(['Enter']);
await waitForKeyIn(0x13, 'the picture');
const after = await hooks();
// The picture's fade-in on the canvas: black, then 16 distinct pictures,
// levels 1 to 16 (a picture presented again unchanged counts once), each
// in an animation frame of its own, so that every one was shown.
const pictures = [];
for (const frame of after.frames) {
  if (frame.number <= before.presents || frame.mode !== 0x13) continue;
  if (pictures.length === 0 || pictures[pictures.length - 1].sum !== frame.sum) pictures.push(frame);
}
if (pictures.length !== 17 || !pictures[0].black || pictures.slice(1).some((frame, i) => frame.black || frame.animationFrame <= pictures[i].animationFrame) ||
    new Set(pictures.slice(1).map((frame) => frame.sum)).size !== 16)
  fail(`the fade showed ${JSON.stringify(pictures)}, not black and then 16 distinct pictures`);
await expectScreen(path.join(snap, 'picture.png'), 'the gallery picture');

// Settings saved in the colour editor survive a reload.
const edited = copyIssue('edited');
const editKeys = 'Up Up Enter Down Enter Down Enter Down Enter Down Down Down Down Enter Esc Down Down Enter Esc Esc';
nativeRun(edited, '@logo Enter ' + editKeys);
snap = nativeRun(edited, '@logo Enter @menu Esc');
const keyNames = { Up: 'ArrowUp', Down: 'ArrowDown', Enter: 'Enter', Esc: 'Escape' };
await page.goto(origin + '/');
await waitForKeyIn(0x13, 'the logo before the edit');
await press(['Enter']);
await waitForKeyIn(3, 'the menu before the edit');
await press(editKeys.split(' ').map((key) => keyNames[key]));
await page.waitForFunction(() => window.readerHooks.ended !== null, null, { timeout: 10000 }).catch(() => fail('the program did not end'));
await openPage();
await press(['Enter']);
await waitForKeyIn(3, 'the menu after the reload');
await expectScreen(path.join(snap, 'menu.png'), 'the menu with the saved settings');

// An issue of our own from a folder, with names in any case: its first article.
const own = path.join(work, 'own-issue');
fs.mkdirSync(path.join(own, 'dat'), { recursive: true });
for (const name of fs.readdirSync(path.join(sampleIssue, 'DAT')))
  fs.copyFileSync(path.join(sampleIssue, 'DAT', name), path.join(own, 'dat', name.toLowerCase()));
const text = path.join(work, 'own.txt');
fs.writeFileSync(text, 'Saját cikkünk első sora.\nÁrvíztűrő tükörfúrógép.\n');
execFileSync(issueTool, ['pack', text, path.join(own, 'dat', 'bevezet.dat')]);
snap = nativeRun(own, '@first Enter @article Esc Esc');
await page.evaluate(() => localStorage.clear());
await page.setInputFiles('#open-folder', own);
await waitForKeyIn(3, 'the own issue');
await press(['Enter']);
await waitForKeyIn(3, "the own issue's first article");
await expectScreen(path.join(snap, 'article.png'), "the own issue's first article");

// The same issue as a .zip made by Python's zipfile: deflated, in a folder
// of its own, with an entry that points outside the issue (left out).
const zip = path.join(work, 'own-issue.zip');
execFileSync('python3', ['-c', `
import os, sys, zipfile
own, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr("../outside.txt", "not part of the issue")
    for folder, _, names in os.walk(own):
        for name in sorted(names):
            path = os.path.join(folder, name)
            archive.write(path, os.path.join("mine", os.path.relpath(path, own)))
`, own, zip]);
const runsBefore = (await hooks()).runs;
await page.setInputFiles('#open-zip', zip);
await page.waitForFunction((before) => window.readerHooks.runs > before, runsBefore, { timeout: 10000 })
  .catch(() => fail('the .zip started no run'));
await waitForKeyIn(3, 'the own issue from a .zip');
await press(['Enter']);
await waitForKeyIn(3, "the .zip issue's first article");
await expectScreen(path.join(snap, 'article.png'), "the .zip issue's first article");

// The docs' recipe for a new issue, its commands run as written: the page
// finds its MENU.TXT, from a folder and from a .zip, and shows its own menu
// under its own title, and names the page after it.
const recipeWork = path.join(work, 'recipe');
const recipeIssue = execFileSync('python3', [path.join(here, '..', 'tools', 'recipe.py'), recipeDocs, recipeWork,
  issueTool, reader, issueSources]).toString().trim();
snap = nativeRun(recipeIssue, '@logo Enter @menu Enter @article Esc Esc');
const recipeZip = path.join(work, 'recipe.zip');
execFileSync('python3', ['-c', `
import os, sys, zipfile
issue, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    for folder, _, names in os.walk(issue):
        for name in sorted(names):
            path = os.path.join(folder, name)
            archive.write(path, os.path.join("my-issue", os.path.relpath(path, issue)))
`, recipeIssue, recipeZip]);
for (const [input, source, what] of [['#open-folder', recipeIssue, 'folder'], ['#open-zip', recipeZip, '.zip']]) {
  const before = (await hooks()).runs;
  await page.setInputFiles(input, source);
  await page.waitForFunction((runs) => window.readerHooks.runs > runs, before, { timeout: 10000 })
    .catch(() => fail(`the recipe's issue (${what}) started no run`));
  await waitForKeyIn(0x13, `the recipe's logo (${what})`);
  await press(['Enter']);
  await waitForKeyIn(3, `the recipe's menu (${what})`);
  await expectScreen(path.join(snap, 'menu.png'), `the recipe's menu (${what})`);
  if (await page.title() !== 'Próba Magazin I.') fail(`the recipe's page (${what}) is titled "${await page.title()}"`);
  await press(['Enter']);
  await waitForKeyIn(3, `the recipe's first article (${what})`);
  await expectScreen(path.join(snap, 'article.png'), `the recipe's first article (${what})`);
}

// A menu file with faults: its problems on the page, each on its line, and
// no run.
const faulty = path.join(work, 'faulty-issue');
fs.cpSync(recipeIssue, faulty, { recursive: true });
fs.rmSync(path.join(faulty, 'MENU.TXT'));
fs.writeFileSync(path.join(faulty, 'menu.txt'), 'title Egy túl hosszú cím itt\n1 1 2 - Ende\n1 2 8 9 Sehova\n');
const runsBeforeFaulty = (await hooks()).runs;
await page.setInputFiles('#open-folder', faulty);
await page.waitForFunction((runs) => window.readerHooks.runs > runs && window.readerHooks.problems !== '', runsBeforeFaulty,
  { timeout: 10000 }).catch(() => fail('the faulty menu file showed no problems'));
const shown = await page.evaluate(() => {
  const list = document.getElementById('problems');
  return { text: list.textContent, visible: !list.hidden && list.getBoundingClientRect().height > 0,
           canvas: !document.getElementById('display').hidden };
});
const expectedProblems = "menu.txt:1: the issue's title is 22 characters long; at most 16 fit in the title bar\n" +
  'menu.txt:3: menu 9 has no rows\n';
if (shown.text !== expectedProblems || !shown.visible || shown.canvas)
  fail(`the faulty menu file's problems: ${JSON.stringify(shown)}`);
if (await page.title() !== 'Quorvantine VII.') fail(`the faulty issue's page is titled "${await page.title()}"`);

// The logo whichever of the module and the sample issue arrives first: the
// one held back is answered only once the other has been received.
snap = nativeRun(sample, '@logo Esc');
for (const [held, first] of [['reader_web.wasm', 'issue.zip'], ['issue.zip', 'reader_web.wasm']]) {
  let received;
  const firstReceived = new Promise((resolve) => (received = resolve));
  const watch = (request) => {
    if (request.url() === `${origin}/${first}`) received();
  };
  page.on('requestfinished', watch);
  const hold = async (route) => {
    await firstReceived;
    await route.continue();
  };
  await page.route(`${origin}/${held}`, hold);
  await openPage();
  await expectScreen(path.join(snap, 'logo.png'), `the logo with ${first} received before ${held}`);
  await page.unroute(`${origin}/${held}`, hold);
  page.off('requestfinished', watch);
}

await browser.close();
fs.rmSync(work, { recursive: true, force: true });
if (failures.length > 0) {
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log('the web page shows what the native reader shows');
