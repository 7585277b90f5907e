// What the page does for the game as a phone's browser runs it: the display's pixels, sound and
// full screen from the first touch, fingers, the back gesture, a hidden page and a turned phone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  SHAPES, shareSite, openGame, devtools, inPage, where, waitShown, waitGone,
  waitSettled, centre, shoot, tapUntil, reachStart, reachWorldMap, startGameFrom, textOf,
} from './site.mjs';

const shared = shareSite();

async function withGame(shape, name, body, prepare) {
  const game = await openGame(shared.browser, shared.server.url, shape, { name, prepare });
  try {
    await body(game.page);
  } finally {
    await game.close();
  }
}

// Fingers ({x, y, id}) going down, moving or coming up, as the touch screen reports them.
async function touch(page, type, fingers) {
  await (await devtools(page)).send('Input.dispatchTouchEvent', { type, touchPoints: fingers });
}

async function canvasPixels(page) {
  return inPage(page, () => [Module.canvas.width, Module.canvas.height]);
}

// A press that was taken shows at once: the curtain starts closing over the screen.
async function assertNotPressed(page, button, why) {
  await page.waitForTimeout(1500);
  assert.ok(await where(page, button), why);
  assert.ok(!(await where(page, 'section_transition_mc')), `${why}: no screen change began`);
}

// Headless chromium plays sound at once; a phone's browser holds a page's sound until a gesture
// lets it go, and the start of a touch is none.
function holdSoundUntilAGesture(page) {
  return page.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        super.suspend();
      }

      resume() {
        return navigator.userActivation.isActive ? super.resume() : Promise.resolve();
      }
    };
  });
}

// A phone's browser lets a full-screen page keep the screen turned; headless chromium has no
// screen to turn, so the page's asks are noted instead.
function noteOrientationLocks(page) {
  return page.addInitScript(() => {
    window.orientationLocks = [];
    screen.orientation.lock = (orientation) => {
      window.orientationLocks.push([orientation, !!document.fullscreenElement]);
      return Promise.resolve();
    };
  });
}

test('phone: the canvas has the display\'s pixels; the first tap starts the sound, takes the whole screen and keeps it landscape', async () => {
  await withGame('phone', 'phone_first_touch', async (page) => {
    const { viewport: { width, height }, deviceScaleFactor } = SHAPES.phone;
    await reachStart(page);
    const [w, h] = await canvasPixels(page);
    assert.ok(Math.abs(w - width * deviceScaleFactor) < 1 && Math.abs(h - height * deviceScaleFactor) < 1,
      `the canvas is ${w} x ${h} pixels for ${width} x ${height} at ${deviceScaleFactor}`);

    const state = () => inPage(page, () => [Module.SDL2.audioContext.state, !!document.fullscreenElement]);
    assert.deepEqual(await state(), ['suspended', false], 'no sound and no full screen before a gesture');
    await page.touchscreen.tap(width / 2, height - 10);
    await page.waitForTimeout(300);
    assert.deepEqual(await state(), ['running', true], 'sound and full screen after the first tap');
    assert.deepEqual(await inPage(page, () => window.orientationLocks), [['landscape', true]],
      'once in full screen, the screen is kept landscape');
  }, (page) => Promise.all([holdSoundUntilAGesture(page), noteOrientationLocks(page)]));
});

test('phone: a second finger does not press, and a finger that slides off a button does not press it', async () => {
  await withGame('phone', 'phone_fingers', async (page) => {
    const { height } = SHAPES.phone.viewport;
    await reachStart(page);
    const jugar = await waitSettled(page, 'btnJugar_mc');
    const first = { x: 40, y: height - 40, id: 0 };
    const second = { ...centre(jugar), id: 1 };

    // The second finger comes up on JUGAR while the first is still down.
    await touch(page, 'touchStart', [first]);
    await touch(page, 'touchStart', [first, second]);
    await touch(page, 'touchEnd', [second]);
    await touch(page, 'touchEnd', [first]);
    await assertNotPressed(page, 'btnJugar_mc', 'a second finger left JUGAR unpressed');

    const finger = { ...centre(jugar), id: 0 };
    const below = jugar.y + jugar.h + 40;
    await touch(page, 'touchStart', [finger]);
    for (let step = 1; step <= 5; ++step) {
      await touch(page, 'touchMove', [{ ...finger, y: finger.y + ((below - finger.y) * step) / 5 }]);
    }
    await touch(page, 'touchEnd', [{ ...finger, y: below }]);
    await assertNotPressed(page, 'btnJugar_mc', 'a finger that slid off left JUGAR unpressed');

    await tapUntil(page, 'btnJugar_mc', 'btn1_mc');
  });
});

test('tablet: the back gesture does what the header\'s back arrow does, and never leaves the game', async () => {
  await withGame('tablet', 'tablet_back', async (page) => {
    await reachWorldMap(page);
    await tapUntil(page, 'btn1_mc', 'btnJuego_mc');
    await waitGone(page, 'section_transition_mc');  // the back arrow takes presses once it is uncovered
    await inPage(page, () => { window.sameGame = true; });
    await inPage(page, () => history.back());
    await waitShown(page, 'btn1_mc');
    await waitGone(page, 'btnJuego_mc');
    await waitGone(page, 'section_transition_mc');
    await shoot(page, 'tablet_50_back_to_map');

    await startGameFrom(page, 'btn1_mc');
    await inPage(page, () => history.back());
    await page.waitForTimeout(1500);
    assert.ok(!(await where(page, 'section_transition_mc')), 'the game, without a back arrow, stays');
    await page.touchscreen.tap(640, 200);
    await waitShown(page, 'lengua_mc', 2000);
    assert.equal(await inPage(page, () => window.sameGame === true && Module.calledRun), true, 'the page stayed');
  });
});

// A page the child leaves for another tab: the browser says it is hidden, then stops its frames.
async function hidePage(page, hidden) {
  const session = await devtools(page);
  if (!hidden) await session.send('Page.setWebLifecycleState', { state: 'active' });
  await inPage(page, (state) => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    Object.defineProperty(document, 'hidden', { value: state === 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden ? 'hidden' : 'visible');
  if (hidden) await session.send('Page.setWebLifecycleState', { state: 'frozen' });
}

test('phone: a page hidden mid-game pauses the feeding game as a lost focus does; shown again, it plays on', async () => {
  await withGame('phone', 'phone_hidden', async (page) => {
    const { width, height } = SHAPES.phone.viewport;
    await reachWorldMap(page);
    await startGameFrom(page, 'btn1_mc');
    await hidePage(page, true);
    await page.waitForTimeout(2000);
    await hidePage(page, false);
    await waitSettled(page, 'windowsCover_mc');
    await shoot(page, 'phone_60_hidden_paused');

    await page.waitForTimeout(1000);  // the pause window listens once it is open
    await page.touchscreen.tap(width / 2, height / 4);
    await waitGone(page, 'windowsCover_mc');
    assert.ok(!(await where(page, 'lengua_mc'))?.w, 'the press that closed the pause did not reach the game');
    await page.touchscreen.tap(width / 2, height / 4);
    await waitShown(page, 'lengua_mc', 2000);
  });
});

test('phone: turned to portrait mid-game, the game lays itself out for the new shape and loses nothing', async () => {
  await withGame('phone', 'phone_turned', async (page) => {
    const { viewport: { width, height }, deviceScaleFactor } = SHAPES.phone;
    await reachWorldMap(page);
    await startGameFrom(page, 'btn1_mc');
    await page.touchscreen.tap(width / 2, height / 4);
    await waitShown(page, 'lengua_mc', 2000);
    await page.waitForTimeout(1500);

    for (const [w, h, name] of [[height, width, 'portrait'], [width, height, 'landscape']]) {
      const points = await textOf(page, 'puntos_mc/puntos_txt');
      assert.match(points, /^\d+$/);
      await page.setViewportSize({ width: w, height: h });
      await page.waitForTimeout(1000);
      await shoot(page, `phone_70_turned_${name}`);
      const [cw, ch] = await canvasPixels(page);
      assert.ok(Math.abs(cw - w * deviceScaleFactor) < 1 && Math.abs(ch - h * deviceScaleFactor) < 1,
        `${name}: the canvas is ${cw} x ${ch} pixels`);
      for (const part of ['puntos_mc', 'vidas_mc', 'btnConfig_mc']) {
        const box = await waitShown(page, part);
        assert.ok(box.x >= -1 && box.y >= -1 && box.x + box.w <= w + 1 && box.y + box.h <= h + 1,
          `${name}: ${part} is on the screen (${JSON.stringify(box)})`);
      }
      const lives = await where(page, 'vidas_mc');
      assert.ok(lives.x + lives.w > w - 80, `${name}: the lives keep to the right edge`);
      assert.equal(await textOf(page, 'puntos_mc/puntos_txt'), points, `${name}: the points stay`);
      assert.ok(!(await where(page, 'windowsCover_mc')) && !(await where(page, 'section_transition_mc')),
        `${name}: the game goes on, no window and no screen change`);
      await page.touchscreen.tap(w / 2, h / 3);
      await waitShown(page, 'lengua_mc', 2000);
      await page.waitForTimeout(1500);
    }
  });
});
