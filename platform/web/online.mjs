// The page's way to an online room: the stream, subjects and credentials of the desktop's
// NatsRoom, over the server's WebSocket listener. The NATS client module is handed in, so the
// page loads it only when a player goes online.
//
//   const room = await openRoom(nats, { url, room, fromSequence, replicas, credentials })
//   await room.publish(side, messageId, data)  → { duplicate }
//   room.poll()                                → [{ side, data, sequence, caughtUp }] since the last call
//   room.closed                                → resolves when the connection is gone for good (an Error if it failed)
//   room.secondsSinceHeard(side)               → seconds since that side's device said it is there
//   await room.close()
const NAME = /^[A-Za-z0-9]{1,32}$/;
const INBOX = /^[A-Za-z0-9_]+$/;
const DUPLICATE_WINDOW_NS = 10 * 60 * 1e9;
const ROOM_LIFETIME_NS = 24 * 3600 * 1e9;
const HEARTBEAT_NS = 1e9;
const TRIES = 3;

export async function openRoom(nats, { url, room, fromSequence = 1, replicas = 1, credentials = null,
                                        presenceSide = null, heartbeatMs = 2000 }) {
    // A room or side becomes part of a subject name, where a dot or a wildcard would reach other rooms.
    if (!NAME.test(room)) throw new Error('a room name is letters and digits only');
    const options = { servers: url.split(',').filter(Boolean), maxReconnectAttempts: -1, reconnectTimeWait: 250 };
    if (credentials) {
        if (!INBOX.test(credentials.inbox || '')) throw new Error('the credentials name no inbox of their own');
        options.authenticator = nats.jwtAuthenticator(credentials.jwt, new TextEncoder().encode(credentials.seed));
        // The player's permissions allow replies only under its own prefix.
        options.inboxPrefix = credentials.inbox;
    }
    const connection = await nats.connect(options);
    const stream = `HA_ROOM_${room}`;
    const subjects = `ha.room.${room}.*`;
    const retried = async (ask) => {
        for (let attempt = 1; ; ++attempt) {
            try { return await ask(); } catch (error) {
                if (attempt >= TRIES || !/TIMEOUT/i.test(String(error.code || error.message))) throw error;
            }
        }
    };
    const manager = await connection.jetstreamManager({ checkAPI: false });
    await retried(async () => {
        try {
            await manager.streams.add({
                name: stream, subjects: [subjects], storage: 'file', duplicate_window: DUPLICATE_WINDOW_NS,
                max_age: ROOM_LIFETIME_NS, num_replicas: replicas,
            });
        } catch (error) {
            // The other device made the room first, perhaps at the same moment (the server then
            // names either the name or the subjects as taken): its stream is the one to use.
            try { await manager.streams.info(stream); } catch { throw error; }
        }
    });
    const jetstream = connection.jetstream();
    const follow = nats.consumerOpts();
    follow.orderedConsumer();
    follow.bindStream(stream);
    follow.idleHeartbeat(HEARTBEAT_NS / 1e6);
    if (fromSequence > 1) follow.startSequence(fromSequence);
    else follow.deliverAll();
    const subscription = await retried(() => jetstream.subscribe(subjects, follow));
    const inbox = [];
    const decoder = new TextDecoder();
    (async () => {
        for await (const message of subscription) {
            inbox.push({ side: message.subject.slice(message.subject.lastIndexOf('.') + 1),
                         data: decoder.decode(message.data), sequence: message.seq, caughtUp: message.info.pending === 0 });
        }
    })().catch(() => {});
    // Presence is not kept: plain messages that say "here" while a device runs.
    const heard = new Map();
    let beat = null;
    if (presenceSide) {
        if (!NAME.test(presenceSide)) throw new Error('a side is letters and digits only');
        const presence = connection.subscribe(`ha.presence.${room}.*`);
        (async () => {
            for await (const message of presence) heard.set(message.subject.slice(message.subject.lastIndexOf('.') + 1), Date.now());
        })().catch(() => {});
        const here = () => connection.publish(`ha.presence.${room}.${presenceSide}`, new TextEncoder().encode('here'));
        here();
        beat = setInterval(here, Math.max(10, heartbeatMs));
    }
    return {
        closed: connection.closed(),
        secondsSinceHeard(side) { return heard.has(side) ? (Date.now() - heard.get(side)) / 1000 : -1; },
        async publish(side, messageId, data, patienceMs = 15000) {
            if (!NAME.test(side)) throw new Error('a side is letters and digits only');
            const deadline = Date.now() + patienceMs;
            for (let attempt = 1; ; ++attempt) {
                try {
                    const ack = await jetstream.publish(`ha.room.${room}.${side}`, new TextEncoder().encode(data),
                                                        { msgID: messageId, timeout: 2000 });
                    return { duplicate: ack.duplicate };
                } catch (error) {
                    // A cluster that lost a node takes a few seconds to elect another.
                    if (Date.now() >= deadline) throw error;
                    await new Promise((resolve) => setTimeout(resolve, Math.min(50 * attempt, 500)));
                }
            }
        },
        poll() { return inbox.splice(0, inbox.length); },
        async close() { if (beat) clearInterval(beat); subscription.unsubscribe(); await connection.close(); },
    };
}
