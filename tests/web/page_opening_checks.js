// How pictures reach the page: while the program is still loading, when it
// cannot load, the sample beside the page, a second picture while one is
// open, a file the browser cannot read; and the title line's long names.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { pause } = require('./page_driver.js');

module.exports = async function openingChecks({ check, newPage, sample, work, site, firefox, serveFolder }) {
  // The program's WebAssembly held back by `delay` ms, or refused with 404.
  const holdingBackWasm = (delay) => async (page) => {
    // The page's worker, kept from the other checks' visits, would fetch
    // it past the interception.
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (!request.url().endsWith('/quillmar.wasm')) {
        request.continue();
      } else if (delay === null) {
        request.respond({ status: 404, body: '' });
      } else {
        setTimeout(() => request.continue(), delay);
      }
    });
  };

  if (!firefox) {
    await check('a picture chosen while the program loads is kept, said to wait, and opened when it is ready', async () => {
      const driven = await newPage({ ready: false, before: holdingBackWasm(3000) });
      const { page } = driven;
      await page.waitForSelector('#open-file');
      assert.match(await page.$eval('#loading', (l) => l.textContent), /Loading QUILLMAR/);
      const input = await page.$('#open-file');
      await input.uploadFile(sample);
      await pause(200);
      assert.strictEqual((await driven.state()).state, 'loading');
      assert.deepStrictEqual(await driven.toldLines(), ['sample.pcx opens as soon as QUILLMAR has loaded.']);
      await driven.waitingForKeys();
      assert.match(await driven.titleLine(), /^QUILLMAR - sample\.pcx - /);
      assert.deepStrictEqual(await driven.toldLines(), []);
      await page.close();
    });

    await check('a page whose WebAssembly cannot be loaded says so and what to do', async () => {
      const driven = await newPage({ ready: false, before: holdingBackWasm(null) });
      const { page } = driven;
      await page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), { timeout: 10000 });
      assert.match(await page.$eval('#loading', (l) => l.textContent),
                   /^QUILLMAR could not be loaded: .*Check that quillmar\.wasm is beside the page/);
      await page.close();
    });

    await check('a page opened as a file: address says it must be served', async () => {
      const driven = await newPage({ ready: false, address: 'file://' + path.join(site, 'index.html') });
      const { page } = driven;
      await page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), { timeout: 10000 });
      assert.match(await page.$eval('#loading', (l) => l.textContent), /cannot start from a file: address.*web server/);
      await page.close();
    });
  }

  await check('Try the sample opens the sample picture beside the page', async () => {
    const driven = await newPage();
    await driven.page.click('#sample-button');
    await driven.waitingForKeys();
    assert.match(await driven.titleLine(), /^QUILLMAR - sample\.pcx - /);
    assert.deepStrictEqual(fs.readFileSync(path.join(site, 'sample.pcx')), fs.readFileSync(sample));
    await driven.page.close();
  });

  // A second picture while one is open: asked as Esc asks when the first
  // has an edit, then opened; Cancel keeps the first.
  const second = path.join(work, 'second.pcx');
  fs.copyFileSync(sample, second);
  const secondCases = [
    { edit: false, answer: null, opens: 'second.pcx' },
    { edit: true, answer: '#confirm-discard', opens: 'second.pcx' },
    { edit: true, answer: '#confirm-cancel', opens: 'sample.pcx' },
  ];
  for (const { edit, answer, opens } of secondCases) {
    await check(`a second picture chosen while one ${edit ? 'with an edit ' : ''}is open ${answer === '#confirm-cancel' ? 'is not opened after Cancel' : 'opens after the first closes'}`, async () => {
      const driven = await newPage({ query: '?open=sample.pcx', ready: false });
      const { page } = driven;
      await driven.waitingForKeys();
      if (edit) await driven.type(['Space']);
      const before = await driven.state();
      await (await page.$('#open-file')).uploadFile(second);
      if (answer) {
        await page.waitForFunction(() => document.getElementById('confirm-close').open, { timeout: 5000 });
        assert.match(await page.$eval('#confirm-text', (t) => t.textContent), /^Close sample\.pcx to open second\.pcx\? /);
        await page.click(answer);
      }
      if (opens === 'second.pcx') {
        await driven.closed(before);
        await driven.waitingForKeys();
      } else {
        await pause(500);
      }
      assert.match(await driven.titleLine(), new RegExp(`^QUILLMAR - \\*?${opens.replace('.', '\\.')} - `));
      await page.close();
    });
  }

  await check('a chosen file the browser cannot read is refused on the page, with why', async () => {
    const driven = await newPage();
    const { page } = driven;
    await page.evaluate(() => {
      const unreadable = { name: 'unreadable.pcx', arrayBuffer: () => Promise.reject(new DOMException('The file could not be read.', 'NotReadableError')) };
      const drop = new Event('drop', { bubbles: true, cancelable: true });
      Object.defineProperty(drop, 'dataTransfer', { value: { items: [], files: [unreadable] } });
      document.dispatchEvent(drop);
    });
    await page.waitForFunction(() => document.querySelector('#messages .error'), { timeout: 5000 });
    assert.deepStrictEqual(await driven.errorLines(), ['quillmar: cannot open unreadable.pcx: The file could not be read.']);
    assert.strictEqual((await driven.state()).state, 'open');
    await page.close();
  });

  await check('lines about an open picture go when the open screen returns; errors of its close stay', async () => {
    const driven = await newPage({ query: '?open=sample.pcx', ready: false });
    const { page } = driven;
    await driven.waitingForKeys();
    await driven.type(['Ctrl+S']);
    assert.match((await driven.toldLines()).join('\n'), /Nothing downloaded/);
    await driven.type(['Esc']);
    assert.strictEqual((await driven.state()).state, 'open');
    assert.deepStrictEqual(await driven.toldLines(), []);
    await page.close();
  });

  await check('a long name gives way in its middle, the register and colour stay whole and are read out', async () => {
    const gallery = path.join(site, 'a-very-long-name-of-a-title-screen-kept-for-the-second-level-of-the-game.pcx');
    fs.copyFileSync(sample, gallery);
    try {
      const driven = await newPage({ width: 400, height: 700, query: '?open=' + encodeURIComponent(path.basename(gallery)), ready: false });
      const { page } = driven;
      await driven.waitingForKeys();
      const seen = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const line = document.getElementById('title-line');
        return { live: line.getAttribute('aria-live'), lineRight: box('title-line').right,
                 afterRight: box('title-after').right, end: document.getElementById('title-name-end').textContent,
                 after: document.getElementById('title-after').textContent,
                 cut: document.getElementById('title-name-start').scrollWidth > document.getElementById('title-name-start').clientWidth };
      });
      assert.strictEqual(seen.live, 'polite');
      assert(seen.cut, 'the name was not shortened');
      assert(seen.afterRight <= seen.lineRight + 0.5, 'the values are cut off');
      assert.match(seen.after, /^ - a 00h #000000$/);
      assert(seen.end.endsWith('.pcx'));
      await page.close();
    } finally {
      fs.rmSync(gallery);
    }
  });

  await check('once visited, the page opens and edits with its server gone', async () => {
    const copy = fs.mkdtempSync(path.join(work, 'offline-'));
    fs.cpSync(site, copy, { recursive: true });
    const served = await serveFolder(copy);
    let driven;
    try {
      driven = await newPage({ address: served.url + 'index.html' });
      const { page } = driven;
      // Kept once the worker has the page's files.
      await page.waitForFunction(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration && registration.active && (await (await caches.open('quillmar-page')).keys()).length >= 13;
      }, { timeout: 20000, polling: 200 });
      served.server.close();
      served.server.closeAllConnections();
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.state === 'open', { timeout: 20000 });
      await page.click('#sample-button');
      await driven.waitingForKeys();
      await driven.type(['Space']);
      assert.match(await driven.titleLine(), /^QUILLMAR - \*sample\.pcx - /);
    } finally {
      served.server.close();
      if (driven) await driven.page.close();
    }
  });

  if (!firefox) {
    await check('the page can be installed as an app', async () => {
      const driven = await newPage();
      const session = await driven.page.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      assert.deepStrictEqual(installabilityErrors, []);
      const manifest = await session.send('Page.getAppManifest');
      assert.deepStrictEqual(manifest.errors, []);
      await driven.page.close();
    });
  }
};
