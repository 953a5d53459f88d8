// The game's page in the browser, seen as a test sees a phone: it loads the page on a touch
// screen, runs the game's frames only as the test grants them, touches the screen at design
// points, takes screenshots of the game's frame, and keeps what went wrong (console errors,
// page errors, failed requests) and which screens the game reported.

const kDesign = { width: 320, height: 480 };
const kWaitMs = 120_000;

export class GamePage {
  constructor(page) {
    this.page = page;
    this.problems = [];
    this.scenes = [];
    this.log = [];
    this.active = new Map();  // finger -> CSS point, the touches held down
    this.touchEvents = 0;
    page.on('console', (message) => {
      const text = message.text();
      this.log.push(`${message.type()}: ${text}`);
      if (message.type() === 'error' || message.type() === 'assert')
        this.problems.push(`console ${message.type()}: ${text}`);
      const scene = /onSceneEnter (\d+)/.exec(text);
      if (scene)
        this.scenes.push(Number(scene[1]));
    });
    page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) =>
      this.problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
    page.on('response', (response) => {
      if (response.status() >= 400)
        this.problems.push(`HTTP ${response.status()} for ${response.url()}`);
    });
  }

  static async open(context, viewport) {
    const page = await context.newPage();
    await page.emulate({
      viewport: { ...viewport, isMobile: true, hasTouch: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like ' +
                 'Gecko) Chrome/130.0 Mobile Safari/537.36',
    });
    // Counts the touch events the page receives, so that a test knows each one has landed.
    await page.evaluateOnNewDocument(() => {
      window.mwTouchEvents = 0;
      for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
        document.addEventListener(type, () => { window.mwTouchEvents += 1; }, true);
    });
    const game = new GamePage(page);
    game.session = await page.createCDPSession();
    return game;
  }

  // Loads the page and waits until the game has started its loop (frames held or not).
  async load(url) {
    this.touchEvents = 0;
    this.active.clear();
    await this.page.goto(url);
    await this.page.waitForFunction(
      () => window.Module && window.Module.calledRun && window.Module._mw_web_frames_run,
      { timeout: kWaitMs });
    this.area = await this.page.evaluate((design) => {
      // The game's frame inside the canvas, as the engine letterboxes it (2:3, centred). The
      // canvas gets its pixels (its CSS size at the device's pixel ratio) with the first frame.
      const box = document.getElementById('canvas').getBoundingClientRect();
      const ratio = window.devicePixelRatio;
      const pw = Math.floor(box.width * ratio);
      const ph = Math.floor(box.height * ratio);
      let w = Math.floor(Math.min(pw, ph * design.width / design.height));
      while (w > 1 && (w * design.height / design.width) % 1 !== 0) w -= 1;
      const h = w * design.height / design.width;
      return { x: Math.floor((pw - w) / 2) / ratio, y: Math.floor((ph - h) / 2) / ratio,
               width: w / ratio, height: h / ratio };
    }, kDesign);
  }

  frames() {
    return this.page.evaluate(() => window.Module._mw_web_frames_run());
  }

  busyMs() {
    return this.page.evaluate(() => window.Module._mw_web_busy_ms());
  }

  // Runs frames until `frame` frames have run in all.
  async runTo(frame) {
    await this.page.evaluate((n) => window.Module._mw_web_run_frames_until(n), frame);
    await this.page.waitForFunction((f) => window.Module._mw_web_frames_run() >= f,
                                    { timeout: kWaitMs, polling: 'raf' }, frame);
  }

  // Lets frames run up to `frame` and tells whether they ran within `ms` milliseconds (if not,
  // they run later, once the game goes on).
  async runsFramesWithin(frame, ms) {
    await this.page.evaluate((n) => window.Module._mw_web_run_frames_until(n), frame);
    try {
      await this.page.waitForFunction((f) => window.Module._mw_web_frames_run() >= f,
                                      { timeout: ms, polling: 'raf' }, frame);
      return true;
    } catch {
      return false;
    }
  }

  toCss(x, y) {
    const a = this.area;
    return { x: a.x + x * a.width / kDesign.width,
             y: a.y + (kDesign.height - y) * a.height / kDesign.height };
  }

  // One finger goes down, moves or goes up at design point (x, y).
  async touch(type, finger, x, y) {
    if (type === 'down')
      this.active.set(finger, this.toCss(x, y));
    else if (type === 'move')
      this.active.set(finger, this.toCss(x, y));
    else
      this.active.delete(finger);
    const points = [...this.active].map(([id, p]) => ({ x: p.x, y: p.y, id }));
    // A finger lifted while others stay down is a move of the others (DevTools' rule).
    const kind = type === 'down' ? 'touchStart'
                                 : (points.length === 0 ? 'touchEnd' : 'touchMove');
    await this.session.send('Input.dispatchTouchEvent', { type: kind, touchPoints: points });
    this.touchEvents += 1;
    await this.page.waitForFunction((n) => window.mwTouchEvents >= n, { timeout: kWaitMs },
                                    this.touchEvents);
  }

  async tap(x, y) {
    await this.touch('down', 0, x, y);
    await this.touch('up', 0, x, y);
  }

  // The game's frame as it is on screen now, in device pixels.
  screenshot(path) {
    const a = this.area;
    return this.page.screenshot({ path, clip: { x: a.x, y: a.y, width: a.width,
                                                height: a.height } });
  }

  // Makes the page hidden or visible again, as switching to another app does.
  setHidden(hidden) {
    return this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState',
                            { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  }
}
