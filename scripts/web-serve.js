#!/usr/bin/env node
// A small static server for the browser build, on the loopback address only:
//   node scripts/web-serve.js FOLDER [PORT]      (PORT 0 = any free port)
// Prints the address once it listens. Only files inside FOLDER are
// served; anything else, a hidden name or a name that climbs out of it, is a 404.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.jpg': 'image/jpeg',
};

function serve(folder, port, onListening) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    // Hidden names (the build's .obj folder among them) are not part of the site.
    if ((file !== root && !file.startsWith(root + path.sep)) || /(^|[\\/])\./.test(path.relative(root, file))) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(file).pipe(res);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(server, server.address().port));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2];
  const port = Number(process.argv[3] || 8000);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html'))) {
    console.error('web-serve: no index.html in ' + folder + '; run scripts/web-build.sh first');
    process.exit(2);
  }
  const server = serve(folder, port, (s, p) => console.log('web-serve: serving ' + folder + ' on http://127.0.0.1:' + p + '/'));
  server.on('error', (e) => {
    console.error('web-serve: cannot listen on 127.0.0.1:' + port + ' (' + e.message + ')');
    process.exit(1);
  });
}
