// One round of the web page's benchmarks against js-dos, each side in a cold
// headless chromium of its own (a fresh profile, no cache), both served
// uncompressed by python's http.server on 127.0.0.1 from local files:
// - bytes transferred, without the issue's own files and with them (js-dos
//   with its DOS program);
// - milliseconds from navigation to the first frame a person can see: the
//   reader's first whose mean brightness is at least a tenth of the finished
//   logo's, js-dos's first frame with the DOS program's line (yellow on red,
//   a colour nothing else shows); an empty page's first animation frame
//   beside them, the floor of any page; and the reader's finished logo (its
//   fade's last level) and its first frame that is not all black (the fade's
//   first level, black to the eye). Each side starts STARTS times, every
//   start in a new browser, the sides taking turns in a rotating order so
//   that a change of the machine's load meets all alike; one start of each
//   comes first and is not counted (the browser's and the server's files are
//   then read from the page cache for all). The round's figure is each
//   side's median;
// - bytes that had arrived by that first visible frame (the page's resource
//   timings: every response that had ended by then);
// - CPU of the whole browser (every process) while the program waits for a
//   key: the reader at its main menu, js-dos's program in its key read.
// - the same CPU of the browser on an empty page: the floor that no page
//   waiting for a key goes below.
// Prints {"bytes": [ours, js-dos], "bytesWithIssue": [...],
// "bytesBeforeFirstScreen": [...], "firstVisibleMs": [ours, js-dos, empty],
// "finishedLogoMs": N, "firstNotBlackMs": N, "idleCpuPercent": [ours, js-dos],
// "emptyPageIdleCpuPercent": N, "startsMs": {side: [...]}}.
//
//   node web_page.mjs SITE IDLE_SECONDS STARTS
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumOptions, serveFolder } from '../../tests/browser/browser_support.mjs';

const [site, idleSecondsText, startsText] = process.argv.slice(2);
const idleSeconds = Number(idleSecondsText || 5);
const starts = Number(startsText || 5);
const here = path.dirname(fileURLToPath(import.meta.url));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'web-bench-'));

// The DOS program: sets mode 3, writes a line in yellow on red through the
// video BIOS, waits for a key, ends.
const line = 'The DOS program waits for a key.';
const program = Buffer.from([
  0xB8, 0x03, 0x00, 0xCD, 0x10,  // mov ax,0003h / int 10h
  0xB8, 0x00, 0x13,  // mov ax,1300h: write a string
  0xBB, 0x4E, 0x00,  // mov bx,004Eh: page 0, yellow on red
  0xB9, line.length, 0x00,  // mov cx,length
  0xBA, 0x00, 0x00,  // mov dx,0000h: row 0, column 0
  0xBD, 0x1F, 0x01,  // mov bp,011Fh: the line, after the code
  0xCD, 0x10,  // int 10h
  0xB4, 0x00, 0xCD, 0x16,  // mov ah,0 / int 16h
  0xB8, 0x00, 0x4C, 0xCD, 0x21,  // mov ax,4C00h / int 21h
  ...Buffer.from(line, 'latin1'),
]);
if (program.length !== 0x1F + line.length) throw new Error('the DOS program is laid out wrongly');

// The served folder: the reader's site, and js-dos's page with its files.
const served = path.join(work, 'served');
fs.mkdirSync(path.join(served, 'jsdos'), { recursive: true });
fs.symlinkSync(path.resolve(site), path.join(served, 'reader'));
fs.symlinkSync(path.join(here, 'node_modules', 'js-dos', 'dist'), path.join(served, 'jsdos', 'js-dos'));
const conf = '[sdl]\nautolock=false\n[autoexec]\n@echo off\nmount c .\nc:\nWAITKEY.COM\n';
fs.writeFileSync(path.join(served, 'jsdos', 'index.html'), `<!doctype html>
<html><head><meta charset="utf-8"><link rel="stylesheet" href="js-dos/js-dos.css">
<script src="js-dos/js-dos.js"></script></head>
<body style="margin:0"><div id="dos" style="width:960px;height:720px"></div>
<script>
  window.textOnScreenMs = null;
  const program = Uint8Array.from(${JSON.stringify([...program])});
  Dos(document.getElementById("dos"), {
    pathPrefix: "js-dos/emulators/",
    dosboxConf: ${JSON.stringify(conf)},
    initFs: [{ path: "WAITKEY.COM", contents: program }],
    autoStart: true, noCloud: true, kiosk: true,
    onEvent: (event, ci) => {
      if (event !== "ci-ready") return;
      ci.events().onFrame((rgb, rgba) => {
        if (window.textOnScreenMs !== null) return;
        const pixels = rgb || rgba, step = rgb ? 3 : 4;
        let red = 0;
        for (let i = 0; i < pixels.length; i += step)
          if (pixels[i] > 150 && pixels[i + 1] < 40 && pixels[i + 2] < 40) red++;
        if (red > 200) window.textOnScreenMs = performance.now();
      });
    },
  });
</script></body></html>
`);
fs.writeFileSync(path.join(served, 'jsdos', 'WAITKEY.COM'), program);
fs.mkdirSync(path.join(served, 'empty'));
// The empty page notes its first frame: the floor of any page's first
// visible one.
fs.writeFileSync(path.join(served, 'empty', 'index.html'),
  '<!doctype html>\n<html><head><meta charset="utf-8"><link rel="icon" href="data:,"></head><body>' +
  '<script>window.firstFrameMs = null; requestAnimationFrame(() => (window.firstFrameMs = performance.now()));</script>' +
  '</body></html>\n');

const { origin, server } = await serveFolder(served);

// CPU seconds of this process's descendants but the server: the browser's
// processes (one browser runs at a time).
function browserCpuSeconds() {
  const root = process.pid;
  const parents = new Map(), times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = fs.readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ');
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at)) if (at === root) return true;
    return false;
  };
  let ticks = 0;
  for (const [pid, used] of times) if (pid !== root && pid !== server.pid && inTree(pid)) ticks += used;
  return ticks / Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
}

// One cold browser on `url`: bytes of its responses (but those under
// `excluded`, and all), what `firstScreen` finds once it finds it (an object
// with visibleMs, evaluated in the page until it is not null) with the
// bytes that had arrived by then, and with `toIdle` the CPU while it waits
// for a key.
async function measure(url, excluded, firstScreen, toIdle) {
  const browser = await chromium.launch(chromiumOptions());
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    const session = await context.newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', { cacheDisabled: true });
    const urls = new Map();
    let bytes = 0, bytesWithIssue = 0;
    session.on('Network.responseReceived', (event) => urls.set(event.requestId, event.response.url));
    // Requests outside the served origin (there is no network: they fail).
    page.on('request', (request) => {
      if (!request.url().startsWith(origin + '/') && !request.url().startsWith('blob:') &&
          !request.url().startsWith('data:'))
        console.error('web_page.mjs: ' + url + ' asked for ' + request.url());
    });
    session.on('Network.loadingFinished', (event) => {
      const at = urls.get(event.requestId) || '';
      bytesWithIssue += event.encodedDataLength;
      if (!excluded || !at.startsWith(origin + excluded)) bytes += event.encodedDataLength;
    });
    await page.goto(origin + url);
    // Watched through the protocol's own evaluation: playwright's helpers
    // would first load their script into the page, work on the page's main
    // thread in the middle of the start being measured.
    const expression = `(() => {
      const found = (${firstScreen})();
      if (!found) return null;
      const responses = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
      found.bytesBefore = responses.filter((entry) => entry.responseEnd <= found.visibleMs)
        .reduce((sum, entry) => sum + entry.transferSize, 0);
      return found;
    })()`;
    let found = null;
    for (const until = Date.now() + 60000; !found; await new Promise((resolve) => setTimeout(resolve, 20))) {
      if (Date.now() > until) throw new Error(url + ': no first screen within a minute');
      const { result } = await session.send('Runtime.evaluate', { expression, returnByValue: true });
      found = result.value;
    }
    if (!toIdle) return { found };
    await toIdle(page);
    await page.waitForTimeout(1000);
    const before = browserCpuSeconds();
    await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
    const idleCpuPercent = (browserCpuSeconds() - before) / idleSeconds * 100;
    return { bytes, bytesWithIssue, found, idleCpuPercent };
  } finally {
    await browser.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const sides = {
  // Once the logo has faded in and waits for a key: its frames, their
  // moments and brightness in the page's hooks.
  ours: ['/reader/', '/reader/issue.zip', () => {
    const hooks = window.readerHooks;
    if (!hooks || !hooks.waitingForKey || hooks.mode !== 0x13) return null;
    const frames = hooks.frames.filter((frame) => frame.brightness !== null && frame.mode === 0x13);
    const last = frames[frames.length - 1];
    const visible = frames.find((frame) => frame.brightness >= 0.1 * last.brightness && !frame.black);
    const finished = frames.find((frame) => frame.sum === last.sum);
    return { visibleMs: visible.ms, finishedMs: finished.ms, firstNotBlackMs: hooks.firstScreenMs };
  }],
  jsdos: ['/jsdos/', null, () => window.textOnScreenMs && { visibleMs: window.textOnScreenMs }],
  empty: ['/empty/', null, () => window.firstFrameMs && { visibleMs: window.firstFrameMs }],
};

try {
  // The first screens: one start of each not counted, then the sides in
  // a rotating order, so that none always follows another.
  const order = Object.keys(sides);
  for (const side of order) await measure(...sides[side], null);
  const firstScreens = { ours: [], jsdos: [], empty: [] };
  for (let i = 0; i < starts; i++) {
    for (let k = 0; k < order.length; k++) {
      const side = order[(i + k) % order.length];
      firstScreens[side].push((await measure(...sides[side], null)).found);
    }
  }
  const ours = await measure(...sides.ours,
    async (page) => {
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.readerHooks.waitingForKey && window.readerHooks.mode === 3);
    });
  const jsdos = await measure(...sides.jsdos, async () => {});
  const empty = await measure(...sides.empty, async () => {});
  const of = (side, key) => median(firstScreens[side].map((screen) => screen[key]));
  console.log(JSON.stringify({
    bytes: [ours.bytes, jsdos.bytes],
    bytesWithIssue: [ours.bytesWithIssue, jsdos.bytesWithIssue],
    bytesBeforeFirstScreen: [of('ours', 'bytesBefore'), of('jsdos', 'bytesBefore')],
    firstVisibleMs: [of('ours', 'visibleMs'), of('jsdos', 'visibleMs'), of('empty', 'visibleMs')],
    finishedLogoMs: of('ours', 'finishedMs'),
    firstNotBlackMs: of('ours', 'firstNotBlackMs'),
    idleCpuPercent: [ours.idleCpuPercent, jsdos.idleCpuPercent],
    emptyPageIdleCpuPercent: empty.idleCpuPercent,
    startsMs: Object.fromEntries(order.map((side) => [side, firstScreens[side].map((screen) => screen.visibleMs)])),
  }));
} finally {
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
