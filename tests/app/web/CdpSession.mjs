// A small DevTools-protocol client over Node's WebSocket (node --experimental-websocket): enough
// to start headless Chromium, open a page, read its console and drive touch input, with no npm
// packages.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The page's address with one more query parameter ("name=value", or a bare "name").
export const withParameter = (url, parameter) => `${url}${url.includes('?') ? '&' : '?'}${parameter}`;

// Headless Chromium on a fresh profile, the size of a phone held upright. stop() ends it and
// removes the profile.
export async function launchChromium(chromium) {
  const profile = mkdtempSync(join(tmpdir(), 'boxwind-chromium-'));
  // --enable-unsafe-swiftshader: WebGL on the CPU for a machine without a GPU. Chromium warns that
  // it will stop falling back to it by itself; the pages here are our own, on loopback.
  const child = spawn(chromium, ['--headless=new', '--no-sandbox', '--remote-debugging-port=0', '--enable-unsafe-swiftshader',
    `--user-data-dir=${profile}`, '--no-first-run', '--window-size=540,960', 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  const portFile = join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 100 && !existsSync(portFile); ++i) await sleep(100);
  if (!existsSync(portFile)) throw new Error(`${chromium} did not open its DevTools port`);
  const [port, path] = readFileSync(portFile, 'utf8').trim().split('\n');
  const browser = await CdpSession.connect(`ws://127.0.0.1:${port}${path}`);
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const stop = async () => {
    browser.close();
    child.kill();
    await exited;
    try { rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }); } catch { /* a helper process still writing; the folder is in the temp dir */ }
  };
  return { browser, stop };
}
export class CdpSession {
  static async connect(url) {
    const socket = new WebSocket(url);
    await new Promise((resolve, reject) => {
      socket.addEventListener('open', resolve, { once: true });
      socket.addEventListener('error', () => reject(new Error(`cannot reach DevTools at ${url}`)), { once: true });
    });
    return new CdpSession(socket);
  }

  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.addEventListener('message', (event) => this.onMessage(JSON.parse(event.data)));
  }

  onMessage(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiter) return;
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify(message));
    });
  }

  on(listener) { this.listeners.push(listener); }

  close() { this.socket.close(); }
}

// One page target, attached with a flat session, emulating a phone's touch screen.
export class Page {
  static async open(browser) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(browser, sessionId);
    page.targetId = targetId;
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Log.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  close() { return this.browser.send('Target.closeTarget', { targetId: this.targetId }); }

  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];  // { level, text }
    browser.on((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        const text = message.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        this.console.push({ level: message.params.type, text });
      } else if (message.method === 'Runtime.exceptionThrown') {
        const d = message.params.exceptionDetails;
        this.console.push({ level: 'error', text: `exception: ${d.exception?.description ?? d.text}` });
      } else if (message.method === 'Log.entryAdded') {
        this.console.push({ level: message.params.entry.level, text: `${message.params.entry.source}: ${message.params.entry.text}` });
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(`evaluate ${expression}: ${result.exceptionDetails.text}`);
    return result.result.value;
  }

  async waitFor(expression, seconds, what) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (await this.evaluate(expression).catch(() => false)) return;
      // A page whose game has thrown will not get there: say so now, not at the time-out.
      const thrown = this.console.find((m) => m.level === 'error' && m.text.startsWith('exception: '));
      if (thrown) throw new Error(`the page stopped while waiting for ${what}: ${thrown.text.split('\n')[0]}`);
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error(`timed out after ${seconds} s waiting for ${what}`);
  }

  // Opens url and waits for the game's first frame; the milliseconds from navigation to it.
  async load(url) {
    // The page navigated from may still answer for a moment: wait for the new document's frame.
    const before = await this.evaluate('performance.timeOrigin');
    await this.send('Page.navigate', { url });
    await this.waitFor(`performance.timeOrigin !== ${before} && window.bwFirstFrameMs !== undefined`, 90,
      `the first frame of ${url}`);
    return this.evaluate('window.bwFirstFrameMs');
  }

  // A finger from one point to another in `steps` moves, a frame apart; without `to`, a tap held
  // as long as a person's.
  async touch(from, to = from, steps = 0) {
    const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(...from) });
    if (steps === 0) await sleep(100);
    for (let i = 1; i <= steps; ++i) {
      const x = from[0] + (to[0] - from[0]) * i / steps, y = from[1] + (to[1] - from[1]) * i / steps;
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
      await sleep(16);
    }
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // What a phone does when the player switches apps: the page goes hidden.
  async hide() {
    await this.send('Emulation.setFocusEmulationEnabled', { enabled: false });
    await this.evaluate(`(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
  }

  // And back, as when the player returns to the game.
  async show() {
    await this.evaluate(`(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
  }

  // A JSON text one of the page's Module._bw_* hooks returns.
  hook(name) { return this.evaluate(`JSON.parse(UTF8ToString(Module._${name}()))`); }

  errors() { return this.console.filter((m) => m.level === 'error'); }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
