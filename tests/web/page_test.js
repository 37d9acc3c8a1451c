// The page in a browser, headless (Debian's chromium; with --firefox,
// Debian's Firefox ESR), against the desktop program run headless on the
// same pictures with the same keys: the screens, the saves and the refusals
// are the desktop's; and the page's own controls, layout, keys and loading
// hold as a person at a desktop or a phone meets them.
//
// Usage: node page_test.js [--firefox] SITE QUILLMAR MAKE_SAMPLE_PICTURE PICTURES_FOLDER
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serveFolder } = require('./static_server.js');
const { drive } = require('./page_driver.js');

const options = process.argv.slice(2);
const firefox = options[0] === '--firefox';
if (firefox) options.shift();
const [site, quillmar, makeSample, picturesFolder] = options.map((argument) => path.resolve(argument));
if (!picturesFolder) {
  console.error('usage: node page_test.js [--firefox] SITE QUILLMAR MAKE_SAMPLE_PICTURE PICTURES_FOLDER');
  process.exit(2);
}

let failures = 0;

async function launch(work) {
  if (firefox) {
    // Its downloads land in $HOME/Downloads.
    const home = path.join(work, 'home');
    fs.mkdirSync(path.join(home, 'Downloads'), { recursive: true });
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, protocol: 'webDriverBiDi',
      env: { ...process.env, HOME: home },
      extraPrefsFirefox: { 'browser.download.dir': path.join(home, 'Downloads'), 'browser.download.folderList': 2,
                           'browser.download.useDownloadDir': true, 'browser.download.always_ask_before_handling_new_types': false },
    });
    return { browser, downloads: path.join(home, 'Downloads') };
  }
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads);
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--headless=new'],
  });
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  return { browser, downloads };
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmar-page-'));
  const { server, url } = await serveFolder(site);
  const { browser, downloads } = await launch(work);
  const sample = path.join(work, 'sample.pcx');
  require('child_process').execFileSync(makeSample, [sample]);

  // A page of its own at a viewport's size, on the page's address plus
  // `query`, once the program is ready (or, with `ready` false, at once).
  async function newPage({ width = 1000, height = 800, touch = false, query = '', address, ready = true, before } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    if (before) await before(page);
    await page.goto(address || url + 'index.html' + query);
    if (ready) {
      await page.waitForFunction(() => document.body.dataset.state === 'open' ||
                                       document.body.dataset.state === 'picture', { timeout: 20000 });
    }
    return drive(page, { firefox });
  }

  const context = {
    firefox, site, quillmar, picturesFolder, work, sample, downloads, browser, url, newPage, serveFolder,
    // One check: its title, and what it does with `driven`, a page it may
    // use; a check that failed leaves it closed, the others go on.
    async check(title, body) {
      try {
        await body();
        console.log(`ok: ${title}`);
      } catch (error) {
        failures += 1;
        console.log(`FAILED: ${title}\n  ${String(error.stack || error).split('\n').join('\n  ')}`);
      }
    },
  };
  try {
    await require('./page_desktop_checks.js')(context);
    await require('./page_control_checks.js')(context);
    await require('./page_tools_checks.js')(context);
    await require('./page_opening_checks.js')(context);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const where = firefox ? 'Firefox ESR' : 'chromium';
  if (failures > 0) {
    console.log(`${failures} of the page's checks failed in ${where}`);
    process.exit(1);
  }
  console.log(`the page in ${where}: all passed`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
