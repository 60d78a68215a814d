// Serves the browser build on 127.0.0.1 only.
//   node web/serve.mjs [--port N] [--root DIR]...
// Files are looked up in each root in turn. Port 0 picks a free port. The
// address is printed as one line, "Skyloop: http://127.0.0.1:PORT/", once
// the server listens. Answers are gzip-compressed when the browser accepts
// it, as a real host would, so the page's transfer sizes are the real ones.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

export function parseArguments(argv) {
  const options = { port: 8080, roots: [] };
  for (let i = 0; i < argv.length; ++i) {
    const flag = argv[i];
    const value = argv[i + 1];
    if (flag === '--port' && value !== undefined && /^\d+$/.test(value) && Number(value) < 65536) {
      options.port = Number(value);
      ++i;
    } else if (flag === '--root' && value !== undefined) {
      options.roots.push(resolve(value));
      ++i;
    } else {
      throw new Error(`serve: bad argument "${flag}" (use --port N and --root DIR)`);
    }
  }
  if (options.roots.length === 0) throw new Error('serve: give at least one --root DIR');
  return options;
}

// The file under one of the roots that a request path names, or null.
async function find(roots, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  for (const root of roots) {
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) return null;  // outside the roots
    try {
      const info = await stat(file);
      if (info.isFile()) return { file, info };
    } catch {
      // not in this root
    }
  }
  return null;
}

export function startServer({ port, roots }) {
  const zipped = new Map();  // file -> {mtimeMs, body}
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const found = await find(roots, request.url || '/');
    if (!found) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[extname(found.file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    let body = await readFile(found.file);
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      let cached = zipped.get(found.file);
      if (!cached || cached.mtimeMs !== found.info.mtimeMs) {
        cached = { mtimeMs: found.info.mtimeMs, body: gzipSync(body, { level: 9 }) };
        zipped.set(found.file, cached);
      }
      body = cached.body;
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const address = `http://127.0.0.1:${server.address().port}/`;
      resolvePromise({ server, address });
    });
  });
}

const isMain = process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname);
if (isMain) {
  try {
    const { address } = await startServer(parseArguments(process.argv.slice(2)));
    console.log(`Skyloop: ${address}`);
  } catch (e) {
    console.error(e.message);
    process.exit(2);
  }
}
