// Puts the page's minified script into index.html, in place of the empty
// script element that names it, and its SHA-256 into the page's
// Content-Security-Policy, which allows that one inline script only.
//
//   node inline_page_script.mjs TEMPLATE_HTML SCRIPT_JS OUTPUT_HTML
import { createHash } from 'node:crypto';
import fs from 'node:fs';

const [template, script, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node inline_page_script.mjs TEMPLATE_HTML SCRIPT_JS OUTPUT_HTML');
  process.exit(2);
}
const placeholder = '<script>/* reader_page.js */</script>';
const hashPlaceholder = "'sha256-PAGE_SCRIPT_HASH'";
const html = fs.readFileSync(template, 'utf8');
const code = fs.readFileSync(script, 'utf8').replace(/\n$/, '');
const once = (text, part) => text.split(part).length === 2;
if (!once(html, placeholder) || !once(html, hashPlaceholder)) {
  console.error(`${template}: needs ${placeholder} and ${hashPlaceholder} once each`);
  process.exit(1);
}
// Text that would end the element early or change how the parser reads it.
if (/<\/script|<!--|<script/i.test(code)) {
  console.error(`${script}: holds text that cannot stand inside a script element`);
  process.exit(1);
}
const hash = createHash('sha256').update(code, 'utf8').digest('base64');
const page = html.replace(placeholder, () => `<script>${code}</script>`)
  .replace(hashPlaceholder, () => `'sha256-${hash}'`);
const partial = `${output}.${process.pid}.part`;
fs.writeFileSync(partial, page, { flag: 'wx' });
fs.renameSync(partial, output);
