// Opens an exported issue in chromium and checks that it reads well and can
// be used as a reader expects, at a phone's and at a desktop's size:
//
// - no page is wider than the window;
// - no line's glyphs reach into the next line (each line's glyph boxes,
//   measured with Range.getClientRects, end above the next line's), with
//   the web font, with a fallback font taller than the VGA's, and the check
//   itself is shown to catch the old fault (a 16 px line height);
// - the illustrated article's picture is beside its text on the desktop and
//   below it on the phone, and pictures keep the screen's 4:3;
// - previous and next (the keys) walk every page in the menu's order and back;
// - the keyboard alone reaches every link of every page, with a visible focus;
// - axe-core finds nothing on any page (the texts' colours aside: their
//   contrast is the colour scheme's and is reported);
// - the search, from file:// and from a web server, finds what
//   "issue-tool grep" finds, and its link lands on the line.
//
// - the web font draws each CWI-2 code exactly as the pixel renderer's VGA
//   font has it (FONT_TABLE, what web_font_table prints: glyph, ninth
//   column, 16 rows), every pixel, on a canvas at 16 px;
// - a shelf of two issues (SHELF, the sample and a copy of it with a title
//   of its own) shows both, and its search finds the hits of both.
//
//   node export_site_check.mjs EXPORT GREP_LINES QUERY SHELF TITLE FONT_TABLE
//
// GREP_LINES  the number of lines "issue-tool grep QUERY" finds
// TITLE       the title of the shelf's second issue
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import http from 'node:http';
import { chromiumOptions } from './browser_support.mjs';

const [exportDir, grepLines, query, shelfDir, secondTitle, fontTable] = process.argv.slice(2);
const top = path.resolve(exportDir);
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const failures = [];
const fail = (message) => failures.push(message);
const urlOf = (name) => pathToFileURL(path.join(top, name)).href;
const nameOf = (url) => path.relative(top, decodeURIComponent(new URL(url).pathname));

const browser = await chromium.launch(chromiumOptions());
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { viewport: { width: 1920, height: 1080 } };

// The pages in the menu's order: the index's links.
const context = await browser.newContext(desktop);
const page = await context.newPage();
await page.goto(urlOf('index.html'));
const menuOrder = await page.evaluate(() => [...new Set([...document.querySelectorAll('main nav a[href]')].map((a) => a.href))]);
const pages = ['index.html', ...menuOrder.map(nameOf)];
if (pages.length < 20) fail(`only ${pages.length} pages in the index`);

// Previous and next: → from the index through every page, ← back.
{
  const forward = [];
  await page.goto(urlOf('index.html'));
  for (let step = 0; step <= pages.length; ++step) {
    forward.push(nameOf(page.url()));
    if ((await page.$('link[rel=next]')) === null) break;
    await Promise.all([page.waitForNavigation(), page.keyboard.press('ArrowRight')]);
  }
  if (forward.join('\n') !== pages.join('\n')) fail(`→ walks ${forward.join(', ')}\n  the menu has ${pages.join(', ')}`);
  const backward = [];
  for (let step = 0; step <= pages.length; ++step) {
    backward.push(nameOf(page.url()));
    if ((await page.$('link[rel=prev]')) === null) break;
    await Promise.all([page.waitForNavigation(), page.keyboard.press('ArrowLeft')]);
  }
  if (backward.reverse().join('\n') !== pages.join('\n')) fail(`← walks back ${backward.join(', ')}`);
  for (const name of pages.slice(1)) {
    await page.goto(urlOf(name));
    const links = await page.evaluate(() => ({
      prev: document.querySelector('a[rel=prev]')?.href, next: document.querySelector('a[rel=next]')?.href,
      headPrev: document.querySelector('link[rel=prev]')?.href, headNext: document.querySelector('link[rel=next]')?.href,
      trail: [...document.querySelectorAll('.trail li')].map((li) => li.textContent),
      title: document.querySelector('h1').textContent,
    }));
    if (links.prev !== links.headPrev || links.next !== links.headNext) fail(`${name}: the page's pager links differ from its head's`);
    if (links.trail.at(-1) !== links.title || links.trail.length < 2) fail(`${name}: trail ${links.trail.join(' › ')}`);
  }
}

// The lines of the page's text: whether any line's glyph boxes reach below
// the top of the next line's.
const overlaps = () => {
  const boxes = [...document.querySelectorAll('pre.screen .line')].map((line) => {
    const range = document.createRange();
    range.selectNodeContents(line);
    const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
    return rects.length === 0 ? null : { top: Math.min(...rects.map((r) => r.top)), bottom: Math.max(...rects.map((r) => r.bottom)), id: line.id };
  }).filter((box) => box !== null);
  const found = [];
  for (let i = 0; i + 1 < boxes.length; ++i)
    if (boxes[i].bottom > boxes[i + 1].top + 0.01) found.push(`${boxes[i].id} ends at ${boxes[i].bottom}, ${boxes[i + 1].id} starts at ${boxes[i + 1].top}`);
  return { lines: boxes.length, found };
};

const kFallback = 'pre.screen, .results .found { font-family: "DejaVu Sans Mono", monospace !important; }';
const kOldFault = 'pre.screen { font-family: "DejaVu Sans Mono", monospace !important; line-height: 16px !important; }';

for (const [viewName, view] of [['phone', phone], ['desktop', desktop]]) {
  const ctx = await browser.newContext(view);
  const tab = await ctx.newPage();
  let linesMeasured = 0;
  for (const name of pages) {
    const where = `${name} (${viewName})`;
    await tab.goto(urlOf(name));
    await tab.evaluate(() => document.fonts.ready);
    const state = await tab.evaluate(() => ({
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      text: document.querySelector('pre.screen') !== null,
      font: [...document.fonts].some((font) => font.family.includes('Issue VGA') && font.status === 'loaded'),
      viewport: document.querySelector('meta[name=viewport]')?.content ?? '',
    }));
    if (state.overflow > 0) fail(`${where}: ${state.overflow} px wider than the window`);
    if (!state.viewport.includes('width=device-width')) fail(`${where}: no viewport`);
    if (state.text) {
      if (!state.font) fail(`${where}: the VGA web font did not load`);
      const own = await tab.evaluate(overlaps);
      linesMeasured += own.lines;
      for (const found of own.found.slice(0, 3)) fail(`${where}: ${found}`);
      const size = await tab.evaluate(() => parseFloat(getComputedStyle(document.querySelector('pre.screen')).fontSize));
      if (size < 12) fail(`${where}: the text is ${size} px`);
      await tab.addStyleTag({ content: kFallback });
      const fallback = await tab.evaluate(overlaps);
      for (const found of fallback.found.slice(0, 3)) fail(`${where}, fallback font: ${found}`);
      const fallbackOverflow = await tab.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      if (fallbackOverflow > 0) fail(`${where}, fallback font: ${fallbackOverflow} px wider than the window`);
      if (name === 'DAT/BEVEZET.DAT.html' && viewName === 'desktop') {
        await tab.addStyleTag({ content: kOldFault });
        if ((await tab.evaluate(overlaps)).found.length === 0) fail(`${where}: the overlap check misses a 16 px line height`);
      }
    }
    const pictures = await tab.evaluate(() => [...document.images].map((img) => {
      const rect = img.getBoundingClientRect();
      return { kind: img.className, ratio: rect.width / rect.height, width: rect.width };
    }));
    for (const picture of pictures) {
      const expected = picture.kind === 'cga' ? 640 / 1200 : 4 / 3;
      if (Math.abs(picture.ratio - expected) > 0.01) fail(`${where}: a ${picture.kind} picture at ${picture.ratio.toFixed(3)}, not ${expected.toFixed(3)}`);
    }
    const layout = await tab.evaluate(() => {
      const text = document.querySelector('pre.screen')?.getBoundingClientRect();
      const figure = document.querySelector('figure.illustration')?.getBoundingClientRect();
      return text && figure ? { beside: figure.left >= text.right && figure.top < text.bottom, below: figure.top >= text.bottom } : null;
    });
    if (layout && viewName === 'desktop' && !layout.beside) fail(`${where}: the picture is not beside the text`);
    if (layout && viewName === 'phone' && !layout.below) fail(`${where}: the picture is not below the text`);
  }
  if (linesMeasured < 1000) fail(`${viewName}: only ${linesMeasured} lines measured`);
  console.log(`${viewName}: ${pages.length} pages, ${linesMeasured} lines measured`);
  await ctx.close();
}

// The keyboard alone: Tab reaches every link, button and field of a page,
// each in sight with a focus ring.
for (const name of pages) {
  await page.goto(urlOf(name));
  const wanted = await page.evaluate(() => document.querySelectorAll('a[href], input, button').length);
  const reached = new Set();
  for (let press = 0; press < wanted + 3; ++press) {
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => {
      const element = document.activeElement;
      if (!element || element === document.body) return null;
      const rect = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      return {
        key: `${element.tagName} ${element.getAttribute('href') ?? element.id ?? ''} ${element.textContent.slice(0, 20)}`,
        seen: rect.width > 0 && rect.height > 0 && rect.bottom > 0 && rect.top < innerHeight && rect.right > 0 && rect.left < innerWidth,
        ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
      };
    });
    if (focus === null) continue;
    reached.add(focus.key);
    if (!focus.seen) fail(`${name}: ${focus.key} has the focus out of sight`);
    if (!focus.ring) fail(`${name}: ${focus.key} shows no focus ring`);
  }
  const visible = await page.evaluate(() => [...document.querySelectorAll('a[href], input, button')]
    .filter((element) => element.getClientRects().length > 0).length);
  if (reached.size < visible) fail(`${name}: Tab reaches ${reached.size} of ${visible} links and fields`);
}

// axe-core on every page; the texts' own colours are the scheme's.
const contrasts = new Map();
for (const name of pages) {
  await page.goto(urlOf(name));
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => window.axe.run({ exclude: [['pre.screen']] }, { resultTypes: ['violations'] }));
  for (const violation of result.violations)
    fail(`${name}: axe ${violation.id}: ${violation.help} (${violation.nodes.slice(0, 2).map((node) => node.target.join(' ')).join('; ')})`);
  const used = await page.evaluate(() => [...document.querySelectorAll('pre.screen span')].map((span) => {
    const style = getComputedStyle(span);
    return `${style.color} on ${style.backgroundColor}`;
  }));
  for (const pair of used) contrasts.set(pair, (contrasts.get(pair) ?? 0) + 1);
}
const luminance = (rgb) => {
  const [r, g, b] = rgb.match(/\d+/g).map(Number).map((v) => v / 255).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
console.log('the texts\' colours (WCAG contrast, lines and spans):');
for (const [pair, count] of [...contrasts].sort((a, b) => b[1] - a[1])) {
  const [fore, back] = pair.split(' on ');
  const [light, dark] = [luminance(fore), luminance(back)].sort((a, b) => b - a);
  console.log(`  ${((light + 0.05) / (dark + 0.05)).toFixed(1)}:1  ${pair}  ${count}`);
}

// The search, from the file system and from a web server.
// A static host: the folder's files as they are, with their types.
const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png', '.woff2': 'font/woff2' };
const server = http.createServer((request, response) => {
  const file = path.join(top, decodeURIComponent(new URL(request.url, 'http://host').pathname));
  if (!file.startsWith(top + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
for (const [kind, index] of [['file://', urlOf('index.html')], ['http://', `${origin}/index.html`]]) {
  await page.goto(index);
  const before = await page.evaluate(() => document.querySelectorAll('script[src$="search-index.js"]').length);
  if (before !== 0) fail(`${kind}: the search index loads before the box is used`);
  await page.fill('input[type=search]', query);
  await page.press('input[type=search]', 'Enter');
  await page.waitForSelector('#results h2');
  const hits = await page.evaluate(() => [...document.querySelectorAll('#results li a')].map((a) => ({
    href: a.href, marks: [...a.querySelectorAll('mark')].map((mark) => mark.textContent), where: a.querySelector('.where').textContent,
  })));
  if (String(hits.length) !== grepLines) fail(`${kind}: ${hits.length} hits for "${query}", issue-tool grep finds ${grepLines} lines`);
  const accented = hits.find((hit) => hit.marks.some((mark) => /[őöó]/i.test(mark)));
  if (!accented) {
    fail(`${kind}: no hit of "${query}" with an accented letter`);
    continue;
  }
  if (!accented.where.includes(' › ') && !accented.where.includes(', ')) fail(`${kind}: the hit shows no menu path: ${accented.where}`);
  await Promise.all([page.waitForNavigation(), page.click(`#results li:nth-child(${hits.indexOf(accented) + 1}) a`)]);
  const landed = await page.evaluate(async () => {
    // Once the web font is in, the page brings the line back in sight.
    await document.fonts.load('1em "Issue VGA"');
    for (let frame = 0; frame < 3; ++frame) await new Promise((resolve) => requestAnimationFrame(resolve));
    const line = document.querySelector(':target');
    const rect = line?.getBoundingClientRect();
    return line ? { text: line.textContent, inSight: rect.top >= -2 && rect.bottom <= innerHeight + 2, top: rect.top, bottom: rect.bottom, height: innerHeight, scroll: scrollY } : null;
  });
  if (!landed) fail(`${kind}: the hit's link ${accented.href} lands on no line`);
  else if (!landed.text.includes(accented.marks.find((mark) => /[őöó]/i.test(mark))) || !landed.inSight)
    fail(`${kind}: the hit's link lands on "${landed.text}" (in sight: ${JSON.stringify(landed)})`);
}

// The web font against the VGA font's bitmaps, pixel for pixel.
{
  const codes = fs.readFileSync(fontTable, 'utf8').trim().split('\n').map((line) => {
    const [unicode, ninth, ...rows] = line.split(' ');
    return { glyph: String.fromCodePoint(parseInt(unicode, 16)), ninth: ninth === '1', rows: rows.map((row) => parseInt(row, 16)) };
  });
  await page.goto(urlOf('DAT/BEVEZET.DAT.html'));
  const drawn = await page.evaluate(async (glyphs) => {
    await document.fonts.load('16px "Issue VGA"');
    const canvas = document.createElement('canvas');
    canvas.width = 9 * glyphs.length;
    canvas.height = 16;
    const context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#fff';
    context.font = '16px "Issue VGA"';
    context.textBaseline = 'alphabetic';
    glyphs.forEach((glyph, code) => context.fillText(glyph, 9 * code, 12));
    return [...context.getImageData(0, 0, canvas.width, canvas.height).data].filter((_, i) => i % 4 === 0);
  }, codes.map((code) => code.glyph));
  const wrong = [];
  codes.forEach((code, index) => {
    // The first glyph of each character is the one the font maps it to.
    if (codes.findIndex((other) => other.glyph === code.glyph) !== index) return;
    let pixels = 0;
    for (let y = 0; y < 16; ++y) {
      const bits = code.rows[y] << 1 | (code.ninth ? code.rows[y] & 1 : 0);
      for (let x = 0; x < 9; ++x) {
        const lit = (bits & (1 << (8 - x))) !== 0;
        const value = drawn[y * 9 * codes.length + 9 * index + x];
        if (lit !== value > 127 || (value > 32 && value < 224)) ++pixels;
      }
    }
    if (pixels > 0) wrong.push(`${index.toString(16)}h (${code.glyph}): ${pixels} pixels`);
  });
  if (wrong.length > 0) fail(`the web font differs from the VGA font at ${wrong.slice(0, 10).join(', ')} (${wrong.length} codes)`);
}

// The shelf: both issues with their logos, one search for both.
{
  await page.goto(pathToFileURL(path.join(path.resolve(shelfDir), 'index.html')).href);
  const shelf = await page.evaluate(() => [...document.querySelectorAll('ul.shelf li a')].map((a) => ({
    title: a.textContent.trim(), logo: [...a.querySelectorAll('img')].every((img) => img.complete && img.naturalWidth > 0),
    href: a.href,
  })));
  if (shelf.length !== 2 || shelf[1].title !== secondTitle || !shelf.every((issue) => issue.logo))
    fail(`the shelf shows ${JSON.stringify(shelf)}`);
  await page.fill('input[type=search]', query);
  await page.press('input[type=search]', 'Enter');
  await page.waitForSelector('#results h2');
  const wheres = await page.evaluate(() => [...document.querySelectorAll('#results li .where')].map((where) => where.textContent));
  const second = wheres.filter((where) => where.startsWith(`${secondTitle} › `)).length;
  if (wheres.length !== 2 * Number(grepLines) || second !== Number(grepLines))
    fail(`the shelf's search finds ${wheres.length} lines, ${second} of them in ${secondTitle}; grep finds ${grepLines} in each`);
  if (shelf.length === 2) {
    await page.goto(shelf[1].href);
    const trail = await page.evaluate(() => [...document.querySelectorAll('.trail li')].map((li) => li.textContent));
    if (trail.at(-1) !== secondTitle || trail.length !== 2) fail(`the second issue's trail is ${trail.join(' › ')}`);
  }
}

await browser.close();
server.close();
for (const message of failures.slice(0, 60)) console.error(message);
if (failures.length > 0) {
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log(`${pages.length} pages walked, searched, tabbed and checked with axe-core`);
