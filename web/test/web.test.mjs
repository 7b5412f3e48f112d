// The browser build in Debian's Chromium, headless, driven through Playwright: the main menu,
// a game started with a click on Easy, the ship dragged with the mouse, a picture of play, and
// the stored weeners and best results after a reload.
// Run by scripts/web-test.sh: SITE (the built page), PLAYWRIGHT (its node_modules folder).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { serve } from './server.mjs';

const require = createRequire(path.join(process.env.PLAYWRIGHT, '/'));
const { chromium } = require('playwright-core');
const SITE = process.env.SITE;
const OUT = process.env.OUT || os.tmpdir();

let server, context, page, base, profile;
let events = [];   // trace lines of the page, parsed
let started = 0;

function onConsole(msg) {
  const text = msg.text();
  if (text.startsWith('{"t":')) {
    try { events.push({ at: Date.now(), ...JSON.parse(text) }); } catch { /* a line cut short */ }
  } else if (msg.type() === 'error') {
    console.log('page: ' + text);
  }
}

async function until(what, check, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const found = await check();
    if (found) return found;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}
const event = (what, pred, timeoutMs = 30000) => until(what, () => events.find(pred), timeoutMs);
const lastText = (object) => [...events].reverse().find((e) => e.ev === 'text' && e.object === object);
const states = () => events.filter((e) => e.ev === 'state').map((e) => e.state).join(' ');
const hook = (fn, ...args) => page.evaluate(([fn, args]) => Module.ufocat[fn](...args), [fn, args]);

async function clickButton(name) {
  const p = await until('the button ' + name, () => hook('pointOf', name), 10000);
  await page.mouse.click(p.x, p.y);
}

async function open(query = '') {
  events = [];
  started = Date.now();
  await page.goto(base + query);
  await event('the main menu', (e) => e.ev === 'scene' && e.name === 'MainMenu', 60000);
}

before(async () => {
  server = await serve(SITE);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ufocat-chromium-'));
  const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args, viewport: { width: 360, height: 640 },
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('console', onConsole);
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
});

after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

let finalScore, finalWeeners;

test('the main menu appears', async () => {
  await open();
  const menu = events.find((e) => e.ev === 'scene' && e.name === 'MainMenu');
  console.log(`# page load to main menu: ${menu.at - started} ms`);
  assert.ok(await until('the Easy button', () => hook('pointOf', 'btnEasy'), 10000));
});

test('a click on Easy starts a game whose countdown reaches Play', async () => {
  assert.equal(await hook('soundState'), 'suspended', 'no sound before the player touches the page');
  await clickButton('btnEasy');
  await until('the sound started by the click', async () => (await hook('soundState')) === 'running', 5000);
  await event('the game scene', (e) => e.ev === 'scene' && e.name === 'Game');
  await event('the countdown', (e) => e.ev === 'state' && e.state === 'PrepareGame');
  await event('play', (e) => e.ev === 'state' && e.state === 'Play', 60000);
  assert.equal(await hook('gameState'), 'Play');
});

test('a drag moves the ship', async () => {
  const before = await hook('shipPosition');
  assert.ok(before, 'the ship is there');
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + box.width * 0.5, y = box.y + box.height * 0.7;
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) {
    await page.mouse.move(x + i * 8, y - i * 4);
    await page.waitForTimeout(30);
  }
  // Software drawing on two cores makes a dozen frames a second: give the game a few.
  const moved = await until('the ship to follow', async () => {
    const p = await hook('shipPosition');
    return p && p.x > before.x + 0.5 && p.y > before.y + 0.2 ? p : null;
  }, 5000).catch(() => hook('shipPosition'));
  await page.mouse.up();
  assert.ok(moved.x > before.x + 0.5, `the ship went right: ${before.x} -> ${moved.x} (${states()})`);
  assert.ok(moved.y > before.y + 0.2, `the ship went up: ${before.y} -> ${moved.y}`);
});

test('a screenshot of play is not empty', async () => {
  const box = await page.locator('#canvas').boundingBox();
  const png = await page.screenshot({ clip: box });
  fs.writeFileSync(path.join(OUT, 'web-play.png'), png);
  // Counted in the page: how many colours, and how much differs from the top-left pixel.
  const stats = await page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bmp = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext('2d');
    g.drawImage(bmp, 0, 0);
    const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
    const colours = new Set();
    let differ = 0;
    for (let i = 0; i < d.length; i += 4) {
      colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 24) ++differ;
    }
    return { colours: colours.size, differ: differ / (d.length / 4) };
  }, png.toString('base64'));
  assert.ok(stats.colours > 32 && stats.differ > 0.01, `the picture shows something: ${JSON.stringify(stats)}`);
});

test('a game ends with weeners caught and a best result', async () => {
  // The bot catches weeners (on a slow machine it may be hit first: then it plays again),
  // then lets the ship stand until a meteor hits it.
  const weenerCaught = () => /^Weeners? [1-9]/.test(lastText('tmpWeeners')?.text ?? '');
  const stateSince = (from, state) => events.slice(from).find((e) => e.ev === 'state' && e.state === state);
  let from = 0;
  await hook('autoplay', true);
  for (let game = 1; !weenerCaught(); ++game) {
    await until(`a weener caught or the end of game ${game}`, () => weenerCaught() || stateSince(from, 'GameOver'),
      180000);
    if (weenerCaught()) break;
    assert.ok(game < 5, 'the bot caught a weener in one of five games');
    const next = events.length;
    // The restart shows an interstitial first; the game waits, paused, until it is closed.
    await until('the next game', async () => {
      if (stateSince(next, 'PrepareGame')) return true;
      await page.waitForTimeout(1000);
      if (stateSince(next, 'PrepareGame')) return true;
      if (await hook('pointOf', 'btnCloseAd')) {
        await clickButton('btnCloseAd');
      } else if (!events.slice(next).some((e) => e.ev === 'app' && e.paused)) {
        await clickButton('btnRestart');
      }
      return false;
    }, 30000);
    from = next;
  }
  await hook('autoplay', false);
  await event('the game over', () => stateSince(from, 'GameOver'), 180000);
  finalScore = [lastText('tmpGameOverScreenScore'), lastText('tmpLevel'), lastText('tmpMeteorsPassed')]
    .map((e) => e.text).join(' ');
  assert.notEqual(finalScore, 'Score 0 Level 0 Meteors 0', 'the game went on long enough to leave a record');
  finalWeeners = Number(lastText('tmpWeeners').text.replace(/\D+/g, ''));
  await until('the store written to IndexedDB', async () => !(await hook('storeBusy')), 10000);
  assert.ok((await hook('storeWrites')) > 0, 'the changes went to IndexedDB while the page was open');
  const frames = await hook('frameTimes');
  console.log(`# frame time in Chromium (SwiftShader): median ${frames.medianMs.toFixed(2)} ms, ` +
    `p95 ${frames.p95Ms.toFixed(2)} ms over ${frames.frames} frames`);
  const draw = await hook('drawTimes');
  if (draw) {
    console.log(`# drawing: median ${draw.drawMedianMs.toFixed(2)} ms, p95 ${draw.drawP95Ms.toFixed(2)} ms, ` +
      `${(1000 / draw.intervalMedianMs).toFixed(1)} frames a second`);
  }
});

test('after a reload the stored weeners and best results are still there', async () => {
  assert.ok(finalScore, 'the game before has ended');
  await page.reload();
  events = [];
  started = Date.now();
  await event('the main menu', (e) => e.ev === 'scene' && e.name === 'MainMenu', 60000);
  const best = await until('the best results',
    () => events.find((e) => e.ev === 'text' && e.object === 'tmpTopScore' && /^Score \d/.test(e.text)), 10000);
  // The best of each (several games may have been played): at least the last game's.
  const numbers = (text) => (text.match(/\d+/g) || []).map(Number);
  const [bestScore, last] = [numbers(best.text), numbers(finalScore)];
  assert.equal(bestScore.length, 3, best.text);
  bestScore.forEach((n, i) => assert.ok(n >= last[i], `${best.text} holds ${finalScore}`));
  // The script language drives the page too: into a game, where the weeners are shown.
  events = [];
  await page.goto(base + '?script=' + encodeURIComponent('wait-scene MainMenu\nclick btnEasy\nwait-state Play\n'));
  await event('play', (e) => e.ev === 'state' && e.state === 'Play', 60000);
  assert.equal(lastText('tmpWeeners')?.text, `Weeners ${finalWeeners}`);
});

test('a touch drag moves the ship too', async () => {
  assert.equal(await hook('gameState'), 'Play', 'the game of the test before is on');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  const before = await hook('shipPosition');
  const box = await page.locator('#canvas').boundingBox();
  const x = box.x + box.width * 0.5, y = box.y + box.height * 0.7;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (let i = 1; i <= 10; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x - i * 8, y: y - i * 4 }] });
    await page.waitForTimeout(30);
  }
  const moved = await until('the ship to follow', async () => {
    const p = await hook('shipPosition');
    return p && p.x < before.x - 0.5 && p.y > before.y + 0.2 ? p : null;
  }, 5000).catch(() => hook('shipPosition'));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.ok(moved.x < before.x - 0.5, `the ship went left: ${before.x} -> ${moved.x} (${states()})`);
  assert.ok(moved.y > before.y + 0.2, `the ship went up: ${before.y} -> ${moved.y}`);
});

test('a change made just before the page goes is there when it comes back', async () => {
  // The effects slider is stored at once; the next page opens as soon as the store event is
  // seen, long before IndexedDB has taken the change.
  for (const db of [-23, -57]) {
    events = [];
    const script = `wait-scene MainMenu\nclick btnSettings\nwait-scene Settings\nwait 0.3\nslider sliSfxVolume ${db}\n`;
    await page.goto(base + '?script=' + encodeURIComponent(script));
    await event(`the slider at ${db}`, (e) => e.ev === 'mixer' && e.param === 'Sfx' && e.db === db, 60000);
    const mixed = events.findIndex((e) => e.ev === 'mixer' && e.param === 'Sfx' && e.db === db);
    await event('the preferences stored', (e) => e.ev === 'store' && e.key === 'prefkey_Game_preferences' &&
      events.indexOf(e) > mixed, 10000);
    events = [];
    await page.goto(base);
    const level = await event('the stored effects level', (e) => e.ev === 'mixer' && e.param === 'Sfx', 60000);
    assert.equal(level.db, db, 'the effects level set just before the page went');
  }
});
