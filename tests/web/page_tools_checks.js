// The page's scrolling and register tools against the desktop program: the
// screen after each key of the same script on pictures taller, wider and
// smaller than the screen; two fingers dragged over the picture; the
// clipboard through the browser's own; Esc after a first hex digit.
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const { samePixels } = require('./page_driver.js');

// A 16-colour picture of four bit planes, run-length encoded, in the EGA's
// power-on colours: each colour a function of the pixel's place, so that
// any view of it differs from any other.
function pcxPicture(width, height, colourAt) {
  const bytesPerLine = Math.ceil(width / 16) * 2;
  const header = Buffer.alloc(128);
  header.set([0x0A, 5, 1, 1]);
  header.writeUInt16LE(width - 1, 8);
  header.writeUInt16LE(height - 1, 10);
  header.writeUInt16LE(75, 12);
  header.writeUInt16LE(75, 14);
  const level = (bits) => [0x00, 0x55, 0xAA, 0xFF][bits];
  for (let colour = 0; colour < 16; ++colour) {
    const intense = (colour & 8) ? 1 : 0;
    let rgb = [(colour >> 2) & 1, (colour >> 1) & 1, colour & 1].map((on) => level(on * 2 + intense));
    if (colour === 6) rgb = [0xAA, 0x55, 0x00];
    header.set(rgb, 16 + colour * 3);
  }
  header[65] = 4;
  header.writeUInt16LE(bytesPerLine, 66);
  header.writeUInt16LE(1, 68);
  const data = [];
  for (let y = 0; y < height; ++y) {
    for (let plane = 0; plane < 4; ++plane) {
      const line = new Array(bytesPerLine).fill(0);
      for (let x = 0; x < width; ++x) if ((colourAt(x, y) >> plane) & 1) line[x >> 3] |= 0x80 >> (x & 7);
      for (let at = 0; at < line.length;) {
        let run = 1;
        while (at + run < line.length && run < 63 && line[at + run] === line[at]) ++run;
        if (run > 1 || line[at] >= 0xC0) data.push(0xC0 | run);
        data.push(line[at]);
        at += run;
      }
    }
  }
  return Buffer.concat([header, Buffer.from(data)]);
}

const patterned = (x, y) => ((x >> 3) * 5 + (y >> 2) * 3 + ((x * y) >> 11)) & 15;

module.exports = async function toolsChecks({ check, newPage, quillmar, picturesFolder, work, sample, firefox }) {
  const large = path.join(work, 'large.pcx');
  fs.writeFileSync(large, pcxPicture(1000, 800, patterned));

  // The desktop program headless on a copy of `picture` with `keys`: the
  // PNG of its screen at each wait for a key, the first before any key.
  function desktopScreens(picture, keys) {
    const folder = fs.mkdtempSync(path.join(work, 'tools-'));
    const name = path.basename(picture);
    fs.copyFileSync(picture, path.join(folder, name));
    const run = childProcess.spawnSync(quillmar, [name], {
      cwd: folder, encoding: 'utf8',
      env: { ...process.env, QUILLMAR_DISPLAY: 'headless', QUILLMAR_KEYS: keys.join(' '),
             QUILLMAR_SCREENSHOT: 'screen-%d.png' },
    });
    assert.strictEqual(run.status, 0, run.stderr);
    return keys.map((key, index) => {
      const ppm = childProcess.execFileSync('pngtopnm', [path.join(folder, `screen-${index + 1}.png`)],
                                            { stdio: ['ignore', 'pipe', 'ignore'] });
      return ppm.subarray(ppm.toString('latin1', 0, 32).match(/^P6\s+640\s+350\s+255\s/)[0].length);
    });
  }
  // A page of its own with `picture` open, for `body`, closed after it.
  async function onPicture(picture, options, body) {
    if (typeof options === 'function') [options, body] = [{}, options];
    const driven = await newPage(options);
    try {
      await driven.openThroughInput(picture);
      await body(driven, driven.page);
    } finally {
      await driven.page.close();
    }
  }
  const viewText = async (driven) => {
    const match = (await driven.titleLine()).match(/ - (\d+x\d+ at \d+,\d+ of \d+x\d+)$/);
    return match ? match[1] : '';
  };

  // Each script on its picture, and what the title says of the view after
  // some of its keys (by the key's place in the script).
  const scripts = [
    { picture: large, keys: ['PgDn', 'PgDn', 'PgUp', 'Ctrl+Right', 'Ctrl+Right', 'Ctrl+Right', 'Ctrl+Right',
                             'Ctrl+Right', 'End', 'Ctrl+Down', 'Ctrl+Up', 'Ctrl+Left', 'Ctrl+Home', 'PgUp',
                             'Ctrl+Left', 'Wheel@300,200,-2', 'Shift+Wheel@300,200,-3', 'Wheel@300,200,+5',
                             'Home', 'g', 'Click@100,300', 'h', 'Right', '1', '4', 'g', 'Ctrl+Z', 'h', 'Click@500,60'],
      views: { 0: '640x350 at 0,350 of 1000x800', 1: '640x350 at 0,450 of 1000x800', 2: '640x350 at 0,100 of 1000x800',
               7: '640x350 at 360,100 of 1000x800', 8: '640x350 at 360,450 of 1000x800',
               12: '640x350 at 0,0 of 1000x800', 14: '640x350 at 0,0 of 1000x800',
               15: '640x350 at 0,84 of 1000x800', 16: '640x350 at 72,84 of 1000x800',
               17: '640x350 at 72,0 of 1000x800' } },
    { picture: path.join(picturesFolder, 'planar16-01.pcx'),
      keys: ['PgDn', 'Ctrl+Right', 'End', 'Ctrl+Down', 'Wheel@300,200,+1', 'Home', 'Click@320,200', 'h', 'g', 'H'],
      views: { 0: '640x350 at 0,130 of 640x480', 1: '640x350 at 0,130 of 640x480', 4: '640x350 at 0,88 of 640x480' } },
    { picture: path.join(picturesFolder, 'planar16-03.pcx'),
      keys: ['PgDn', 'End', 'Ctrl+Right', 'Wheel@10,10,-1', 'Click@50,40', 'Click@600,300', 'h', '3', 'f', 'G'],
      views: { 0: '', 3: '' } },
  ];
  for (const { picture, keys, views } of scripts) {
    await check(`${path.basename(picture)}: the screen after each scrolling and tool key is the desktop's`, async () => {
      const expected = desktopScreens(picture, keys);
      await onPicture(picture, async (driven) => {
        for (let index = 0; index < keys.length; ++index) {
          await driven.type([keys[index]]);
          samePixels(await driven.screenPixels(), expected[index], `after ${keys.slice(0, index + 1).join(' ')}`);
          if (index in views) assert.strictEqual(await viewText(driven), views[index], `after key ${index} ${keys[index]}`);
        }
      });
    });
  }

  await check('two fingers dragged over the picture scroll it a notch at a time, as the wheel does', async () => {
    await onPicture(large, { touch: true }, async (driven, page) => {
      const box = await (await page.$('#view')).boundingBox();
      const cssDown = box.height / 350;
      const cssAcross = box.width / 640;
      const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
      // Up by two and a half notches (42 screen rows each), then left by
      // one and a half (24 screen columns each): two notches down, one to
      // the right, the half ones left over. Each finger moves in turn, so
      // the point between them moves by halves.
      const steps = [[0, -60 * cssDown], [0, -105 * cssDown], [-36 * cssAcross, -105 * cssDown]];
      const before = await driven.state();
      const fingers = [await page.touchscreen.touchStart(x - 20, y), await page.touchscreen.touchStart(x + 20, y)];
      for (const [across, down] of steps) {
        await fingers[0].move(x - 20 + across, y + down);
        await fingers[1].move(x + 20 + across, y + down);
      }
      for (const finger of fingers) await finger.end();
      await page.waitForFunction((waits) => Number(document.getElementById('screen').dataset.waits) >= waits + 3 &&
                                            document.getElementById('screen').dataset.waiting === '1',
                                 { timeout: 10000 }, before.waits);
      assert.strictEqual(await viewText(driven), '640x350 at 24,84 of 1000x800');
      const expected = desktopScreens(large, ['Wheel@320,175,-1', 'Wheel@320,175,-1', 'Shift+Wheel@320,175,-1']);
      samePixels(await driven.screenPixels(), expected[2], 'after the drag');
      // Neither finger picked a register (the pixel under them is e's)
      // or flipped a bit.
      assert.match(await driven.titleLine(), /^QUILLMAR - large\.pcx - a 00h /);
    });
  });

  await check('turns of the wheel that come while the program draws are drawn as one', async () => {
    await onPicture(large, async (driven, page) => {
      const before = await driven.state();
      // All in one task: the first wakes the program, which runs only
      // after it, so the other four wait in the queue.
      await page.evaluate(() => {
        const box = document.getElementById('view').getBoundingClientRect();
        for (let i = 0; i < 5; ++i) {
          document.getElementById('view').dispatchEvent(new WheelEvent('wheel', {
            deltaY: 100, clientX: box.left + 10, clientY: box.top + 10, bubbles: true, cancelable: true }));
        }
      });
      await driven.settled(before);
      await page.waitForFunction(() => document.getElementById('screen').dataset.waiting === '1', { timeout: 5000 });
      assert.strictEqual(await viewText(driven), '640x350 at 0,210 of 1000x800');
      assert.strictEqual((await driven.state()).waits, before.waits + 2);
    });
  });

  await check('Ctrl+C and Ctrl+V go through the browser\'s clipboard: a colour copied, numbers and colours pasted', async () => {
    await onPicture(sample, async (driven, page) => {
      // For the test to read and set the clipboard; the page's own copy
      // and paste ask for nothing.
      if (!firefox) {
        await page.browserContext().overridePermissions(new URL(page.url()).origin, ['clipboard-read', 'clipboard-write',
                                                                                   'clipboard-sanitized-write']);
      }
      const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
      const setClipboard = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
      const register = async () => (await driven.titleLine()).match(/ - ([a-p]) ([0-9A-F]{2})h (#[0-9A-F]{6})/).slice(1);
      await driven.type(['Right', 'Ctrl+C']);
      const [letter, , colour] = await register();
      assert.strictEqual(letter, 'b');
      assert.strictEqual(await clipboard(), colour);
      assert.match(await driven.titleLine(), new RegExp(`${colour} copied`));
      // Into the next register: the same colour, one undo step.
      await driven.type(['Right']);
      const own = (await register())[2];
      await driven.type(['Ctrl+V']);
      assert.strictEqual((await register())[2], colour);
      const pastes = [
        { text: 'rgb(170,85,0)', value: '14', note: '' },
        { text: '0x3F', value: '3F', note: '' },
        { text: '#AB5601', value: '14', note: 'taken to the nearest EGA colour, #AA5500' },
        { text: 'nonsense', value: '14', note: 'no colour to paste: nonsense' },
      ];
      for (const { text, value, note } of pastes) {
        await setClipboard(text);
        await driven.type(['Ctrl+V']);
        assert.strictEqual((await register())[1], value, `after pasting ${text}`);
        if (note) assert.match(await driven.titleLine(), new RegExp(` - ${note.replace(/[()#,]/g, '\\$&')}`), text);
      }
      // Each paste one undo step, the refused one none: back through 3Fh
      // and 14h to b's colour, then to c's own.
      await driven.type(['Ctrl+Z', 'Ctrl+Z', 'Ctrl+Z']);
      assert.strictEqual((await register())[2], colour);
      await driven.type(['Ctrl+Z']);
      assert.strictEqual((await register())[2], own);
    });
  });

  await check('Esc after a first hex digit takes the digit back and asks nothing; Close then still closes', async () => {
    await onPicture(sample, async (driven, page) => {
      await driven.type(['Space', '2']);
      assert.match(await driven.titleLine(), / - a := 2_/);
      await driven.type(['Esc']);
      assert.strictEqual(await page.$eval('#confirm-close', (dialog) => dialog.open), false);
      assert.match(await driven.titleLine(), / - typing of a value cancelled/);
      await driven.type(['2', '0']);
      assert.match(await driven.titleLine(), / - a 20h #/);
      // A first digit, then the Close button and Discard: closed, nothing kept.
      await driven.type(['3']);
      const before = await driven.state();
      await page.click('#close-button');
      await page.waitForFunction(() => document.getElementById('confirm-close').open, { timeout: 5000 });
      await page.click('#confirm-discard');
      await driven.closed(before);
    });
  });
};
