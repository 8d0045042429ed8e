// One headless Chromium of the system's for every test of a run, and the
// page under test opened in contexts of its own.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { pageUrl } from './paths.mjs';

const kFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// RAYCASTER_CHROMIUM, else the first of Debian's two builds found on PATH (the
// full browser first: the tests were made with its headless mode).
export function findChromium() {
  const named = process.env.RAYCASTER_CHROMIUM;
  if (named) {
    if (!existsSync(named)) throw new Error(`RAYCASTER_CHROMIUM=${named} does not exist`);
    return named;
  }
  for (const name of ['chromium', 'chromium-headless-shell']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH
    }
  }
  throw new Error('no chromium on PATH: install the Debian package chromium or set RAYCASTER_CHROMIUM');
}

let launched;

// Playwright gives the browser a new user data folder of its own, and passes
// --no-sandbox unless asked for the sandbox, which root cannot have.
export function browser() {
  launched ??= chromium.launch({
    executablePath: findChromium(), headless: true, args: kFlags, chromiumSandbox: process.getuid?.() !== 0,
  });
  return launched;
}

export async function closeBrowser() {
  if (launched) await (await launched).close();
  launched = undefined;
}

// A new context (viewport, pixel ratio, touch) with one page that keeps what
// it wrote on the console and every request it made.
export async function openContext(options = {}) {
  const context = await (await browser()).newContext({ viewport: { width: 503, height: 380 }, ...options });
  const page = await context.newPage();
  const console = [];
  const requests = [];
  page.on('console', message => console.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', error => console.push({ type: 'pageerror', text: String(error) }));
  context.on('request', request => requests.push(request.url()));
  return { context, page, console, requests };
}

// Opens the page (with a query string if given) and waits for its first frame.
export async function openPage(options = {}, query = '') {
  const session = await openContext(options);
  await session.page.goto(pageUrl('raycaster.html') + query);
  try {
    await waitForFrames(session.page, 1);
  } catch (error) {
    // A page that never starts tells why on its console, if anywhere.
    throw new Error(`${error.message} waiting for the first frame; the page's console: ` +
      JSON.stringify(session.console), { cause: error });
  }
  return session;
}

// The page opened once for the tests of the enclosing describe, and closed after them.
export function pageForSuite(options = {}) {
  const session = {};
  before(async () => { Object.assign(session, await openPage(options)); });
  after(() => session.context.close());
  return session;
}

// Waits until the program has drawn `count` frames more than it had drawn
// when called with `after` (or `count` in all).
export async function waitForFrames(page, count, after = 0) {
  await page.waitForFunction(n => window.raycaster && window.raycaster.frames >= n, after + count,
    { timeout: 5000 });
}

export async function frames(page) {
  return page.evaluate(() => window.raycaster.frames);
}

// Two animation frames after the current one, so that the canvas shows the
// state of the world as it is now.
export async function settle(page) {
  await waitForFrames(page, 2, await frames(page));
}

export async function pose(page) {
  return page.evaluate(() => window.raycaster.pose());
}
