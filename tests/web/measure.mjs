// Figures of the web page in headless Chromium (a tool, not a test): the screen's size on
// phones held either way and on a desktop; the taps (clicks on a desktop) that missed in a
// whole match on each of nine windows; how often a tap selects the slot nearest to it,
// and a finger's tap (spread sigma = 8 px around a slot's centre) the slot aimed at; load to
// the title screen (median of 5), cold and from the service worker's cache; the bytes the
// page loads and the site the worker keeps (raw and gzipped); the CPU time of the page's
// renderer at the menu and while a person ponders a move.
// Usage: node measure.mjs --site build-web/site [--seconds 10] [--taps 200]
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
    taps: { type: 'string', default: '200' },
    chromium: { type: 'string', default: process.env.CHROMIUM || '/usr/bin/chromium' },
  },
});
const seconds = Number(options.seconds);
const tapCount = Number(options.taps);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
  '(KHTML, like Gecko) Chrome/130.0.0.0 Mobile Safari/537.36';
const phone = (width, height) =>
  ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
const tablet = (width, height) =>
  ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });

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

// A repeatable stream of random numbers in [0, 1), and normal ones.
function randomStream(seed) {
  let state = seed;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  const normal = () => Math.sqrt(-2 * Math.log(1 - next())) * Math.cos(2 * Math.PI * next());
  return { next, normal };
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
const said = (page) => page.evaluate(() => window.stippelveld.spoken());

async function openPage(context, viewport) {
  const page = await context.newPage();
  if (viewport.hasTouch) await page.emulate({ viewport, userAgent: PHONE_AGENT });
  else await page.setViewport(viewport);
  await page.goto(server.url);
  await page.waitForFunction(menuShown, { timeout: 10000 });
  // The worker set up before anything else: a context closed while it installs upsets
  // the browser's connection.
  await page.evaluate(() => navigator.serviceWorker.ready);
  return page;
}

// A match of two people, on the board and Ann's turn.
async function startMatch(page) {
  await page.keyboard.press('1');
  for (const name of ['Ann', 'Bob']) {
    await page.waitForFunction(() => window.stippelveld.screenName() === 'question');
    await page.keyboard.press('n');
    await page.waitForFunction(() => window.stippelveld.screenName() === 'name');
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(() => window.stippelveld.screen().text[22].includes('Geef Uw keuze'));
}

// The centres of the line slots on the page, with their words, and the tap area's rectangle.
async function fieldGeometry(page) {
  return page.evaluate(() => {
    const box = (a, b) => ({ left: Math.min(a.x, b.x), right: Math.max(a.x + a.w, b.x + b.w),
      top: Math.min(a.y, b.y), bottom: Math.max(a.y + a.h, b.y + b.h) });
    const rect = window.stippelveld.cellRect;
    const slots = [];
    for (let r = 2; r <= 16; ++r) {
      for (let c = r % 2 === 0 ? 3 : 2; c <= (r % 2 === 0 ? 27 : 28); c += 2) {
        const row = r + 3;
        const col = r % 2 === 0 ? Math.floor((5 * c + 1) / 2) : Math.floor((5 * c) / 2) + 2;
        const b = box(rect(row, col), rect(row, col + (r % 2 === 0 ? 3 : 0)));
        slots.push({ x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2,
          words: r % 2 === 0
            ? `rij ${r / 2}, horizontaal, tussen stip ${(c - 1) / 2} en ${(c + 1) / 2}`
            : `kolom ${c / 2}, verticaal, tussen stip ${(r - 1) / 2} en ${(r + 1) / 2}` });
      }
    }
    return { slots, area: box(rect(4, 5), rect(20, 74)) };
  });
}

// Taps at the points `aim` gives and counts those whose selected slot is the one wanted.
// A tap on the selected slot draws its line: those are aimed elsewhere first.
async function tapRate(page, count, aim) {
  const { slots, area } = await fieldGeometry(page);
  let selected = 'rij 1, horizontaal, tussen stip 1 en 2';
  let hits = 0;
  let done = 0;
  while (done < count) {
    const { x, y, wanted } = aim(slots, area);
    const nearest = slots.map((s) => ({ ...s, d: Math.hypot(s.x - x, s.y - y) }))
      .sort((a, b) => a.d - b.d)[0];
    if (nearest.words === selected || [wanted].flat().some((w) => w.words === selected)) continue;
    const heard = (await said(page)).length;
    await page.touchscreen.tap(x, y);
    const answer = await page.waitForFunction((n) => window.stippelveld.spoken().length > n,
      { timeout: 1000 }, heard).then(async () => (await said(page))[heard], () => '');
    if (answer.startsWith('Lijn getrokken')) {
      throw new Error(`a tap drew a line: ${answer}`);
    }
    if (answer) selected = answer.replace(/, (leeg|getrokken)$/, '');
    const near = wanted.words ? [wanted] : wanted;
    if (near.some((w) => answer === `${w.words}, leeg`)) ++hits;
    ++done;
  }
  return hits / count;
}

try {
  // The screen's size.
  for (const viewport of [phone(844, 390), phone(390, 844), { width: 1280, height: 800 }]) {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, viewport);
    const f = await page.evaluate(() => ({ layout: window.stippelveld.layout(),
      box: document.getElementById('screen').getBoundingClientRect().toJSON(),
      cell: window.stippelveld.cellRect(1, 1) }));
    const turned = f.layout === 'turned';
    const span = turned ? f.box.width : f.box.height;
    const across = turned ? viewport.width : viewport.height;
    console.log(`${viewport.width}x${viewport.height} (${f.layout}): the 25 rows span ` +
      `${span.toFixed(1)} of ${across} px (${((100 * span) / across).toFixed(1)}%); a cell is ` +
      `${Math.min(f.cell.w, f.cell.h).toFixed(2)} x ${Math.max(f.cell.w, f.cell.h).toFixed(2)} px`);
    await context.close();
  }

  // Taps on a phone held either way.
  for (const viewport of [phone(844, 390), phone(390, 844)]) {
    if (process.env.MEASURE_SKIP_TAPS) break;
    const context = await browser.createBrowserContext();
    const page = await openPage(context, viewport);
    await startMatch(page);
    const random = randomStream(7);
    const uniform = await tapRate(page, tapCount, (slots, area) => {
      const x = Math.round(area.left + 1 + random.next() * (area.right - area.left - 2));
      const y = Math.round(area.top + 1 + random.next() * (area.bottom - area.top - 2));
      // The nearest slot, or any as near as the page's rounding can tell.
      const ranked = slots.map((s) => ({ ...s, d: Math.hypot(s.x - x, s.y - y) }))
        .sort((a, b) => a.d - b.d);
      return { x, y, wanted: ranked.filter((s) => s.d - ranked[0].d < 0.05) };
    });
    const finger = await tapRate(page, tapCount, (slots) => {
      const wanted = slots[Math.floor(random.next() * slots.length)];
      return { x: Math.round(wanted.x + 8 * random.normal()),
        y: Math.round(wanted.y + 8 * random.normal()), wanted };
    });
    console.log(`${viewport.width}x${viewport.height}: ${tapCount} random taps in the field ` +
      `selected the nearest slot ${(100 * uniform).toFixed(1)}% of the time; taps spread ` +
      `sigma = 8 px around a slot's centre selected it ${(100 * finger).toFixed(1)}%`);
    await context.close();
  }

  // A whole match by taps (clicks on a desktop), each aimed at a slot's centre: a tap
  // missed when the page answered with another slot than the one aimed at.
  for (const viewport of [phone(390, 844), phone(844, 390), phone(360, 640), tablet(768, 1024),
    tablet(1024, 768), { width: 1920, height: 1080 }, { width: 1280, height: 800 },
    { width: 800, height: 600 }, phone(320, 568)]) {
    if (process.env.MEASURE_SKIP_MATCHES) break;
    const context = await browser.createBrowserContext();
    const page = await openPage(context, viewport);
    await startMatch(page);
    const tap = (x, y) => (viewport.hasTouch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
    const { slots } = await fieldGeometry(page);
    const order = [...slots.filter((s, i) => i % 2 === 0), ...slots.filter((s, i) => i % 2)];
    let taps = 0;
    let missed = 0;
    for (const slot of order) {
      const drawn = `Lijn getrokken: ${slot.words}.`;
      for (let tries = 0; ; ++tries) {
        if (tries > 5) throw new Error(`${slot.words} not drawn`);
        const heard = (await said(page)).length;
        await tap(Math.round(slot.x), Math.round(slot.y));
        ++taps;
        await page.waitForFunction((n) => window.stippelveld.spoken().length > n, {}, heard);
        const answer = (await said(page))[heard];
        if (answer.startsWith(drawn)) break;
        if (answer !== `${slot.words}, leeg`) ++missed;
      }
    }
    await page.waitForFunction(() => window.stippelveld.screen().text[22].includes('Winnaar'));
    const f = await page.evaluate(() => ({ layout: window.stippelveld.layout(),
      fold: window.stippelveld.fold(), cell: window.stippelveld.cellRect(1, 1) }));
    const dpr = viewport.deviceScaleFactor || 1;
    const cw = Math.min(f.cell.w, f.cell.h);
    console.log(`${viewport.width}x${viewport.height} (${f.layout}${f.fold ? ', ' + f.fold : ''}, ` +
      `cells ${cw.toFixed(2)} x ${(2 * cw).toFixed(2)} CSS px, ${Math.round(cw * dpr)} x ` +
      `${Math.round(2 * cw * dpr)} device px): a whole match, ${taps} taps, ${missed} missed`);
    await context.close();
  }

  // Loading: cold, then from the service worker's cache. The page's own requests are
  // listed on a load of its own: watching them slows a load down.
  const bytes = [];
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    page.on('request', (request) => bytes.push(new URL(request.url()).pathname));
    await page.goto(server.url);
    await page.waitForFunction(menuShown, { timeout: 10000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.close();
  }
  const site = resolve(options.site);
  bytes.splice(0, bytes.length,
    ...bytes.map((path) => join(site, path.endsWith('/') ? `${path}index.html` : path)));
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(menuShown, { polling: 'raf', timeout: 10000 });
    loads.push(await page.evaluate(() => performance.now()));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.close();
  }
  console.log(`load to the title screen, cold: median ${median(loads).toFixed(0)} ms ` +
    `(${loads.map((x) => x.toFixed(0)).join(', ')})`);
  const weigh = (files, what) => {
    let raw = 0;
    let zipped = 0;
    for (const file of [...new Set(files)]) {
      const body = readFileSync(file);
      raw += body.length;
      zipped += gzipSync(body, { level: 9 }).length;
    }
    console.log(`${what}: ${raw} B, gzipped ${zipped} B`);
  };
  weigh(bytes, 'everything the page loads');
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    server.requests.length = 0;
    await page.goto(server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(menuShown, { timeout: 10000 });
    weigh(server.requests.map((r) => r.file),
      'the first visit, with the worker\'s copy of the site');
    const cached = [];
    server.requests.length = 0;
    for (let i = 0; i < 5; ++i) {
      await page.goto(server.url, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(menuShown, { polling: 'raf', timeout: 10000 });
      cached.push(await page.evaluate(() => performance.now()));
    }
    console.log(`load to the title screen from the worker's cache: median ` +
      `${median(cached).toFixed(0)} ms (${cached.map((x) => x.toFixed(0)).join(', ')}); ` +
      `requests to the server meanwhile: ${server.requests.length}`);
    await context.close();
  }

  // Renderer CPU.
  for (const viewport of [{ width: 1280, height: 800 }, phone(844, 390)]) {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, viewport);
    const idle = async (what) => {
      const before = rendererCpu();
      await new Promise((ok) => setTimeout(ok, seconds * 1000));
      const used = rendererCpu() - before;
      console.log(`${viewport.width}x${viewport.height}: renderer CPU ${what} for ${seconds} s: ` +
        `${used.toFixed(2)} s (${((100 * used) / seconds).toFixed(1)} % of one core)`);
    };
    await new Promise((ok) => setTimeout(ok, 1000));
    await idle('idle at the menu');
    await startMatch(page);
    await new Promise((ok) => setTimeout(ok, 1000));
    await idle('while a person ponders a move (the line blinking)');
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
}
