// A parent's own cards on the page, as a parent meets them in "Your own cards": photos (PNG and
// JPEG) made into cards by the card maker as abc-corner-picture makes them, each shown small in
// the panel, on the board at the board's next visit without a reload, kept for the next start,
// removed one at a time or all; and the keys the program's again once the panel closes.
//
// node cards_test.js WEB_BUILD PROGRAM PICTURES
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startChromium, stopChromium, readPng, writePng, runHarness } = require('./page_support');
const { spawnSync } = require('node:child_process');

const [webBuild, program, pictures] = process.argv.slice(2).map(p => path.resolve(p));
const converter = path.join(path.dirname(program), 'abc-corner-picture');

let served, browser, profile, scratch;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-cards-'));
  ({ served, browser, profile } = await startChromium(path.join(webBuild, 'site')));
});

after(async () => {
  await stopChromium({ served, browser, profile });
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// A page of its own, at the menu, its cards' store empty; the page's errors are kept.
async function openPage(viewport = { width: 800, height: 600 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error.message));
  await page.evaluateOnNewDocument(() => { window.AudioContext = undefined; });
  await page.goto(served.url + '?trace', { waitUntil: 'domcontentloaded' });
  await untilWaits(page, 1);
  await page.evaluate(() => window.abcCards.forgetCards());
  return page;
}

function waits(page) {
  return page.evaluate(() => window.abcPage.state.trace.filter(l => / wait$/.test(l)).length);
}
async function untilWaits(page, n) {
  await page.waitForFunction(n => window.abcPage && window.abcPage.state.trace &&
    window.abcPage.state.trace.filter(l => / wait$/.test(l)).length >= n, { polling: 20, timeout: 20000 }, n)
    .catch(async error => {
      const seen = await page.evaluate(() => ({ trace: window.abcPage.state.trace.slice(-4),
                                                focus: document.activeElement.tagName }));
      throw new Error(`no wait ${n}: the trace ends ${seen.trace.join(' | ')}, the focus on ${seen.focus}: ${error.message}`);
    });
}
function keysTyped(page) {
  return page.evaluate(() => window.abcPage.state.trace.filter(l => / key /.test(l)).length);
}
// A key pressed, and the program's next wait for one.
async function press(page, code) {
  const before = await waits(page);
  await page.keyboard.press(code);
  await untilWaits(page, before + 1);
}
function canvasPixels(page) {
  return page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 350).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(text);
  }).then(rgb => ({ width: 640, height: 350, rgb: Buffer.from(rgb, 'base64') }));
}
// The ABC board as the page shows it at its next visit from the menu, and back to the menu.
async function abcBoard(page) {
  await press(page, 'KeyA');
  const board = await canvasPixels(page);
  await press(page, 'KeyQ');
  return board;
}
// The ABC board as the harness shows it with these cards of the converter's over the shipped.
function harnessBoard(own) {
  const folder = fs.mkdtempSync(path.join(scratch, 'harness-'));
  for (const name of fs.readdirSync(pictures)) fs.copyFileSync(path.join(pictures, name), path.join(folder, name));
  for (const [name, file] of Object.entries(own)) fs.copyFileSync(file, path.join(folder, name));
  const run = runHarness(program, folder, 'a');
  fs.rmSync(folder, { recursive: true, force: true });
  return run.shots['0002.png'];
}
function differing(actual, expected) {
  let count = 0;
  for (let i = 0; i < actual.rgb.length; ++i) count += actual.rgb[i] !== expected.rgb[i];
  return count;
}
// The card abc-corner-picture makes of a picture, and where it wrote it.
function converted(picture, card, extra = []) {
  const folder = fs.mkdtempSync(path.join(scratch, 'converted-'));
  const made = path.join(folder, card);
  const run = spawnSync(converter, [picture, made, ...extra], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return made;
}
// A card file as the screen shows it, by abc-corner-picture.
function shownCard(bytes) {
  const card = path.join(scratch, 'shown.GRF'), png = path.join(scratch, 'shown.png');
  fs.writeFileSync(card, bytes);
  const run = spawnSync(converter, [card, png], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return readPng(png);
}
async function keptCard(page, name) {
  return Buffer.from(await page.evaluate(name => Array.from(window.abcCards.own[name] || []), name));
}
// Picks files in the open panel; the panel's answer.
async function pick(page, files, whole = false) {
  if (!(await page.evaluate(() => document.getElementById('cards').open))) await page.click('#cards summary');
  await page.evaluate(whole => {
    document.getElementById('card-answers').textContent = '';
    document.getElementById('card-whole').checked = whole;
  }, whole);
  await (await page.$('#card-files')).uploadFile(...files);
  await page.waitForFunction(() => document.getElementById('card-answers').textContent !== '',
                             { polling: 20, timeout: 10000 });
  return page.evaluate(() => document.getElementById('card-answers').textContent);
}
async function closePanel(page) {
  await page.click('#cards summary');
  await page.waitForFunction(() => !document.getElementById('cards').open, { polling: 20, timeout: 5000 });
}
// The cards the panel lists: name, and its small picture's size and pixels.
function listed(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#card-list li')).map(item => {
    const canvas = item.querySelector('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return { card: item.dataset.card, width: canvas.width, height: canvas.height, rgb: btoa(text) };
  })).then(items => items.map(item => ({ ...item, rgb: Buffer.from(item.rgb, 'base64') })));
}

test('a photo on a letter card keeps its letter, as the converter makes it, on the board at its next visit', async () => {
  const page = await openPage();
  try {
    // A square photo (PNG) for G, and one (JPEG, made by the browser) for K.
    const square = path.join(scratch, 'g.png');
    writePng(square, 300, 300, () => [255, 255, 85, 255]);
    const answer = await pick(page, [square]);
    assert.match(answer, /g\.GRF: kept, on the board from its next visit/);
    const made = converted(square, 'g.GRF');
    assert.ok((await keptCard(page, 'g.GRF')).equals(fs.readFileSync(made)), 'the card the converter makes');
    // The panel shows it small, as the screen shows it.
    const items = await listed(page);
    assert.deepEqual(items.map(i => [i.card, i.width, i.height]), [['g.GRF', 96, 67]]);
    const shown = shownCard(fs.readFileSync(made));
    assert.ok(items[0].rgb.equals(shown.rgb), 'its small picture is the card as the screen shows it');
    // Closed, the panel hands the keys back: A builds the board, with the new G, without a reload.
    await closePanel(page);
    const board = await abcBoard(page);
    assert.equal(differing(board, harnessBoard({ 'g.GRF': made })), 0, 'the board with the own G card');
    assert.notEqual(differing(board, harnessBoard({})), 0, 'not the shipped board');
    // Kept for the next start too.
    await page.reload({ waitUntil: 'domcontentloaded' });
    await untilWaits(page, 1);
    assert.equal(differing(await abcBoard(page), harnessBoard({ 'g.GRF': made })), 0, 'after a reload');
    // With "over the whole card", the photo takes the whole card, as --whole makes it.
    assert.match(await pick(page, [square], true), /g\.GRF: kept/);
    assert.ok((await keptCard(page, 'g.GRF')).equals(fs.readFileSync(converted(square, 'g.GRF', ['--whole']))),
              'the whole card, as --whole makes it');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

test('a JPEG photo is turned upright as its EXIF orientation says', async () => {
  const page = await openPage();
  try {
    // Stored 64 x 32: light red, light green above, light blue, yellow below; orientation 6
    // (turned a quarter clockwise to be seen): upright, light blue and light red above, yellow
    // and light green below, taller than wide.
    const jpeg = await page.evaluate(async () => {
      const canvas = document.createElement('canvas');
      canvas.width = 64;
      canvas.height = 32;
      const context = canvas.getContext('2d');
      [['#ff5555', 0, 0], ['#55ff55', 32, 0], ['#5555ff', 0, 16], ['#ffff55', 32, 16]].forEach(([colour, x, y]) => {
        context.fillStyle = colour;
        context.fillRect(x, y, 32, 16);
      });
      const blob = await new Promise(resolve => canvas.toBlob(resolve, 'image/jpeg', 0.95));
      const stored = new Uint8Array(await blob.arrayBuffer());
      const exif = [0xFF, 0xE1, 0, 34, 0x45, 0x78, 0x69, 0x66, 0, 0, 0x49, 0x49, 42, 0, 8, 0, 0, 0, 1, 0,
                    0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0];
      const bytes = new Uint8Array(stored.length + exif.length);
      bytes.set(stored.subarray(0, 2));
      bytes.set(exif, 2);
      bytes.set(stored.subarray(2), 2 + exif.length);
      return Array.from(bytes);
    });
    const file = path.join(scratch, 'usaflag.jpg');
    fs.writeFileSync(file, Buffer.from(jpeg));
    assert.match(await pick(page, [file]), /usaflag\.GRF: kept/);
    const shown = shownCard(await keptCard(page, 'usaflag.GRF'));
    // The picture's box on the card's black, and the colour in the middle of each quarter.
    const colour = (x, y) => Array.from(shown.rgb.subarray(3 * (y * shown.width + x), 3 * (y * shown.width + x) + 3));
    let left = shown.width, right = -1, top = shown.height, bottom = -1;
    for (let y = 0; y < shown.height; ++y)
      for (let x = 0; x < shown.width; ++x)
        if (colour(x, y).some(v => v !== 0))
          left = Math.min(left, x), right = Math.max(right, x), top = Math.min(top, y), bottom = Math.max(bottom, y);
    assert.ok(bottom - top > 1.5 * (right - left), `taller than wide: ${right - left + 1} x ${bottom - top + 1}`);
    const at = (fx, fy) => colour(Math.round(left + fx * (right - left)), Math.round(top + fy * (bottom - top)));
    assert.deepEqual([at(0.25, 0.25), at(0.75, 0.25), at(0.25, 0.75), at(0.75, 0.75)],
                     [[85, 85, 255], [255, 85, 85], [255, 255, 85], [85, 255, 85]]);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

test('one card is removed, or all, and the board shows the shipped ones at its next visit', async () => {
  const page = await openPage();
  try {
    const g = path.join(scratch, 'G.PNG'), k = path.join(scratch, 'k.png');
    writePng(g, 300, 300, () => [255, 255, 85, 255]);
    writePng(k, 200, 100, () => [255, 85, 255, 255]);  // flat: the browser scales it as pixman does
    const answer = await pick(page, [g, k, path.join(pictures, 'b.GRF')]);
    assert.match(answer, /g\.GRF: kept/);
    assert.match(answer, /k\.GRF: kept/);
    assert.match(answer, /b\.GRF: kept/);
    assert.deepEqual((await listed(page)).map(i => i.card), ['b.GRF', 'g.GRF', 'k.GRF']);
    const madeG = converted(g, 'g.GRF'), madeK = converted(k, 'k.GRF');
    // G removed: its shipped card is back; K and B stay.
    await page.click('#card-list li[data-card="g.GRF"] button');
    await page.waitForFunction(() => document.querySelectorAll('#card-list li').length === 2, { polling: 20, timeout: 5000 });
    assert.deepEqual((await listed(page)).map(i => i.card), ['b.GRF', 'k.GRF']);
    await closePanel(page);
    assert.equal(differing(await abcBoard(page), harnessBoard({ 'k.GRF': madeK, 'b.GRF': path.join(pictures, 'b.GRF') })), 0,
                 'the shipped G, the own K and B');
    // All removed: the shipped board, and none kept for the next start.
    await page.click('#cards summary');
    await page.click('#forget-cards');
    await page.waitForFunction(() => /shipped cards are back/.test(document.getElementById('card-answers').textContent),
                               { polling: 20, timeout: 5000 });
    assert.deepEqual(await listed(page), []);
    await closePanel(page);
    assert.equal(differing(await abcBoard(page), harnessBoard({})), 0, 'the shipped board');
    await page.reload({ waitUntil: 'domcontentloaded' });
    await untilWaits(page, 1);
    assert.equal(differing(await abcBoard(page), harnessBoard({})), 0, 'the shipped board after a reload');
    assert.ok(fs.existsSync(madeG));
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

test('closing the panel hands the keys back, and the click on the screen that closes it is no tap', async () => {
  const page = await openPage();
  try {
    const point = await singAlongLine(page);
    // Keys while the panel has the focus are the panel's; closed by its own button, the keys go
    // to the program.
    await page.click('#cards summary');
    await page.focus('#card-files');
    const before = await keysTyped(page);
    await page.keyboard.press('KeyA');
    assert.equal(await keysTyped(page), before, 'a key in the open panel is the panel\'s');
    await closePanel(page);
    await press(page, 'KeyI');  // the information screen
    assert.equal(await keysTyped(page), before + 1, 'closed, the key is the program\'s');
    await press(page, 'Space');  // back to the menu
    // Escape in the panel closes it, and is no key of the program's.
    await page.click('#cards summary');
    await page.focus('#card-whole');
    const atEscape = await keysTyped(page);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('cards').open, { polling: 20, timeout: 5000 });
    assert.equal(await keysTyped(page), atEscape, 'Escape closed the panel only');
    await press(page, 'KeyI');
    await press(page, 'Space');
    // A click on the screen while the panel is open closes it and types nothing; the same click
    // with the panel closed types the line's key.
    await page.click('#cards summary');
    const atClick = await keysTyped(page);
    await page.mouse.click(point.x, point.y);
    await page.waitForFunction(() => !document.getElementById('cards').open, { polling: 20, timeout: 5000 });
    await new Promise(resolve => setTimeout(resolve, 200));
    assert.equal(await keysTyped(page), atClick, 'the closing click is no tap');
    const waitsNow = await waits(page);
    await page.mouse.click(point.x, point.y);
    await untilWaits(page, waitsNow + 1);
    const last = await page.evaluate(() => window.abcPage.state.trace.filter(l => / key /.test(l)).pop());
    assert.match(last, / key 76$/, 'the tap typed L');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

test('on a touch screen too, the tap that closes the panel is no tap on the screen', async () => {
  // A phone held upright.
  const page = await openPage({ width: 400, height: 700, hasTouch: true, isMobile: true });
  try {
    const point = await singAlongLine(page);
    const summary = await (await page.$('#cards summary')).boundingBox();
    await page.touchscreen.tap(summary.x + summary.width / 2, summary.y + summary.height / 2);
    await page.waitForFunction(() => document.getElementById('cards').open, { polling: 20, timeout: 5000 });
    const atTap = await keysTyped(page);
    await page.touchscreen.tap(point.x, point.y);
    await page.waitForFunction(() => !document.getElementById('cards').open, { polling: 20, timeout: 5000 });
    await new Promise(resolve => setTimeout(resolve, 200));
    assert.equal(await keysTyped(page), atTap, 'the closing tap typed nothing');
    const waitsNow = await waits(page);
    await page.touchscreen.tap(point.x, point.y);
    await untilWaits(page, waitsNow + 1);
    const last = await page.evaluate(() => window.abcPage.state.trace.filter(l => / key /.test(l)).pop());
    assert.match(last, / key 76$/, 'the next tap typed L');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});

// A point of the menu's sing-along line, where a tap types L (as the harness shows), in the
// view's 4:3 box on the page.
async function singAlongLine(page) {
  const tap = { x: 300, y: 180 };
  assert.ok(runHarness(program, pictures, `<Tap ${tap.x},${tap.y}>`).trace.some(line => / key 76$/.test(line)),
            'the harness types L there');
  const view = await (await page.$('#view')).boundingBox();
  const w = Math.min(view.width, view.height * 4 / 3), h = w * 3 / 4;
  return { x: view.x + (view.width - w) / 2 + (tap.x + 0.5) * w / 640,
           y: view.y + (view.height - h) / 2 + (tap.y + 0.5) * h / 350 };
}

test('a card for a picture whose own card is of another size is made at the shipped card\'s size', async () => {
  // The parent's own card for the S icon (30 x 29) is a whole card (B's, 96 x 49), kept and so
  // shown from the next start; then a PNG for the icon, the icon as the screen shows it. The
  // card made of it is the one abc-corner-picture makes: the icon's size, in the icon's bytes.
  const page = await openPage();
  try {
    const own = path.join(scratch, 'own');
    fs.mkdirSync(own, { recursive: true });
    fs.copyFileSync(path.join(pictures, 'b.GRF'), path.join(own, 's1.grf'));
    const icon = path.join(scratch, 's1.png');
    writePng(icon, 30, 40, (x, y) => [x * 8, 255 - y * 6, 60, 255]);
    const expected = fs.readFileSync(converted(icon, 's1.GRF'));
    assert.match(await pick(page, [path.join(own, 's1.grf')]), /s1\.GRF: kept/);
    await page.reload({ waitUntil: 'domcontentloaded' });
    await untilWaits(page, 1);
    assert.match(await pick(page, [icon]), /s1\.GRF: kept/);
    const card = await keptCard(page, 's1.GRF');
    assert.deepEqual([card.length, card.readUInt16LE(0) + 1, card.readUInt16LE(2) + 1], [expected.length, 30, 29],
                     'the icon\'s bytes and size');
    assert.ok(card.equals(expected), 'the icon as the converter makes it');
    // A card of the icon's own size is no card too short for it; a file of no card's name, and
    // one of no picture's kind, are refused.
    assert.match(await pick(page, [path.join(pictures, 's1.GRF')]), /s1\.GRF: kept/);
    assert.ok((await keptCard(page, 's1.GRF')).equals(fs.readFileSync(path.join(pictures, 's1.GRF'))));
    const nothing = path.join(scratch, 'nothing.grf'), text = path.join(scratch, 'a.txt');
    fs.writeFileSync(nothing, Buffer.alloc(3046));
    fs.writeFileSync(text, 'hello');
    const refused = await pick(page, [nothing, text]);
    assert.match(refused, /nothing\.grf: no card has that name/);
    assert.match(refused, /a\.txt: pick a photo \(JPEG or PNG\) or a GRF card/);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.close();
  }
});
