// Figures of the web build in headless Chromium (SwiftShader's WebGL 2): the time from navigation
// to the first frame, on an empty cache and again on a reload; the frame rate and the game's own
// work per frame while the run plays; and how long after a Save returns its flush to IndexedDB
// completes (the window in which closing the tab still loses that Save).
// Run by bench/app/web_figures:
//   node --experimental-websocket PageFigures.mjs PAGE_URL CHROMIUM SECONDS
import { launchChromium, Page, sleep } from '../../../tests/app/web/CdpSession.mjs';

const [pageUrl, chromium, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText ?? 10);
const flushes = 20;

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * (sorted.length - 1)))];
};
const ms = (v) => `${v.toFixed(1)} ms`;

// Frame starts and the time each frame's work took, through emscripten's main-loop hooks.
const recordFrames = `(() => {
  const frames = window.bwFrames = { starts: [], work: [] };
  let began = 0;
  Module.preMainLoop = () => { began = performance.now(); frames.starts.push(began); };
  Module.postMainLoop = () => { frames.work.push(performance.now() - began); };
})()`;

let current = null;  // the page whose console is shown on a failure

async function main() {
  const { browser, stop } = await launchChromium(chromium);
  try {
    const page = current = await Page.open(browser);
    const coldMs = await page.load(pageUrl);
    await page.waitFor("window.bwLog.includes('info: End TRANSITION')", 60, 'the first level');
    const warmMs = await page.load(pageUrl);  // the same address again: a reload, from the cache
    await page.waitFor("window.bwLog.includes('info: End TRANSITION')", 60, 'the first level after the reload');
    console.log(`web first frame: ${ms(coldMs)} after navigation on an empty cache, ${ms(warmMs)} on a reload`);

    await page.touch([270, 700], [330, 700], 10);  // starts the run
    await page.evaluate(recordFrames);
    await sleep(seconds * 1000);
    const { starts, work } = await page.evaluate('window.bwFrames');
    const intervals = starts.slice(1).map((t, i) => t - starts[i]);
    const fps = (starts.length - 1) / ((starts.at(-1) - starts[0]) / 1000);
    console.log(`web frames: ${fps.toFixed(1)} fps over ${seconds} s of the run; frame to frame median ` +
      `${ms(quantile(intervals, 0.5))}, 99th percentile ${ms(quantile(intervals, 0.99))}; the game's work per frame ` +
      `median ${ms(quantile(work, 0.5))}, 99th percentile ${ms(quantile(work, 0.99))}`);

    // Each hide pauses the game, which saves; the storage notes each flush's window.
    for (let i = 0; i < flushes; ++i) {
      const done = await page.evaluate('Module._bw_storage_flushes()');
      await page.hide();
      await page.waitFor(`Module._bw_storage_flushes() > ${done}`, 10, 'the flush');
      await page.show();
      await sleep(200);
    }
    const windows = await page.evaluate('Module.bwFlushWindowsMs');
    console.log(`web Save to IndexedDB: ${windows.length} flushes, window median ${ms(quantile(windows, 0.5))}, ` +
      `99th percentile ${ms(quantile(windows, 0.99))}, longest ${ms(Math.max(...windows))}`);
    const errors = page.errors();
    if (errors.length) console.log(`web page errors: ${errors.map((e) => e.text).join(' | ')}`);
  } finally {
    await stop();
  }
}

main().catch((e) => {
  console.log(`web figures: ${e.message}`);
  for (const line of current?.console.slice(-20) ?? []) console.log(`  page ${line.level}: ${line.text.split('\n')[0]}`);
  process.exit(1);
});
