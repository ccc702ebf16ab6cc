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
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { serveFolder, chromiumArgs, runHarness, readPng, peek, peekUntil } = require('./page_support');

const [webBuild, program, pictures] = process.argv.slice(2).map(p => path.resolve(p));
const site = path.join(webBuild, 'site');
const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';

let served, browser, profile;

before(async () => {
  served = await serveFolder(site);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-profile-'));
  browser = await puppeteer.launch({ executablePath: Chromium, headless: true, args: chromiumArgs(profile),
                                     protocolTimeout: 60000 });
});

after(async () => {
  if (browser) await browser.close();
  if (served) served.server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A page in a browser context of its own, one never touched before (so that the browser holds
// its sound back), with setUp run in the page before anything of its own; closed after use.
async function withFreshPage(use, { viewport = { width: 800, height: 600 }, setUp } = {}) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    if (setUp) await page.evaluateOnNewDocument(setUp);
    return await use(page);
  } finally {
    await context.close();
  }
}

const traceSoFar = page => peek(page, () => window.abcPage && window.abcPage.state.trace);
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
