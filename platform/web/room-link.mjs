// The page's seat in an online room, loaded only when a player goes online: it asks the room
// service for a seat, keeps the seat's credentials encrypted for a reload, opens the room
// (online.mjs over the NATS client) and sends this side's lines in order. Nothing here blocks
// the game: each call starts the work and the frame reads `state` and `poll()`.
import { openRoom } from './online.mjs';
import * as nats from './nats.js';

const SIDES = ['humans', 'afoul'];
const CODE = /^[A-Z2-9]{6}$/;
const CREDENTIAL_FIELDS = ['jwt', 'seed', 'inbox'];
const DEFAULT_WEBSOCKET_PORT = 8443;

// The room service's "key value" lines, or its "error why".
function fields(text) {
    const answer = {};
    for (const line of text.split('\n')) {
        const space = line.indexOf(' ');
        if (space > 0) answer[line.slice(0, space)] = line.slice(space + 1);
    }
    return answer;
}

// The server's WebSocket addresses: those the service names (a cluster's nodes, comma-separated),
// or the default port on the page's own host.
function websocketUrls(named) {
    if (named && named.split(',').every((url) => /^wss?:\/\/[^\s,]+$/.test(url))) return named;
    if (named) console.warn(`online: the room service names no WebSocket address the page can open: ${named}`);
    return `${location.protocol === 'https:' ? 'wss:' : 'ws:'}//${location.hostname}:${DEFAULT_WEBSOCKET_PORT}`;
}

// A seat kept across reloads, never in the clear: AES-GCM under a key the browser will not hand
// out (not extractable), stored with the ciphertext in `seats` (the page's IndexedDB store).
async function sealed(seat) {
    const key = await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']);
    const iv = crypto.getRandomValues(new Uint8Array(12));
    const ciphertext = await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, new TextEncoder().encode(JSON.stringify(seat)));
    return { key, iv, ciphertext };
}

async function opened(record) {
    const plain = await crypto.subtle.decrypt({ name: 'AES-GCM', iv: record.iv }, record.key, record.ciphertext);
    return JSON.parse(new TextDecoder().decode(plain));
}

// seats: { get(), put(record), remove() } (promises); serviceUrl: the room service's address
// ('' for the page's own host, where the page's server passes /rooms on).
export function createLink({ seats, serviceUrl }) {
    let room = null;
    let seat = null;
    // Bumped by every Create, Join, Rejoin and Leave: what an older one finishes late is dropped.
    let attempt = 0;
    const outbox = [];
    let sending = false;
    const link = { state: 'idle', problem: '', room: '', side: '' };

    const fail = (why) => {
        link.state = 'failed';
        link.problem = why;
        console.error(`online: ${why}`);
    };

    async function ask(path) {
        let response;
        try {
            response = await fetch(`${serviceUrl}${path}`, { method: 'POST', cache: 'no-store' });
        } catch {
            throw new Error('the room service cannot be reached');
        }
        const answer = fields(await response.text());
        if (!response.ok) throw new Error(answer.error || `the room service answered ${response.status}`);
        if (!CODE.test(answer.room || '') || !SIDES.includes(answer.side) || CREDENTIAL_FIELDS.some((name) => !answer[name]))
            throw new Error('the room service answered without a seat');
        return { room: answer.room, side: answer.side, url: websocketUrls(answer.websocket),
                 credentials: Object.fromEntries(CREDENTIAL_FIELDS.map((name) => [name, answer[name]])) };
    }

    async function enter(mine, fromSequence) {
        const opening = await openRoom(nats, { url: seat.url, room: seat.room, fromSequence, credentials: seat.credentials,
                                               presenceSide: seat.side });
        if (mine !== attempt) {
            await opening.close().catch(() => {});
            return;
        }
        room = opening;
        link.state = 'open';
        // The client reconnects by itself; it gives up only when the server turns this seat away.
        opening.closed.then((error) => {
            if (mine === attempt) fail(`the room closed${error ? ': ' + (error.message || error) : ''}`);
        });
        send();
    }

    // Starts `work` as the link's one current attempt; its failure is the link's.
    function begin(work) {
        const mine = ++attempt;
        closeRoom();
        outbox.length = 0;
        link.state = 'opening';
        link.problem = '';
        work(mine).catch((error) => { if (mine === attempt) fail(error.message || String(error)); });
    }

    function closeRoom() {
        if (room) room.close().catch(() => {});
        room = null;
    }

    function seated(mine, given) {
        if (mine !== attempt) return false;
        seat = given;
        link.room = seat.room;
        link.side = seat.side;
        return true;
    }

    async function seatAndEnter(mine, path) {
        const given = await ask(path);
        if (!seated(mine, given)) return;
        // Kept before the room opens: a tab killed from here on still comes back to this seat.
        try {
            await seats.put(await sealed(given));
        } catch (error) {
            console.warn(`online: the seat is not kept for a reload: ${error.message || error}`);
        }
        await enter(mine, 1);
    }

    // One line at a time, each until the server keeps it (online.mjs tries again for a while).
    async function send() {
        if (sending || !room) return;
        sending = true;
        const mine = attempt;
        try {
            while (outbox.length && room && mine === attempt) {
                const [id, data] = outbox[0];
                await room.publish(seat.side, id, data);
                outbox.shift();
            }
        } catch (error) {
            if (mine === attempt) fail(`a line was not kept by the server: ${error.message || error}`);
        } finally {
            sending = false;
        }
    }

    return Object.assign(link, {
        create(side) {
            if (!SIDES.includes(side)) return fail('the side is humans or afoul');
            begin((mine) => seatAndEnter(mine, `/rooms?side=${side}`));
        },
        join(typed) {
            const code = String(typed).replace(/\s+/g, '').toUpperCase();
            if (!CODE.test(code)) return fail('a room code is six letters and digits');
            begin((mine) => seatAndEnter(mine, `/rooms/${code}/join`));
        },
        rejoin(fromSequence) {
            begin(async (mine) => {
                const record = await seats.get();
                if (!record) throw new Error('no seat is kept to rejoin');
                let kept;
                try {
                    kept = await opened(record);
                } catch {
                    throw new Error('the kept seat cannot be read');
                }
                if (!seated(mine, kept)) return;
                await enter(mine, Math.max(1, Number(fromSequence) || 1));
            });
        },
        // The room closed here, the seat still kept: a rejoin comes back to it.
        close() {
            ++attempt;
            closeRoom();
            outbox.length = 0;
            seat = null;
            Object.assign(link, { state: 'idle', problem: '', room: '', side: '' });
        },
        leave() {
            link.close();
            return seats.remove().catch((error) => console.warn(`online: the kept seat stays: ${error.message || error}`));
        },
        publish(id, data) {
            if (link.state === 'failed' || link.state === 'idle') return;
            outbox.push([id, data]);
            send();
        },
        poll() { return room ? room.poll() : []; },
        secondsSinceHeard(side) { return room ? room.secondsSinceHeard(side) : -1; },
    });
}
