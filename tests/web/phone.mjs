// A phone in headless Chromium: its screen and touch, and the few ways the tests follow the game.
import { existsSync } from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { crop, decodePng } from './pictures.mjs';

// The game's design is 640 wide and as tall as the screen's shape asks, from 960 (2:3 and wider)
// to 9:21; a taller screen gets bars above and below.
export const designHeight = (width, height) => Math.min(Math.max(640 * height / width, 960), 640 * 21 / 9);

export const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const USER_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

// Scene ids of the game's screens.
export const Scene = { MainMenu: 0, Skirmish: 1, Battle: 6, Pause: 7, Settings: 9, Campaign: 10, Results: 11, Credits: 12,
                       Briefing: 13, Online: 15, OnlineJoin: 16, OnlineWait: 17 };
// The phone's screen is tall: the design is 640 wide and H high, and the menus stand at the same
// fractions of H as on a 2:3 screen.
export const H = designHeight(PHONE.width, PHONE.height);
export const down = (y) => y / 960 * H;
// Where the game draws its buttons, in design units (origin top left). The quick game's options
// spread over the width on a tall screen.
export const At = {
  firstMission: [126, down(280)], fight: [480, down(902)],
  random: [370, down(684)], humansPerson: [128, down(240)], afoulPerson: [128, down(384)],
  humansHard: [512, down(240)], afoulHard: [512, down(384)],
  russian: [280, down(530)], english: [384, down(530)],
  exportProgress: [173, down(811)], importProgress: [467, down(811)], credits: [480, down(902)], back: [160, down(902)],
  quit: [320, down(816)],
  // The online screens: Create and Join, and the join screen's button under its keys.
  onlineCreate: [320, 0.4 * H], onlineJoin: [320, 0.58 * H], joinCode: [448, 0.8 * H],
};
// The board: 7 x 9 cells of 88 units, its bottom-left corner 11.52 units right of the screen's
// left edge and 135.36 above its bottom on a 2:3 screen; of the height a taller screen adds, the
// strip above the board takes 0.4, at most 130 units, the strip under it the rest.
const under = (H - 960) - Math.min(0.4 * (H - 960), 130);
export const cellCentre = (column, row) => [11.52 + (column + 0.5) * 88, H - (135.36 + under + (row + 0.5) * 88)];

// Debian's chromium, or the one $CHROMIUM names, or the first on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium found: install Debian\'s chromium (tools/install-deps --web) or set CHROMIUM');
}

export function launchPhone(profileFolder) {
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'];
  // Chromium refuses to start as root with its sandbox on; a normal user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profileFolder, args });
}

// A phone in a browser of its own (its profile in `profileFolder`), its page open.
export async function openPhone(profileFolder) {
  const browser = await launchPhone(profileFolder);
  const phone = new Phone(browser);
  await phone.open();
  return { browser, phone };
}

export class Phone {
  constructor(browser) {
    this.browser = browser;
    this.errors = [];
    this.lines = [];
  }

  async open() {
    this.page = await this.browser.newPage();
    this.page.on('console', (message) => {
      this.lines.push(message.text());
      if (message.type() === 'error') this.errors.push(message.text());
    });
    this.page.on('pageerror', (error) => this.errors.push(error.message));
    // The console names no address for a failed load: the errors carry it.
    this.page.on('response', (response) => {
      if (response.status() >= 400) this.errors.push(`${response.status()} for ${response.url()}`);
    });
    await this.page.emulate({ viewport: PHONE, userAgent: USER_AGENT });
  }

  // Navigates (or reloads) and waits for the game's first frame.
  async load(address) {
    await this.page.goto(address, { waitUntil: 'load' });
    // On a reload the page before may hold the one-tab lock a moment longer: the new one says
    // "elsewhere" until it lets go, then starts.
    await this.page.waitForFunction(() => window.haTimings &&
                                    (window.haTimings.firstFrame || (window.haTimings.failed && !window.haTimings.elsewhere)),
                                    { timeout: 20000, polling: 20 });
    const timings = await this.timings();
    if (!timings.firstFrame) throw new Error('the page says: ' + await this.page.$eval('#status', (e) => e.textContent));
  }

  timings() { return this.page.evaluate(() => ({ ...window.haTimings })); }
  scene() { return this.page.evaluate(() => Module._ha_web_scene()); }
  store() { return this.page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/store.txt'))); }
  canvasSize() { return this.page.$eval('#canvas', (canvas) => ({ width: canvas.width, height: canvas.height })); }

  // The first console line since line `from` (by default: from now on) that matches, as the match.
  async waitForLine(pattern, timeout, from = this.lines.length) {
    const started = Date.now();
    for (;;) {
      const line = this.lines.slice(from).find((text) => pattern.test(text));
      if (line) return line.match(pattern);
      if (Date.now() - started > timeout) throw new Error(`the game never logged ${pattern} within ${timeout} ms`);
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
  }

  async waitFor(condition, timeout, ...args) {
    const handle = await this.page.waitForFunction(condition, { timeout, polling: 30 }, ...args);
    return handle.jsonValue();
  }

  // Until every save the game has written is in IndexedDB too: a reload any sooner may find the
  // browser's storage one save behind, as a closed tab would.
  waitForStored(timeout = 3000) {
    return this.waitFor(() => Module.haSaves.idle(), timeout);
  }

  async waitForScene(id, timeout = 5000) {
    try {
      await this.waitFor((wanted) => Module._ha_web_scene() === wanted, timeout, id);
    } catch (error) {
      throw new Error(`screen ${id} did not come within ${timeout} ms: the game shows screen ${await this.scene()}`);
    }
    // Touches wait until the screens' 0.4 s cross-fade is over, as a player's would.
    await new Promise((resolve) => setTimeout(resolve, 600));
  }

  waitSinceFirstFrame(ms) {
    return this.waitFor((wait) => performance.now() >= window.haTimings.firstFrame + wait, ms + 5000, ms);
  }

  // Another phone's screen (the page is loaded again after it).
  async useScreen(screen) {
    this.screen = { ...PHONE, ...screen };
    await this.page.setViewport(this.screen);
  }

  // Where the game's design area lies on the screen, in CSS pixels.
  gameArea() {
    const screen = this.screen || PHONE;
    const height = designHeight(screen.width, screen.height);
    const scale = Math.min(screen.width / 640, screen.height / height);
    return { scale, height, left: (screen.width - 640 * scale) / 2, top: (screen.height - height * scale) / 2 };
  }

  async tapDesign(x, y) {
    const area = this.gameArea();
    await this.page.touchscreen.tap(area.left + x * area.scale, area.top + y * area.scale);
  }

  // The main menu's buttons stand closer when a battle to go back to adds "Continue" above them.
  async tapMenu(button) {
    const resumable = await this.page.evaluate(() => Module.FS.analyzePath('/data/battle.sav').exists ||
                                               (Module.FS.analyzePath('/data/online-battle.txt').exists && Module.haRoom.kept()));
    const heights = resumable ? { continue: 0.30, campaign: 0.17, skirmish: 0.04, online: -0.09, settings: -0.22 }
                              : { campaign: 0.29, skirmish: 0.13, online: -0.03, settings: -0.19 };
    if (!(button in heights)) throw new Error(`no ${button} button on the main menu`);
    await this.tapDesign(173, H / 2 - heights[button] * H);
  }

  // A room code on the join screen's keys: eight a row from 0.6 of the height down, 0.07 apart.
  async typeCode(code) {
    const symbols = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
    for (const symbol of code) {
      const index = symbols.indexOf(symbol);
      if (index < 0) throw new Error(`${symbol} is on no key`);
      await this.tapDesign((0.5 + (index % 8 - 3.5) * 0.118) * 640, H - (0.6 - Math.floor(index / 8) * 0.07) * H);
    }
  }

  async back() {
    await this.page.goBack({ waitUntil: 'commit', timeout: 3000 }).catch(() => {});
  }

  // What the game shows, in device pixels, without the borders around it.
  async gamePicture() {
    const shot = decodePng(await this.page.screenshot({ type: 'png' }));
    const design = this.gameArea().height;
    const scale = Math.min(shot.width / 640, shot.height / design);
    const width = Math.round(640 * scale), height = Math.round(design * scale);
    return crop(shot, Math.floor((shot.width - width) / 2), Math.floor((shot.height - height) / 2), width, height);
  }

  // Frame times over a span, from the browser's own frame clock: median and worst, in ms, and
  // how many frames came more than 50 ms after the one before.
  frameTimes(ms) {
    return this.page.evaluate((span) => new Promise((resolve) => {
      const times = [];
      let last = performance.now();
      const end = last + span;
      function frame(now) {
        times.push(now - last);
        last = now;
        if (now < end) requestAnimationFrame(frame);
        else {
          times.sort((a, b) => a - b);
          resolve({ frames: times.length, medianMs: Number(times[times.length >> 1].toFixed(1)),
                    worstMs: Number(times[times.length - 1].toFixed(1)), over50Ms: times.filter((t) => t > 50).length });
        }
      }
      requestAnimationFrame(frame);
    }), ms);
  }
}
