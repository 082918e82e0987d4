// Figures of the web page in headless Chromium (a tool, not a test): load to the title
// screen (median of 5), the bytes the page loads (raw and gzipped), and the CPU time of the
// page's renderer while it idles at the menu and while a person ponders a move.
// Usage: node measure.mjs --site build-web/site [--seconds 10]
import { readFileSync, mkdtempSync, rmSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { serveFolder } from './site_server.mjs';

const { values: options } = parseArgs({
  options: {
    site: { type: 'string', default: 'build-web/site' },
    seconds: { type: 'string', default: '10' },
    chromium: { type: 'string', default: process.env.CHROMIUM || '/usr/bin/chromium' },
  },
});
const seconds = Number(options.seconds);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// CPU seconds (user + system) of every renderer process of the browser.
function rendererCpu() {
  const tick = 100;  // USER_HZ
  let total = 0;
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmdline.includes('--type=renderer') || !cmdline.includes(profile)) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / tick;
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

const server = await serveFolder(resolve(options.site));
const profile = mkdtempSync(join(tmpdir(), 'stippelveld-measure-'));
const args = ['--headless=new', '--disable-gpu', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: options.chromium, headless: true, userDataDir: profile, args,
});
const menuShown = () => window.stippelveld &&
  window.stippelveld.screen().text[19].includes('Kies een mogelijkheid');

try {
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    server.requests.length = 0;
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(menuShown, { polling: 'raf', timeout: 10000 });
    loads.push(await page.evaluate(() => performance.now()));
    await context.close();
  }
  console.log(`load to the title screen: median ${median(loads).toFixed(0)} ms ` +
    `(${loads.map((x) => x.toFixed(0)).join(', ')})`);

  let raw = 0;
  let zipped = 0;
  for (const r of server.requests) {
    const body = readFileSync(r.file);
    const gz = gzipSync(body, { level: 9 }).length;
    raw += body.length;
    zipped += gz;
    console.log(`  ${r.path.padEnd(36)} ${String(body.length).padStart(8)} B, gzipped ${gz} B`);
  }
  console.log(`everything the page loads: ${raw} B, gzipped ${zipped} B`);

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(server.url);
  await page.waitForFunction(menuShown, { timeout: 10000 });
  const idle = async (what) => {
    const before = rendererCpu();
    await new Promise((ok) => setTimeout(ok, seconds * 1000));
    const used = rendererCpu() - before;
    console.log(`renderer CPU ${what} for ${seconds} s: ${used.toFixed(2)} s ` +
      `(${((100 * used) / seconds).toFixed(1)} % of one core)`);
  };
  await new Promise((ok) => setTimeout(ok, 1000));
  await idle('idle at the menu');
  await page.keyboard.press('1');
  for (const name of ['Ann', 'Bob']) {
    await page.waitForFunction(() => window.stippelveld.screen().text.join('').includes('(J/N)'));
    await page.keyboard.press('n');
    await page.waitForFunction(() => document.activeElement && window.stippelveld &&
      window.stippelveld.screen().text.join('').includes('Wat is Uw naam'));
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(() => window.stippelveld.screen().text[22].includes('Geef Uw keuze'));
  await new Promise((ok) => setTimeout(ok, 1000));
  await idle('while a person ponders a move (the line blinking)');
  await context.close();
} finally {
  await browser.close();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
}
