// What a phone on a slow link meets: the bytes the server sends on a first and a second visit,
// and the time from the address to the main menu, with Chromium's network emulation (1.6 Mbit/s
// down, 750 kbit/s up, 150 ms) on a 412x915 phone; a picture of the loading screen on the way;
// then, with LIGHTHOUSE (its command), Lighthouse's mobile scores. Figures only, nothing is
// asserted. Run by scripts/web-measure.sh (make measure-web): SITE, PLAYWRIGHT, OUT.
import os from 'node:os';
import path from 'node:path';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { execFile, execFileSync } from 'node:child_process';
import { promisify } from 'node:util';
import { serve } from './server.mjs';

const require = createRequire(path.join(process.env.PLAYWRIGHT, '/'));
const { chromium } = require('playwright-core');
const OUT = process.env.OUT || os.tmpdir();
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

const server = await serve(process.env.SITE);
const base = `http://127.0.0.1:${server.address().port}/`;
const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ufocat-measure-'));
const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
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
  if (label === 'first visit') {
    await page.waitForTimeout(2500);
    await page.screenshot({ path: path.join(OUT, 'web-loading.png') });
  }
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

// Lighthouse's own run (mobile, its own throttling) against the same server, which must go on
// answering meanwhile: not a blocking call.
async function lighthouse() {
  const report = path.join(OUT, 'lighthouse.json');
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
  await promisify(execFile)(process.env.LIGHTHOUSE, [base, '--quiet', '--output=json', `--output-path=${report}`,
    '--only-categories=performance,accessibility,best-practices,seo', `--chrome-flags=${flags.join(' ')}`],
  { env: { ...process.env, CHROME_PATH: chromiumPath } });
  const r = JSON.parse(fs.readFileSync(report, 'utf8'));
  console.log('Lighthouse ' + r.lighthouseVersion + ' (mobile): ' + Object.values(r.categories)
    .map((c) => `${c.title} ${c.score === null ? 'n/a' : Math.round(c.score * 100)}`).join(', '));
  for (const c of Object.values(r.categories)) {
    for (const ref of c.auditRefs) {
      const a = r.audits[ref.id];
      if (ref.weight > 0 && (a.score === null || a.score < 1)) {
        const why = a.displayValue || a.errorMessage;
        console.log(`  ${c.title}: ${a.title}${why ? ' (' + why + ')' : ''}`);
      }
    }
  }
}

try {
  await visit('first visit', true);
  await visit('second visit', true);
} finally {
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
try {
  if (process.env.LIGHTHOUSE) await lighthouse();
} finally {
  server.close();
}
