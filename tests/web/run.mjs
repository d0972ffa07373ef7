// The browser build in Debian's headless Chromium with a phone's screen and touch: loading,
// drawing, taps through to a battle, saves across reloads, offline start and the back gesture.
//   node tests/web/run.mjs --root build/web --native build/bin/ha-game [--figures FILE]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serve } from '../../platform/web/serve.mjs';
import { launchPhone, Phone } from './phone.mjs';
import { meanDifference, readPng, scaleTo } from './pictures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
};
const root = path.resolve(option('--root', path.join(here, '../../build/web')));
const native = path.resolve(option('--native', path.join(here, '../../build/bin/ha-game')));
const figuresFile = option('--figures', '');

// Scene ids of the game's screens.
const Scene = { MainMenu: 0, Skirmish: 1, Battle: 6, Settings: 9, Campaign: 10, Briefing: 13 };
// Where the game draws its buttons, in design units (640 x 960, origin top left).
const At = {
  firstMission: [126, 280], fight: [480, 902],
  random: [370, 684], humansPerson: [266, 240], afoulPerson: [266, 384], humansHard: [550, 240], afoulHard: [550, 384],
  russian: [280, 530], english: [384, 530],
};
// The board: 7 x 9 cells of 88 units, its bottom-left corner 11.52 units right of the screen's
// left edge and 135.36 above its bottom.
const cellCentre = (column, row) => [11.52 + (column + 0.5) * 88, 960 - (135.36 + (row + 0.5) * 88)];

// The main menu's buttons stand higher when a saved battle adds "Continue" above them.
async function tapMenu(button) {
  const resumable = await phone.page.evaluate(() => Module.FS.analyzePath('/data/battle.sav').exists);
  const heights = resumable ? { continue: 0.29, campaign: 0.13, skirmish: -0.03, settings: -0.19 }
                            : { campaign: 0.25, skirmish: 0.05, settings: -0.15 };
  assert.ok(button in heights, `no ${button} button on the main menu`);
  await phone.tapDesign(173, 480 - heights[button] * 960);
}

// From the main menu: the quick game with the two controllers chosen, then "Random", which draws
// armies, kings and map and goes straight into the battle.
async function startRandomBattle(humans, afoul) {
  await tapMenu('skirmish');
  await phone.waitForScene(Scene.Skirmish);
  await phone.tapDesign(...humans);
  await phone.tapDesign(...afoul);
  await phone.tapDesign(...At.random);
  await phone.waitForScene(Scene.Battle);
}

const work = mkdtempSync(path.join(os.tmpdir(), 'ha-web-test-'));
const figures = {};
let server;
let browser;
let phone;
let address;

async function startServer(port = 0) {
  server = await serve(root, { port });
  address = `http://127.0.0.1:${server.address().port}/`;
}

describe('the game in a phone\'s browser', { concurrency: false }, () => {
  before(async () => {
    await startServer();
    browser = await launchPhone(path.join(work, 'profile'));
    phone = new Phone(browser);
    await phone.open();
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
    if (figuresFile) writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
    rmSync(work, { recursive: true, force: true });
  });

  it('loads without a console error and shows its first frame within 3 s', async () => {
    await phone.load(address);
    const timings = await phone.timings();
    figures.firstFrameMs = Math.round(timings.firstFrame);
    assert.ok(timings.firstFrame < 3000, `first frame ${timings.firstFrame} ms after navigation`);
    assert.equal(await phone.scene(), Scene.MainMenu);
    const canvas = await phone.canvasSize();
    // Drawn at the device's pixel ratio, so text is sharp.
    assert.ok(canvas.width >= 412 * 2.625 - 1 && canvas.height >= 915 * 2.625 - 1, JSON.stringify(canvas));
    assert.deepEqual(phone.errors, []);
  });

  it('draws the main menu as the desktop build does', async () => {
    // The same frame: both shown the menu for 1.5 s, before its background first changes.
    const nativePicture = path.join(work, 'native.png');
    execFileSync(native, ['--headless', '--frames', '90', '--data', path.join(work, 'native-data'),
                          '--screenshot', nativePicture], { env: { ...process.env, SDL_AUDIODRIVER: 'dummy', LANG: 'en_US.UTF-8' }, stdio: 'ignore' });
    await phone.waitSinceFirstFrame(1500);
    const inBrowser = await phone.gamePicture();
    const difference = meanDifference(scaleTo(inBrowser, 640, 960), scaleTo(readPng(nativePicture), 640, 960));
    figures.menuDifference = Number(difference.toFixed(2));
    // Measured 2-4 (of 255): smoothing differs between WebGL and the software renderer at the
    // pictures' edges and in text. A wrong layout, a missing picture or a wrong language costs
    // far more than 10.
    assert.ok(difference < 10, `mean difference ${difference.toFixed(2)} of 255 per channel`);
  });

  it('plays by touch: quick game, random battle, a move on the board', async () => {
    // A person plays each side.
    await startRandomBattle(At.humansPerson, At.afoulPerson);
    const { cell } = await phone.waitFor(() => Module._ha_web_moveable_cell() >= 0 && { cell: Module._ha_web_moveable_cell() }, 15000);
    assert.equal(await phone.page.evaluate((at) => Module._ha_web_cell_taken(at), cell), 0);
    await phone.tapDesign(...cellCentre(cell >> 4, cell & 15));
    // The being walks there.
    await phone.waitFor((taken) => Module._ha_web_cell_taken(taken) === 1, 5000, cell);
    assert.equal(await phone.scene(), Scene.Battle);
    figures.battleFrames = await phone.frameTimes(3000);
    assert.deepEqual(phone.errors, []);
  });

  it('arms the ability that reaches a tapped foe, and strikes with a second tap', async () => {
    await phone.load(address);
    await startRandomBattle(At.humansPerson, At.afoulPerson);
    // The first being whose abilities reach a foe; the others pass with the next button.
    let foe = -1;
    for (let turn = 0; turn < 14 && foe < 0; ++turn) {
      await phone.waitFor(() => Module._ha_web_moveable_cell() >= 0, 15000);
      foe = await phone.page.evaluate(() => Module._ha_web_reachable_foe());
      if (foe < 0) {
        await phone.tapDesign(320, 960 - 0.07 * 960);
        await phone.waitFor(() => Module._ha_web_moveable_cell() < 0, 5000);
      }
    }
    assert.ok(foe >= 0, 'no being reached a foe in fourteen turns');
    const board = () => phone.page.evaluate(() => Module._ha_web_board_state());
    const before = await board();
    assert.equal(await phone.page.evaluate(() => Module._ha_web_armed_slot()), -1);
    await phone.tapDesign(...cellCentre(foe >> 4, foe & 15));
    await phone.waitFor(() => Module._ha_web_armed_slot() >= 0, 3000);
    assert.equal(await board(), before, 'the first tap struck');
    await phone.tapDesign(...cellCentre(foe >> 4, foe & 15));
    // The strike ends the turn: nothing armed and the board's input held while it plays.
    await phone.waitFor(() => Module._ha_web_armed_slot() < 0 && Module._ha_web_moveable_cell() < 0, 5000);
    assert.deepEqual(phone.errors, []);
  });

  it('lets the computer play both sides without stopping the page', async () => {
    await phone.load(address);
    await startRandomBattle(At.humansHard, At.afoulHard);
    const board = () => phone.page.evaluate(() => Module._ha_web_board_state());
    const before = await board();
    // The search runs inline in this build: its longest decision is the longest frame here.
    figures.computerBattleFrames = await phone.frameTimes(10000);
    figures.memoryInBattleMB = Number(((await phone.page.evaluate(() => Module._ha_web_memory())) / 1e6).toFixed(1));
    const metrics = await phone.page.metrics();
    figures.jsHeapInBattleMB = Number((metrics.JSHeapUsedSize / 1e6).toFixed(1));
    assert.notEqual(await board(), before, 'nobody moved, struck or healed in ten seconds');
    assert.equal(await phone.scene(), Scene.Battle);
    assert.deepEqual(phone.errors, []);
  });

  it('keeps the chosen language after a reload', async () => {
    await phone.load(address);
    await tapMenu('settings');
    await phone.waitForScene(Scene.Settings);
    await phone.tapDesign(...At.russian);
    await phone.waitFor(() => /(^|\n)language=0(\n|$)/.test(new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))), 3000);
    await phone.waitForStored();
    await phone.load(address);
    const store = await phone.store();
    assert.match(store, /(^|\n)language=0(\n|$)/);
    await tapMenu('settings');
    await phone.waitForScene(Scene.Settings);
    await phone.tapDesign(...At.english);
    await phone.waitFor(() => /(^|\n)language=1(\n|$)/.test(new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))), 3000);
  });

  it('brings an interrupted campaign battle back after a reload', async () => {
    await phone.load(address);
    await tapMenu('campaign');
    await phone.waitForScene(Scene.Campaign);
    await phone.tapDesign(...At.firstMission);
    await phone.waitForScene(Scene.Briefing);
    const beforeBattle = phone.lines.length;
    await phone.tapDesign(...At.fight);
    await phone.waitForScene(Scene.Battle);
    // Saved at every turn start, the first one included.
    const saved = /battle saved at turn (\d+), fingerprint (\S+)/;
    await phone.waitForLine(saved, 15000, beforeBattle);
    await phone.waitFor(() => Module.FS.analyzePath('/data/battle.sav').exists, 3000);
    await phone.waitForStored();

    await phone.load(address);
    const beforeContinue = phone.lines.length;
    // The last save the page made before it went, however far the battle got meanwhile.
    const last = phone.lines.slice(0, beforeContinue).filter((line) => saved.test(line)).pop().match(saved);
    await tapMenu('continue');
    await phone.waitForScene(Scene.Battle);
    const resumed = await phone.waitForLine(/battle resumed at turn (\d+), fingerprint (\S+)/, 5000, beforeContinue);
    assert.deepEqual(resumed.slice(1), last.slice(1), 'the battle came back at another turn or state');
    assert.deepEqual(phone.errors, []);
  });

  it('saves the profile when the page is hidden, as a phone app going to the background', async () => {
    await phone.load(address);
    const written = () => phone.page.evaluate(() => Module.FS.stat('/data/store.txt').mtime.getTime());
    const before = await written();
    await new Promise((resolve) => setTimeout(resolve, 20));
    await phone.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.ok(await written() > before, 'the store was not written when the page was hidden');
    await phone.page.evaluate(() => {
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });
  });

  it('returns from the settings to the main menu with the back gesture', async () => {
    await phone.load(address);
    await tapMenu('settings');
    await phone.waitForScene(Scene.Settings);
    await phone.back();
    await phone.waitForScene(Scene.MainMenu);
    // Still in the game, not on the page before it.
    assert.ok(phone.page.url().startsWith(address));
  });

  it('leaves the page when the main menu is backed out of', async () => {
    const before = address + 'manifest.webmanifest';
    await phone.page.goto(before);
    await phone.load(address);
    await phone.page.keyboard.press('Escape');
    await phone.page.waitForFunction((url) => location.href === url, { timeout: 5000 }, before);
  });

  it('works with a mouse in a desktop browser, and Escape is the back key', async () => {
    const desktop = await browser.newPage();
    try {
      await desktop.setViewport({ width: 1280, height: 800 });
      await desktop.goto(address);
      await desktop.waitForFunction(() => window.haTimings && window.haTimings.firstFrame, { timeout: 20000 });
      // The game's area: 2:3, centred, as tall as the window.
      const scale = 800 / 960, left = (1280 - 640 * scale) / 2;
      const settings = await desktop.evaluate(() => Module.FS.analyzePath('/data/battle.sav').exists) ? 662 : 624;
      await desktop.mouse.click(left + 173 * scale, settings * scale);
      await desktop.waitForFunction((id) => Module._ha_web_scene() === id, { timeout: 5000 }, Scene.Settings);
      await new Promise((resolve) => setTimeout(resolve, 600));
      await desktop.keyboard.press('Escape');
      await desktop.waitForFunction((id) => Module._ha_web_scene() === id, { timeout: 5000 }, Scene.MainMenu);
    } finally {
      await desktop.close();
    }
  });

  it('says so on the page when the browser has no WebAssembly', async () => {
    const old = await browser.newPage();
    try {
      await old.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await old.goto(address);
      const message = await old.$eval('#status', (status) => status.textContent);
      assert.match(message, /WebAssembly/);
      assert.ok(await old.$eval('#loading', (loading) => loading.classList.contains('failed')));
    } finally {
      await old.close();
    }
  });

  it('still plays, and says progress cannot be kept, when the browser gives no storage', async () => {
    const closed = await browser.newPage();
    try {
      await closed.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
      });
      await closed.goto(address);
      await closed.waitForFunction(() => window.haTimings && window.haTimings.firstFrame, { timeout: 20000 });
      const notice = await closed.$eval('#notice', (box) => ({ hidden: box.hidden, text: box.textContent }));
      assert.equal(notice.hidden, false);
      assert.match(notice.text, /save/);
    } finally {
      await closed.close();
    }
  });

  it('first speaks the language the browser asks for', async () => {
    // Fresh storage, as on a first visit: Belarusian, Russian, and English for anything else.
    for (const [browserLanguage, stored] of [['be-BY', 2], ['ru-RU', 0], ['de-DE', 1]]) {
      const context = await browser.createBrowserContext();
      try {
        const first = await context.newPage();
        await first.evaluateOnNewDocument((language) => {
          Object.defineProperty(navigator, 'language', { get: () => language });
          Object.defineProperty(navigator, 'languages', { get: () => [language] });
        }, browserLanguage);
        await first.goto(address);
        await first.waitForFunction(() => window.haTimings && window.haTimings.firstFrame, { timeout: 20000 });
        // Going to the background writes the profile, language and all.
        await first.evaluate(() => Module._ha_web_visibility(1));
        const store = await first.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/store.txt')));
        assert.match(store, new RegExp(`(^|\n)language=${stored}(\n|$)`), browserLanguage);
      } finally {
        await context.close();
      }
    }
  });

  it('starts without a network once it was loaded', async () => {
    await phone.waitFor(() => navigator.serviceWorker.controller !== null, 10000);
    const port = server.address().port;
    await new Promise((resolve) => server.close(resolve));
    server.closeAllConnections?.();
    try {
      await phone.load(address);
      assert.equal(await phone.scene(), Scene.MainMenu);
    } finally {
      await startServer(port);
    }
  });
});
