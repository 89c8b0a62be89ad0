// Many page loads of the web build, each on a fresh browser profile, each reloaded again at a
// random moment of its first second of play: the loads a person makes who opens the game and
// pulls to refresh at once. Then one page where the built-in player (?autoplay) plays whole
// levels: the run, the room, the game-over panel and the next level, as a player would. Any page
// that throws or logs an error is counted and shown.
// Run by scripts/web-soak.sh, which serves the page and the backend:
//   node --experimental-websocket LoadSoak.mjs PAGE_URL CHROMIUM ROUNDS LEVELS
import { launchChromium, Page, sleep, withParameter } from './CdpSession.mjs';

const [pageUrl, chromium, rounds = '10', levels = '2'] = process.argv.slice(2);

async function onFreshProfile(what, play) {
  const { browser, stop } = await launchChromium(chromium);
  const page = await Page.open(browser);
  let said = '';
  try {
    said = await play(page);
  } catch (e) {
    page.console.push({ level: 'error', text: e.message });
  } finally {
    await stop();
  }
  const errors = page.errors();
  console.log(`${errors.length ? 'FAIL' : 'ok  '} ${what}${said ? `, ${said}` : ''}` +
    (errors.length ? `: ${errors.map((e) => e.text.split('\n')[0]).join(' | ')}` : ''));
  return errors.length === 0;
}

const firstLevel = "window.bwLog && window.bwLog.some((l) => l.includes('End TRANSITION'))";

async function loadAndReload(page) {
  const reloadAfterMs = Math.floor(Math.random() * 1200);
  await page.send('Page.navigate', { url: pageUrl });
  await page.waitFor(firstLevel, 90, 'the first level');
  await sleep(reloadAfterMs);
  const before = await page.evaluate('performance.timeOrigin');
  await page.send('Page.reload', {});
  await page.waitFor(`performance.timeOrigin !== ${before} && ${firstLevel}`, 90, 'the first level after the reload');
  await sleep(1000);
  return `reloaded ${reloadAfterMs} ms into the first level`;
}

async function autoplay(page) {
  const started = Date.now();
  await page.load(withParameter(pageUrl, 'autoplay&seed=5'));
  const target = Number(levels) + 1;
  await page.waitFor(`JSON.parse(UTF8ToString(Module._bw_print_save())).PlayerLevel >= ${target}`, 90 * Number(levels),
    `the built-in player to reach level ${target}`);
  const save = await page.hook('bw_print_save');
  return `level ${save.PlayerLevel} with ${save.CurrencyAmount} coins after ${((Date.now() - started) / 1000).toFixed(0)} s`;
}

let failed = 0;
for (let round = 1; round <= Number(rounds); ++round) {
  if (!(await onFreshProfile(`round ${round}`, loadAndReload))) ++failed;
}
if (Number(levels) > 0 && !(await onFreshProfile(`the built-in player plays ${levels} level(s)`, autoplay))) ++failed;
console.log(`web soak: ${rounds} load rounds and ${levels} autoplayed level(s), ${failed} failed`);
process.exit(failed ? 1 : 0);
