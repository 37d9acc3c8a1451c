// A key to its painted frame in the page: the sample picture open in headless
// chromium, real key presses (Right and Space in turn, so that the cursor
// moves and then a colour changes), each sent once the program waits for a
// key again. The measures' hook (page_bench_site.js) records, for each key,
// the time from the key event's timestamp to the painting of the frame that
// answers it.
//
// Usage: node page_key_to_frame.js SITE SAMPLE_PICTURE [keys, default 100]
// Prints the median and 90th percentile against one frame at 60 Hz, the
// median's share of that frame as the first line's last word.
'use strict';

const { openBenchSite, firstVisitPage, median, percentile, countArgument } = require('./page_bench_site.js');

const frameAt60Hz = 1000 / 60;

async function main() {
  const [site, sample, keysText] = process.argv.slice(2);
  if (!sample) throw new Error('usage: node page_key_to_frame.js SITE SAMPLE_PICTURE [keys]');
  const keys = countArgument(keysText, 100, 'keys');
  const bench = await openBenchSite(site, sample);
  let times;
  try {
    const { page } = await firstVisitPage(bench.browser);
    // The program waits for a key after `handled` keys have had their frame.
    const answered = (handled) => page.waitForFunction((count) => {
      const screen = document.getElementById('screen');
      return document.body.dataset.state === 'picture' && screen.dataset.waiting === '1' &&
             window.quillmarKeyToFrame.length >= count;
    }, { timeout: 10000 }, handled);
    await page.goto(`${bench.url}index.html?open=sample.pcx`);
    await answered(0);
    for (let key = 0; key < keys; ++key) {
      await page.keyboard.press(key % 2 === 0 ? 'ArrowRight' : 'Space');
      await answered(key + 1).catch(() => {
        throw new Error(`key ${key + 1} of ${keys} was not answered by a frame within 10 s`);
      });
    }
    times = await page.evaluate(() => window.quillmarKeyToFrame.slice());
  } finally {
    await bench.close();
  }
  if (times.length !== keys) throw new Error(`${keys} keys gave ${times.length} frames`);
  const middle = median(times);
  console.log(`key to painted frame, ${keys} keys: median ${middle.toFixed(2)} ms, ` +
              `90th percentile ${percentile(times, 0.9).toFixed(2)} ms, ` +
              `against one frame at 60 Hz (${frameAt60Hz.toFixed(1)} ms): ${(middle / frameAt60Hz).toFixed(2)}`);
  const right = times.filter((_, i) => i % 2 === 0);
  const space = times.filter((_, i) => i % 2 === 1);
  console.log(`medians by key: Right ${median(right).toFixed(2)} ms, Space ${median(space).toFixed(2)} ms`);
}

main().catch((error) => {
  console.error(`page_key_to_frame: ${error.message}`);
  process.exit(1);
});
