// The game's web page in headless Chromium: real key presses, clicks and taps in, the screen
// read back through window.stippelveld, tones through its log, screenshots checked for the
// PC's colours. Usage: node browser_test.mjs --site build-web/site --out build-web/web-test
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { get as httpGet } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { createRequire } from 'node:module';
import puppeteer from 'puppeteer-core';

import { decodePng } from './png.mjs';
import { serveFolder } from './site_server.mjs';
import { nginxProgram, serveWithNginx } from './nginx_server.mjs';

const { values: options } = parseArgs({
  options: {
    site: { type: 'string', default: 'build-web/site' },
    out: { type: 'string', default: 'build-web/web-test' },
    chromium: { type: 'string', default: process.env.CHROMIUM || '/usr/bin/chromium' },
    only: { type: 'string' },
    // The master's moves played in the worker test (202: a whole match, for measuring).
    'master-moves': { type: 'string', default: '20' },
  },
});
const README = resolve(new URL('../../README.md', import.meta.url).pathname);
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const SITE = resolve(options.site);
const OUT = resolve(options.out);
const TIMEOUT_MS = 10000;  // for any screen to appear
const MASTER_MOVES = Number(options['master-moves']);
const TICK = 1 / 18.2065;
const BROWN = 'AA5500';
const RED = 'AA0000';
const WHITE = 'FFFFFF';
const BLACK = '000000';
const GREY = 'AAAAAA';
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
  '(KHTML, like Gecko) Chrome/130.0.0.0 Mobile Safari/537.36';
// A phone's viewport of `width` x `height` CSS pixels at three device pixels to one, with touch.
const phone = (width, height) =>
  ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
// A tablet's: two device pixels to one.
const tablet = (width, height) =>
  ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });

// ---- Cases ----------------------------------------------------------------------------------

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('the page loads and shows the title screen, cell for cell in the PC colours', async (t) => {
  const page = await t.open();
  const { text, attr } = await screen(page);
  assertEqual(text.length, 25, 'rows of text');
  assertEqual(attr.length, 25, 'rows of attributes');
  for (let row = 0; row < 25; ++row) {
    assertEqual([...text[row]].length, 80, `characters in row ${row + 1}`);
    assertEqual(attr[row].length, 80, `attributes in row ${row + 1}`);
  }
  assertEqual(text[0], '░'.repeat(79) + ' ', 'row 1');
  assertEqual(text[1], '░░░╔' + '═'.repeat(71) + '╗░░░ ', 'row 2');
  assertEqual(text[22], '░░░╚' + '═'.repeat(71) + '╝░░░ ', 'row 23');
  assertEqual(cells(text, 15, 31, 21), '1. Stippelveld spelen', 'menu line 1');
  assertEqual(cells(text, 16, 31, 14), '2. Instrukties', 'menu line 2');
  assertEqual(cells(text, 17, 31, 18), '9. Einde programma', 'menu line 3');
  assertEqual(cells(text, 20, 30, 21), 'Kies een mogelijkheid', 'menu question');
  assertEqual(text[24], ' '.repeat(80), 'row 25');
  assertEqual(attr[11][39], 0x6f, 'work area: bright white on brown');
  assertEqual(attr[0][0], 0x4f, 'border: bright white on red');
  assertEqual(attr[24][39], 0x0f, 'row 25: bright white on black');

  const shot = await t.screenshot(page, 'title.png');
  // The work area's blank cells are brown, row 25 black.
  assertEqual(await shot.cellCentre(12, 40), BROWN, 'centre of a work area cell (12, 40)');
  assertEqual(await shot.cellCentre(22, 10), BROWN, 'centre of a work area cell (22, 10)');
  assertEqual(await shot.cellCentre(25, 40), BLACK, 'centre of a cell on row 25');
  // ║ at (10, 4): across the cell's middle, red, two white lines with red between, red.
  assertEqual(runs(await shot.cellRow(10, 4, 0.5)), [RED, WHITE, RED, WHITE, RED], '║ across');
  // ═ at (2, 40): down the cell's middle, the same two lines, lying.
  assertEqual(runs(await shot.cellColumn(2, 40, 0.5)), [RED, WHITE, RED, WHITE, RED], '═ down');
  // ╔ at (2, 4): its outer line turns down at the left, the inner one further in.
  assertEqual(runs(await shot.cellRow(2, 4, 0.9)), [RED, WHITE, RED, WHITE, RED], '╔ low');
  // The shades: only their two colours, the banner's ▓ mostly white, the margin's ░ mostly red.
  const dark = await shot.cellColours(5, 6);
  assertEqual([...dark.keys()].sort(), [BROWN, WHITE], 'colours of ▓ at (5, 6)');
  assert(dark.get(WHITE) > 2 * dark.get(BROWN), '▓ is three quarters white');
  const light = await shot.cellColours(12, 2);
  assertEqual([...light.keys()].sort(), [RED, WHITE], 'colours of ░ at (12, 2)');
  assert(light.get(RED) > 2 * light.get(WHITE), '░ is a quarter white');
  // The maker's notice: white letters on black.
  const letter = await shot.cellColours(24, 27);
  assert(letter.has(BLACK) && letter.has(WHITE), `the letter at (24, 27): ${[...letter.keys()]}`);
});

test('the screen scales to the window, keeps its aspect and stays sharp at twice the density',
  async (t) => {
    const page = await t.open({ width: 800, height: 600 });
    const small = await page.evaluate(() => window.stippelveld.cellRect(1, 1));
    await page.setViewport({ width: 1600, height: 1000, deviceScaleFactor: 2 });
    await waitFor(page, async () => {
      const r = await page.evaluate(() => window.stippelveld.cellRect(1, 1));
      return r.w > small.w;
    }, 'the screen to grow with the window');
    const large = await page.evaluate(() => window.stippelveld.cellRect(1, 1));
    for (const r of [small, large]) assertClose(r.h / r.w, 2, 0.01, 'cell height to width');
    const last = await page.evaluate(() => window.stippelveld.cellRect(25, 80));
    assert(last.x + last.w <= 1600 && last.y + last.h <= 1000, 'the whole screen in the window');
    const backing = await page.evaluate(() => {
      const c = document.getElementById('screen');
      return { ratio: c.width / c.getBoundingClientRect().width, cellPixels: c.width / 80 };
    });
    assertClose(backing.ratio, 2, 0.001, 'canvas pixels per CSS pixel');
    assert(Number.isInteger(backing.cellPixels), 'whole device pixels per cell');
    const shot = await t.screenshot(page, 'title-2x.png');
    assertEqual(runs(await shot.cellRow(10, 4, 0.5)), [RED, WHITE, RED, WHITE, RED], '║ at 2x');
  });

test('blinking cells and the text cursor blink, about twice a second', async (t) => {
  const page = await t.open();
  // A cell with the blink bit, handed to the page's screen as the console hands it.
  await presentCell(page, 12, 40, 88, 0x80 | 0x6f);  // an X, bright white blinking on brown
  const phases = await watchCell(page, 12, 40, 1500);
  assert(phases.includes(true) && phases.includes(false), `the blinking cell: ${phases}`);
  // About twice a second: a busy machine may slow it, nothing makes it much faster.
  assert(phases.length <= 8, `phase changes in 1.5 s: ${phases.length}`);

  await press(page, '1', 'n');
  await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
  const cursor = await watchCell(page, 14, 46, 1500);
  assert(cursor.includes(true) && cursor.includes(false), `the text cursor: ${cursor}`);
});

test('a key the screen does not take beeps and changes nothing', async (t) => {
  const page = await t.open();
  assertEqual(await tones(page), [], 'tones before any key');
  const before = await screen(page);
  await press(page, 'a', 'Enter', 'ArrowUp', 'F1', 'Escape');
  // A character the PC had no key for is refused the same way.
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: '€', text: '€' });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: '€' });
  const beeps = await waitForTones(page, 6);
  for (const tone of beeps) assertTone(tone, 200, 1, 'the beep');
  assertEqual(await screen(page), before, 'the screen after the refused keys');
  // The browser keeps none of them for itself: no scrolling, no navigation.
  await page.evaluate(() => {
    window.seenKeys = [];
    window.addEventListener('keydown', (e) => window.seenKeys.push([e.key, e.defaultPrevented]));
  });
  await press(page, 'ArrowDown', 'PageDown', 'Space', 'Backspace', 'Home', 'End', 'x');
  const seen = await page.evaluate(() => window.seenKeys);
  assertEqual(seen.map(([, p]) => p), seen.map(() => true), `default prevented: ${seen}`);
  await waitForTones(page, 13);
});

test('two people: real key presses place lines and close a box', async (t) => {
  const page = await t.open();
  await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: '' }]);
  await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
  assertEqual(cells((await screen(page)).text, 2, 5, 11), 'STIPPELVELD', 'the title box');
  const start = (await tones(page)).length;

  await press(page, 'Enter');
  await waitForText(page, 23, 4, '(2) Speler 2..: Geef Uw keuze');
  assertMatch(cells((await screen(page)).text, 5, 8, 4), /^(────|════)$/, 'the first line');
  const placed = (await tones(page)).slice(start);
  assertTone(placed[0], 750, 0.6, 'first placing tone');
  assertTone(placed[1], 1250, 0.6, 'second placing tone');
  assertTone(placed[2], 750, 0.6, 'third placing tone');

  await press(page, 'ArrowDown', 'Enter');
  await waitForText(page, 23, 4, '(1) Ann.......: ');
  await press(page, 'ArrowDown', 'Enter');
  await waitForText(page, 23, 4, '(2) Speler 2..: ');
  const shot = await t.screenshot(page, 'board.png');
  await press(page, 'ArrowUp', 'ArrowUp', 'ArrowRight', 'Enter');
  await waitForText(page, 6, 9, ' 2 ');
  await waitForText(page, 23, 75, ' 1');
  assertEqual(cells((await screen(page)).text, 23, 4, 16), '(2) Speler 2..: ', 'moves again');
  const steps = (await tones(page)).filter((tone) => tone.hz === 1000);
  assert(steps.length >= 5, `a step click for every cursor step: ${steps.length}`);
  for (const tone of steps) assertTone(tone, 1000, 0.2, 'the step click');

  // In the mid-match screenshot: the bar red, the caption light grey, the lines on black.
  assertEqual(await shot.cellCentre(23, 30), RED, 'the bar at (23, 30)');
  assertEqual(await shot.cellCentre(2, 30), GREY, 'the title box at (2, 30)');
  assertEqual(await shot.cellCentre(10, 40), BLACK, 'the field at (10, 40)');
  const line = runs(await shot.cellColumn(5, 9, 0.5));
  assertEqual(line.length, 3, `one line across the cell at (5, 9): ${line}`);
  assert(line[0] === BLACK && line[2] === BLACK && [WHITE, GREY].includes(line[1]),
    `the drawn line at (5, 9): ${line}`);

  await press(page, 'Escape');
  await waitForMenu(page);
});

test('against the computer: it reaches its first move and draws it', async (t) => {
  const page = await t.open();
  await setUpPlayers(page, [{ computer: true }, { computer: false, name: 'Bea' }]);
  await waitForText(page, 20, 31, 'Kies het spelniveau');
  await press(page, '1');
  await waitForText(page, 23, 20, 'Dit is mijn keuze !!!');
  await waitForText(page, 23, 4, '(2) Bea.......: Geef Uw keuze');
  const played = (await tones(page)).map((tone) => tone.hz).join(' ');
  assert(played.includes('750 1250 750'), `the computer's line sounds as a person's: ${played}`);
});

test('the instruction pages page forwards and back', async (t) => {
  const page = await t.open();
  await press(page, '2');
  await waitForText(page, 3, 5, ' INSTRUKTIES STIPPELVELD');
  const body = async () => (await screen(page)).text.slice(3, 21).join('\n');
  const first = await body();
  await press(page, 'PageUp');
  const beep = await waitForTones(page, 1);
  assertTone(beep[0], 200, 1, 'PgUp on the first page');
  await press(page, 'PageDown');
  await waitFor(page, async () => (await body()) !== first, 'the second page');
  const second = await body();
  await press(page, 'PageDown');
  await waitFor(page, async () => ![first, second].includes(await body()), 'the third page');
  await press(page, 'PageUp');
  await waitFor(page, async () => (await body()) === second, 'the second page again');
  await press(page, 'Escape');
  await waitForMenu(page);
});

test('on-screen keys offer what the screen takes; the device keyboard types the name',
  async (t) => {
    const page = await t.open();
    assertEqual(await barKeys(page), ['1', '2', '9'], 'keys at the menu');
    await page.tap('button.key[data-key="2"]');
    await waitForText(page, 3, 5, ' INSTRUKTIES STIPPELVELD');
    await waitFor(page, async () => (await barKeys(page)).join() === 'Esc,PgDn,PgUp',
      'the instruction keys');
    await page.tap('button.key[data-key="Esc"]');
    await waitForMenu(page);
    await page.tap('button.key[data-key="1"]');
    await waitFor(page, async () => (await barKeys(page)).join() === 'Esc,J,N', 'J, N, Esc');
    await page.tap('button.key[data-key="N"]');
    await waitFor(page, async () => (await barKeys(page)).includes('Typing'), 'the name keys');
    await page.tap('button.key[data-key="Typing"]');
    const focused = await page.evaluate(() => document.activeElement.id);
    assertEqual(focused, 'typing', 'the device keyboard field has the focus');
    // As a phone's keyboard types: text arrives as input, not as key presses.
    await page.keyboard.sendCharacter('Zoë');
    await waitForText(page, 14, 46, 'Zoë');
    await page.tap('button.key[data-key="Back"]');
    await waitForText(page, 14, 46, 'Zo ');
    await page.keyboard.sendCharacter('é');
    await waitForText(page, 14, 46, 'Zoé');
    await page.tap('button.key[data-key="Enter"]');
    await waitForText(page, 16, 20, 'Speler 2: ............... COMPUTER? (J/N)');
    const left = await page.evaluate(() => document.activeElement.id);
    assert(left !== 'typing', 'the device keyboard closes when the name is done');
  });

test('accented letters of code page 437 typed on the keyboard reach the name field',
  async (t) => {
    const page = await t.open();
    await press(page, '1', 'n');
    await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
    const cdp = await page.createCDPSession();
    for (const ch of ['É', 'l', 'i', 'ñ', 'ü']) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
    }
    await waitForText(page, 14, 46, 'Éliñü');
  });

test('a keyboard that composes types only what it commits, each character once, Backspace ' +
  'as it shows; on a phone and a desktop', async (t) => {
  for (const viewport of [phone(360, 640), { width: 1280, height: 800 }]) {
    const size = `${viewport.width}x${viewport.height}`;
    const page = await t.open(viewport);
    const cdp = await page.createCDPSession();
    // The keyboard's word as it grows, then committed; `set` without a commit leaves it open.
    const compose = async (steps, commit) => {
      for (const text of steps) {
        await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length,
          selectionEnd: text.length });
      }
      if (commit !== undefined) await cdp.send('Input.insertText', { text: commit });
    };
    const name = async () => cells((await screen(page)).text, 14, 46, 15).trimEnd();
    await press(page, '1', 'n');
    await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
    if (viewport.hasTouch) await tapCell(page, 14, 50);
    else await page.click('button.key[data-key="Typing"]');
    assertEqual(await page.evaluate(() => document.activeElement.id), 'typing', `the field, ${size}`);
    await compose(['J', 'Jo', 'Jos'], 'Jos');
    await waitForText(page, 14, 46, 'Jos ');
    // Backspace during a composition shortens the word; after it, deletes a letter typed.
    await compose(['e', 'ee', 'e'], 'e');
    await waitForText(page, 14, 46, 'Jose ');
    await press(page, 'Backspace');
    await waitForText(page, 14, 46, 'Jos  ');
    await press(page, 'Backspace', 'Backspace');
    await waitForText(page, 14, 46, 'J   ');
    await page.keyboard.sendCharacter('o');
    await compose(['é', 'ée'], 'ée');
    await waitForText(page, 14, 46, 'Joée ');
    // The word being composed shows on the phone's name panel, and an on-screen key commits it
    // first, as the keyboard's own keys do.
    await compose(['s', 'st']);
    if (viewport.hasTouch) {
      await waitFor(page, () => page.$eval('#name-field', (e) => e.textContent.includes('Joéest')),
        'the word composed on the panel');
    }
    assertEqual(await name(), 'Joée', `nothing typed while composing, ${size}`);
    const back = viewport.hasTouch ? '#name-panel [data-key="Back"]' : 'button.key[data-key="Back"]';
    await (viewport.hasTouch ? page.tap(back) : page.click(back));
    await waitForText(page, 14, 46, 'Joées ');
    await compose(['x']);
    const enter = viewport.hasTouch ? '#name-panel [data-key="Enter"]' : 'button.key[data-key="Enter"]';
    await (viewport.hasTouch ? page.tap(enter) : page.click(enter));
    await waitForText(page, 16, 20, 'Speler 2: ............... COMPUTER? (J/N)');
    await compose(['y'], 'y');
    await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? Joéesx ');
    assertEqual(cells((await screen(page)).text, 16, 20, 41),
      'Speler 2: ............... COMPUTER? (J/N)', `nothing typed into the question, ${size}`);
    await page.close();
  }
});

test('a tap on a slot selects it, a second tap draws it; mouse clicks do the same', async (t) => {
  const page = await t.open();
  await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
  await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
  // Ann taps the left side of the first box (row 6, column 7): the selection moves there
  // with the step click, and the turn stays hers.
  let heard = (await tones(page)).length;
  await tapCell(page, 6, 7);
  await waitFor(page, async () => (await tones(page)).length > heard, 'the step click');
  assertTone((await tones(page))[heard], 1000, 0.2, 'the step click');
  assertEqual(cells((await screen(page)).text, 23, 4, 16), '(1) Ann.......: ', 'still Ann');
  // A second tap on the selected slot draws it, as Enter does.
  await tapCell(page, 6, 7);
  await waitForText(page, 23, 4, '(2) Bob.......: ');
  assertMatch(cells((await screen(page)).text, 6, 7, 1), /[│║]/, 'the tapped line drawn');
  // Bob does the same with the mouse on the bottom of the first box (row 7, columns 8-11).
  heard = (await tones(page)).length;
  await clickCell(page, 7, 10);
  await waitFor(page, async () => (await tones(page)).length > heard, 'the step click');
  assertTone((await tones(page))[heard], 1000, 0.2, 'the step click of the mouse');
  await clickCell(page, 7, 10);
  await waitForText(page, 23, 4, '(1) Ann.......: ');
  assertMatch(cells((await screen(page)).text, 7, 8, 4), /^(────|════)$/, 'the clicked line');
  // A tap beside the field does nothing: the next key's beep is the only tone.
  const before = await screen(page);
  heard = (await tones(page)).length;
  await tapCell(page, 12, 76);
  await press(page, 'a');
  await waitForTones(page, heard + 1);
  const after = await tones(page);
  assertEqual(after.length, heard + 1, 'tones after a tap beside the field and a key');
  assertTone(after[heard], 200, 1, 'the beep of the key after the tap');
  // The selected slot blinks; everything else stays as it was.
  const steady = (text) => text.map((line, i) => (i === 6 ? '' : line));
  assertEqual(steady((await screen(page)).text), steady(before.text),
    'the screen after a tap beside the field');
});

test('the mute switch stops tones and is remembered', async (t) => {
  const page = await t.open();
  await press(page, 'a');
  await waitForTones(page, 1);
  await page.click('#mute');
  assertEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-checked')), 'false', 'muted');
  assertEqual(await page.$eval('#mute', (b) => b.textContent.replace(/\s+/g, ' ').trim()),
    'Geluid uit', 'the switch shows the sound off');
  assert(await page.evaluate(() => document.activeElement.id !== 'mute'),
    'the switch leaves Enter and Space to the game');
  await press(page, 'a', 'b');
  // The keys still reach the game, but no tone is played.
  await press(page, '2');
  await waitForText(page, 3, 5, ' INSTRUKTIES STIPPELVELD');
  assertEqual((await tones(page)).length, 1, 'tones while muted');
  await page.reload();
  await waitForMenu(page);
  assertEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-checked')), 'false',
    'still muted after a reload');
  await press(page, 'a', '2');
  await waitForText(page, 3, 5, ' INSTRUKTIES STIPPELVELD');
  assertEqual(await tones(page), [], 'tones after the reload');
  await page.click('#mute');
  await press(page, 'x');
  const heard = await waitForTones(page, 1);
  assertTone(heard[0], 200, 1, 'a beep once sound is on again');
});

test('the master switch offers the master level, is remembered, and plays it', async (t) => {
  const page = await t.open();
  await waitForMenu(page);
  // Off by default: the level choice has its two lines only.
  await setUpPlayers(page, [{ computer: true }, { computer: false, name: 'Ann' }]);
  await waitForText(page, 20, 31, 'Kies het spelniveau');
  assert(!(await screen(page)).text.join('').includes('Meester'), 'no master line while off');
  assertEqual(await barKeys(page), ['1', '2', 'Esc'], 'keys of the level choice while off');
  await press(page, 'Escape');
  await waitForMenu(page);
  await page.click('#master');
  assertEqual(await page.$eval('#master', (b) => b.getAttribute('aria-checked')), 'true',
    'the switch on');
  await page.reload();
  await waitForMenu(page);
  assertEqual(await page.$eval('#master', (b) => b.getAttribute('aria-checked')), 'true',
    'still on after a reload');
  await setUpPlayers(page, [{ computer: true }, { computer: false, name: 'Ann' }]);
  await waitFor(page, async () => (await screen(page)).text.join('').includes('3. Meester'),
    'the master line in the level choice');
  assertEqual(await barKeys(page), ['1', '2', '3', 'Esc'], 'keys of the level choice while on');
  await page.click('button.key[data-key="3"]');
  await waitFor(page, async () => (await screen(page)).text[1].includes('Niveau: Meester'),
    'the board naming the master level');
});

test('the master thinks in a worker: the page goes on drawing through a match of two masters',
  async (t) => {
    const page = await t.open();
    await page.click('#master');
    // Every frame's time from here on.
    await page.evaluate(() => {
      window.frameTimes = [];
      const frame = (time) => {
        window.frameTimes.push(time);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    await startMasterMatch(page);
    // The first MASTER_MOVES moves of the match, each searched in the worker.
    const jobs = () => page.evaluate(() => stippelveldThink.jobs());
    for (let n = 0; n < MASTER_MOVES; n = (await jobs()).length) {
      await waitFor(page, async () => (await jobs()).length > n, `master move ${n + 1}`);
    }
    const done = await jobs();
    const drawn = await linesPlaced(page);
    assert(done.length >= MASTER_MOVES, `${done.length} moves searched in the worker`);
    assert(drawn >= MASTER_MOVES - 1, `${drawn} lines placed`);
    const times = await page.evaluate(() => window.frameTimes);
    const gaps = times.slice(1).map((time, i) => time - times[i]);
    const longest = Math.max(...gaps);
    const ms = done.map((j) => j.ms).sort((a, b) => a - b);
    console.log(`     ${done.length} master moves in the worker: median ${ms[ms.length >> 1].toFixed(1)} ms, ` +
      `longest ${ms[ms.length - 1].toFixed(1)} ms; ${gaps.length} frames, longest gap ` +
      `${longest.toFixed(1)} ms`);
    // The page drew all along: frames came while the match was played.
    assert(gaps.length > done.length, `${gaps.length} frames over ${done.length} moves`);
  });

test('without workers the master searches on the page itself and plays on', async (t) => {
  const page = await t.open();
  await page.click('#master');
  await page.evaluateOnNewDocument(() => { delete window.Worker; });
  await page.reload();
  await waitForMenu(page);
  assertEqual(await page.evaluate(() => typeof Worker), 'undefined', 'no workers');
  await startMasterMatch(page);
  await waitFor(page, async () => (await linesPlaced(page)) >= 5, 'five lines placed');
  assertEqual(await page.evaluate(() => stippelveldThink.jobs().length), 0, 'worker jobs');
});

test('choice 9 shows a closing screen from which the game starts again', async (t) => {
  const page = await t.open();
  await press(page, '9');
  await waitFor(page, async () => (await screen(page)).text.join('').includes('Tot ziens!'),
    'the closing screen');
  assertEqual(await barKeys(page), ['Enter'], 'the key offered on the closing screen');
  await page.tap('button.key[data-key="Enter"]');
  await waitForMenu(page);
  await press(page, '9');
  await waitFor(page, async () => (await screen(page)).text.join('').includes('Tot ziens!'),
    'the closing screen again');
  await tapCell(page, 12, 40);
  await waitForMenu(page);
});

// ---- Phones, the keyboard alone, screen readers, installing and playing off line ------------

// The layout each window gets: the pads beside the screen, folded on small phones, turned
// where the phone is held upright; tablets the keys below the screen; desktops the bar.
const LAYOUTS = [
  [phone(844, 390), 'pads', ''], [phone(390, 844), 'turned', ''],
  [phone(640, 360), 'pads', 'compact'], [phone(360, 640), 'turned', 'compact'],
  [phone(667, 320), 'pads', 'compact'], [phone(320, 568), 'turned', 'compact'],
  [tablet(768, 1024), 'below', ''], [tablet(810, 1080), 'below', ''],
  [tablet(1024, 768), 'below', ''], [{ width: 1920, height: 1080 }, 'bar', ''],
  [{ width: 1280, height: 800 }, 'bar', ''], [{ width: 800, height: 600 }, 'bar', 'rows'],
  [{ width: 640, height: 480 }, 'bar', 'two'], [{ width: 700, height: 900 }, 'bar', 'rows'],
  [{ width: 480, height: 700 }, 'bar', 'narrow'],
  // A desktop at 250% zoom (1280 x 800) and at 200%, and the narrowest windows.
  [{ width: 512, height: 320, deviceScaleFactor: 2.5 }, 'bar', 'two'],
  [{ width: 640, height: 400, deviceScaleFactor: 2 }, 'bar', 'two'],
  [{ width: 320, height: 480 }, 'bar', 'narrow'], [{ width: 400, height: 600 }, 'bar', 'narrow'],
];

test('every window: one place and size of the screen on every screen, its layout, and keys ' +
  'of 44 px inside the window, each in one place on every screen, apart from each other and ' +
  'from the screen, Escape 16 px clear',
async (t) => {
  for (const [viewport, expected, fold] of LAYOUTS) {
    const size = `${viewport.width}x${viewport.height}`;
    const page = await t.open(viewport);
    const layout = await page.evaluate(() => window.stippelveld.layout());
    assertEqual([layout, await page.evaluate(() => window.stippelveld.fold())], [expected, fold],
      `the layout at ${size}`);
    const box = () => page.evaluate(() =>
      document.getElementById('screen').getBoundingClientRect().toJSON());
    const first = await box();
    // In every window every control lies inside it, and a key keeps its place on every
    // screen that shows it.
    const checked = true;
    let smallest = Infinity;
    const places = {};
    const look = async (what) => {
      assertEqual(await box(), first, `the screen's box at ${what}, ${size}`);
      if (checked) smallest = Math.min(smallest, await checkControls(page, `${what}, ${size}`));
      for (const [id, at] of Object.entries(await page.$$eval('button.key:not([hidden])',
        (keys) => Object.fromEntries(keys.map((k) => {
          const r = k.getBoundingClientRect();
          return [k.dataset.key, [r.x, r.y, r.width, r.height].map((v) => Math.round(v))];
        }))))) {
        if (places[id]) {
          assertEqual(at, places[id].at, `${id}'s place at ${what} and ${places[id].what}, ${size}`);
        } else {
          places[id] = { at, what };
        }
      }
    };
    await look('the menu');
    await press(page, '2');
    await waitForText(page, 3, 5, ' INSTRUKTIES STIPPELVELD');
    await look('the instructions');
    await press(page, 'Escape', '1');
    await waitForText(page, 14, 20, 'Speler 1: ............... COMPUTER? (J/N)');
    await look('the question');
    await press(page, 'n');
    await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
    await look('the name field');
    await page.keyboard.type('Ann');
    await press(page, 'Enter');
    await waitForText(page, 16, 20, 'Speler 2: ............... COMPUTER? (J/N)');
    await press(page, 'j');
    await waitForText(page, 20, 31, 'Kies het spelniveau');
    await look('the level');
    await press(page, '1');
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    await look('the board');
    if (viewport.hasTouch) await checkThumbKeys(page, layout, first, size);
    await press(page, 'Escape');
    await waitForMenu(page);
    await press(page, '9');
    await waitFor(page, async () => (await screen(page)).text.join('').includes('Tot ziens!'),
      'the closing screen');
    await look('the closing screen');
    // The rows' span: across the phone held upright, whose screen is turned.
    const turned = layout === 'turned';
    const span = turned ? first.width : first.height;
    const across = turned ? viewport.width : viewport.height;
    const cell = await page.evaluate(() => window.stippelveld.cellRect(1, 1));
    const [cw, ch] = [Math.min(cell.w, cell.h), Math.max(cell.w, cell.h)];
    const dpr = viewport.deviceScaleFactor || 1;
    console.log(`     ${size} (${layout}${fold ? ', ' + fold : ''}): cells ${cw.toFixed(2)} x ` +
      `${ch.toFixed(2)} CSS px, ${Math.round(cw * dpr)} x ${Math.round(ch * dpr)} device px; ` +
      `rows span ${((100 * span) / across).toFixed(1)}% of ${across} px; ` +
      `screen ${((100 * (turned ? first.height : first.width)) /
        (turned ? viewport.height : viewport.width)).toFixed(1)}% of the width; ` +
      `smallest key ${checked ? smallest.toFixed(0) : '-'} px; Esc at x ` +
      `${places.Esc ? places.Esc.at[0] : '-'} on every screen`);
    if (['844x390', '390x844', '1280x800'].includes(size)) {
      assert(span / across >= 0.85, `rows span ${span} of ${across} px at ${size}`);
    }
    if (['360x640', '640x360'].includes(size)) {
      assert(cw >= 6 - 1e-6 && ch >= 12 - 1e-6, `cells of ${cw} x ${ch} at ${size}`);
    }
    if (['768x1024', '810x1080'].includes(size)) {
      assert(first.width / viewport.width >= 0.9, `the upright tablet's screen: ${first.width}`);
    }
    if (size === '1024x768') assert(span / across >= 0.8, `rows span ${span} at ${size}`);
    await page.close();
  }
});

// The controls shown: each inside the window, at least 44x44 CSS px, its label whole, none
// over another or over the screen, Escape at least 16 px from every other. Returns the
// smallest side.
async function checkControls(page, where) {
  const found = await page.evaluate(() => {
    const rect = (e) => e.getBoundingClientRect().toJSON();
    const shown = [...document.querySelectorAll('button')].filter((b) =>
      b.getClientRects().length > 0 && getComputedStyle(b).visibility === 'visible');
    return { window: [window.innerWidth, window.innerHeight],
      screen: rect(document.getElementById('screen')),
      controls: shown.map((b) => ({ id: b.dataset.key || b.id, rect: rect(b),
        labelFits: b.scrollWidth <= b.clientWidth + 1 && b.scrollHeight <= b.clientHeight + 1 })) };
  });
  const [width, height] = found.window;
  const gap = (a, b) => Math.hypot(Math.max(0, a.left - b.right, b.left - a.right),
    Math.max(0, a.top - b.bottom, b.top - a.bottom));
  const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
    a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  let smallest = Infinity;
  for (const c of found.controls) {
    const r = c.rect;
    smallest = Math.min(smallest, r.width, r.height);
    assert(r.width >= 44 - 0.01 && r.height >= 44 - 0.01,
      `${c.id} at ${where}: ${r.width} x ${r.height}`);
    assert(r.left >= -0.5 && r.top >= -0.5 && r.right <= width + 0.5 && r.bottom <= height + 0.5,
      `${c.id} outside the window at ${where}: ${JSON.stringify(r)}`);
    assert(!overlap(r, found.screen), `${c.id} over the screen at ${where}`);
    assert(c.labelFits, `${c.id}'s label cut off at ${where}`);
    for (const d of found.controls) {
      if (d === c) continue;
      assert(!overlap(r, d.rect), `${c.id} over ${d.id} at ${where}`);
      if (c.id === 'Esc') {
        assert(gap(r, d.rect) >= 16 - 0.01, `Esc ${gap(r, d.rect)} px from ${d.id} at ${where}`);
      }
    }
  }
  return smallest;
}

// The keys of the board on a touch screen: 44 px and more, off the screen, the arrows in a
// cross in the left pad (below the screen: as on a keyboard, Up over Down between Left and
// Right), Enter low in the right one, Escape far from both; all named.
async function checkThumbKeys(page, layout, screenBox, size) {
  const keys = await page.$$eval('button.key:not([hidden]), #mute', (buttons) =>
    buttons.map((b) => ({
      id: b.dataset.key || b.id, pad: b.parentElement.id,
      name: b.getAttribute('aria-label') || b.textContent.replace(/\s+/g, ' ').trim(),
      rect: b.getBoundingClientRect().toJSON(),
    })));
  const width = await page.evaluate(() => window.innerWidth);
  // Points as the player sees them: the turned app's own frame.
  const local = (x, y) => (layout === 'turned' ? { x: y, y: width - x } : { x, y });
  const at = {};
  for (const k of keys) {
    const c = local(k.rect.x + k.rect.width / 2, k.rect.y + k.rect.height / 2);
    at[k.id] = { ...k, c };
    if (k.id === 'mute') continue;
    assert(Math.min(k.rect.width, k.rect.height) >= 44,
      `${k.id} at ${size}: ${JSON.stringify(k.rect)}`);
    const apart = k.rect.x >= screenBox.right || k.rect.x + k.rect.width <= screenBox.left ||
      k.rect.y >= screenBox.bottom || k.rect.y + k.rect.height <= screenBox.top;
    assert(apart, `${k.id} lies over the screen at ${size}`);
  }
  assertEqual(keys.map((k) => k.id).sort(), ['Down', 'Enter', 'Esc', 'Left', 'Right', 'Up', 'mute'],
    `the keys of the board at ${size}`);
  const { Left, Right, Up, Down, Enter, Esc } = at;
  for (const k of [Left, Right, Up, Down, Esc]) assertEqual(k.pad, 'pad-left', `${k.id}'s pad`);
  assertEqual(Enter.pad, 'pad-right', "Enter's pad");
  const mid = (a, b) => ({ x: (a.c.x + b.c.x) / 2, y: (a.c.y + b.c.y) / 2 });
  assertClose(Left.c.y, Right.c.y, 1, 'left and right level');
  assertClose(Up.c.x, Down.c.x, 1, 'up over down');
  assertClose(mid(Left, Right).x, mid(Up, Down).x, 1, 'up and down between left and right');
  if (layout === 'below') {
    assertClose(Down.c.y, Left.c.y, 1, 'down level with left and right');
  } else {
    // A cross: the two pairs share their middle.
    assertClose(mid(Left, Right).y, mid(Up, Down).y, 1, 'the cross, down');
  }
  assert(Left.c.x < Right.c.x && Up.c.y < Down.c.y, 'the arrows point their way');
  const screenMid = local(screenBox.x + screenBox.width / 2, screenBox.y + screenBox.height / 2);
  assert(Enter.c.x > screenMid.x && Enter.c.y > screenMid.y, 'Enter right of the screen, low');
  const distance = (a, b) => Math.hypot(a.c.x - b.c.x, a.c.y - b.c.y);
  assert(distance(Esc, Enter) > 300, `Esc far from Enter: ${distance(Esc, Enter)}`);
  for (const arrow of [Left, Up, Right, Down]) {
    assert(distance(Esc, arrow) >= 60, `Esc apart from ${arrow.id}: ${distance(Esc, arrow)}`);
  }
  assertEqual([Left, Right, Up, Down, Esc, Enter, at.mute].map((k) => k.name),
    ['pijl links', 'pijl rechts', 'pijl omhoog', 'pijl omlaag', 'Esc', 'Enter', 'Geluid aan'],
    'the keys\' names');
}

test('200 random taps in the field each select the nearest slot, held either way', async (t) => {
  for (const viewport of [phone(844, 390), phone(390, 844)]) {
    const page = await t.open(viewport);
    await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    const centres = await slotCentres(page);
    const area = await clickArea(page);
    let selected = '2,3';
    let random = 16;
    const next = () => {
      random = (random * 1103515245 + 12345) % 2147483648;
      return random / 2147483648;
    };
    let taps = 0;
    let last = null;
    while (taps < 200) {
      // Whole pixels, as taps come, clear of the area's edges.
      const inside = (from, to) =>
        Math.floor(from) + 1 + Math.floor(next() * (Math.floor(to - from) - 2));
      const x = inside(area.left, area.right);
      const y = inside(area.top, area.bottom);
      // A finger's taps near each other are taken together (at their centre): each of these
      // taps lies farther from the one before than taps aimed at one line do.
      if (last && Math.hypot(x - last.x, y - last.y) <= 3.5 * 8 * Math.SQRT2) continue;
      const ranked = centres.map((s) => ({ ...s, d: Math.hypot(s.x - x, s.y - y) }))
        .sort((a, b) => a.d - b.d);
      if (ranked[0].key === selected) continue;  // a tap there would draw the line
      // Points as near to two slots as the page's rounding can tell may take either.
      const near = ranked.filter((s) => s.d - ranked[0].d < 0.05 && s.key !== selected);
      const heard = (await spoken(page)).length;
      await page.touchscreen.tap(x, y);
      const said = (await waitForSpoken(page, heard + 1, `the tap at (${x}, ${y}) at ` +
        `${viewport.width}x${viewport.height}, nearest ${near.map((s) => s.words)}`))[heard];
      const hit = near.find((s) => said === `${s.words}, leeg`);
      assert(hit, `the tap at (${x}, ${y}) said "${said}", nearest ${near.map((s) => s.words)}`);
      selected = hit.key;
      last = { x, y };
      ++taps;
    }
    // Left, so that the next window starts at the menu rather than in the match kept.
    await press(page, 'Escape');
    await waitForMenu(page);
    await page.close();
  }
});

test('taps scattered like a finger\'s on a small phone draw the lines aimed at: a whole match',
  async (t) => {
    // Each tap lands around the slot aimed at, normally scattered by 8 CSS px (seeded); the
    // player taps at the line wanted until a line is drawn, as the screen shows it.
    const SIGMA = 8;
    const page = await t.open(phone(360, 640));
    await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    const centres = await slotCentres(page);
    const area = await clickArea(page);
    const order = [...centres.filter((s, i) => i % 2 === 0), ...centres.filter((s, i) => i % 2)];
    let random = 30;
    const uniform = () => {
      random = (random * 1103515245 + 12345) % 2147483648;
      return (random + 1) / 2147483649;
    };
    const gauss = () => Math.sqrt(-2 * Math.log(uniform())) * Math.cos(2 * Math.PI * uniform());
    const drawnLines = new Set();
    let heard = (await spoken(page)).length;
    let beeps = (await tones(page)).length;
    let taps = 0;
    let wrong = 0;
    // A line aimed at while another was drawn is aimed at again once the others were.
    for (const slot of [...order, ...order]) {
      if (drawnLines.has(slot.words)) continue;
      for (let n = 0; ; ++n) {
        assert(n < 40, `40 taps at ${slot.words} drew nothing`);
        const x = Math.round(slot.x + SIGMA * gauss());
        const y = Math.round(slot.y + SIGMA * gauss());
        ++taps;
        await page.touchscreen.tap(x, y);
        const outside = x < area.left || x >= area.right || y < area.top || y >= area.bottom;
        // A selection is said; a line drawn is said after its tones; a refusal beeps.
        // (A refusal's beep may find the tone queue full: then nothing answers for a while.)
        for (const end = Date.now() + 1000; !outside && Date.now() < end;) {
          const sounded = (await tones(page)).slice(beeps).map((tone) => tone.hz);
          const said = (await spoken(page)).slice(heard);
          if (sounded.includes(750) ? said.some((w) => w.startsWith('Lijn getrokken: '))
            : said.length > 0 || sounded.some((hz) => hz !== 1000)) break;
          await new Promise((ok) => setTimeout(ok, 10));
        }
        // Everything said since the last tap looked at (a line drawn may be said late).
        const all = await spoken(page);
        const said = all.slice(heard).find((w) => w.startsWith('Lijn getrokken: '));
        heard = all.length;
        beeps = (await tones(page)).length;
        if (!said) continue;
        const words = said.slice('Lijn getrokken: '.length).split('.')[0];
        drawnLines.add(words);
        if (words !== slot.words) ++wrong;
        break;
      }
      if ((await screen(page)).text[22].includes('Winnaar:')) break;
    }
    await waitForText(page, 23, 4, 'Winnaar:');
    console.log(`     sigma ${SIGMA} px at 360x640: ${drawnLines.size} lines drawn, ${wrong} not the ` +
      `one aimed at, ${taps} taps, ${(taps / drawnLines.size).toFixed(2)} a line`);
    assert(wrong * 200 <= drawnLines.size, `${wrong} wrong lines in ${drawnLines.size}`);
    assert(taps <= 3 * drawnLines.size, `${taps} taps for ${drawnLines.size} lines`);
  });

test('a held on-screen arrow repeats as a held key does; a tap steps once', async (t) => {
  const page = await t.open(phone(844, 390));
  await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
  await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
  const steps = async () => (await tones(page)).filter((tone) => tone.hz === 1000).length;
  const box = await page.$eval('button.key[data-key="Right"]', (b) =>
    b.getBoundingClientRect().toJSON());
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.touchscreen.tap(at.x, at.y);
  await waitFor(page, async () => (await steps()) === 1, 'one step for a tap');
  await page.touchscreen.touchStart(at.x, at.y);
  await new Promise((ok) => setTimeout(ok, 1200));
  await page.touchscreen.touchEnd();
  const held = (await steps()) - 1;
  await new Promise((ok) => setTimeout(ok, 300));
  assertEqual((await steps()) - 1, held, 'no steps once let go');
  // 500 ms before the first repeat, then about 15 a second (a busy machine may lose a few).
  assert(held >= 5 && held <= 13, `steps while held for 1.2 s: ${held}`);
  console.log(`     held 1.2 s: ${held} steps`);
});

test('a tap makes no flash: right after it the screen shows the palette\'s own colours',
  async (t) => {
    const page = await t.open(phone(844, 390));
    await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    await tapCell(page, 6, 7);
    const shot = await t.screenshot(page, 'tap-phone.png');
    assertEqual(await shot.cellCentre(23, 30), RED, 'the bar right after the tap');
    assertEqual(await shot.cellCentre(2, 30), GREY, 'the title box right after the tap');
    assertEqual(await shot.cellCentre(10, 40), BLACK, 'the field right after the tap');
  });

test('Tab shows where the focus is and Enter acts there; a click on the screen gives the keys back',
  async (t) => {
    const page = await t.open();
    await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    const focus = () => page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return { id: e.id, width: parseFloat(style.outlineWidth), line: style.outlineStyle,
        colour: style.outlineColor, offset: parseFloat(style.outlineOffset),
        page: getComputedStyle(document.body).backgroundColor };
    });
    const checkRing = (f, what) => {
      assert(f.line === 'solid' && f.width >= 2, `${what}: an outline of ${f.width} px ${f.line}`);
      // With an offset the ring has the page's black on both sides.
      assert(f.offset >= 1, `${what}: outline offset ${f.offset}`);
      const ratio = contrast(f.colour, f.page);
      assert(ratio >= 3, `${what}: contrast ${ratio.toFixed(2)} of ${f.colour} on ${f.page}`);
    };
    const start = await focus();
    assertEqual(start.id, 'screen', 'the screen has the keys');
    checkRing(start, 'the screen');
    await press(page, 'Tab');
    const onSwitch = await focus();
    assertEqual(onSwitch.id, 'mute', 'Tab goes to the sound switch');
    checkRing(onSwitch, 'the sound switch');
    await press(page, 'Enter');
    const soundOn = () => page.$eval('#mute', (b) => b.getAttribute('aria-checked'));
    await waitFor(page, async () => (await soundOn()) === 'false',
      'Enter on the switch turns the sound off');
    // A click on the screen gives the keys back: the next Enter draws the line below.
    await clickCell(page, 2, 40);
    assertEqual((await focus()).id, 'screen', 'the screen has the keys again');
    await press(page, 'ArrowDown', 'Enter');
    await waitForText(page, 23, 4, '(2) Bob.......: ');
    const text = (await screen(page)).text;
    assertEqual(cells(text, 5, 8, 4), '    ', 'the Enter on the switch drew nothing');
    assertMatch(cells(text, 6, 7, 1), /[│║]/, 'the line the game\'s Enter drew');
  });

test('with the focus on a switch Space and Enter work it, any other key goes to the game and ' +
  'takes the focus back: a name typed after Tab is the name', async (t) => {
  const page = await t.open();
  const state = () => page.evaluate(() => ({ focus: document.activeElement.id,
    mute: document.getElementById('mute').getAttribute('aria-checked'),
    master: document.getElementById('master').getAttribute('aria-checked') }));
  await press(page, '1', 'n');
  await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
  for (const [tabs, id] of [[1, 'mute'], [2, 'master']]) {
    await page.evaluate(() => document.getElementById('screen').focus());
    for (let i = 0; i < tabs; ++i) await press(page, 'Tab');
    const before = await state();
    assertEqual(before.focus, id, `Tab ${tabs} times`);
    // Space and Enter work the switch there, twice each: back as it was.
    for (const key of [' ', ' ', 'Enter', 'Enter']) {
      const was = (await state())[id];
      await press(page, key);
      const now = await state();
      assert(now[id] !== was && now.focus === id, `"${key}" on ${id}: ${JSON.stringify(now)}`);
    }
    await page.keyboard.type(id === 'mute' ? 'An Bo' : 'C y');
    assertEqual(await state(), { ...before, focus: 'screen' }, `after typing on ${id}`);
  }
  await press(page, 'Enter');
  await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? An BoC y ');
  await waitForText(page, 16, 20, 'Speler 2: ............... COMPUTER? (J/N)');
  // After a click on a switch the keys stay the game's, Enter and Space too.
  const before = await state();
  await page.click('#mute');
  await press(page, 'n');
  await waitForText(page, 16, 20, 'Speler 2: Wat is Uw naam? ');
  await page.keyboard.type('D E');
  await press(page, 'Enter');
  await waitFor(page, async () => (await screen(page)).text[22].includes('D E......:  0'),
    'the match with the second name');
  assertEqual(await state(), { ...before, mute: before.mute === 'true' ? 'false' : 'true' },
    'after a click on the sound switch and keys');
});

test('leaving in mid-match asks first, at the menu it does not; the closing screen takes any tap',
  async (t) => {
    const page = await t.open(phone(844, 390));
    const dialogs = [];
    page.on('dialog', (d) => {
      dialogs.push(d.type());
      d.dismiss().catch(() => {});
    });
    await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    // The first line is selected already: a finger's second tap on it draws it.
    await tapCell(page, 5, 9);
    await tapCell(page, 5, 9);
    await waitForText(page, 23, 4, '(2) Bob.......: ');
    await page.evaluate(() => { location.href = 'about:blank'; });
    await waitFor(page, async () => dialogs.length > 0, 'the leave prompt');
    assertEqual(dialogs, ['beforeunload'], 'the prompt');
    await waitForText(page, 23, 4, '(2) Bob.......: Geef Uw keuze');
    assertMatch(cells((await screen(page)).text, 5, 8, 4), /^(────|════)$/,
      'the match goes on');
    await press(page, 'Escape');
    await waitForMenu(page);
    await page.reload();  // no prompt at the menu: a prompt would hold the reload up
    await waitForMenu(page);
    assertEqual(dialogs, ['beforeunload'], 'prompts after leaving from the menu');
    // The closing screen: a tap beside the screen (on the pads' empty black) starts afresh.
    await press(page, '9');
    await waitFor(page, async () => (await screen(page)).text.join('').includes('Tot ziens!'),
      'the closing screen');
    const screenBox = await page.evaluate(() =>
      document.getElementById('screen').getBoundingClientRect().toJSON());
    await page.touchscreen.tap(Math.round(screenBox.left / 2), Math.round(screenBox.bottom - 60));
    await waitForMenu(page);
  });

test('the page is installable: a manifest with its id and the icons, a favicon; no pull to ' +
  'refresh', async (t) => {
  const page = await t.open();
  const found = await page.evaluate(async () => {
    const link = (rel) => document.querySelector(`link[rel="${rel}"]`);
    const manifestUrl = new URL(link('manifest').href);
    const manifest = await (await fetch(manifestUrl)).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, manifestUrl));
      const bytes = new Uint8Array(await response.arrayBuffer());
      icons.push({ ...icon, status: response.status, bytes: [...bytes.slice(0, 32)] });
    }
    const favicon = await fetch(link('icon').href);
    return { manifest, icons, favicon: favicon.status };
  });
  const m = found.manifest;
  assertEqual([m.id, m.name, m.short_name, m.start_url, m.orientation], ['./', 'Stippelveld',
    'Stippelveld', './', 'landscape'], 'the manifest');
  // No pull to refresh over the page: a swipe in a match never reloads it.
  assertEqual(await page.evaluate(() => ['html', 'body'].map((e) =>
    getComputedStyle(document.querySelector(e)).overscrollBehaviorY)), ['none', 'none'],
  'overscroll behaviour');
  assert(['standalone', 'fullscreen'].includes(m.display), `display ${m.display}`);
  const palette = ['#000000', '#0000AA', '#00AA00', '#00AAAA', '#AA0000', '#AA00AA', '#AA5500',
    '#AAAAAA', '#555555', '#5555FF', '#55FF55', '#55FFFF', '#FF5555', '#FF55FF', '#FFFF55',
    '#FFFFFF'];
  const pageTheme = await page.$eval('meta[name="theme-color"]', (e) => e.content);
  assertEqual(m.theme_color.toUpperCase(), pageTheme.toUpperCase(), 'the manifest\'s theme colour');
  for (const colour of [m.theme_color, m.background_color]) {
    assert(palette.includes(colour.toUpperCase()), `a colour of the palette: ${colour}`);
  }
  const png = (icon) => {
    const b = Buffer.from(icon.bytes);
    return b.subarray(1, 4).toString() === 'PNG' ? [b.readUInt32BE(16), b.readUInt32BE(20)] : [];
  };
  const sizes = found.icons.filter((i) => i.type === 'image/png').map((i) => ({
    purpose: i.purpose, sizes: i.sizes, real: png(i).join('x'), status: i.status,
  }));
  for (const want of [['any', '192x192'], ['any', '512x512'], ['maskable', '512x512']]) {
    assert(sizes.some((s) => s.purpose === want[0] && s.sizes === want[1] && s.real === want[1] &&
      s.status === 200), `an icon ${want}: ${JSON.stringify(sizes)}`);
  }
  assertEqual(found.favicon, 200, 'the favicon');
});

test('the README\'s nginx example in the system\'s nginx serves every file in its type, ' +
  'compressed, and the page plays', async (t) => {
  if (!nginxProgram()) return 'skip: no nginx (scripts/install-deps.sh test)';
  const nginx = await serveWithNginx(SITE, README);
  try {
    const served = {};
    for (const file of ['', 'index.html', 'site.js', 'stippelveld.js',
      'stippelveld.wasm', 'manifest.webmanifest', 'icons/stippelveld.svg',
      'fonts/DejaVuSansMono-cp437.woff']) {
      served[file] = await headersOf(nginx.url + file);
    }
    const figures = Object.entries(served).map(([file, h]) =>
      `${file || '/'} ${h.status} ${h.type} ${h.encoding || 'identity'}`);
    console.log(`     nginx: ${figures.join('; ')}`);
    if (nginx.warnings.length) console.log(`     nginx -t: ${nginx.warnings.join('; ')}`);
    const want = {
      '': [/^text\/html/, 'gzip'], 'index.html': [/^text\/html/, 'gzip'],
      'site.js': [/^(text|application)\/javascript/, 'gzip'],
      'stippelveld.js': [/^(text|application)\/javascript/, 'gzip'],
      'stippelveld.wasm': [/^application\/wasm$/, 'gzip'],
      'manifest.webmanifest': [/^application\/manifest\+json$/, 'gzip'],
      'icons/stippelveld.svg': [/^image\/svg\+xml$/, 'gzip'],
      'fonts/DejaVuSansMono-cp437.woff': [/^font\/woff$/, ''],
    };
    for (const [file, [type, encoding]] of Object.entries(want)) {
      const h = served[file];
      assertEqual(h.status, 200, `${file}: status`);
      assertMatch(h.type, type, `${file}: type`);
      assertEqual(h.encoding, encoding, `${file}: encoding`);
      assertEqual(h.cacheControl, 'no-cache', `${file}: Cache-Control`);
    }
    // A first visit until the worker is installed downloads the site about once: no more
    // than 1.1 times one compressed copy of what the worker keeps, as this server sends it.
    const files = readFileSync(join(SITE, 'sw.js'), 'utf8').match(/const FILES = \[(.*)\];/)[1];
    const kept = [...files.matchAll(/'([^']+)'/g)].map((m) => m[1]).filter((f) => f !== './');
    const copy = nginx.requests().length;
    for (const file of [...kept, 'sw.js']) await headersOf(nginx.url + file);
    const once = nginx.requests().slice(copy).reduce((sum, r) => sum + r.bytes, 0);
    const before = nginx.requests().length;
    const visitor = await t.open(undefined, { url: nginx.url });
    await visitor.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(visitor, () => visitor.evaluate(async (count) =>
      (await (await caches.open((await caches.keys())[0])).keys()).length === count,
    kept.length + 1), 'the worker\'s cache');
    const visit = nginx.requests().slice(before);
    const bytes = visit.reduce((sum, r) => sum + r.bytes, 0);
    console.log(`     first visit through nginx: ${visit.length} requests, ${bytes} B ` +
      `(${visit.filter((r) => r.status === 304).length} answered 304); one compressed copy ` +
      `${once} B: ${(bytes / once).toFixed(2)} times`);
    assert(bytes <= 1.1 * once, `a first visit of ${bytes} B, ${(bytes / once).toFixed(2)} copies`);
    await visitor.close();

    // And it plays: a line drawn by keys in a match of two people.
    const page = await t.open(undefined, { url: nginx.url });
    await setUpPlayers(page, [{ name: 'An' }, { name: 'Bo' }]);
    await waitFor(page, () => page.evaluate(() => window.stippelveld.screenName() === 'match'),
      'the board');
    await press(page, 'Enter');
    await waitFor(page, async () => (await linesPlaced(page)) === 1, 'a line drawn');
  } finally {
    await nginx.close();
  }
});

test('after the first visit the page plays off line; a new build is taken on the next start',
  async (t) => {
    // A copy of the site of its own, on a server of its own, to stop and to change.
    const site = mkdtempSync(join(tmpdir(), 'stippelveld-site-'));
    cpSync(SITE, site, { recursive: true });
    let own = await serveFolder(site);
    try {
      const page = await t.open(phone(844, 390), { url: own.url, failedRequestsAllowed: true });
      await page.evaluate(() => navigator.serviceWorker.ready);
      const kept = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys())[0]);
        return (await cache.keys()).map((r) => new URL(r.url).pathname);
      });
      for (const file of ['/', '/index.html', '/stippelveld.wasm', '/stippelveld.js', '/site.js']) {
        assert(kept.includes(file), `${file} in the cache: ${kept}`);
      }
      await own.close();
      await page.reload();
      await waitForMenu(page);
      await press(page, '1');
      await waitForText(page, 14, 20, 'Speler 1: ............... COMPUTER? (J/N)');

      // A new build on the same address: found while the page plays, taken only on a start.
      const port = new URL(own.url).port;
      const sw = join(site, 'sw.js');
      writeFileSync(sw, readFileSync(sw, 'utf8').replace(/const VERSION = '[^']*'/,
        "const VERSION = 'test-new-build'"));
      writeFileSync(join(site, 'index.html'), readFileSync(join(site, 'index.html'), 'utf8')
        .replace('<title>Stippelveld</title>', '<title>Stippelveld, nieuw</title>'));
      own = await serveFolder(site, Number(port));
      await press(page, 'n');
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await waitFor(page, () => page.evaluate(async () =>
        Boolean((await navigator.serviceWorker.getRegistration()).waiting)),
      'the new build waiting');
      await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
      assertEqual(await page.title(), 'Stippelveld', 'the old build plays on');
      // Taken at a start. Chromium holds the switch back while the old worker still has work
      // in hand, which on a busy machine can outlast one start: allow a few starts.
      let taken = false;
      for (let start = 1; start <= 3 && !taken; ++start) {
        await page.reload();
        await waitForMenu(page);
        taken = await waitFor(page, async () => (await page.title()) === 'Stippelveld, nieuw',
          'the new build after the next start').then(() => true, (err) => {
          if (start === 3) throw err;
          return false;
        });
      }
      await waitForMenu(page);
    } finally {
      await own.close();
      rmSync(site, { recursive: true, force: true });
    }
  });

test('off line the master still thinks in its worker, from the cached engine', async (t) => {
  const site = mkdtempSync(join(tmpdir(), 'stippelveld-site-'));
  cpSync(SITE, site, { recursive: true });
  const own = await serveFolder(site);
  try {
    const page = await t.open(undefined, { url: own.url, failedRequestsAllowed: true });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const kept = await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    for (const file of ['/site.js', '/think-worker.js', '/stippelveld-engine.js',
      '/stippelveld-engine.wasm']) {
      assert(kept.includes(file), `${file} in the cache: ${kept}`);
    }
    await own.close();
    await page.reload();
    await waitForMenu(page);
    await page.click('#master');
    await startMasterMatch(page);
    await waitFor(page, () => page.evaluate(() => stippelveldThink.jobs().length >= 3),
      'three master moves searched in the worker');
  } finally {
    await own.close();
    rmSync(site, { recursive: true, force: true });
  }
});

test('a match in progress comes back as it was after a reload, a tab closed and opened ' +
  'again and a crashed (discarded) tab, the computer going on; kept in the browser only',
async (t) => {
  const page = await t.open();
  page.on('dialog', (d) => d.accept());
  const kept = (p) => p.evaluate(() => localStorage.getItem('stippelveld.match'));
  // The screen with the selected slot's cells left out (they blink), and the lines the field
  // shows drawn (the selected one, highlighted, neither drawn nor not).
  const slotCells = [];
  for (let r = 2; r <= 16; ++r) {
    for (let c = r % 2 === 0 ? 3 : 2; c <= (r % 2 === 0 ? 27 : 28); c += 2) {
      const col = r % 2 === 0 ? Math.floor((5 * c + 1) / 2) : Math.floor((5 * c) / 2) + 2;
      slotCells.push({ row: r + 3, col, width: r % 2 === 0 ? 4 : 1 });
    }
  }
  const shown = async (p) => {
    const { text, attr } = await screen(p);
    const lines = slotCells.map((slot) => cells(text, slot.row, slot.col, 1));
    const cursor = slotCells.filter((slot, i) => '═║'.includes(lines[i]));
    const masked = text.map((row, r) => [...row].map((ch, c) => (cursor.some((slot) =>
      slot.row === r + 1 && c + 1 >= slot.col && c + 1 < slot.col + slot.width) ? '?' : ch))
      .join(''));
    return { text: masked, attr: attr.map((row, r) => row.map((a, c) => (masked[r][c] === '?'
      ? 0 : a))), drawn: lines.map((ch) => (ch === '─' || ch === '│' ? 1 : ch === ' ' ? 0 : '?')) };
  };
  // Compares two screens cell for cell (text and colours); the number of cells compared.
  const same = (a, b, what) => {
    let compared = 0;
    for (let r = 0; r < 25; ++r) {
      for (let c = 0; c < 80; ++c) {
        if (a.text[r][c] === '?' || b.text[r][c] === '?') continue;
        ++compared;
        assert(a.text[r][c] === b.text[r][c] && a.attr[r][c] === b.attr[r][c],
          `${what}: the cell at row ${r + 1}, column ${c + 1} was "${a.text[r][c]}" ` +
          `${a.attr[r][c]}, is "${b.text[r][c]}" ${b.attr[r][c]}\n${b.text.join('\n')}`);
      }
    }
    return compared;
  };
  const onBoard = (p) => waitFor(p, () => p.evaluate(() =>
    window.stippelveld && window.stippelveld.screenName() === 'match'), 'the board');
  const draw = async (p, row, col) => {
    await clickCell(p, row, col);
    await clickCell(p, row, col);
  };
  await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
  await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
  assertEqual((await kept(page)).slice(0, 6), 'STIP1|', 'the match kept from its start');
  // Four lines round the top-left box: Bob closes it; then Bob selects the bottom-right line.
  for (const [row, col] of [[5, 9], [6, 7], [6, 12], [7, 9]]) await draw(page, row, col);
  await waitFor(page, async () => cells((await screen(page)).text, 6, 9, 3) === ' 2 ',
    'Bob\'s box');
  await clickCell(page, 19, 69);
  await waitFor(page, async () => (await spoken(page)).at(-1).startsWith('rij 8, horizontaal, ' +
    'tussen stip 13 en 14'), 'the bottom-right line selected');
  const before = await shown(page);
  // A reload.
  await page.reload();
  await onBoard(page);
  await waitForText(page, 23, 4, '(2) Bob.......: Geef Uw keuze');
  const figures = [`reload: ${same(before, await shown(page), 'after a reload')} cells alike`];
  // The selected line is where it was: Enter draws it.
  await press(page, 'Enter');
  await waitFor(page, async () => (await spoken(page)).some((w) =>
    w.startsWith('Lijn getrokken: rij 8, horizontaal, tussen stip 13 en 14.')), 'the line drawn');
  await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
  // The tab closed and opened again.
  const closing = await shown(page);
  await page.close({ runBeforeUnload: false });
  const again = await t.open(undefined, { menu: false });
  again.on('dialog', (d) => d.accept());
  await onBoard(again);
  await waitForText(again, 23, 4, '(1) Ann.......: Geef Uw keuze');
  figures.push(`reopened tab: ${same(closing, await shown(again), 'in the tab opened again')} ` +
    'cells alike');
  // Left with Escape: dropped, and the next start is at the menu.
  await press(again, 'Escape');
  await waitForMenu(again);
  assertEqual(await kept(again), null, 'the kept match after Escape');
  await again.reload();
  await waitForMenu(again);
  // Against the computer: its turn when the tab's process dies (as a discarded tab's does).
  await setUpPlayers(again, [{ computer: false, name: 'Ann' }, { computer: true }]);
  await waitForText(again, 20, 31, 'Kies het spelniveau');
  await press(again, '2');
  await waitForText(again, 23, 4, '(1) Ann.......: Geef Uw keuze');
  await press(again, 'Enter');
  await waitForText(again, 23, 4, '(2) COMPUTER..: ');
  const crashed = await shown(again);
  const cdp = await again.createCDPSession();
  cdp.send('Page.crash').catch(() => {});
  await new Promise((ok) => setTimeout(ok, 300));
  await again.reload();
  await onBoard(again);
  const resumed = await shown(again);
  assertEqual(resumed.drawn.filter((d) => d === 1).length, 1, 'the line drawn before the crash');
  const outside = same({ ...crashed, text: crashed.text.slice(0, 3).concat(
    Array(18).fill('?'.repeat(80)), crashed.text.slice(21)) }, resumed, 'after the crash');
  figures.push(`crashed tab: ${outside} cells alike outside the field, its line drawn`);
  assertMatch(resumed.text[1], /Niveau: Gevorderden/, 'the level');
  await waitFor(again, async () => (await linesPlaced(again)) >= 1, 'the computer\'s line');
  await waitForText(again, 23, 4, '(1) Ann.......: Geef Uw keuze');
  assertEqual((await shown(again)).drawn.filter((d) => d !== 0).length, 2,
    'lines after its move (the one selected, blinking, among them)');
  console.log(`     kept match: ${figures.join('; ')}`);
  // Nothing of it went to the server: every request was for a file of the site.
  for (const r of t.requests) assert(!r.path.includes('STIP') && !r.path.includes('?'), r.path);
});

test('the live region says the line drawn, the boxes and the scores, and the turn', async (t) => {
  const page = await t.open();
  await press(page, '1');
  await waitFor(page, async () => (await spokenRegion(page)).includes('Speler 1: COMPUTER? (J/N)'),
    'the question in the live region');
  await press(page, 'n');
  await page.keyboard.type('Ann');
  await press(page, 'Enter', 'n');
  await page.keyboard.type('Bob');
  await press(page, 'Enter');
  await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
  await waitFor(page, async () => (await spokenRegion(page)).includes(
    '(1) Ann: Geef Uw keuze. rij 1, horizontaal, tussen stip 1 en 2, leeg'), 'Ann\'s turn');
  await press(page, 'Enter');
  await waitFor(page, async () => (await spokenRegion(page)).includes(
    'Lijn getrokken: rij 1, horizontaal, tussen stip 1 en 2.'), 'the line drawn');
  await press(page, 'ArrowDown');
  await waitFor(page, async () => (await spokenRegion(page)).endsWith(
    'kolom 1, verticaal, tussen stip 1 en 2, leeg'), 'the cursor\'s place');
  const region = await page.$eval('#spoken', (e) => ({ live: e.getAttribute('aria-live'),
    shown: e.getBoundingClientRect().width }));
  assertEqual(region.live, 'polite', 'a live region');
  assert(region.shown <= 1, 'read out, not shown');
});

test('a screen reader hears the name as it is typed and the level at the start, and the ' +
  'description holds the current screen\'s words only', async (t) => {
  const page = await t.open();
  const said = async (from) => (await spoken(page)).slice(from);
  await press(page, '2');
  await waitForText(page, 3, 5, ' INSTRUKTIES STIPPELVELD');
  await press(page, 'Escape');
  await waitForMenu(page);
  await press(page, '1');
  await waitFor(page, async () => (await spokenRegion(page)) === 'Speler 1: COMPUTER? (J/N)',
    'the question alone in the description');
  await press(page, 'n');
  await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
  let from = (await spoken(page)).length;
  await page.keyboard.type('Al');
  await press(page, 'Backspace');
  await waitFor(page, async () => (await said(from)).length >= 3, 'the name said');
  const typing = await said(from);
  assertEqual(typing, ['Naam: A', 'Naam: Al', 'Naam: A'], 'said while typing');
  await press(page, 'Enter', 'j');
  await waitForText(page, 20, 31, 'Kies het spelniveau');
  from = (await spoken(page)).length;
  await press(page, '1');
  await waitForText(page, 23, 4, '(1) A.........: Geef Uw keuze');
  await waitFor(page, async () => (await said(from)).includes('Niveau: Beginners'), 'the level');
  const region = await spokenRegion(page);
  assert(!/Naam|Kies|COMPUTER/.test(region), `only the board's words: ${region}`);
  console.log(`     said: ${typing.join(' | ')} | ${(await said(from)).join(' | ')}; ` +
    `the description at the board: ${region.replace(/\n/g, ' | ')}`);
});

test('a whole match of two people by taps on a phone held either way; on a small phone and a ' +
  'tablet a tap selects each slot', async (t) => {
  // The whole match on the phone; the other windows lay the same field out at other sizes,
  // and one tap on each slot shows that every slot is hit there.
  for (const [viewport, name, whole] of [[phone(844, 390), 'sideways', true],
    [phone(390, 844), 'upright', true], [phone(360, 640), 'small-upright', false],
    [tablet(1024, 768), 'tablet', false]]) {
    const page = await t.open(viewport);
    await page.tap('button.key[data-key="1"]');
    for (const player of ['Ann', 'Bob']) {
      await waitFor(page, async () => (await barKeys(page)).includes('N'), 'the question');
      await page.tap('button.key[data-key="N"]');
      await waitFor(page, async () => (await barKeys(page)).includes('Typing'), 'the name keys');
      await page.tap('button.key[data-key="Typing"]');
      await page.keyboard.sendCharacter(player);
      await waitFor(page, async () => (await screen(page)).text.join('').includes(player), player);
      // The device keyboard is up: the name panel stands over the pads, with its own Enter.
      await page.tap('#name-panel button[data-key="Enter"]');
    }
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    const centres = await slotCentres(page);
    // Every other slot first, then the rest: boxes close late, in runs.
    const order = [...centres.filter((s, i) => i % 2 === 0), ...centres.filter((s, i) => i % 2)];
    if (!whole) {
      // Each tap selects the slot aimed at, or draws it where it was selected already (the
      // cursor's first slot).
      for (const [n, slot] of order.entries()) {
        const heard = (await spoken(page)).length;
        await page.touchscreen.tap(Math.round(slot.x), Math.round(slot.y));
        const said = (await waitForSpoken(page, heard + 1, `the tap on slot ${n + 1}`))[heard];
        assert(said === `${slot.words}, leeg` || said.startsWith(`Lijn getrokken: ${slot.words}.`),
          `the tap on slot ${n + 1} (${slot.words}) hit: ${said}`);
      }
      await t.screenshot(page, `match-${name}-selected.png`);
      await press(page, 'Escape');
      await waitForMenu(page);
      await page.close();
      continue;
    }
    for (const [n, slot] of order.entries()) {
      const heard = (await spoken(page)).length;
      const x = Math.round(slot.x);
      const y = Math.round(slot.y);
      await page.touchscreen.tap(x, y);
      const drawn = `Lijn getrokken: ${slot.words}.`;
      const first = (await waitForSpoken(page, heard + 1))[heard];
      if (!first.startsWith(drawn)) {
        assertEqual(first, `${slot.words}, leeg`, 'the first tap selects');
        await page.touchscreen.tap(x, y);
      }
      await waitFor(page, async () => (await spoken(page)).slice(heard).some((s) =>
        s.startsWith(drawn)), `line ${n + 1}: ${slot.words}`);
      if (n === 100) await t.screenshot(page, `match-${name}-half.png`);
    }
    await waitForText(page, 23, 4, 'Winnaar:');
    const { text } = await screen(page);
    const score = (col) => Number(cells(text, 23, col, 2));
    assertEqual(score(57) + score(75), 91, 'all boxes scored');
    const winner = score(57) > score(75) ? '(1) Ann' : '(2) Bob';
    const [high, low] = [score(57), score(75)].sort((a, b) => b - a);
    await waitFor(page, async () => (await spokenRegion(page)).endsWith(
      `Winnaar: ${winner}, ${high} tegen ${low} (Druk op ESCAPE)`), 'the winner in the live region');
    await t.screenshot(page, `match-${name}-end.png`);
    await page.tap('button.key[data-key="Esc"]');
    await waitForMenu(page);
    await page.close();
  }
});

test('under reduced motion nothing blinks: the selected slot and blinking text stay shown',
  async (t) => {
    const page = await t.open({ width: 1280, height: 800 }, { reducedMotion: true });
    await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    const looks = new Set();
    const end = Date.now() + 1500;
    while (Date.now() < end) {
      looks.add(cells((await screen(page)).text, 5, 8, 4));
      await new Promise((ok) => setTimeout(ok, 20));
    }
    assertEqual([...looks], ['════'], 'the selected slot for 1.5 s');
    // Text with the blink bit, as the winner line's "(Druk op ESCAPE)": shown throughout.
    await presentCell(page, 23, 40, 88, 0x80 | 0x4f);
    assertEqual(await watchCell(page, 23, 40, 1500), [true], 'a blinking cell for 1.5 s');
  });

// ---- The page on every device: names, Escape, the name on a phone, no jumps, pixels ---------

// One of each layout: the desktop's bar, the pads beside the screen, turned, below.
const ONE_OF_EACH = [[{ width: 1280, height: 800 }, 'bar'], [phone(844, 390), 'pads'],
  [phone(390, 844), 'turned'], [tablet(1024, 768), 'below']];

test('axe-core finds nothing on the title, the setup, the board and the closing screen, in ' +
  'every layout', async (t) => {
  const figures = [];
  for (const [viewport, layout] of ONE_OF_EACH) {
    const page = await t.open(viewport);
    assertEqual(await page.evaluate(() => window.stippelveld.layout()), layout, 'the layout');
    await page.addScriptTag({ path: AXE });
    const audit = async (what) => {
      const found = await page.evaluate(async () => {
        const result = await window.axe.run(document, {
          rules: { 'label-content-name-mismatch': { enabled: true } },
        });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
      });
      figures.push(`${layout} ${what} ${found.length}`);
      assertEqual(found, [], `axe-core at ${what}, ${layout}`);
    };
    await audit('title');
    await press(page, '1');
    await waitForText(page, 14, 20, 'Speler 1: ............... COMPUTER? (J/N)');
    await audit('setup question');
    await press(page, 'n');
    await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
    await audit('setup name');
    await page.keyboard.type('Ann');
    await press(page, 'Enter', 'n', 'Enter');
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    await audit('board');
    await press(page, 'Escape', '9');
    await waitFor(page, async () => (await screen(page)).text.join('').includes('Tot ziens!'),
      'the closing screen');
    await audit('closing');
    await page.close();
  }
  console.log(`     violations: ${figures.join(', ')}`);
});

test('in a match the pad\'s Escape asks for a second tap within 2 s; elsewhere, and the ' +
  'keyboard\'s Escape, act at once', async (t) => {
  const figures = [];
  for (const viewport of [phone(844, 390), phone(360, 640), tablet(768, 1024),
    { width: 1280, height: 800 }, { width: 512, height: 320, deviceScaleFactor: 2.5 }]) {
    const size = `${viewport.width}x${viewport.height}`;
    const page = await t.open(viewport);
    const hit = (selector) => (viewport.hasTouch ? page.tap(selector) : page.click(selector));
    // The prompt: shown, inside the window, clear of the screen and of every key shown (over
    // the switches it may lie, which it covers for its two seconds).
    const prompt = () => page.$eval('#escape-prompt', (e) => {
      const r = e.getBoundingClientRect();
      const meets = (b) => r.left < b.right - 0.5 && b.left < r.right - 0.5 &&
        r.top < b.bottom - 0.5 && b.top < r.bottom - 0.5;
      const screenBox = document.getElementById('screen').getBoundingClientRect();
      const keys = [...document.querySelectorAll('button.key')].filter((k) =>
        k.getClientRects().length > 0 && getComputedStyle(k).visibility === 'visible');
      const round = (b) => [b.x, b.y, b.width, b.height].map((v) => Math.round(v)).join(',');
      return { shown: !e.hidden && r.width > 0, text: e.textContent, inside: r.left >= 0 &&
        r.top >= 0 && r.right <= window.innerWidth && r.bottom <= window.innerHeight,
      clear: !meets(screenBox) && !keys.some((k) => meets(k.getBoundingClientRect())),
      fits: e.scrollHeight <= e.clientHeight + 1 && e.scrollWidth <= e.clientWidth + 1,
      rects: `prompt ${round(r)}, screen ${round(screenBox)}` };
    });
    // In the setup one tap backs out at once.
    await press(page, '1');
    await waitForText(page, 14, 20, 'Speler 1: ............... COMPUTER? (J/N)');
    await hit('button.key[data-key="Esc"]');
    await waitForMenu(page);
    await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    // One tap: the match goes on, a prompt shows beside the pad, inside the window.
    await hit('button.key[data-key="Esc"]');
    const first = await prompt();
    assert(first.shown && first.inside && first.clear && first.fits,
      `the prompt at ${size}: ${JSON.stringify(first)}`);
    figures.push(`${size}: ${first.rects}`);
    assertMatch(first.text, /Esc/, 'the prompt names the key');
    assertEqual(await page.evaluate(() => window.stippelveld.screenName()), 'match', 'still on');
    // Left alone, the prompt goes; the next tap is a first one again.
    await waitFor(page, async () => !(await prompt()).shown, 'the prompt to go');
    await hit('button.key[data-key="Esc"]');
    assert((await prompt()).shown, `the prompt again at ${size}`);
    assertEqual(await page.evaluate(() => window.stippelveld.screenName()), 'match', 'still on');
    // The second tap within the time ends the match.
    await hit('button.key[data-key="Esc"]');
    await waitForMenu(page);
    assert(!(await prompt()).shown, 'no prompt at the menu');
    // The keyboard's Escape ends a match at once.
    await setUpPlayers(page, [{ computer: false, name: 'Ann' }, { computer: false, name: 'Bob' }]);
    await waitForText(page, 23, 4, '(1) Ann.......: Geef Uw keuze');
    await press(page, 'Escape');
    await waitForMenu(page);
    await page.close();
  }
  console.log(`     Escape prompt: ${figures.join('; ')}`);
});

test('a tap on the name screen brings up the device keyboard; with it open the question and ' +
  'the name stand upright and large over the shrunken window, Enter inside it', async (t) => {
  for (const [viewport, shrunk] of [[phone(390, 844), [390, 500]], [phone(844, 390), [844, 190]],
    [phone(360, 640), [360, 330]]]) {
    const size = `${viewport.width}x${viewport.height}`;
    const page = await t.open(viewport);
    await page.tap('button.key[data-key="1"]');
    await waitFor(page, async () => (await barKeys(page)).includes('N'), 'the question');
    await page.tap('button.key[data-key="N"]');
    await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
    assertEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'before the tap');
    await tapCell(page, 14, 50);
    assertEqual(await page.evaluate(() => document.activeElement.id), 'typing',
      `a tap on the screen gives the device keyboard's field the focus at ${size}`);
    // The browser makes the window smaller for the keyboard.
    await page.setViewport({ ...viewport, width: shrunk[0], height: shrunk[1] });
    await page.keyboard.sendCharacter('Zoë');
    await waitForText(page, 14, 46, 'Zoë');
    const panel = async () => page.evaluate(() => {
      const p = document.getElementById('name-panel');
      const r = (e) => e.getBoundingClientRect().toJSON();
      const question = document.getElementById('name-question');
      const field = document.getElementById('name-field');
      const enter = p.querySelector('[data-key="Enter"]');
      // Upright: no turn on the panel or above it.
      let turned = false;
      for (let e = p; e; e = e.parentElement) turned ||= getComputedStyle(e).transform !== 'none';
      return { hidden: p.hidden, turned, question: question.textContent, field: field.textContent,
        letters: Math.min(parseFloat(getComputedStyle(question).fontSize),
          parseFloat(getComputedStyle(field).fontSize)),
        rects: [r(question), r(field), r(enter)], window: [innerWidth, innerHeight],
        on: document.elementFromPoint(r(enter).x + r(enter).width / 2,
          r(enter).y + r(enter).height / 2) === enter };
    });
    await waitFor(page, async () => (await panel()).field.startsWith('Zoë'), 'the name mirrored');
    const seen = await panel();
    assert(!seen.hidden && !seen.turned, `the panel at ${size}: ${JSON.stringify(seen)}`);
    assertEqual(seen.question, 'Speler 1: Wat is Uw naam?', 'the question on the panel');
    assert(seen.letters >= 12, `letters of ${seen.letters} px`);
    for (const r of seen.rects) {
      assert(r.left >= 0 && r.top >= 0 && r.right <= seen.window[0] && r.bottom <= seen.window[1],
        `inside the shrunken window ${seen.window}: ${JSON.stringify(r)}`);
    }
    assert(seen.on, 'nothing covers the panel\'s Enter');
    await t.screenshot(page, `name-keyboard-${size}.png`);
    // What is typed goes in as before: Backspace on the panel, then Enter.
    await page.tap('#name-panel button[data-key="Back"]');
    await waitForText(page, 14, 46, 'Zo ');
    assertEqual(await page.evaluate(() => document.activeElement.id), 'typing', 'keyboard kept');
    await page.tap('#name-panel button[data-key="Enter"]');
    await waitForText(page, 16, 20, 'Speler 2: ............... COMPUTER? (J/N)');
    assert((await panel()).hidden, 'the panel goes with the name');
    assert(await page.evaluate(() => document.activeElement.id !== 'typing'), 'keyboard closed');
    await page.close();
  }
  // Where the keyboard takes part of the visual viewport only (the window stays as it is) and
  // is closed without Enter (Back on a phone), the panel goes with it and a tap brings the
  // keyboard back. A zoom stands in for the keyboard: it too makes the visual viewport smaller.
  const page = await t.open(phone(390, 844));
  await press(page, '1', 'n');
  await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
  await tapCell(page, 14, 50);
  const state = () => page.evaluate(() => ({ focus: document.activeElement.id,
    panel: !document.getElementById('name-panel').hidden }));
  assertEqual(await state(), { focus: 'typing', panel: true }, 'the keyboard up');
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
  // The page has seen the smaller viewport once the panel is fitted to it (its resize event
  // comes with a frame, which a busy machine can hold back past the zoom's undoing).
  await waitFor(page, async () => (await page.evaluate(() =>
    parseFloat(document.getElementById('name-panel').style.height))) < 500,
  'the panel fitted to the shrunken viewport');
  assertEqual(await state(), { focus: 'typing', panel: true }, 'the keyboard still up');
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
  await waitFor(page, async () => !(await state()).panel, 'the panel to go with the keyboard');
  assertEqual(await state(), { focus: 'screen', panel: false }, 'the keyboard closed');
  await tapCell(page, 14, 50);
  assertEqual(await state(), { focus: 'typing', panel: true }, 'the keyboard up again');
});

test('on a slow line a sign shows at once that the game is loading, and the WebAssembly is ' +
  'fetched beside the scripts', async (t) => {
  const context = await t.context();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  // Fast 3G: 562.5 ms a round trip, 1.44 Mbit/s down.
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 562.5,
    downloadThroughput: 180000, uploadThroughput: 84375 });
  const sent = {};
  const done = {};
  cdp.on('Network.requestWillBeSent', (e) => { sent[new URL(e.request.url).pathname] = e.timestamp; });
  cdp.on('Network.loadingFinished', (e) => { done[e.requestId] = e.timestamp; });
  const ids = {};
  cdp.on('Network.responseReceived', (e) => { ids[new URL(e.response.url).pathname] = e.requestId; });
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(t.url, { waitUntil: 'domcontentloaded' });
  // The first paint: the sign, while the game is not there yet.
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  const early = await page.evaluate(() => {
    const sign = document.getElementById('loading');
    const r = sign.getBoundingClientRect();
    // Shown, and over the app (the sign takes no taps, so it is not hit-tested).
    return { text: sign.textContent, shown: getComputedStyle(sign).display !== 'none' &&
      r.width > 0,
    over: [...document.querySelectorAll('#app, #stage, #screen')].every((e) =>
      Number(getComputedStyle(sign).zIndex) > (Number(getComputedStyle(e).zIndex) || 0)),
    started: 'started' in document.documentElement.dataset };
  });
  await t.screenshot(page, 'loading.png');
  assert(early.shown && early.over && !early.started,
    `the sign at the first paint: ${JSON.stringify(early)}`);
  assertMatch(early.text, /geladen/, 'the sign\'s words');
  await waitForMenu(page);
  assert(await page.$eval('#loading', (e) => getComputedStyle(e).display === 'none'),
    'the sign gone with the title');
  // The WebAssembly asked for before the page's scripts had all arrived.
  const scriptsDone = Math.max(done[ids['/site.js']], done[ids['/stippelveld.js']]);
  assert(sent['/stippelveld.wasm'] < scriptsDone, `the WebAssembly asked for at ` +
    `${sent['/stippelveld.wasm']}, the scripts in at ${scriptsDone}`);
  console.log(`     the WebAssembly asked for ${Math.round(1000 * (sent['/stippelveld.wasm'] -
    sent['/'])) } ms after the page, ${Math.round(1000 * (scriptsDone - sent['/stippelveld.wasm']))} ` +
    'ms before the scripts were in');
});

test('nothing moves while the page loads (layout shift 0.01 at most); no script holds up ' +
  'the first paint', async (t) => {
  const figures = [];
  for (const viewport of [phone(390, 844), phone(844, 390), { width: 1280, height: 800 },
    { width: 800, height: 600 }]) {
    const page = await t.open(viewport);
    const shift = await page.evaluate(() => new Promise((resolve) => {
      let sum = 0;
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) if (!e.hadRecentInput) sum += e.value;
      }).observe({ type: 'layout-shift', buffered: true });
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(sum)));
    }));
    figures.push(`${viewport.width}x${viewport.height} ${shift.toFixed(4)}`);
    assert(shift <= 0.01, `layout shift ${shift} at ${viewport.width}x${viewport.height}`);
    const blocking = await page.$$eval('script[src]', (scripts) =>
      scripts.filter((s) => !s.defer && !s.async).map((s) => s.getAttribute('src')));
    assertEqual(blocking, [], 'scripts that block rendering');
    await page.close();
  }
  console.log(`     layout shift: ${figures.join(', ')}`);
});

test('Tab visits only what shows, the name field only while a name is typed; a click beside ' +
  'the screen keeps its frame', async (t) => {
  const page = await t.open({ width: 1280, height: 800 });
  // The focus as Tab moves it, from the screen, until it leaves the page or comes round.
  const tour = async () => {
    await page.focus('#screen');
    const seen = [];
    for (let i = 0; i < 6; ++i) {
      await press(page, 'Tab');
      const f = await page.evaluate(() => {
        const e = document.activeElement;
        const r = e.getBoundingClientRect();
        return { id: e.id || e.tagName, shown: r.width >= 2 && r.height >= 2 &&
          getComputedStyle(e).opacity !== '0' };
      });
      if (f.id === 'BODY' || f.id === 'screen') break;
      seen.push(f);
    }
    return seen;
  };
  const atMenu = await tour();
  assertEqual(atMenu.map((f) => f.id), ['mute', 'master'], 'Tab at the menu');
  for (const f of atMenu) assert(f.shown, `${f.id} shows`);
  await press(page, '1', 'n');
  await waitForText(page, 14, 20, 'Speler 1: Wat is Uw naam? ');
  assertEqual((await tour()).map((f) => f.id), ['mute', 'master', 'typing'],
    'Tab while a name is typed');
  await press(page, 'Escape');
  await waitForMenu(page);
  assertEqual((await tour()).map((f) => f.id), ['mute', 'master'], 'Tab back at the menu');
  // A click on the black beside the screen and on the bar's empty ends: the frame stays.
  await page.focus('#screen');
  const box = await page.evaluate(() =>
    document.getElementById('screen').getBoundingClientRect().toJSON());
  for (const [x, y] of [[box.left / 2, 400], [10, 790], [1270, 790]]) {
    await page.mouse.click(x, y);
    const f = await page.evaluate(() => ({ id: document.activeElement.id,
      outline: getComputedStyle(document.activeElement).outlineStyle }));
    assertEqual(f, { id: 'screen', outline: 'solid' }, `the focus after a click at (${x}, ${y})`);
  }
});

test('one backing pixel of the canvas is one pixel of the display at 2, 2.625, 2.75 and 3 ' +
  'device pixels to one', async (t) => {
  const figures = [];
  for (const [viewport, what] of [
    [{ width: 800, height: 600, deviceScaleFactor: 2 }, 'desktop'],
    [{ ...phone(800, 384), deviceScaleFactor: 2.625 }, 'pads'],
    [{ ...phone(384, 800), deviceScaleFactor: 2.625 }, 'turned'],
    [{ ...phone(800, 384), deviceScaleFactor: 2.75 }, 'pads'],
    [{ ...phone(384, 800), deviceScaleFactor: 2.75 }, 'turned'],
    [{ ...phone(844, 390), deviceScaleFactor: 3 }, 'pads'],
    [{ ...phone(390, 844), deviceScaleFactor: 3 }, 'turned'],
  ]) {
    const page = await t.open(viewport);
    const dpr = viewport.deviceScaleFactor;
    const drawn = await page.evaluate(() => {
      const c = document.getElementById('screen');
      return { png: c.toDataURL('image/png'), rect: c.getBoundingClientRect().toJSON(),
        turned: window.stippelveld.layout() === 'turned' };
    });
    const backing = decodePng(Buffer.from(drawn.png.split(',')[1], 'base64'));
    const shot = decodePng(Buffer.from(await page.screenshot()));
    const x0 = Math.round(drawn.rect.left * dpr);
    const y0 = Math.round(drawn.rect.top * dpr);
    const w = drawn.turned ? backing.height : backing.width;
    const h = drawn.turned ? backing.width : backing.height;
    assertEqual([Math.round(drawn.rect.width * dpr), Math.round(drawn.rect.height * dpr)], [w, h],
      `the canvas's size in device pixels, ${what} at ${dpr}`);
    let differ = 0;
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const own = drawn.turned ? backing.pixel(y, w - 1 - x) : backing.pixel(x, y);
        if (shot.pixel(x0 + x, y0 + y) !== own) ++differ;
      }
    }
    const share = differ / (w * h);
    figures.push(`${what} ${dpr}: ${(100 * share).toFixed(3)}%`);
    assertEqual(differ, 0, `pixels unlike the canvas's own, ${what} at ${dpr}`);
    await page.close();
  }
  console.log(`     resampled: ${figures.join(', ')}`);
});

// ---- Helpers ----------------------------------------------------------------------------------

async function screen(page) {
  return page.evaluate(() => window.stippelveld.screen());
}

// Hands the page the screen as it is with one cell (1-based row and column) changed to the
// code page 437 byte and attribute given, as the console hands it a screen.
async function presentCell(page, row, col, byte, attribute) {
  await page.evaluate((at, byte, attribute) => {
    const { text, attr } = window.stippelveld.screen();
    const cells = new Uint8Array(4000);
    for (let r = 0; r < 25; ++r) {
      for (let c = 0; c < 80; ++c) {
        cells[(r * 80 + c) * 2] = window.stippelveldCp437.byteOf(text[r][c]) || 32;
        cells[(r * 80 + c) * 2 + 1] = attr[r][c];
      }
    }
    cells[at * 2] = byte;
    cells[at * 2 + 1] = attribute;
    globalThis.stippelveldPage.present(cells, 1, 1, false);
  }, (row - 1) * 80 + (col - 1), byte, attribute);
}

async function tones(page) {
  return page.evaluate(() => window.stippelveld.tones());
}

async function spoken(page) {
  return page.evaluate(() => window.stippelveld.spoken());
}

// The live region's text as a screen reader finds it.
async function spokenRegion(page) {
  return page.$eval('#spoken', (e) => [...e.children].map((p) => p.textContent).join('\n'));
}

async function waitForSpoken(page, count, after = '') {
  await waitFor(page, async () => (await spoken(page)).length >= count,
    `${count} sentences said ${after}`);
  return spoken(page);
}

// Every line slot with the CSS-pixel centre of its cells on the page (turned with the
// screen), its board position as a key "row,col" and its words in the live region.
async function slotCentres(page) {
  const slots = [];
  for (let r = 2; r <= 16; ++r) {
    for (let c = r % 2 === 0 ? 3 : 2; c <= (r % 2 === 0 ? 27 : 28); c += 2) {
      const row = r + 3;
      const col = r % 2 === 0 ? Math.floor((5 * c + 1) / 2) : Math.floor((5 * c) / 2) + 2;
      const width = r % 2 === 0 ? 4 : 1;
      const words = r % 2 === 0
        ? `rij ${r / 2}, horizontaal, tussen stip ${(c - 1) / 2} en ${(c + 1) / 2}`
        : `kolom ${c / 2}, verticaal, tussen stip ${(r - 1) / 2} en ${(r + 1) / 2}`;
      slots.push({ key: `${r},${c}`, row, col, width, words });
    }
  }
  const rects = await page.evaluate((list) => list.map((s) => [window.stippelveld.cellRect(s.row,
    s.col), window.stippelveld.cellRect(s.row, s.col + s.width - 1)]), slots);
  return slots.map((s, i) => {
    const [a, b] = rects[i];
    const left = Math.min(a.x, b.x);
    const right = Math.max(a.x + a.w, b.x + b.w);
    const top = Math.min(a.y, b.y);
    const bottom = Math.max(a.y + a.h, b.y + b.h);
    return { ...s, x: (left + right) / 2, y: (top + bottom) / 2 };
  });
}

// The page rectangle in which a tap takes a slot: rows 4-20, columns 5-74.
async function clickArea(page) {
  const [a, b] = await page.evaluate(() => [window.stippelveld.cellRect(4, 5),
    window.stippelveld.cellRect(20, 74)]);
  return { left: Math.min(a.x, b.x), right: Math.max(a.x + a.w, b.x + b.w),
    top: Math.min(a.y, b.y), bottom: Math.max(a.y + a.h, b.y + b.h) };
}

// The contrast ratio of two CSS colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, bl] = css.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// `len` characters of a row from a column (both from 1).
function cells(text, row, col, len) {
  return [...text[row - 1]].slice(col - 1, col - 1 + len).join('');
}

// Watches the canvas pixels of a cell for `ms`; returns its looks in order (true: some
// pixel in a colour other than that of the cell's corner), repeats merged.
async function watchCell(page, row, col, ms) {
  return page.evaluate(async (r, c, duration) => {
    const canvas = document.getElementById('screen');
    const ctx = canvas.getContext('2d');
    const w = canvas.width / 80;
    const h = canvas.height / 25;
    const looks = [];
    const end = performance.now() + duration;
    while (performance.now() < end) {
      const data = ctx.getImageData((c - 1) * w, (r - 1) * h, w, h).data;
      let other = false;
      for (let i = 4; i < data.length; i += 4) {
        if (data[i] !== data[0] || data[i + 1] !== data[1] || data[i + 2] !== data[2]) other = true;
      }
      if (looks[looks.length - 1] !== other) looks.push(other);
      await new Promise((ok) => setTimeout(ok, 20));
    }
    return looks;
  }, row, col, ms);
}

async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}

async function tapCell(page, row, col) {
  const r = await page.evaluate((rr, cc) => window.stippelveld.cellRect(rr, cc), row, col);
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
}

async function clickCell(page, row, col) {
  const r = await page.evaluate((rr, cc) => window.stippelveld.cellRect(rr, cc), row, col);
  await page.mouse.click(r.x + r.w / 2, r.y + r.h / 2);
}

// The on-screen keys shown, by their ids, sorted.
async function barKeys(page) {
  return page.$$eval('button.key:not([hidden])',
    (buttons) => buttons.map((b) => b.dataset.key).sort());
}

// Polls `check` until it holds; fails after TIMEOUT_MS with `what`.
async function waitFor(page, check, what) {
  const end = Date.now() + TIMEOUT_MS;
  let last;
  for (;;) {
    try {
      if (await check()) return;
    } catch (err) {
      last = err;
    }
    if (Date.now() > end) {
      const { text } = await screen(page).catch(() => ({ text: [] }));
      throw new Error(`timed out waiting for ${what}${last ? ` (${last.message})` : ''}\n` +
        text.join('\n'));
    }
    await new Promise((ok) => setTimeout(ok, 25));
  }
}

async function waitForText(page, row, col, expected) {
  await waitFor(page, async () => cells((await screen(page)).text, row, col,
    [...expected].length) === expected, `"${expected}" at row ${row}, column ${col}`);
}

// The lines placed so far in the match, as the live region said them.
async function linesPlaced(page) {
  return (await spoken(page)).filter((said) => said.startsWith('Lijn getrokken')).length;
}

// Sets up a match of two masters; the page's master switch must be on.
async function startMasterMatch(page) {
  await setUpPlayers(page, [{ computer: true }, { computer: true }]);
  await waitFor(page, async () => (await screen(page)).text.join('').includes('3. Meester'),
    'the master line in the level choice');
  await press(page, '3');
  await waitFor(page, async () => (await screen(page)).text[1].includes('Niveau: Meester'),
    'the board naming the master level');
}

async function waitForMenu(page) {
  await waitForText(page, 20, 30, 'Kies een mogelijkheid');
}

async function waitForTones(page, count) {
  await waitFor(page, async () => (await tones(page)).length >= count, `${count} tones`);
  return tones(page);
}

// Answers the player setup: for each player J, or N and the name (blank for the default).
async function setUpPlayers(page, players) {
  await press(page, '1');
  for (let i = 0; i < 2; ++i) {
    const row = 12 + 2 * (i + 1);
    await waitForText(page, row, 20, `Speler ${i + 1}: ............... COMPUTER? (J/N)`);
    if (players[i].computer) {
      await press(page, 'j');
      continue;
    }
    await press(page, 'n');
    await waitForText(page, row, 20, `Speler ${i + 1}: Wat is Uw naam? `);
    await page.keyboard.type(players[i].name);
    await press(page, 'Enter');
  }
}

// The status and the headers that matter of a GET of `url` that takes gzip.
async function headersOf(url) {
  return new Promise((ok, fail) => {
    httpGet(url, { headers: { 'Accept-Encoding': 'gzip' } }, (res) => {
      res.resume();
      res.on('end', () => ok({ status: res.statusCode, type: res.headers['content-type'] || '',
        encoding: res.headers['content-encoding'] || '',
        cacheControl: res.headers['cache-control'] || '' }));
    }).on('error', fail);
  });
}

function assert(ok, what) {
  if (!ok) throw new Error(what);
}

function assertEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`);
}

function assertClose(actual, expected, tolerance, what) {
  if (!(Math.abs(actual - expected) <= tolerance)) {
    throw new Error(`${what}: expected ${expected}, got ${actual}`);
  }
}

function assertMatch(actual, pattern, what) {
  if (!pattern.test(actual)) throw new Error(`${what}: "${actual}" does not match ${pattern}`);
}

// A tone of `hz` lasting `ticks` clock ticks, kept to 1/32 tick as the console keeps it.
function assertTone(tone, hz, ticks, what) {
  assert(tone, `${what}: no tone`);
  const kept = Math.max(1, Math.round(ticks * 32)) / 32;
  assertEqual(tone.hz, hz, `${what}: frequency`);
  assertClose(tone.seconds, kept * TICK, 1e-9, `${what}: length`);
}

// The colours along a line of pixels, runs of one colour merged.
function runs(colours) {
  return colours.filter((c, i) => i === 0 || colours[i - 1] !== c);
}

// ---- The run ---------------------------------------------------------------------------------

async function main() {
  mkdirSync(OUT, { recursive: true });
  const server = await serveFolder(SITE);
  const profile = mkdtempSync(join(tmpdir(), 'stippelveld-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: options.chromium, headless: true, userDataDir: profile, args,
  });
  let failed = 0;
  let passed = 0;
  let skipped = 0;
  try {
    for (const c of cases) {
      if (options.only && !c.name.includes(options.only)) continue;
      const context = await browser.createBrowserContext();
      const errors = [];
      const t = {
        // A page at `url` (the test server's site by default) in the viewport, a phone's
        // (phone()) with touch emulated; `reducedMotion` asks for reduced motion.
        async open(viewport = { width: 1280, height: 800 },
          { url = server.url, reducedMotion = false, failedRequestsAllowed = false,
            menu = true } = {}) {
          const page = await context.newPage();
          page.on('pageerror', (err) => errors.push(err.message));
          page.on('requestfailed', (req) => {
            if (!failedRequestsAllowed) errors.push(`request failed: ${req.url()}`);
          });
          if (viewport.hasTouch) await page.emulate({ viewport, userAgent: PHONE_AGENT });
          else await page.setViewport(viewport);
          if (reducedMotion) {
            await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
          }
          await page.goto(url);
          if (menu) await waitForMenu(page);
          return page;
        },
        url: server.url,
        requests: server.requests,
        // The case's own browser context, for pages opened by hand.
        context: async () => context,
        async screenshot(page, name) {
          const png = await page.screenshot({ path: join(OUT, name) });
          const image = decodePng(Buffer.from(png));
          const dpr = await page.evaluate(() => window.devicePixelRatio);
          const rect = (row, col) => page.evaluate((r, c) => window.stippelveld.cellRect(r, c),
            row, col);
          const at = (x, y) => image.pixel(x * dpr, y * dpr);
          return {
            async cellCentre(row, col) {
              const r = await rect(row, col);
              return at(r.x + r.w / 2, r.y + r.h / 2);
            },
            // Device pixels across the cell at a fraction of its height.
            async cellRow(row, col, fraction) {
              const r = await rect(row, col);
              const y = Math.floor((r.y + r.h * fraction) * dpr);
              const out = [];
              for (let x = Math.ceil(r.x * dpr); x < Math.floor((r.x + r.w) * dpr); ++x) {
                out.push(image.pixel(x, y));
              }
              return out;
            },
            async cellColumn(row, col, fraction) {
              const r = await rect(row, col);
              const x = Math.floor((r.x + r.w * fraction) * dpr);
              const out = [];
              for (let y = Math.ceil(r.y * dpr); y < Math.floor((r.y + r.h) * dpr); ++y) {
                out.push(image.pixel(x, y));
              }
              return out;
            },
            async cellColours(row, col) {
              const r = await rect(row, col);
              const counts = new Map();
              for (let y = Math.ceil(r.y * dpr); y < Math.floor((r.y + r.h) * dpr); ++y) {
                for (let x = Math.ceil(r.x * dpr); x < Math.floor((r.x + r.w) * dpr); ++x) {
                  const p = image.pixel(x, y);
                  counts.set(p, (counts.get(p) || 0) + 1);
                }
              }
              return counts;
            },
          };
        },
      };
      const started = Date.now();
      try {
        const result = await c.fn(t);
        if (errors.length) throw new Error(`errors on the page: ${errors.join('; ')}`);
        if (typeof result === 'string' && result.startsWith('skip')) {
          ++skipped;
          console.log(`SKIP ${c.name} (${result.slice(6)})`);
        } else {
          ++passed;
          console.log(`ok   ${c.name} (${Date.now() - started} ms)`);
        }
      } catch (err) {
        ++failed;
        console.log(`FAIL ${c.name}\n     ${err.message.replace(/\n/g, '\n     ')}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await browser.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed, ${skipped} skipped; screenshots in ${OUT}`);
  writeFileSync(join(OUT, 'result.txt'), `${passed} passed, ${failed} failed, ${skipped} skipped\n`);
  process.exitCode = failed ? 1 : 0;
}

await main();
