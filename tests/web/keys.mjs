// Keys in the browser: W, A, S and D by their place on the keyboard, held
// keys are let go when the page loses focus or is
// hidden, the arrows and Space never scroll an embedding page, the browser's
// own shortcuts pass, and a click on the canvas gives the keys back.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openContext, openPage, pageForSuite, pose, settle, waitForFrames } from './support/browser.mjs';
import { pageUrl } from './support/paths.mjs';
import { scratchFile } from './support/frames.mjs';

// Asserts that the player stands still over a few frames and some time.
async function assertStill(target, what) {
  await settle(target);
  const before = await pose(target);
  await target.waitForTimeout(250);
  await settle(target);
  assert.deepEqual(await pose(target), before, what);
}

async function assertWalks(target, what) {
  const before = await pose(target);
  await target.waitForTimeout(200);
  await settle(target);
  assert.notDeepEqual(await pose(target), before, what);
}

// Holds ArrowUp on the page's keyboard through body, and lets it go whatever happens.
async function holdingArrowUp(page, body) {
  await page.keyboard.down('ArrowUp');
  try {
    await body();
  } finally {
    await page.keyboard.up('ArrowUp');
  }
}

// A click on the canvas in target (the page or its frame) gives the keys back.
async function assertClickGivesKeysBack(page, target) {
  await target.click('#board');
  await holdingArrowUp(page, () => assertWalks(target, 'ArrowUp held after the click walks'));
}

// Holds a key given by its place (code) and what the layout makes of it (key), as the page sees it.
async function holdByPlace(page, code, key, time = 250) {
  const send = type => page.evaluate(([type, code, key]) => window.dispatchEvent(new KeyboardEvent(type, { code, key })),
    [type, code, key]);
  await send('keydown');
  await page.waitForTimeout(time);
  await send('keyup');
  await settle(page);
}

export default function suites() {
  describe('keys', () => {
    describe('W, A, S and D by their place on the keyboard, whatever the layout', () => {
      const session = pageForSuite();
      const cases = [
        { code: 'KeyW', key: 'w', walk: -1, turn: 0 },
        { code: 'KeyS', key: 's', walk: 1, turn: 0 },
        { code: 'KeyA', key: 'a', walk: 0, turn: -1 },
        { code: 'KeyD', key: 'd', walk: 0, turn: 1 },
        { code: 'KeyW', key: 'z', walk: -1, turn: 0 },  // French AZERTY
        { code: 'KeyA', key: 'q', walk: 0, turn: -1 },
        { code: 'KeyZ', key: 'w', walk: 0, turn: 0 },  // where AZERTY has its W
        { code: 'KeyQ', key: 'a', walk: 0, turn: 0 },
      ];
      for (const c of cases) {
        it(`${c.code} typing '${c.key}' ${c.walk ? 'walks' : c.turn ? 'turns' : 'does nothing'}`, async () => {
          const { page } = session;
          await page.keyboard.press('Enter');
          await settle(page);
          const start = await pose(page);
          await holdByPlace(page, c.code, c.key);
          const end = await pose(page);
          // Up the map is less y; a turn to the right a greater angle.
          assert.deepEqual([Math.sign(end.y - start.y), Math.sign(end.angle - start.angle)], [c.walk, c.turn],
            JSON.stringify([start, end]));
        });
      }
    });

    describe('a held key is let go', () => {
      const session = pageForSuite();

      const losses = {
        'when the window loses focus': () => window.dispatchEvent(new FocusEvent('blur')),
        'when the page is hidden': () => {
          Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
          document.dispatchEvent(new Event('visibilitychange'));
          delete document.visibilityState;
          delete document.hidden;
        },
      };
      for (const [name, lose] of Object.entries(losses)) {
        it(`${name}, and a click on the canvas gives the keys back`, async () => {
          const { page } = session;
          await page.click('#board');
          await holdingArrowUp(page, async () => {
            await assertWalks(page, 'ArrowUp held walks');
            await page.evaluate(lose);
            await assertStill(page, 'the player walks on after the loss');
          });
          await assertClickGivesKeysBack(page, page);
        });
      }
    });

    describe('the browser keeps its own keys', () => {
      let session;
      before(async () => {
        session = await openPage();
        await session.page.evaluate(() => {
          window.seen = [];
          window.addEventListener('keydown', e => window.seen.push([e.key, e.defaultPrevented]));
        });
      });
      after(() => session.context.close());

      const cases = [
        ['ArrowLeft', true], ['ArrowRight', true], ['ArrowUp', true], ['ArrowDown', true], ['Space', true],
        ['F5', false], ['Control+r', false], ['Control+w', false], ['Control+t', false], ['F12', false],
        ['Control+Shift+I', false], ['Control+=', false], ['Control+-', false], ['Control+0', false],
        ['PageDown', false], ['a', false], ['Alt+ArrowLeft', false], ['Alt+ArrowRight', false],
      ];
      for (const [keys, prevented] of cases) {
        it(`${keys} ${prevented ? 'is kept from the browser' : 'reaches the browser'}`, async () => {
          const { page } = session;
          await page.evaluate(() => { window.seen = []; });
          await page.keyboard.press(keys);
          const seen = await page.evaluate(() => window.seen);
          // Modifiers come first, each a keydown of its own that the page leaves alone.
          const expected = keys.split('+').map((key, i, all) => [key, i === all.length - 1 && prevented]);
          assert.deepEqual(seen.map(([key, was]) => [key === ' ' ? 'Space' : key, was]), expected);
        });
      }
    });

    describe('in an iframe of a taller page', () => {
      let session;
      let game;
      // Scrolling is animated: wait for it to have begun before looking.
      const parentScroll = async () => {
        await session.page.waitForTimeout(300);
        return session.page.evaluate(() => window.scrollY);
      };
      before(async () => {
        const parent = scratchFile('parent.html', `<!doctype html><html><body style="margin:0">
          <button id="outside">outside</button>
          <iframe id="game" src="${pageUrl('raycaster.html')}" style="display:block;width:400px;height:300px;border:0"></iframe>
          <div style="height:5000px"></div></body></html>`);
        session = await openContext();
        await session.page.goto(`file://${parent}`);
        game = session.page.frames().find(f => f.url().endsWith('/raycaster.html'));
        assert.ok(game, 'the iframe holds the page');
        await waitForFrames(game, 1);
      });
      after(() => session.context.close());

      it('the arrows and Space move the player and never scroll the parent', async () => {
        await game.click('#board');
        const start = await pose(game);
        for (const key of ['ArrowDown', 'ArrowRight', ' ', ' ']) {
          await session.page.keyboard.press(key, { delay: 100 });
        }
        await settle(game);
        assert.notDeepEqual(await pose(game), start, 'the keys reached the game');
        assert.equal(await parentScroll(), 0);
      });

      it('focus leaving the iframe lets go of a held key, and a click gives the keys back', async () => {
        const { page } = session;
        await game.click('#board');
        await holdingArrowUp(page, async () => {
          await assertWalks(game, 'ArrowUp held walks');
          await page.focus('#outside');
          await assertStill(game, 'the player walks on after the focus left');
        });
        // The parent has the keys now, and does scroll: the tests above could see it.
        await page.keyboard.press('PageDown');
        assert.ok(await parentScroll() > 0, 'PageDown scrolls the parent');
        await page.evaluate(() => window.scrollTo({ top: 0, behavior: 'instant' }));
        await page.waitForFunction(() => window.scrollY === 0);
        await assertClickGivesKeysBack(page, game);
        assert.equal(await parentScroll(), 0);
      });
    });
  });
}
