// The exported site's search in headless chromium, from file:// (as a
// reader opens an export without a server): for each query, twice a fresh
// page of the index, and
// - the milliseconds to load the search index (search-index.js);
// - cold: the milliseconds from the query, asked the moment the index is
//   in, to its results listed (the pages' lines the index leaves in
//   question loaded, searched and shown);
// - as a reader meets it: the box focused (which loads the index, then the
//   pages' lines and the font in the background), and once those are in,
//   the milliseconds from the query to its results listed.
// Prints {"indexLoadMs": N, "coldSearchMs": N, "searchMs": N}: the slowest
// query's figures.
//
//   node export_search.mjs SITE QUERY...
import { chromium } from 'playwright-core';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromiumOptions } from '../../tests/browser/browser_support.mjs';

const [site, ...queries] = process.argv.slice(2);
const browser = await chromium.launch(chromiumOptions());
const index = pathToFileURL(path.join(path.resolve(site), 'index.html')).href;
let indexLoadMs = 0;
let coldSearchMs = 0;
let searchMs = 0;
for (const query of queries) {
  const page = await browser.newPage();
  await page.goto(index);
  const cold = await page.evaluate(async (text) => {
    const start = performance.now();
    await window.issueSearch.loadIndexes();
    const loaded = performance.now();
    const hits = await window.issueSearch.find(text);
    window.issueSearch.show(text, hits);
    document.body.getBoundingClientRect();
    return { load: loaded - start, search: performance.now() - loaded, hits: hits.length };
  }, query);
  if (cold.hits === 0) throw new Error(`no hits for ${query}`);
  await page.goto(index);
  await page.focus('input[type=search]');
  const warm = await page.evaluate(async (text) => {
    await window.issueSearch.prepare();
    await document.fonts.ready;
    const start = performance.now();
    window.issueSearch.show(text, await window.issueSearch.find(text));
    document.body.getBoundingClientRect();
    return performance.now() - start;
  }, query);
  indexLoadMs = Math.max(indexLoadMs, cold.load);
  coldSearchMs = Math.max(coldSearchMs, cold.search);
  searchMs = Math.max(searchMs, warm);
  await page.close();
}
await browser.close();
console.log(JSON.stringify({ indexLoadMs, coldSearchMs, searchMs }));
