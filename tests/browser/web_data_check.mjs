// The web page's data in chromium through playwright-core: the printout as
// UTF-8 text equals issue-tool unpack's text of the article; each hostile
// .zip gives its message and the page returns to the sample issue; the logo
// starts while the rest of issue.zip is still on its way; the service worker
// serves a reload with the network off, and a new build of the site
// replaces the old one's cache.
//
//   node web_data_check.mjs SITE SAMPLE_ISSUE ISSUE_TOOL ZIP_MAKERS_FOLDER
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumOptions, serveFolder } from './browser_support.mjs';

const [builtSite, sampleIssue, issueTool, zipFolder] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const failures = [];
const fail = (message) => {
  failures.push(message);
  console.error('FAIL: ' + message);
};
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'web-data-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

// A copy of the site, which the last check rebuilds as a new version.
const site = path.join(work, 'site');
fs.cpSync(builtSite, site, { recursive: true });
const { origin } = await serveFolder(site);
const browser = await chromium.launch(chromiumOptions());
const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 } });
const page = await context.newPage();
page.on('pageerror', (error) => fail('page error: ' + error.message));

async function waitForKeyIn(mode, what, timeout = 30000) {
  try {
    await page.waitForFunction((wanted) => window.readerHooks && window.readerHooks.waitingForKey &&
      window.readerHooks.mode === wanted, mode, { timeout });
    return true;
  } catch {
    fail(`${what}: the program did not wait for a key in mode ${mode} ` +
         `(${JSON.stringify(await page.evaluate(() => window.readerHooks).catch(() => null))})`);
    return false;
  }
}
async function press(keys) {
  for (const key of keys) {
    await waitForKeyIn(await page.evaluate(() => window.readerHooks.mode), 'before ' + key);
    await page.keyboard.press(key);
  }
}

// The printout as UTF-8 text: the credits' article, printed.
await page.goto(origin + '/');
await waitForKeyIn(0x13, 'the logo');
await page.selectOption('#printout-encoding', 'utf8');
await page.keyboard.press('Enter');
await waitForKeyIn(3, 'the menu');
await press(['ArrowDown', 'Enter']);
await waitForKeyIn(3, 'the article');
const downloadEvent = page.waitForEvent('download', { timeout: 30000 });
await press(['p']);
try {
  const download = await downloadEvent;
  const printed = fs.readFileSync(await download.path());
  const expected = execFileSync(issueTool, ['unpack', path.join(sampleIssue, 'DAT', 'CREDITS.DAT')]);
  if (download.suggestedFilename() !== 'LPT1.TXT') fail(`the UTF-8 printout is named ${download.suggestedFilename()}`);
  if (!printed.equals(expected))
    fail(`the UTF-8 printout (${printed.length} bytes) is not issue-tool unpack's text (${expected.length} bytes)`);
} catch (error) {
  fail('no UTF-8 printout was downloaded: ' + error.message);
}
await page.selectOption('#printout-encoding', 'cwi2');

// Hostile .zip files: each its message, and the sample issue again.
const zips = path.join(work, 'zips');
fs.mkdirSync(zips);
execFileSync('python3', [path.join(zipFolder, '..', 'faults', 'zip', 'make_zips.py'), sampleIssue, zips]);
execFileSync('python3', [path.join(zipFolder, 'make_page_zips.py'), sampleIssue, zips]);
const cases = JSON.parse(fs.readFileSync(path.join(zipFolder, 'zip_cases.json'), 'utf8'));
for (const [name, expected] of Object.entries(cases)) {
  if (name === '//' || expected === null) continue;
  await page.evaluate(() => (window.readerHooks.failure = ''));
  const runs = await page.evaluate(() => window.readerHooks.runs);
  await page.setInputFiles('#open-zip', path.join(zips, name));
  let shown;
  try {
    await page.waitForFunction(() => window.readerHooks.failure !== '', null, { timeout: 60000 });
    shown = await page.evaluate(() => ({ failure: window.readerHooks.failure, status: document.getElementById('status').textContent }));
  } catch {
    fail(`${name}: no message`);
    continue;
  }
  // The message names the file.
  const message = shown.failure.startsWith(name + ': ') ? shown.failure.slice(name.length + 2) : null;
  const matches = expected.pattern ? new RegExp(expected.pattern).test(message) : message === expected;
  if (!matches || !shown.status.includes(shown.failure))
    fail(`${name}: the page says ${JSON.stringify(shown)}, not "${expected.pattern || expected}"`);
  // The sample issue again: its logo, in a new run, and then its menu.
  if (await waitForKeyIn(0x13, `the sample issue after ${name}`) &&
      (await page.evaluate(() => window.readerHooks.runs)) <= runs)
    fail(`${name}: the sample issue did not start again`);
}
await press(['Enter']);
await waitForKeyIn(3, 'the sample menu after the hostile archives');

// The sample issue as it streams in: the logo shows while the server holds
// back all of issue.zip after the logo's entry, and the first key waits for
// the rest.
{
  const zip = fs.readFileSync(path.join(site, 'issue.zip'));
  const logoEnd = Number(execFileSync('python3', ['-c', `
import sys, zipfile
entries = sorted(zipfile.ZipFile(sys.argv[1]).infolist(), key=lambda entry: entry.header_offset)
names = [entry.filename.upper() for entry in entries]
print(entries[names.index("GFX/LOGO7.PCX") + 1].header_offset)
`, path.join(site, 'issue.zip')], { encoding: 'utf8' }));
  let release;
  const released = new Promise((resolve) => (release = resolve));
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
    const file = path.join(site, name);
    if (name.includes('..') || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const types = { html: 'text/html', js: 'text/javascript', wasm: 'application/wasm', zip: 'application/zip' };
    response.writeHead(200, { 'Content-Type': types[name.split('.').pop()] || 'application/octet-stream' });
    if (name !== 'issue.zip') {
      response.end(fs.readFileSync(file));
      return;
    }
    response.write(zip.subarray(0, logoEnd));
    await released;
    response.end(zip.subarray(logoEnd));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const streamed = await browser.newContext({ viewport: { width: 1280, height: 900 }, serviceWorkers: 'block' });
  const streamPage = await streamed.newPage();
  await streamPage.goto(`http://127.0.0.1:${server.address().port}/`);
  try {
    await streamPage.waitForFunction(() => window.readerHooks && window.readerHooks.mode === 0x13 &&
      window.readerHooks.frames.some((frame) => !frame.black), null, { timeout: 30000 });
    if (await streamPage.evaluate(() => window.readerHooks.waitingForKey))
      fail('the logo waited for a key before the whole sample issue had arrived');
  } catch {
    fail(`the logo did not start with only ${logoEnd} of issue.zip's ${zip.length} bytes sent`);
  }
  release();
  try {
    await streamPage.waitForFunction(() => window.readerHooks.waitingForKey && window.readerHooks.mode === 0x13, null,
      { timeout: 30000 });
    await streamPage.keyboard.press('Enter');
    await streamPage.waitForFunction(() => window.readerHooks.waitingForKey && window.readerHooks.mode === 3, null,
      { timeout: 30000 });
  } catch {
    fail('the streamed sample issue did not reach its menu once all of it had arrived');
  }
  await streamed.close();
  server.close();
}

// Offline: once the worker controls the page, a reload without the
// network shows the logo and the menu.
async function waitForWorker(what) {
  try {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  } catch {
    fail(`${what}: no service worker controls the page`);
  }
}
await page.goto(origin + '/');
await waitForKeyIn(0x13, 'the logo before going offline');
await waitForWorker('the first visit');
await context.setOffline(true);
await page.reload();
if (await waitForKeyIn(0x13, 'the logo offline')) {
  await press(['Enter']);
  await waitForKeyIn(3, 'the menu offline');
}
await context.setOffline(false);

// A new version: a rebuilt site (another page, so another hash) replaces
// the old cache, and the next visit shows the new page.
const cacheNames = () => page.evaluate(() => caches.keys());
const before = await cacheNames();
const index = path.join(site, 'index.html');
fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', '<!-- the next version -->\n</body>'));
execFileSync('python3', [path.join(here, '..', '..', 'src', 'hosts', 'web', 'offline_files.py'), site,
  path.join(here, '..', '..', 'src', 'hosts', 'web', 'page', 'service_worker.js')]);
await page.reload();
await waitForKeyIn(0x13, 'the logo as the new version installs');
for (const until = Date.now() + 60000; ; await page.waitForTimeout(200)) {
  const names = await cacheNames();
  if (names.length === 1 && !before.includes(names[0])) break;
  if (Date.now() > until) {
    fail(`the new version did not replace the old: caches ${JSON.stringify(before)} then ${JSON.stringify(names)}`);
    break;
  }
}
await context.setOffline(true);
await page.reload();
await waitForKeyIn(0x13, 'the new version offline');
if (!(await page.content()).includes('the next version'))
  fail('the visit after the update did not show the new page: ' + (await page.content()).slice(-300) + ' ' +
       JSON.stringify(await page.evaluate(async () => {
         const [name] = await caches.keys();
         const cached = await (await caches.open(name)).match('index.html');
         return [name, cached && (await cached.text()).slice(-100)];
       })));
await context.setOffline(false);

await browser.close();
if (failures.length > 0) {
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log('the page prints UTF-8, refuses hostile archives and works offline');
