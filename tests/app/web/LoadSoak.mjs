// Many page loads of the web build, each on a fresh browser profile, each reloaded again at a
// random moment of its first second of play: the loads a person makes who opens the game and
// pulls to refresh at once. Any load whose page throws or logs an error is counted and shown.
// Run by scripts/web-soak.sh, which serves the page and the backend:
//   node --experimental-websocket LoadSoak.mjs PAGE_URL CHROMIUM ROUNDS
import { launchChromium, Page, sleep } from './CdpSession.mjs';

const [pageUrl, chromium, rounds = '10'] = process.argv.slice(2);

async function oneRound(round) {
  const { browser, stop } = await launchChromium(chromium);
  const page = await Page.open(browser);
  const reloadAfterMs = Math.floor(Math.random() * 1200);
  try {
    await page.send('Page.navigate', { url: pageUrl });
    await page.waitFor("window.bwLog && window.bwLog.some((l) => l.includes('End TRANSITION'))", 90, 'the first level');
    await sleep(reloadAfterMs);
    const before = await page.evaluate('performance.timeOrigin');
    await page.send('Page.reload', {});
    await page.waitFor(`performance.timeOrigin !== ${before} && window.bwLog.some((l) => l.includes('End TRANSITION'))`, 90,
      'the first level after the reload');
    await sleep(1000);
  } catch (e) {
    page.console.push({ level: 'error', text: e.message });
  } finally {
    await stop();
  }
  const errors = page.errors();
  console.log(`${errors.length ? 'FAIL' : 'ok  '} round ${round}, reloaded ${reloadAfterMs} ms into the first level` +
    (errors.length ? `: ${errors.map((e) => e.text.split('\n')[0]).join(' | ')}` : ''));
  return errors.length === 0;
}

let failed = 0;
for (let round = 1; round <= Number(rounds); ++round) if (!(await oneRound(round))) ++failed;
console.log(`load soak: ${rounds} rounds, ${failed} failed`);
process.exit(failed ? 1 : 0);
