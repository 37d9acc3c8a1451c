// What the measures of the page share: a scratch folder holding a copy of the
// built page, the sample picture beside it and the bare canvas page, served
// on 127.0.0.1; Debian's chromium, headless, to load them; pages opened as on
// a first visit; and the statistics taken of the times.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const top = path.join(__dirname, '..');
const tests = path.join(top, 'tests', 'web');
const { serveFolder } = require(path.join(tests, 'static_server.js'));

// The driver the page's tests pin, installed by `npm ci` in tests/web.
function loadPuppeteer() {
  let where;
  try {
    where = require.resolve('puppeteer-core', { paths: [tests] });
  } catch (error) {
    throw new Error(`puppeteer-core is not installed in ${tests}: run npm ci there`);
  }
  return require(where);
}

async function openBenchSite(site, sample) {
  for (const name of ['index.html', 'quillmar.js', 'quillmar.wasm']) {
    if (!fs.existsSync(path.join(site, name))) throw new Error(`${site} has no ${name}: build the page with scripts/web`);
  }
  if (!fs.existsSync(sample)) throw new Error(`cannot read the sample picture ${sample}`);
  const puppeteer = loadPuppeteer();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmar-page-bench-'));
  fs.cpSync(site, folder, { recursive: true });
  fs.copyFileSync(sample, path.join(folder, 'sample.pcx'));
  for (const name of ['bare_canvas_page.html', 'bare_canvas_page.js']) {
    fs.copyFileSync(path.join(__dirname, name), path.join(folder, name));
  }
  const { server, url } = await serveFolder(folder);
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--headless=new'],
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

// The measures' own hook, put into the page before its scripts run, so that
// the page the person loads carries none: when each frame the program gave
// (a putImageData into the hidden #screen canvas) was painted into the view,
// in window.quillmarFrameTimes, and how long after the last key event each
// was, in window.quillmarKeyToFrame.
function frameProbe() {
  const frameTimes = [];
  const keyToFrame = [];
  window.quillmarFrameTimes = frameTimes;
  window.quillmarKeyToFrame = keyToFrame;
  let keyAt = null;
  let framePending = false;
  document.addEventListener('keydown', (event) => { keyAt = event.timeStamp; }, true);
  const context = CanvasRenderingContext2D.prototype;
  const putImageData = context.putImageData;
  const drawImage = context.drawImage;
  context.putImageData = function (...args) {
    putImageData.apply(this, args);
    if (this.canvas.id === 'screen') framePending = true;
  };
  context.drawImage = function (...args) {
    drawImage.apply(this, args);
    if (!framePending || this.canvas.id !== 'view') return;
    framePending = false;
    const now = performance.now();
    frameTimes.push(now);
    if (keyAt !== null) {
      keyToFrame.push(now - keyAt);
      keyAt = null;
    }
  };
}

// A page in a browser context of its own, without the HTTP cache: nothing
// fetched or compiled for an earlier page is reused, as on a first visit.
async function firstVisitPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(frameProbe);
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 1000, height: 800 });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  return { page, close: () => context.close() };
}

function sorted(values) {
  return [...values].sort((a, b) => a - b);
}

function median(values) {
  const s = sorted(values);
  const middle = Math.floor(s.length / 2);
  return s.length % 2 ? s[middle] : (s[middle - 1] + s[middle]) / 2;
}

// The value below which `fraction` of them lie (nearest rank).
function percentile(values, fraction) {
  const s = sorted(values);
  return s[Math.min(s.length - 1, Math.max(0, Math.ceil(fraction * s.length) - 1))];
}

// A whole number of at least 1 from the command line, or the default.
function countArgument(text, fallback, what) {
  if (text === undefined) return fallback;
  const count = Number(text);
  if (!Number.isInteger(count) || count < 1) throw new Error(`the ${what} must be a whole number of at least 1, not ${text}`);
  return count;
}

module.exports = { openBenchSite, firstVisitPage, median, percentile, countArgument };
