// A probe, not a test: what a first visit costs on a phone's network. A fresh browser profile
// opens the browser build through a throttled link and reports the bytes that travelled and the
// time until the main menu can be played (its first frame), and until the later packs are in;
// then what going online costs there: the online part of the page, a seat, the room opened.
//   node tests/web/first-visit.mjs [--root build/web] [--links 4:170,0.75:170]
// Each link is megabits per second down : milliseconds of latency.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { filesOf, serve, withRooms } from '../../platform/web/serve.mjs';
import { startOnlineServers } from './online-servers.mjs';
import { launchPhone, Phone } from './phone.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
};
const root = path.resolve(option('--root', path.join(here, '../../build/web')));
const links = option('--links', '4:170,0.75:170').split(',').map((link) => link.split(':').map(Number));

// Throttles one target (the page, or its service worker, which fetches on its own) and counts
// the bytes it receives.
async function throttle(session, megabits, latency, counter) {
  session.on('Network.loadingFinished', (event) => { counter.bytes += event.encodedDataLength; });
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline: false, latency, downloadThroughput: megabits * 1e6 / 8, uploadThroughput: megabits * 1e6 / 8 / 4,
  });
}

// Bytes on the wire (headers included, as compressed) of what finished before `until` ms.
function travelled(until) {
  return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
    .filter((entry) => entry.responseEnd <= until)
    .reduce((sum, entry) => sum + entry.transferSize, 0);
}

async function visit(address, megabits, latency) {
  const work = mkdtempSync(path.join(os.tmpdir(), 'ha-first-visit-'));
  const browser = await launchPhone(path.join(work, 'profile'));
  const counter = { bytes: 0 };
  try {
    browser.on('targetcreated', async (target) => {
      if (target.type() === 'service_worker') {
        await throttle(await target.createCDPSession(), megabits, latency, counter).catch(() => {});
      }
    });
    const phone = new Phone(browser);
    await phone.open();
    await throttle(await phone.page.createCDPSession(), megabits, latency, counter);
    await phone.page.goto(address, { waitUntil: 'load', timeout: 600000 });
    await phone.page.waitForFunction(() => window.haTimings.firstFrame, { timeout: 600000, polling: 20 });
    // Every target's bytes, the service worker's too (it may serve the page before the menu).
    const menuBytes = counter.bytes;
    // A build without later packs has everything once the menu is there.
    await phone.page.waitForFunction(() => !window.Module.haPacks ||
                                     window.Module.haPacks.names().every((name) => window.Module.haPacks.arrived(name)),
                                     { timeout: 900000, polling: 200 });
    // The service worker's install, which may still be fetching.
    await phone.page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
    const figures = await phone.page.evaluate((measure) => {
      const bytesUntil = new Function('until', `return (${measure})(until)`);
      const timings = window.haTimings;
      const packs = window.Module.haPacks ? window.Module.haPacks.names() : [];
      const lastPack = Math.max(timings.firstFrame, ...packs.map((name) => timings['pack:' + name]));
      return { menuMs: Math.round(timings.firstFrame), pageBytes: bytesUntil(timings.firstFrame), allPacksMs: Math.round(lastPack) };
    }, travelled.toString());
    const beforeOnline = counter.bytes;
    const online = await phone.page.evaluate(async () => {
      const started = performance.now();
      Module.haRoom.create('humans');
      while (Module.haRoom.state() === 'opening' && performance.now() - started < 120000)
        await new Promise((resolve) => setTimeout(resolve, 10));
      return { state: Module.haRoom.state(), problem: Module.haRoom.problem(), ms: Math.round(performance.now() - started) };
    });
    if (online.state !== 'open') throw new Error(`going online failed: ${online.problem}`);
    // Less than the page itself saw means the count was taken late: the page's own figure holds.
    return { ...figures, menuBytes: Math.max(menuBytes, figures.pageBytes), allBytes: beforeOnline,
             onlineMs: online.ms, onlineBytes: counter.bytes - beforeOnline };
  } finally {
    await browser.close();
    rmSync(work, { recursive: true, force: true });
  }
}

const serversFolder = mkdtempSync(path.join(os.tmpdir(), 'ha-first-visit-servers-'));
const servers = await startOnlineServers(serversFolder);
const server = await serve(root, { handler: withRooms(filesOf(root), servers.roomsUrl) });
const address = `http://127.0.0.1:${server.address().port}/`;
try {
  for (const [megabits, latency] of links) {
    const figures = await visit(address, megabits, latency);
    console.log(`${megabits} Mbit/s, ${latency} ms: menu playable after ${(figures.menuMs / 1000).toFixed(1)} s and ` +
                `${(figures.menuBytes / 1e6).toFixed(2)} MB; every pack in after ${(figures.allPacksMs / 1000).toFixed(1)} s ` +
                `and ${(figures.allBytes / 1e6).toFixed(2)} MB; online after ${(figures.onlineMs / 1000).toFixed(1)} s more ` +
                `and ${(figures.onlineBytes / 1e3).toFixed(0)} KB`);
  }
} finally {
  server.close();
  server.closeAllConnections?.();
  await servers.stop();
  rmSync(serversFolder, { recursive: true, force: true });
}
