// The page against the desktop program: the same screens after the same
// keys, the same saved bytes, the same words for a refusal, whatever the
// browser's handle can or cannot do.
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const { samePixels, pause } = require('./page_driver.js');

const edits = ['Right', 'Space', 'Down', 'Down', 'Space', 'Click@600,60', 'Right', 'Space', 'Ctrl+Z', 'Space'];

module.exports = async function desktopChecks({ check, newPage, quillmar, picturesFolder, work, sample, downloads,
                                                 url, serveFolder, site, firefox }) {
  // The desktop program headless in `folder` on `name`: its exit status,
  // its standard error and the PNG of the screen as the picture closed.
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
  async function waitForDownload(name) {
    const file = path.join(downloads, name);
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await pause(100);
    assert(fs.existsSync(file), `no download of ${name}`);
    await pause(200);
    return fs.readFileSync(file);
  }

  const driven = await newPage();
  const { page } = driven;
  const inCheck = async (title, body) => check(title, async () => {
    try {
      await body();
    } catch (error) {
      await driven.closeWhatIsOpen().catch(() => {});
      throw error;
    }
  });

  await inCheck('the open screen shows the text of a start without a picture', async () => {
    const desktop = childProcess.spawnSync(quillmar, [], { input: '', encoding: 'utf8' });
    const shown = await page.$eval('#usage', (usage) => usage.textContent);
    assert.strictEqual(shown.trimEnd(), desktop.stdout.trimEnd());
  });

  const pictures = [sample, ...fs.readdirSync(picturesFolder).filter((name) => /\.pcx$/i.test(name)).sort()
    .map((name) => path.join(picturesFolder, name))];
  const text = path.join(work, 'notes.pcx');
  fs.writeFileSync(text, 'Notes on the title screen, kept for later.\n'.repeat(4));
  pictures.push(text);

  for (const original of pictures) {
    const name = path.basename(original);
    await inCheck(`${name}: the screen after the edits, and Enter's download`, async () => {
      const folder = fs.mkdtempSync(path.join(work, 'desktop-'));
      fs.copyFileSync(original, path.join(folder, name));
      const desktop = runDesktop(folder, name, [...edits, 'Esc']);
      await driven.openThroughInput(original);
      if (desktop.status !== 0) {
        // Refused: the same line on the page, and nothing downloaded.
        assert.deepStrictEqual(await driven.errorLines(), [desktop.error.trimEnd()]);
        assert.strictEqual((await driven.state()).waiting, false);
        return;
      }
      await driven.type(edits);
      samePixels(await driven.screenPixels(), pngPixels(desktop.shot), name);

      fs.copyFileSync(original, path.join(folder, name));
      const saved = runDesktop(folder, name, [...edits, 'Enter']);
      assert.strictEqual(saved.status, 0, saved.error);
      fs.rmSync(path.join(downloads, name), { force: true });
      await driven.type(['Enter']);
      assert.deepStrictEqual(await waitForDownload(name), fs.readFileSync(path.join(folder, name)));
    });
  }

  // Handles: each opened as the desktop opens the file it stands for.
  const desktopSaved = (name) => {
    const folder = fs.mkdtempSync(path.join(work, 'desktop-'));
    fs.copyFileSync(sample, path.join(folder, name));
    const saved = runDesktop(folder, name, [...edits, 'Enter']);
    assert.strictEqual(saved.status, 0, saved.error);
    return fs.readFileSync(path.join(folder, name));
  };
  const handleCases = [
    { kind: 'plain', title: 'Enter writes in place through a file handle, the bytes the desktop saves' },
    { kind: 'no-query', title: 'a handle that cannot be asked for permission is written in place all the same' },
  ];
  for (const { kind, title } of handleCases) {
    await inCheck(title, async () => {
      const name = `inplace-${kind}.pcx`;
      await driven.putPrivateFile(name, fs.readFileSync(sample));
      await driven.openPrivateFile(name, kind);
      assert.match(await page.title(), new RegExp(`^QUILLMAR - ${name.replace('.', '\\.')} - `));
      await driven.type([...edits, 'Enter']);
      assert.deepStrictEqual(Buffer.from(await driven.privateFile(name)), desktopSaved(name));
      assert.deepStrictEqual(await driven.errorLines(), []);
    });
  }

  await inCheck('a handle the person may not write to opens read-only, as a read-only file does on the desktop', async () => {
    await driven.putPrivateFile('denied.pcx', fs.readFileSync(sample));
    await driven.openPrivateFile('denied.pcx', 'denied');
    assert.match(await page.title(), /^QUILLMAR - denied\.pcx \(read-only\) - /);
    assert.deepStrictEqual(await driven.errorLines(), []);
    await driven.closeWhatIsOpen();
    assert.deepStrictEqual(Buffer.from(await driven.privateFile('denied.pcx')), fs.readFileSync(sample));
  });

  await inCheck('a handle whose file was removed is refused in the desktop\'s words for a missing file', async () => {
    const folder = fs.mkdtempSync(path.join(work, 'desktop-'));
    const desktop = runDesktop(folder, 'gone.pcx', []);
    assert.notStrictEqual(desktop.status, 0);
    await driven.putPrivateFile('gone.pcx', fs.readFileSync(sample));
    await driven.openPrivateFile('gone.pcx', 'removed');
    assert.deepStrictEqual(await driven.errorLines(), [desktop.error.trimEnd()]);
    assert.match(desktop.error, /No such file or directory/);
  });

  await inCheck('a file changed by another program while it is open is not written', async () => {
    await driven.putPrivateFile('changed.pcx', fs.readFileSync(sample));
    await driven.openPrivateFile('changed.pcx');
    const other = Buffer.from(fs.readFileSync(sample));
    other[20] = 0x12;
    await driven.putPrivateFile('changed.pcx', other);
    await driven.type(['Space', 'Enter']);
    assert.match(await page.$eval('#messages', (messages) => messages.textContent),
                 /The palette could not be saved: it was changed by another program since it was opened\./);
    // The person is told and goes on; Esc asks, and Discard closes.
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('confirm-close').open, { timeout: 5000 });
    const before = await driven.state();
    await page.click('#confirm-discard');
    await driven.closed(before);
    assert.deepStrictEqual(await driven.errorLines(), [
      'quillmar: could not save the palette to changed.pcx: it was changed by another program since it was opened']);
    assert.deepStrictEqual(Buffer.from(await driven.privateFile('changed.pcx')), other);
  });

  await inCheck('the screen keeps 4:3 in the page', async () => {
    await driven.openThroughInput(sample);
    const box = await (await page.$('#view')).boundingBox();
    assert(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${box.width}x${box.height}`);
    const before = await driven.state();
    await page.keyboard.press('Escape');
    await driven.closed(before);
  });
  await page.close();

  await check('a picture named in the address opens at start, its name percent-encoded; one outside the page\'s folder is refused', async () => {
    const gallery = fs.mkdtempSync(path.join(work, 'gallery-'));
    fs.cpSync(site, gallery, { recursive: true });
    const names = ['title screen.pcx', '50%.pcx', 'level#2.pcx'];
    for (const name of names) fs.copyFileSync(sample, path.join(gallery, name));
    const served = await serveFolder(gallery);
    try {
      for (const name of names) {
        const other = await newPage({ ready: false, address: served.url + 'index.html?open=' + encodeURIComponent(name) });
        await other.waitingForKeys();
        const title = await other.page.title();
        assert(title.startsWith(`QUILLMAR - ${name} - `), title);
        await other.page.close();
      }
      for (const name of ['../secret.pcx', 'pictures/secret.pcx', '..']) {
        const other = await newPage({ ready: false, address: served.url + 'index.html?open=' + encodeURIComponent(name) });
        await other.page.waitForFunction(() => document.body.dataset.state === 'open', { timeout: 20000 });
        assert.deepStrictEqual(await other.errorLines(),
                               [`quillmar: cannot open ${name}: only a picture beside the page can be named here`]);
        await other.page.close();
      }
    } finally {
      served.server.close();
    }
  });
};
