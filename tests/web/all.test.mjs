// Every browser test in one process under one suite, so that one browser
// serves them all and is closed after the last.
import { after, describe } from 'node:test';
import { closeBrowser } from './support/browser.mjs';
import frames from './frames.mjs';
import keys from './keys.mjs';
import maps from './maps.mjs';
import other from './other.mjs';
import pads from './pads.mjs';

describe('the page in a headless browser', () => {
  after(closeBrowser);
  frames();
  keys();
  maps();
  other();
  pads();
});
