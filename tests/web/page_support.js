// What the browser tests share: the page served from this machine, the system's chromium,
// the harness's runs of the same keys, and PNG shots read back as pixels.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync } = require('node:child_process');

const { serveFolder } = require('../../tools/web-serve');

// The options for Debian's chromium, headless, with a profile of its own.
function chromiumArgs(profile) {
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                '--window-size=800,600'];
  args.push('--autoplay-policy=no-user-gesture-required');
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// The pixels of an 8-bit RGB or RGBA PNG without interlacing, as { width, height, rgb }.
function readPng(file) {
  const bytes = fs.readFileSync(file);
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error(`${file}: not 8-bit RGB`);
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (value + predicted) & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i)
    for (let k = 0; k < 3; ++k) rgb[i * 3 + k] = pixels[i * channels + k];
  return { width, height, rgb };
}

// The CRC-32 of PNG chunks (zlib's own is not in every Node.js).
function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? (crc >>> 1) ^ 0xedb88320 : crc >>> 1;
  }
  return ~crc >>> 0;
}

// An 8-bit RGBA PNG of width x height, each pixel [r, g, b, a] from colourAt(x, y).
function writePng(file, width, height, colourAt) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) Buffer.from(colourAt(x, y)).copy(raw, y * (width * 4 + 1) + 1 + x * 4);
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                                        chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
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

module.exports = { serveFolder, chromiumArgs, readPng, writePng, runHarness, speakerParts };
