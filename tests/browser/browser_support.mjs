// What the browser checks and the web benchmark share: a folder served on
// 127.0.0.1 by python's http.server, and how Debian's chromium is started.
// Node's own modules only, so that bench/web (with its own node_modules) can
// import it too.
import { execFileSync, spawn } from 'node:child_process';
import http from 'node:http';

// One GET of `origin`'s root; resolves with whether an HTTP answer came.
function answers(origin) {
  return new Promise((resolve) => {
    const request = http.get(origin + '/', { timeout: 2000 }, (response) => {
      response.resume();
      resolve(true);
    });
    request.on('timeout', () => request.destroy());
    request.on('error', () => resolve(false));
  });
}

// Until `origin` answers an HTTP request, at most `seconds`: a browser
// started before then would meet a refused connection on a loaded machine.
async function untilAnswering(origin, server, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (server.exitCode !== null || server.signalCode !== null) throw new Error('the server ended before it answered');
    if (await answers(origin)) return;
    if (Date.now() > end) throw new Error(`the server at ${origin} did not answer within ${seconds} s`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Serves `folder` on a port of the server's own choosing; resolves with the
// origin and the server once it answers a request (at most `seconds`), the
// server ending with this process however it ends and not keeping it
// running.
export async function serveFolder(folder, seconds = 60) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  process.on('exit', () => server.kill());
  // The server's output is read to its end, never closed: python writes
  // the line's end apart from the line, and a write into a closed pipe
  // would end the server.
  const origin = await new Promise((resolve, reject) => {
    let output = '';
    server.stdout.on('data', (text) => {
      if (output === null) return;
      output += text.toString();
      const found = /port (\d+) \(/.exec(output); // the whole number, not a part read so far
      if (!found) return;
      output = null;
      resolve(`http://127.0.0.1:${found[1]}`);
    });
    server.on('exit', () => reject(new Error('the server did not start')));
  });
  await untilAnswering(origin, server, seconds);
  server.stdout.unref();
  server.unref();
  return { origin, server };
}

// The options of chromium.launch for Debian's chromium, headless, with none
// of its own network traffic (its sandbox needs a user other than root).
export function chromiumOptions() {
  return {
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  };
}
