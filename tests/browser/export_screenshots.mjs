// Screenshots of an exported issue in chromium, for the docs: a phone
// (390 x 844) and a desktop (1920 x 1080) view of the index, of an article
// and of the illustrated article, and of a search.
//
//   node export_screenshots.mjs EXPORT OUT_DIR
import { chromium } from 'playwright-core';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromiumOptions } from './browser_support.mjs';

const [exportDir, outDir] = process.argv.slice(2);
const views = [
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { name: 'desktop', viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 },
];
const shots = [
  { name: 'index', page: 'index.html' },
  { name: 'article', page: 'DAT/BEVEZET.DAT.html' },
  { name: 'illustrated', page: 'DAT/KEPES.K1.html' },
  { name: 'search', page: 'index.html', search: 'orok' },
];
const browser = await chromium.launch(chromiumOptions());
for (const view of views) {
  const context = await browser.newContext(view);
  const page = await context.newPage();
  for (const shot of shots) {
    await page.goto(pathToFileURL(path.resolve(exportDir, shot.page)).href);
    await page.evaluate(() => document.fonts.ready);
    if (shot.search) {
      await page.fill('input[type=search]', shot.search);
      await page.press('input[type=search]', 'Enter');
      await page.waitForSelector('#results ol');
    }
    await page.screenshot({ path: path.join(outDir, `export-${shot.name}-${view.name}.png`) });
  }
  await context.close();
}
await browser.close();
