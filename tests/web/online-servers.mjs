// What an online battle goes through, for a browser test: nats-server (JetStream, its WebSocket
// listener) trusting only the room service's players, and the room service, on free loopback
// ports, everything they keep in a folder of the test's own. As tools/online/serve runs them.
import { execFileSync, spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const service = path.join(here, '../../tools/online/room-service.mjs');

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function listening(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => { socket.destroy(); resolve(true); });
    socket.once('error', () => resolve(false));
  });
}

async function until(what, ready, seconds) {
  for (const started = Date.now(); Date.now() - started < seconds * 1000;) {
    if (await ready()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${what} was not ready within ${seconds} s`);
}

// Resolves to { natsUrl, websocketPort, roomsUrl, stop() }. The service names the WebSocket
// listener as the host each request reached, as it does for a server on every interface. A port taken between choosing it and
// the server's start (another test on the machine) makes the server fail: it is tried anew.
export async function startOnlineServers(folder) {
  execFileSync(process.execPath, [service, 'init', folder]);
  let nats = null, port = 0, websocketPort = 0;
  for (let attempt = 1; !nats; ++attempt) {
    [port, websocketPort] = [await freePort(), await freePort()];
    writeFileSync(path.join(folder, 'nats.conf'),
                  `host: "127.0.0.1"\nport: ${port}\njetstream { store_dir: "${path.join(folder, 'store')}" }\n` +
                  `websocket { host: "127.0.0.1", port: ${websocketPort}, no_tls: true }\ninclude "auth.conf"\n`);
    const started = spawn('nats-server', ['-c', path.join(folder, 'nats.conf')], { stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    started.stderr.on('data', (chunk) => { log += chunk; });
    let ended = false;
    started.once('exit', () => { ended = true; });
    try {
      await until('nats-server', async () => {
        if (ended) throw new Error(`nats-server ended: ${log.slice(-400)}`);
        return await listening(port) && await listening(websocketPort);
      }, 15);
      nats = started;
    } catch (error) {
      started.kill();
      if (attempt >= 3) throw error;
    }
  }
  const rooms = spawn(process.execPath, [service, 'serve', folder, '--port', '0', '--nats', `nats://127.0.0.1:${port}`,
                                          '--websocket', `ws://0.0.0.0:${websocketPort}`],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  let roomsUrl = '';
  rooms.stdout.on('data', (chunk) => {
    const said = /room service on (http:\/\/[\d.]+:\d+)/.exec(String(chunk));
    if (said) roomsUrl = said[1];
  });
  try {
    await until('the room service', () => roomsUrl !== '', 15);
  } catch (error) {
    rooms.kill();
    nats.kill();
    throw error;
  }
  const stopped = (child) => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
  return {
    natsUrl: `nats://127.0.0.1:${port}`, websocketPort, roomsUrl,
    stop: () => Promise.all([stopped(rooms), stopped(nats)]),
  };
}
