// Opens an exported issue in chromium through playwright-core and checks it:
// every link and picture resolves, every text page shows exactly the text
// that "issue-tool unpack" gives, each character of a page the reader
// showed has the reader's colours, and so has every attribute's class.
//
//   node export_check.mjs EXPORT UNPACKED TEXTS SNAPSHOT PAGE
//
// EXPORT    the exported site
// UNPACKED  a folder of "issue-tool unpack" outputs, as DOS-PATH.txt with /
// TEXTS     a file listing the DOS paths (with /) of every text the menu opens
// SNAPSHOT  the headless reader's snapshot (NAME, without .txt/.scr) of the
//           first page of the text PAGE (a DOS path with /)
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { chromiumOptions } from './browser_support.mjs';

const [exportDir, unpackedDir, textsFile, snapshot, sampledText] = process.argv.slice(2);
const failures = [];
const fail = (message) => failures.push(message);

// The VGA's 16 text colours, as the hardware's default palette has them.
const kVga = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
  [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255], [255, 255, 85],
  [255, 255, 255],
];
const css = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;

// The page of a DOS path: its names in capitals, signs other than . _ - as _.
const pageOf = (dosPath) => dosPath.toUpperCase().replace(/[^A-Z0-9._\-/]/g, '_') + '.html';

const browser = await chromium.launch(chromiumOptions());
const page = await browser.newPage();

// Every page reachable from the index, every link and picture on it.
const top = path.resolve(exportDir);
const seen = new Set();
const pending = [path.join(top, 'index.html')];
const textPages = new Map();
while (pending.length > 0) {
  const file = pending.pop();
  if (seen.has(file)) continue;
  seen.add(file);
  const response = await page.goto(pathToFileURL(file).href);
  if (!response || !response.ok()) {
    fail(`cannot open ${path.relative(top, file)}`);
    continue;
  }
  const found = await page.evaluate(() => ({
    links: [...document.querySelectorAll('a[href], link[href]')].map((a) => a.href),
    pictures: [...document.images].map((img) => ({ src: img.src, ok: img.complete && img.naturalWidth > 0 })),
    styled: getComputedStyle(document.body).backgroundColor,
    text: document.querySelector('pre.screen')?.innerText ?? null,
  }));
  for (const link of found.links) {
    const target = fileURLToPath(link);
    if (!target.startsWith(top + path.sep)) fail(`${path.relative(top, file)} links out of the site: ${link}`);
    else if (!fs.existsSync(target)) fail(`${path.relative(top, file)} links to a missing ${path.relative(top, target)}`);
    else if (target.endsWith('.html')) pending.push(target);
  }
  for (const picture of found.pictures) if (!picture.ok) fail(`${path.relative(top, file)}: picture ${picture.src} does not load`);
  if (found.styled !== 'rgb(0, 0, 0)') fail(`${path.relative(top, file)}: the style sheet does not apply`);
  if (found.text !== null) textPages.set(path.relative(top, file), found.text);
}

// The text of every page equals the unpacked text.
const texts = fs.readFileSync(textsFile, 'utf8').split('\n').filter((line) => line.length > 0);
for (const dosPath of texts) {
  const name = pageOf(dosPath);
  const unpacked = fs.readFileSync(path.join(unpackedDir, dosPath + '.txt'), 'utf8');
  if (!textPages.has(name)) fail(`no page ${name} for ${dosPath} reached from the index`);
  else if (textPages.get(name) !== unpacked) fail(`${name}: the page's text differs from issue-tool unpack`);
}
if (textPages.size !== texts.length) fail(`${textPages.size} text pages, ${texts.length} texts`);

// The colours: each cell of the reader's first page of the sampled text, in
// the page's character at the same line and column.
await page.goto(pathToFileURL(path.join(top, pageOf(sampledText))).href);
const cells = await page.evaluate(() => {
  const lines = [[]];
  const walker = document.createTreeWalker(document.querySelector('pre.screen'), NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const style = getComputedStyle(node.parentElement);
    for (const character of node.data) {
      if (character === '\n') lines.push([]);
      else lines.at(-1).push({ character, color: style.color, background: style.backgroundColor });
    }
  }
  return lines;
});
const screenText = fs.readFileSync(snapshot + '.txt', 'utf8').split('\n');
const screenBytes = fs.readFileSync(snapshot + '.scr');
let sampled = 0;
for (let row = 2; row <= 24; ++row) {
  const glyphs = [...screenText[row - 1]];
  const line = cells[row - 2] ?? [];
  for (let column = 0; column < line.length; ++column) {
    const attribute = screenBytes[((row - 1) * 80 + column) * 2 + 1];
    const cell = line[column];
    const where = `${pageOf(sampledText)} line ${row - 1} column ${column + 1}`;
    if (cell.character !== glyphs[column]) fail(`${where}: '${cell.character}', the reader shows '${glyphs[column]}'`);
    // A blank shows no ink: only its background is seen.
    if (glyphs[column] !== ' ' && cell.color !== css(kVga[attribute & 15])) fail(`${where}: colour ${cell.color}, attribute ${attribute}`);
    if (cell.background !== css(kVga[(attribute >> 4) & 7])) fail(`${where}: background ${cell.background}, attribute ${attribute}`);
    ++sampled;
  }
}
if (sampled < 500) fail(`only ${sampled} characters compared`);

// Every attribute byte's class, on a line of that page: the VGA's colours,
// and blinking exactly where bit 7 is set. The classes are named by one
// letter below 52 and two above (abc...zAB...Z).
const attributes = await page.evaluate(() => {
  const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
  const line = document.querySelector('pre.screen span.line');
  return Array.from({ length: 256 }, (_, attribute) => {
    const span = document.createElement('span');
    span.className = attribute < 52 ? letters[attribute] : letters[Math.floor(attribute / 52)] + letters[attribute % 52];
    span.textContent = 'x';
    line.append(span);
    const style = getComputedStyle(span);
    return { color: style.color, background: style.backgroundColor, blink: style.animationName };
  });
});
attributes.forEach((style, attribute) => {
  if (style.color !== css(kVga[attribute & 15])) fail(`attribute ${attribute}: colour ${style.color}`);
  if (style.background !== css(kVga[(attribute >> 4) & 7])) fail(`attribute ${attribute}: background ${style.background}`);
  if ((style.blink === 'blink') !== ((attribute & 0x80) !== 0)) fail(`attribute ${attribute}: animation ${style.blink}`);
});

await browser.close();
for (const message of failures.slice(0, 40)) console.error(message);
if (failures.length > 0) {
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log(`${seen.size} pages, ${textPages.size} texts, ${sampled} characters' and 256 attributes' colours checked`);
