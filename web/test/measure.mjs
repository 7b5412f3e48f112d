// What a phone on a slow link meets: the bytes the server sends on a first and a second visit,
// and the time from the address to the main menu, with Chromium's network emulation (1.6 Mbit/s
// down, 750 kbit/s up, 150 ms) on a 412x915 phone. Figures only, nothing is asserted.
// Run by scripts/web-measure.sh (make measure-web): SITE, PLAYWRIGHT.
import os from 'node:os';
import path from 'node:path';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { serve } from './server.mjs';

const require = createRequire(path.join(process.env.PLAYWRIGHT, '/'));
const { chromium } = require('playwright-core');
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

const server = await serve(process.env.SITE);
const base = `http://127.0.0.1:${server.address().port}/`;
const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ufocat-measure-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true, args, viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
});

async function visit(label, throttled) {
  const page = await context.newPage();
  let menuAt = 0;
  page.on('console', (msg) => {
    if (!menuAt && /"ev":"scene","name":"MainMenu"/.test(msg.text())) menuAt = Date.now();
  });
  if (throttled) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW);
  }
  const before = server.bytesSent(), requests = server.requests.length;
  const start = Date.now();
  await page.goto(base);
  for (const end = start + 120000; !menuAt && Date.now() < end;) await page.waitForTimeout(50);
  if (!menuAt) throw new Error(label + ': no main menu in two minutes');
  // What the page and its worker still fetch after the menu (the offline copy) counts too.
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()) && navigator.serviceWorker.ready);
  await page.waitForTimeout(1500);
  const bytes = server.bytesSent() - before;
  const asked = server.requests.slice(requests).map((r) => `${r.url} ${r.status}${r.encoding ? ' ' + r.encoding : ''}`);
  console.log(`${label}: ${(bytes / 1e6).toFixed(3)} MB over the wire (${bytes} bytes), main menu after ` +
    `${((menuAt - start) / 1000).toFixed(1)} s${throttled ? ' at 1.6 Mbit/s, 150 ms' : ''}`);
  console.log('  ' + (asked.join('\n  ') || 'no request'));
  await page.close();
}

try {
  await visit('first visit', true);
  await visit('second visit', true);
} finally {
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
