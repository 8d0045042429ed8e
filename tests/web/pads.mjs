// Game controllers in the page: a pad of the standard layout made up in the
// page's navigator.getGamepads, mapped as on the desktop (the d-pad and the
// left stick as the arrows, with the desktop's dead zone; South as Space,
// Start as Enter, Back as F11).
import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, it } from 'node:test';
import { openContext, pose, settle, waitForFrames } from './support/browser.mjs';
import { pageUrl } from './support/paths.mjs';

// Before the page's own scripts: one pad at rest, and a record of the full-screen requests.
function fakePad() {
  window.fakePad = {
    id: 'made-up pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => [window.fakePad, null] });
  window.fullScreenRequests = 0;
  Element.prototype.requestFullscreen = function() {
    ++window.fullScreenRequests;
    return Promise.resolve();
  };
}

// Sets buttons (by the standard layout's index) and axes on the pad for a while, then puts it back at rest.
async function holdOnPad(page, { buttons = [], axes = {} }, time = 250) {
  const set = (down, values) => page.evaluate(([down, values, buttons]) => {
    for (const b of buttons) window.fakePad.buttons[b] = { pressed: down, touched: down, value: down ? 1 : 0 };
    for (const [axis, value] of Object.entries(values)) window.fakePad.axes[axis] = value;
  }, [down, values, buttons]);
  await set(true, axes);
  await page.waitForTimeout(time);
  await set(false, Object.fromEntries(Object.keys(axes).map(axis => [axis, 0])));
  await settle(page);
}

export default function suites() {
  describe('game controllers', () => {
    let session;
    before(async () => {
      session = await openContext();
      await session.page.addInitScript(fakePad);
      await session.page.goto(pageUrl('raycaster.html'));
      await waitForFrames(session.page, 1);
    });
    after(() => session.context.close());
    // Each case from the start pose, facing up the map, in the first-person view.
    beforeEach(async () => {
      await session.page.keyboard.press('Enter');
      if (!(await session.page.evaluate(() => window.raycaster.view3D()))) await session.page.keyboard.press(' ');
      await settle(session.page);
    });

    const turned = (from, to) => Math.sign(to.angle - from.angle);
    const walked = (from, to) => Math.sign(to.y - from.y);  // up the map is less y
    const moves = [
      { name: 'the d-pad up walks forward', hold: { buttons: [12] }, walk: -1, turn: 0 },
      { name: 'the d-pad down walks back', hold: { buttons: [13] }, walk: 1, turn: 0 },
      { name: 'the d-pad left turns left', hold: { buttons: [14] }, walk: 0, turn: -1 },
      { name: 'the d-pad right turns right', hold: { buttons: [15] }, walk: 0, turn: 1 },
      { name: 'the left stick up walks forward', hold: { axes: { 1: -1 } }, walk: -1, turn: 0 },
      { name: 'the left stick left turns left', hold: { axes: { 0: -0.8 } }, walk: 0, turn: -1 },
      { name: 'the left stick right and down turns right and walks back', hold: { axes: { 0: 0.5, 1: 0.5 } },
        walk: 1, turn: 1 },
      { name: 'the left stick inside the dead zone does nothing', hold: { axes: { 0: 0.24, 1: -0.24 } }, walk: 0, turn: 0 },
      { name: 'the right stick does nothing', hold: { axes: { 2: 1, 3: -1 } }, walk: 0, turn: 0 },
    ];
    for (const c of moves) {
      it(c.name, async () => {
        const { page } = session;
        const start = await pose(page);
        await holdOnPad(page, c.hold);
        const end = await pose(page);
        assert.deepEqual([walked(start, end), turned(start, end)], [c.walk, c.turn], JSON.stringify([start, end]));
        // Let go, it stays.
        await page.waitForTimeout(100);
        assert.deepEqual(await pose(page), end, 'the player moves on after the pad is let go');
      });
    }

    it('South switches to the map and back, once a press', async () => {
      const { page } = session;
      await holdOnPad(page, { buttons: [0] }, 300);
      assert.equal(await page.evaluate(() => window.raycaster.view3D()), false, 'South shows the map');
      await holdOnPad(page, { buttons: [0] }, 100);
      assert.equal(await page.evaluate(() => window.raycaster.view3D()), true, 'South again shows the first-person view');
    });

    it('Start reloads the map and goes back to the start', async () => {
      const { page } = session;
      const start = await pose(page);
      await holdOnPad(page, { buttons: [12, 15] });
      assert.notDeepEqual(await pose(page), start, 'the d-pad moved the player');
      await holdOnPad(page, { buttons: [9] }, 100);
      assert.deepEqual(await pose(page), start);
    });

    it('Back asks for the full screen, once a press', async () => {
      const { page } = session;
      const before = await page.evaluate(() => window.fullScreenRequests);
      await holdOnPad(page, { buttons: [8] }, 300);
      assert.equal(await page.evaluate(() => window.fullScreenRequests), before + 1);
    });

    it('a pad held while the page is hidden is let go', async () => {
      const { page } = session;
      await page.evaluate(() => { window.fakePad.buttons[12] = { pressed: true, touched: true, value: 1 }; });
      try {
        await page.evaluate(() => Object.defineProperty(document, 'hidden', { configurable: true, get: () => true }));
        await settle(page);
        const hidden = await pose(page);
        await page.waitForTimeout(200);
        await settle(page);
        assert.deepEqual(await pose(page), hidden, 'the player walks while the page is hidden');
      } finally {
        await page.evaluate(() => {
          delete document.hidden;
          window.fakePad.buttons[12] = { pressed: false, touched: false, value: 0 };
        });
      }
    });
  });
}
