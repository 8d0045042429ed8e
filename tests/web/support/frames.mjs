// Frames of the native snapshot tool and of the page's canvas, as RGBA
// pixels, and their comparison.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { PNG } from 'pngjs';
import { nativeBuild, shippedMap } from './paths.mjs';

const run = promisify(execFile);
export const scratch = mkdtempSync(join(tmpdir(), 'raycaster-web-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

let written = 0;
// Writes bytes into a file of the scratch folder and gives its path.
export function scratchFile(name, bytes) {
  const path = join(scratch, `${++written}-${name}`);
  writeFileSync(path, bytes);
  return path;
}

// The snapshot tool's frame: { width, height, data } with RGBA bytes.
// `ticks` is the tool's --ticks list, `view` 'first-person' or 'map'.
export async function snapshot({ width, height, map = shippedMap, view = 'first-person', ticks }) {
  const out = join(scratch, `snapshot-${++written}.png`);
  const args = [map, out, '--view', view, '--size', `${width}x${height}`];
  if (ticks !== undefined) args.push('--ticks', ticks);
  await run(`${nativeBuild}/raycaster-snapshot`, args);
  return PNG.sync.read(readFileSync(out));
}

// The pose the snapshot tool reaches after the ticks given, as numbers.
export async function snapshotPose(ticks, map = shippedMap) {
  const { stdout } = await run(`${nativeBuild}/raycaster-snapshot`, [map, '-', '--ticks', ticks, '--trace'],
    { maxBuffer: 1 << 26 });
  const [, x, y, angle] = stdout.split('\n')[0].split(' ');
  return { x: Number(x), y: Number(y), angle: Number(angle) };
}

// The canvas as it is now, through a lossless PNG of its pixels.
export async function canvasFrame(page) {
  const url = await page.evaluate(() => document.getElementById('board').toDataURL('image/png'));
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Null when both frames hold the same pixels, else what differs (the first
// few pixels that differ, as x,y and both colours).
export function frameDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `size ${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`;
  const differing = [];
  let count = 0;
  for (let i = 0; i < actual.data.length; i += 4) {
    const same = actual.data[i] === expected.data[i] && actual.data[i + 1] === expected.data[i + 1] &&
      actual.data[i + 2] === expected.data[i + 2] && actual.data[i + 3] === 255;
    if (same) continue;
    if (++count > 5) continue;
    const pixel = i / 4;
    const hex = (d, j) => Array.from(d.subarray(j, j + 4), b => b.toString(16).padStart(2, '0')).join('');
    differing.push(`${pixel % actual.width},${Math.floor(pixel / actual.width)} rgba ${hex(actual.data, i)}` +
      ` expected ${hex(expected.data, i)}`);
  }
  return count === 0 ? null : `${count} pixels differ: ${differing.join('; ')}`;
}

// A map file's text: the lines given, each ended with CR LF.
export function crLf(lines) {
  return lines.map(line => `${line}\r\n`).join('');
}
