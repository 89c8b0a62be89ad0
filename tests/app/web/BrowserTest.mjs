// The web build in headless Chromium, driven through the DevTools protocol:
//   the loading panel shows at once, then the game draws and the first level comes in;
//   a touch drag steers the runner; it registers with the development backend;
//   a hidden page saves, and after a reload the saved player level and money are still there;
//   in the unboxing room a tap on a box makes the hands fetch it;
//   without IndexedDB (private browsing) the game runs on a save in memory and says so once;
//   without WebGL 2 the page says so and loads nothing more;
//   when one of the game's files cannot be downloaded the page names it;
//   the pages log no errors.
// Run by scripts/web-test.sh, which serves the page and the backend:
//   node --experimental-websocket BrowserTest.mjs PAGE_URL BACKEND_ADDRESS CHROMIUM OUT_DIR
import { writeFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { join } from 'node:path';
import { launchChromium, Page, sleep, withParameter } from './CdpSession.mjs';

const [pageUrl, backend, chromium, outDir] = process.argv.slice(2);
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// A drawn scene has many colours; a canvas that shows nothing (or one flat colour) has a handful
// of distinct bytes in its decoded PNG data.
function distinctBytes(png) {
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('ascii', at + 4, at + 8) === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  return new Set(inflateSync(Buffer.concat(chunks))).size;
}

async function backendStats() {
  const answer = await fetch(`http://${backend}/_stats`, { method: 'POST' });
  return answer.json();
}

const save = (page) => page.hook('bw_print_save');

function checkNoErrors(page, which) {
  const errors = page.errors();
  check(errors.length === 0, `${which} logs no errors${errors.length ? ': ' + errors.map((e) => e.text).join(' | ') : ''}`);
}

let current = null;  // the page whose console is shown on a failure

// The first level, steering, registration, and a save that survives a reload.
async function playTheRun(browser) {
  const page = current = await Page.open(browser);
  // Seen as the document is parsed: on a fast machine the game may have drawn by the first poll.
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
    document.addEventListener('DOMContentLoaded', () => {
      window.bwPanelAtStart = !document.getElementById('panel').classList.contains('hidden');
    });` });
  await page.send('Page.navigate', { url: pageUrl });
  await page.waitFor("document.readyState !== 'loading'", 10, 'the page');
  check(await page.evaluate('window.bwPanelAtStart === true'), 'the loading panel shows while the game loads');
  await page.waitFor('window.bwFirstFrameMs !== undefined', 90, 'the first frame');
  const firstFrameMs = await page.evaluate('window.bwFirstFrameMs');
  await page.waitFor("window.bwLog.includes('info: End TRANSITION')", 60, 'the first level');
  check(true, `the game's log reports the first level (first frame ${firstFrameMs.toFixed(0)} ms after navigation)`);
  const firstLevel = await page.screenshot();
  writeFileSync(join(outDir, 'first-level.png'), firstLevel);
  check(distinctBytes(firstLevel) > 32, `the first level is drawn on the page (${distinctBytes(firstLevel)} distinct bytes)`);

  const frames = await page.evaluate('Browser.mainLoop.currentFrameNumber');
  await sleep(3000);
  const fps = (await page.evaluate('Browser.mainLoop.currentFrameNumber') - frames) / 3;
  console.log(`info frame rate in headless Chromium: ${fps.toFixed(1)} fps`);

  // The first touch starts the run; a drag to the right and one back to the left steer the
  // character across the lane each way.
  const start = await page.hook('bw_run_state');
  await page.touch([270, 700], [420, 700], 20);
  const right = await page.hook('bw_run_state');
  await page.touch([420, 700], [120, 700], 20);
  const left = await page.hook('bw_run_state');
  check(start.run && right.lane > start.lane && left.lane < right.lane,
    `a touch drag steers the runner (lane ${start.lane} -> ${right.lane} -> ${left.lane})`);
  await page.waitFor('JSON.parse(UTF8ToString(Module._bw_run_state())).distance > 0', 5, 'the runner to move');
  writeFileSync(join(outDir, 'after-drag.png'), await page.screenshot());

  let stats = await backendStats();
  for (let i = 0; i < 100 && !(stats.endpoints?.initialize?.count >= 1); ++i) {
    await sleep(100);
    stats = await backendStats();
  }
  check((stats.endpoints?.initialize?.count ?? 0) >= 1,
    `the game registered with the backend (${JSON.stringify(stats.endpoints?.initialize?.lastForm ?? {}).slice(0, 200)})`);

  const flushes = await page.evaluate('Module._bw_storage_flushes()');
  await page.hide();
  await page.waitFor(`Module._bw_storage_flushes() > ${flushes}`, 10, 'the save to reach IndexedDB');
  const saved = await save(page);
  check(saved.PlayerLevel !== undefined && saved.CurrencyAmount !== undefined,
    `the save holds the player level and money (${saved.PlayerLevel}, ${saved.CurrencyAmount})`);
  const windows = await page.evaluate('Module.bwFlushWindowsMs');
  console.log(`info Save to IndexedDB: ${windows.length} flushes, the longest ${Math.max(...windows).toFixed(1)} ms`);

  await page.send('Page.reload', {});
  await page.waitFor('window.bwFirstFrameMs !== undefined', 90, 'the first frame after the reload');
  await page.waitFor("window.bwLog.some((l) => l.includes(' started'))", 30, 'the game to start after the reload');
  const reloaded = await save(page);
  check(reloaded.PlayerLevel === saved.PlayerLevel && reloaded.CurrencyAmount === saved.CurrencyAmount,
    `after a reload the level and money are still there (${reloaded.PlayerLevel}, ${reloaded.CurrencyAmount})`);
  // The level and money may still be their first values; the first launch's time and the device
  // id would differ on a fresh save, so they prove that the reload read the first page's save.
  const firstLaunch = ['gmInitialLaunchTime', 'gmDeviceId'];
  check(firstLaunch.every((k) => saved[k] !== undefined && JSON.stringify(reloaded[k]) === JSON.stringify(saved[k])),
    `after a reload the first launch's values are still there (${firstLaunch.map((k) => saved[k]).join(', ')})`);
  checkNoErrors(page, 'the run page');
  await page.close();
}

// A tap where the room shows a closed box: the hands take it and bring it over.
async function tapInTheRoom(browser) {
  const page = current = await Page.open(browser);
  await page.load(withParameter(pageUrl, 'scene=Scenes/RoomFixture'));
  // The boxes drop into place as the room opens: wait until one stands still where it can be tapped.
  let room = null;
  for (let last = null, i = 0; i < 100 && !room; ++i, await sleep(300)) {
    const now = await page.hook('bw_room_state');
    if (now.box && last?.box && now.box.every((v, k) => Math.abs(v - last.box[k]) < 0.5)) room = now;
    last = now;
  }
  if (!room) throw new Error(`no closed box in the room came to rest where it could be tapped: ${JSON.stringify(await page.hook('bw_room_state'))}`);
  // The game's pixels, y from the bottom, to the page's CSS pixels.
  const canvas = await page.evaluate('(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()');
  const at = [canvas[0] + room.box[0] * canvas[2] / room.screen[0], canvas[1] + (1 - room.box[1] / room.screen[1]) * canvas[3]];
  await page.touch(at);
  await page.waitFor('JSON.parse(UTF8ToString(Module._bw_room_state())).fetching', 5, 'the hands to fetch the tapped box')
    .then(() => check(true, `a tap on a box in the room makes the hands fetch it (at ${at.map((v) => v.toFixed(0))})`),
      (e) => check(false, `a tap on a box in the room: ${e.message}`));
  writeFileSync(join(outDir, 'room-tap.png'), await page.screenshot());
  checkNoErrors(page, 'the room page');
  await page.close();
}

// Private browsing, as browsers have offered it: no IndexedDB at all, or one that refuses to open.
const withoutIndexedDb = [
  { name: 'no IndexedDB', script: "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });" },
  { name: 'IndexedDB refusing to open',
    script: "IDBFactory.prototype.open = function () { throw new DOMException('private browsing', 'InvalidStateError'); };" },
];
const inMemoryWarning = 'No IndexedDB in this browser (private browsing?)';

async function playWithoutIndexedDb(browser, { name, script }) {
  const page = current = await Page.open(browser);
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: script });
  await page.load(pageUrl);
  await page.waitFor("window.bwLog.some((l) => l.includes(' started'))", 30, `the game to start with ${name}`);
  await page.touch([270, 700], [400, 700], 10);
  await page.hide();
  await sleep(500);
  const saved = await save(page);
  const said = (await page.evaluate('window.bwLog')).filter((l) => l.includes(inMemoryWarning)).length;
  const notice = await page.evaluate("document.getElementById('notice').classList.contains('hidden') ? '' : document.getElementById('notice').textContent");
  check(saved.PlayerLevel !== undefined && await page.evaluate('Module._bw_storage_flushes()') === 0 && said === 1 && notice !== '',
    `with ${name} the game plays on a save in memory (level ${saved.PlayerLevel}) and says so once (${said} log line; page: "${notice}")`);
  writeFileSync(join(outDir, `${name.replaceAll(' ', '-')}.png`), await page.screenshot());
  checkNoErrors(page, `the page with ${name}`);
  await page.close();
}

// A browser without WebGL 2 is told so on the page instead of loading the game.
async function refuseWithoutWebGl2(browser) {
  const page = current = await Page.open(browser);
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };` });
  await page.send('Page.navigate', { url: pageUrl });
  await page.waitFor("document.getElementById('status').textContent.includes('WebGL 2')", 10, 'the WebGL 2 message');
  await sleep(1000);
  check(await page.evaluate("typeof Module.calledRun === 'undefined' && !document.querySelector('script[src$=\"boxwind.js\"]')"),
    `without WebGL 2 the page says so and loads no game ("${await page.evaluate("document.getElementById('status').textContent")}")`);
  await page.close();
}

// A file of the game that does not arrive: the page names it and says what helps, rather than
// hanging on "Loading…" or showing the packager's exception.
const failedDownloads = [
  { file: 'boxwind.js', how: 'not found' },
  { file: 'boxwind.wasm', how: 'offline' },
  { file: 'boxwind.data', how: 'not found' },
  { file: 'boxwind.data', how: 'offline' },
];

async function sayWhenADownloadFails(browser, { file, how }) {
  const page = current = await Page.open(browser);
  await page.send('Fetch.enable', { patterns: [{ urlPattern: `*/${file}*` }] });
  browser.on((message) => {
    if (message.sessionId !== page.sessionId || message.method !== 'Fetch.requestPaused') return;
    const { requestId } = message.params;
    if (how === 'offline') page.send('Fetch.failRequest', { requestId, errorReason: 'InternetDisconnected' }).catch(() => {});
    else page.send('Fetch.fulfillRequest', { requestId, responseCode: 404, body: '' }).catch(() => {});
  });
  // A slow line, as on a phone: the other files are still arriving, and reporting their progress,
  // after the failed one has been reported.
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions',
    { offline: false, latency: 20, downloadThroughput: 1_000_000, uploadThroughput: 1_000_000 });
  await page.send('Page.navigate', { url: pageUrl });
  // Polled by hand: the page is expected to throw, which waitFor treats as a failure.
  const expected = `could not download its files (${file})`;
  const status = () => page.evaluate("document.getElementById('status').textContent").catch(() => '');
  let said = '';
  for (let i = 0; i < 150 && !said.includes(expected); ++i, await sleep(200)) said = await status();
  await sleep(4000);  // the rest has arrived by now, at that speed
  const after = await status();
  check(said.includes(expected) && after === said,
    `with ${file} ${how} the page says so and keeps saying so ("${said}"${after === said ? '' : `, then "${after}"`})`);
  await page.close();
}

async function main() {
  const { browser, stop } = await launchChromium(chromium);
  try {
    await playTheRun(browser);
    await tapInTheRoom(browser);
    for (const variant of withoutIndexedDb) await playWithoutIndexedDb(browser, variant);
    await refuseWithoutWebGl2(browser);
    for (const download of failedDownloads) await sayWhenADownloadFails(browser, download);
  } finally {
    await stop();
  }
  if (failures.length) {
    console.log(`web test: ${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log('web test: passed');
}

main().catch((e) => {
  console.log(`FAIL ${e.message}`);
  for (const line of current?.console.slice(-40) ?? []) console.log(`  page ${line.level}: ${line.text}`);
  process.exit(1);
});
