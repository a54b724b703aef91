// The browser build played in headless Chromium with touch emulation, as a phone user would: the
// menu, a name typed into its field, the developer console opened and closed, START, swipes and taps into the match, the page hidden and shown mid-match, the match to
// its results, then a reload that must find the profile the match saved.
//
//   node browser-test.mjs SITE_DIR SHOT_DIR GRIDFIRE_SIM
//
// The match the page played is re-simulated on the desktop (GRIDFIRE_SIM replay) to the same final
// hash, and its SHARE link opened as a page plays it back without touching the profile.
//
// Fails (exit 1) on any console error or page error, on a GL error the browser reports, or when a
// step does not happen in time.
import { spawn, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { colourVariety, countPixels, decodePng } from './png.mjs';

const [site, shots, sim] = process.argv.slice(2);
if (!site || !shots || !sim) {
  console.error('usage: node browser-test.mjs SITE_DIR SHOT_DIR GRIDFIRE_SIM');
  process.exit(2);
}
mkdirSync(shots, { recursive: true });

// A phone held upright: 360 x 640 CSS pixels at a pixel ratio of 1.5 (a drawing buffer of 540 x 960;
// a higher ratio only slows the software renderer of a headless browser).
const VIEW = { width: 360, height: 640 };
const PIXEL_RATIO = 1.5;
const STATE = { MAIN_MENU: 1, GAMEPLAY: 2, RESULTS: 3 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function serve(dir, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1'], { cwd: dir });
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

// Polls the game's status until `predicate` holds; fails naming what it waited for. The limits are
// generous: a loaded machine may be slow, but a game that never gets there fails all the same.
async function waitFor(page, what, predicate, timeoutMs) {
  const start = Date.now();
  for (;;) {
    // A page that reloads meanwhile (a link opened) has no context for a moment.
    const status = await page.evaluate(() => (window.gridfireStatus ? window.gridfireStatus() : null)).catch(() => null);
    if (status && predicate(status)) return status;
    if (Date.now() - start > timeoutMs)
      throw new Error(`waited ${timeoutMs / 1000} s for ${what} in vain; last status ${JSON.stringify(status)}`);
    await sleep(100);
  }
}

// A popup that has finished growing: its buttons take taps.
const settledPopup = (s) => s.popup !== '' && !s.popupMoving;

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

// A tap on the middle of the shown control named `name` (gridfireControls(): buffer pixels from
// the bottom left).
async function tapControl(page, cdp, name) {
  const found = await page.evaluate((n) => {
    const c = window.gridfireControls().find((control) => control.name === n);
    return c ? { c, height: Module.canvas.height, ratio: Module.canvas.height / Module.canvas.clientHeight } : null;
  }, name);
  if (!found) throw new Error(`no control named ${name} is shown`);
  const { c, height, ratio } = found;
  await tap(cdp, (c.x + c.w / 2) / ratio, (height - (c.y + c.h / 2)) / ratio);
}

// The manifest's fields, and each icon served as a PNG of its stated size.
async function checkManifest(page, url) {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href, { cache: 'no-store' });
    return { href: link.href, json: await response.json() };
  });
  const m = manifest.json;
  const problems = [];
  for (const field of ['name', 'short_name', 'start_url', 'background_color', 'theme_color'])
    if (!m[field]) problems.push(`no ${field}`);
  if (!['standalone', 'fullscreen'].includes(m.display)) problems.push(`display ${m.display}`);
  if (!/^portrait/.test(m.orientation || '')) problems.push(`orientation ${m.orientation}`);
  const icons = m.icons || [];
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']])
    if (!icons.some((i) => i.sizes === size && (i.purpose || 'any').split(' ').includes(purpose)))
      problems.push(`no ${purpose} icon of ${size}`);
  for (const icon of icons) {
    const response = await fetch(new URL(icon.src, manifest.href));
    if (!response.ok) { problems.push(`icon ${icon.src}: HTTP ${response.status}`); continue; }
    const image = decodePng(Buffer.from(await response.arrayBuffer()));
    if (`${image.width}x${image.height}` !== icon.sizes) problems.push(`icon ${icon.src} is ${image.width}x${image.height}`);
  }
  if (problems.length) throw new Error(`the manifest is not fit to install: ${problems.join('; ')}`);
  console.log(`manifest: ${m.name} (${m.short_name}), ${m.display}, ${m.orientation}, ${icons.length} icons load`);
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
  await waitFor(page, 'the main menu', (s) => s.state === STATE.MAIN_MENU, 180000);
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 60000 })
    .catch(() => { throw new Error('waited 60 s in vain for the loading screen to give way to the game'); });
  const firstFrame = await page.evaluate(() => window.gridfireFirstFrameMs);
  console.log(`navigation to the first menu frame: ${(firstFrame / 1000).toFixed(2)} s`);
  return page;
}

async function main() {
  let { server, url } = await serve(site);
  const profileDir = mkdtempSync(join(tmpdir(), 'gridfire-browser-'));
  let nextSite;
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
    let cdp = await context.newCDPSession(page);
    await checkManifest(page, url);

    // The name field in the top left: a tap gives the page's input the focus (the phone's keyboard),
    // typed text reaches the field, Enter ends the edit and the profile takes the name. It must come
    // back after the reload.
    const name = `Tester${Date.now() % 100000}`;
    await tap(cdp, 120, 30);
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keyboard', null,
                               { timeout: 30000 })
      .catch(() => { throw new Error('waited 30 s in vain for a tap on the name field to focus the keyboard input'); });
    await waitFor(page, 'the name field to start its edit', (s) => s.editing, 30000);
    await cdp.send('Input.insertText', { text: name });
    await sleep(300);
    await page.screenshot({ path: join(shots, 'menu-typing.png') });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
    const renamed = await waitFor(page, 'the typed name in the profile', (s) => s.name === name, 30000);
    if (await page.evaluate(() => document.activeElement && document.activeElement.id === 'keyboard'))
      throw new Error('the keyboard kept the focus after Enter');

    // The developer console's small button in the bottom left corner opens its panel to a finger and
    // closes it again; the menu is left as it was.
    await tap(cdp, 14, VIEW.height - 12);
    await waitFor(page, 'the console panel', (s) => s.consoleOpen, 30000);
    await sleep(500);
    await page.screenshot({ path: join(shots, 'menu-console.png') });
    await tap(cdp, 14, VIEW.height - 12);
    await waitFor(page, 'the console to close', (s) => !s.consoleOpen && s.state === STATE.MAIN_MENU, 30000);

    // START sits low in the middle of the menu (its rectangle: gridfire --headless --dump-ui).
    await tap(cdp, VIEW.width * 0.5, VIEW.height * 0.74);
    await waitFor(page, 'the match', (s) => s.state === STATE.GAMEPLAY, 60000);
    // A new profile's first match shows the rank list first (BACK, low in the middle, closes it),
    // then the how-to-play popup; a tap on its backdrop, above the window, closes that as a player would.
    const ranks = await waitFor(page, 'the rank list popup of the first match', settledPopup, 60000);
    await page.screenshot({ path: join(shots, 'first-match-ranks.png') });
    await tap(cdp, VIEW.width * 0.5, VIEW.height * 0.854);
    const tutorial = await waitFor(page, `the how-to-play popup after ${ranks.popup}`,
                                   (s) => settledPopup(s) && s.popup !== ranks.popup, 60000);
    await page.screenshot({ path: join(shots, 'first-match-tutorial.png') });
    await tap(cdp, VIEW.width * 0.5, VIEW.height * 0.03);
    await waitFor(page, `${tutorial.popup} to close`, (s) => s.popup === '', 60000);
    // The camera's fly-in holds the match at its first step; then the clock runs.
    await waitFor(page, 'the match clock after the first-match popups', (s) => s.matchFrame > 30, 120000);
    // The board must be in sight: a field of many colours, not one shape over it all, with the
    // player's golden ring round the middle.
    const matchShot = await page.screenshot({ path: join(shots, 'first-match.png') });
    const image = decodePng(matchShot);
    const field = { x: Math.round(image.width * 0.1), y: Math.round(image.height * 0.2),
                    width: Math.round(image.width * 0.8), height: Math.round(image.height * 0.6) };
    const variety = colourVariety(image, field);
    const ring = countPixels(image, field, (r, g, b) => r > 200 && g > 160 && b < 90);
    console.log(`first match picture: ${variety.colours} colours, the commonest ${(variety.topShare * 100).toFixed(0)} %, ` +
                `${ring} pixels of the ring's gold`);
    if (variety.colours < 64 || variety.topShare > 0.9 || ring < 40)
      throw new Error(`the first match shows no board (first-match.png: ${variety.colours} colours, one covers ` +
                      `${(variety.topShare * 100).toFixed(0)} %, ${ring} gold pixels)`);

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

    // Sound stops with the page and goes on with it.
    const audio = await page.evaluate(async () => {
      const states = () => Module.gridfireAudioStates();
      const setHidden = (hidden) => {
        Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      const wait = (ms) => new Promise((r) => setTimeout(r, ms));
      const before = states();
      setHidden(true);
      await wait(300);
      const hidden = states();
      setHidden(false);
      await wait(300);
      return { before, hidden, shown: states() };
    });
    console.log(`audio contexts: ${JSON.stringify(audio)}`);
    if (audio.before.includes('running') && (audio.hidden.includes('running') || !audio.shown.includes('running')))
      throw new Error(`the sound did not pause and resume with the page: ${JSON.stringify(audio)}`);
    // On a slow machine the local player may already be out (the match is left standing through the
    // checks above); a finished match has nothing to pause, and the headless tests hold the pause.
    const live = await page.evaluate(() => window.gridfireStatus());
    if (live.state !== STATE.GAMEPLAY) {
      console.log(`the local player was out before the pause checks (state ${live.state}): pause checks skipped`);
    } else {
      // Hidden, the match paused itself: the panel waits for RESUME.
      await waitFor(page, 'the pause panel after the page was hidden', (s) => s.paused && !s.awake, 30000);
      await tapControl(page, cdp, 'ResumeButton');
      await waitFor(page, 'the match to resume', (s) => !s.paused && s.awake, 30000);

      // The pause button stops the match clock; RESUME carries on from the same frame.
      await tapControl(page, cdp, 'PauseButton');
      const paused = await waitFor(page, 'the pause panel', (s) => s.paused, 30000);
      if (paused.awake) throw new Error('the screen is kept on while the match is paused');
      await page.screenshot({ path: join(shots, 'match-paused.png') });
      await sleep(2000);  // the clock must not move, however long the pause
      const stillPaused = await page.evaluate(() => window.gridfireStatus());
      if (stillPaused.matchFrame !== paused.matchFrame)
        throw new Error(`the match clock ran while paused: frame ${paused.matchFrame} became ${stillPaused.matchFrame}`);
      await tapControl(page, cdp, 'ResumeButton');
      await waitFor(page, `the match clock to go on from frame ${paused.matchFrame}`,
                    (s) => !s.paused && s.matchFrame > paused.matchFrame && s.awake, 30000);
      const wakeLock = await page.evaluate(() => window.gridfireWakeLockHeld());
      console.log(`paused at frame ${paused.matchFrame}, resumed; the page holds a wake lock: ${wakeLock}`);
    }

    // Play on until the local player is out: turn now and then, shoot often.
    const directions = [{ x: 0, y: -120 }, { x: 120, y: 0 }, { x: 0, y: 120 }, { x: -120, y: 0 }];
    const deadline = Date.now() + 600000;  // the match's time limit is 90 s of match time
    for (let i = 0; ; ++i) {
      const s = await page.evaluate(() => window.gridfireStatus());
      if (s.state === STATE.RESULTS) break;
      if (Date.now() > deadline) throw new Error(`no results within the time limit; last status ${JSON.stringify(s)}`);
      const d = directions[i % directions.length];
      if (i % 3 === 0) await swipe(cdp, mid, { x: mid.x + d.x, y: mid.y + d.y });
      else await tap(cdp, mid.x, mid.y);
      await sleep(250);
    }
    // The results award the match's experience as they play out, after the screen appears; the
    // profile then goes to IndexedDB asynchronously. The reload may come once both are done.
    await waitFor(page, 'the results to award the match', (s) => s.awarded, 120000);
    await page.screenshot({ path: join(shots, 'results.png') });
    const frameMs = await page.evaluate(() => window.gridfireFrameMs());
    console.log(`frame time (our code, mean of the last 120 frames): ${frameMs.toFixed(2)} ms`);
    const played = await waitFor(page, 'the awarded profile to reach IndexedDB', (s) => s.saveSynced, 60000);
    if (played.totalExp === renamed.totalExp || played.playCount === renamed.playCount)
      throw new Error(`the match left the profile as it was: ${JSON.stringify(played)}`);

    // The page's match as a replay file, re-simulated by the desktop build: both builds must agree
    // step for step, so every checkpoint and the final hash match.
    const replay = await page.evaluate(() => window.gridfireReplay());
    if (!replay) throw new Error('the page offers no replay of the match it played');
    const replayFile = join(profileDir, 'browser.gfr');
    writeFileSync(replayFile, Buffer.from(replay.file, 'base64url'));
    const resim = spawnSync(sim, ['replay', replayFile], { encoding: 'utf8' });
    const lines = resim.stdout.trim().split('\n');
    const last = lines.length ? JSON.parse(lines[lines.length - 1]) : {};
    if (resim.status !== 0 || last.hash !== replay.hash || last.steps !== replay.step)
      throw new Error(`the desktop re-simulation of the browser's replay differs (exit ${resim.status}): the browser ` +
                      `says step ${replay.step} hash ${replay.hash}, the desktop ${resim.stdout}${resim.stderr}`);
    console.log(`browser replay: ${Buffer.from(replay.file, 'base64url').length} bytes, ${lines.length - 1} checkpoints; ` +
                `the desktop re-simulates it to step ${last.steps}, hash ${last.hash}, as the browser`);

    // SHARE hands the match on as a link to the page (the share sheet, or the clipboard where the
    // browser has none, as here). After a win the rank-up popup may come up over the results once
    // the stars have landed: a player closes it (its backdrop) and taps SHARE again.
    const shareBy = Date.now() + 90000;
    while (!(await page.evaluate(() => window.gridfireLastShared))) {
      if (Date.now() > shareBy) throw new Error('waited 90 s in vain for SHARE to hand on a link');
      const s = await page.evaluate(() => window.gridfireStatus());
      if (s.popupMoving) {
        await sleep(200);
      } else if (s.popup !== '') {
        console.log(`closing ${s.popup} over the results before SHARE`);
        await tap(cdp, VIEW.width * 0.5, VIEW.height * 0.03);
        await waitFor(page, `${s.popup} to close`, (t) => t.popup === '', 30000);
      } else {
        await tapControl(page, cdp, 'ShareButton');
        await page.waitForFunction(() => window.gridfireLastShared, null, { timeout: 3000 }).catch(() => {});
      }
    }
    const shared = await page.evaluate(() => window.gridfireLastShared);
    if (!shared.startsWith(`${url}#gfr1.`)) throw new Error(`SHARE handed on ${shared.slice(0, 80)}…, not a link to ${url}`);
    console.log(`SHARE handed on a link of ${shared.length} characters`);

    // A reload must find the profile the match saved.
    await cdp.detach();
    await page.reload();
    await waitFor(page, 'the main menu after the reload', (s) => s.state === STATE.MAIN_MENU, 180000);
    const reloaded = await page.evaluate(() => window.gridfireStatus());
    console.log(`profile after the match ${JSON.stringify(played)}, after the reload ${JSON.stringify(reloaded)}`);
    if (reloaded.name !== name || reloaded.playCount !== played.playCount || reloaded.totalExp !== played.totalExp)
      throw new Error('the profile did not survive the reload');
    if (reloaded.awake) throw new Error('the menu keeps the screen on');

    // The shared link opened: the replay plays at once, and the profile stays as it was.
    await page.goto(shared);
    const watching = await waitFor(page, 'the shared replay to play', (s) => s.playback && s.matchFrame > 120, 180000);
    await page.screenshot({ path: join(shots, 'shared-replay.png') });
    if (watching.state !== STATE.GAMEPLAY || watching.name !== name || watching.playCount !== played.playCount ||
        watching.totalExp !== played.totalExp)
      throw new Error(`the shared replay did not play on a profile left alone: ${JSON.stringify(watching)}`);
    await page.goto(url);
    const after = await waitFor(page, 'the main menu after the replay', (s) => s.state === STATE.MAIN_MENU, 180000);
    if (after.playback || after.playCount !== played.playCount || after.totalExp !== played.totalExp)
      throw new Error(`the profile changed by watching a shared replay: ${JSON.stringify(after)}`);
    console.log(`the shared link played its replay (frame ${watching.matchFrame}); the profile is as it was`);

    // The worker keeps the page for use without a network: with it active and its copy complete,
    // the server goes away and the browser goes offline, and a reload still reaches the menu.
    const worker = await page.evaluate(async () => {
      const registration = await Promise.race([navigator.serviceWorker.ready,
                                               new Promise((r) => setTimeout(() => r(null), 120000))]);
      return registration && registration.active ? { state: registration.active.state, url: registration.active.scriptURL } : null;
    });
    if (!worker) throw new Error('waited 120 s in vain for the service worker to become active');
    await page.waitForFunction(async () => (await caches.keys()).some((key) => key.startsWith('gridfire-')), null,
                               { timeout: 120000, polling: 500 })
      .catch(() => { throw new Error('waited 120 s in vain for the worker to keep its copy of the page'); });
    console.log(`service worker ${worker.state}: ${worker.url}`);
    server.kill();
    await context.setOffline(true);
    const offlineStart = Date.now();
    await page.reload();
    await waitFor(page, 'the main menu with no network', (s) => s.state === STATE.MAIN_MENU, 180000);
    console.log(`offline reload reached the menu in ${((Date.now() - offlineStart) / 1000).toFixed(2)} s`);
    await page.screenshot({ path: join(shots, 'menu-offline.png') });

    // A notch and a home bar: every control of the menu keeps clear of them.
    const inset = { top: 48, right: 0, bottom: 34, left: 0 };  // CSS pixels
    cdp = await context.newCDPSession(page);
    let simulated = 'the browser';
    try {
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: inset });
      await page.reload();
    } catch {
      simulated = 'the page\'s ?safe-area';
      await page.goto(`${page.url().split('?')[0]}?safe-area=${inset.top},${inset.right},${inset.bottom},${inset.left}`);
    }
    await waitFor(page, 'the main menu under a notch', (s) => s.state === STATE.MAIN_MENU, 180000);
    await sleep(500);  // a frame with the insets laid out
    await page.screenshot({ path: join(shots, 'menu-notch.png') });
    const outside = await page.evaluate((i) => {
      const ratio = Module.canvas.height / Module.canvas.clientHeight;
      const w = Module.canvas.width, h = Module.canvas.height;
      return window.gridfireControls().filter((c) => c.w > 0 && c.h > 0 &&
        (c.x < i.left * ratio - 0.5 || c.y < i.bottom * ratio - 0.5 ||
         c.x + c.w > w - i.right * ratio + 0.5 || c.y + c.h > h - i.top * ratio + 0.5)).map((c) => c.name);
    }, inset);
    console.log(`safe-area insets from ${simulated}: ${outside.length} controls outside`);
    if (outside.length) throw new Error(`under a notch inset these controls lie outside the safe area: ${outside.join(', ')}`);

    // A new build on the host (another script under another digest name, the old one gone): the
    // next load runs it, and the worker trades its copy for the new build's.
    const oldScript = readdirSync(site).find((f) => /^gridfire\.[0-9a-f]{16}\.js$/.test(f));
    const script = Buffer.concat([readFileSync(join(site, oldScript)), Buffer.from('\n// the next build\n')]);
    const newScript = `gridfire.${createHash('sha256').update(script).digest('hex').slice(0, 16)}.js`;
    const oldVersion = /const VERSION = '([0-9a-f]+)'/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1];
    const newVersion = createHash('sha256').update(newScript).digest('hex').slice(0, 16);
    nextSite = mkdtempSync(join(tmpdir(), 'gridfire-next-build-'));
    cpSync(site, nextSite, { recursive: true });
    rmSync(join(nextSite, oldScript));
    writeFileSync(join(nextSite, newScript), script);
    for (const file of ['index.html', 'sw.js'])
      writeFileSync(join(nextSite, file), readFileSync(join(site, file), 'utf8').replaceAll(oldScript, newScript)
        .replace(`const VERSION = '${oldVersion}'`, `const VERSION = '${newVersion}'`));
    for (const file of readdirSync(nextSite)) if (/\.(gz|br)$/.test(file)) rmSync(join(nextSite, file));
    await context.setOffline(false);
    ({ server } = await serve(nextSite, new URL(url).port));
    await page.goto(url);
    await waitFor(page, 'the main menu of the next build', (s) => s.state === STATE.MAIN_MENU, 180000);
    const ran = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name.split('/').pop()));
    if (!ran.includes(newScript) || ran.includes(oldScript))
      throw new Error(`the next load did not run the new build alone: it fetched ${ran.filter((n) => /^gridfire\./.test(n)).join(', ')}`);
    await page.waitForFunction(async (v) => {
      const keys = await caches.keys();
      return keys.includes(`gridfire-${v}`) && keys.filter((k) => k.startsWith('gridfire-')).length === 1;
    }, newVersion, { timeout: 120000, polling: 500 })
      .catch(() => { throw new Error('waited 120 s in vain for the worker to keep the new build in place of the old'); });
    console.log(`the next build (${newScript}) ran on the next load; the worker keeps gridfire-${newVersion} only`);
  } finally {
    if (context) await context.close();
    server.kill();
    rmSync(profileDir, { recursive: true, force: true });
    if (nextSite) rmSync(nextSite, { recursive: true, force: true });
  }
  if (errors.length) throw new Error(`console errors:\n  ${errors.join('\n  ')}`);
  console.log('browser test passed');
}

main().catch((error) => {
  console.error(`browser test failed: ${error.message}`);
  process.exit(1);
});
