// The page's audio output, in real time in Debian's chromium (headless) with the browser's own
// rule for sound: each note of the menu's chime heard for exactly its program time, at the
// speaker's pitch. It measures to the sample, so it runs with nothing beside it.
//
// node audio_test.js WEB_BUILD PROGRAM PICTURES
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { startChromium, stopChromium, speakerParts, peekUntil } = require('./page_support');

const [webBuild, program] = process.argv.slice(2).map(p => path.resolve(p));
const site = path.join(webBuild, 'site');

let served, browser, profile;

before(async () => {
  ({ served, browser, profile } = await startChromium(site));
});

after(() => stopChromium({ served, browser, profile }));

test('the page\'s audio output plays the chime\'s notes for exactly their program time, at the speaker\'s pitch', async () => {
  // In real time: the page's own trace says when each change was stamped (a late wake-up may
  // lengthen a note here, as on the window), and the output must place each at its sample.
  // A browser context of its own: one the page has never been touched in, so that the browser
  // holds its sound back.
  const context = await browser.createBrowserContext();
  const listening = await context.newPage();
  try {
    // With ?trace the page keeps what it hands its audio output; the browser holds sound back
    // until the page's first tap.
    await listening.goto(served.url + '?trace', { waitUntil: 'domcontentloaded' });
    await peekUntil(listening, 20000, () => !document.getElementById('tap-to-play').hidden);
    await listening.click('#tap-to-play button');
    await listening.waitForFunction(() => window.abcPage && window.abcPage.state.trace &&
                                    window.abcPage.state.trace.some(line => / wait$/.test(line)), { polling: 20, timeout: 20000 });
    // The output trails program time by its latency (80 ms): wait for that much more to be played.
    await listening.waitForFunction(() => window.abcPage.state.audio.heard.length * 1024 >= 48000 * 0.3,
                                    { polling: 20, timeout: 10000 });
    await new Promise(resolve => setTimeout(resolve, 300));
    const samples = await listening.evaluate(() => {
      const heard = window.abcPage.state.audio.heard;
      const all = new Float32Array(heard.reduce((n, b) => n + b.length, 0));
      let at = 0;
      for (const b of heard) { all.set(b, at); at += b.length; }
      let text = '';
      const bytes = new Uint8Array(all.buffer);
      for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      return btoa(text);
    });
    const file = path.join(profile, 'heard.f32');
    fs.writeFileSync(file, Buffer.from(samples, 'base64'));
    const analysed = spawnSync(path.join(path.dirname(program), 'audio-analyze'), [file], { encoding: 'utf8' });
    assert.equal(analysed.status, 0, analysed.stderr);
    const tones = analysed.stdout.trim().split('\n').map(line => line.trim().split(/\s+/)).map(f => ({
      start: Number(f[0]), samples: Number(f[1]), hz: Number(f[6]) }));
    // The chime as the page stamped it: each note's length in program time, and its pitch.
    const stamped = await listening.evaluate(() => window.abcPage.state.trace);
    const chime = speakerParts(stamped)[0].map(line => line.split(' '));
    const expected = [];
    for (let i = 0; i + 1 < chime.length; ++i)
      if (chime[i][1] === 'sound' && Number(chime[i + 1][0].slice(1)) > Number(chime[i][0].slice(1)))
        expected.push({ ms: Number(chime[i + 1][0].slice(1)) - Number(chime[i][0].slice(1)), hz: Number(chime[i][2]) });
    assert.equal(tones.length, expected.length, analysed.stdout);
    tones.forEach((tone, k) => {
      assert.ok(Math.abs(tone.samples - expected[k].ms * 48) <= 1, `note ${k + 1}: ${tone.samples} samples`);
      assert.ok(Math.abs(tone.hz - 1193182 / Math.floor(1193182 / expected[k].hz)) < 0.5, `note ${k + 1}: ${tone.hz} Hz`);
      if (k > 0) assert.ok(Math.abs(tone.start - (tones[k - 1].start + tones[k - 1].samples)) <= 1, 'one note right after the other');
    });
    // What the page says it handed its output is what was heard: each note's pitch from the
    // sample it began at (the wave's edges trail by a few samples).
    const { pitches, output } = await listening.evaluate(() => window.abcPage.state.audio);
    assert.equal(output, 'AudioWorklet');
    const sounding = pitches.filter((pitch, k) => pitch.hz !== 0 && k + 1 < pitches.length && pitches[k + 1].at > pitch.at);
    assert.deepEqual(sounding.map(pitch => pitch.hz), expected.map(note => note.hz));
    sounding.forEach((pitch, k) => assert.ok(Math.abs(tones[k].start - pitch.at) <= 20,
                                             `note ${k + 1} handed at ${pitch.at}, heard from ${tones[k].start}`));
  } finally {
    await context.close();
  }
});
