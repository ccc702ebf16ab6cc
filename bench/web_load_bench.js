// How soon the page shows the splash: from navigation to the first frame of the splash in the
// canvas, against loading an empty page from the same server in the same browser, as a ratio.
// Real time here (no virtual time): the page's files are fetched, compiled and started.
//
// node web_load_bench.js WEB_BUILD
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');  // from NODE_PATH: the page tests' packages
const { serveFolder, chromiumArgs } = require('../tests/web/page_support');

const Rounds = 15;
// On the reference machine (15 cores) the splash must show within 300 ms, where an empty page
// loads in about 26 ms: the ratio allowed.
const AllowedRatio = 300 / 26;
// On a slow link (chromium's network emulation: 1.6 Mbit/s down, 150 ms round trips) a first
// visit must show the splash within 1.3 s, where an empty page loads in about 170 ms under the
// same emulation on the reference machine.
const SlowLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const SlowRounds = 5;
const AllowedSlowRatio = 1300 / 170;

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
  const webBuild = path.resolve(process.argv[2], 'site');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-bench-'));
  for (const name of fs.readdirSync(webBuild)) {
    const file = path.join(webBuild, name);
    if (fs.statSync(file).isFile()) fs.copyFileSync(file, path.join(folder, name));
  }
  fs.writeFileSync(path.join(folder, 'empty.html'), '<!doctype html><title>empty</title>');
  const served = await serveFolder(folder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'abc-web-profile-'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args: chromiumArgs(profile) });
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  // The time of the first frame that shows the splash's last line (the notice in red, below the
  // middle), from the navigation's start.
  await page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
      put.call(this, image, ...rest);
      if (window.splashShownMs !== undefined) return;
      const data = image.data;
      for (let i = data.length / 2; i < data.length; i += 4)
        if (data[i] === 170 && data[i + 1] === 0 && data[i + 2] === 0) {
          window.splashShownMs = performance.now();
          return;
        }
    };
  });
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  // Every round a first visit: nothing from the page's service worker either.
  await session.send('Network.setBypassServiceWorker', { bypass: true });
  const measure = async (conditions, rounds) => {
    await session.send('Network.emulateNetworkConditions', conditions);
    const splash = [], empty = [];
    for (let round = 0; round < rounds; ++round) {
      await page.goto(served.url + 'empty.html', { waitUntil: 'load' });
      empty.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
      await page.goto(served.url + '?volume=0', { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => window.splashShownMs !== undefined, { polling: 5, timeout: 20000 });
      splash.push(await page.evaluate(() => window.splashShownMs));
    }
    return { splashMs: median(splash), emptyMs: median(empty) };
  };
  const near = await measure({ offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 }, Rounds);
  const slow = await measure(SlowLink, SlowRounds);
  await browser.close();
  served.server.close();
  fs.rmSync(folder, { recursive: true, force: true });
  fs.rmSync(profile, { recursive: true, force: true });

  const transfer = fs.readdirSync(webBuild).filter(n => /\.(html|js|wasm|data)$/.test(n))
    .reduce((sum, n) => sum + fs.statSync(path.join(webBuild, n)).size, 0);
  const compressed = fs.readdirSync(webBuild).filter(n => /\.(html|js|wasm|data)\.br$/.test(n) && !/card-maker|audio-output/.test(n))
    .reduce((sum, n) => sum + fs.statSync(path.join(webBuild, n)).size, 0);
  console.log(`page load to splash      ${near.splashMs.toFixed(1)} ms (median of ${Rounds})`);
  console.log(`empty page load          ${near.emptyMs.toFixed(1)} ms`);
  console.log(`on a slow link           ${slow.splashMs.toFixed(1)} ms to the splash, ${slow.emptyMs.toFixed(1)} ms ` +
              `for an empty page (median of ${SlowRounds})`);
  console.log(`page files               ${(transfer / 1024).toFixed(0)} KiB, ${(compressed / 1024).toFixed(0)} KiB sent compressed`);
  console.log(`\n${'measured'.padEnd(24)} ${'against'.padEnd(20)} ${'ratio'.padStart(8)} ${'allowed'.padStart(8)}`);
  let within = true;
  for (const [name, against, ratio, allowed] of [
    ['LoadToSplash', 'LoadEmptyPage', near.splashMs / near.emptyMs, AllowedRatio],
    ['SlowLinkLoadToSplash', 'SlowLinkEmptyPage', slow.splashMs / slow.emptyMs, AllowedSlowRatio]]) {
    const ok = ratio <= allowed;
    within = within && ok;
    console.log(`${name.padEnd(24)} ${against.padEnd(20)} ${ratio.toFixed(2).padStart(8)} ` +
                `${allowed.toFixed(2).padStart(8)}  ${ok ? 'ok' : 'OVER'}`);
  }
  process.exit(within ? 0 : 1);
})().catch(error => { console.error(error); process.exit(1); });
