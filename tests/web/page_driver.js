// What the page's checks do to a page: wait for the program to settle after
// an input, type the desktop's key names, click or tap screen pixels, read
// the screen back, and open pictures through the file input or a handle of
// the origin's private file system.
'use strict';

const assert = require('assert');

// The desktop's key names, and the page's: Ctrl+ before one of them, a
// letter or a digit by its key.
const pageKeys = { Right: 'ArrowRight', Left: 'ArrowLeft', Up: 'ArrowUp', Down: 'ArrowDown', Space: 'Space',
                   Tab: 'Tab', Enter: 'Enter', Esc: 'Escape', F1: 'F1', PgDn: 'PageDown', PgUp: 'PageUp',
                   Home: 'Home', End: 'End' };
function pageKeyOf(name) {
  const control = name.startsWith('Ctrl+');
  const base = control ? name.slice('Ctrl+'.length) : name;
  let code = pageKeys[base];
  if (!code && /^[A-Za-z]$/.test(base)) code = 'Key' + base.toUpperCase();
  if (!code && /^[0-9]$/.test(base)) code = 'Digit' + base;
  assert(code, `no page key for ${name}`);
  return { control, code };
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Over WebDriver BiDi (Firefox) Space has no name and Enter's name gives
// the keypad's.
const bidiKeys = { Space: ' ', Enter: '\uE006' };

function drive(page, { firefox = false } = {}) {
  const keyName = (name) => (firefox && bidiKeys[name]) || name;
  const state = () => page.evaluate(() => ({
    runs: Number(document.body.dataset.runs || 0),
    frames: Number(document.getElementById('screen').dataset.frames),
    waits: Number(document.getElementById('screen').dataset.waits || 0),
    waiting: document.getElementById('screen').dataset.waiting === '1',
    state: document.body.dataset.state,
  }));
  // Until the program waits for a key after more frames or more waits
  // than `before`, or the run ended.
  async function settled(before, timeout = 20000) {
    await page.waitForFunction((runs, frames, waits) => {
      const screen = document.getElementById('screen');
      return Number(document.body.dataset.runs || 0) > runs ||
             (screen.dataset.waiting === '1' &&
              (Number(screen.dataset.frames) > frames || Number(screen.dataset.waits || 0) > waits));
    }, { timeout }, before.runs, before.frames, before.waits);
  }
  // Until a picture is open and waits for a key.
  const waitingForKeys = (timeout = 20000) => page.waitForFunction(
    () => document.body.dataset.state === 'picture' && document.getElementById('screen').dataset.waiting === '1',
    { timeout });
  const closed = (before, timeout = 10000) => page.waitForFunction(
    (runs) => Number(document.body.dataset.runs || 0) > runs, { timeout }, before.runs);
  async function openThroughInput(file) {
    const before = await state();
    const input = await page.$('#open-file');
    await input.uploadFile(file);
    await settled(before);
  }
  // The page point of screen pixel x, y, on the view or on the enlarged
  // grid when the pixel is in it.
  async function pointOf(x, y, where = '#view') {
    const box = await (await page.$(where)).boundingBox();
    if (where === '#zoom') {
      const grid = await page.evaluate(() => QuillmarView.grid);
      return [box.x + (x - grid.x + 0.5) * box.width / grid.width, box.y + (y - grid.y + 0.5) * box.height / grid.height];
    }
    return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 350];
  }
  // The desktop's key script names: keys, Click@X,Y (Tap@X,Y on the
  // enlarged grid), Wheel@X,Y,+N or -N (Shift+Wheel@ sideways), a notch
  // the 100 pixels of a mouse's.
  async function type(keys) {
    for (const key of keys) {
      const before = await state();
      const click = key.match(/^(Click|Tap)@(\d+),(\d+)$/);
      const wheel = key.match(/^(Shift\+)?Wheel@(\d+),(\d+),([+-]\d+)$/);
      if (click && click[1] === 'Tap') {
        const [x, y] = await pointOf(Number(click[2]), Number(click[3]), '#zoom');
        await page.touchscreen.tap(x, y);
      } else if (click) {
        const [x, y] = await pointOf(Number(click[2]), Number(click[3]));
        await page.mouse.click(x, y);
      } else if (wheel) {
        const [x, y] = await pointOf(Number(wheel[2]), Number(wheel[3]));
        await page.mouse.move(x, y);
        if (wheel[1]) await page.keyboard.down('Shift');
        await page.mouse.wheel({ deltaY: -100 * Number(wheel[4]) });
        if (wheel[1]) await page.keyboard.up('Shift');
      } else {
        const { control, code } = pageKeyOf(key);
        if (control) await page.keyboard.down('Control');
        await page.keyboard.press(keyName(code));
        if (control) await page.keyboard.up('Control');
      }
      await settled(before);
    }
  }
  // A button of the bar pressed with the mouse or by a finger, and the
  // program's answer waited for when it makes one.
  async function press(id, how) {
    const button = await page.$(id);
    if (how === 'tap') {
      const box = await button.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    } else {
      await button.click();
    }
  }
  // The RGB samples of the screen, brought over as base64: an array of
  // numbers this long takes seconds to pass over WebDriver BiDi.
  const screenPixels = async () => Buffer.from(await page.evaluate(() => {
    const rgba = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 350).data;
    const parts = [];
    for (let from = 0; from < rgba.length;) {
      let part = '';
      for (const end = Math.min(rgba.length, from + 4 * 4096); from < end; from += 4) {
        part += String.fromCharCode(rgba[from], rgba[from + 1], rgba[from + 2]);
      }
      parts.push(part);
    }
    return btoa(parts.join(''));
  }), 'base64');
  const errorLines = () => page.$$eval('#messages .error', (lines) => lines.map((line) => line.textContent));
  const toldLines = () => page.$$eval('#messages .told', (lines) => lines.map((line) => line.textContent));
  const titleLine = () => page.$eval('#title-line', (line) => line.textContent);

  // A file the page may write to: the origin's private file system gives a
  // handle as the file chooser does, without asking.
  async function putPrivateFile(name, bytes) {
    await page.evaluate(async (fileName, data) => {
      const folder = await navigator.storage.getDirectory();
      const handle = await folder.getFileHandle(fileName, { create: true });
      const writable = await handle.createWritable();
      await writable.write(new Uint8Array(data));
      await writable.close();
    }, name, [...bytes]);
  }
  const privateFile = (name) => page.evaluate(async (fileName) => {
    const folder = await navigator.storage.getDirectory();
    const file = await (await folder.getFileHandle(fileName)).getFile();
    return [...new Uint8Array(await file.arrayBuffer())];
  }, name);
  // Opens the private file `name` by its handle, or by a handle made of
  // it: 'denied' (the person refused to let the page write to it),
  // 'no-query' (a browser whose handles cannot be asked for permission),
  // 'removed' (its file was deleted since it was chosen).
  async function openPrivateFile(name, kind = 'plain') {
    const before = await state();
    await page.evaluate(async (fileName, handleKind) => {
      const folder = await navigator.storage.getDirectory();
      const handle = await folder.getFileHandle(fileName);
      const refused = () => Promise.reject(new DOMException('The request is not allowed.', 'NotAllowedError'));
      const made = {
        plain: () => handle,
        denied: () => ({
          kind: 'file', name: handle.name, getFile: () => handle.getFile(),
          queryPermission: async () => 'prompt', requestPermission: async () => 'denied', createWritable: refused,
        }),
        'no-query': () => ({
          kind: 'file', name: handle.name, getFile: () => handle.getFile(),
          createWritable: (options) => handle.createWritable(options),
        }),
        removed: () => handle,
      };
      const given = made[handleKind]();
      if (handleKind === 'removed') await folder.removeEntry(fileName);
      window.quillmarOpenHandle(given);
    }, name, kind);
    await settled(before);
  }
  async function closeWhatIsOpen() {
    for (let i = 0; i < 3 && await page.evaluate(() => document.body.dataset.state !== 'open'); ++i) {
      if (await page.$eval('#confirm-close', (dialog) => dialog.open)) {
        await page.click('#confirm-discard');
      } else {
        await page.keyboard.press('Escape');
      }
      await pause(300);
    }
  }
  return { page, state, settled, waitingForKeys, closed, openThroughInput, pointOf, type, press, screenPixels,
           errorLines, toldLines, titleLine, putPrivateFile, privateFile, openPrivateFile, closeWhatIsOpen };
}

function samePixels(shown, expected, what) {
  let differing = 0;
  for (let i = 0; i < expected.length; ++i) if (shown[i] !== expected[i]) ++differing;
  assert.strictEqual(differing, 0, `${what}: ${differing} of ${expected.length} samples differ from the desktop's`);
}

module.exports = { drive, samePixels, pause };
