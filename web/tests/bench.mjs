// The browser build's figures in headless chromium on this machine, beside the native build's in
// the same run: the bytes a first visit downloads (as served, and gzip-compressed as a web server
// would send them), the time from navigation to the first frame (the loading screen) and to the
// start screen, and the CPU per tick on the screens and game moments the native benches measure
// (the screen walk, the feeding game's busiest moment, the runner's busiest stretch), at the same
// canvas size in device pixels, with the frames each presented and the share of the screen they
// drew; and what the browser spends with no game at all (an empty page, a WebGL canvas cleared and
// a 2D canvas touched at the tick rate). The browser's CPU is that of all its processes by kind
// (renderer, GPU, browser, other), by the kernel's clocks; the native one is the bench process's
// (game thread and the rest). Each round runs the native benches and then the browser; the table
// gives the medians of the rounds.
//
// usage: node bench.mjs   (after make web and the native build; make webbench does both)
// WEB_SITE: the shipped site (first visit); WEB_BENCH_SITE: the bench's copy with its hooks;
// NATIVE_BUILD: the native build folder; BENCH_SHAPE: WIDTHxHEIGHT@SCALE in CSS pixels
// (default 1280x800@1); BENCH_ROUNDS (default 3); BENCH_PROFILE=1: chromium's profile of the
// page's main thread over each row the browser spends more than twice the native CPU on.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { cpuByProcessKind, PROCESS_KINDS } from './bench/processCpu.mjs';
import { topSelfTimes } from './bench/profile.mjs';
import { siteSizes } from './bench/siteSizes.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(process.env.WEB_SITE || path.join(root, 'build-web/site'));
const benchSite = path.resolve(process.env.WEB_BENCH_SITE || path.join(site, '../bench-site'));
const nativeBuild = path.resolve(process.env.NATIVE_BUILD || path.join(root, 'build'));
const [, cssWidth, cssHeight, scale] = (process.env.BENCH_SHAPE || '1280x800@1').match(/^(\d+)x(\d+)@([\d.]+)$/).map(Number);
const deviceWidth = Math.round(cssWidth * scale);
const deviceHeight = Math.round(cssHeight * scale);
const ROUNDS = Number(process.env.BENCH_ROUNDS || 3);
const PROFILE = !!process.env.BENCH_PROFILE;
// As the native screen walk: settle, then eight seconds at rest; a page turned each second.
const SETTLE_TICKS = 60;
const REST_TICKS = 240;
const TICKS_PER_PAGE = 30;
const PAGES = 5;
// As the native feeding bench.
const FEEDING_WARMUP_TICKS = 60;
const FEEDING_TICKS = 300;
const FEEDING_CATCHES = 5;
const RUNNER_STRETCH = 60;
const TICKS_PER_SECOND = 30;
const STEP_MS = 60000;

function serve(folder) {
  const child = spawn('python3', [path.join(root, 'scripts/web-serve.py'), folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => child.stdout.once('data', (line) => resolve({ child, url: line.toString().trim() })));
}

// --- the native side ---------------------------------------------------------------------------

// One configuration of a native bench, in a real window (under Xvfb when there is no display, as
// make bench runs them): its rows, the renderer it drew with and its first frame.
function runNative(name, args) {
  const executable = path.join(nativeBuild, 'bench', name);
  const command = process.env.DISPLAY ? [executable, ...args] : ['xvfb-run', '-a', '-s', '-screen 0 2560x1440x24', executable, ...args];
  return new Promise((resolve, reject) => {
    const child = spawn(command[0], command.slice(1), { env: { ...process.env, BENCH_JSON: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.on('error', reject);
    child.on('exit', (code) => {
      if (code !== 0) return reject(new Error(`${name} ${args.join(' ')} failed (${code}):\n${output}`));
      const rows = output.split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
      const renderer = output.match(/window and renderer open\s+[\d.]+ ms \(([^,)]+)/)?.[1];
      const firstFrameMs = Number(output.match(/first frame presented\s+([\d.]+) ms/)?.[1]);
      resolve({ rows: rows.map((r) => ({ step: r.row, ms: r.gameMs + r.restMs, fps: r.framesPerSecond, drawn: r.drawnPercent })), renderer, firstFrameMs });
    });
  });
}

async function nativeRound() {
  const size = [String(deviceWidth), String(deviceHeight)];
  const walk = await runNative('screen_walk_bench', [...size, 'auto']);
  // The games' benches on the renderer the game picks here, as the walk did.
  const renderer = walk.renderer === 'software' ? 'software' : 'gpu';
  const feeding = await runNative('feeding_bench', [...size, renderer]);
  const runner = await runNative('runner_bench', [...size, renderer]);
  const busiestRunner = runner.rows.find((r) => r.step.startsWith('busiest'));
  const stretch = busiestRunner.step.match(/ticks (\d+)-/);
  return {
    renderer: walk.renderer,
    firstFrameMs: walk.firstFrameMs,
    runnerFrom: Number(stretch[1]) - 1,
    rows: [
      ...walk.rows,
      { ...feeding.rows.find((r) => r.step.startsWith('busiest')), step: 'feeding game, busiest moment' },
      { ...busiestRunner, step: 'runner, busiest stretch' },
      { ...runner.rows.find((r) => r.step.startsWith('whole game')), step: 'runner, whole game' },
    ],
  };
}

// --- the browser side --------------------------------------------------------------------------

function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

async function newPage(browser) {
  const context = await browser.newContext({ viewport: { width: cssWidth, height: cssHeight }, deviceScaleFactor: scale, hasTouch: true });
  return { context, page: await context.newPage() };
}

// The page's game answers (a function of the game's or of the bench's hooks).
function call(page, name, returns = 'number', args = []) {
  return page.evaluate(([n, r, a]) => Module.ccall(n, r, a.map(() => 'string'), a), [name, returns, args]);
}

// Polled on the page's own frames, so waiting costs no round trips.
function waitOnPage(page, condition, argument, timeout = STEP_MS) {
  return page.waitForFunction(condition, argument, { polling: 'raf', timeout });
}

function shownOnPage(name) {
  return typeof Module !== 'undefined' && Module.calledRun && !!Module.ccall('webFindShown', 'string', ['string'], [name]);
}

// The first visit of the shipped site, in a fresh profile: what it downloads and how soon it shows.
async function firstVisit(browser, url) {
  const { context, page } = await newPage(browser);
  const downloaded = new Set();
  page.on('response', (response) => {
    const address = new URL(response.url());
    if (address.origin === new URL(url).origin) downloaded.add(address.pathname);
  });
  const navigated = Date.now();
  await page.goto(url);
  await waitOnPage(page, shownOnPage, 'percent_mc');
  const firstFrameMs = Date.now() - navigated;
  await waitOnPage(page, shownOnPage, 'btnJugar_mc');
  const startScreenMs = Date.now() - navigated;
  await context.close();
  return { firstFrameMs, startScreenMs, fetched: [...downloaded] };
}

// A walk through the bench's copy of the site as the native benches walk the game, one row per
// step, named as theirs.
class BrowserWalk {
  // `excluded`: the local servers' processes.
  constructor(page, excluded) {
    this.page = page;
    this.excluded = excluded;
    this.rows = [];
  }

  ticks() { return call(this.page, 'benchTicks'); }

  async untilTick(tick) {
    await waitOnPage(this.page, (t) => Module.ccall('benchTicks', 'number', [], []) >= t, tick);
  }

  async tap(name) {
    const box = await this.page.evaluate((n) => {
      const answer = Module.ccall('webFindShown', 'string', ['string'], [n]);
      if (!answer) return null;
      const [x, y, w, h] = answer.split(' ').map(Number);
      const pixels = Module.canvas.width / Module.canvas.getBoundingClientRect().width;
      return { x: (x + w / 2) / pixels, y: (y + h / 2) / pixels };
    }, name);
    if (!box) return false;
    await this.page.touchscreen.tap(box.x, box.y);
    return true;
  }

  async mark() {
    const [tick, frames, drawn] = await this.page.evaluate(() => ['benchTicks', 'benchFrames', 'benchDrawnScreens'].map((f) => Module.ccall(f, 'number', [], [])));
    return { cpu: cpuByProcessKind(this.excluded), tick, frames, drawn };
  }

  // A row of the CPU per tick since `since`, split by kind of process.
  async addRow(step, since, profile = null) {
    const now = await this.mark();
    const ticks = now.tick - since.tick;
    const kinds = Object.fromEntries(PROCESS_KINDS.map((kind) => [kind, (now.cpu[kind] - since.cpu[kind]) / ticks]));
    const frames = now.frames - since.frames;
    const fps = (frames / ticks) * TICKS_PER_SECOND;
    const drawn = frames > 0 ? (100 * (now.drawn - since.drawn)) / frames : 0;
    const row = { step, ms: PROCESS_KINDS.reduce((sum, kind) => sum + kinds[kind], 0), kinds, fps, drawn };
    if (profile) row.profile = await this.stopProfile(profile);
    this.rows.push(row);
    return row;
  }

  // Over the ticks `during` takes (it waits for them).
  async measure(step, during) {
    const since = await this.mark();
    const profile = PROFILE ? await this.startProfile() : null;
    await during(since.tick);
    return this.addRow(step, since, profile);
  }

  async measureAtRest(step) {
    await this.measure(step, (from) => this.untilTick(from + REST_TICKS));
  }

  async measurePageTurns(step) {
    await this.measure(step, async (from) => {
      for (let page = 0; page < PAGES; ++page) {
        await this.tap('btnNext_mc');
        await this.untilTick(from + (page + 1) * TICKS_PER_PAGE);
      }
    });
  }

  // Until the screen of that class is on show and settled, then its animations run a while.
  async settle(screen) {
    await waitOnPage(this.page, (s) => typeof Module !== 'undefined' && Module.calledRun &&
      Module.ccall('benchSettledScreen', 'string', [], []).replace(/^\d+/, '') === s, screen);
    if (!this.watchingFrames) {
      await call(this.page, 'benchWatchFrames', null);
      this.watchingFrames = true;
    }
    await this.untilTick((await this.ticks()) + SETTLE_TICKS);
  }

  async reach(screen, step) {
    await this.settle(screen);
    await this.measureAtRest(step);
  }

  async open(section, params = {}) {
    await call(this.page, 'benchOpen', null, [section, JSON.stringify(params)]);
  }

  async startProfile() {
    const session = await this.page.context().newCDPSession(this.page);
    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', { interval: 500 });
    await session.send('Profiler.start');
    return session;
  }

  async stopProfile(session) {
    const { profile } = await session.send('Profiler.stop');
    await session.detach();
    return topSelfTimes(profile, 12);
  }

  async contentWindow(step) {
    await this.tap('btnContenido_mc');
    await this.untilTick((await this.ticks()) + SETTLE_TICKS);
    await this.measureAtRest(step);
    await this.measurePageTurns('    its page turns');
    await this.tap('btnCerrar_mc');
    await this.untilTick((await this.ticks()) + 30);
  }

  async visitTopic(place, topic, screen, game, gameName, step) {
    await this.tap(place);
    await this.reach(screen, step);
    await this.tap('btnCasaBuho_mc');
    await this.reach('SectionCasaBuhoMC', "  its owl's house");
    if (await call(this.page, 'webFindShown', 'string', ['btnNext_mc'])) await this.measurePageTurns("    its owl's page turns");
    await this.contentWindow('  its content window');
    await this.open(topic);
    await this.reach(screen, '  the topic again');
    await call(this.page, 'benchSkipInstructions', null);
    await this.tap('btnJuego_mc');
    await this.reach(game, '  its game, playing');
    await this.open('trivia', { game: gameName, prevSec: topic });
    await this.reach('SectionTriviaMC', '  its trivia');
    await this.open('mundo');
    await this.reach('SectionMundoMC', 'world map again');
  }

  async screenWalk() {
    await this.reach('SectionInicioMC', 'start screen');
    await this.tap('btnJugar_mc');
    await this.reach('SectionMundoMC', 'world map');
    await this.visitTopic('btn1_mc', 'macro1', 'SectionMacro1MC', 'SectionJuegoAlimentacionMC', 'sapo', 'healthy food (macro1_assets loaded)');
    await this.visitTopic('btn4_mc', 'macro2', 'SectionMacro2MC', 'SectionJuegoHidratacionMC', 'hidratacion', 'hydration (macro2_assets loaded)');
  }

  // The last level at its fastest, five catches in a row, the field filled, then a bonus each
  // time the last one is over.
  async feedingBusiest() {
    await this.settle('SectionInicioMC');
    await this.open('mundo');
    await this.settle('SectionMundoMC');
    await this.open('macro1');
    await this.settle('SectionMacro1MC');
    await call(this.page, 'benchSkipInstructions', null);
    await this.open('juegoAlimentacion');
    await this.settle('SectionJuegoAlimentacionMC');
    await waitOnPage(this.page, (n) => Module.ccall('benchFeedingCatch', 'number', [], []) >= n, FEEDING_CATCHES);
    await this.untilTick((await this.ticks()) + 120);
    await call(this.page, 'benchFeedingBusiest', null);
    await this.untilTick((await this.ticks()) + FEEDING_WARMUP_TICKS);
    const feeding = await this.measure('feeding game, busiest moment', (from) => this.untilTick(from + FEEDING_TICKS));
    const onField = await call(this.page, 'benchFeedingOnField');
    feeding.note = onField < 0 ? 'the game ended meanwhile' : `up to ${onField} foods and clips on the field`;
    await call(this.page, 'benchStop', null);
  }

  // The runner on the presses planned from its level; the busiest stretch where the native run
  // found it (the same level, the same presses), and the whole game.
  async runner(from) {
    await this.settle('SectionInicioMC');
    await this.open('mundo');
    await this.settle('SectionMundoMC');
    await this.open('macro2');
    await this.settle('SectionMacro2MC');
    await call(this.page, 'benchSkipInstructions', null);
    await call(this.page, 'benchRunnerPlay', null);
    await this.open('juegoHidratacion');
    const frameAtLeast = (n) => waitOnPage(this.page, (f) => Module.ccall('benchRunnerFrame', 'number', [], []) >= f, n);
    await frameAtLeast(0);
    const whole = await this.mark();
    await frameAtLeast(from);
    await this.measure('runner, busiest stretch', () => frameAtLeast(from + RUNNER_STRETCH));
    await waitOnPage(this.page, () => Module.ccall('benchRunnerFrame', 'number', [], []) < 0, null, 5 * STEP_MS);
    const row = await this.addRow('runner, whole game', whole);
    row.note = (await call(this.page, 'benchRunnerWon')) ? 'won' : 'lost: the planned presses missed';
    await call(this.page, 'benchStop', null);
  }
}

// What the browser spends with no game, on a canvas of the game's size: a page that asks for every
// frame, as the game's loop does, and at the game's tick rate draws nothing, clears a WebGL canvas
// (the least a frame of the game's costs where it draws with WebGL) or puts a small square on a 2D
// canvas (the least with a 2D canvas); per tick.
const FLOORS = [
  ['(an empty page, every frame asked for)', ''],
  ['(a WebGL canvas cleared each tick)', `const gl = canvas.getContext('webgl2');
    draw = () => { gl.clearColor(Math.random(), 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); };`],
  ['(a 2D canvas, a 64 px square put each tick)', `const g = canvas.getContext('2d'); const square = g.createImageData(64, 64);
    draw = () => { square.data.fill(Math.random() * 255); g.putImageData(square, 10, 10); };`],
];

async function floor(browser, excluded, step, setUp) {
  const { context, page } = await newPage(browser);
  await page.setContent(`<canvas id="game" width="${deviceWidth}" height="${deviceHeight}"
    style="position:fixed;left:0;top:0;width:100%;height:100%"></canvas>
    <script>
      const canvas = document.getElementById('game');
      let draw = null;
      ${setUp}
      let next = performance.now();
      window.ticks = 0;
      window.drawn = 0;
      const frame = (now) => {
        if (now >= next) {
          next += 1000 / ${TICKS_PER_SECOND};
          ++window.ticks;
          if (draw) { draw(); ++window.drawn; }
        }
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    </script>`);
  await page.waitForTimeout(1000);
  const count = () => page.evaluate(() => [window.ticks, window.drawn]);
  const [ticksBefore, drawnBefore] = await count();
  const before = cpuByProcessKind(excluded);
  await page.waitForTimeout((REST_TICKS * 1000) / TICKS_PER_SECOND);
  const after = cpuByProcessKind(excluded);
  const [ticksAfter, drawnAfter] = await count();
  await context.close();
  const ticks = ticksAfter - ticksBefore;
  const kinds = Object.fromEntries(PROCESS_KINDS.map((kind) => [kind, (after[kind] - before[kind]) / ticks]));
  const fps = ((drawnAfter - drawnBefore) / ticks) * TICKS_PER_SECOND;
  return { step, ms: PROCESS_KINDS.reduce((sum, kind) => sum + kinds[kind], 0), kinds, fps };
}

// One part of the walk on a page of its own, as each native bench runs in a process of its own:
// nothing one left behind weighs on the next. Its rows.
async function onFreshPage(browser, url, excluded, part) {
  const { context, page } = await newPage(browser);
  const walk = new BrowserWalk(page, excluded);
  try {
    await page.goto(url);
    await part(walk);
  } catch (error) {
    const shot = path.join(site, '../bench-failed.png');
    await page.screenshot({ path: shot });
    throw new Error(`${error.message}\n(after the row "${walk.rows.at(-1)?.step}"; the page then: ${shot})`);
  } finally {
    await context.close();
  }
  return walk.rows;
}

async function browserRound(browser, shipped, bench, runnerFrom) {
  const excluded = [shipped.child.pid, bench.child.pid];
  const rows = [];
  for (const [step, setUp] of FLOORS) rows.push(await floor(browser, excluded, step, setUp));
  const visit = await firstVisit(browser, shipped.url);
  rows.push(...(await onFreshPage(browser, bench.url, excluded, (walk) => walk.screenWalk())));
  rows.push(...(await onFreshPage(browser, bench.url, excluded, (walk) => walk.feedingBusiest())));
  rows.push(...(await onFreshPage(browser, bench.url, excluded, (walk) => walk.runner(runnerFrom))));
  return { ...visit, rows };
}

// --- the table ---------------------------------------------------------------------------------

const median = (values) => {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The k-th row of a step's name in one run beside the k-th of the same name in the other.
function pairRows(browserRounds, nativeRounds) {
  const seen = new Map();
  return browserRounds[0].rows.map((row, index) => {
    const k = seen.get(row.step) || 0;
    seen.set(row.step, k + 1);
    const nth = (rows) => rows.filter((r) => r.step === row.step)[k];
    return {
      step: row.step,
      browser: median(browserRounds.map((r) => r.rows[index].ms)),
      kinds: Object.fromEntries(PROCESS_KINDS.map((kind) => [kind, median(browserRounds.map((r) => r.rows[index].kinds[kind]))])),
      native: median(nativeRounds.map((r) => nth(r.rows)?.ms)),
      fps: median(browserRounds.map((r) => r.rows[index].fps)),
      nativeFps: median(nativeRounds.map((r) => nth(r.rows)?.fps)),
      drawn: median(browserRounds.map((r) => r.rows[index].drawn)),
      nativeDrawn: median(nativeRounds.map((r) => nth(r.rows)?.drawn)),
      notes: [...new Set(browserRounds.map((r) => r.rows[index].note).filter(Boolean))].join('; '),
      profile: browserRounds.at(-1).rows[index].profile,
    };
  });
}

// Per row: CPU per tick of both and their ratio, the frames each presented per second and the
// share of the screen a frame drew on average, what the browser's processes spent per tick by
// kind, and what its GPU process spent per frame presented.
function printTable(pairs) {
  const cell = (v, width = 9, digits = 2) => (Number.isFinite(v) ? v.toFixed(digits) : '-').padStart(width);
  console.log('\nCPU per tick (ms), medians; browser: all its processes; native: game thread + the rest');
  console.log(`  ${''.padEnd(42)}${'browser'.padStart(9)}${'native'.padStart(9)}${'ratio'.padStart(8)}    ` +
    `${'frames/s'.padStart(15)}${'drawn %'.padStart(15)}   ${PROCESS_KINDS.map((k) => k.padStart(9)).join('')}${'gpu/frame'.padStart(11)}`);
  console.log(`  ${''.padEnd(72)}${'browser native'.padStart(15)}${'browser native'.padStart(15)}`);
  for (const p of pairs) {
    const ratio = p.browser / p.native;
    const ratioText = Number.isFinite(ratio) ? `${ratio.toFixed(1)}x` : '-';
    const mark = ratio > 2 ? ' >2x' : '';
    const gpuPerFrame = p.fps > 0 ? (p.kinds.gpu * TICKS_PER_SECOND) / p.fps : NaN;
    console.log(`  ${p.step.padEnd(42)}${cell(p.browser)}${cell(p.native)}${ratioText.padStart(8)}${mark.padEnd(4)}` +
      `${cell(p.fps, 8, 1)}${cell(p.nativeFps, 7, 1)}${cell(p.drawn, 8, 1)}${cell(p.nativeDrawn, 7, 1)}   ` +
      `${PROCESS_KINDS.map((k) => cell(p.kinds[k])).join('')}${cell(gpuPerFrame, 11)}${p.notes ? `   ${p.notes}` : ''}`);
  }
}

function printProfiles(pairs) {
  for (const p of pairs.filter((pair) => pair.profile && pair.browser > 2 * pair.native)) {
    console.log(`\n${p.step.trim()}: the page's main thread, most self time (${p.profile.totalMs.toFixed(0)} ms sampled)`);
    for (const entry of p.profile.top) console.log(`  ${entry.ms.toFixed(1).padStart(8)} ms  ${entry.percent.toFixed(1).padStart(5)} %  ${entry.name}`);
  }
}

const shipped = await serve(site);
const bench = await serve(benchSite);
const browser = await launchBrowser();
const loadBefore = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const nativeRounds = [];
const browserRounds = [];
try {
  for (let round = 0; round < ROUNDS; ++round) {
    const native = await nativeRound();
    nativeRounds.push(native);
    browserRounds.push(await browserRound(browser, shipped, bench, native.runnerFrom));
    console.error(`round ${round + 1} of ${ROUNDS} done`);
  }
} finally {
  await browser.close();
  shipped.child.kill();
  bench.child.kill();
}
const loadAfter = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');

const mb = (n) => (n / 1e6).toFixed(2);
console.log(`${cssWidth} x ${cssHeight} CSS px at ${scale}: ${deviceWidth} x ${deviceHeight} device px; ${ROUNDS} rounds;` +
  ` native renderer: ${nativeRounds[0].renderer}; load average ${loadBefore} before, ${loadAfter} after`);
const fetched = siteSizes(site, browserRounds[0].fetched);
const whole = siteSizes(site, fs.readdirSync(site));
for (const [what, size] of [['to the start screen', fetched], ['first visit in all (with the offline copy)', whole]]) {
  console.log(`${what}: ${size.count} files, ${mb(size.served)} MB as served, ${mb(size.compressed)} MB gzip-compressed`);
}
console.log(`navigation to first frame: ${median(browserRounds.map((r) => r.firstFrameMs))} ms` +
  ` (native: process start to first frame ${median(nativeRounds.map((r) => r.firstFrameMs)).toFixed(0)} ms);` +
  ` to the start screen: ${median(browserRounds.map((r) => r.startScreenMs))} ms` +
  ` (each round: ${browserRounds.map((r) => `${r.firstFrameMs}/${r.startScreenMs}`).join(', ')})`);
const pairs = pairRows(browserRounds, nativeRounds);
printTable(pairs);
printProfiles(pairs);
