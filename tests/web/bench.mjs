// The web build's speed beside the native one's, run by hand after both
// builds: node tests/web/bench.mjs [--repetitions N] [--seconds S]
//
// 1. build-web/raycaster-bench.html's first-person frames (window.benchResult)
//    against build/raycaster-bench's FirstPerson/start at the same sizes: the
//    native best kernels, the native SSE2 lanes where the processor has more,
//    and the native reference.
// 2. The real page at a 1920x1080 viewport with ArrowRight held: frames per
//    second, the time each animation frame spends in the program (drawing and
//    putting the frame) and in putImageData alone.
// 3. The time from the navigation's start to the first frame with walls put
//    on the canvas.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { parseArgs } from 'node:util';
import { browser, closeBrowser, openContext } from './support/browser.mjs';
import { nativeBuild, pageUrl } from './support/paths.mjs';

const { values: options } = parseArgs({
  options: { repetitions: { type: 'string', default: '5' }, seconds: { type: 'string', default: '4' } },
});
const kSizes = ['503x380', '1920x1080', '3840x2160'];

// Medians in microseconds by kernel level ('best', 'sse2', 'reference') and size.
async function nativeMedians() {
  const { stdout } = await promisify(execFile)(`${nativeBuild}/raycaster-bench`, [
    '--benchmark_filter=FirstPerson/start(-reference|-sse2)?/', '--benchmark_format=json',
    `--benchmark_repetitions=${options.repetitions}`, '--benchmark_report_aggregates_only=true',
  ], { maxBuffer: 1 << 26 });
  const medians = {};
  // Counters of aggregates can be NaN, which JSON has no word for.
  for (const b of JSON.parse(stdout.replace(/\bNaN\b/g, 'null')).benchmarks) {
    const match = /^FirstPerson\/start(?:-(reference|sse2))?\/(\d+x\d+)_median$/.exec(b.name);
    if (!match) continue;
    const scale = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 }[b.time_unit];
    (medians[match[1] ?? 'best'] ??= {})[match[2]] = b.real_time * scale;
  }
  return medians;
}

// The benchmark page's medians by size, of its chosen kernels and of the
// reference: { medianMicroseconds: { WxH: us }, referenceMedianMicroseconds }.
function webMedians(result) {
  return { chosen: result.medianMicroseconds ?? {}, reference: result.referenceMedianMicroseconds ?? {} };
}

async function benchPage() {
  const { context, page } = await openContext();
  try {
    await page.goto(pageUrl('raycaster-bench.html'));
    const handle = await page.waitForFunction(() => window.benchResult, null, { timeout: 600000, polling: 250 });
    return await handle.jsonValue();
  } finally {
    await context.close();
  }
}

// Times every animation frame's callback and every putImageData, and the first
// putImageData of a frame that is not all black, from the navigation's start.
function instrument() {
  const timing = { callbacks: [], puts: [], firstWalls: null };
  window.pageTiming = timing;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = callback => request(time => {
    const start = performance.now();
    try {
      callback(time);
    } finally {
      timing.callbacks.push(performance.now() - start);
    }
  });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const start = performance.now();
    put.call(this, image, ...rest);
    const end = performance.now();
    timing.puts.push(end - start);
    if (timing.firstWalls === null) {
      const pixels = new Uint32Array(image.data.buffer, image.data.byteOffset, image.data.byteLength / 4);
      if (pixels.some(p => (p & 0xffffff) !== 0)) timing.firstWalls = end;
    }
  };
}

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

async function realPage() {
  const { context, page } = await openContext({ viewport: { width: 1920, height: 1080 } });
  try {
    await page.addInitScript(instrument);
    await page.goto(pageUrl('raycaster.html'));
    await page.waitForFunction(() => window.pageTiming.firstWalls !== null, null, { timeout: 10000 });
    const firstWalls = await page.evaluate(() => window.pageTiming.firstWalls);
    await page.click('#board');
    await page.keyboard.down('ArrowRight');
    await page.waitForTimeout(500);
    const before = await page.evaluate(() => {
      window.pageTiming.callbacks = [];
      window.pageTiming.puts = [];
      return { frames: window.raycaster.frames, time: performance.now() };
    });
    await page.waitForTimeout(Number(options.seconds) * 1000);
    const after = await page.evaluate(() => ({
      frames: window.raycaster.frames, time: performance.now(), ...window.pageTiming,
    }));
    await page.keyboard.up('ArrowRight');
    return {
      firstWalls,
      fps: (after.frames - before.frames) / ((after.time - before.time) / 1000),
      callback: median(after.callbacks),
      put: median(after.puts),
      canvas: await page.evaluate(() => `${document.getElementById('board').width}x` +
        `${document.getElementById('board').height}`),
    };
  } finally {
    await context.close();
  }
}

const format = us => (us === undefined ? '-' : `${us.toFixed(1)} us`);
const ratio = (web, native) => (web === undefined || native === undefined ? '-' : `${(web / native).toFixed(2)}x`);

await browser();
// One after the other, so that neither slows the other down.
const native = await nativeMedians();
const webResult = await benchPage().catch(error => ({ error }));
const web = webResult.error ? { chosen: {}, reference: {} } : webMedians(webResult);
if (webResult.error) console.log(`benchmark page: ${webResult.error.message}`);
else console.log(`benchmark page: ${JSON.stringify(webResult)}`);
const level = webResult.kernels ?? 'chosen';
console.log('\nfirst-person start view, median per frame, web / native at the same size');
console.log(['size', `web ${level}`, `native ${level}`, 'ratio', 'native best', 'ratio', 'web reference',
  'native reference', 'ratio'].join(' | '));
for (const size of kSizes) {
  const same = native[level === 'reference' ? 'reference' : level]?.[size] ?? native.best?.[size];
  console.log([size, format(web.chosen[size]), format(same), ratio(web.chosen[size], same),
    format(native.best?.[size]), ratio(web.chosen[size], native.best?.[size]),
    format(web.reference[size]), format(native.reference?.[size]),
    ratio(web.reference[size], native.reference?.[size])].join(' | '));
}
const real = await realPage();
console.log(`\nthe page at a 1920x1080 viewport (canvas ${real.canvas}), ArrowRight held for ${options.seconds} s:`);
console.log(`  ${real.fps.toFixed(1)} frames per second`);
console.log(`  ${real.callback.toFixed(2)} ms per animation frame in the program (draw and put), median`);
console.log(`  ${real.put.toFixed(2)} ms in putImageData, median`);
console.log(`  first frame with walls ${real.firstWalls.toFixed(0)} ms after the navigation's start`);
await closeBrowser();
