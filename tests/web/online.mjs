// Online play in the browser build, against a real message server and room service started
// here on free loopback ports: the page's own server passing on only the room requests, the
// online part loaded only when a player goes online, a room's lines both ways with another
// device, the seat kept sealed across a reload and forgotten on leaving, and the invitation link.
// Last, a whole match by touch against the native headless device.
//   node tests/web/online.mjs --root build/web --battle build/bin/ha-online-battle [--figures FILE]
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { filesOf, serve, withRooms } from '../../platform/web/serve.mjs';
import { startOnlineServers } from './online-servers.mjs';
import { At, cellCentre, H, openPhone, Scene } from './phone.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
};
const root = path.resolve(option('--root', path.join(here, '../../build/web')));
const figuresFile = option('--figures', '');
const nativeDevice = path.resolve(option('--battle', path.join(here, '../../build/bin/ha-online-battle')));
const ONLINE_FILES = ['room-link.mjs', 'online.mjs', 'nats.js'];

const work = mkdtempSync(path.join(os.tmpdir(), 'ha-web-online-'));
const figures = {};
let servers, server, address, browser, phone, peerContext, peer;
// Bytes of each file the page's server sent (as compressed when it was).
const sent = new Map();
function counted(handler) {
  return (request, response) => {
    const file = new URL(request.url, 'http://localhost').pathname.slice(1);
    for (const method of ['write', 'end']) {
      const original = response[method].bind(response);
      response[method] = (chunk, ...rest) => {
        if (chunk && typeof chunk !== 'function') sent.set(file, (sent.get(file) || 0) + Buffer.byteLength(chunk));
        return original(chunk, ...rest);
      };
    }
    return handler(request, response);
  };
}
const onlineBytes = () => ONLINE_FILES.reduce((sum, file) => sum + (sent.get(file) || 0), 0);

// The page's room link (room.js), as the game calls it.
const room = (method, ...args) => phone.page.evaluate((name, values) => Module.haRoom[name](...values), method, args);
const roomState = () => phone.page.evaluate(() => ({ state: Module.haRoom.state(), problem: Module.haRoom.problem() }));
async function waitForState(wanted, timeout = 15000) {
  await phone.waitFor((state) => ['failed', state].includes(Module.haRoom.state()), timeout, wanted);
  const now = await roomState();
  assert.equal(now.state, wanted, `the link is ${now.state}: ${now.problem}`);
}
// The page's messages, polled until `count` have come, as "side:data@sequence".
async function pollUntil(count, timeout = 10000) {
  return phone.page.evaluate(async (wanted, patience) => {
    const seen = [];
    for (const end = Date.now() + patience; seen.length < wanted && Date.now() < end;) {
      const batch = Module.haRoom.poll().split('\n');
      for (let i = 0; i + 1 < batch.length; i += 2) {
        const [side, sequence, caughtUp] = batch[i].split(' ');
        seen.push(`${side}:${batch[i + 1]}@${sequence}${caughtUp === '1' ? '.' : ''}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    return seen;
  }, count, timeout);
}

// The other device: the page's online client in a browser context of its own (no shared storage),
// seated by the room service directly, as a second player's device would be.
async function seatPeer(code) {
  const answer = await fetch(`${servers.roomsUrl}/rooms/${code}/join`, { method: 'POST' });
  const lines = Object.fromEntries((await answer.text()).trim().split('\n').map((line) => line.split(/ (.*)/s).slice(0, 2)));
  assert.equal(answer.status, 200, lines.error);
  peerContext = await browser.createBrowserContext();
  peer = await peerContext.newPage();
  await peer.goto(`${address}packs.json`);
  await peer.evaluate(async (seat, websocketPort) => {
    const [{ openRoom }, nats] = await Promise.all([import('/online.mjs'), import('/nats.js')]);
    window.peerRoom = await openRoom(nats, { url: `ws://127.0.0.1:${websocketPort}`, room: seat.room, presenceSide: seat.side,
                                             heartbeatMs: 200, credentials: { jwt: seat.jwt, seed: seat.seed, inbox: seat.inbox } });
    window.peerSeen = [];
    setInterval(() => {
      for (const m of window.peerRoom.poll()) window.peerSeen.push(`${m.side}:${m.data}@${m.sequence}`);
    }, 20);
  }, lines, servers.websocketPort);
  return lines;
}
const peerSees = (count) => peer.waitForFunction((n) => window.peerSeen.length >= n, { timeout: 10000, polling: 30 }, count)
  .then(() => peer.evaluate(() => window.peerSeen));

describe('online play in a phone\'s browser', { concurrency: false }, () => {
  before(async () => {
    mkdirSync(path.join(work, 'servers'));
    servers = await startOnlineServers(path.join(work, 'servers'));
    server = await serve(root, { handler: counted(withRooms(filesOf(root), servers.roomsUrl)) });
    address = `http://127.0.0.1:${server.address().port}/`;
    ({ browser, phone } = await openPhone(path.join(work, 'profile')));
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
    if (servers) await servers.stop();
    if (figuresFile) writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
    rmSync(work, { recursive: true, force: true });
  });

  it('passes only the room service\'s own requests on to it', async () => {
    const cases = [
      ['GET', 'rooms?side=humans', 405, /unknown request/],
      ['POST', 'rooms?side=dragons', 404, /unknown request/],
      ['POST', 'rooms/ABC/join', 404, /unknown request/],
      ['POST', 'rooms/ABCDEF/join/../../keys.json', 404, /unknown request|not found/],
      ['POST', 'roomsX', 404, /unknown request/],
      // Asked of the service itself, which knows no such room.
      ['POST', 'rooms/ABCDEF/join', 404, /no room has this code/],
    ];
    for (const [method, request, status, body] of cases) {
      const answer = await fetch(address + request, { method });
      assert.equal(answer.status, status, `${method} /${request}`);
      assert.match(await answer.text(), body, `${method} /${request}`);
    }
    // Asked for by a phone that reached this machine by another name: the seat names the
    // message server by that name too.
    const made = await new Promise((resolve, reject) => {
      const asking = http.request({ host: '127.0.0.1', port: server.address().port, path: '/rooms?side=afoul', method: 'POST',
                                    headers: { host: 'phone-network.test:8080' } }, (answer) => {
        let body = '';
        answer.on('data', (chunk) => { body += chunk; });
        answer.on('end', () => resolve({ status: answer.statusCode, body }));
      });
      asking.on('error', reject);
      asking.end();
    });
    assert.equal(made.status, 201);
    assert.match(made.body, /^room [A-Z2-9]{6}\nside afoul\n/);
    assert.match(made.body, new RegExp(`\nwebsocket ws://phone-network\\.test:${servers.websocketPort}\n`));
  });

  it('loads nothing of online play before a player goes online, then makes a room', async () => {
    await phone.load(address);
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    const loaded = () => phone.page.evaluate((files) => performance.getEntriesByType('resource')
      .filter((entry) => files.some((file) => entry.name.endsWith('/' + file))).map((entry) => entry.name), ONLINE_FILES);
    assert.deepEqual(await loaded(), []);
    assert.equal(onlineBytes(), 0);
    const cached = await phone.page.evaluate(async () => {
      const names = [];
      for (const key of await caches.keys()) for (const request of await (await caches.open(key)).keys()) names.push(request.url);
      return names;
    });
    assert.ok(cached.length > 0 && !cached.some((url) => ONLINE_FILES.some((file) => url.endsWith('/' + file))), cached.join(' '));
    assert.equal(await room('kept'), false);

    const started = Date.now();
    await room('create', 'humans');
    await waitForState('open');
    figures.goingOnlineMs = Date.now() - started;
    figures.goingOnlineBytes = onlineBytes();
    console.log(`going online: ${figures.goingOnlineMs} ms, ${figures.goingOnlineBytes} bytes of the online part`);
    assert.equal((await loaded()).length, ONLINE_FILES.length);
    assert.match(await room('room'), /^[A-Z2-9]{6}$/);
    assert.equal(await room('side'), 'humans');
    assert.equal(await room('kept'), true);
    assert.equal(await room('inviteLink'), `${address}#join=${await room('room')}`);
  });

  it('plays lines both ways with the other device, each once and in order, and hears it is there', async () => {
    const code = await room('room');
    await seatPeer(code);
    await room('publish', 'humans-1', 'h1 walk');
    await room('publish', 'humans-2', 'h2 strike');
    // Sent again after a reconnect: the server keeps it once.
    await room('publish', 'humans-1', 'h1 walk');
    await peer.evaluate(() => window.peerRoom.publish('afoul', 'afoul-1', 'a1 pass'));
    const expected = ['humans:h1 walk@1', 'humans:h2 strike@2', 'afoul:a1 pass@3'];
    assert.deepEqual((await pollUntil(3)).map((line) => line.replace(/\.$/, '')), expected);
    assert.deepEqual(await peerSees(3), expected);
    await phone.waitFor(() => Module.haRoom.secondsSinceHeard('afoul') >= 0, 5000);
    assert.ok(await room('secondsSinceHeard', 'afoul') < 5);
    assert.equal(await room('secondsSinceHeard', 'nobody'), -1);
  });

  it('keeps the seat sealed, and a reload rejoins the room and reads it again from the start', async () => {
    const code = await room('room');
    // The kept seat: a key the page cannot read out, and bytes that show none of the credentials.
    const kept = await phone.page.evaluate(() => new Promise((resolve, reject) => {
      const opening = indexedDB.open('ha-online');
      opening.onerror = () => reject(opening.error);
      opening.onsuccess = () => {
        const read = opening.result.transaction('seat').objectStore('seat').get('seat');
        read.onsuccess = async () => {
          const record = read.result;
          let exported = 'refused';
          try { await crypto.subtle.exportKey('raw', record.key); exported = 'exported'; } catch { /* as it should */ }
          const bytes = new Uint8Array(record.ciphertext);
          resolve({ extractable: record.key.extractable, exported, text: new TextDecoder('latin1').decode(bytes), size: bytes.length });
        };
      };
    }));
    assert.equal(kept.extractable, false);
    assert.equal(kept.exported, 'refused');
    assert.ok(kept.size > 200, `${kept.size} bytes sealed`);
    // A user's JWT starts "eyJ", its seed "SU"; the room's code would name the seat.
    for (const clear of ['eyJ', 'SUA', code, 'humans']) assert.ok(!kept.text.includes(clear), `the sealed seat shows ${clear}`);

    await phone.load(address);
    assert.equal(await room('kept'), true);
    await room('rejoin', 1);
    await waitForState('open');
    assert.equal(await room('room'), code);
    assert.equal(await room('side'), 'humans');
    const replayed = await pollUntil(3);
    assert.deepEqual(replayed, ['humans:h1 walk@1', 'humans:h2 strike@2', 'afoul:a1 pass@3.']);
    await room('publish', 'humans-3', 'h3 walk');
    assert.deepEqual((await peerSees(4)).slice(3), ['humans:h3 walk@4']);

    // From a later sequence: only what came after it.
    await phone.load(address);
    await room('rejoin', 4);
    await waitForState('open');
    assert.deepEqual(await pollUntil(1), ['humans:h3 walk@4.']);
  });

  it('refuses a third device the spent code, and leaving forgets the seat for good', async () => {
    const code = await room('room');
    await room('leave');
    assert.deepEqual(await roomState(), { state: 'idle', problem: '' });
    await room('join', code);
    await waitForState('failed');
    assert.match((await roomState()).problem, /no room has this code, or it is full/);
    await phone.load(address);
    assert.equal(await room('kept'), false);
    await room('rejoin', 1);
    await phone.waitFor(() => Module.haRoom.state() === 'failed', 5000);
    assert.match((await roomState()).problem, /no seat is kept/);
    await peerContext.close();
  });

  it('opens an invitation straight into joining its room, and drops the code from the address at once', async () => {
    const errorsBefore = phone.errors.length;
    const cases = [['#join=ABCDEF', 'ABCDEF'], ['#join=abcdef', 'ABCDEF'], ['#join=AB', ''], ['#join=ABCDEF&x', ''], ['', '']];
    for (const [index, [fragment, code]] of cases.entries()) {
      sent.clear();
      await phone.load(`${address}?seed=${index + 1}${fragment}`);
      assert.deepEqual(await phone.page.evaluate(() => [location.hash, location.search]), ['', `?seed=${index + 1}`], fragment);
      if (code) {
        // No room has this code: the game asked the service for it, and says so.
        await phone.waitForScene(Scene.OnlineWait);
        await phone.waitFor(() => Module.haRoom.state() === 'failed', 10000);
        assert.ok(sent.has(`rooms/${code}/join`), [...sent.keys()].join(' '));
        assert.match((await roomState()).problem, /no room has this code/);
      } else {
        await phone.waitSinceFirstFrame(1000);
        assert.equal(await phone.scene(), Scene.MainMenu, fragment);
        assert.ok(![...sent.keys()].some((file) => file.startsWith('rooms')), fragment);
      }
    }
    // Followed while the game is open: the browser changes only the fragment, the page stays,
    // and the code waits for the game to ask for it.
    const before = await phone.page.evaluate(() => window.haTimings.firstFrame);
    await phone.page.goto(`${address}?seed=${cases.length}#join=QRSTUV`);
    await phone.waitFor(() => location.hash === '', 2000);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(await phone.page.evaluate(() => [location.search, window.haTimings.firstFrame, Module.haInvitedCode]),
                     [`?seed=${cases.length}`, before, 'QRSTUV']);
    // The main menu's back key would have left the game.
    assert.deepEqual(await phone.page.evaluate(() => [Module._ha_web_scene(), window.haTimings.failed || 0]), [Scene.MainMenu, 0],
                     'the step in the history was taken for the back key');
    // What the failed joins logged, and nothing else.
    assert.deepEqual(phone.errors.slice(errorsBefore).filter((line) => !/no room has this code|404/.test(line)), []);
  });

  it('hands the invitation to the share sheet, or to the clipboard where the sheet fails or is missing', async () => {
    const cases = [
      // [the share sheet: missing, answers, or fails with, the clipboard there, tells it went, where it went]
      ['answers', true, true, ['share']],
      ['NotAllowedError', true, true, ['share', 'clipboard']],
      ['AbortError', true, true, ['share']],
      ['missing', true, true, ['clipboard']],
      ['missing', false, false, []],
    ];
    for (const [sheet, clipboard, told, went] of cases) {
      const seen = await phone.page.evaluate(async (how, withClipboard) => {
        const went = [];
        const stand = (name, value) => Object.defineProperty(navigator, name, { value, configurable: true });
        stand('share', how === 'missing' ? undefined : (data) => {
          went.push('share');
          if (data.text !== 'join me') went.push('wrong text');
          return how === 'answers' ? Promise.resolve() : Promise.reject(new DOMException('no', how));
        });
        stand('clipboard', withClipboard ? { writeText: (text) => { went.push(text === 'join me' ? 'clipboard' : 'wrong text'); return Promise.resolve(); } }
                                         : undefined);
        const told = Module.haRoom.share('join me');
        await new Promise((resolve) => setTimeout(resolve, 50));
        return { told, went };
      }, sheet, clipboard);
      assert.deepEqual(seen, { told, went }, `${sheet}, clipboard ${clipboard}`);
    }
    await phone.load(address);
  });

  it('plays the native device by touch, comes back into the battle after a reload, and both agree', async () => {
    // The native device makes the room and plays the afoul; it claims the win once the page has
    // been away 25 s, and prints the battle's fingerprint then.
    const native = spawn(nativeDevice, ['--service', servers.roomsUrl, '--role', 'make', '--side', 'afoul', '--seed', '11',
                                        '--think-ms', '200', '--claim-after', '25'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    native.stdout.on('data', (chunk) => { said += chunk; });
    native.stderr.on('data', (chunk) => { said += chunk; });
    const ended = new Promise((resolve) => native.once('exit', resolve));
    const nativeSays = async (pattern, seconds) => {
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await new Promise((resolve) => setTimeout(resolve, 50)))
        if (pattern.test(said)) return pattern.exec(said);
      throw new Error(`the native device never said ${pattern} in ${seconds} s: ${said.slice(-1500)}`);
    };
    // One turn of the page's side: its being walks to a lit cell, then the next button passes.
    const playTurn = async () => {
      const { cell } = await phone.waitFor(() => Module._ha_web_moveable_cell() >= 0 && { cell: Module._ha_web_moveable_cell() },
                                           30000);
      await phone.tapDesign(...cellCentre(cell >> 4, cell & 15));
      await phone.waitFor((taken) => Module._ha_web_cell_taken(taken) === 1, 5000, cell);
      if (await phone.page.evaluate(() => Module._ha_web_moveable_cell()) >= 0 ||
          await phone.page.evaluate(() => Module._ha_web_reachable_foe()) >= 0)
        await phone.tapDesign(320 - 0.22 * 640, H - 0.07 * 960);
      await phone.waitFor(() => Module._ha_web_moveable_cell() < 0, 5000);
    };
    try {
      const [, code] = await nativeSays(/^room ([A-Z2-9]{6})$/m, 15);
      await phone.load(address);
      const errorsBefore = phone.errors.length;
      await phone.tapMenu('online');
      await phone.waitForScene(Scene.Online);
      await phone.tapDesign(...At.onlineJoin);
      await phone.waitForScene(Scene.OnlineJoin);
      await phone.typeCode(code);
      await phone.tapDesign(...At.joinCode);
      await phone.waitForScene(Scene.Battle, 20000);
      for (let turn = 0; turn < 3; ++turn) await playTurn();

      // A reload in the middle of the battle: Continue comes back into it, its turns played again.
      await phone.waitForStored();
      await phone.load(address);
      assert.equal(await room('kept'), true);
      await phone.tapMenu('continue');
      await phone.waitForScene(Scene.Battle, 20000);
      for (let turn = 0; turn < 3; ++turn) await playTurn();

      // On the page's turn, both devices stand where the native one will stop: the page goes,
      // the native device claims the win after its patience and prints where the battle was.
      await phone.waitFor(() => Module._ha_web_moveable_cell() >= 0, 30000);
      const fingerprint = await phone.page.evaluate(() => Module.ccall('ha_web_fingerprint', 'string', [], []));
      assert.match(fingerprint, /^[0-9a-f]{16}$/);
      assert.deepEqual(phone.errors.slice(errorsBefore), []);
      await phone.page.goto('about:blank');
      const end = await nativeSays(/^end claimed winner afoul turns \d+ fingerprint ([0-9a-f]{16}) status (\w+)/m, 60);
      assert.equal(`${end[1]} ${end[2]}`, `${fingerprint} playing`, said);
      assert.equal(await ended, 0, said);
    } finally {
      if (native.exitCode === null) native.kill();
    }
  });
});
