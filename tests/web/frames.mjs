// The canvas against the snapshot tool's frames, pixel for pixel: the start
// frame at several sizes and pixel ratios, the map view, a pose reached by
// held arrow keys, and the start frame again after Enter.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { openPage, pageForSuite, pose, settle } from './support/browser.mjs';
import { canvasFrame, frameDifference, snapshot, snapshotPose } from './support/frames.mjs';

async function assertFrame(page, expected) {
  await settle(page);
  const difference = frameDifference(await canvasFrame(page), await snapshot(expected));
  assert.equal(difference, null, `frame ${JSON.stringify(expected)}`);
}

// Holds `key` down for about `ms` and gives the pose once it has settled,
// with the time the key was down at most (ms, as this side saw it).
async function hold(page, key, ms) {
  const start = performance.now();
  await page.keyboard.press(key, { delay: ms });
  const held = performance.now() - start;
  await settle(page);
  return { reached: await pose(page), held };
}

// The key timer ticks every 20 ms of real time: never more often.
function assertTickRate(count, held) {
  assert.ok(count <= Math.ceil(held / 20) + 1, `${count} ticks while the key was down for ${held.toFixed(0)} ms`);
}

// The ticks list that takes the snapshot tool from `prefix` to the pose the
// page shows, with some number of `key` ticks more: that number estimated
// from what one tick does, then tried on either side.
async function ticksToPose(prefix, key, target) {
  const withMore = n => [...prefix, ...Array(n).fill(key)];
  const start = await snapshotPose(withMore(0).join(','));
  const one = await snapshotPose(withMore(1).join(','));
  const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y) + Math.abs(a.angle - b.angle);
  const estimate = Math.round(distance(target, start) / distance(one, start));
  for (const n of [0, -1, 1, -2, 2, -3, 3].map(d => estimate + d).filter(n => n >= 0)) {
    const reached = await snapshotPose(withMore(n).join(','));
    if (reached.x === target.x && reached.y === target.y && reached.angle === target.angle) return withMore(n);
  }
  assert.fail(`no number of ${key} ticks near ${estimate} after ${prefix.length} others reaches ` +
    JSON.stringify(target));
}

export default function suites() {
  describe('frames', () => {
    describe('the start frame follows the viewport', () => {
      const session = pageForSuite();

      for (const [width, height] of [[503, 380], [641, 479], [1, 1], [1280, 720], [37, 600], [503, 380]]) {
        it(`${width}x${height}`, async () => {
          await session.page.setViewportSize({ width, height });
          await assertFrame(session.page, { width, height });
          const layout = await session.page.evaluate(() => {
            const box = document.getElementById('board').getBoundingClientRect();
            const root = document.documentElement;
            return { box: [box.left, box.top, box.width, box.height], scrolls: [root.scrollWidth, root.scrollHeight] };
          });
          assert.deepEqual(layout, { box: [0, 0, width, height], scrolls: [width, height] },
            'the canvas covers the viewport exactly, and nothing scrolls');
        });
      }
    });

    describe('device pixels: CSS pixels times the pixel ratio, rounded', () => {
      for (const [width, height, ratio] of [[320, 240, 2], [251, 190, 2], [503, 380, 1.5], [641, 479, 1.25]]) {
        const device = [Math.round(width * ratio), Math.round(height * ratio)];
        it(`${width}x${height} CSS pixels at ${ratio} are ${device.join('x')} device pixels`, async () => {
          const { context, page } = await openPage({ viewport: { width, height }, deviceScaleFactor: ratio });
          try {
            const size = await page.evaluate(() => {
              const canvas = document.getElementById('board');
              return [canvas.width, canvas.height];
            });
            assert.deepEqual(size, device);
            await assertFrame(page, { width: device[0], height: device[1] });
          } finally {
            await context.close();
          }
        });
      }
    });

    // As when the window moves to a screen of another pixel ratio, or is zoomed.
    describe('the canvas follows a change of the pixel ratio', () => {
      const changes = [
        { name: 'alone', width: 503, height: 380, ratio: 2 },
        { name: 'with the CSS size, as a zoom does', width: 402, height: 304, ratio: 1.25 },
      ];
      for (const { name, width, height, ratio } of changes) {
        it(name, async () => {
          const { context, page } = await openPage({ viewport: { width: 503, height: 380 } });
          try {
            const cdp = await context.newCDPSession(page);
            const metrics = { width, height, deviceScaleFactor: ratio, mobile: false };
            await cdp.send('Emulation.setDeviceMetricsOverride', metrics);
            await page.waitForFunction(r => window.devicePixelRatio === r, ratio);
            await assertFrame(page, { width: Math.round(width * ratio), height: Math.round(height * ratio) });
          } finally {
            await context.close();
          }
        });
      }
    });

    describe('keys change the frame as on the desktop', () => {
      const session = pageForSuite({ viewport: { width: 641, height: 479 } });
      const size = { width: 641, height: 479 };

      it('Space shows the map view with its readout, and back', async () => {
        const { page } = session;
        await page.keyboard.press(' ');
        await settle(page);
        const view3D = await page.evaluate(() => window.raycaster.view3D());
        const map = await canvasFrame(page);
        await page.keyboard.press(' ');
        await settle(page);
        assert.equal(view3D, false);
        assert.equal(frameDifference(map, await snapshot({ ...size, view: 'map' })), null, 'the map view');
        assert.equal(await page.evaluate(() => window.raycaster.view3D()), true);
        await assertFrame(page, size);
      });

      let ticks;
      it('held Right turns to the pose of as many key ticks', async () => {
        const { reached, held } = await hold(session.page, 'ArrowRight', 400);
        ticks = await ticksToPose([], 'R', reached);
        assert.ok(ticks.length >= 2, `only ${ticks.length} ticks in 400 ms`);
        assertTickRate(ticks.length, held);
        await assertFrame(session.page, { ...size, ticks: ticks.join(',') });
      });

      it('held Up then walks on from there', async () => {
        assert.ok(ticks, 'needs the turn before');
        const turned = ticks.length;
        const { reached, held } = await hold(session.page, 'ArrowUp', 400);
        ticks = await ticksToPose(ticks, 'U', reached);
        assertTickRate(ticks.length - turned, held);
        await assertFrame(session.page, { ...size, ticks: ticks.join(',') });
      });

      it('Space shows the map view of that pose', async () => {
        assert.ok(ticks, 'needs the walk before');
        await session.page.keyboard.press(' ');
        await settle(session.page);
        const map = await canvasFrame(session.page);
        await session.page.keyboard.press(' ');
        assert.equal(frameDifference(map, await snapshot({ ...size, ticks: ticks.join(','), view: 'map' })), null);
      });

      it('Enter gives the start frame again', async () => {
        await session.page.keyboard.press('Enter');
        await assertFrame(session.page, size);
      });
    });
  });
}
