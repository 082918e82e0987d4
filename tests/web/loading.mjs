// Loading on a slow line, two builds side by side (a tool, not a test): each site served by the
// system's nginx with the README's server block (compressed), opened cold in headless Chromium
// on an emulated Fast 3G line (562.5 ms latency, 1.44 Mbit/s down) with the CPU slowed four
// times; per run the first contentful paint, when the WebAssembly was requested after the HTML
// had arrived, and when the title screen stood, all from the start of navigation. Runs
// alternate between the builds; medians are printed.
// Usage: node loading.mjs --site build-web/site --against other/site [--runs 5]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import puppeteer from 'puppeteer-core';

import { serveWithNginx } from './nginx_server.mjs';

const { values: options } = parseArgs({
  options: {
    site: { type: 'string', default: 'build-web/site' },
    against: { type: 'string' },
    runs: { type: 'string', default: '5' },
    chromium: { type: 'string', default: process.env.CHROMIUM || '/usr/bin/chromium' },
  },
});
const README = resolve(new URL('../../README.md', import.meta.url).pathname);
const FAST_3G = { offline: false, latency: 562.5, downloadThroughput: (1.6e6 * 0.9) / 8,
  uploadThroughput: (750e3 * 0.9) / 8 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const sites = [['this build', options.site], ['the other', options.against]].filter((s) => s[1]);
const servers = [];
for (const [, site] of sites) servers.push(await serveWithNginx(resolve(site), README));
const profile = mkdtempSync(join(tmpdir(), 'stippelveld-loading-'));
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: options.chromium, headless: true,
  userDataDir: profile, args });
const results = sites.map(() => ({ paint: [], wasm: [], title: [] }));
try {
  for (let run = 0; run < Number(options.runs); ++run) {
    for (const [i] of sites.entries()) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      await cdp.send('Network.emulateNetworkConditions', FAST_3G);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await page.evaluateOnNewDocument(() => {
        const look = () => {
          if (window.stippelveld && window.stippelveld.screenName() === 'menu') {
            window.titleAt = performance.now();
          } else {
            requestAnimationFrame(look);
          }
        };
        requestAnimationFrame(look);
      });
      await page.goto(servers[i].url, { waitUntil: 'load', timeout: 120000 });
      await page.waitForFunction(() => window.titleAt !== undefined, { timeout: 120000 });
      const got = await page.evaluate(() => {
        const nav = performance.getEntriesByType('navigation')[0];
        const wasm = performance.getEntriesByType('resource')
          .find((e) => e.name.endsWith('/stippelveld.wasm'));
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        return { paint: paint ? paint.startTime : NaN,
          wasm: wasm ? wasm.startTime - nav.responseEnd : NaN, title: window.titleAt };
      });
      for (const key of Object.keys(got)) results[i][key].push(got[key]);
      await context.close();
    }
  }
} finally {
  await browser.close();
  for (const s of servers) await s.close();
  rmSync(profile, { recursive: true, force: true });
}
for (const [i, [name, site]] of sites.entries()) {
  const r = results[i];
  const show = (xs) => `${Math.round(median(xs))} ms (${xs.map((x) => Math.round(x)).join(', ')})`;
  console.log(`${name} (${site}): first paint ${show(r.paint)}; WebAssembly requested ` +
    `${show(r.wasm)} after the HTML arrived; title ${show(r.title)}`);
}
if (results.length === 2) {
  const [a, b] = results.map((r) => median(r.title));
  console.log(`title: ${(100 * (1 - a / b)).toFixed(1)}% shorter than the other's`);
}
