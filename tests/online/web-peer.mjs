// The page's online client (platform/web/online.mjs) run by Node, for a test of it against the
// desktop's: its seat comes as JSON on stdin (credentials never on a command line), it writes
// its lines, then prints what the room delivered, one "side:data@sequence" a line.
//   node --experimental-websocket web-peer.mjs < seat.json
import { openRoom } from '../../platform/web/online.mjs';
import * as nats from '../../platform/web/node_modules/nats.ws/esm/nats.js';

let input = '';
for await (const chunk of process.stdin) input += chunk;
const seat = JSON.parse(input);
const bounded = setTimeout(() => { console.error('web-peer: gave up after 20 s'); process.exit(3); }, 20000);
try {
    const room = await openRoom(nats, { url: seat.url, room: seat.room, fromSequence: seat.fromSequence || 1,
                                        credentials: seat.credentials, presenceSide: seat.side, heartbeatMs: 100 });
    for (const [id, data] of seat.writes) await room.publish(seat.side, id, data);
    let read = [];
    while (read.length < seat.expect) {
        read = read.concat(room.poll());
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
    for (const m of read) console.log(`${m.side}:${m.data}@${m.sequence}`);
    if (seat.hear) {
        for (let wait = 0; wait < 200 && !(room.secondsSinceHeard(seat.hear) >= 0); ++wait)
            await new Promise((resolve) => setTimeout(resolve, 10));
        console.log(room.secondsSinceHeard(seat.hear) >= 0 ? `heard ${seat.hear}` : `never heard ${seat.hear}`);
    }
    if (seat.forge) {
        try {
            await room.publish(seat.forge, 'forged-1', 'forged', 1500);
            console.log('forged write kept');
        } catch {
            console.log('forged write refused');
        }
    }
    await room.close();
    clearTimeout(bounded);
} catch (error) {
    console.error(`web-peer: ${error.message}`);
    process.exit(1);
}
