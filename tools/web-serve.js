// Serves the page's site folder (build-web/site) on 127.0.0.1 only, for trying the page and
// for its tests, as a static host would: each file with its type, and its .br or .gz copy
// where there is one and the browser takes it.
//   node tools/web-serve.js SITE PORT
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const Types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ico': 'image/x-icon' };
// The compressed copies, the browser's first choice first.
const Encodings = [['br', '.br'], ['gzip', '.gz']];

const isFile = file => fs.existsSync(file) && fs.statSync(file).isFile();

// The encodings a request's Accept-Encoding takes (without q=0).
function accepted(header) {
  return (header || '').split(',').map(part => part.trim().split(';')).filter(([name, ...params]) =>
    name && !params.some(param => /^\s*q=0(\.0*)?\s*$/.test(param))).map(([name]) => name.trim().toLowerCase());
}

// Serves a folder's files (nothing outside it) on 127.0.0.1 at the port given, or a free one
// for 0; resolves to { server, url }. Each request is noted in requests, for the tests.
function serveFolder(folder, port = 0) {
  folder = path.resolve(folder);
  const requests = [];
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      name = '';
    }
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!name || !file.startsWith(folder + path.sep) || !isFile(file)) {
      requests.push({ url: request.url, status: 404 });
      response.writeHead(404);
      response.end();
      return;
    }
    const takes = accepted(request.headers['accept-encoding']);
    const copy = Encodings.find(([encoding, suffix]) => takes.includes(encoding) && isFile(file + suffix));
    const headers = { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
                      'Vary': 'Accept-Encoding', 'Cache-Control': 'no-cache' };
    const sent = copy ? file + copy[1] : file;
    if (copy) headers['Content-Encoding'] = copy[0];
    headers['Content-Length'] = fs.statSync(sent).size;
    requests.push({ url: request.url, status: 200, encoding: copy ? copy[0] : null, bytes: headers['Content-Length'] });
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(sent).pipe(response);
  });
  return new Promise(resolve => server.listen(port, '127.0.0.1', () =>
    resolve({ server, requests, url: `http://127.0.0.1:${server.address().port}/` })));
}

module.exports = { serveFolder, accepted };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node tools/web-serve.js SITE [PORT] (a folder with index.html: build-web/site)');
    process.exit(2);
  }
  serveFolder(folder, Number(port || 0)).then(({ url }) => console.log(`abc-corner: ${url} (Ctrl+C stops)`));
}
