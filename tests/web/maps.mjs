// Maps from outside the page: the file picker, a drop, ?map=URL, and the
// error box for the maps the loader rejects, with the program's end after it.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openContext, openPage, pageForSuite, settle } from './support/browser.mjs';
import { pageUrl } from './support/paths.mjs';
import { canvasFrame, crLf, frameDifference, scratchFile, snapshot } from './support/frames.mjs';
import { serve } from './support/server.mjs';

const size = { width: 401, height: 301 };
// A room of three wall colours, the player facing up at its green wall.
const roomText = crLf(['a room', '11111', '1   3', '1 X 3', '12223']);
const roomFile = scratchFile('room.txt', roomText);
const closetText = crLf(['a closet', '444', '4X4', '444']);
const closetFile = scratchFile('closet.txt', closetText);
const unknownSymbol = crLf(['header', '1111', '1X1a', '1111']);
const unknownSymbolMessage = "LoadMap_AssignSymbol: Unknown symbol 'a' at 3,1 in untitled";

// Opens the page with ?map=URL, not waiting for a frame: a rejected map gives none.
async function openWithMap(url) {
  const session = await openContext({ viewport: size });
  await session.page.goto(`${pageUrl('raycaster.html')}?map=${encodeURIComponent(url)}`);
  return session;
}

async function assertFrame(page, expected) {
  await settle(page);
  assert.equal(frameDifference(await canvasFrame(page), await snapshot({ ...size, ...expected })), null);
}

async function pick(page, name, text) {
  await page.setInputFiles('#open-map', { name, mimeType: 'text/plain', buffer: Buffer.from(text, 'latin1') });
}

async function drop(page, name, text) {
  await page.evaluate(([name, bytes]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name, { type: 'text/plain' }));
    const board = document.getElementById('board');
    for (const type of ['dragenter', 'dragover', 'drop'])
      board.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [name, [...Buffer.from(text, 'latin1')]]);
}

// Waits for the error box and gives its title, message and focused element.
async function errorBox(page) {
  await page.waitForSelector('#error-box[open]', { timeout: 10000 });
  return page.evaluate(() => ({
    title: document.getElementById('error-title').textContent.trim(),
    message: document.getElementById('error-message').textContent,
    focused: document.activeElement?.id,
  }));
}

const dismissals = {
  Return: page => page.keyboard.press('Enter'),
  Space: page => page.keyboard.press(' '),
  Escape: page => page.keyboard.press('Escape'),
  click: page => page.click('#error-ok'),
};

async function assertEndsAfter(session, dismiss, message) {
  const { page, console } = session;
  await dismissals[dismiss](page);
  await page.waitForSelector('#ended', { state: 'visible', timeout: 5000 });
  assert.equal(await page.evaluate(() => document.getElementById('error-box').open), false);
  assert.equal(await page.evaluate(() => window.raycaster.state), 'ended');
  // One console line for the fault, the box's: every line that names its procedure.
  const procedure = message.slice(0, message.indexOf(':') + 1);
  assert.deepEqual(console.filter(m => m.text.includes(procedure)), [{ type: 'error', text: message }],
    `console.error shows ${JSON.stringify(message)} alone`);
}

export default function suites() {
  describe('maps', () => {
    describe('another map', () => {
      const session = pageForSuite({ viewport: size });

      it('from the file picker, and Enter reloads it rather than the shipped map', async () => {
        const { page } = session;
        await pick(page, 'room.txt', roomText);
        await assertFrame(page, { map: roomFile });
        await page.keyboard.press('ArrowLeft', { delay: 150 });
        await page.keyboard.press('Enter');
        await assertFrame(page, { map: roomFile });
      });

      it('dropped on the page', async () => {
        const { page } = session;
        await pick(page, 'closet.txt', closetText);
        await assertFrame(page, { map: closetFile });
        await drop(page, 'room.txt', roomText);
        await assertFrame(page, { map: roomFile });
      });
    });

    describe('?map=URL from a web server', () => {
      let server;
      before(async () => { server = await serve({ '/room.txt': roomText, '/unknown.txt': unknownSymbol }); });
      after(() => server.close());

      it('a map the server has', async () => {
        const session = await openPage({ viewport: size }, `?map=${encodeURIComponent(server.url('/room.txt'))}`);
        try {
          await session.page.waitForFunction(() => window.raycaster.pose().x === 2.5 * 255);
          await assertFrame(session.page, { map: roomFile });
        } finally {
          await session.context.close();
        }
      });

      it('a map the loader rejects ends with its message', async () => {
        const session = await openWithMap(server.url('/unknown.txt'));
        try {
          const box = await errorBox(session.page);
          assert.deepEqual(box, { title: 'Operation aborted', message: unknownSymbolMessage, focused: 'error-ok' });
          await assertEndsAfter(session, 'Return', unknownSymbolMessage);
        } finally {
          await session.context.close();
        }
      });

      const failures = {
        'a map the server does not have': () => server.url('/missing.txt'),
        'a server that is not there': () => server.url('/room.txt').replace(/:\d+\//, ':1/'),
      };
      for (const [name, address] of Object.entries(failures)) {
        it(`${name} ends with a message naming the address`, async () => {
          const url = address();
          const session = await openWithMap(url);
          try {
            const box = await errorBox(session.page);
            assert.equal(box.title, 'Operation aborted');
            assert.ok(box.message.includes(url), `the message names the address: ${box.message}`);
            await assertEndsAfter(session, 'Escape', box.message);
          } finally {
            await session.context.close();
          }
        });
      }
    });

    describe('a rejected map shows the error box, and the program ends once it is dismissed', () => {
      const rows = (count, row) => 'header' + `\r\n${row}`.repeat(count);
      const cases = [
        { name: 'an unknown symbol', text: unknownSymbol, message: unknownSymbolMessage, dismiss: 'Return' },
        { name: 'too many lines', text: rows(256, '1111') + '\r\n',
          prefix: 'LoadMap: Invalid map, too many lines (max 257): ', dismiss: 'Space' },
        { name: 'a million line ends', text: rows(1000000, ''),
          prefix: 'LoadMap: Invalid map, too many lines (max 257): ', dismiss: 'Escape' },
        { name: 'a row of 100000 blanks', text: 'header\r\n' + ' '.repeat(100000),
          message: "LoadMap_AssignSymbol: Symbol ' ' at 256,0 lies beyond the grid's last column, 255, in untitled",
          dismiss: 'click' },
        { name: 'a NUL byte', text: crLf(['header', '11\0']),
          // Text in a page cannot show a NUL: the box and the console show the sign for it.
          message: "LoadMap_AssignSymbol: Unknown symbol '\u2400' at 2,0 in untitled", dismiss: 'Return' },
        { name: 'rows with LF line ends under a CR LF header', text: 'header\r\n' + '1'.repeat(27) + '\n1X1\n111',
          // The line feed too: the box and the console keep the message on one line.
          message: "LoadMap_AssignSymbol: Unknown symbol '\u240a' at 27,0 in untitled", dismiss: 'Escape' },
        { name: 'a byte above 127', text: crLf(['header \xff', '1X\xe9']),
          message: "LoadMap_AssignSymbol: Unknown symbol '\u00e9' at 2,0 in untitled", dismiss: 'click' },
        // The browser's reason, in the loader's own words.
        { name: 'a file the browser cannot read', text: '', unreadable: 'The file is gone',
          message: 'ReadWholeFile: Cannot read the map file (The file is gone): rejected.txt', dismiss: 'Return' },
      ];
      for (const c of cases) {
        it(`${c.name}, dismissed with ${c.dismiss}`, async () => {
          const session = await openPage({ viewport: size });
          try {
            if (c.unreadable) {
              await session.page.evaluate(reason => {
                File.prototype.arrayBuffer = () => Promise.reject(new Error(reason));
              }, c.unreadable);
            }
            await pick(session.page, 'rejected.txt', c.text);
            const box = await errorBox(session.page);
            assert.equal(box.title, 'Operation aborted');
            assert.equal(box.focused, 'error-ok', 'OK has the focus');
            if (c.message !== undefined) assert.equal(box.message, c.message);
            else assert.ok(box.message.startsWith(c.prefix), box.message);
            await assertEndsAfter(session, c.dismiss, box.message);
          } finally {
            await session.context.close();
          }
        });
      }

      it('the restart button starts the program again', async () => {
        const session = await openPage({ viewport: size });
        try {
          await pick(session.page, 'rejected.txt', unknownSymbol);
          await errorBox(session.page);
          await assertEndsAfter(session, 'click', unknownSymbolMessage);
          await session.page.click('#restart');
          await session.page.waitForFunction(() => window.raycaster?.state === 'running' && window.raycaster.frames > 1);
          await assertFrame(session.page, {});
        } finally {
          await session.context.close();
        }
      });
    });
  });
}
