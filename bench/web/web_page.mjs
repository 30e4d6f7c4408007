// One round of the web page's benchmarks against js-dos, each side in a cold
// headless chromium of its own (a fresh profile, no cache), both served
// uncompressed by python's http.server on 127.0.0.1 from local files:
// - bytes transferred, without the issue's own files;
// - milliseconds from navigation to the first screen: the reader's first
//   picture that is not all black, js-dos's first frame with the DOS
//   program's line (yellow on red, a colour nothing else shows). Each side
//   starts STARTS times, every start in a new browser, the two sides taking
//   turns (ours, js-dos, js-dos, ours, ...) so that a change of the
//   machine's load meets both alike; one start of each comes first and is
//   not counted (the browser's and the server's files are then read from
//   the page cache for both). The round's figure is each side's median;
// - CPU of the whole browser (every process) while the program waits for a
//   key: the reader at its main menu, js-dos's program in its key read.
// - the same CPU of the browser on an empty page: the floor that no page
//   waiting for a key goes below.
// Prints {"bytes": [ours, js-dos], "firstScreenMs": [...], "idleCpuPercent": [...],
// "emptyPageIdleCpuPercent": N, "firstScreenStartsMs": [[ours...], [js-dos...]]}.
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
fs.writeFileSync(path.join(served, 'empty', 'index.html'),
  '<!doctype html>\n<html><head><meta charset="utf-8"><link rel="icon" href="data:,"></head><body></body></html>\n');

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

// One cold browser on `url`: bytes of its responses but those under
// `excluded`, the first screen's moment, and with `toIdle` the CPU while it
// waits for a key.
async function measure(url, excluded, firstScreen, toIdle) {
  const browser = await chromium.launch(chromiumOptions());
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    const session = await context.newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', { cacheDisabled: true });
    const urls = new Map();
    let bytes = 0;
    session.on('Network.responseReceived', (event) => urls.set(event.requestId, event.response.url));
    // Requests outside the served origin (there is no network: they fail).
    page.on('request', (request) => {
      if (!request.url().startsWith(origin + '/') && !request.url().startsWith('blob:') &&
          !request.url().startsWith('data:'))
        console.error('web_page.mjs: ' + url + ' asked for ' + request.url());
    });
    session.on('Network.loadingFinished', (event) => {
      const at = urls.get(event.requestId) || '';
      if (!excluded || !at.startsWith(origin + excluded)) bytes += event.encodedDataLength;
    });
    await page.goto(origin + url);
    // Watched through the protocol's own evaluation: playwright's helpers
    // would first load their script into the page, work on the page's main
    // thread in the middle of the start being measured.
    let firstScreenMs = null;
    for (const until = Date.now() + 60000; !firstScreenMs; await new Promise((resolve) => setTimeout(resolve, 20))) {
      if (Date.now() > until) throw new Error(url + ': no first screen within a minute');
      const { result } = await session.send('Runtime.evaluate', { expression: `(${firstScreen})()`, returnByValue: true });
      firstScreenMs = result.value;
    }
    if (!toIdle) return { bytes, firstScreenMs };
    await toIdle(page);
    await page.waitForTimeout(1000);
    const before = browserCpuSeconds();
    await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
    const idleCpuPercent = (browserCpuSeconds() - before) / idleSeconds * 100;
    return { bytes, firstScreenMs, idleCpuPercent };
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
  ours: ['/reader/', '/reader/issue.zip', () => window.readerHooks && window.readerHooks.firstScreenMs],
  jsdos: ['/jsdos/', null, () => window.textOnScreenMs],
};

try {
  // The first screens: one start of each not counted, then the sides in
  // turns, ABBA, so that neither side always follows the other.
  await measure(...sides.ours, null);
  await measure(...sides.jsdos, null);
  const firstScreens = { ours: [], jsdos: [] };
  for (let i = 0; i < starts; i++) {
    for (const side of i % 2 ? ['jsdos', 'ours'] : ['ours', 'jsdos'])
      firstScreens[side].push((await measure(...sides[side], null)).firstScreenMs);
  }
  const ours = await measure(...sides.ours,
    async (page) => {
      await page.waitForFunction(() => window.readerHooks.waitingForKey && window.readerHooks.mode === 0x13);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.readerHooks.waitingForKey && window.readerHooks.mode === 3);
    });
  const jsdos = await measure(...sides.jsdos, async () => {});
  const empty = await measure('/empty/', null, () => performance.now(), async () => {});
  console.log(JSON.stringify({
    bytes: [ours.bytes, jsdos.bytes],
    firstScreenMs: [median(firstScreens.ours), median(firstScreens.jsdos)],
    idleCpuPercent: [ours.idleCpuPercent, jsdos.idleCpuPercent],
    emptyPageIdleCpuPercent: empty.idleCpuPercent,
    firstScreenStartsMs: [firstScreens.ours, firstScreens.jsdos],
  }));
} finally {
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
