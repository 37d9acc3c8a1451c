// The page's own side: its buttons with a mouse and with a finger, the
// enlarged grid under a finger, a layout that holds whatever the lines
// under the screen hold, the keys it takes and the keys it leaves to the
// browser, the question before an edit is lost, and what a save without a
// handle tells.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { pause } = require('./page_driver.js');

module.exports = async function controlChecks({ check, newPage, sample, downloads, firefox }) {
  // A page on the sample picture, open and waiting for keys.
  async function onSample(options = {}) {
    const driven = await newPage({ ...options, query: '?open=sample.pcx', ready: false });
    await driven.waitingForKeys();
    return driven;
  }
  const registerShown = async (driven) => {
    const match = (await driven.titleLine()).match(/ - ([a-p]) ([0-9A-F]{2})h #/);
    assert(match, `no register in the title line ${await driven.titleLine()}`);
    return { letter: match[1], value: parseInt(match[2], 16) };
  };

  // Reload and closing the tab, with and without an edit: asked only with
  // one. The question is the browser's own, seen as its dialog event.
  const leaving = [
    { how: 'reload', edit: true, asks: true },
    { how: 'reload', edit: false, asks: false },
    { how: 'close', edit: true, asks: true },
    { how: 'close', edit: false, asks: false },
  ];
  for (const { how, edit, asks } of leaving) {
    await check(`${how === 'reload' ? 'a reload' : 'closing the tab'} ${edit ? 'with' : 'without'} an edit ${asks ? 'asks first' : 'does not ask'}`, async () => {
      const driven = await onSample();
      const { page } = driven;
      // A person's first key: the browser asks only a page that was used.
      await driven.type(edit ? ['Space'] : ['Right']);
      const asked = [];
      page.on('dialog', async (dialog) => {
        asked.push(dialog.type());
        await (how === 'reload' ? dialog.dismiss() : dialog.accept());
      });
      if (how === 'reload') {
        await page.reload({ timeout: 3000 }).catch(() => {});
        await pause(300);
        assert.deepStrictEqual(asked, asks ? ['beforeunload'] : []);
        // Kept on the page with the edit when the person stays.
        if (asks) assert.match(await driven.titleLine(), /^QUILLMAR - \*sample\.pcx/);
        await page.close();
      } else {
        const closed = new Promise((done) => page.once('close', done));
        await page.close({ runBeforeUnload: true });
        await Promise.race([closed, pause(2000)]);
        assert.deepStrictEqual(asked, asks ? ['beforeunload'] : []);
        if (!page.isClosed()) await page.close();
      }
    });
  }

  // Each button of the bar, with a mouse at a desktop's size and with a
  // finger at a phone's: what its key does.
  const buttonCases = [
    { id: '#undo-button', after: ['Space'], shows: async (d, before) => assert.deepStrictEqual(await registerShown(d), before) },
    { id: '#redo-button', after: ['Space', 'Ctrl+Z'], shows: async (d, before) => assert.strictEqual((await registerShown(d)).value, before.value ^ 0x20) },
    { id: '#compare-button', after: ['Space'], shows: async (d, before) => {
      assert.match(await d.titleLine(), / - comparing with the file - /);
      assert.strictEqual((await registerShown(d)).value, before.value);
      assert.strictEqual(await d.page.$eval('#compare-button', (b) => b.getAttribute('aria-pressed')), 'true');
    } },
    { id: '#keys-button', after: [], shows: async (d) => {
      const keys = await d.page.$eval('#keys', (k) => (k.hidden ? '' : k.textContent));
      assert.match(keys, /F1 {18}these keys \(Keys\)/);
      for (const key of ['PgDn PgUp', 'Ctrl+Home', 'Mouse wheel', 'G ', 'H ', '0-9 A-F', 'Ctrl+C', 'Ctrl+V']) {
        assert(keys.includes(`\n  ${key}`), `F1 does not list ${key}`);
      }
    } },
    { id: '#save-button', after: ['Space'], shows: async (d) => {
      assert.match((await d.toldLines()).join('\n'), /A copy of sample\.pcx with this palette went to the browser’s downloads/);
      assert.match(await d.titleLine(), /^QUILLMAR - sample\.pcx - .* - saved as a download$/);
    } },
    { id: '#close-button', after: [], shows: async (d) => assert.strictEqual((await d.state()).state, 'open') },
  ];
  const ways = [
    { how: 'click', viewport: { width: 1280, height: 800 } },
    { how: 'tap', viewport: { width: 390, height: 844, touch: true } },
  ];
  for (const { how, viewport } of ways) {
    await check(`each button of the bar answers a ${how} at ${viewport.width}x${viewport.height}, with its key in its tooltip`, async () => {
      const tooltips = { '#save-button': 'Ctrl+S', '#undo-button': 'Ctrl+Z', '#redo-button': 'Ctrl+Y',
                         '#compare-button': 'Tab', '#close-button': 'Esc', '#keys-button': 'F1',
                         '#fullscreen-button': 'F11' };
      for (const { id, after, shows } of buttonCases) {
        const driven = await onSample(viewport);
        try {
          const { page } = driven;
          for (const [button, key] of Object.entries(tooltips)) {
            assert(((await page.$eval(button, (b) => b.title)) || '').includes(key), `${button} has no ${key}`);
          }
          // No handle: the save is a download, and says so.
          assert.strictEqual(await page.$eval('#save-button', (b) => b.textContent), 'Download');
          const before = await registerShown(driven);
          await driven.type(after);
          const state = await driven.state();
          await driven.press(id, how);
          await driven.settled(state, 5000);
          await shows(driven, before);
        } finally {
          await driven.page.close();
        }
      }
    });
  }

  await check('the Open button chooses a picture through the browser\'s chooser and opens it writable, the keys then going to it', async () => {
    const driven = await newPage();
    const { page } = driven;
    await driven.putPrivateFile('chosen.pcx', fs.readFileSync(sample));
    await page.evaluate(() => {
      window.showOpenFilePicker = async () => [await (await navigator.storage.getDirectory()).getFileHandle('chosen.pcx')];
    });
    await page.click('#open-button');
    await driven.waitingForKeys();
    assert.match(await driven.titleLine(), /^QUILLMAR - chosen\.pcx - /);
    assert.strictEqual(await page.$eval('#save-button', (b) => b.textContent), 'Save');
    // The keys that follow go to the picture, not to the button.
    await driven.type(['Space']);
    assert.match(await driven.titleLine(), /^QUILLMAR - \*chosen\.pcx - /);
    await page.close();
  });

  await check('at 390x844 a tap on each of the grid\'s 96 bits flips that bit', async () => {
    const driven = await onSample({ width: 390, height: 844, touch: true });
    const { page } = driven;
    const zoom = await page.$eval('#zoom', (z) => !z.hidden);
    assert(zoom, 'no enlarged grid at a phone\'s size');
    for (let register = 0; register < 16; ++register) {
      for (let bit = 0; bit < 6; ++bit) {
        const x = 62 * 8 + register * 8 + 4;
        const y = (3 + bit) * 14 + 7;
        await driven.type([`Tap@${x},${y}`]);
        const first = await registerShown(driven);
        await driven.type([`Tap@${x},${y}`]);
        const second = await registerShown(driven);
        const where = `register ${register}, bit row ${bit}`;
        assert.strictEqual(first.letter, 'abcdefghijklmnop'[register], where);
        assert.strictEqual(second.letter, first.letter, where);
        assert.strictEqual(first.value ^ second.value, 0x20 >> bit, where);
      }
    }
    // Every cell big enough for a finger.
    const box = await (await page.$('#zoom')).boundingBox();
    assert(box.width / 18 >= 20 && box.height / 8 >= 20, `cells of ${box.width / 18}x${box.height / 8}`);
    await page.close();
  });

  // The boxes of what the page shows: none overlaps another, all are inside
  // the window.
  async function boxesApart(page, what) {
    const boxes = await page.evaluate(() => {
      const shown = (e) => e && !e.hidden && getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
      const seen = {};
      for (const id of ['controls', 'view', 'zoom', 'title-line', 'messages', 'keys']) {
        const e = document.getElementById(id);
        if (!shown(e)) continue;
        const b = e.getBoundingClientRect();
        if (b.width === 0 || b.height === 0) continue;
        // What is seen of it: one scrolled inside the lines' area is cut
        // to that area.
        const clip = e.closest('footer') ? e.closest('footer').getBoundingClientRect() : b;
        const top = Math.max(b.top, clip.top);
        const bottom = Math.min(b.bottom, clip.bottom);
        if (bottom <= top) continue;
        seen[id] = { left: b.left, right: b.right, top, bottom };
      }
      return { seen, width: innerWidth, height: innerHeight };
    });
    const names = Object.keys(boxes.seen);
    for (const name of names) {
      const b = boxes.seen[name];
      assert(b.left >= -0.5 && b.top >= -0.5 && b.right <= boxes.width + 0.5 && b.bottom <= boxes.height + 0.5,
             `${what}: ${name} is outside the window: ${JSON.stringify(b)}`);
    }
    for (let i = 0; i < names.length; ++i) {
      for (let j = i + 1; j < names.length; ++j) {
        const a = boxes.seen[names[i]];
        const b = boxes.seen[names[j]];
        const apart = a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
        assert(apart, `${what}: ${names[i]} ${JSON.stringify(a)} overlaps ${names[j]} ${JSON.stringify(b)}`);
      }
    }
    return boxes.seen;
  }
  for (const [width, height] of [[320, 480], [1280, 800], [3840, 2160]]) {
    await check(`at ${width}x${height} the screen, the buttons and the lines stay apart after F1 and after ten refusals`, async () => {
      const driven = await newPage({ width, height });
      const { page } = driven;
      try {
        const other = Buffer.from(fs.readFileSync(sample));
        other[20] ^= 0x01;
        await driven.putPrivateFile('layout.pcx', fs.readFileSync(sample));
        await driven.openPrivateFile('layout.pcx');
        await driven.type(['F1']);
        let seen = await boxesApart(page, 'after F1');
        assert(seen.view && seen.controls, 'the view or the buttons are not seen');
        // The grid's heading and letters are in the view.
        await driven.type(['F1']);
        await driven.putPrivateFile('layout.pcx', other);
        for (let i = 0; i < 10; ++i) await driven.type(['Ctrl+S']);
        seen = await boxesApart(page, 'after ten refusals');
        // Said once, counted.
        const lines = await page.$$eval('#messages div', (all) => all.map((l) => [l.textContent, l.dataset.count]));
        assert.deepStrictEqual(lines.map(([, count]) => count), ['10']);
        await page.click('#fullscreen-button');
      } finally {
        await page.close();
      }
    });
  }

  await check('while a picture is open, the browser keeps its own keys and the editor takes its own', async () => {
    const driven = await onSample();
    const { page } = driven;
    const keys = [
      // The browser's: reload, address bar, find, print, zoom, back, tools.
      { code: 'F5', key: 'F5', taken: false }, { code: 'KeyR', key: 'r', ctrlKey: true, taken: false },
      { code: 'KeyL', key: 'l', ctrlKey: true, taken: false }, { code: 'KeyF', key: 'f', ctrlKey: true, taken: false },
      { code: 'KeyP', key: 'p', ctrlKey: true, taken: false }, { code: 'Equal', key: '+', ctrlKey: true, taken: false },
      { code: 'Minus', key: '-', ctrlKey: true, taken: false }, { code: 'Digit0', key: '0', ctrlKey: true, taken: false },
      { code: 'ArrowLeft', key: 'ArrowLeft', altKey: true, taken: false }, { code: 'F12', key: 'F12', taken: false },
      { code: 'Tab', key: 'Tab', shiftKey: true, taken: false },
      { code: 'PageDown', key: 'PageDown', ctrlKey: true, taken: false }, { code: 'KeyQ', key: 'q', taken: false },
      { code: 'Numpad5', key: 'Clear', taken: false },
      // Ctrl+V is the browser's to carry out: its paste event brings the text.
      { code: 'KeyV', key: 'v', ctrlKey: true, taken: false },
      // The editor's.
      { code: 'ArrowUp', key: 'ArrowUp', taken: true }, { code: 'Space', key: ' ', taken: true },
      { code: 'KeyZ', key: 'z', ctrlKey: true, taken: true }, { code: 'Tab', key: 'Tab', taken: true },
      { code: 'Tab', key: 'Tab', taken: true }, { code: 'KeyS', key: 's', ctrlKey: true, taken: true },
      { code: 'F1', key: 'F1', taken: true }, { code: 'Backspace', key: 'Backspace', taken: true },
      { code: 'PageDown', key: 'PageDown', taken: true }, { code: 'Home', key: 'Home', taken: true },
      { code: 'End', key: 'End', taken: true }, { code: 'Numpad3', key: 'PageDown', taken: true },
      { code: 'ArrowRight', key: 'ArrowRight', ctrlKey: true, taken: true },
      { code: 'Home', key: 'Home', ctrlKey: true, taken: true }, { code: 'KeyC', key: 'c', ctrlKey: true, taken: true },
      { code: 'KeyG', key: 'g', taken: true }, { code: 'KeyH', key: 'H', shiftKey: true, taken: true },
      { code: 'Digit4', key: '4', taken: true }, { code: 'KeyA', key: 'a', taken: true },
    ];
    for (const { taken, ...init } of keys) {
      // A listener after the page's own sees whether it kept the browser
      // from the key.
      const prevented = await page.evaluate((options) => {
        let seen = null;
        const after = (event) => { seen = event.defaultPrevented; };
        window.addEventListener('keydown', after);
        document.getElementById('view').dispatchEvent(new KeyboardEvent('keydown', { ...options, bubbles: true, cancelable: true }));
        window.removeEventListener('keydown', after);
        return seen;
      }, init);
      assert.strictEqual(prevented, taken, `${JSON.stringify(init)} ${taken ? 'not taken' : 'taken from the browser'}`);
      await pause(30);
    }
    await page.close();
  });

  await check('every key of the page\'s key table has the desktop\'s number for that key', async () => {
    const driven = await newPage();
    const usages = await driven.page.evaluate(() => QuillmarKeys.usages);
    await driven.page.close();
    // The desktop reads its keys as SDL's scancodes, the same keyboard
    // positions by another name.
    const header = fs.readFileSync('/usr/include/SDL2/SDL_scancode.h', 'utf8');
    const scancodes = {};
    for (const [, name, value] of header.matchAll(/SDL_SCANCODE_(\w+) = (\d+)/g)) scancodes[name] = Number(value);
    const sdlName = (code) => {
      const named = { Enter: 'RETURN', Escape: 'ESCAPE', Backquote: 'GRAVE', Quote: 'APOSTROPHE', Equal: 'EQUALS',
                      IntlBackslash: 'NONUSBACKSLASH', BracketLeft: 'LEFTBRACKET', BracketRight: 'RIGHTBRACKET', NumpadDecimal: 'KP_PERIOD', NumpadAdd: 'KP_PLUS',
                      NumpadSubtract: 'KP_MINUS', ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT' };
      if (named[code]) return named[code];
      let m;
      if ((m = code.match(/^Key([A-Z])$/))) return m[1];
      if ((m = code.match(/^Digit(\d)$/))) return m[1];
      if ((m = code.match(/^Numpad(.*)$/))) return 'KP_' + m[1].toUpperCase();
      return code.toUpperCase();
    };
    const wrong = Object.entries(usages).filter(([code, usage]) => scancodes[sdlName(code)] !== usage)
      .map(([code, usage]) => `${code}: ${usage}, the desktop's ${scancodes[sdlName(code)]}`);
    assert.deepStrictEqual(wrong, []);
    assert(Object.keys(usages).length > 90);
  });

  await check('without a handle, Save downloads only a changed palette, once, and says where the copy went', async () => {
    const driven = await onSample();
    const { page } = driven;
    const file = path.join(downloads, 'sample.pcx');
    fs.rmSync(file, { force: true });
    const lineCount = async () => (await driven.toldLines()).length;
    await driven.type(['Ctrl+S']);
    await pause(500);
    assert(!fs.existsSync(file), 'an unchanged palette was downloaded');
    assert.match((await driven.toldLines()).join('\n'), /Nothing downloaded/);
    await driven.type(['Space', 'Ctrl+S']);
    for (let i = 0; i < 50 && !fs.existsSync(file); ++i) await pause(100);
    assert(fs.existsSync(file), 'the changed palette was not downloaded');
    await pause(200);
    const copy = fs.readFileSync(file);
    assert.notDeepStrictEqual(copy, fs.readFileSync(sample));
    assert.deepStrictEqual(copy.subarray(64), fs.readFileSync(sample).subarray(64));
    assert.match(await driven.titleLine(), /^QUILLMAR - sample\.pcx - .* - saved as a download$/);
    fs.rmSync(file);
    const before = await lineCount();
    await driven.type(['Ctrl+S']);
    await pause(500);
    assert(!fs.existsSync(file), 'the same palette was downloaded again');
    // The edited mark compares with the copy: flipped back, it differs.
    await driven.type(['Space']);
    assert.match(await driven.titleLine(), /^QUILLMAR - \*sample\.pcx/);
    assert(await lineCount() >= before);
    // Esc's question offers the download, not a save into the file.
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('confirm-close').open, { timeout: 5000 });
    assert.match(await page.$eval('#confirm-text', (t) => t.textContent), /Download a copy of it first \(the file sample\.pcx is not changed\)/);
    assert.strictEqual(await page.$eval('#confirm-save', (b) => b.textContent), 'Download');
    await page.close();
  });

  if (!firefox) {
    await check('Alt with either Enter and F11 toggle fullscreen', async () => {
      const driven = await onSample();
      const { page } = driven;
      for (const code of ['Enter', 'NumpadEnter']) {
        await page.keyboard.down('Alt');
        await page.keyboard.press(code);
        await page.keyboard.up('Alt');
        await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 3000 });
        await page.keyboard.press('F11');
        await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 3000 });
      }
      await page.close();
    });
  }
};
