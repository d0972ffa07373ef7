// A probe, not a test: how long the page's main thread works at a stretch while the computer
// plays Hard against Hard on a slow phone (the CPU slowed down by Chromium's throttling).
//   node tests/web/frames-probe.mjs --root build/web [--slowdown 4] [--seconds 60] [--seed 3]
// Prints one JSON line: the longest main-thread task and the longest gap between two frames,
// how many of each passed 50 ms, the frames drawn and the turns played meanwhile.
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../platform/web/serve.mjs';
import { launchPhone, Phone } from './phone.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
};
const root = path.resolve(option('--root', path.join(here, '../../build/web')));
const slowdown = Number(option('--slowdown', '4'));
const seconds = Number(option('--seconds', '60'));
const seed = Number(option('--seed', '3'));
const BattleScene = 6;

const work = mkdtempSync(path.join(os.tmpdir(), 'ha-frames-probe-'));
const server = await serve(root, { port: 0 });
const browser = await launchPhone(path.join(work, 'profile'));
try {
  const phone = new Phone(browser);
  await phone.open();
  await phone.load(`http://127.0.0.1:${server.address().port}/?autoplay&seed=${seed}&level=hard`);
  await phone.waitForScene(BattleScene, 20000);
  const cdp = await phone.page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  const turnsBefore = phone.lines.filter((line) => line.startsWith('battle saved at turn')).length;
  // Main-thread tasks of more than 50 ms, as the browser reports them.
  await phone.page.evaluate(() => {
    window.haLongTasks = [];
    new PerformanceObserver((list) => { for (const entry of list.getEntries()) window.haLongTasks.push(entry.duration); })
      .observe({ entryTypes: ['longtask'] });
  });
  const frames = await phone.frameTimes(seconds * 1000);
  const tasks = await phone.page.evaluate(() => window.haLongTasks);
  const figures = { longestTaskMs: Number(Math.max(0, ...tasks).toFixed(1)), tasksOver50Ms: tasks.length,
                    longestFrameGapMs: frames.worstMs, frameGapsOver50Ms: frames.over50Ms, frames: frames.frames };
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const turns = phone.lines.filter((line) => line.startsWith('battle saved at turn')).length - turnsBefore;
  const searches = phone.lines.filter((line) => line.startsWith('the search elsewhere failed')).length;
  console.log(JSON.stringify({ slowdown, seconds, seed, ...figures, turns, searchesFailedElsewhere: searches,
                               errors: phone.errors.length }));
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
