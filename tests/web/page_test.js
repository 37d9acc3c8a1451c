// The page in Debian's chromium, headless, against the desktop program run
// headless on the same pictures with the same keys: the screen read back
// from the page's 640x350 canvas is the desktop's screenshot pixel for
// pixel; Enter's download, and its write in place through a file handle,
// give the desktop's saved bytes; what the desktop refuses, the page refuses
// in the same words; a file another program changed is not written.
//
// Usage: node page_test.js SITE QUILLMAR MAKE_SAMPLE_PICTURE PICTURES_FOLDER
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serveFolder } = require('./static_server.js');

const [site, quillmar, makeSample, picturesFolder] = process.argv.slice(2);
if (!picturesFolder) {
  console.error('usage: node page_test.js SITE QUILLMAR MAKE_SAMPLE_PICTURE PICTURES_FOLDER');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmar-page-'));
const downloads = path.join(work, 'downloads');
fs.mkdirSync(downloads);

// The desktop's key names, and the page's.
const pageKeys = { Right: 'ArrowRight', Left: 'ArrowLeft', Up: 'ArrowUp', Down: 'ArrowDown', Space: 'Space',
                   Tab: 'Tab', Enter: 'Enter', Esc: 'Escape', 'Ctrl+Z': 'Ctrl+KeyZ', 'Ctrl+S': 'Ctrl+KeyS' };
const edits = ['Right', 'Space', 'Down', 'Down', 'Space', 'Click@600,60', 'Right', 'Space', 'Ctrl+Z', 'Space'];

// The desktop program headless in `folder` on `name`: its exit status, its
// standard error and the PNG of the screen as the picture closed.
function runDesktop(folder, name, keys) {
  const shot = path.join(folder, 'desktop-shot.png');
  fs.rmSync(shot, { force: true });
  const run = childProcess.spawnSync(quillmar, [name], {
    cwd: folder,
    env: { ...process.env, QUILLMAR_DISPLAY: 'headless', QUILLMAR_KEYS: keys.join(' '), QUILLMAR_SCREENSHOT: shot },
    encoding: 'utf8',
  });
  return { status: run.status, error: run.stderr, shot: fs.existsSync(shot) ? shot : null };
}

// The RGB samples of a PNG, through netpbm.
function pngPixels(file) {
  // Its note on the pixels' aspect (the pHYs chunk) is no concern here.
  const ppm = childProcess.execFileSync('pngtopnm', [file], { stdio: ['ignore', 'pipe', 'ignore'] });
  const header = ppm.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  assert(header, 'pngtopnm gave no 8-bit PPM');
  assert.strictEqual(`${header[1]}x${header[2]}`, '640x350');
  return ppm.subarray(header[0].length);
}

let failures = 0;
// After a check that failed, the picture it left open is closed unsaved, so
// that the next check starts on the open screen.
let closeWhatIsOpen = async () => {};
async function check(title, body) {
  try {
    await body();
    console.log(`ok: ${title}`);
  } catch (error) {
    failures += 1;
    console.log(`FAILED: ${title}\n  ${String(error.stack || error).split('\n').join('\n  ')}`);
    await closeWhatIsOpen().catch(() => {});
  }
}

async function main() {
  const { server, url } = await serveFolder(site);
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--headless=new'],
  });
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800 });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'open', { timeout: 20000 });

  const state = () => page.evaluate(() => ({
    runs: Number(document.body.dataset.runs || 0),
    frames: Number(document.getElementById('screen').dataset.frames),
    waiting: document.getElementById('screen').dataset.waiting === '1',
  }));
  // Until the program waits for a key after more frames than `before`, or
  // the run ended.
  async function settled(before) {
    await page.waitForFunction((runs, frames) => {
      const screen = document.getElementById('screen');
      return Number(document.body.dataset.runs || 0) > runs ||
             (screen.dataset.waiting === '1' && Number(screen.dataset.frames) > frames);
    }, { timeout: 20000 }, before.runs, before.frames);
  }
  async function openThroughInput(file) {
    const before = await state();
    const input = await page.$('#open-file');
    await input.uploadFile(file);
    await settled(before);
  }
  async function type(keys) {
    for (const key of keys) {
      const before = await state();
      const click = key.match(/^Click@(\d+),(\d+)$/);
      if (click) {
        const box = await (await page.$('#view')).boundingBox();
        await page.mouse.click(box.x + (Number(click[1]) + 0.5) * box.width / 640,
                               box.y + (Number(click[2]) + 0.5) * box.height / 350);
      } else {
        const [modifier, name] = pageKeys[key].includes('+') ? pageKeys[key].split('+') : [null, pageKeys[key]];
        if (modifier) await page.keyboard.down('Control');
        await page.keyboard.press(name);
        if (modifier) await page.keyboard.up('Control');
      }
      await settled(before);
    }
  }
  const screenPixels = () => page.evaluate(() => {
    const rgba = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 350).data;
    const rgb = new Array(640 * 350 * 3);
    for (let from = 0, to = 0; from < rgba.length; from += 4, to += 3) {
      rgb[to] = rgba[from]; rgb[to + 1] = rgba[from + 1]; rgb[to + 2] = rgba[from + 2];
    }
    return rgb;
  });
  const pageLines = () => page.$$eval('#messages .error', (lines) => lines.map((line) => line.textContent));
  function samePixels(shown, expected, what) {
    let differing = 0;
    for (let i = 0; i < expected.length; ++i) if (shown[i] !== expected[i]) ++differing;
    assert.strictEqual(differing, 0, `${what}: ${differing} of ${expected.length} samples differ from the desktop's`);
  }
  async function waitForDownload(name) {
    const file = path.join(downloads, name);
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((done) => setTimeout(done, 100));
    assert(fs.existsSync(file), `no download of ${name}`);
    return fs.readFileSync(file);
  }

  closeWhatIsOpen = async () => {
    for (let i = 0; i < 3 && await page.evaluate(() => document.body.dataset.state !== 'open'); ++i) {
      if (await page.$eval('#confirm-close', (dialog) => dialog.open)) {
        await page.click('#confirm-discard');
      } else {
        await page.keyboard.press('Escape');
      }
      await new Promise((done) => setTimeout(done, 300));
    }
  };

  await check('the open screen shows the text of a start without a picture', async () => {
    const desktop = childProcess.spawnSync(quillmar, [], { input: '', encoding: 'utf8' });
    const shown = await page.$eval('#usage', (usage) => usage.textContent);
    assert.strictEqual(shown.trimEnd(), desktop.stdout.trimEnd());
  });

  const sample = path.join(work, 'sample.pcx');
  childProcess.execFileSync(makeSample, [sample]);
  const pictures = [sample, ...fs.readdirSync(picturesFolder).filter((name) => /\.pcx$/i.test(name)).sort()
    .map((name) => path.join(picturesFolder, name))];
  const text = path.join(work, 'notes.pcx');
  fs.writeFileSync(text, 'Notes on the title screen, kept for later.\n'.repeat(4));
  pictures.push(text);

  for (const original of pictures) {
    const name = path.basename(original);
    await check(`${name}: the screen after the edits, and Enter's download`, async () => {
      const folder = fs.mkdtempSync(path.join(work, 'desktop-'));
      fs.copyFileSync(original, path.join(folder, name));
      const desktop = runDesktop(folder, name, [...edits, 'Esc']);
      await openThroughInput(original);
      if (desktop.status !== 0) {
        // Refused: the same line on the page, and nothing downloaded.
        const lines = await pageLines();
        assert.deepStrictEqual(lines, [desktop.error.trimEnd()]);
        assert.strictEqual((await state()).waiting, false);
        return;
      }
      await type(edits);
      samePixels(await screenPixels(), pngPixels(desktop.shot), name);

      fs.copyFileSync(original, path.join(folder, name));
      const saved = runDesktop(folder, name, [...edits, 'Enter']);
      assert.strictEqual(saved.status, 0, saved.error);
      fs.rmSync(path.join(downloads, name), { force: true });
      await type(['Enter']);
      assert.deepStrictEqual(await waitForDownload(name), fs.readFileSync(path.join(folder, name)));
    });
  }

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
  async function openPrivateFile(name) {
    const before = await state();
    await page.evaluate(async (fileName) => {
      const folder = await navigator.storage.getDirectory();
      window.quillmarOpenHandle(await folder.getFileHandle(fileName));
    }, name);
    await settled(before);
  }

  await check('Enter writes in place through a file handle, the bytes the desktop saves', async () => {
    const folder = fs.mkdtempSync(path.join(work, 'desktop-'));
    fs.copyFileSync(sample, path.join(folder, 'inplace.pcx'));
    const saved = runDesktop(folder, 'inplace.pcx', [...edits, 'Enter']);
    assert.strictEqual(saved.status, 0, saved.error);
    await putPrivateFile('inplace.pcx', fs.readFileSync(sample));
    await openPrivateFile('inplace.pcx');
    assert.match(await page.title(), /^QUILLMAR - inplace\.pcx - /);
    await type([...edits, 'Enter']);
    assert.deepStrictEqual(Buffer.from(await privateFile('inplace.pcx')),
                           fs.readFileSync(path.join(folder, 'inplace.pcx')));
    assert.deepStrictEqual(await pageLines(), []);
  });

  await check('a file changed by another program while it is open is not written', async () => {
    await putPrivateFile('changed.pcx', fs.readFileSync(sample));
    await openPrivateFile('changed.pcx');
    const other = Buffer.from(fs.readFileSync(sample));
    other[20] = 0x12;
    await putPrivateFile('changed.pcx', other);
    await type(['Space', 'Enter']);
    assert.match(await page.$eval('#messages', (messages) => messages.textContent),
                 /The palette could not be saved: it was changed by another program since it was opened\./);
    // The person is told and goes on; Esc asks, and Discard closes.
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('confirm-close').open, { timeout: 5000 });
    const before = await state();
    await page.click('#confirm-discard');
    await page.waitForFunction((runs) => Number(document.body.dataset.runs) > runs, { timeout: 5000 }, before.runs);
    assert.deepStrictEqual(await pageLines(), [
      'quillmar: could not save the palette to changed.pcx: it was changed by another program since it was opened']);
    assert.deepStrictEqual(Buffer.from(await privateFile('changed.pcx')), other);
  });

  await check('the screen keeps 4:3 in the page', async () => {
    await openThroughInput(sample);
    const box = await (await page.$('#view')).boundingBox();
    assert(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${box.width}x${box.height}`);
    const before = await state();
    await page.keyboard.press('Escape');
    await page.waitForFunction((runs) => Number(document.body.dataset.runs) > runs, { timeout: 5000 }, before.runs);
  });

  await check('a picture named in the address opens at start; a name outside the page\'s folder is refused', async () => {
    const gallery = fs.mkdtempSync(path.join(work, 'gallery-'));
    for (const file of fs.readdirSync(site)) fs.copyFileSync(path.join(site, file), path.join(gallery, file));
    fs.copyFileSync(sample, path.join(gallery, 'title screen.pcx'));
    const served = await serveFolder(gallery);
    const other = await browser.newPage();
    try {
      await other.goto(served.url + 'index.html?open=' + encodeURIComponent('title screen.pcx'));
      await other.waitForFunction(() => document.getElementById('screen').dataset.waiting === '1', { timeout: 20000 });
      assert.match(await other.title(), /^QUILLMAR - title screen\.pcx - /);
      await other.goto(served.url + 'index.html?open=' + encodeURIComponent('../secret.pcx'));
      await other.waitForFunction(() => document.body.dataset.state === 'open', { timeout: 20000 });
      assert.deepStrictEqual(await other.$$eval('#messages .error', (lines) => lines.map((line) => line.textContent)),
                             ['quillmar: cannot open ../secret.pcx: only a picture beside the page can be named here']);
    } finally {
      await other.close();
      served.server.close();
    }
  });

  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  if (failures > 0) {
    console.log(`${failures} of the page's checks failed`);
    process.exit(1);
  }
  console.log('the page: all passed');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
