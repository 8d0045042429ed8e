// Where the web build, the native build and the shipped map are, taken from
// the environment or the repository's usual folders.
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const webBuild = resolve(process.env.RAYCASTER_WEB_BUILD ?? `${repository}/build-web`);
export const nativeBuild = resolve(process.env.RAYCASTER_NATIVE_BUILD ?? `${repository}/build`);
export const shippedMap = `${repository}/data/map1.txt`;

export function pageUrl(name) {
  return pathToFileURL(`${webBuild}/${name}`).href;
}
