// The browser build in Debian's Chromium, headless, driven through Playwright.
// On a 360x640 page: the site served compressed and cached, the loading bar, the main menu, a
// game started with a click on Easy, the ship dragged with the mouse, a picture of play, the
// stored weeners and best results after a reload, the manifest and its icons, the offline copy
// and a game played with the network off. On emulated phones: the canvas filling the screen,
// the ship's limits at the screen's edges, and the "turn your phone" screen in landscape.
// Run by scripts/web-test.sh: SITE (the built site), PLAYWRIGHT (its node_modules folder).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { serve, VERSIONED, LONG_CACHE } from './server.mjs';

const require = createRequire(path.join(process.env.PLAYWRIGHT, '/'));
const { chromium } = require('playwright-core');
const SITE = process.env.SITE;
const OUT = process.env.OUT || os.tmpdir();
// Short test adverts: the tests close them with their button.
const ADS = '?ads=' + encodeURIComponent('length=1');

let server, browser, context, base, profile;
let main;  // the 360x640 page

async function until(what, check, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const found = await check();
    if (found) return found;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// One page, its trace and the game's hooks.
class Game {
  constructor(page) {
    this.page = page;
    this.events = [];  // trace lines of the page, parsed
    this.started = 0;
    this.responses = [];
    page.on('console', (msg) => {
      const text = msg.text();
      if (text.startsWith('{"t":')) {
        try { this.events.push({ at: Date.now(), ...JSON.parse(text) }); } catch { /* a line cut short */ }
      } else if (msg.type() === 'error') {
        console.log('page: ' + text);
      }
    });
    page.on('pageerror', (e) => console.log('page error: ' + e.message));
    page.on('response', (r) => this.responses.push(r));
  }
  event(what, pred, timeoutMs = 30000) { return until(what, () => this.events.find(pred), timeoutMs); }
  since(from, pred) { return this.events.slice(from).find(pred); }
  lastText(object) { return [...this.events].reverse().find((e) => e.ev === 'text' && e.object === object); }
  states() { return this.events.filter((e) => e.ev === 'state').map((e) => e.state).join(' '); }
  hook(fn, ...args) { return this.page.evaluate(([fn, args]) => Module.ufocat[fn](...args), [fn, args]); }
  async click(name) {
    const p = await until('the button ' + name, () => this.hook('pointOf', name), 10000);
    await this.page.mouse.click(p.x, p.y);
  }
  async open(url) {
    this.events = [];
    this.responses = [];
    this.started = Date.now();
    await this.page.goto(url);
    return this.event('the main menu', (e) => e.ev === 'scene' && e.name === 'MainMenu', 60000);
  }
  // From the main menu into a game on Easy, up to Play.
  async play() {
    const from = this.events.length;
    await this.click('btnEasy');
    return this.event('play', () => this.since(from, (e) => e.ev === 'state' && e.state === 'Play'), 60000);
  }
  // Play again after a game over: the button, then the test advert closed with its own button.
  async playAgain() {
    const from = this.events.length;
    if ((await this.hook('gameState')) === 'GameOver') {
      await this.click('btnRestart');
      await until('the next game', async () => {
        if (this.since(from, (e) => e.ev === 'state' && e.state === 'PrepareGame')) return true;
        const close = await this.hook('pointOf', 'btnCloseAd');
        if (close) await this.page.mouse.click(close.x, close.y);
        return false;
      }, 30000);
    }
    return until('play', async () => (await this.hook('gameState')) === 'Play', 60000);
  }
  // A drag from a point of the canvas (fractions of its size) by (dx, dy) CSS pixels, with the
  // mouse or a finger. Returns the first ship rectangle seen in play that passes `done`, or the
  // last one seen in play (null if none).
  async drag(fx, fy, dx, dy, done, touch = false) {
    const box = await this.page.locator('#canvas').boundingBox();
    const x = box.x + box.width * fx, y = box.y + box.height * fy;
    let cdp;
    if (touch) {
      cdp = await this.page.context().newCDPSession(this.page);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    } else {
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
    }
    let seen = null;
    const look = async () => {
      const [state, rect] = await Promise.all([this.hook('gameState'), this.hook('shipRect')]);
      if (state === 'Play' && rect && !(seen && done(seen))) seen = rect;
      return (seen && done(seen)) || state === 'GameOver';
    };
    // A few steps, looking at the ship after each: on a busy machine a frame may take long.
    for (let i = 1; i <= 5; ++i) {
      const to = { x: x + (dx * i) / 5, y: y + (dy * i) / 5 };
      if (touch) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [to] });
      else await this.page.mouse.move(to.x, to.y);
      if (await look()) break;
    }
    await until('the ship to follow', look, 8000).catch(() => null);
    if (touch) await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    else await this.page.mouse.up();
    return seen;
  }
  // The same, played again when a meteor ends the game first (up to three games).
  async dragInPlay(fx, fy, dx, dy, done, touch = false) {
    let seen = null;
    for (let game = 1; game <= 3; ++game) {
      await this.playAgain();
      seen = await this.drag(fx, fy, dx, dy, done, touch);
      if (seen && done(seen)) break;
    }
    return seen;
  }
}

function chromiumArgs() {
  const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

before(async () => {
  server = await serve(SITE);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ufocat-chromium-'));
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: chromiumArgs(), viewport: { width: 360, height: 640 },
  });
  browser = await chromium.launch({ executablePath, headless: true, args: chromiumArgs() });
  main = new Game(context.pages()[0] || (await context.newPage()));
  // Every value the loading bar shows, from the first.
  await main.page.addInitScript(() => {
    window.loadingBar = [];
    new MutationObserver(() => {
      const bar = document.getElementById('bar');
      if (bar) window.loadingBar.push(Number(bar.getAttribute('aria-valuenow')));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-valuenow'] });
  });
});

after(async () => {
  if (context) await context.close();
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A GET of the site's file with the given Accept-Encoding: status, headers, body as sent.
function get(name, accept, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(base + name, { headers: { 'Accept-Encoding': accept, ...headers } }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the site is served compressed as the browser asks, its program files cached for a year', async () => {
  const page = fs.readFileSync(path.join(SITE, 'index.html'), 'utf8');
  const build = JSON.parse(page.match(/var BUILD = (\{.*\});/)[1]);
  const program = Object.values(build.files).map((f) => f.url);
  assert.equal(program.length, 3);
  for (const name of ['index.html', 'sw.js', ...program]) {
    const raw = fs.readFileSync(path.join(SITE, name));
    for (const [accept, encoding, unpack] of [
      ['gzip, deflate, br', 'br', zlib.brotliDecompressSync],
      ['gzip', 'gzip', zlib.gunzipSync],
      ['br;q=0, gzip', 'gzip', zlib.gunzipSync],
      ['identity', undefined, (b) => b],
    ]) {
      const res = await get(name, accept);
      assert.equal(res.status, 200, name);
      assert.equal(res.headers['content-encoding'], encoding, `${name} for "${accept}"`);
      assert.ok(unpack(res.body).equals(raw), `${name} for "${accept}" unpacks to the file`);
      if (encoding) assert.ok(res.body.length < raw.length * 0.6, `${name} shrinks: ${res.body.length} of ${raw.length}`);
      assert.equal(res.headers.vary, 'Accept-Encoding');
      assert.equal(res.headers['cache-control'], VERSIONED.test(name) ? LONG_CACHE : 'no-cache', name);
    }
    // Asked again, the page is only checked.
    const first = await get(name, 'br');
    const again = await get(name, 'br', { 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304, name);
  }
  // Each file's size as the page counts it.
  for (const [name, f] of Object.entries(build.files)) {
    assert.equal(fs.statSync(path.join(SITE, f.url)).size, f.size, name);
    assert.match(f.url, /^ufocat\.[0-9a-f]{10}\.(js|wasm|data)$/);
  }
});

test('the page loads with one bar over every download, and the main menu appears', async () => {
  const menu = await main.open(base + ADS);
  console.log(`# page load to main menu: ${menu.at - main.started} ms`);
  assert.ok(await until('the Easy button', () => main.hook('pointOf', 'btnEasy'), 10000));
  // The browser took the compressed copies.
  const program = main.responses.filter((r) => /ufocat\.[0-9a-f]+\.(js|wasm|data)$/.test(r.url()));
  assert.equal(program.length, 3, program.map((r) => r.url()).join(' '));
  for (const r of program) assert.equal((await r.allHeaders())['content-encoding'], 'br', r.url());
  const screen = await main.page.evaluate(() => ({
    title: document.querySelector('#loading h1').textContent,
    hidden: document.getElementById('loading').hidden,
    bar: window.loadingBar,
  }));
  assert.equal(screen.title, 'UFO Cat');
  assert.ok(screen.hidden, 'the loading screen gives way to the game');
  // Counted as the bytes came: it rose in steps, never back, to the full bar.
  assert.ok(screen.bar.length >= 3, `several steps: ${screen.bar}`);
  assert.deepEqual([...screen.bar].sort((a, b) => a - b), screen.bar, `never back: ${screen.bar}`);
  assert.equal(screen.bar.at(-1), 100);
});

test('a click on Easy starts a game whose countdown reaches Play', async () => {
  assert.equal(await main.hook('soundState'), 'suspended', 'no sound before the player touches the page');
  await main.click('btnEasy');
  await until('the sound started by the click', async () => (await main.hook('soundState')) === 'running', 5000);
  await main.event('the game scene', (e) => e.ev === 'scene' && e.name === 'Game');
  await main.event('the countdown', (e) => e.ev === 'state' && e.state === 'PrepareGame');
  await main.event('play', (e) => e.ev === 'state' && e.state === 'Play', 60000);
  assert.equal(await main.hook('gameState'), 'Play');
});

// Right and down: away from the meteors that come from above.
async function dragMovesTheShip(touch) {
  assert.equal(await main.hook('gameState'), 'Play', 'the game of the test before is on');
  const before = await main.hook('shipRect');
  assert.ok(before, 'the ship is there');
  const dx = touch ? -80 : 80;
  const went = (r) => (touch ? r.left < before.left - 20 : r.left > before.left + 20) && r.top > before.top + 10;
  const moved = await main.dragInPlay(0.5, 0.6, dx, 40, went, touch);
  assert.ok(moved && went(moved), `the ship went ${touch ? 'left' : 'right'} and down: ` +
    `${JSON.stringify(before)} -> ${JSON.stringify(moved)} (${main.states()})`);
}

test('a drag moves the ship', () => dragMovesTheShip(false));

// How many colours a PNG has, and how much of it differs from its top-left pixel; counted in the page.
function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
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
    return { width: bmp.width, height: bmp.height, colours: colours.size, differ: differ / (d.length / 4) };
  }, png.toString('base64'));
}

test('a screenshot of play is not empty', async () => {
  const box = await main.page.locator('#canvas').boundingBox();
  const png = await main.page.screenshot({ clip: box });
  fs.writeFileSync(path.join(OUT, 'web-play.png'), png);
  const stats = await pictureStats(main.page, png);
  assert.ok(stats.colours > 32 && stats.differ > 0.01, `the picture shows something: ${JSON.stringify(stats)}`);
});

let finalScore, finalWeeners;

test('a game ends with weeners caught and a best result', async () => {
  // The bot catches weeners (on a slow machine it may be hit first: then it plays again),
  // then lets the ship stand until a meteor hits it.
  const weenerCaught = () => /^Weeners? [1-9]/.test(main.lastText('tmpWeeners')?.text ?? '');
  const gameOverSince = (from) => main.since(from, (e) => e.ev === 'state' && e.state === 'GameOver');
  let from = 0;
  await main.hook('autoplay', true);
  for (let game = 1; !weenerCaught(); ++game) {
    await until(`a weener caught or the end of game ${game}`, () => weenerCaught() || gameOverSince(from), 180000);
    if (weenerCaught()) break;
    assert.ok(game < 5, 'the bot caught a weener in one of five games');
    from = main.events.length;
    await main.playAgain();
  }
  await main.hook('autoplay', false);
  await main.event('the game over', () => gameOverSince(from), 180000);
  finalScore = [main.lastText('tmpGameOverScreenScore'), main.lastText('tmpLevel'), main.lastText('tmpMeteorsPassed')]
    .map((e) => e.text).join(' ');
  assert.notEqual(finalScore, 'Score 0 Level 0 Meteors 0', 'the game went on long enough to leave a record');
  finalWeeners = Number(main.lastText('tmpWeeners').text.replace(/\D+/g, ''));
  await until('the store written to IndexedDB', async () => !(await main.hook('storeBusy')), 10000);
  assert.ok((await main.hook('storeWrites')) > 0, 'the changes went to IndexedDB while the page was open');
  const frames = await main.hook('frameTimes');
  console.log(`# frame time in Chromium (SwiftShader): median ${frames.medianMs.toFixed(2)} ms, ` +
    `p95 ${frames.p95Ms.toFixed(2)} ms over ${frames.frames} frames`);
  const draw = await main.hook('drawTimes');
  if (draw) {
    console.log(`# drawing: median ${draw.drawMedianMs.toFixed(2)} ms, p95 ${draw.drawP95Ms.toFixed(2)} ms, ` +
      `${(1000 / draw.intervalMedianMs).toFixed(1)} frames a second`);
  }
});

test('after a reload the stored weeners and best results are still there', async () => {
  assert.ok(finalScore, 'the game before has ended');
  main.events = [];
  await main.page.reload();
  await main.event('the main menu', (e) => e.ev === 'scene' && e.name === 'MainMenu', 60000);
  const best = await until('the best results',
    () => main.events.find((e) => e.ev === 'text' && e.object === 'tmpTopScore' && /^Score \d/.test(e.text)), 10000);
  // The best of each (several games may have been played): at least the last game's.
  const numbers = (text) => (text.match(/\d+/g) || []).map(Number);
  const [bestScore, last] = [numbers(best.text), numbers(finalScore)];
  assert.equal(bestScore.length, 3, best.text);
  bestScore.forEach((n, i) => assert.ok(n >= last[i], `${best.text} holds ${finalScore}`));
  // The script language drives the page too: into a game, where the weeners are shown.
  main.events = [];
  await main.page.goto(base + '?script=' + encodeURIComponent('wait-scene MainMenu\nclick btnEasy\nwait-state Play\n'));
  await main.event('play', (e) => e.ev === 'state' && e.state === 'Play', 60000);
  assert.equal(main.lastText('tmpWeeners')?.text, `Weeners ${finalWeeners}`);
});

test('a touch drag moves the ship too', async () => {
  const cdp = await context.newCDPSession(main.page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  try {
    await dragMovesTheShip(true);
  } finally {
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  }
});

test('the manifest parses and its icons, drawn from the game, load', async () => {
  const manifest = await main.page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const res = await fetch(link.href);
    return { type: res.headers.get('Content-Type'), text: await res.text(), url: res.url };
  });
  assert.equal(manifest.type, 'application/manifest+json');
  const m = JSON.parse(manifest.text);
  assert.equal(m.name, 'UFO Cat');
  assert.ok(m.short_name && m.short_name.length <= 12, m.short_name);
  assert.ok(['fullscreen', 'standalone'].includes(m.display), m.display);
  assert.equal(m.orientation, 'portrait');
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(m.background_color, /^#[0-9a-f]{6}$/);
  assert.equal(new URL(m.start_url, manifest.url).href, base);
  const sizes = new Set(m.icons.map((i) => i.sizes));
  assert.ok(sizes.has('192x192') && sizes.has('512x512'), [...sizes].join(' '));
  for (const icon of m.icons) {
    const url = new URL(icon.src, manifest.url).href;
    const loaded = await main.page.evaluate((src) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve({ w: img.naturalWidth, h: img.naturalHeight });
      img.onerror = () => resolve(null);
      img.src = src;
    }), url);
    assert.deepEqual(loaded && `${loaded.w}x${loaded.h}`, icon.sizes, url);
    const stats = await pictureStats(main.page, (await get(icon.src, 'identity')).body);
    assert.ok(stats.colours > 64 && stats.differ > 0.1, `${icon.src} is a picture: ${JSON.stringify(stats)}`);
  }
});

test('the service worker is active, and with the network off a reload reaches the menu and plays', async () => {
  const worker = await until('the service worker', () => main.page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return reg && reg.active && reg.active.state === 'activated' && navigator.serviceWorker.controller ?
      reg.active.scriptURL : null;
  }), 20000);
  assert.equal(worker, base + 'sw.js');
  const cached = await main.page.evaluate(async () => {
    const keys = await caches.keys();
    return keys.length === 1 ? (await (await caches.open(keys[0])).keys()).map((r) => r.url) : keys;
  });
  assert.ok(cached.some((u) => /\.wasm$/.test(u)) && cached.includes(base), JSON.stringify(cached));
  await context.setOffline(true);
  try {
    const asked = server.requests.length;
    await main.open(base + ADS);
    await main.play();
    assert.equal(await main.hook('gameState'), 'Play');
    assert.equal(server.requests.length, asked, 'nothing reached the server');
  } finally {
    await context.setOffline(false);
  }
});

test('a new build replaces the offline copy: its page at once, its cache on the next visit', async () => {
  // The site copied, then changed as a new build changes it: the worker's build name, the page.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ufocat-site-'));
  fs.cpSync(SITE, dir, { recursive: true });
  const site = await serve(dir);
  const url = `http://127.0.0.1:${site.address().port}/`;
  const ctx = await browser.newContext({ viewport: { width: 360, height: 640 } });
  try {
    const game = new Game(await ctx.newPage());
    await game.open(url + ADS);
    const [old] = await until('the offline copy', () => game.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return navigator.serviceWorker.controller ? caches.keys() : null;
    }), 20000);
    for (const name of fs.readdirSync(dir).filter((n) => /^(sw\.js|index\.html)/.test(n))) fs.rmSync(path.join(dir, name));
    fs.writeFileSync(path.join(dir, 'sw.js'),
      fs.readFileSync(path.join(SITE, 'sw.js'), 'utf8').replace(/var CACHE = 'ufocat-' \+ "(\w+)"/, 'var CACHE = \'ufocat-\' + "$1next"'));
    fs.writeFileSync(path.join(dir, 'index.html'),
      fs.readFileSync(path.join(SITE, 'index.html'), 'utf8').replace('<title>UFO Cat</title>', '<title>UFO Cat, next</title>'));
    await game.open(url + ADS);
    assert.equal(await game.page.title(), 'UFO Cat, next', 'the new page, while online');
    // The new worker is looked for from a page of the site where the game does not run: under
    // software drawing the game's frames hold the worker's update back here for long.
    await game.page.goto(url + 'manifest.webmanifest');
    const now = await until('the new cache alone', () => game.page.evaluate(async (old) => {
      await (await navigator.serviceWorker.getRegistration()).update().catch(() => null);
      const names = await caches.keys();
      return names.length === 1 && names[0] !== old ? names : null;
    }, old), 30000);
    assert.equal(now[0], old + 'next');
    await ctx.setOffline(true);
    await game.open(url + ADS);
    assert.equal(await game.page.title(), 'UFO Cat, next', 'the new page, offline');
  } finally {
    await ctx.close();
    site.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// Phones, emulated: the canvas takes the whole screen, and the ship's limits are the screen's.
const PHONES = [
  { width: 360, height: 640, dpr: 2 },
  { width: 412, height: 915, dpr: 2.625 },
  { width: 800, height: 1280, dpr: 1 },
];
let tall;  // the 412x915 phone, for the landscape test

for (const phone of PHONES) {
  test(`a ${phone.width}x${phone.height} phone: the canvas fills the screen, the ship reaches its edges`, async () => {
    const ctx = await browser.newContext({ viewport: { width: phone.width, height: phone.height },
      deviceScaleFactor: phone.dpr, isMobile: true, hasTouch: true });
    const game = new Game(await ctx.newPage());
    await game.open(base + ADS);
    const page = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      const style = (el) => ({ overscroll: getComputedStyle(el).overscrollBehaviorY, touch: getComputedStyle(el).touchAction });
      return { rect: [r.left, r.top, r.width, r.height], backing: [c.width, c.height],
        html: style(document.documentElement), body: style(document.body), turn: document.getElementById('turn').hidden };
    });
    assert.deepEqual(page.rect, [0, 0, phone.width, phone.height]);
    assert.deepEqual(page.backing, [Math.round(phone.width * phone.dpr), Math.round(phone.height * phone.dpr)]);
    for (const el of [page.html, page.body]) assert.deepEqual(el, { overscroll: 'none', touch: 'none' });
    assert.ok(page.turn, 'no "turn your phone" screen upright');
    // The limits follow the screen's shape, not its pixels: the game is played 360 pixels wide,
    // which software drawing keeps up with.
    const playRatio = Math.min(1, 360 / phone.width);
    const cdp = await ctx.newCDPSession(game.page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: phone.width, height: phone.height,
      deviceScaleFactor: playRatio, mobile: true });
    await game.play();
    const { width } = phone;
    // Far right, then far left: the ship stops at the screen's edge, with no more than a little
    // of it beyond (its rectangle is the collider's box, wider than what the limits use).
    const centre = (r) => (r.left + r.right) / 2;
    const right = await game.dragInPlay(0.5, 0.6, width, 0, (r) => r.right > width * 0.97);
    assert.ok(right, `the ship was seen in play (${game.states()})`);
    assert.equal(right.screen.width, Math.round(width * playRatio), 'the game draws every pixel');
    assert.ok(right.right > width * 0.97, `reaches the right edge: ${right.right} of ${width}`);
    assert.ok(centre(right) < width - (right.right - right.left) / 4, `stays on the screen: ${JSON.stringify(right)}`);
    const left = await game.dragInPlay(0.5, 0.6, -width, 0, (r) => r.left < width * 0.03);
    assert.ok(left.left < width * 0.03, `reaches the left edge: ${left.left}`);
    assert.ok(centre(left) > (left.right - left.left) / 4, `stays on the screen: ${JSON.stringify(left)}`);
    assert.ok(left.top > 0 && left.bottom < phone.height, `inside the screen's height: ${left.top}..${left.bottom}`);
    if (phone.height === 915) tall = { ctx, game };
    else await ctx.close();
  });
}

test('a phone turned to landscape shows "Turn your phone" over the paused game, and turned back plays on', async () => {
  assert.ok(tall, 'the 412x915 phone of the test before');
  const { ctx, game } = tall;
  try {
    await game.playAgain();
    const canvasBefore = await game.page.locator('#canvas').boundingBox();
    await game.page.setViewportSize({ width: 915, height: 412 });
    const turn = game.page.locator('#turn');
    await turn.waitFor({ state: 'visible', timeout: 5000 });
    assert.match(await turn.innerText(), /^Turn your phone/m);
    const box = await turn.boundingBox();
    assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, 915, 412], 'over the whole screen');
    await until('the pause', async () => (await game.hook('gameState')) === 'Pause', 5000);
    // The frames stop; the canvas keeps its upright size behind the screen.
    await game.page.waitForTimeout(300);
    const frames = await game.hook('frames');
    await game.page.waitForTimeout(600);
    assert.equal(await game.hook('frames'), frames, 'no frame while turned');
    const canvasTurned = await game.page.locator('#canvas').boundingBox();
    assert.deepEqual([canvasTurned.width, canvasTurned.height], [canvasBefore.width, canvasBefore.height]);
    await game.page.screenshot({ path: path.join(OUT, 'web-landscape.png') });

    await game.page.setViewportSize({ width: 412, height: 915 });
    await turn.waitFor({ state: 'hidden', timeout: 5000 });
    await until('frames again', async () => (await game.hook('frames')) > frames + 2, 5000);
    assert.equal(await game.hook('gameState'), 'Pause', 'still paused: the player resumes');
    await game.click('btnResume');
    await until('play again', async () => (await game.hook('gameState')) === 'Play', 10000);
  } finally {
    await ctx.close();
  }
});

test('a change made just before the page goes is there when it comes back', async () => {
  // The effects slider is stored at once; the next page opens as soon as the store event is
  // seen, long before IndexedDB has taken the change.
  for (const db of [-23, -57]) {
    main.events = [];
    const script = `wait-scene MainMenu\nclick btnSettings\nwait-scene Settings\nwait 0.3\nslider sliSfxVolume ${db}\n`;
    await main.page.goto(base + '?script=' + encodeURIComponent(script));
    await main.event(`the slider at ${db}`, (e) => e.ev === 'mixer' && e.param === 'Sfx' && e.db === db, 60000);
    const mixed = main.events.findIndex((e) => e.ev === 'mixer' && e.param === 'Sfx' && e.db === db);
    await main.event('the preferences stored', (e) => e.ev === 'store' && e.key === 'prefkey_Game_preferences' &&
      main.events.indexOf(e) > mixed, 10000);
    main.events = [];
    await main.page.goto(base);
    const level = await main.event('the stored effects level', (e) => e.ev === 'mixer' && e.param === 'Sfx', 60000);
    assert.equal(level.db, db, 'the effects level set just before the page went');
  }
});
