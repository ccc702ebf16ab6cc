// Makes the page's site folder: exactly the files a web server serves, each file the page
// fetches named with a version taken from its content, a service worker that keeps them all
// for playing offline, and beside each file that compresses a .br and a .gz copy.
//
//   node tools/make-web-site.js SITE FILE...
//
// SITE is made anew. The FILEs go in under their own names (favicon.png also as favicon.ico);
// three of them are templates:
// index.html, service-worker.js and manifest.webmanifest, in which @VERSION:name@ becomes the
// version of the file of that name and @BUILD@ the version of the whole site.
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const Templates = ['manifest.webmanifest', 'index.html', 'service-worker.js'];
// Files that are compressed already gain nothing from another compression.
const Compressed = /\.(png|ico|br|gz)$/;

const versionOf = bytes => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);

function fillIn(text, versions, name) {
  return text.replace(/@VERSION:([^@]+)@/g, (_, file) => {
    if (!(file in versions)) throw new Error(`${name} names ${file}, which is not in the site (or comes later)`);
    return versions[file];
  });
}

// The favicon as browsers ask for it without being told (/favicon.ico): an icon file holding
// the PNG as it is.
function iconFileOf(png) {
  const header = Buffer.alloc(22);
  header.writeUInt16LE(1, 2);                   // an icon
  header.writeUInt16LE(1, 4);                   // one image
  header.writeUInt8(png.readUInt32BE(16) & 0xff, 6);   // its width and height (from the PNG's
  header.writeUInt8(png.readUInt32BE(20) & 0xff, 7);   // header; 0 means 256)
  header.writeUInt16LE(1, 10);                  // colour planes
  header.writeUInt16LE(32, 12);                 // bits a pixel
  header.writeUInt32LE(png.length, 14);
  header.writeUInt32LE(header.length, 18);      // where the image starts
  return Buffer.concat([header, png]);
}

function makeSite(site, files) {
  const byName = new Map(files.map(file => [path.basename(file), file]));
  for (const template of Templates)
    if (!byName.has(template)) throw new Error(`the site needs ${template}`);
  fs.rmSync(site, { recursive: true, force: true });
  fs.mkdirSync(site, { recursive: true });

  const versions = {};
  const contents = new Map();
  for (const [name, file] of byName) {
    if (Templates.includes(name)) continue;
    const bytes = fs.readFileSync(file);
    contents.set(name, bytes);
    versions[name] = versionOf(bytes);
    if (name === 'favicon.png') {
      contents.set('favicon.ico', iconFileOf(bytes));
      versions['favicon.ico'] = versionOf(contents.get('favicon.ico'));
    }
  }
  // The manifest names the icons, the page names the manifest, and the service worker names
  // them all and the whole build.
  for (const name of Templates) {
    let text = fillIn(fs.readFileSync(byName.get(name), 'utf8'), versions, name);
    if (name === 'service-worker.js') {
      // The page itself is kept as ./, the address it is played at.
      const kept = Object.keys(versions).filter(file => file !== 'index.html').sort()
        .map(file => `${file}?v=${versions[file]}`);
      versions['@BUILD'] = versionOf(Object.keys(versions).sort().map(file => file + versions[file]).join('\n'));
      text = text.replace('@BUILD@', versions['@BUILD']).replace("'@FILES@'", kept.map(f => `'${f}'`).join(',\n  '));
    }
    const bytes = Buffer.from(text);
    contents.set(name, bytes);
    versions[name] = versionOf(bytes);
  }

  for (const [name, bytes] of contents) {
    fs.writeFileSync(path.join(site, name), bytes);
    if (Compressed.test(name)) continue;
    const brotli = zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
    const gzip = zlib.gzipSync(bytes, { level: zlib.constants.Z_BEST_COMPRESSION });
    // A copy no smaller than the file is of no use to anyone.
    if (brotli.length < bytes.length) fs.writeFileSync(path.join(site, name + '.br'), brotli);
    if (gzip.length < bytes.length) fs.writeFileSync(path.join(site, name + '.gz'), gzip);
  }
}

module.exports = { makeSite };

if (require.main === module) {
  const [site, ...files] = process.argv.slice(2);
  if (!site || files.length === 0) {
    console.error('usage: node tools/make-web-site.js SITE FILE...');
    process.exit(2);
  }
  try {
    makeSite(site, files);
  } catch (error) {
    console.error(`make-web-site: ${error.message}`);
    process.exit(1);
  }
}
