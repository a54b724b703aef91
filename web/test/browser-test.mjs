// The browser build played in headless Chromium with touch emulation, as a phone user would: the
// menu, a name typed into its field, the developer console opened and closed, START, swipes and taps into the match, the page hidden and shown mid-match, the match to
// its results, then a reload that must find the profile the match saved.
//
//   node browser-test.mjs SITE_DIR SHOT_DIR
//
// Fails (exit 1) on any console error or page error, on a GL error the browser reports, or when a
// step does not happen in time.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const [site, shots] = process.argv.slice(2);
if (!site || !shots) {
  console.error('usage: node browser-test.mjs SITE_DIR SHOT_DIR');
  process.exit(2);
}
mkdirSync(shots, { recursive: true });

// A phone held upright: 360 x 640 CSS pixels at a pixel ratio of 1.5 (a drawing buffer of 540 x 960;
// a higher ratio only slows the software renderer of a headless browser).
const VIEW = { width: 360, height: 640 };
const PIXEL_RATIO = 1.5;
const STATE = { MAIN_MENU: 1, GAMEPLAY: 2, RESULTS: 3 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'], { cwd: dir });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`http.server exited (${code})`)));
  });
}

async function waitFor(page, what, predicate, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const status = await page.evaluate(() => (window.gridfireStatus ? window.gridfireStatus() : null));
    if (status && predicate(status)) return status;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(status)}`);
    await sleep(100);
  }
}

// One finger from `from` to `to` (CSS pixels) in a few moves, as a swipe.
async function swipe(cdp, from, to, steps = 6) {
  const point = (t) => [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (let i = 1; i <= steps; ++i) {
    await sleep(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tap(cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 2 }] });
  await sleep(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function openGame(context, url, errors) {
  const page = context.pages()[0] || (await context.newPage());
  page.on('console', (msg) => {
    // The browser reports the GL calls it refused (and falls back from) as warnings.
    const glComplaint = /WebGL|GL_INVALID|GL ERROR|INVALID_(ENUM|VALUE|OPERATION|FRAMEBUFFER_OPERATION)/.test(msg.text());
    if (msg.type() === 'error' || (msg.type() === 'warning' && glComplaint)) errors.push(`console: ${msg.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message}`));
  await page.goto(url);
  await waitFor(page, 'the main menu', (s) => s.state === STATE.MAIN_MENU, 60000);
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 30000 });
  return page;
}

async function main() {
  const { server, url } = await serve(site);
  const profileDir = mkdtempSync(join(tmpdir(), 'gridfire-browser-'));
  const errors = [];
  let context;
  try {
    context = await chromium.launchPersistentContext(profileDir, {
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      hasTouch: true,
      isMobile: true,
      viewport: VIEW,
      deviceScaleFactor: PIXEL_RATIO,
      args: ['--autoplay-policy=no-user-gesture-required', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
             '--ignore-gpu-blocklist', '--no-sandbox'],
    });
    let page = await openGame(context, url, errors);
    await sleep(500);
    await page.screenshot({ path: join(shots, 'menu.png') });
    const buffer = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const expected = [Math.round(VIEW.width * PIXEL_RATIO), Math.round(VIEW.height * PIXEL_RATIO)];
    if (buffer[0] !== expected[0] || buffer[1] !== expected[1])
      throw new Error(`the canvas draws ${buffer.join('x')} pixels, not ${expected.join('x')}`);
    const cdp = await context.newCDPSession(page);

    // The name field in the top left: a tap gives the page's input the focus (the phone's keyboard),
    // typed text reaches the field, Enter ends the edit and the profile takes the name. It must come
    // back after the reload.
    const name = `Tester${Date.now() % 100000}`;
    await tap(cdp, 120, 30);
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keyboard', null,
                               { timeout: 10000 });
    await sleep(300);
    await cdp.send('Input.insertText', { text: name });
    await sleep(300);
    await page.screenshot({ path: join(shots, 'menu-typing.png') });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
    await waitFor(page, 'the typed name in the profile', (s) => s.name === name, 10000);
    if (await page.evaluate(() => document.activeElement && document.activeElement.id === 'keyboard'))
      throw new Error('the keyboard kept the focus after Enter');

    // The developer console's small button in the top left corner opens its panel to a finger and
    // closes it again; the menu is left as it was.
    await tap(cdp, 14, 12);
    await waitFor(page, 'the console panel', (s) => s.consoleOpen, 10000);
    await sleep(500);
    await page.screenshot({ path: join(shots, 'menu-console.png') });
    await tap(cdp, 14, 12);
    await waitFor(page, 'the console to close', (s) => !s.consoleOpen && s.state === STATE.MAIN_MENU, 10000);

    // START sits low in the middle of the menu (its rectangle: gridfire --headless --dump-ui).
    await tap(cdp, VIEW.width * 0.5, VIEW.height * 0.74);
    await waitFor(page, 'the match', (s) => s.state === STATE.GAMEPLAY, 15000);
    // A new profile's first match shows the rank list first (BACK, low in the middle, closes it),
    // then the how-to-play popup; a tap on its backdrop, above the window, closes that as a player would.
    await sleep(1500);
    await page.screenshot({ path: join(shots, 'first-match-ranks.png') });
    await tap(cdp, VIEW.width * 0.5, VIEW.height * 0.854);
    await sleep(1500);
    await page.screenshot({ path: join(shots, 'first-match-tutorial.png') });
    await tap(cdp, VIEW.width * 0.5, VIEW.height * 0.03);
    // The camera's fly-in holds the match at its first step; then the clock runs.
    await waitFor(page, 'the match clock', (s) => s.matchFrame > 30, 30000);

    // Swipe to turn, tap to shoot.
    const mid = { x: VIEW.width / 2, y: VIEW.height / 2 };
    await swipe(cdp, mid, { x: mid.x + 120, y: mid.y });
    await sleep(300);
    await tap(cdp, mid.x, mid.y);
    await sleep(400);
    await page.screenshot({ path: join(shots, 'match-after-swipe.png') });

    // Hidden for three seconds mid-match: the match clock may only move by the visible time.
    const away = await page.evaluate(async () => {
      const frame = () => window.gridfireStatus().matchFrame;
      const wait = (ms) => new Promise((r) => setTimeout(r, ms));
      const setHidden = (hidden) => {
        Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      const t0 = performance.now(), f0 = frame();
      await wait(500);
      setHidden(true);
      const tHide = performance.now(), fHide = frame();
      await wait(3000);
      const fBeforeShow = frame();
      setHidden(false);
      const tShow = performance.now();
      await wait(1000);
      const t1 = performance.now(), f1 = frame();
      return { f0, fHide, fBeforeShow, f1, visibleSeconds: (tHide - t0 + t1 - tShow) / 1000 };
    });
    console.log(`hidden mid-match: ${JSON.stringify(away)}`);
    if (away.fBeforeShow - away.fHide > 1) throw new Error('the match ran on while the page was hidden');
    const ranSeconds = (away.f1 - away.f0) / 60;
    if (ranSeconds > away.visibleSeconds + 0.1)
      throw new Error(`the match clock moved ${ranSeconds.toFixed(2)} s in ${away.visibleSeconds.toFixed(2)} s of visible time`);

    // Play on until the local player is out: turn now and then, shoot often.
    const directions = [{ x: 0, y: -120 }, { x: 120, y: 0 }, { x: 0, y: 120 }, { x: -120, y: 0 }];
    const deadline = Date.now() + 300000;  // the match's time limit is 90 s of match time
    for (let i = 0; ; ++i) {
      const s = await page.evaluate(() => window.gridfireStatus());
      if (s.state === STATE.RESULTS) break;
      if (Date.now() > deadline) throw new Error(`no results within the time limit; last status ${JSON.stringify(s)}`);
      const d = directions[i % directions.length];
      if (i % 3 === 0) await swipe(cdp, mid, { x: mid.x + d.x, y: mid.y + d.y });
      else await tap(cdp, mid.x, mid.y);
      await sleep(250);
    }
    await sleep(2500);
    await page.screenshot({ path: join(shots, 'results.png') });
    const frameMs = await page.evaluate(() => window.gridfireFrameMs());
    console.log(`frame time (our code, mean of the last 120 frames): ${frameMs.toFixed(2)} ms`);
    // The results award the match's experience as they play out, after the screen appears.
    await waitFor(page, 'the experience award', (s) => s.totalExp !== renamed.totalExp, 20000).catch(() => {});
    const played = await page.evaluate(() => window.gridfireStatus());
    await sleep(1000);  // IndexedDB's write is asynchronous

    // A reload must find the profile the match saved.
    await cdp.detach();
    await page.reload();
    await waitFor(page, 'the main menu after the reload', (s) => s.state === STATE.MAIN_MENU, 60000);
    const reloaded = await page.evaluate(() => window.gridfireStatus());
    console.log(`profile after the match ${JSON.stringify(played)}, after the reload ${JSON.stringify(reloaded)}`);
    if (reloaded.name !== name || reloaded.playCount !== played.playCount || reloaded.totalExp !== played.totalExp)
      throw new Error('the profile did not survive the reload');
  } finally {
    if (context) await context.close();
    server.kill();
    rmSync(profileDir, { recursive: true, force: true });
  }
  if (errors.length) throw new Error(`console errors:\n  ${errors.join('\n  ')}`);
  console.log('browser test passed');
}

main().catch((error) => {
  console.error(`browser test failed: ${error.message}`);
  process.exit(1);
});
