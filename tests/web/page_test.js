// The program in a real browser (Debian's chromium, headless): one page session played through
// with the same keys as a harness run, compared at every wait for a key. The page runs on
// chromium's virtual time, so that a song plays out in a moment and program time is exact.
//
// node page_test.js WEB_BUILD PROGRAM PICTURES
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { startChromium, stopChromium, writePng, runHarness, speakerParts, peekUntil } = require('./page_support');

const [webBuild, program, pictures] = process.argv.slice(2).map(p => path.resolve(p));
// What the page serves: the site folder of the web build.
const site = path.join(webBuild, 'site');

// The keys typed, each at a wait for a key, as the page's key codes and as the harness's: the
// ABC board and its song, then every other screen, the order form answered N and then Y, and
// the farewell.
const Keys = [['KeyA', 'a'], ['KeyS', 's'], ['KeyQ', 'q'], ['KeyP', 'p'], ['KeyN', 'n'], ['KeyP', 'p'],
              ['KeyY', 'y'], ['KeyI', 'i'], ['KeyQ', 'q'], ['KeyN', 'n'], ['KeyO', 'o'], ['KeyQ', 'q'],
              ['KeyS', 's'], ['Space', '<Space>'], ['Space', '<Space>'], ['Space', '<Space>'], ['Space', '<Space>'],
              ['Escape', '<Esc>'], ['KeyC', 'c'], ['Space', '<Space>'], ['Space', '<Space>'], ['Space', '<Space>'],
              ['Space', '<Space>'], ['Escape', '<Esc>'], ['KeyL', 'l'], ['Digit1', '1'], ['KeyQ', 'q'], ['KeyX', 'x']];
// The harness's shot of the splash is taken at this program time (it shows from 0 until 1950 ms).
const SplashMs = 1000;

let served, browser, page, cdp, profile, harness;
const canvasAtWait = [];  // the canvas at each wait for a key, in order
const viewChecks = [];     // the view against the screen, at two sizes of the page
const commonSizeChecks = [];  // the view against the sharp scaling, at the four common screen sizes
let pageKeys;
const pageErrors = [];  // uncaught errors in the page
let splash, pageTrace, pageState, printView, goodbyeShown, reloadedTrace;

// The canvas now, or the pixels kept aside in the page under that name.
function canvasPixels(kept) {
  return page.evaluate(kept => {
    const canvas = document.getElementById('screen');
    const data = kept ? window[kept] : canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    if (!data) return null;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
  }, kept).then(c => c && ({ width: c.width, height: c.height, rgb: Buffer.from(c.rgb, 'base64') }));
}

// What the page shows against the screen's own pixels: the 4:3 box it takes in the view, and
// the screen pixels in flat places (the pixel and its neighbours alike) whose view pixel, at the
// middle of where the pixel goes, is not that colour.
function viewAgainstScreen() {
  return page.evaluate(() => {
    const screen = document.getElementById('screen'), view = document.getElementById('view');
    const s = screen.getContext('2d').getImageData(0, 0, 640, 350).data;
    const v = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
    // The largest 4:3 box that fits, centred.
    const w = view.width, h = view.height;
    const wide = Math.floor(w * 3 / 4) > h;
    const bw = wide ? Math.floor(h * 4 / 3) : w, bh = wide ? h : Math.floor(w * 3 / 4);
    const box = { x: Math.floor((w - bw) / 2), y: Math.floor((h - bh) / 2), w: bw, h: bh };
    const at = (data, width, x, y) => { const i = 4 * (y * width + x); return [data[i], data[i + 1], data[i + 2]]; };
    const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
    let flat = 0, wrong = 0;
    for (let y = 1; y < 349; y += 3)
      for (let x = 1; x < 639; x += 3) {
        const c = at(s, 640, x, y);
        if (![[-1, 0], [1, 0], [0, -1], [0, 1], [-1, -1], [1, 1], [1, -1], [-1, 1]].every(([dx, dy]) => same(c, at(s, 640, x + dx, y + dy)))) continue;
        ++flat;
        const vx = box.x + Math.floor((x + 0.5) * box.w / 640), vy = box.y + Math.floor((y + 0.5) * box.h / 350);
        if (!same(c, at(v, view.width, vx, vy))) ++wrong;
      }
    // Every pixel of the box against the sharp scaling's own definition (the window's test holds
    // the window to the same, tests/window/window_session.h): the screen blown up by the
    // smallest whole factors that reach the box, each pixel a block, then sampled linearly at
    // the view pixel's middle. The share of them off by more than a few steps of a colour.
    const axis = (at, from, length, pixels) => {
      const factor = Math.max(1, Math.ceil(length / pixels)), texels = pixels * factor;
      const middle = (at - from + 0.5) * texels / length - 0.5;
      const left = Math.min(Math.max(Math.floor(middle), 0), texels - 1);
      const share = middle < 0 ? 0 : Math.min(Math.max(middle - Math.floor(middle), 0), 1);
      return [Math.floor(left / factor), Math.floor(Math.min(left + 1, texels - 1) / factor), share];
    };
    let sharpOff = 0;
    for (let y = box.y; y < box.y + box.h; ++y) {
      const [y0, y1, sy] = axis(y, box.y, box.h, 350);
      for (let x = box.x; x < box.x + box.w; ++x) {
        const [x0, x1, sx] = axis(x, box.x, box.w, 640);
        const got = at(v, view.width, x, y);
        const a = at(s, 640, x0, y0), b = at(s, 640, x1, y0), c = at(s, 640, x0, y1), d = at(s, 640, x1, y1);
        for (let k = 0; k < 3; ++k) {
          const want = (a[k] * (1 - sx) + b[k] * sx) * (1 - sy) + (c[k] * (1 - sx) + d[k] * sx) * sy;
          if (Math.abs(want - got[k]) > 8) { ++sharpOff; break; }
        }
      }
    }
    const black = [[0, 0], [view.width - 1, view.height - 1]].map(([x, y]) => same(at(v, view.width, x, y), [0, 0, 0]));
    return { size: [view.width, view.height], box, flat, wrong, cornersBlack: black,
             sharpOff: sharpOff / (box.w * box.h) };
  });
}

function waitsSoFar() {
  return page.evaluate(() => (window.abcPage && window.abcPage.state.trace || []).filter(l => / wait$/.test(l)).length);
}

async function untilWaits(n) {
  await page.waitForFunction(n => window.abcPage && window.abcPage.state.trace &&
    window.abcPage.state.trace.filter(l => / wait$/.test(l)).length >= n, { polling: 20, timeout: 20000 }, n);
}

// The pixels that differ, as "x,y" of the first few, and how many.
function differences(actual, expected) {
  assert.equal(actual.width, expected.width);
  assert.equal(actual.height, expected.height);
  const places = [];
  for (let i = 0; i < expected.width * expected.height; ++i)
    if (actual.rgb[3 * i] !== expected.rgb[3 * i] || actual.rgb[3 * i + 1] !== expected.rgb[3 * i + 1] ||
        actual.rgb[3 * i + 2] !== expected.rgb[3 * i + 2])
      places.push(i);
  return places;
}
// The window and the page show the text screen's cursor, which the harness's shots leave out:
// differences that are exactly one cursor (the two bottom lines of one 8 x 14 cell) go.
function withoutTextCursor(places, width) {
  if (places.length !== 16) return places;
  const x0 = places[0] % width, y0 = Math.floor(places[0] / width);
  if (x0 % 8 !== 0 || y0 % 14 !== 12) return places;
  const cursor = [];
  for (let y = y0; y < y0 + 2; ++y) for (let x = x0; x < x0 + 8; ++x) cursor.push(y * width + x);
  return cursor.every((place, k) => places[k] === place) ? [] : places;
}
function describe(places, width) {
  return `${places.length} pixels differ, first at ` +
         places.slice(0, 5).map(i => `(${i % width},${Math.floor(i / width)})`).join(' ');
}

before(async () => {
  harness = runHarness(program, pictures, `+${SplashMs} <Shot> ` + Keys.map(k => k[1]).join(' '));
  ({ served, browser, profile } = await startChromium(site));
  page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  page.on('pageerror', error => pageErrors.push(error.message));
  // The print dialog is counted, not shown. The splash is kept aside the moment its last line
  // is drawn (the notice in red, below the middle), before the chime that ends it: watched from
  // the page's start, as virtual time runs on while nothing in the page waits for it.
  await page.evaluateOnNewDocument(() => {
    window.printRequests = 0;
    window.print = () => { window.printRequests += 1; };
    // No audio output here: its callbacks come in real time, which the page's virtual time
    // would have to make room for (the output is tested by audio_test.js).
    window.AudioContext = undefined;
    window.fullScreenRequests = 0;
    Element.prototype.requestFullscreen = function() { window.fullScreenRequests += 1; return Promise.resolve(); };
    const watch = setInterval(() => {
      const state = window.abcPage && window.abcPage.state;
      if (!state || !state.trace) return;
      if (state.trace.some(line => / sound /.test(line))) {
        clearInterval(watch);
        return;
      }
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = data.length / 2; i < data.length; i += 4) {
        if (data[i] === 170 && data[i + 1] === 0 && data[i + 2] === 0) {
          window.splashPixels = data;
          clearInterval(watch);
          return;
        }
      }
    }, 20);
  });
  cdp = await page.createCDPSession();
  await Promise.all([
    cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pauseIfNetworkFetchesPending',
                                                 waitForNavigation: true }),
    page.goto(served.url + '?trace', { waitUntil: 'domcontentloaded' })]);
  await page.waitForFunction(() => window.splashPixels || window.abcPage && window.abcPage.state.trace &&
                             window.abcPage.state.trace.some(line => / sound /.test(line)), { polling: 20, timeout: 20000 });
  splash = await canvasPixels('splashPixels');

  await untilWaits(1);
  canvasAtWait.push(await canvasPixels());
  viewChecks.push(await viewAgainstScreen());
  await page.setViewport({ width: 1100, height: 700 });
  await page.waitForFunction(() => document.getElementById('view').width === 1100, { polling: 20, timeout: 5000 });
  viewChecks.push(await viewAgainstScreen());
  // The screen sizes the window's test shows the window at.
  for (const [width, height] of [[1000, 700], [1366, 768], [1600, 1200], [1920, 1080]]) {
    await page.setViewport({ width, height });
    await page.waitForFunction(w => document.getElementById('view').width === w, { polling: 20, timeout: 5000 }, width);
    commonSizeChecks.push(await viewAgainstScreen());
  }
  // F11 is the page's own (full screen), never the program's; a modifier alone is nothing. The
  // button is clicked in the bar beside the picture: over the picture (a 4:3 window) the
  // controls fade after a while, and the page's virtual time may let that while pass between
  // the pointer's move to the button and its press.
  const linesBefore = (await page.evaluate(() => window.abcPage.state.trace)).length;
  await page.keyboard.press('F11');
  await page.keyboard.press('ShiftLeft');
  await page.click('#full-screen');
  pageKeys = await page.evaluate(n => ({ lines: window.abcPage.state.trace.slice(n), fullScreen: window.fullScreenRequests }),
                                 linesBefore);
  await page.setViewport({ width: 800, height: 600 });
  // Each key goes down, and up again only once the program waits anew: input that comes while
  // the program plays can hold up the page's virtual time.
  for (const [code, name] of Keys) {
    const waits = await waitsSoFar();
    await page.keyboard.down(code);
    if (code === 'KeyX') break;
    await untilWaits(waits + 1).finally(() => page.keyboard.up(code)).catch(async error => {
      const trace = await page.evaluate(() => window.abcPage.state.trace.slice(-5));
      throw new Error(`no wait after key ${canvasAtWait.length} (${name}); the trace ends ${trace.join(' | ')}: ${error.message}`);
    });
    canvasAtWait.push(await canvasPixels());
  }
  await page.waitForFunction(() => window.abcPage.state.exitStatus !== null, { polling: 20, timeout: 20000 });
  await page.keyboard.up('KeyX');
  pageState = await page.evaluate(() => ({ ...window.abcPage.state, printRequests: window.printRequests,
                                           printPage: document.getElementById('print-page').textContent }));
  pageTrace = pageState.trace;
  await page.emulateMediaType('print');
  printView = await page.evaluate(() => {
    const shown = id => getComputedStyle(document.getElementById(id)).display !== 'none';
    return { page: shown('print-page'), canvas: shown('view'),
             font: getComputedStyle(document.getElementById('print-page')).fontFamily };
  });
  await page.emulateMediaType(null);
  goodbyeShown = await page.evaluate(() => !document.getElementById('goodbye').hidden);
  // A key on the goodbye page plays again: a fresh run.
  await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), page.keyboard.press('KeyA')]);
  await untilWaits(1);
  reloadedTrace = await page.evaluate(() => window.abcPage.state.trace);
});

after(() => stopChromium({ served, browser, profile }));

test('the splash in the canvas is the harness\'s, but for the two randomly coloured copies of the title', () => {
  const expected = harness.shots['0001.png'];
  assert.ok(splash, 'the page showed the splash before the chime');
  // Those copies lie in the top half; elsewhere, and wherever the screen is black, no pixel may differ.
  const wrong = differences(splash, expected).filter(i => {
    const y = Math.floor(i / expected.width);
    const black = (image) => image.rgb[3 * i] + image.rgb[3 * i + 1] + image.rgb[3 * i + 2] === 0;
    return y >= expected.height / 2 || black(splash) || black(expected);
  });
  assert.equal(wrong.length, 0, describe(wrong, expected.width));
});

test('the canvas at every wait for a key is the harness\'s shot of it, pixel for pixel', () => {
  const expectedCount = Object.keys(harness.shots).filter(name => /^\d{4}\.png$/.test(name)).length - 1;
  assert.equal(canvasAtWait.length, expectedCount, 'the page waited for a key as often as the harness');
  canvasAtWait.forEach((canvas, k) => {
    const name = String(k + 2).padStart(4, '0') + '.png';
    const places = withoutTextCursor(differences(canvas, harness.shots[name]), canvas.width);
    assert.equal(places.length, 0, `at wait ${k + 1} (${name}): ${describe(places, canvas.width)}`);
  });
});

test('the screens change with the keys: A shows the ABC board, P the order form, Q and N the menu again', () => {
  const changed = (k) => differences(canvasAtWait[k], canvasAtWait[k - 1]).length > 0;
  assert.ok(changed(1), 'A changed the screen');
  assert.ok(changed(3) && changed(4), 'Q and P changed the screen');
  assert.deepEqual(differences(canvasAtWait[3], canvasAtWait[0]), [], 'Q shows the menu as it was');
  assert.deepEqual(differences(canvasAtWait[5], canvasAtWait[0]), [], 'N shows the menu as it was');
});

test('the page shows the screen in the largest 4:3 box of the window, each flat area its own colour', () => {
  const [fitting, wide] = viewChecks;
  assert.deepEqual(fitting.box, { x: 0, y: 0, w: 800, h: 600 });
  assert.deepEqual(wide.box, { x: 83, y: 0, w: 933, h: 700 });
  for (const check of viewChecks) {
    assert.ok(check.flat > 10000, 'the menu has flat areas');
    assert.equal(check.wrong, 0, `at ${check.size}: ${check.wrong} of ${check.flat}`);
  }
  assert.deepEqual(wide.cornersBlack, [true, true], 'black beside the picture');
});

test('at the common screen sizes the page shows the screen sharply scaled as the window does, but for rounding', () => {
  assert.equal(commonSizeChecks.length, 4);
  for (const check of commonSizeChecks)
    assert.ok(check.sharpOff < 0.01, `at ${check.size}: ${(100 * check.sharpOff).toFixed(2)}% of the box's pixels are off`);
});

test('F11 and the Full screen button ask for full screen and reach not the program', () => {
  assert.deepEqual(pageKeys, { lines: [], fullScreen: 2 });
});

test('the speaker plays what the harness plays: the chime, the ABC song, every part between waits', () => {
  const expected = speakerParts(harness.trace);
  const actual = speakerParts(pageTrace);
  assert.ok(expected[0].length > 0 && expected[2].length > 20, 'the chime and the song are in the harness trace');
  assert.deepEqual(actual, expected);
});

test('the order form answered N prints nothing; answered Y, the print page holds exactly its text', () => {
  assert.ok(harness.printed && harness.printed.length > 0, 'the harness printed the form');
  assert.deepEqual(pageState.printed, [harness.printed]);
  assert.equal(pageState.printRequests, 1, 'one print dialog');
  assert.equal(pageState.printPage, harness.printed.replace(/\r\n/g, '\n'));
  assert.deepEqual(printView, { page: true, canvas: false, font: 'monospace' });
});

test('the end of the run shows the goodbye page, and a key there plays again', () => {
  assert.equal(pageState.exitStatus, Number(harness.trace[harness.trace.length - 1].split(' ')[2]));
  assert.ok(goodbyeShown);
  assert.ok(reloadedTrace.some(line => / sound /.test(line)) && / wait$/.test(reloadedTrace[reloadedTrace.length - 1]),
            'a fresh run played the chime and waits at the menu');
});

test('the page runs without an uncaught error, its end included', () => {
  assert.deepEqual(pageErrors, []);
});

test('the site is the page\'s files alone, each with its compressed copies, and well under a megabyte', () => {
  const names = fs.readdirSync(site).sort();
  const served = names.filter(name => !/\.(br|gz)$/.test(name));
  assert.deepEqual(served, ['abc-corner.data', 'abc-corner.js', 'abc-corner.wasm', 'audio-output.js', 'card-maker.js',
                            'card-maker.wasm', 'favicon.ico', 'favicon.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png',
                            'icon-maskable-512.png', 'index.html', 'manifest.webmanifest', 'service-worker.js']);
  const zlib = require('node:zlib');
  for (const name of served.filter(name => !/\.(png|ico)$/.test(name))) {
    const bytes = fs.readFileSync(path.join(site, name));
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(site, name + '.br'))).equals(bytes), `${name}.br`);
    assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(site, name + '.gz'))).equals(bytes), `${name}.gz`);
  }
  assert.equal(names.length, served.length + 2 * served.filter(name => !/\.(png|ico)$/.test(name)).length, names.join(' '));
  const fetched = ['index.html', 'abc-corner.js', 'abc-corner.wasm', 'abc-corner.data'];
  const total = fetched.reduce((sum, name) => sum + fs.statSync(path.join(site, name)).size, 0);
  assert.ok(total < 1024 * 1024, `${total} bytes`);
  // The 47 pictures ship with it: the cards and icons, whole.
  assert.ok(fs.statSync(path.join(site, 'abc-corner.data')).size >= 45 * 3046 + 2 * 470);
});

// A card cut short: the board's loading fails with the runtime error of a short read. The
// harness's run with it in the pictures' folder.
function harnessWithAShortCard(keys, extraArgs = []) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-short-'));
  for (const name of fs.readdirSync(pictures)) fs.copyFileSync(path.join(pictures, name), path.join(folder, name));
  fs.writeFileSync(path.join(folder, 'a.GRF'), Buffer.alloc(100));
  const run = runHarness(program, folder, keys, extraArgs);
  fs.rmSync(folder, { recursive: true, force: true });
  return run;
}

// A page with the same short card kept as the page keeps a parent's cards, at its menu with the
// query given, A typed; forgotten again after use.
async function withAShortCardTyped(query, use) {
  const broken = await browser.newPage();
  try {
    await broken.goto(served.url + query, { waitUntil: 'domcontentloaded' });
    await broken.waitForFunction(() => window.abcPage, { polling: 20, timeout: 10000 });
    await broken.evaluate(() => window.abcCards.openStore().then(db => new Promise(resolve => {
      const transaction = db.transaction('cards', 'readwrite');
      transaction.objectStore('cards').put(new Uint8Array(100).buffer, 'a.GRF');
      transaction.oncomplete = () => { db.close(); resolve(); };
    })));
    await broken.reload({ waitUntil: 'domcontentloaded' });
    await broken.waitForFunction(() => window.abcPage && window.abcPage.waiter, { polling: 20, timeout: 10000 });
    await broken.keyboard.press('KeyA');
    await use(broken);
    await broken.evaluate(() => window.abcCards.forgetCards());
  } finally {
    await broken.close();
  }
}

const reportAsShown = output => output.replace(/\r?\n$/, '').replace(/\r/g, '');

test('a run that fails says so on the goodbye page, as the program reported it', async () => {
  const failed = harnessWithAShortCard('a');
  assert.notEqual(failed.status, 0);
  await withAShortCardTyped('?volume=0', async broken => {
    await broken.waitForFunction(() => window.abcPage.state.exitStatus !== null, { polling: 20, timeout: 10000 });
    const shown = await broken.evaluate(() => ({ status: window.abcPage.state.exitStatus,
      goodbye: !document.getElementById('goodbye').hidden,
      report: document.getElementById('goodbye-report').textContent }));
    assert.deepEqual(shown, { status: failed.status, goodbye: true, report: reportAsShown(failed.output) });
  });
});

test('under the child lock a run that fails starts again from the splash, as on the harness', async () => {
  const restarted = harnessWithAShortCard('a', ['--child-lock']);
  const events = lines => lines.map(line => line.split(' ').slice(1).join(' '));
  const expected = events(restarted.trace).filter(event => !event.startsWith('shot '));
  assert.equal(expected.pop(), 'stop');
  assert.equal(expected.filter(event => event === 'wait').length, 2, 'the harness starts again, to the menu');
  await withAShortCardTyped('?volume=0&child-lock&trace', async broken => {
    await broken.waitForFunction(() => window.abcPage.state.exitStatus !== null ||
      window.abcPage.state.trace.filter(line => / wait$/.test(line)).length >= 2, { polling: 20, timeout: 20000 });
    const shown = await broken.evaluate(() => ({ status: window.abcPage.state.exitStatus,
      goodbye: !document.getElementById('goodbye').hidden, trace: window.abcPage.state.trace,
      output: (Module.output || []).join('\n') }));
    assert.deepEqual({ status: shown.status, goodbye: shown.goodbye }, { status: null, goodbye: false });
    assert.deepEqual(events(shown.trace), expected);
    assert.ok(shown.output.includes(reportAsShown(restarted.output)), 'the report, as the harness wrote it');
  });
});

test('Ctrl+Break at the menu ends the run as on the harness', async () => {
  const expected = runHarness(program, pictures, '<Ctrl+Break>');
  const breaking = await browser.newPage();
  try {
    await breaking.goto(served.url + '?volume=0', { waitUntil: 'domcontentloaded' });
    await breaking.waitForFunction(() => window.abcPage && window.abcPage.waiter, { polling: 20, timeout: 10000 });
    await breaking.keyboard.down('ControlLeft');
    await breaking.keyboard.press('Pause');
    await breaking.keyboard.up('ControlLeft');
    await breaking.waitForFunction(() => window.abcPage.state.exitStatus !== null, { polling: 20, timeout: 10000 });
    const shown = await breaking.evaluate(() => ({ status: window.abcPage.state.exitStatus,
      goodbye: !document.getElementById('goodbye').hidden }));
    assert.deepEqual(shown, { status: expected.status, goodbye: true });
  } finally {
    await breaking.close();
  }
});

// Plays keys and taps on a page of its own with the options given, on virtual time: each a key
// code, several held together (an array), or a tap { tap: [pageX, pageY] } clicked where the
// view shows that point ({ tap, typesNothing: true } for one that is to type nothing, so that
// no wait follows). The canvas at each wait for a key, the trace and the end.
async function playPage(options, inputs) {
  const own = await browser.newPage();
  try {
    await own.setViewport({ width: 800, height: 600 });
    await own.evaluateOnNewDocument(() => { window.AudioContext = undefined; });
    const session = await own.createCDPSession();
    await Promise.all([
      session.send('Emulation.setVirtualTimePolicy', { policy: 'pauseIfNetworkFetchesPending', waitForNavigation: true }),
      own.goto(served.url + '?trace' + options, { waitUntil: 'domcontentloaded' })]);
    const waits = () => own.evaluate(() => (window.abcPage && window.abcPage.state.trace || []).filter(l => / wait$/.test(l)).length);
    const waitsOrEnd = n => own.waitForFunction(n => window.abcPage && window.abcPage.state.trace &&
      (window.abcPage.state.exitStatus !== null || window.abcPage.state.trace.filter(l => / wait$/.test(l)).length >= n),
      { polling: 20, timeout: 20000 }, n);
    const canvas = () => own.evaluate(() => {
      const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 350).data;
      let text = '';
      for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
      return btoa(text);
    }).then(rgb => ({ width: 640, height: 350, rgb: Buffer.from(rgb, 'base64') }));
    await waitsOrEnd(1);
    const canvases = [await canvas()];
    for (const input of inputs) {
      const before = await waits();
      if (input.tap) {
        const [x, y] = input.tap;
        await own.mouse.click((x + 0.5) * 800 / 640, (y + 0.5) * 600 / 350);
        if (input.typesNothing) continue;
      } else {
        const held = Array.isArray(input) ? input : [input];
        for (const code of held) await own.keyboard.down(code);
        for (const code of [...held].reverse()) await own.keyboard.up(code);
      }
      await waitsOrEnd(before + 1);
      if (await own.evaluate(() => window.abcPage.state.exitStatus === null)) canvases.push(await canvas());
    }
    await own.waitForFunction(() => window.abcPage.state.exitStatus !== null, { polling: 20, timeout: 20000 }).catch(() => {});
    const state = await own.evaluate(() => window.abcPage.state);
    return { canvases, trace: state.trace, exitStatus: state.exitStatus };
  } finally {
    await own.close();
  }
}

// The canvases are the harness's shots at the same waits.
function assertShotsMatch(played, expected) {
  const names = Object.keys(expected.shots).filter(name => /^\d{4}\.png$/.test(name)).sort();
  assert.equal(played.canvases.length, names.length, 'as many waits for a key as the harness');
  played.canvases.forEach((canvas, k) => {
    const places = withoutTextCursor(differences(canvas, expected.shots[names[k]]), 640);
    assert.equal(places.length, 0, `at wait ${k + 1}: ${describe(places, 640)}`);
  });
}

test('a tap or click on a menu line types its letter, through the screen\'s tap zones', async () => {
  // The ABC line, then a point of the menu that is no line's.
  const played = await playPage('', [{ tap: [200, 80] }, 'KeyQ', { tap: [20, 20], typesNothing: true },
                                      { tap: [200, 55] }]);
  const expected = runHarness(program, pictures, '<Tap 200,80> q <Tap 20,20> <Tap 200,55>');
  assertShotsMatch(played, expected);
  const keys = lines => lines.filter(line => / key /.test(line)).map(line => line.split(' ').slice(1).join(' '));
  assert.deepEqual(keys(played.trace), keys(expected.trace));
});

test('?child-lock: the menu\'s exit does nothing, and the parent\'s Ctrl+Alt+Shift+Q leaves as on the harness', async () => {
  const played = await playPage('&child-lock', ['Equal', ['ControlLeft', 'AltLeft', 'ShiftLeft', 'KeyQ']]);
  const expected = runHarness(program, pictures, '= <Ctrl+Alt+Shift+Q>', ['--child-lock']);
  assertShotsMatch(played, expected);
  assert.equal(played.exitStatus, expected.status);
  assert.deepEqual(speakerParts(played.trace), speakerParts(expected.trace));
});

// A page of its own with the options given, on virtual time, waiting at the menu; setUp runs in
// the page before it starts.
async function pageAtTheMenu(options, setUp = () => {}) {
  const own = await browser.newPage();
  await own.setViewport({ width: 800, height: 600 });
  await own.evaluateOnNewDocument(setUp);
  await own.evaluateOnNewDocument(() => { window.AudioContext = undefined; });
  const session = await own.createCDPSession();
  await Promise.all([
    session.send('Emulation.setVirtualTimePolicy', { policy: 'pauseIfNetworkFetchesPending', waitForNavigation: true }),
    own.goto(served.url + '?trace' + options, { waitUntil: 'domcontentloaded' })]);
  await own.waitForFunction(() => window.abcPage && window.abcPage.waiter, { polling: 20, timeout: 20000 });
  return own;
}

test('F11 enters full screen and leaves it again, but under ?child-lock it does not leave', async () => {
  // Full screen as the page sees it, without a screen: entered and left by the page's own calls.
  const fakeFullScreen = () => {
    window.fullScreen = { entered: 0, left: 0, on: false };
    Object.defineProperty(Document.prototype, 'fullscreenElement',
                          { configurable: true, get() { return window.fullScreen.on ? document.documentElement : null; } });
    Element.prototype.requestFullscreen = function() {
      window.fullScreen.entered += 1;
      window.fullScreen.on = true;
      return Promise.resolve();
    };
    Document.prototype.exitFullscreen = function() {
      window.fullScreen.left += 1;
      window.fullScreen.on = false;
      return Promise.resolve();
    };
  };
  for (const [options, expected] of [['', { entered: 2, left: 1, on: true }],
                                     ['&child-lock', { entered: 1, left: 0, on: true }]]) {
    const own = await pageAtTheMenu(options, fakeFullScreen);
    try {
      const linesBefore = (await own.evaluate(() => window.abcPage.state.trace)).length;
      for (let i = 0; i < 3; ++i) await own.keyboard.press('F11');
      const seen = await own.evaluate(n => ({ fullScreen: window.fullScreen, lines: window.abcPage.state.trace.slice(n) }),
                                      linesBefore);
      assert.deepEqual(seen, { fullScreen: expected, lines: [] }, `with ?trace${options}`);
    } finally {
      await own.close();
    }
  }
});

test('a tap that finds the keyboard queue full is dropped, and not traced, as a key is', async () => {
  const own = await pageAtTheMenu('');
  try {
    // Fifteen keys the menu passes over fill the queue before the program takes one; then a
    // key and a tap on the ABC line, both all at once, before the program runs again.
    const linesBefore = (await own.evaluate(() => window.abcPage.state.trace)).length;
    await own.evaluate(() => {
      for (let i = 0; i < 16; ++i)
        window.dispatchEvent(new KeyboardEvent('keydown', { code: i < 15 ? 'KeyZ' : 'KeyY', key: i < 15 ? 'z' : 'y' }));
      const view = document.getElementById('view');
      const place = view.getBoundingClientRect();
      const bw = Math.min(place.width, place.height * 4 / 3), bh = Math.min(place.height, place.width * 3 / 4);
      const box = { x: (place.width - bw) / 2, y: (place.height - bh) / 2, w: bw, h: bh };
      view.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, cancelable: true,
        clientX: place.left + box.x + (200.5 * box.w) / 640, clientY: place.top + box.y + (80.5 * box.h) / 350 }));
    });
    await own.waitForFunction(n => window.abcPage.state.trace.slice(n).some(l => / wait$/.test(l)),
                              { polling: 20, timeout: 20000 }, linesBefore);
    const lines = await own.evaluate(n => window.abcPage.state.trace.slice(n), linesBefore);
    // The menu took the fifteen one after the other and waits for more (the page may wake it once
    // more for the input that came meanwhile): the key and the tap typed nothing.
    const events = lines.map(line => line.split(' ').slice(1).join(' '));
    assert.deepEqual(events.filter(event => event !== 'wait'), Array(15).fill('key 122'));
    assert.equal(events[events.length - 1], 'wait');
  } finally {
    await own.close();
  }
});
