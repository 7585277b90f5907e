// The built site in Debian's chromium, at a phone's shape and a tablet's, on the local server:
// from the loading screen to both games, saving across a reload, playing offline, and a package
// that fails. Screenshots go to $WEB_SHOTS (default: <site>/../shots).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(process.env.WEB_SITE || path.join(root, 'build-web/site'));
const shots = path.resolve(process.env.WEB_SHOTS || path.join(site, '../shots'));
const SHAPES = {
  phone: { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: true },
};
// Every wait is on something the game shows; these only bound a run that went wrong.
const LOAD_MS = 60000;
const STEP_MS = 20000;

let server;
let address;
let browser;

function startServer() {
  const child = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.once('error', reject);
    child.stdout.once('data', (line) => resolve({ child, url: line.toString().trim() }));
  });
}

async function stopServer() {
  if (!server) return;
  server.child.kill();
  await once(server.child, 'exit');
  server = null;
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run make web first`);
  fs.mkdirSync(shots, { recursive: true });
  server = await startServer();
  address = server.url;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  await stopServer();
});

async function openGame(shape, prepare, options = {}) {
  const context = await browser.newContext({ ...SHAPES[shape], ...options });
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push(`page error: ${error.message}`));
  if (prepare) await prepare(page);
  await page.goto(address);
  return { context, page, log };
}

// The topmost shown object of that instance name, in CSS pixels, or null.
async function where(page, name) {
  return page.evaluate((instance) => {
    if (typeof Module === 'undefined' || !Module.calledRun) return null;
    const answer = Module.ccall('webFindShown', 'string', ['string'], [instance]);
    if (!answer) return null;
    const [x, y, w, h] = answer.split(' ').map(Number);
    const canvas = Module.canvas;
    const scale = canvas.width / canvas.getBoundingClientRect().width;
    return { x: x / scale, y: y / scale, w: w / scale, h: h / scale };
  }, name);
}

async function waitShown(page, name, timeout = STEP_MS) {
  const start = Date.now();
  for (;;) {
    const box = await where(page, name);
    if (box && box.w > 0 && box.h > 0) return box;
    if (Date.now() - start > timeout) throw new Error(`${name} did not show within ${timeout} ms`);
    await page.waitForTimeout(100);
  }
}

// Waits for the object to show and stay where it is (sliding signs and windows settle first).
async function waitSettled(page, name, timeout = STEP_MS) {
  let last = await waitShown(page, name, timeout);
  for (;;) {
    await page.waitForTimeout(300);
    const now = await waitShown(page, name, timeout);
    if (Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5) return now;
    last = now;
  }
}

async function tap(page, name, timeout = STEP_MS) {
  const box = await waitSettled(page, name, timeout);
  await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h / 2);
}

// A screen takes presses only once its curtain has gone: taps again until the next one shows.
async function tapUntil(page, name, next) {
  await waitShown(page, name);
  for (let attempt = 0; attempt < 10; ++attempt) {
    try {
      await tap(page, name, 2000);
      return await waitShown(page, next, 2000);
    } catch {
      // Gone: the press was taken and the next screen is on its way.
      if (!(await where(page, name))) return waitShown(page, next, LOAD_MS);
    }
  }
  throw new Error(`tapping ${name} never showed ${next}`);
}

async function shoot(page, shape, name) {
  await page.screenshot({ path: path.join(shots, `${shape}_${name}.png`) });
}

async function reachWorldMap(page, shape) {
  await waitShown(page, 'percent_mc', LOAD_MS);
  await shoot(page, shape, '01_loading');
  await waitShown(page, 'btnJugar_mc', LOAD_MS);
  await shoot(page, shape, '02_inicio');
  await tapUntil(page, 'btnJugar_mc', 'btn1_mc');
  await shoot(page, shape, '03_mundo');
}

async function startGameFrom(page, place) {
  await tapUntil(page, place, 'btnJuego_mc');
  await tapUntil(page, 'btnJuego_mc', 'btnJugar_mc');
  await tap(page, 'btnJugar_mc');  // the instructions' play button
  await page.waitForTimeout(1500);
}

// The game's own record of its ticks, by its clock (see webTickReport).
async function tickReport(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('webTickReport', 'string', [], [])));
}

// Packages are taken apart on the loop a share at a time: no tick's share may run longer than a
// tick (33 ms by the game's clock), whatever the rest of that tick did.
async function assertPackagesSliced(page, what) {
  const report = await tickReport(page);
  console.log(`${what}: ${JSON.stringify(report)}`);
  assert.ok(report.packageSlices > 0, `${what}: the packages were taken apart on the loop`);
  assert.equal(report.packageSlicesLongerThanATick, 0,
    `${what}: a package share took ${report.longestPackageSliceMs} ms`);
}

async function saveFile(page) {
  return page.evaluate(() => {
    const file = '/libsdl/AventuraSaludable/aventura/montabel2015.txt';
    return FS.analyzePath(file).exists ? new TextDecoder().decode(FS.readFile(file)) : null;
  });
}

for (const shape of Object.keys(SHAPES)) {
  test(`${shape}: loading, start screen, world map, both games, saving, offline`, async () => {
    const { context, page, log } = await openGame(shape);
    try {
      await reachWorldMap(page, shape);
      assert.ok(!(await where(page, 'btnJugar_mc')), 'the start screen is gone');
      await assertPackagesSliced(page, `${shape}, start`);

      await startGameFrom(page, 'btn1_mc');
      await shoot(page, shape, '10_feeding');
      const tongue = await where(page, 'lengua_mc');
      assert.ok(!tongue || tongue.w === 0, 'the tongue waits for a tap');
      await page.touchscreen.tap(SHAPES[shape].viewport.width / 2, SHAPES[shape].viewport.height / 4);
      await waitShown(page, 'lengua_mc', 2000);
      await shoot(page, shape, '11_feeding_tongue');
      await assertPackagesSliced(page, `${shape}, feeding game`);

      await page.evaluate(() => history.back());  // the back gesture: the header's back arrow
      await page.waitForTimeout(1500);
      await shoot(page, shape, '12_feeding_back');

      await page.goto(address);
      await reachWorldMap(page, shape);
      // At once: the first platform ends a few seconds into the run.
      await startGameFrom(page, 'btn4_mc');
      const standing = await waitShown(page, 'personajeHolder_mc');
      await page.touchscreen.tap(SHAPES[shape].viewport.width / 2, SHAPES[shape].viewport.height / 2);
      let highest = standing.y;
      for (let sample = 0; sample < 12; ++sample) {
        await page.waitForTimeout(50);
        highest = Math.min(highest, (await waitShown(page, 'personajeHolder_mc')).y);
      }
      await shoot(page, shape, '21_runner');
      assert.ok(highest < standing.y - 5, `the puma rose (${standing.y} -> ${highest})`);
      await assertPackagesSliced(page, `${shape}, runner`);

      const saved = await saveFile(page);
      assert.ok(saved, 'the game saved its progress');
      // A save is in the database a few milliseconds after it was written.
      await page.waitForFunction(() => !Module.savesPending());
      await page.reload();
      await waitShown(page, 'btnJugar_mc', LOAD_MS);
      assert.equal(await saveFile(page), saved, 'the save file survived the reload');

      await stopServer();
      await page.reload();
      await waitShown(page, 'btnJugar_mc', LOAD_MS);
      await shoot(page, shape, '30_offline');
      server = await startServer();
      address = server.url;
    } finally {
      fs.writeFileSync(path.join(shots, `${shape}_console.txt`), log.join('\n'));
      await context.close();
    }
  });
}

test('a package that fails shows the retry, and a press tries again', async () => {
  let failing = true;
  const { context, page, log } = await openGame('tablet', (p) =>
    p.route('**/app_assets.pkg', (route) => (failing ? route.abort() : route.continue())),
  // Requests a service worker answers are out of the test's reach.
  { serviceWorkers: 'block' });
  try {
    await waitShown(page, 'aviso_mc', LOAD_MS);
    await shoot(page, 'tablet', '40_package_failed');
    failing = false;
    await page.touchscreen.tap(640, 400);
    await waitShown(page, 'btnJugar_mc', LOAD_MS);
  } finally {
    fs.writeFileSync(path.join(shots, 'retry_console.txt'), log.join('\n'));
    await context.close();
  }
});
