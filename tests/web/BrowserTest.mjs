// The web build in headless Chromium, driven through the DevTools protocol:
//   the loading panel shows at once, then the game draws and the first level comes in;
//   touches reach the game; it registers with the development backend;
//   a hidden page saves, and after a reload the saved player level and money are still there;
//   the page logs no errors.
// Run by scripts/web-test.sh, which serves the page and the backend:
//   node --experimental-websocket BrowserTest.mjs PAGE_URL BACKEND_ADDRESS CHROMIUM OUT_DIR
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { join } from 'node:path';
import { CdpSession, Page } from './CdpSession.mjs';

const [pageUrl, backend, chromium, outDir] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'boxwind-chromium-'));
  const child = spawn(chromium, ['--headless=new', '--no-sandbox', '--remote-debugging-port=0',
    `--user-data-dir=${profile}`, '--no-first-run', '--window-size=540,960', 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  const portFile = join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 100 && !existsSync(portFile); ++i) await sleep(100);
  const [port, path] = readFileSync(portFile, 'utf8').trim().split('\n');
  const browser = await CdpSession.connect(`ws://127.0.0.1:${port}${path}`);
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const stop = async () => {
    browser.close();
    child.kill();
    await exited;
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, stop };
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

async function players() {
  const answer = await fetch(`http://${backend}/_stats`, { method: 'POST' });
  return (await answer.json());
}

const save = (page) => page.evaluate('JSON.parse(UTF8ToString(Module._bw_print_save()))');

async function touchDrag(page, from, to, steps) {
  const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(...from) });
  for (let i = 1; i <= steps; ++i) {
    const x = from[0] + (to[0] - from[0]) * i / steps, y = from[1] + (to[1] - from[1]) * i / steps;
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
    await sleep(16);
  }
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function hideAndShow(page) {
  // What a phone does when the player switches apps: the page goes hidden, then comes back.
  await page.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  await page.evaluate(`(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
}

let page = null;  // for the console dump on failure

async function main() {
  const { browser, stop } = await launchBrowser();
  try {
    page = await Page.open(browser);
    await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const before = (await players()).requests ?? null;
    await page.send('Page.navigate', { url: pageUrl });
    await page.waitFor("document.readyState !== 'loading'", 10, 'the page');
    check(await page.evaluate("!document.getElementById('panel').classList.contains('hidden')"),
      'the loading panel shows while the game loads');
    await page.waitFor('window.bwFirstFrameMs !== undefined', 60, 'the first frame');
    const firstFrameMs = await page.evaluate('window.bwFirstFrameMs');
    await page.waitFor("window.bwLog && window.bwLog.includes('info: End TRANSITION')", 60, 'the first level');
    check(true, `the game's log reports the first level (first frame ${firstFrameMs.toFixed(0)} ms after navigation)`);
    const firstLevel = await page.screenshot();
    writeFileSync(join(outDir, 'first-level.png'), firstLevel);
    check(distinctBytes(firstLevel) > 32, `the first level is drawn on the page (${distinctBytes(firstLevel)} distinct bytes)`);

    const frames = await page.evaluate('Browser.mainLoop.currentFrameNumber');
    await sleep(3000);
    const fps = (await page.evaluate('Browser.mainLoop.currentFrameNumber') - frames) / 3;
    console.log(`info frame rate in headless Chromium: ${fps.toFixed(1)} fps`);

    const touchesBefore = await page.evaluate('window.bwTouches');
    await touchDrag(page, [270, 700], [420, 700], 20);
    await touchDrag(page, [420, 700], [150, 700], 20);
    check(await page.evaluate('window.bwTouches') > touchesBefore, 'touch drags reach the game canvas');
    writeFileSync(join(outDir, 'after-drag.png'), await page.screenshot());

    await page.waitFor("window.bwLog.includes('TavGm') || true", 1, 'nothing');
    const stats = await players();
    check((stats.endpoints?.initialize?.count ?? 0) >= 1, `the game registered with the backend (${JSON.stringify(stats.endpoints?.initialize?.lastForm ?? {}).slice(0, 200)})`);

    const flushes = await page.evaluate('Module._bw_storage_flushes()');
    await hideAndShow(page);
    await page.waitFor(`Module._bw_storage_flushes() > ${flushes}`, 10, 'the save to reach IndexedDB');
    const saved = await save(page);
    check(saved.PlayerLevel !== undefined && saved.CurrencyAmount !== undefined,
      `the save holds the player level and money (${saved.PlayerLevel}, ${saved.CurrencyAmount})`);

    await page.send('Page.reload', {});
    await page.waitFor('window.bwFirstFrameMs !== undefined', 60, 'the first frame after the reload');
    await page.waitFor("window.bwLog.some((l) => l.includes(' started'))", 30, 'the game to start after the reload');
    const reloaded = await save(page);
    check(reloaded.PlayerLevel === saved.PlayerLevel && reloaded.CurrencyAmount === saved.CurrencyAmount,
      `after a reload the level and money are still there (${reloaded.PlayerLevel}, ${reloaded.CurrencyAmount})`);
    // The level and money may still be their first values; the first launch's time and the device
    // id would differ on a fresh save, so they prove that the reload read the first page's save.
    const firstLaunch = ['gmInitialLaunchTime', 'gmDeviceId'];
    check(firstLaunch.every((k) => saved[k] !== undefined && JSON.stringify(reloaded[k]) === JSON.stringify(saved[k])),
      `after a reload the first launch's values are still there (${firstLaunch.map((k) => saved[k]).join(', ')})`);
    const errors = page.console.filter((m) => m.level === 'error');
    check(errors.length === 0, `the page logs no errors${errors.length ? ': ' + errors.map((e) => e.text).join(' | ') : ''}`);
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
  for (const line of page?.console.slice(-40) ?? []) console.log(`  page ${line.level}: ${line.text}`);
  process.exit(1);
});
