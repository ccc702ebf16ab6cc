// What the browser tests share: the page served from this machine, the system's chromium,
// the harness's runs of the same keys, and PNG shots read back as pixels.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { PNG } = require('pngjs');
const puppeteer = require('puppeteer-core');

const { serveFolder } = require('../../tools/web-serve');

const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// The options for Debian's chromium, headless, with a profile of its own, and the browser's
// own rule for sound: held back until the page is touched.
function chromiumArgs(profile) {
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--window-size=800,600'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// A test file's browser, as { served, browser, profile }: the site folder served from this
// machine, and Debian's chromium launched through puppeteer on a profile folder of its own, with
// chromiumArgs' flags and those in args; launch's other options go to puppeteer.launch over the
// usual ones. Where the start fails part way, what had started is stopped before the failure is
// thrown.
async function startChromium(site, { args = [], ...launch } = {}) {
  const started = {};
  try {
    started.served = await serveFolder(site);
    started.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-profile-'));
    started.browser = await puppeteer.launch({ executablePath: Chromium, headless: true,
                                               args: [...chromiumArgs(started.profile), ...args],
                                               protocolTimeout: 60000, ...launch });
  } catch (error) {
    await stopChromium(started);
    throw error;
  }
  return started;
}

// Closes what startChromium started (any part of it: the after() of a before() that failed).
async function stopChromium({ served, browser, profile }) {
  if (browser) await browser.close();
  if (served) served.server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
}

// The pixels of a PNG, as { width, height, rgb }.
function readPng(file) {
  const { width, height, data } = PNG.sync.read(fs.readFileSync(file));
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) data.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width, height, rgb };
}

// An 8-bit RGBA PNG of width x height, each pixel [r, g, b, a] from colourAt(x, y).
function writePng(file, width, height, colourAt) {
  const png = new PNG({ width, height });
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) Buffer.from(colourAt(x, y)).copy(png.data, (y * width + x) * 4);
  fs.writeFileSync(file, PNG.sync.write(png));
}

// Runs the program on the headless machine with a key script in its pictures folder: its
// shots (by name), its trace lines and what it printed.
function runHarness(program, pictures, keys, extraArgs = []) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-harness-'));
  const shots = path.join(scratch, 'shots');
  fs.mkdirSync(shots);
  const trace = path.join(scratch, 'trace');
  const printed = path.join(scratch, 'printed');
  const run = spawnSync(program, ['--headless', '--keys', keys, '--shots', shots, '--trace', trace,
                                  '--printer', printed, ...extraArgs], { cwd: pictures, encoding: 'latin1' });
  const result = {
    status: run.status,
    output: run.stdout,
    trace: fs.readFileSync(trace, 'latin1').split('\n').filter(line => line !== ''),
    printed: fs.existsSync(printed) ? fs.readFileSync(printed, 'latin1') : null,
    shots: {},
  };
  for (const name of fs.readdirSync(shots)) result.shots[name] = readPng(path.join(shots, name));
  fs.rmSync(scratch, { recursive: true, force: true });
  return result;
}

// Splits trace lines at each wait for a key: the speaker's changes of each part, each time
// counted from the part's first change (the page's start and its keys come at other times than
// the harness's; what is played between them must not).
function speakerParts(lines) {
  const parts = [[]];
  for (const line of lines) {
    const [time, what, ...rest] = line.split(' ');
    if (what === 'wait') parts.push([]);
    else if (what === 'sound' || what === 'nosound') parts[parts.length - 1].push({ time: Number(time), change: [what, ...rest].join(' ') });
  }
  return parts.map(part => part.map(event => `+${event.time - part[0].time} ${event.change}`));
}

// Looks at a page without touching it: puppeteer's own evaluate counts as a user's gesture,
// which would let the page's sound start. fn(...args) in the page, its value back.
const sessions = new WeakMap();
async function peek(page, fn, ...args) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const { result, exceptionDetails } = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
  return result.value;
}

// Waits until fn(...args) in the page is true, looking without touching it, for at most
// timeoutMs; its value.
async function peekUntil(page, timeoutMs, fn, ...args) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await peek(page, fn, ...args).catch(() => undefined);  // between pages, say
    if (value) return value;
    if (Date.now() > until) throw new Error(`not so within ${timeoutMs} ms: ${fn}`);
    await new Promise(resolve => setTimeout(resolve, 20));
  }
}

module.exports = { serveFolder, chromiumArgs, startChromium, stopChromium, readPng, writePng, runHarness, speakerParts, peek,
                   peekUntil };
