// What the browser tests share: the built site on the local server, Debian's chromium, a page of
// the game at a phone's or a tablet's shape, and ways to find, wait for and touch what it shows.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const site = path.resolve(process.env.WEB_SITE || path.join(root, 'build-web/site'));
export const shots = path.resolve(process.env.WEB_SHOTS || path.join(site, '../shots'));
export const SHAPES = {
  phone: { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: true },
};
// Every wait is on something the game shows; these only bound a run that went wrong.
export const LOAD_MS = 60000;
const STEP_MS = 20000;
export const SAVE_FILE = '/libsdl/AventuraSaludable/aventura/montabel2015.txt';

// The site on the local server, on a free port.
export function startServer() {
  const child = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.once('error', reject);
    child.stdout.once('data', (line) => resolve({ child, url: line.toString().trim() }));
  });
}

export async function stopServer(server) {
  if (!server) return;
  server.child.kill();
  await once(server.child, 'exit');
}

function checkSite() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no site in ${site}: run make web first`);
  fs.mkdirSync(shots, { recursive: true });
}

// The site on its server and one browser, shared by the tests of a file: made before them (with
// the browser's extra arguments, which may start what they name) and closed after them.
export function shareSite(browserArgs = async () => []) {
  const shared = {};
  before(async () => {
    checkSite();
    shared.server = await startServer();
    shared.browser = await launchBrowser(await browserArgs());
  });
  after(async () => {
    await shared.browser?.close();
    await stopServer(shared.server);
  });
  return shared;
}

function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required', ...extraArgs],
  });
}

// A page of the game at that shape. `prepare` runs before the first navigation (routes, init
// scripts); the console's lines are kept in `log` and written beside the screenshots at close.
export async function openGame(browser, address, shape, { prepare, options = {}, name = shape } = {}) {
  const context = await browser.newContext({ ...SHAPES[shape], ...options });
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push(`page error: ${error.message}`));
  if (prepare) await prepare(page, context);
  await page.goto(address);
  const close = async () => {
    fs.writeFileSync(path.join(shots, `${name}_console.txt`), log.join('\n'));
    await context.close();
  };
  return { context, page, log, close };
}

// The log panel's lines as the console shows them ("12 - text"), without their numbers.
export function logged(log, text) {
  return log.filter((line) => line.replace(/^\d+ - /, '') === text).length;
}

export async function waitLogged(page, log, text, timeout = STEP_MS) {
  const start = Date.now();
  while (!logged(log, text)) {
    if (Date.now() - start > timeout) throw new Error(`"${text}" was not logged within ${timeout} ms`);
    await page.waitForTimeout(100);
  }
  return Date.now();
}

const sessions = new WeakMap();

// The page's own DevTools session (a touch begun in one is continued in the same one).
export async function devtools(page) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  return sessions.get(page);
}

// Runs `fn(arg)` in the page as one of its own scripts would. Unlike page.evaluate, it counts as
// no gesture of the user, so what waits for the first touch still waits.
export async function inPage(page, fn, arg) {
  const { result, exceptionDetails } = await (await devtools(page)).send('Runtime.evaluate', {
    expression: `(${fn})(${JSON.stringify(arg)})`, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
  return result.value;
}

// The topmost shown object of that instance name, in CSS pixels, or null.
export async function where(page, name) {
  return inPage(page, (instance) => {
    if (typeof Module === 'undefined' || !Module.calledRun) return null;
    const answer = Module.ccall('webFindShown', 'string', ['string'], [instance]);
    if (!answer) return null;
    const [x, y, w, h] = answer.split(' ').map(Number);
    const canvas = Module.canvas;
    const scale = canvas.width / canvas.getBoundingClientRect().width;
    return { x: x / scale, y: y / scale, w: w / scale, h: h / scale };
  }, name);
}

// The text of a field inside the topmost shown object: "puntos_mc/puntos_txt".
export async function textOf(page, name) {
  return inPage(page, (instance) => Module.ccall('webTextOf', 'string', ['string'], [instance]), name);
}

export async function waitShown(page, name, timeout = STEP_MS) {
  const start = Date.now();
  for (;;) {
    const box = await where(page, name);
    if (box && box.w > 0 && box.h > 0) return box;
    if (Date.now() - start > timeout) throw new Error(`${name} did not show within ${timeout} ms`);
    await page.waitForTimeout(100);
  }
}

export async function waitGone(page, name, timeout = STEP_MS) {
  const start = Date.now();
  while (await where(page, name)) {
    if (Date.now() - start > timeout) throw new Error(`${name} was still shown after ${timeout} ms`);
    await page.waitForTimeout(100);
  }
}

// Waits for the object to show on the screen and stay where it is (sliding signs and windows
// settle first).
export async function waitSettled(page, name, timeout = STEP_MS) {
  const { width, height } = page.viewportSize();
  const onScreen = ({ x, y, w, h }) => x + w / 2 > 0 && x + w / 2 < width && y + h / 2 > 0 && y + h / 2 < height;
  const start = Date.now();
  let last = null;
  for (;;) {
    const now = await waitShown(page, name, timeout);
    if (last && onScreen(now) && Math.abs(now.x - last.x) < 0.5 && Math.abs(now.y - last.y) < 0.5) return now;
    if (Date.now() - start > timeout) throw new Error(`${name} did not settle on the screen within ${timeout} ms`);
    last = now;
    await page.waitForTimeout(300);
  }
}

export const centre = (box) => ({ x: box.x + box.w / 2, y: box.y + box.h / 2 });

export async function tap(page, name, timeout = STEP_MS) {
  const { x, y } = centre(await waitSettled(page, name, timeout));
  await page.touchscreen.tap(x, y);
}

// A screen takes presses only once its curtain has gone: taps again until the next one shows.
export async function tapUntil(page, name, next) {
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

export async function shoot(page, name) {
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

export async function reachStart(page) {
  await waitShown(page, 'btnJugar_mc', LOAD_MS);
}

// The world map, once the curtain over it has gone.
export async function reachWorldMap(page) {
  await reachStart(page);
  await tapUntil(page, 'btnJugar_mc', 'btn1_mc');
  await waitGone(page, 'section_transition_mc');
}

// From the world map: the place, its topic screen's game, past the instructions.
export async function startGameFrom(page, place) {
  await tapUntil(page, place, 'btnJuego_mc');
  await tapUntil(page, 'btnJuego_mc', 'btnJugar_mc');
  await tap(page, 'btnJugar_mc');  // the instructions' play button
  await waitGone(page, 'btnJugar_mc');
  await page.waitForTimeout(1000);
}

export async function readFile(page, file = SAVE_FILE) {
  return inPage(page, (name) => (FS.analyzePath(name).exists ? new TextDecoder().decode(FS.readFile(name)) : null), file);
}

// Waits until every file the game flushed is in the page's database.
export async function savesStored(page, timeout = STEP_MS) {
  const start = Date.now();
  while (await inPage(page, () => Module.savesPending())) {
    if (Date.now() - start > timeout) throw new Error(`the saves were not stored within ${timeout} ms`);
    await page.waitForTimeout(50);
  }
}

// Puts a file in the game's folder as if an earlier run had left it there.
export async function plantFile(page, text, file = SAVE_FILE) {
  await inPage(page, ([name, bytes]) => {
    FS.writeFile(name, bytes);
    Module.persistSaves();
  }, [file, text]);
  await savesStored(page);
}
