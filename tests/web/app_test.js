// The page as an app in a family's hands, in Debian's headless chromium with the browser's own
// rule for sound (no flag): sound from the first tap, click or key; the audio output; the
// page kept for playing offline and installable; what it shows while loading and where it
// cannot load; and its controls on a touch screen.
//
// node app_test.js WEB_BUILD PROGRAM PICTURES
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const net = require('node:net');
const path = require('node:path');
const { serveFolder, startChromium, stopChromium, runHarness, readPng, peek, peekUntil } = require('./page_support');

const [webBuild, program, pictures] = process.argv.slice(2).map(p => path.resolve(p));
const site = path.join(webBuild, 'site');

let served, browser, profile;

before(async () => {
  ({ served, browser, profile } = await startChromium(site));
});

after(() => stopChromium({ served, browser, profile }));

// A page in a browser context of its own, one never touched before (so that the browser holds
// its sound back), with setUp run in the page before anything of its own; closed after use.
async function withFreshPage(use, { viewport = { width: 800, height: 600 }, setUp } = {}) {
  // Right after a context with a service worker has closed, chromium may answer the next
  // context's creation with an error about a session of the one gone: asked once more then.
  const context = await browser.createBrowserContext().catch(error => {
    if (!/Session with given id not found/.test(error.message)) throw error;
    return new Promise(resolve => setTimeout(resolve, 200)).then(() => browser.createBrowserContext());
  });
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    if (setUp) await page.evaluateOnNewDocument(setUp);
    return await use(page);
  } finally {
    await context.close();
  }
}

const atTheMenu = page => peekUntil(page, 20000, () => window.abcPage && window.abcPage.state.trace &&
                                    window.abcPage.state.trace.some(line => / wait$/.test(line)));
// The chime's pitches as the trace has them.
const tracedPitches = trace => trace.filter(line => / sound /.test(line)).map(line => Number(line.split(' ')[2]));

// The ways a child's first touch comes: a click on the control, a tap on a touch screen, a key.
const FirstGestures = [
  { name: 'a click on the control', viewport: { width: 800, height: 600 },
    gesture: page => page.click('#tap-to-play button') },
  { name: 'a tap anywhere on a touch screen', viewport: { width: 915, height: 412, hasTouch: true, isMobile: true },
    gesture: page => page.touchscreen.tap(100, 100) },
  { name: 'a key', viewport: { width: 800, height: 600 }, gesture: page => page.keyboard.press('KeyA') },
];

test('where the browser holds sound back, the program waits under a "tap to play" control and starts at the first gesture, with sound', async () => {
  for (const { name, viewport, gesture } of FirstGestures) {
    await withFreshPage(async page => {
      await page.goto(served.url + '?trace', { waitUntil: 'domcontentloaded' });
      await peekUntil(page, 20000, () => !document.getElementById('tap-to-play').hidden);
      const waiting = await peek(page, () => ({ audio: window.abcPage.state.audio.state, trace: window.abcPage.state.trace,
        control: document.getElementById('tap-to-play').textContent.trim() }));
      assert.deepEqual(waiting, { audio: 'suspended', trace: null, control: '\u25b6 Tap to play' },
                       `${name}: no program before the gesture`);
      await gesture(page);
      await atTheMenu(page);
      const started = await peek(page, () => ({ audio: window.abcPage.state.audio.state, trace: window.abcPage.state.trace,
        control: document.getElementById('tap-to-play').hidden, note: document.getElementById('sound-note').hidden }));
      assert.equal(started.audio, 'running', `${name}: the sound plays`);
      assert.equal(started.control, true, `${name}: the control is gone`);
      assert.equal(started.note, true, `${name}: no note asks for sound`);
      // The gesture is not the program's: no key, and the splash's chime played from the start.
      assert.deepEqual(started.trace.filter(line => / key /.test(line)), [], name);
      assert.equal(started.trace[0], '0 mode graphics', name);
      const handed = await peekUntil(page, 5000, n => {
        const pitches = window.abcPage.state.audio.pitches;
        return pitches.filter(p => p.hz !== 0).length >= n && pitches;
      }, tracedPitches(started.trace).length);
      assert.deepEqual(handed.filter(p => p.hz !== 0).map(p => p.hz), tracedPitches(started.trace),
                       `${name}: the chime's pitches reach the output`);
    }, { viewport });
  }
});

test('?volume=0 opens no audio at all and starts at once', async () => {
  await withFreshPage(async page => {
    await page.goto(served.url + '?trace&volume=0', { waitUntil: 'domcontentloaded' });
    await atTheMenu(page);
    const shown = await peek(page, () => ({ contexts: window.contextsMade, audio: window.abcPage.state.audio,
      control: document.getElementById('tap-to-play').hidden }));
    assert.deepEqual(shown, { contexts: 0, control: true,
                              audio: { output: 'none', state: 'none', peak: 0, pitches: null, heard: null } });
  }, { setUp: () => {
    window.contextsMade = 0;
    const Real = window.AudioContext;
    window.AudioContext = function(...args) { window.contextsMade += 1; return new Real(...args); };
  } });
});

// The loudest sample handed to the output once the chime has been played, at ?volume=N.
async function chimePeak(volume, setUp) {
  return withFreshPage(async page => {
    await page.goto(served.url + `?trace&volume=${volume}`, { waitUntil: 'domcontentloaded' });
    await peekUntil(page, 20000, () => !document.getElementById('tap-to-play').hidden);
    await page.click('#tap-to-play button');
    await atTheMenu(page);
    // The chime's end is handed over its latency (80 ms) after it is stamped.
    await new Promise(resolve => setTimeout(resolve, 400));
    return peek(page, () => ({ output: window.abcPage.state.audio.output, peak: window.abcPage.state.audio.peak }));
  }, { setUp });
}

test('?volume=N reaches the audio output in proportion', async () => {
  const [quiet, loud] = [await chimePeak(20), await chimePeak(80)];
  assert.equal(quiet.output, 'AudioWorklet');
  assert.ok(quiet.peak > 0.01, `at 20: ${quiet.peak}`);
  assert.ok(Math.abs(loud.peak / quiet.peak - 4) < 0.04, `80 against 20: ${loud.peak} / ${quiet.peak}`);
});

test('where the browser has no AudioWorklet, a script processor plays the same wave', async () => {
  const noWorklet = () => { window.AudioWorkletNode = undefined; };
  const [worklet, processor] = [await chimePeak(60), await chimePeak(60, noWorklet)];
  assert.deepEqual([worklet.output, processor.output], ['AudioWorklet', 'ScriptProcessorNode']);
  assert.ok(Math.abs(processor.peak - worklet.peak) < 1e-6, `${processor.peak} against ${worklet.peak}`);
});

// A copy of the site to serve on a server of its own (one that can go away), made by the site
// maker from the built files, each file's text changed by change(name, text) where it says.
function siteCopy(change = (name, text) => text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-site-'));
  makeSiteInto(folder, change);
  return folder;
}
function makeSiteInto(folder, change) {
  const { makeSite } = require('../../tools/make-web-site');
  const inputs = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-inputs-'));
  const sources = path.join(__dirname, '../../src/platform/backends/web');
  const files = ['abc-corner.js', 'abc-corner.wasm', 'abc-corner.data', 'card-maker.js', 'card-maker.wasm',
                 'favicon.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png', 'icon-maskable-512.png']
    .map(name => path.join(webBuild, name))
    .concat(['audio-output.js', 'manifest.webmanifest', 'index.html', 'service-worker.js'].map(name => path.join(sources, name)))
    .map(file => {
      const name = path.basename(file), copy = path.join(inputs, name);
      if (/\.(html|webmanifest)$|^service-worker\.js$/.test(name)) fs.writeFileSync(copy, change(name, fs.readFileSync(file, 'utf8')));
      else fs.copyFileSync(file, copy);
      return copy;
    });
  makeSite(folder, files);
  fs.rmSync(inputs, { recursive: true, force: true });
}

// The page's own files kept for playing offline, once its service worker has kept them all.
const keptFiles = page => peekUntil(page, 20000, async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  if (!registration || !registration.active || !navigator.serviceWorker.controller) return null;
  const names = await caches.keys();
  if (names.length !== 1) return null;
  const kept = await (await caches.open(names[0])).keys();
  return { cache: names[0], files: kept.map(request => new URL(request.url).pathname + new URL(request.url).search).sort() };
});

// The network gone: chromium's offline mode for the page, and the server itself stopped.
async function goOffline(page, server) {
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  server.closeAllConnections();
  await new Promise(resolve => server.close(resolve));
}

test('after one visit the page plays offline, the splash and the menu, with any query; each file kept by its version', async () => {
  const folder = siteCopy();
  const own = await serveFolder(folder);
  try {
    const expected = runHarness(program, pictures, '');
    await withFreshPage(async page => {
      await page.goto(own.url + '?volume=0', { waitUntil: 'domcontentloaded' });
      const kept = await keptFiles(page);
      const served = fs.readdirSync(folder).filter(name => !/\.(br|gz)$/.test(name) && name !== 'index.html' &&
                                                   name !== 'service-worker.js');
      assert.equal(kept.files.length, served.length + 1, kept.files.join(' '));
      assert.ok(kept.files.includes('/'), 'the page itself');
      for (const name of served) assert.ok(kept.files.some(file => new RegExp(`^/${name.replace('.', '\\.')}\\?v=[0-9a-f]{16}$`).test(file)), name);
      await goOffline(page, own.server);
      for (const query of ['?trace&child-lock&volume=0', '?trace&volume=30']) {
        await page.goto(own.url + query, { waitUntil: 'domcontentloaded' });
        if (query.includes('volume=30')) {
          await peekUntil(page, 20000, () => !document.getElementById('tap-to-play').hidden);
          await page.click('#tap-to-play button');
        }
        await atTheMenu(page);
        const shown = await peek(page, () => ({ trace: window.abcPage.state.trace, output: window.abcPage.state.audio.output,
          canvas: Array.from(document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 350).data) }));
        assert.deepEqual(shown.trace.filter(line => !/ (sound|nosound)/.test(line)).map(line => line.split(' ').slice(1).join(' ')),
                         ['mode graphics', 'wait'], `${query}: the splash, then the menu`);
        assert.equal(shown.output, query.includes('volume=30') ? 'AudioWorklet' : 'none', query);
        const menu = expected.shots['0001.png'];
        const wrong = menu.rgb.findIndex((value, i) => shown.canvas[Math.floor(i / 3) * 4 + i % 3] !== value);
        assert.equal(wrong, -1, `${query}: the menu as the harness shows it`);
      }
    });
  } finally {
    own.server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('on a network that takes the page\'s request and never answers, the kept page plays after a short wait', async () => {
  const folder = siteCopy();
  const own = await serveFolder(folder);
  const held = [];
  let silent;
  try {
    await withFreshPage(async page => {
      await page.goto(own.url + '?volume=0', { waitUntil: 'domcontentloaded' });
      await keptFiles(page);
      const port = own.server.address().port;
      own.server.closeAllConnections();
      await new Promise(resolve => own.server.close(resolve));
      // The same address, now taking every connection and answering none.
      silent = net.createServer(socket => held.push(socket));
      await new Promise(resolve => silent.listen(port, '127.0.0.1', resolve));
      await page.goto(own.url + '?trace&volume=0', { waitUntil: 'domcontentloaded', timeout: 20000 });
      await atTheMenu(page);
      assert.ok(held.length > 0, 'the page was asked of the silent network first');
    });
  } finally {
    for (const socket of held) socket.destroy();
    if (silent) silent.close();
    if (own.server.listening) own.server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a new build replaces the kept one at the next visit, and plays offline then', async () => {
  const folder = siteCopy();
  const own = await serveFolder(folder);
  try {
    await withFreshPage(async page => {
      await page.goto(own.url + '?volume=0', { waitUntil: 'domcontentloaded' });
      const first = await keptFiles(page);
      // The next build: a page with a line of its own.
      makeSiteInto(folder, (name, text) => name === 'index.html'
        ? text.replace('<title>', '<meta name="build" content="next">\n<title>') : text);
      await page.goto(own.url + '?volume=0', { waitUntil: 'domcontentloaded' });
      assert.equal(await peek(page, () => document.querySelector('meta[name=build]') !== null), true,
                   'the next visit plays the new build');
      const next = await peekUntil(page, 20000, async cache => {
        const names = await caches.keys();
        return names.length === 1 && names[0] !== cache && names;
      }, first.cache);
      assert.equal(next.length, 1, 'the old build is gone');
      await goOffline(page, own.server);
      await page.goto(own.url + '?trace&volume=0', { waitUntil: 'domcontentloaded' });
      await atTheMenu(page);
      assert.equal(await peek(page, () => document.querySelector('meta[name=build]') !== null), true,
                   'offline, the new build');
    });
  } finally {
    own.server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('the page is installable: its manifest names it, its icons are there at their sizes, and chromium finds nothing missing', async () => {
  // In the browser's own profile: nothing is installed from a private window.
  const page = await browser.newPage();
  try {
    await page.goto(served.url + '?volume=0', { waitUntil: 'domcontentloaded' });
    await keptFiles(page);
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.deepEqual([manifest.name, manifest.short_name, manifest.display, manifest.display_override, manifest.orientation,
                      manifest.background_color, manifest.theme_color],
                     ['ABC Corner', 'ABC Corner', 'fullscreen', ['fullscreen', 'standalone'], 'landscape', '#000000', '#000000']);
    for (const icon of manifest.icons) {
      const file = path.join(site, icon.src.replace(/\?.*$/, ''));
      const { width, height } = readPng(file);
      assert.equal(`${width}x${height}`, icon.sizes, icon.src);
    }
    assert.deepEqual(manifest.icons.map(icon => `${icon.sizes} ${icon.purpose}`).sort(),
                     ['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable']);
    // A maskable icon fills its square: no corner is clear.
    const maskable = readPng(path.join(site, 'icon-maskable-512.png'));
    assert.deepEqual(Array.from(maskable.rgb.subarray(0, 3)), [0, 0, 170]);
  } finally {
    await page.close();
  }
  // And no file the page asks for is missing (a favicon, say).
  assert.deepEqual(served.requests.filter(request => request.status !== 200), []);
});

test('while the page loads a sign shows; the program and its pictures are fetched at once', async () => {
  await withFreshPage(async page => {
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
      downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    const sent = {}, done = {};
    session.on('Network.requestWillBeSent', event => { sent[new URL(event.request.url).pathname] = event.timestamp; });
    session.on('Network.loadingFinished', event => { done[event.requestId] = event.timestamp; });
    const finished = [];
    session.on('Network.responseReceived', event => finished.push(event.requestId));
    await page.goto(served.url + '?trace&volume=0', { waitUntil: 'domcontentloaded' });
    const loading = await peek(page, () => ({ sign: !document.getElementById('loading').hidden,
                                              program: window.abcPage !== undefined }));
    assert.deepEqual(loading, { sign: true, program: false });
    await atTheMenu(page);
    assert.equal(await peek(page, () => document.getElementById('loading').hidden), true, 'gone once the program runs');
    // Each of the three goes out before any of them has come in.
    const firstDone = Math.min(...Object.values(done).filter(t => t > sent['/abc-corner.js']));
    for (const name of ['/abc-corner.js', '/abc-corner.wasm', '/abc-corner.data'])
      assert.ok(sent[name] < firstDone, `${name} asked for at ${sent[name]}, a file came in at ${firstDone}`);
  });
});

test('a page whose program cannot load says so in plain words, and how to serve it', async () => {
  const cases = [
    { name: 'without its .wasm', remove: /^abc-corner\.wasm/ },
    { name: 'without its pictures', remove: /^abc-corner\.data/ },
    { name: 'without its script', remove: /^abc-corner\.js/ },
    { name: 'opened as a file', remove: null, file: true },
  ];
  for (const { name, remove, file } of cases) {
    const folder = siteCopy();
    if (remove) for (const each of fs.readdirSync(folder)) if (remove.test(each)) fs.rmSync(path.join(folder, each));
    const own = await serveFolder(folder);
    try {
      await withFreshPage(async page => {
        await page.goto(file ? 'file://' + path.join(folder, 'index.html') : own.url, { waitUntil: 'domcontentloaded' });
        const said = await peekUntil(page, 20000, () => !document.getElementById('failed').hidden &&
                                     document.getElementById('failed').innerText);
        assert.match(said, /could not load/, name);
        assert.match(said, /make web-serve/, name);
        assert.match(said, file ? /opened as a file/ : /could not all be fetched/, name);
        assert.equal(await peek(page, () => document.getElementById('loading').hidden), true, `${name}: no sign loading on`);
      });
    } finally {
      own.server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }
});

// Where the page shows its picture and its controls, in CSS pixels.
const placesShown = page => peek(page, () => {
  const view = document.getElementById('view');
  const rect = id => { const r = document.querySelector(id).getBoundingClientRect();
                       return { x: r.left, y: r.top, w: r.width, h: r.height }; };
  const controls = document.getElementById('controls');
  return { box: window.abcPage.shownPicture(view.clientWidth, view.clientHeight),
           controls: [rect('#full-screen'), rect('#cards summary')], hint: document.getElementById('turn-hint').hidden ? null : rect('#turn-hint'),
           faded: controls.classList.contains('faded'), shown: getComputedStyle(controls).pointerEvents !== 'none' };
});
const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

test('the controls sit beside the picture where there is room, and over it only on a 4:3 screen, fading there', async () => {
  const Screens = [
    { name: 'a phone held sideways', viewport: { width: 915, height: 412, hasTouch: true, isMobile: true }, beside: true },
    { name: 'a 16:9 window', viewport: { width: 1280, height: 720 }, beside: true },
    { name: 'a phone held upright', viewport: { width: 412, height: 915, hasTouch: true, isMobile: true }, beside: true, hint: true },
    { name: 'a 4:3 screen', viewport: { width: 800, height: 600 }, beside: false },
  ];
  for (const { name, viewport, beside, hint } of Screens) {
    await withFreshPage(async page => {
      await page.goto(served.url + '?trace&volume=0', { waitUntil: 'domcontentloaded' });
      await atTheMenu(page);
      const placed = await placesShown(page);
      const box = { x: placed.box.x, y: placed.box.y, w: placed.box.w, h: placed.box.h };
      assert.equal(placed.controls.some(control => overlaps(control, box)), !beside, `${name}: ${JSON.stringify(placed)}`);
      for (const control of placed.controls)
        assert.ok(control.x >= 0 && control.y >= 0 && control.x + control.w <= viewport.width, `${name}: on the screen`);
      assert.equal(placed.hint !== null, hint === true, `${name}: the hint to turn the device`);
      if (placed.hint) assert.ok(!overlaps(placed.hint, box) && placed.hint.y >= box.y + box.h, `${name}: the hint below the picture`);
      if (beside) {
        assert.equal(placed.faded, false, name);
        return;
      }
      // Over the picture they go after a few seconds without the pointer near, and come back.
      assert.equal(placed.faded, false, `${name}: shown at first`);
      await peekUntil(page, 6000, () => document.getElementById('controls').classList.contains('faded'));
      assert.equal((await placesShown(page)).shown, false, `${name}: a faded control takes no tap`);
      const button = placed.controls[0];
      await page.mouse.move(button.x - 20, button.y + button.h + 20);
      const back = await placesShown(page);
      assert.deepEqual([back.faded, back.shown], [false, true], `${name}: back with the pointer near`);
    }, { viewport });
  }
});

test('full screen on a phone asks for landscape where the browser lets it; not on a desktop', async () => {
  const setUp = () => {
    window.locked = [];
    Element.prototype.requestFullscreen = function() { return Promise.resolve(); };
    screen.orientation.lock = function(orientation) { window.locked.push(orientation); return Promise.resolve(); };
  };
  for (const [viewport, expected] of [[{ width: 915, height: 412, hasTouch: true, isMobile: true }, ['landscape']],
                                      [{ width: 1280, height: 720 }, []]]) {
    await withFreshPage(async page => {
      await page.goto(served.url + '?trace&volume=0', { waitUntil: 'domcontentloaded' });
      await atTheMenu(page);
      await page.click('#full-screen');
      await peekUntil(page, 2000, () => true);
      assert.deepEqual(await peek(page, () => window.locked), expected, JSON.stringify(viewport));
    }, { viewport, setUp });
  }
});

test('on a touch screen the goodbye page says to tap, and a tap there plays again', async () => {
  await withFreshPage(async page => {
    await page.goto(served.url + '?trace&volume=0', { waitUntil: 'domcontentloaded' });
    await atTheMenu(page);
    await page.keyboard.press('Equal');  // the menu's quick exit
    await peekUntil(page, 10000, () => !document.getElementById('goodbye').hidden);
    assert.equal(await peek(page, () => document.getElementById('goodbye').innerText.split('\n')[1]),
                 'Tap or press a key to play again.');
    await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), page.touchscreen.tap(400, 200)]);
    await atTheMenu(page);
  }, { viewport: { width: 915, height: 412, hasTouch: true, isMobile: true } });
  await withFreshPage(async page => {
    await page.goto(served.url + '?trace&volume=0', { waitUntil: 'domcontentloaded' });
    await atTheMenu(page);
    await page.keyboard.press('Equal');
    await peekUntil(page, 10000, () => !document.getElementById('goodbye').hidden);
    assert.equal(await peek(page, () => document.getElementById('goodbye').innerText.split('\n')[1]),
                 'Press a key to play again.');
  });
});

test('the site\'s server sends a file\'s compressed copy where the browser takes it, and the file itself otherwise', async () => {
  const http = require('node:http');
  const zlib = require('node:zlib');
  const get = (name, acceptEncoding) => new Promise((resolve, reject) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    const { hostname, port } = new URL(served.url);
    http.get({ hostname, port, path: '/' + name, headers }, response => {
      const parts = [];
      response.on('data', part => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, encoding: response.headers['content-encoding'] || null,
                                         type: response.headers['content-type'], body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
  const wasm = fs.readFileSync(path.join(site, 'abc-corner.wasm'));
  const decoded = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };
  for (const [accept, expected] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['br;q=0, gzip', 'gzip'],
                                    ['identity', null], [undefined, null], ['BR', 'br']]) {
    const got = await get('abc-corner.wasm?v=anything', accept);
    assert.deepEqual([got.status, got.encoding, got.type], [200, expected, 'application/wasm'], `Accept-Encoding: ${accept}`);
    assert.ok((expected ? decoded[expected](got.body) : got.body).equals(wasm), `Accept-Encoding: ${accept}`);
  }
  // The favicon where a browser asks without being told: an icon file of the favicon's PNG.
  const icon = await get('favicon.ico', 'br');
  assert.deepEqual([icon.status, icon.type, icon.body.readUInt16LE(2), icon.body.readUInt16LE(4), icon.body[6]],
                   [200, 'image/x-icon', 1, 1, 32]);
  assert.ok(icon.body.subarray(22).equals(fs.readFileSync(path.join(site, 'favicon.png'))));
  // A PNG has no copies; nothing outside the folder is served (the web build beside it has a
  // CMakeCache.txt).
  assert.equal((await get('icon-192.png', 'br')).encoding, null);
  assert.ok(fs.existsSync(path.join(site, '..', 'CMakeCache.txt')));
  for (const outside of ['../CMakeCache.txt', '%2e%2e/CMakeCache.txt', '..%2fCMakeCache.txt', 'nothing.js'])
    assert.equal((await get(outside, 'br')).status, 404, outside);
});

test('the note that the form is printing, with its link to save it, sits beside the picture too', async () => {
  for (const viewport of [{ width: 915, height: 412, hasTouch: true, isMobile: true }, { width: 412, height: 915, hasTouch: true, isMobile: true }]) {
    await withFreshPage(async page => {
      await page.goto(served.url + '?trace&volume=0', { waitUntil: 'domcontentloaded' });
      await atTheMenu(page);
      // The order form, answered Y.
      await page.keyboard.press('KeyP');
      await peekUntil(page, 10000, () => window.abcPage.state.trace.filter(line => / wait$/.test(line)).length >= 2);
      await page.keyboard.press('KeyY');
      await peekUntil(page, 10000, () => !document.getElementById('print-bar').hidden);
      const placed = await peek(page, () => {
        const view = document.getElementById('view');
        const r = document.getElementById('print-save').getBoundingClientRect();
        return { box: window.abcPage.shownPicture(view.clientWidth, view.clientHeight),
                 link: { x: r.left, y: r.top, w: r.width, h: r.height } };
      });
      assert.ok(!overlaps(placed.link, placed.box), JSON.stringify(placed));
      assert.ok(placed.link.x >= 0 && placed.link.x + placed.link.w <= viewport.width && placed.link.y + placed.link.h <= viewport.height,
                `on the screen: ${JSON.stringify(placed)}`);
    }, { viewport, setUp: () => { window.print = () => {}; } });
  }
});
