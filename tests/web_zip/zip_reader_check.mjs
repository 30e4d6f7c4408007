// The web page's .zip reader (issue_zip.js) under node against the native
// reader (zip_tree, on src/issue_zip) over the same archives:
// - the sample issue and good archives: both take them, with the same files;
// - each hostile archive: the page's reader refuses it with its message;
// - fuzzed archives (seeded mutations of small good ones; ZIP_FUZZ_RUNS and
//   ZIP_FUZZ_SEED choose how many and which): the page's reader ends on each
//   with its files or a plain Error, within the bounds, and whatever it takes
//   the native reader takes with the same files (it may refuse more: ZIP64,
//   names that are not UTF-8, a settings file larger than the program's).
//
//   node zip_reader_check.mjs ISSUE_ZIP_JS ZIP_TREE SAMPLE_ISSUE ISSUE_FACTS_ENV
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const [readerScript, zipTree, sampleIssue, factsFile] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const failures = [];
const fail = (message) => {
  failures.push(message);
  console.error('FAIL: ' + message);
};
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zip-reader-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));

// The page's reader with the facts the build gives the page.
const facts = Object.fromEntries(fs.readFileSync(factsFile, 'utf8').split('\n')
  .filter((line) => line.includes('=') && !line.startsWith('#')).map((line) => line.split(/=(.*)/s).slice(0, 2)));
const issueFacts = {
  settingsFile: facts.READER_SETTINGS_FILE,
  settingsFileSize: 266,
  dataFolders: [facts.READER_TEXT_FOLDER, facts.READER_ADVENTURE_FOLDER, facts.READER_PICTURE_FOLDER],
};
// Browsers inflate "deflate-raw" in DecompressionStream; node before 21
// (Debian 12 has 18) knows only "deflate" and "gzip" there. The same zlib
// then stands in, with a TypeError for damaged data as a browser gives.
function rawInflater() {
  const inflater = zlib.createInflateRaw();
  let failed = null;
  let ended = false; // the deflate stream's end came, maybe before the input's
  inflater.on('end', () => (ended = true));
  return new TransformStream({
    start(controller) {
      inflater.on('data', (chunk) => {
        try {
          controller.enqueue(new Uint8Array(chunk));
        } catch {
          inflater.destroy(); // the reader cancelled: no more output wanted
        }
      });
      inflater.on('error', (error) => {
        failed = new TypeError(error.message);
        try {
          controller.error(failed);
        } catch {}
      });
    },
    transform(chunk) {
      if (ended) return undefined;
      return new Promise((resolve, reject) => inflater.write(chunk, () => (failed ? reject(failed) : resolve())));
    },
    flush() {
      return new Promise((resolve, reject) => {
        if (failed) return reject(failed);
        if (ended) return resolve();
        inflater.once('end', resolve);
        inflater.once('error', () => reject(failed));
        inflater.end();
        inflater.resume();
      });
    },
  });
}
const rawInflateKnown = (() => {
  try {
    new DecompressionStream('deflate-raw');
    return process.env.ZIP_CHECK_NODE_INFLATER !== '1';
  } catch {
    return false;
  }
})();
if (!rawInflateKnown) {
  const Native = globalThis.DecompressionStream;
  globalThis.DecompressionStream = class {
    constructor(format) {
      if (format !== 'deflate-raw') return new Native(format);
      const stream = rawInflater();
      this.readable = stream.readable;
      this.writable = stream.writable;
    }
  };
}
const issueZip = new Function('issueFacts', fs.readFileSync(readerScript, 'utf8') + '\nreturn issueZip;')(issueFacts);

const fnv = (bytes) => {
  let hash = 2166136261;
  for (const byte of bytes) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
  return hash;
};
// The page's verdict: {files: [[path, size, fnv]] sorted} or {error}.
async function pageVerdict(bytes) {
  let timer;
  const timeout = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error('HANG')), 20000)));
  try {
    const files = await Promise.race([issueZip.read(bytes), timeout]);
    return { files: files.map(([p, b]) => [p, b.length, fnv(b)]).sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0)) };
  } catch (error) {
    if (error.message === 'HANG') return { hang: true };
    // Only the reader's own refusals: a RangeError or TypeError is a fault.
    if (error.constructor !== Error || !error.message) return { fault: String(error && error.stack) };
    return { error: error.message };
  } finally {
    clearTimeout(timer);
  }
}
// The native verdicts of many archive files, in one run.
function nativeVerdicts(files) {
  const verdicts = [];
  for (let i = 0; i < files.length; i += 400) {
    const output = execFileSync(zipTree, files.slice(i, i + 400), { encoding: 'utf8', maxBuffer: 1 << 28 });
    verdicts.push(...output.trim().split('\n').map((line) => JSON.parse(line)));
  }
  return verdicts;
}
function checkBounds(verdict, what) {
  const { limits } = issueZip;
  let total = 0;
  for (const [file, size] of verdict.files) {
    total += size;
    if (size > limits.largestFile) fail(`${what}: ${file} holds ${size} bytes`);
    if (file.split('/').some((part) => part === '' || part === '.' || part === '..' || /[\x00-\x1f\x7f:\\]/.test(part)))
      fail(`${what}: the path ${JSON.stringify(file)} is not a plain path`);
  }
  if (total > limits.largestTotal) fail(`${what}: ${total} bytes in all`);
  if (verdict.files.length > limits.mostEntries) fail(`${what}: ${verdict.files.length} files`);
}

// The archives: the native fault tests' and the probe's.
const corpus = path.join(work, 'corpus');
fs.mkdirSync(corpus);
execFileSync('python3', [path.join(here, '..', 'faults', 'zip', 'make_zips.py'), sampleIssue, corpus]);
execFileSync('python3', [path.join(here, 'make_page_zips.py'), sampleIssue, corpus]);
// Each case: taken by both alike (null), or the page's message.
const cases = JSON.parse(fs.readFileSync(path.join(here, 'zip_cases.json'), 'utf8'));
delete cases['//'];
const names = fs.readdirSync(corpus).sort();
for (const name of names) if (!(name in cases)) fail(`${name}: a fixture with no expectation here`);
const native = nativeVerdicts(names.map((name) => path.join(corpus, name)));
for (const [i, name] of names.entries()) {
  const started = Date.now();
  const verdict = await pageVerdict(new Uint8Array(fs.readFileSync(path.join(corpus, name))));
  const seconds = (Date.now() - started) / 1000;
  const expected = cases[name];
  if (expected === null) {
    if (!verdict.files || JSON.stringify(verdict) !== JSON.stringify(native[i])) {
      const theirs = new Set((native[i].files || []).map((file) => JSON.stringify(file)));
      const ours = new Set((verdict.files || []).map((file) => JSON.stringify(file)));
      console.error('only the page\'s:', [...ours].filter((file) => !theirs.has(file)).join(' '));
      console.error('only the native:', [...theirs].filter((file) => !ours.has(file)).join(' '));
      fail(`${name}: the page's reader gives ${JSON.stringify(verdict).slice(0, 300)}, the native one ` +
           JSON.stringify(native[i]).slice(0, 300));
    } else checkBounds(verdict, name);
  } else if (!(expected.pattern ? new RegExp(expected.pattern).test(verdict.error) : verdict.error === expected)) {
    fail(`${name}: the page's reader gives ${JSON.stringify(verdict).slice(0, 300)}, not the message "${expected}"`);
  } else if (native[i].files && !['huge-settings.zip', 'settings-one-byte-long.zip'].includes(name)) {
    fail(`${name}: the native reader takes what the page's refuses`);
  }
  console.log(`${name}: ${verdict.error || verdict.files.length + ' files'} (${seconds.toFixed(2)} s)`);
}

// Fuzzing: small good archives, stored and deflated, mutated.
let seed = Number(process.env.ZIP_FUZZ_SEED || 20270101) >>> 0 || 1;
const random = (n) => {
  seed ^= seed << 13; seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5; seed >>>= 0;
  return seed % n;
};
function smallZip(method) {
  const file = path.join(work, 'small-' + method + '.zip');
  execFileSync('python3', ['-c', `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", int(sys.argv[2])) as archive:
    archive.writestr("MENU.TXT", "1 1 2 - Ende\\n" * 3)
    archive.writestr("DAT/BEVEZET.DAT", bytes(range(256)) * 4)
    archive.writestr("Issue/GFX/LOGO7.PCX", b"\\x0a\\x05\\x01\\x08" + bytes(300))
    archive.writestr("REVO6.CFG", bytes(266))
`, file, String(method)]);
  return fs.readFileSync(file);
}
const bases = [smallZip(0), smallZip(8)];
const signatures = [0x04034b50, 0x02014b50, 0x06054b50];
function mutate(base) {
  let bytes = Buffer.from(base);
  const headers = [];
  for (let at = 0; at + 4 <= bytes.length; at++) if (signatures.includes(bytes.readUInt32LE(at))) headers.push(at);
  const interesting = [0, 1, 2, 0x7f, 0x80, 0xff, 0xffff, 0xffffffff, bytes.length, 30, 46, 266, 267, 64 << 20, (64 << 20) + 1];
  for (let n = 1 + random(4); n > 0; n--) {
    const kind = random(6);
    if (kind === 0) bytes[random(bytes.length)] ^= 1 << random(8);
    else if (kind === 1) bytes[random(bytes.length)] = random(256);
    else if (kind <= 3 && headers.length && bytes.length >= 8) {
      // A field of a header: 2 or 4 bytes somewhere in its first 46.
      const at = Math.min(bytes.length - 4, headers[random(headers.length)] + random(46));
      const value = interesting[random(interesting.length)] >>> 0;
      if (random(2)) bytes.writeUInt16LE(value & 0xffff, at);
      else bytes.writeUInt32LE(value, at);
    } else if (kind === 4) bytes = bytes.subarray(0, random(bytes.length));
    else {
      // A span copied over another: shared or crossed entries.
      const from = random(bytes.length), to = random(bytes.length), length = random(64);
      bytes.copy(bytes, to, from, Math.min(bytes.length, from + length));
    }
  }
  return bytes;
}
const runs = Number(process.env.ZIP_FUZZ_RUNS || 3000);
const mutants = path.join(work, 'mutants');
fs.mkdirSync(mutants);
const files = [];
for (let i = 0; i < runs; i++) {
  const file = path.join(mutants, i + '.zip');
  fs.writeFileSync(file, mutate(bases[i % bases.length]));
  files.push(file);
}
const nativeOfMutants = nativeVerdicts(files);
let taken = 0;
for (const [i, file] of files.entries()) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const verdict = await pageVerdict(bytes);
  const what = `mutant ${i} (seed ${process.env.ZIP_FUZZ_SEED || 20270101}, kept as ${file})`;
  if (verdict.hang) fail(`${what}: the page's reader did not end`);
  else if (verdict.fault) fail(`${what}: the page's reader failed: ${verdict.fault}`);
  else if (verdict.files) {
    taken++;
    checkBounds(verdict, what);
    if (JSON.stringify(verdict) !== JSON.stringify(nativeOfMutants[i]))
      fail(`${what}: the page's reader takes ${JSON.stringify(verdict).slice(0, 300)}, the native one gives ` +
           JSON.stringify(nativeOfMutants[i]).slice(0, 300));
  }
  // The leading files a stream gives, on the same bytes: never a fault.
  try {
    await issueZip.leadingFiles(bytes.subarray(0, Math.max(0, issueZip.leadingEnd(bytes, 'GFX/LOGO7.PCX'))));
    await issueZip.leadingFiles(bytes);
  } catch (error) {
    fail(`${what}: leadingFiles or leadingEnd threw ${error}`);
  }
  if (failures.length > 20) break;
}
console.log(`${runs} fuzzed archives: ${taken} taken by the page's reader`);
if (failures.length > 0) {
  // The failing mutants stay for a look.
  process.removeAllListeners('exit');
  console.error(`${failures.length} failures; the archives are in ${work}`);
  process.exit(1);
}
console.log("the page's .zip reader agrees with the native one");
