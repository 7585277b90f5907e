// The built site in Debian's chromium, at a phone's shape and a tablet's, on the local server:
// from the loading screen to both games, saving across a reload and playing offline.
// Screenshots go to $WEB_SHOTS (default: <site>/../shots).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  SHAPES, LOAD_MS, shareSite, startServer, stopServer, openGame, where, waitShown, waitGone, shoot,
  tapUntil, reachStart, startGameFrom, readFile, savesStored, inPage,
} from './site.mjs';

const shared = shareSite();

async function reachWorldMap(page, shape) {
  await waitShown(page, 'percent_mc', LOAD_MS);
  await shoot(page, `${shape}_01_loading`);
  await reachStart(page);
  await waitGone(page, 'section_transition_mc');
  await shoot(page, `${shape}_02_inicio`);
  await tapUntil(page, 'btnJugar_mc', 'btn1_mc');
  await waitGone(page, 'section_transition_mc');
  await shoot(page, `${shape}_03_mundo`);
}

// The game's own record of its ticks, by its clock (see webTickReport).
async function tickReport(page) {
  return JSON.parse(await inPage(page, () => Module.ccall('webTickReport', 'string', [], [])));
}

// Packages are taken apart on the loop a share at a time. How long a share takes is a figure of
// the machine, printed here and by the bench, not asserted: the share's budget is tested on the
// manual clock by the native package loader's tests.
async function assertPackagesSliced(page, what) {
  const report = await tickReport(page);
  console.log(`${what}: ${JSON.stringify(report)}`);
  assert.ok(report.packageSlices > 0, `${what}: the packages were taken apart on the loop`);
}

// The save file once the runner has counted a game, read as the game wrote it.
async function runnerCounted(page, timeout = 45000) {
  const start = Date.now();
  for (;;) {
    const text = await readFile(page);
    const saved = text ? JSON.parse(text) : {};
    if (Number(saved.totGamesHidratacion) >= 1) return saved;
    if (Date.now() - start > timeout) throw new Error(`the run did not end within ${timeout} ms: ${text}`);
    await page.waitForTimeout(250);
  }
}

for (const shape of Object.keys(SHAPES)) {
  test(`${shape}: loading, start screen, world map, both games, saving, offline`, async () => {
    const { width, height } = SHAPES[shape].viewport;
    const { page, close } = await openGame(shared.browser, shared.server.url, shape);
    try {
      await reachWorldMap(page, shape);
      assert.ok(!(await where(page, 'btnJugar_mc')), 'the start screen is gone');
      await assertPackagesSliced(page, `${shape}, start`);

      await startGameFrom(page, 'btn1_mc');
      await shoot(page, `${shape}_10_feeding`);
      const tongue = await where(page, 'lengua_mc');
      assert.ok(!tongue || tongue.w === 0, 'the tongue waits for a tap');
      await page.touchscreen.tap(width / 2, height / 4);
      await waitShown(page, 'lengua_mc', 2000);
      await shoot(page, `${shape}_11_feeding_tongue`);
      await assertPackagesSliced(page, `${shape}, feeding game`);

      await page.goto(shared.server.url);
      await reachWorldMap(page, shape);
      // At once: the first platform ends a few seconds into the run.
      await startGameFrom(page, 'btn4_mc');
      const standing = await waitShown(page, 'personajeHolder_mc');
      await page.touchscreen.tap(width / 2, height / 2);
      let highest = standing.y;
      for (let sample = 0; sample < 12; ++sample) {
        await page.waitForTimeout(50);
        highest = Math.min(highest, (await waitShown(page, 'personajeHolder_mc')).y);
      }
      await shoot(page, `${shape}_21_runner`);
      assert.ok(highest < standing.y - 5, `the puma rose (${standing.y} -> ${highest})`);
      await assertPackagesSliced(page, `${shape}, runner`);

      // The run ends by itself (the puma falls or the clock runs out) and keeps its score as the
      // best; then away from it, so that nothing writes between reading the file and reloading.
      const saved = await runnerCounted(page);
      assert.ok(saved.scoreHidratacion > 0, `the run's points are the best score (${JSON.stringify(saved)})`);
      await page.goto(shared.server.url);
      await reachWorldMap(page, shape);
      await savesStored(page);
      const file = await readFile(page);
      await page.reload();
      await reachStart(page);
      assert.equal(await readFile(page), file, 'the save file survived the reload');
      assert.equal(JSON.parse(file).scoreHidratacion, saved.scoreHidratacion, 'and the best score with it');

      await stopServer(shared.server);
      shared.server = null;
      await page.reload();
      await reachStart(page);
      await shoot(page, `${shape}_30_offline`);
    } finally {
      shared.server ??= await startServer();
      await close();
    }
  });
}
