// The page's first frame of the sample picture, against a bare page that only
// puts one 640x350 frame into a canvas, in the same headless chromium. Every
// load is a first visit (a browser context of its own, no HTTP cache), so the
// program's WebAssembly is fetched and compiled each time; the two pages take
// turns at going first. Each time is performance.now() when the frame was
// painted, from the start of the page's navigation.
//
// Usage: node page_first_frame.js SITE SAMPLE_PICTURE [runs, default 30]
// (SITE is the folder scripts/web builds, build-web/.) Prints the medians
// and their ratio as the first line's last word, then where the page's time
// goes.
'use strict';

const { openBenchSite, firstVisitPage, median, countArgument } = require('./page_bench_site.js');

const warmUps = 3;

// The page on the sample picture: its first frame, and when the program and
// the picture had arrived.
async function quillmarFirstFrame(browser, url) {
  const { page, close } = await firstVisitPage(browser);
  try {
    await page.goto(`${url}index.html?open=sample.pcx`);
    await page.waitForFunction(() => window.quillmarFrameTimes && window.quillmarFrameTimes.length > 0,
                               { timeout: 30000 });
    return await page.evaluate(() => {
      if (document.body.dataset.state !== 'picture') {
        throw new Error(`the page's first frame came in the state ${document.body.dataset.state}, not with the picture`);
      }
      const arrived = (name) => performance.getEntriesByName(new URL(name, location.href).href)[0].responseEnd;
      return { frame: window.quillmarFrameTimes[0], wasm: arrived('quillmar.wasm'), picture: arrived('sample.pcx') };
    });
  } finally {
    await close();
  }
}

async function bareFirstFrame(browser, url) {
  const { page, close } = await firstVisitPage(browser);
  try {
    await page.goto(`${url}bare_canvas_page.html`);
    await page.waitForFunction(() => typeof window.bareFrameTime === 'number', { timeout: 30000 });
    return await page.evaluate(() => window.bareFrameTime);
  } finally {
    await close();
  }
}

async function main() {
  const [site, sample, runsText] = process.argv.slice(2);
  if (!sample) throw new Error('usage: node page_first_frame.js SITE SAMPLE_PICTURE [runs]');
  const runs = countArgument(runsText, 30, 'runs');
  const bench = await openBenchSite(site, sample);
  const ours = [];
  const bare = [];
  try {
    for (let run = 0; run < warmUps + runs; ++run) {
      let quillmar;
      let plain;
      if (run % 2 === 0) {
        quillmar = await quillmarFirstFrame(bench.browser, bench.url);
        plain = await bareFirstFrame(bench.browser, bench.url);
      } else {
        plain = await bareFirstFrame(bench.browser, bench.url);
        quillmar = await quillmarFirstFrame(bench.browser, bench.url);
      }
      if (run >= warmUps) {
        ours.push(quillmar);
        bare.push(plain);
      }
    }
  } finally {
    await bench.close();
  }
  const frame = median(ours.map((times) => times.frame));
  const bareFrame = median(bare);
  console.log(`first frame, medians of ${runs} first visits each: page ${frame.toFixed(1)} ms, ` +
              `bare canvas page ${bareFrame.toFixed(1)} ms: ${(frame / bareFrame).toFixed(2)}`);
  console.log(`the page's medians: quillmar.wasm received at ${median(ours.map((t) => t.wasm)).toFixed(1)} ms, ` +
              `the picture at ${median(ours.map((t) => t.picture)).toFixed(1)} ms, ` +
              `its frame painted ${median(ours.map((t) => t.frame - t.picture)).toFixed(1)} ms after the picture arrived`);
}

main().catch((error) => {
  console.error(`page_first_frame: ${error.message}`);
  process.exit(1);
});
