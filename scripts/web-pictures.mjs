// The README's two pictures of the browser build, taken in Debian's Chromium at 450x800: the main
// menu, and a game that the bot plays. Run after `make test-web`, which brings playwright-core:
//   node scripts/web-pictures.mjs [BUILD_DIR]     (default build/web; writes docs/web-*.png)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const { serve } = await import(path.join(root, 'web/test/server.mjs'));
const require = createRequire(path.join(build, 'node/node_modules/'));
const { chromium } = require('playwright-core');

const server = await serve(path.join(build, 'site'));
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ufocat-pictures-'));
const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const context = await chromium.launchPersistentContext(profile, {
  executablePath, headless: true, args, viewport: { width: 450, height: 800 },
});
const page = context.pages()[0] || (await context.newPage());
let lines = [];
page.on('console', (m) => { if (m.text().startsWith('{"t":')) lines.push(JSON.parse(m.text())); });
const until = async (what, check, ms = 60000) => {
  for (const end = Date.now() + ms; Date.now() < end; await page.waitForTimeout(100)) if (check()) return;
  throw new Error('timed out waiting for ' + what);
};
const picture = async (file) => {
  const clip = await page.locator('#canvas').boundingBox();
  fs.writeFileSync(path.join(root, 'docs', file), await page.screenshot({ clip }));
  console.log('docs/' + file);
};
try {
  await page.goto(base + '?seed=7');
  await until('the main menu', () => lines.some((e) => e.ev === 'scene' && e.name === 'MainMenu'));
  await page.waitForTimeout(2000);
  await picture('web-menu.png');
  lines = [];
  const script = 'wait-scene MainMenu\nclick btnEasy\nwait-state Play\nautoplay on\n';
  await page.goto(base + '?seed=7&script=' + encodeURIComponent(script));
  await until('play', () => lines.some((e) => e.ev === 'state' && e.state === 'Play'));
  await page.waitForTimeout(6000);
  await picture('web-play.png');
} finally {
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
