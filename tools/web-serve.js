// Serves a folder (the web build) on 127.0.0.1 only, for trying the page and for its tests.
//   node tools/web-serve.js FOLDER PORT
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const Types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// Serves a folder's files (nothing outside it) on 127.0.0.1 at the port given, or a free one
// for 0; resolves to { server, url }.
function serveFolder(folder, port = 0) {
  folder = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      name = '';
    }
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!name || !file.startsWith(folder + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(port, '127.0.0.1', () =>
    resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

module.exports = { serveFolder };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('usage: node tools/web-serve.js FOLDER [PORT] (a folder with index.html)');
    process.exit(2);
  }
  serveFolder(folder, Number(port || 0)).then(({ url }) => console.log(`abc-corner: ${url} (Ctrl+C stops)`));
}
