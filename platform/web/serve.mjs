// Serves a folder over HTTP for the browser build: `make web-serve` and the browser tests; it
// passes the page's requests for an online room on to the room service.
// Only files inside the folder are served; every answer says "check again" so a new build is
// seen, with a tag so an unchanged file costs no download. A file that build-web kept
// compressed beside itself (FILE.br, FILE.gz) goes compressed to a browser that accepts it.
import http, { createServer } from 'node:http';
import https from 'node:https';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.svg': 'image/svg+xml',
};

const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The compressed twin to send for `accepted` (the request's Accept-Encoding), if one is there.
async function compressedTwin(file, accepted) {
  const names = new Set(String(accepted || '').split(',').map((part) => part.split(';')[0].trim().toLowerCase()));
  for (const [encoding, suffix] of ENCODINGS) {
    if (!names.has(encoding)) continue;
    const stat = await fs.stat(file + suffix).catch(() => null);
    if (stat && stat.isFile()) return { encoding, file: file + suffix, stat };
  }
  return null;
}

// Answers requests with the files under `root`.
export function filesOf(root) {
  const base = path.resolve(root);
  return async (request, response) => {
    try {
      const url = new URL(request.url, 'http://localhost');
      let file = path.normalize(path.join(base, decodeURIComponent(url.pathname)));
      if (file !== base && !file.startsWith(base + path.sep)) {
        response.writeHead(403).end();
        return;
      }
      let stat = await fs.stat(file).catch(() => null);
      if (stat && stat.isDirectory()) {
        file = path.join(file, 'index.html');
        stat = await fs.stat(file).catch(() => null);
      }
      if (!stat || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const twin = await compressedTwin(file, request.headers['accept-encoding']);
      const sent = twin || { file, stat };
      const tag = `"${sent.stat.size.toString(16)}-${Math.floor(sent.stat.mtimeMs).toString(16)}${twin ? '-' + twin.encoding : ''}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        Vary: 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      if (twin) headers['Content-Encoding'] = twin.encoding;
      headers['Content-Length'] = sent.stat.size;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') response.end();
      else createReadStream(sent.file).pipe(response);
    } catch {
      response.writeHead(400).end();
    }
  };
}

// The room service's two requests, passed on to `roomsUrl` (an http(s) origin) so the page asks
// its own host; anything else goes to `next`. Only these paths and methods go through, rebuilt
// from what was checked, so the server is no proxy to anywhere else.
const ROOM_REQUESTS = [/^\/rooms$/, /^\/rooms\/[A-Z2-9]{6}\/join$/];
const SIDES = ['humans', 'afoul'];
const MAX_ANSWER = 16384;

// A POST to the room service that names the host the page asked (the service answers a server
// listening everywhere as that host, which is how a phone finds it).
function passOn(url, host) {
  return new Promise((resolve, reject) => {
    const asking = (url.protocol === 'https:' ? https : http).request(url, {
      method: 'POST', headers: host ? { host } : {}, timeout: 10000,
    }, (answer) => {
      const chunks = [];
      let size = 0;
      answer.on('data', (chunk) => {
        size += chunk.length;
        if (size > MAX_ANSWER) asking.destroy(new Error('its answer is too long'));
        else chunks.push(chunk);
      });
      answer.on('end', () => resolve({ status: answer.statusCode, body: Buffer.concat(chunks) }));
      answer.on('error', reject);
    });
    asking.on('timeout', () => asking.destroy(new Error('it did not answer within 10 s')));
    asking.on('error', reject);
    asking.end();
  });
}
export function withRooms(next, roomsUrl) {
  const target = new URL(roomsUrl);
  if (!['http:', 'https:'].includes(target.protocol) || target.pathname !== '/' || target.search || target.username)
    throw new Error(`the room service's address ${roomsUrl} is not an http(s) origin`);
  return async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (!url.pathname.startsWith('/rooms')) return next(request, response);
    const side = url.searchParams.get('side');
    const known = ROOM_REQUESTS.some((pattern) => pattern.test(url.pathname)) &&
                  (url.pathname !== '/rooms' || SIDES.includes(side));
    if (request.method !== 'POST' || !known) {
      response.writeHead(request.method === 'POST' ? 404 : 405, { 'Content-Type': 'text/plain' }).end('error unknown request\n');
      return;
    }
    const passed = new URL(url.pathname, target.origin);
    if (url.pathname === '/rooms') passed.searchParams.set('side', side);
    try {
      const answer = await passOn(passed, request.headers.host);
      response.writeHead(answer.status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' }).end(answer.body);
    } catch (error) {
      console.error(`web-serve: the room service at ${target.origin}: ${error.message}`);
      response.writeHead(502, { 'Content-Type': 'text/plain' }).end('error the room service cannot be reached\n');
    }
  };
}

// Starts serving `root` on host:port (port 0 picks a free one); resolves to the listening server.
// `handler` stands in for the plain files of `root` (the tests hold some back with it).
export function serve(root, { host = '127.0.0.1', port = 0, handler = filesOf(root) } = {}) {
  const server = createServer(handler);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const option = (name, fallback) => {
    const at = process.argv.indexOf(name);
    return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
  };
  const root = option('--root', 'build/web');
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  const rooms = option('--rooms', process.env.ROOMS_URL || 'http://127.0.0.1:8444');
  let handler;
  try {
    handler = withRooms(filesOf(root), rooms);
  } catch (error) {
    console.error(`web-serve: ${error.message}`);
    process.exit(2);
  }
  serve(root, { host, port, handler }).then((server) => {
    const { port: listening } = server.address();
    // Listening on every interface: the addresses a phone on the same network can open.
    const hosts = host === '0.0.0.0'
      ? Object.values(os.networkInterfaces()).flat().filter((net) => net && net.family === 'IPv4').map((net) => net.address)
      : [host];
    console.log(`Light and Ash: serving ${root} (Ctrl+C to stop), rooms through ${rooms}, at`);
    for (const name of hosts) console.log(`  http://${name}:${listening}/`);
  }, (error) => {
    console.error(`web-serve: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
  });
}
