// The browser build in Debian's headless Chromium with a phone's screen and touch: loading,
// drawing, taps through to a battle, saves across reloads, the later packs, progress exported
// and imported, offline start, the notice of a new version and the back gesture.
//   node tests/web/run.mjs --root build/web --native build/bin/ha-game [--figures FILE]
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import http from 'node:http';
import zlib from 'node:zlib';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { filesOf, serve } from '../../platform/web/serve.mjs';
import { At, cellCentre, H, openPhone, Phone, PHONE, Scene } from './phone.mjs';
import { meanDifference, readPng, scaleTo } from './pictures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
};
const root = path.resolve(option('--root', path.join(here, '../../build/web')));
const native = path.resolve(option('--native', path.join(here, '../../build/bin/ha-game')));
const figuresFile = option('--figures', '');

// The native program's picture of the main menu at the phone's shape, against the page's.
async function menuDifference(screen) {
  const nativePicture = path.join(work, `native-${screen.width}x${screen.height}.png`);
  execFileSync(native, ['--headless', '--size', `${screen.width}x${screen.height}`, '--scale', '2', '--frames', '90',
                        '--data', path.join(work, 'native-data'), '--screenshot', nativePicture],
               { env: { ...process.env, SDL_AUDIODRIVER: 'dummy', LANG: 'en_US.UTF-8' }, stdio: 'ignore' });
  await phone.waitSinceFirstFrame(1500);
  const inBrowser = await phone.gamePicture();
  const height = Math.round(phone.gameArea().height);
  return meanDifference(scaleTo(inBrowser, 640, height), scaleTo(readPng(nativePicture), 640, height));
}

// From the main menu: the quick game with the two controllers chosen, then "Random", which draws
// armies, kings and map and goes straight into the battle.
async function startRandomBattle(humans, afoul) {
  await phone.tapMenu('skirmish');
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

async function startServer(port = 0, folder = root) {
  server = await serve(folder, { port });
  address = `http://127.0.0.1:${server.address().port}/`;
}

async function stopServer() {
  await new Promise((resolve) => { server.close(resolve); server.closeAllConnections?.(); });
}

// The store's value of `key` in the page's files, as a number.
function storedValue(key) {
  return phone.store().then((store) => Number((new RegExp(`(?:^|\\n)${key}=(-?\\d+)`).exec(store) || [])[1]));
}

describe('the game in a phone\'s browser', { concurrency: false }, () => {
  before(async () => {
    await startServer();
    ({ browser, phone } = await openPhone(path.join(work, 'profile')));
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

  it('draws the main menu as the desktop build does, on a tall phone and a taller one', async () => {
    // The same frame: both shown the menu for 1.5 s, before its background first changes.
    // Measured 2-4 (of 255): smoothing differs between WebGL and the software renderer at the
    // pictures' edges and in text. A wrong layout, a missing picture or a wrong language costs
    // far more than 10.
    const difference = await menuDifference(PHONE);
    figures.menuDifference = Number(difference.toFixed(2));
    assert.ok(difference < 10, `412 x 915: mean difference ${difference.toFixed(2)} of 255 per channel`);
    try {
      await phone.useScreen({ width: 360, height: 800 });
      await phone.load(address);
      const narrower = await menuDifference(phone.screen);
      figures.menuDifference360 = Number(narrower.toFixed(2));
      assert.ok(narrower < 10, `360 x 800: mean difference ${narrower.toFixed(2)} of 255 per channel`);
    } finally {
      await phone.useScreen(PHONE);
    }
  });

  it('asks for the phone upright when it is held sideways, in the three languages', async () => {
    const asked = () => phone.page.$eval('#upright', (notice) => getComputedStyle(notice).display !== 'none');
    assert.equal(await asked(), false);
    try {
      await phone.useScreen({ width: PHONE.height, height: PHONE.width });
      assert.equal(await asked(), true);
      assert.deepEqual(await phone.page.$$eval('#upright p', (lines) => lines.map((line) => line.lang)), ['en', 'ru', 'be']);
    } finally {
      await phone.useScreen(PHONE);
    }
    assert.equal(await asked(), false);
  });

  it('is served compressed to a browser that accepts it, and not again when unchanged', async () => {
    const get = (file, headers) => new Promise((resolve, reject) => {
      http.get(address + file, { headers }, (response) => {
        const parts = [];
        response.on('data', (part) => parts.push(part));
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
      }).on('error', reject);
    });
    const plain = readFileSync(path.join(root, 'ha-game.wasm'));
    const cases = [
      ['br, gzip, deflate', 'br', zlib.brotliDecompressSync],
      ['gzip', 'gzip', zlib.gunzipSync],
      ['identity', undefined, (body) => body],
    ];
    for (const [accepted, encoding, unpack] of cases) {
      const answer = await get('ha-game.wasm', { 'Accept-Encoding': accepted });
      assert.equal(answer.status, 200);
      assert.equal(answer.headers['content-encoding'], encoding, accepted);
      assert.ok(unpack(answer.body).equals(plain), accepted);
      if (encoding) assert.ok(answer.body.length < plain.length * 0.6, `${accepted}: ${answer.body.length} bytes`);
      const again = await get('ha-game.wasm', { 'Accept-Encoding': accepted, 'If-None-Match': answer.headers.etag });
      assert.equal(again.status, 304, accepted);
      assert.equal(again.body.length, 0);
    }
  });

  it('has maskable icons of their own, the emblem inside the circle every mask keeps', () => {
    const manifest = JSON.parse(readFileSync(path.join(root, 'manifest.webmanifest'), 'utf8'));
    const maskable = manifest.icons.filter((icon) => icon.purpose.split(' ').includes('maskable'));
    assert.ok(maskable.length >= 2, JSON.stringify(manifest.icons));
    for (const icon of maskable) {
      assert.deepEqual(icon.purpose.split(' '), ['maskable'], 'a maskable picture is too small to serve as the plain icon');
      const picture = readPng(path.join(root, icon.src));
      assert.equal(`${picture.width}x${picture.height}`, icon.sizes);
      // Outside 0.4 of the size from the centre only the dark ground, which fills every corner.
      const centre = picture.width / 2;
      let brightestOutside = 0, brightestInside = 0;
      for (let y = 0; y < picture.height; ++y) {
        for (let x = 0; x < picture.width; ++x) {
          const at = (y * picture.width + x) * 4;
          const bright = Math.max(picture.data[at], picture.data[at + 1], picture.data[at + 2]);
          assert.equal(picture.data[at + 3], 255, `${icon.src} is see-through at ${x},${y}`);
          if (Math.hypot(x + 0.5 - centre, y + 0.5 - centre) > 0.4 * picture.width) brightestOutside = Math.max(brightestOutside, bright);
          else brightestInside = Math.max(brightestInside, bright);
        }
      }
      assert.ok(brightestOutside < 70, `${icon.src}: the emblem reaches out of the safe circle (${brightestOutside})`);
      assert.ok(brightestInside > 200, `${icon.src}: no emblem (${brightestInside})`);
    }
  });

  it('plays its first screens before the later packs are in, and a tap waits for them', async () => {
    // A first visit on a slow network: the pack of the later screens takes its time.
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const files = filesOf(root);
    const slow = await serve(root, {
      handler: (request, response) => (/\/screens-[0-9a-f]+\.data/.test(request.url) ? released : Promise.resolve())
        .then(() => files(request, response)),
    });
    const context = await browser.createBrowserContext();
    const visitor = new Phone(context);
    try {
      await visitor.open();
      await visitor.load(`http://127.0.0.1:${slow.address().port}/`);
      // The menu, the settings and the credits come with the game itself.
      await visitor.tapDesign(173, H / 2 + 0.15 * H);
      await visitor.waitForScene(Scene.Settings);
      await visitor.tapDesign(...At.credits);
      await visitor.waitForScene(Scene.Credits);
      await visitor.back();
      await visitor.waitForScene(Scene.Settings);
      await visitor.back();
      await visitor.waitForScene(Scene.MainMenu);
      assert.equal(await visitor.page.evaluate(() => Module.haPacks.arrived('screens')), false);

      await visitor.tapDesign(173, H / 2 - 0.25 * H);
      await visitor.waitFor(() => !document.getElementById('notice').hidden, 3000);
      assert.match(await visitor.page.$eval('#notice', (box) => box.textContent), /loading… \d+ %/);
      assert.equal(await visitor.scene(), Scene.MainMenu);
      release();
      await visitor.waitForScene(Scene.Campaign, 15000);
      await visitor.waitFor(() => document.getElementById('notice').hidden, 3000);
      // No picture, font or text was missing on the way.
      assert.deepEqual(visitor.errors, []);
    } finally {
      release();
      await context.close();
      await new Promise((resolve) => { slow.close(resolve); slow.closeAllConnections?.(); });
    }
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
        // The next button keeps to the bottom edge, left of the middle on a tall screen.
        await phone.tapDesign(320 - 0.22 * 640, H - 0.07 * 960);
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
    // The search runs in a worker: frames go on while the computer thinks.
    figures.computerBattleFrames = await phone.frameTimes(10000);
    figures.memoryInBattleMB = Number(((await phone.page.evaluate(() => Module._ha_web_memory())) / 1e6).toFixed(1));
    const metrics = await phone.page.metrics();
    figures.jsHeapInBattleMB = Number((metrics.JSHeapUsedSize / 1e6).toFixed(1));
    assert.notEqual(await board(), before, 'nobody moved, struck or healed in ten seconds');
    assert.equal(await phone.scene(), Scene.Battle);
    assert.deepEqual(phone.errors, []);
  });

  it('decides in its worker as the desktop program does, for a seeded Hard battle', async () => {
    const seed = 5, turns = 6;
    const saved = /^battle saved at turn (\d+), fingerprint (\S+)/;
    const fingerprints = (lines) => lines.map((line) => line.match(saved)).filter(Boolean)
      .filter((match) => Number(match[1]) <= turns).map((match) => `${match[1]} ${match[2]}`);
    // The desktop program logs to stderr.
    const desktop = spawnSync(native, ['--headless', '--autoplay', '--seed', String(seed), '--level', 'hard',
                                       '--frames', '1200', '--data', path.join(work, 'autoplay-data')],
                              { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8' }).stderr;
    const expected = fingerprints(desktop.split('\n'));
    assert.equal(expected.length, turns, desktop.slice(-2000));
    // The battle of the page before must not log into this one's lines.
    await phone.page.goto('about:blank');
    const from = phone.lines.length;
    await phone.load(`${address}?autoplay&seed=${seed}&level=hard`);
    await phone.waitForLine(new RegExp(`^battle saved at turn ${turns},`), 60000, from);
    assert.deepEqual(fingerprints(phone.lines.slice(from)), expected);
    // Every computer's turn but the last one's, still thinking, was decided in the worker.
    assert.ok(await phone.page.evaluate(() => Module.haSearch.answered) >= turns - 1);
    assert.deepEqual(phone.errors, []);
  });

  it('keeps the chosen language after a reload', async () => {
    await phone.load(address);
    await phone.tapMenu('settings');
    await phone.waitForScene(Scene.Settings);
    await phone.tapDesign(...At.russian);
    await phone.waitFor(() => /(^|\n)language=0(\n|$)/.test(new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))), 3000);
    await phone.waitForStored();
    await phone.load(address);
    const store = await phone.store();
    assert.match(store, /(^|\n)language=0(\n|$)/);
    await phone.tapMenu('settings');
    await phone.waitForScene(Scene.Settings);
    await phone.tapDesign(...At.english);
    await phone.waitFor(() => /(^|\n)language=1(\n|$)/.test(new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))), 3000);
  });

  it('exports the progress as a download and imports it back, refusing a damaged file', async () => {
    const downloads = path.join(work, 'downloads');
    mkdirSync(downloads, { recursive: true });
    const session = await phone.page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await phone.load(address);
    await phone.tapMenu('settings');
    await phone.waitForScene(Scene.Settings);
    await phone.tapDesign(...At.russian);
    await phone.waitFor(() => /(^|\n)language=0(\n|$)/.test(new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))), 3000);
    await phone.tapDesign(...At.exportProgress);
    const exported = path.join(downloads, 'light-and-ash-progress.txt');
    for (let waited = 0; !existsSync(exported) && waited < 100; ++waited) await new Promise((resolve) => setTimeout(resolve, 50));
    const text = readFileSync(exported, 'utf8');
    assert.match(text, /^light-and-ash-progress 1\n[^]*\nlanguage=0\n[^]*checksum [0-9a-f]+\n$/);

    // Played on in English, then the file is taken back: Russian again.
    await phone.tapDesign(...At.english);
    await phone.waitFor(() => /(^|\n)language=1(\n|$)/.test(new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))), 3000);
    const pick = async (file) => {
      const [chooser] = await Promise.all([phone.page.waitForFileChooser({ timeout: 5000 }), phone.tapDesign(...At.importProgress)]);
      await chooser.accept([file]);
    };
    await pick(exported);
    await phone.waitFor(() => /(^|\n)language=0(\n|$)/.test(new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))), 5000);
    await phone.waitForStored();
    await phone.waitForScene(Scene.Settings);

    const damaged = path.join(downloads, 'damaged.txt');
    writeFileSync(damaged, text.replace('language=0', 'language=2'));
    const before = phone.lines.length;
    await pick(damaged);
    await phone.waitForLine(/not imported: it is damaged; nothing changed/, 5000, before);
    assert.equal(await storedValue('language'), 0);
    // The refusal is the one error line the game was meant to log here.
    assert.deepEqual(phone.errors.filter((line) => !/ is damaged; nothing changed/.test(line)), []);
    phone.errors.length = 0;
    // Back to English for the tests that follow.
    await phone.tapDesign(...At.english);
    await phone.waitFor(() => /(^|\n)language=1(\n|$)/.test(new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))), 3000);
    await phone.waitForStored();
    await session.detach();
  });

  it('brings an interrupted campaign battle back after a reload, its turn playable', async () => {
    await phone.load(address);
    await phone.tapMenu('campaign');
    await phone.waitForScene(Scene.Campaign);
    await phone.tapDesign(...At.firstMission);
    await phone.waitForScene(Scene.Briefing);
    const beforeBattle = phone.lines.length;
    await phone.tapDesign(...At.fight);
    await phone.waitForScene(Scene.Battle);
    // Saved at every turn start, the first one included.
    const saved = /battle saved at turn (\d+), fingerprint (\S+)/;
    await phone.waitForLine(saved, 15000, beforeBattle);
    // Left at a turn of the person's, which is then the last one saved.
    await phone.waitFor(() => Module._ha_web_moveable_cell() >= 0, 15000);
    await phone.waitFor(() => Module.FS.analyzePath('/data/battle.sav').exists, 3000);
    await phone.waitForStored();

    await phone.load(address);
    const beforeContinue = phone.lines.length;
    // The last save the page made before it went, however far the battle got meanwhile.
    const last = phone.lines.slice(0, beforeContinue).filter((line) => saved.test(line)).pop().match(saved);
    await phone.tapMenu('continue');
    await phone.waitForScene(Scene.Battle);
    const resumed = await phone.waitForLine(/battle resumed at turn (\d+), fingerprint (\S+)/, 5000, beforeContinue);
    assert.deepEqual(resumed.slice(1), last.slice(1), 'the battle came back at another turn or state');
    // The person's being has its lit cells again, and walks to one tapped.
    const { cell } = await phone.waitFor(() => Module._ha_web_moveable_cell() >= 0 && { cell: Module._ha_web_moveable_cell() }, 5000);
    await phone.tapDesign(...cellCentre(cell >> 4, cell & 15));
    await phone.waitFor((taken) => Module._ha_web_cell_taken(taken) === 1, 5000, cell);
    assert.deepEqual(phone.errors, []);
  });

  it('asks the browser to keep the saves for good once a mission is won, not before', async () => {
    await phone.load(address);
    await phone.tapMenu('settings');
    await phone.waitForScene(Scene.Settings);
    // Any choice saves.
    await phone.tapDesign(...At.english);
    await phone.waitForStored();
    assert.match(await phone.store(), /mission_won_01=false/);
    assert.equal((await phone.timings()).persistAsked, undefined);

    // The first mission was won on the desktop, and the progress brought here.
    const desktop = path.join(work, 'desktop-data');
    mkdirSync(desktop, { recursive: true });
    writeFileSync(path.join(desktop, 'store.txt'), 'mission_won_01=true\nmission_opened_02=true\nlanguage=1\n');
    const file = path.join(work, 'desktop-progress.txt');
    execFileSync(native, ['--data', desktop, '--export-progress', file], { stdio: 'ignore' });
    const [chooser] = await Promise.all([phone.page.waitForFileChooser({ timeout: 5000 }), phone.tapDesign(...At.importProgress)]);
    await chooser.accept([file]);
    await phone.waitFor(() => window.haTimings.persistAsked, 5000);
    assert.equal((await phone.timings()).persistAsked, 'mission won');
    assert.match(await phone.store(), /mission_won_01=true/);
    await phone.waitForStored();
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
    await phone.tapMenu('settings');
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
      assert.equal(await desktop.$eval('#upright', (notice) => getComputedStyle(notice).display), 'none',
                   'a wide desktop window is not a phone held sideways');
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

  it('says in a second tab that the game is open in the first, and starts nothing there', async () => {
    await phone.load(address);
    const second = await browser.newPage();
    try {
      await second.goto(address);
      await second.waitForFunction(() => window.haTimings && window.haTimings.elsewhere, { timeout: 20000 });
      assert.match(await second.$eval('#status', (status) => status.textContent), /open in another tab/);
      assert.equal(await second.$('script[src="ha-game.js"]'), null, 'the game is not loaded beside the first');
      assert.equal(typeof (await phone.scene()), 'number', 'the first tab plays on');
    } finally {
      await second.close();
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
    // The network goes at once: a connection the browser keeps open would hold the close for a minute.
    const closed = new Promise((resolve) => server.close(resolve));
    server.closeAllConnections();
    await closed;
    try {
      await phone.load(address);
      assert.equal(await phone.scene(), Scene.MainMenu);
      // The later packs came from the worker's cache too.
      await phone.tapMenu('campaign');
      await phone.waitForScene(Scene.Campaign, 10000);
      // The computer's worker was kept as well.
      await phone.load(`${address}?autoplay&level=hard`);
      await phone.waitFor(() => Module.haSearch.answered > 0, 30000);
    } finally {
      await startServer(port);
    }
  });

  it('tells of a new version, never in a battle, and a tap restarts into it', async () => {
    // Build B: this build with a changed page, and so a new version of the worker.
    const other = path.join(work, 'build-b');
    cpSync(root, other, { recursive: true });
    for (const name of readdirSync(other).filter((file) => /^index\.html/.test(file) && file !== 'index.html')) rmSync(path.join(other, name));
    writeFileSync(path.join(other, 'index.html'),
                  readFileSync(path.join(root, 'index.html'), 'utf8').replace('<head>', '<head>\n<meta name="build" content="B">'));
    for (const name of readdirSync(other).filter((file) => /^sw\.js\./.test(file))) rmSync(path.join(other, name));
    writeFileSync(path.join(other, 'sw.js'),
                  readFileSync(path.join(root, 'sw.js'), 'utf8').replace(/const VERSION = '([0-9a-f]+)'/, "const VERSION = '$1b'"));

    await phone.load(address);
    const errorsBefore = phone.errors.length;
    await startRandomBattle(At.humansHard, At.afoulHard);
    const port = server.address().port;
    await stopServer();
    await startServer(port, other);
    try {
      await phone.page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
      await phone.waitFor(() => window.haTimings.updateReady, 20000);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      assert.equal(await phone.page.$eval('#update', (button) => button.hidden), true, 'the notice came during the battle');
      await phone.back();
      await phone.waitForScene(Scene.Pause);
      await phone.tapDesign(...At.quit);
      await phone.waitForScene(Scene.MainMenu);
      await phone.waitFor(() => !document.getElementById('update').hidden, 3000);
      assert.match(await phone.page.$eval('#update', (button) => button.textContent), /new version/);

      await Promise.all([phone.page.waitForNavigation({ timeout: 10000 }), phone.page.tap('#update')]);
      await phone.page.waitForFunction(() => window.haTimings && window.haTimings.firstFrame, { timeout: 20000 });
      assert.equal(await phone.page.$eval('meta[name=build]', (meta) => meta.content).catch(() => 'A'), 'B');
      assert.equal(await phone.scene(), Scene.MainMenu);
      // The battle left for the menu goes on in the new version.
      const beforeContinue = phone.lines.length;
      await phone.tapMenu('continue');
      await phone.waitForScene(Scene.Battle);
      await phone.waitForLine(/battle resumed at turn \d+/, 5000, beforeContinue);
      assert.deepEqual(phone.errors.slice(errorsBefore), []);
    } finally {
      await stopServer();
      await startServer(port);
    }
  });
});
