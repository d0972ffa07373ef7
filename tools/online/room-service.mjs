// The room service of online battles: it hands out room codes and, to each of the two players of
// a room, credentials the message server checks (a user signed by the service's account), which
// let that player read its own room and write only its own side. The server itself runs in
// operator mode and trusts nothing else; the service never talks to it.
//
//   node room-service.mjs init DIR            keys (kept in DIR, readable by the owner only) and
//                                             DIR/auth.conf for the server's configuration to include
//   node room-service.mjs serve DIR [--host H] [--port N] [--nats URLS] [--websocket URLS]
//
// HTTP, answers as "key value" lines:
//   POST /rooms?side=humans|afoul   a new room: its code, then the creator's credentials
//   POST /rooms/CODE/join           the other side's credentials; a room takes one joiner
// A seat names the message server too (`server` for native clients, `websocket` for the page:
// the --nats and --websocket lists, comma-separated), so a client needs the service's address
// only. A host 0.0.0.0 in them is answered as the host the request reached, which is how a
// phone on the same network finds a server that listens everywhere.
import { createAccount, createOperator, createUser, fromSeed } from '@nats-io/nkeys';
import { createHash, randomInt } from 'node:crypto';
import { chmodSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';

// Six symbols of 32, none that reads as another (no I, O, 0, 1): about 10^9 codes.
const ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const CODE_LENGTH = 6;
const SIDES = ['humans', 'afoul'];
// An unjoined code lapses; a player's credentials last as long as a room's stream does.
const CODE_LIFETIME_MS = 60 * 60 * 1000;
const CREDENTIAL_LIFETIME_S = 24 * 60 * 60;
const MAX_OPEN_ROOMS = 100000;

const text = (s) => new TextEncoder().encode(s);
const seedOf = (pair) => new TextDecoder().decode(pair.getSeed());

function base32(bytes) {
    const symbols = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
    let bits = 0, value = 0, out = '';
    for (const byte of bytes) {
        value = (value << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            out += symbols[(value >>> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits > 0) out += symbols[(value << (5 - bits)) & 31];
    return out;
}

// A NATS JWT: the claims, named by their own hash, signed by the issuer's key.
function signed(claims, issuer) {
    const body = { ...claims, jti: '', iat: Math.floor(Date.now() / 1000), iss: issuer.getPublicKey() };
    body.jti = base32(createHash('sha256').update(JSON.stringify(body)).digest());
    const part = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
    const head = part({ typ: 'JWT', alg: 'ed25519-nkey' }) + '.' + part(body);
    return head + '.' + Buffer.from(issuer.sign(text(head))).toString('base64url');
}

function keysPath(dir) { return join(dir, 'keys.json'); }

function init(dir) {
    if (!existsSync(keysPath(dir))) {
        const keys = { operator: seedOf(createOperator()), account: seedOf(createAccount()), system: seedOf(createAccount()) };
        writeFileSync(keysPath(dir), JSON.stringify(keys), { mode: 0o600 });
    }
    chmodSync(keysPath(dir), 0o600);
    const keys = JSON.parse(readFileSync(keysPath(dir), 'utf8'));
    const operator = fromSeed(text(keys.operator));
    const account = fromSeed(text(keys.account));
    // The server's own account for its internal traffic (JetStream needs one); no player is in it.
    const system = fromSeed(text(keys.system));
    const systemJwt = signed({ sub: system.getPublicKey(), name: 'system', nats: { type: 'account', version: 2 } }, operator);
    const operatorJwt = signed({
        sub: operator.getPublicKey(), name: 'ha', nats: { type: 'operator', system_account: system.getPublicKey(), version: 2 },
    }, operator);
    const accountJwt = signed({
        sub: account.getPublicKey(), name: 'rooms',
        nats: {
            // The rooms' streams share one account: its limits bound what all rooms may keep.
            limits: {
                subs: -1, data: -1, payload: 65536, imports: -1, exports: -1, wildcards: true, conn: -1, leaf: 0,
                mem_storage: 0, disk_storage: 1 << 30, streams: -1, consumer: -1,
            },
            default_permissions: { pub: { deny: ['>'] }, sub: { deny: ['>'] } },
            type: 'account', version: 2,
        },
    }, operator);
    writeFileSync(join(dir, 'auth.conf'),
        `operator: ${operatorJwt}\nsystem_account: ${system.getPublicKey()}\nresolver: MEMORY\n` +
        `resolver_preload: {\n  ${account.getPublicKey()}: ${accountJwt}\n  ${system.getPublicKey()}: ${systemJwt}\n}\n`);
}

// What one player of one room may do on the server: write its own side, read its room through
// its own inbox, make and follow the room's stream, say it is there and hear the other say so.
// Nothing of another room.
export function permissions(room, side) {
    const stream = `HA_ROOM_${room}`;
    const inbox = `_INBOX_${room}_${side}`;
    return {
        inbox,
        pub: [
            `ha.room.${room}.${side}`,
            `$JS.API.STREAM.CREATE.${stream}`, `$JS.API.STREAM.INFO.${stream}`,
            `$JS.API.CONSUMER.CREATE.${stream}`, `$JS.API.CONSUMER.CREATE.${stream}.>`,
            `$JS.API.CONSUMER.DELETE.${stream}.>`, `$JS.API.CONSUMER.INFO.${stream}.>`,
            `$JS.FC.${stream}.>`, `$JS.ACK.${stream}.>`,
            `ha.presence.${room}.${side}`,
        ],
        sub: [`${inbox}.>`, `ha.presence.${room}.*`],
    };
}

function credentials(account, room, side) {
    const user = createUser();
    const allowed = permissions(room, side);
    const jwt = signed({
        sub: user.getPublicKey(), name: `${room}-${side}`,
        exp: Math.floor(Date.now() / 1000) + CREDENTIAL_LIFETIME_S,
        nats: { pub: { allow: allowed.pub }, sub: { allow: allowed.sub }, subs: -1, data: -1, payload: -1, type: 'user', version: 2 },
    }, account);
    return { room, side, jwt, seed: seedOf(user), inbox: allowed.inbox };
}

// The server addresses as this request may reach them.
function reachable(urls, request) {
    const asked = new URL(`http://${request.headers.host || 'localhost'}`).hostname;
    return urls.split(',').map((url) => url.replace('://0.0.0.0', `://${asked}`)).join(',');
}

function serve(dir, host, port, natsUrls, webSocketUrls) {
    const keys = JSON.parse(readFileSync(keysPath(dir), 'utf8'));
    const account = fromSeed(text(keys.account));
    const open = new Map(); // code → { side taken, made at }
    const newCode = () => {
        for (let attempt = 0; attempt < 100; ++attempt) {
            let code = '';
            for (let i = 0; i < CODE_LENGTH; ++i) code += ALPHABET[randomInt(ALPHABET.length)];
            if (!open.has(code)) return code;
        }
        return null;
    };
    const lapse = () => {
        const now = Date.now();
        for (const [code, room] of open) if (now - room.made > CODE_LIFETIME_MS) open.delete(code);
    };
    const server = createServer((request, response) => {
        // The page that asks is served from another port or host.
        const headers = { 'Content-Type': 'text/plain; charset=utf-8', 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' };
        const answer = (status, body) => { response.writeHead(status, headers); response.end(body); };
        if (request.method === 'OPTIONS') {
            response.writeHead(204, { ...headers, 'Access-Control-Allow-Methods': 'POST' });
            return response.end();
        }
        const url = new URL(request.url, 'http://room-service');
        const lines = (o) => Object.entries(o).map(([k, v]) => `${k} ${v}`).join('\n') + '\n';
        const servers = () => ({
            ...(natsUrls ? { server: reachable(natsUrls, request) } : {}),
            ...(webSocketUrls ? { websocket: reachable(webSocketUrls, request) } : {}),
        });
        if (request.method !== 'POST') return answer(405, 'error only POST\n');
        lapse();
        if (url.pathname === '/rooms') {
            const side = url.searchParams.get('side');
            if (!SIDES.includes(side)) return answer(400, 'error the side is humans or afoul\n');
            if (open.size >= MAX_OPEN_ROOMS) return answer(503, 'error too many open rooms\n');
            const code = newCode();
            if (!code) return answer(503, 'error no free room code\n');
            open.set(code, { side, made: Date.now() });
            return answer(201, lines({ ...credentials(account, code, side), ...servers() }));
        }
        const join = /^\/rooms\/([A-Z2-9]{6})\/join$/.exec(url.pathname);
        if (join) {
            const room = open.get(join[1]);
            if (!room) return answer(404, 'error no room has this code, or it is full\n');
            // The code is spent: from here the room lives on its two players' credentials.
            open.delete(join[1]);
            return answer(200, lines({ ...credentials(account, join[1], SIDES.find((s) => s !== room.side)), ...servers() }));
        }
        answer(404, 'error unknown request\n');
    });
    server.listen(port, host, () => {
        const address = server.address();
        // The test that started the service reads its port from this line.
        console.log(`room service on http://${address.address}:${address.port}`);
    });
    const stop = () => server.close(() => process.exit(0));
    process.on('SIGTERM', stop);
    process.on('SIGINT', stop);
}

const [command, dir, ...rest] = process.argv.slice(2);
const option = (name, fallback) => {
    const at = rest.indexOf(name);
    return at >= 0 && rest[at + 1] !== undefined ? rest[at + 1] : fallback;
};
if (command === 'init' && dir) init(dir);
else if (command === 'serve' && dir) {
    serve(dir, option('--host', '127.0.0.1'), Number(option('--port', '8444')), option('--nats', ''), option('--websocket', ''));
}
else {
    console.error('usage: room-service.mjs init DIR | serve DIR [--host H] [--port N] [--nats URLS] [--websocket URLS]');
    process.exit(2);
}
