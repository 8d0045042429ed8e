// Every browser test in one process, so that one browser serves them all.
import { after } from 'node:test';
import { closeBrowser } from './support/browser.mjs';
import './frames.mjs';
import './keys.mjs';
import './maps.mjs';
import './other.mjs';

after(closeBrowser);
