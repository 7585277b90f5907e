// The browser build's figures, in headless chromium on this machine: the bytes a first visit
// downloads (as served, and gzip-compressed as a web server would send them), the time from
// navigation to the first frame (the loading screen) and to the start screen, and the CPU the
// browser's processes spend per tick on a few screens at rest and in play.
// usage: node bench.mjs   (after make web; WEB_SITE as for the tests)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(process.env.WEB_SITE || path.join(root, 'build-web/site'));
const TICKS_PER_SECOND = 30;
const MEASURE_MS = 8000;

function serve() {
  const child = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => child.stdout.once('data', (line) => resolve({ child, url: line.toString().trim() })));
}

function childrenOf(pid) {
  const children = fs.readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim();
  return children ? children.split(' ').map(Number) : [];
}

// The browser's processes (every one this script started but the server), by the kernel's count
// of their CPU time.
function cpuMsOf(serverPid) {
  const ticks = 100;  // USER_HZ
  let total = 0;
  const pending = childrenOf(process.pid).filter((pid) => pid !== serverPid);
  while (pending.length) {
    const pid = pending.pop();
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(fields[11]) + Number(fields[12])) * (1000 / ticks);
      pending.push(...childrenOf(pid));
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

async function shown(page, name) {
  return page.evaluate((n) => typeof Module !== 'undefined' && Module.calledRun &&
    !!Module.ccall('webFindShown', 'string', ['string'], [n]), name);
}

async function waitFor(page, name, timeout = 60000) {
  const start = Date.now();
  while (!(await shown(page, name))) {
    if (Date.now() - start > timeout) throw new Error(`${name} never showed`);
    await page.waitForTimeout(10);
  }
}

async function tapOn(page, name) {
  const box = await page.evaluate((n) => {
    const answer = Module.ccall('webFindShown', 'string', ['string'], [n]);
    const [x, y, w, h] = answer.split(' ').map(Number);
    const scale = Module.canvas.width / Module.canvas.getBoundingClientRect().width;
    return { x: (x + w / 2) / scale, y: (y + h / 2) / scale };
  }, name);
  await page.touchscreen.tap(box.x, box.y);
}

async function cpuPerTick(pid, page, during) {
  const before = cpuMsOf(pid);
  const started = Date.now();
  await during();
  await page.waitForTimeout(Math.max(0, MEASURE_MS - (Date.now() - started)));
  const ticks = ((Date.now() - started) / 1000) * TICKS_PER_SECOND;
  return (cpuMsOf(pid) - before) / ticks;
}

const server = await serve();
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const pid = server.child.pid;
const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, hasTouch: true });
const page = await context.newPage();
const downloaded = new Map();
page.on('response', async (response) => {
  const url = new URL(response.url());
  if (url.origin === new URL(server.url).origin) downloaded.set(url.pathname, true);
});

const navigated = Date.now();
await page.goto(server.url);
await waitFor(page, 'percent_mc');
const firstFrameMs = Date.now() - navigated;
await waitFor(page, 'btnJugar_mc');
const startScreenMs = Date.now() - navigated;
await page.waitForTimeout(2000);

// What the page fetched to reach the start screen, and the whole site, which the service worker
// downloads during the first visit to keep it for offline.
function sizes(names) {
  let served = 0;
  let compressed = 0;
  for (const name of names) {
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!fs.existsSync(file)) continue;
    const bytes = fs.readFileSync(file);
    served += bytes.length;
    compressed += zlib.gzipSync(bytes, { level: 6 }).length;
  }
  return { count: names.length, served, compressed };
}
const fetched = sizes([...downloaded.keys()]);
const whole = sizes(fs.readdirSync(site));

const rows = [];
rows.push(['start screen at rest', await cpuPerTick(pid, page, async () => {})]);
await tapOn(page, 'btnJugar_mc');
await waitFor(page, 'btn1_mc');
await page.waitForTimeout(3000);
rows.push(['world map at rest', await cpuPerTick(pid, page, async () => {})]);

const mb = (n) => (n / 1e6).toFixed(2);
for (const [what, size] of [['to the start screen', fetched], ['first visit in all (with the offline copy)', whole]]) {
  console.log(`${what}: ${size.count} files, ${mb(size.served)} MB as served, ${mb(size.compressed)} MB gzip-compressed`);
}
console.log(`navigation to first frame: ${firstFrameMs} ms; to the start screen: ${startScreenMs} ms`);
for (const [screen, ms] of rows) console.log(`${screen}: ${ms.toFixed(2)} ms CPU per tick (all browser processes)`);

await browser.close();
server.child.kill();
