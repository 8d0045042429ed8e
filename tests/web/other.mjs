// The touch controls, shown only where there is touch, and the page opened
// from disk asking for nothing over the network.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, it } from 'node:test';
import { openContext, openPage, pose, settle, waitForFrames } from './support/browser.mjs';
import { pageUrl, webBuild } from './support/paths.mjs';
import { serve } from './support/server.mjs';

// The controls' box has no size of its own: the buttons are what shows.
const touchShown = page => page.isVisible('#touch [data-key="ArrowUp"]');

// Holds a touch on the centre of the element for `ms`: a pointerdown, and the
// pointerup only at the end.
async function holdTouch(page, selector, ms) {
  const box = await page.locator(selector).boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(ms);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

export default function suites() {
  describe('touch', () => {
    it('controls show with touch, a held arrow walks, and a key hides them', async () => {
      const { context, page } = await openPage({ hasTouch: true });
      try {
        assert.equal(await touchShown(page), true);
        const buttons = await page.$$eval('#touch [data-key]', all => all.map(b => b.dataset.key).sort());
        assert.deepEqual(buttons, [' ', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'Enter']);
        const start = await pose(page);
        await holdTouch(page, '#touch [data-key="ArrowUp"]', 300);
        await settle(page);
        const walked = await pose(page);
        assert.notDeepEqual(walked, start, 'the held touch arrow walks');
        await page.waitForTimeout(200);
        await settle(page);
        assert.deepEqual(await pose(page), walked, 'and stops when let go');
        await page.keyboard.press('ArrowLeft');
        assert.equal(await touchShown(page), false, 'a keyboard in use hides them');
      } finally {
        await context.close();
      }
    });

    it('controls never show without touch', async () => {
      const { context, page } = await openPage();
      try {
        assert.equal(await touchShown(page), false);
        await page.mouse.click(100, 100);
        await page.keyboard.press('ArrowUp');
        await settle(page);
        assert.equal(await touchShown(page), false);
      } finally {
        await context.close();
      }
    });
  });

  describe('the page', () => {
    // document.title collapses runs of blanks by HTML's rule; the title element keeps them.
    it('keeps both blanks of the caption in its title', async () => {
      const { context, page } = await openPage();
      try {
        assert.equal(await page.textContent('head > title'), "Tolvar's  raycaster");
      } finally {
        await context.close();
      }
    });

    it('F11 takes it to the full screen and back', async () => {
      const { context, page } = await openPage();
      try {
        await page.keyboard.press('F11');
        await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
        await page.keyboard.press('F11');
        await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
      } finally {
        await context.close();
      }
    });
  });

  describe('network', () => {
    it('the page opened from disk requests nothing but itself', async () => {
      const { context, page, requests } = await openPage();
      try {
        await page.keyboard.press(' ');
        await page.setInputFiles('#open-map', { name: 'm.txt', mimeType: 'text/plain', buffer: Buffer.from('x\r\n1X1') });
        await page.waitForTimeout(500);
        await settle(page);
        const others = requests.filter(url => url !== pageUrl('raycaster.html') && !url.startsWith('data:'));
        assert.deepEqual(others, []);
      } finally {
        await context.close();
      }
    });

    it('the page from a web server asks it for nothing but the page', async () => {
      const server = await serve({ '/raycaster.html': readFileSync(`${webBuild}/raycaster.html`) });
      const { context, page } = await openContext();
      try {
        await page.goto(server.url('/raycaster.html'));
        await waitForFrames(page, 1);
        await page.waitForTimeout(500);
        await settle(page);
        assert.deepEqual(server.requested, ['/raycaster.html']);
      } finally {
        await context.close();
        await server.close();
      }
    });
  });
}
