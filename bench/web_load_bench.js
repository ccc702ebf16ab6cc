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
  const splash = [], empty = [];
  for (let round = 0; round < Rounds; ++round) {
    await page.goto(served.url + 'empty.html', { waitUntil: 'load' });
    empty.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd));
    await page.goto(served.url + '?volume=0', { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.splashShownMs !== undefined, { polling: 5, timeout: 10000 });
    splash.push(await page.evaluate(() => window.splashShownMs));
  }
  await browser.close();
  served.server.close();
  fs.rmSync(folder, { recursive: true, force: true });
  fs.rmSync(profile, { recursive: true, force: true });

  const splashMs = median(splash), emptyMs = median(empty), ratio = splashMs / emptyMs;
  const transfer = fs.readdirSync(webBuild).filter(n => /\.(html|js|wasm|data)$/.test(n))
    .reduce((sum, n) => sum + fs.statSync(path.join(webBuild, n)).size, 0);
  console.log(`page load to splash      ${splashMs.toFixed(1)} ms (median of ${Rounds})`);
  console.log(`empty page load          ${emptyMs.toFixed(1)} ms`);
  console.log(`page files               ${(transfer / 1024).toFixed(0)} KiB`);
  console.log(`\n${'measured'.padEnd(24)} ${'against'.padEnd(20)} ${'ratio'.padStart(8)} ${'allowed'.padStart(8)}`);
  const within = ratio <= AllowedRatio;
  console.log(`${'LoadToSplash'.padEnd(24)} ${'LoadEmptyPage'.padEnd(20)} ${ratio.toFixed(2).padStart(8)} ` +
              `${AllowedRatio.toFixed(2).padStart(8)}  ${within ? 'ok' : 'OVER'}`);
  process.exit(within ? 0 : 1);
})().catch(error => { console.error(error); process.exit(1); });
