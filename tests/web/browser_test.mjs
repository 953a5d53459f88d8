// Plays the web version in headless Chromium on a 360 x 640 touch screen, as a phone would:
// the demo's attempt at stage 1 by touch (the steps of content/demo/attempt.script, the stick
// played on the on-screen joystick), then a reload that must find stage 2 still unlocked, and
// the page going to the background in play. Any console error, page error or failed request
// fails the test. It also times the start and the frames, beside a native headless run of the
// same script.
//
// node tests/web/browser_test.mjs --site DIR --modules DIR --game BIN --data DIR
//                                 --script FILE --work DIR [--chromium PATH]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

import { addressOf, serveFolder } from '../../scripts/web-serve.mjs';
import { GamePage } from './game_page.mjs';
import { compareImages } from './images.mjs';
import { parseScript, touchPlan } from './touch_plan.mjs';

const kViewport = { width: 360, height: 640, deviceScaleFactor: 2 };
// Host scene codes: 1 title, 5 stage select, 4 loading or pause overlay, 0 game, 2 result.
const kAttemptScenes = [1, 5, 4, 0, 4, 0, 2, 5, 1];
const kSeed = 7;
// Renderers differ in filtering and rounding; a wrong screen differs far more than this.
const kCloseMean = 8;
const kCloseFarShare = 0.03;
const kSaveFile = '/libsdl/MidnightWard/MidnightWard/store.txt';

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || argv[i + 1] === undefined)
      throw new Error(`bad argument "${argv[i]}"`);
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const need of ['site', 'modules', 'game', 'data', 'script', 'work'])
    if (!options[need])
      throw new Error(`--${need} is needed`);
  return options;
}

function findChromium(given) {
  const candidates = [given, process.env.CHROMIUM,
                      ...(process.env.PATH || '').split(':').map((d) => path.join(d, 'chromium')),
                      '/usr/bin/chromium'];
  const found = candidates.find((c) => c && fs.existsSync(c));
  if (!found)
    throw new Error('no chromium found (apt-get install chromium, or --chromium PATH)');
  return found;
}

// The same script headless, natively: its shots are the references, its speed the baseline.
function runNative(options, extra, name) {
  const dir = path.join(options.work, name);
  fs.mkdirSync(path.join(dir, 'save'), { recursive: true });
  const started = process.hrtime.bigint();
  const run = spawnSync(options.game,
                        ['--data', options.data, '--headless', '--seed', String(kSeed),
                         '--script', options.script, '--shots', path.join(dir, 'shots'),
                         ...extra],
                        { env: { ...process.env, XDG_DATA_HOME: path.join(dir, 'save') },
                          encoding: 'utf8' });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  fs.writeFileSync(path.join(dir, 'log.txt'), `${run.stdout}${run.stderr}`);
  if (run.status !== 0)
    throw new Error(`the native run exited with ${run.status}; see ${dir}/log.txt`);
  return { dir, seconds };
}

function check(condition, problem, problems) {
  if (!condition)
    problems.push(problem);
  return condition;
}

async function launchBrowser(options) {
  const require = createRequire(path.join(path.resolve(options.modules), 'index.js'));
  const puppeteer = require('puppeteer-core');
  const profile = path.join(options.work, 'profile');
  fs.rmSync(profile, { recursive: true, force: true });
  // The network here is closed: nothing may go out, so nothing is asked to.
  const args = ['--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--disable-quic',
                '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`];
  // Chromium refuses to start as root with its sandbox; nobody else loses it.
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(options.chromium), headless: true,
                            args });
}

// Time from navigation to the title's first frame, in a context of its own (its own storage).
async function timeFirstFrame(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const game = await GamePage.open(context, kViewport);
    await game.page.goto(url);
    await game.page.waitForFunction(() => window.mwFirstFrameAt, { timeout: 120_000 });
    const ms = await game.page.evaluate(() => window.mwFirstFrameAt);
    return { ms, problems: game.problems };
  } finally {
    await context.close();
  }
}

// The page without WebGL, or without WebAssembly, must say so instead of failing in silence.
async function missingFeatureMessages(browser, url) {
  const problems = [];
  const cases = {
    WebGL: () => { HTMLCanvasElement.prototype.getContext = () => null; },
    WebAssembly: () => { delete window.WebAssembly; },
  };
  for (const [feature, remove] of Object.entries(cases)) {
    const context = await browser.createBrowserContext();
    try {
      const game = await GamePage.open(context, kViewport);
      await game.page.evaluateOnNewDocument(remove);
      await game.page.goto(url);
      const shown = await game.page.$eval('#message', (m) => ({
        text: m.textContent, visible: getComputedStyle(m).display !== 'none' }));
      check(shown.visible && shown.text.includes(`needs ${feature}`),
            `without ${feature} the page shows "${shown.text}" (visible: ${shown.visible})`,
            problems);
      problems.push(...game.problems);
    } finally {
      await context.close();
    }
  }
  return problems;
}

// The canvas has the device's pixels, and touches on it scroll, zoom and select nothing.
async function checkCanvas(game, problems) {
  const canvas = await game.page.$eval('#canvas', (c) => {
    const style = getComputedStyle(c);
    return { width: c.width, height: c.height, touchAction: style.touchAction,
             userSelect: style.userSelect || style.webkitUserSelect };
  });
  const wantW = kViewport.width * kViewport.deviceScaleFactor;
  const wantH = kViewport.height * kViewport.deviceScaleFactor;
  check(canvas.width === wantW && canvas.height === wantH,
        `the canvas is ${canvas.width} x ${canvas.height} pixels, expected ${wantW} x ${wantH}`,
        problems);
  check(canvas.touchAction === 'none' && canvas.userSelect === 'none',
        `the canvas lets touches act on the page (touch-action ${canvas.touchAction}, ` +
        `user-select ${canvas.userSelect})`, problems);
}

async function playAttempt(game, plan, shotsDir, report) {
  let stageStart = null;
  for (const step of plan) {
    await game.runTo(step.frame - 1);
    // Headless Chromium lets sound start without a gesture; a phone's browser does not. The
    // test suspends the sound as a phone would keep it, and the first touch must resume it.
    if (report.audioBeforeTouch === undefined && step.touches.length)
      report.audioBeforeTouch = await game.page.evaluate(async () => {
        const audio = window.Module.SDL2?.audioContext;
        if (audio)
          await audio.suspend();
        return audio?.state;
      });
    for (const t of step.touches)
      await game.touch(t.type, t.finger, t.x, t.y);
    await game.runTo(step.frame);
    for (const name of step.shots) {
      await game.screenshot(path.join(shotsDir, `${name}.png`));
      if (process.env.MW_BROWSER_TEST_VERBOSE)
        console.log(`${(performance.now() / 1000).toFixed(1)} s: frame ${step.frame} ${name}`);
      // Play time: from the stage on screen to its exit.
      if (name === '06_stage_01')
        stageStart = { at: performance.now(), frame: step.frame, busy: await game.busyMs() };
      if (name === '11_stage_clear' && stageStart) {
        const frames = step.frame - stageStart.frame;
        const seconds = (performance.now() - stageStart.at) / 1000;
        report.stageFrames = frames;
        report.stageFps = frames / seconds;
        report.stageBusyMsPerFrame = (await game.busyMs() - stageStart.busy) / frames;
      }
    }
    if (report.audioAfterFirstTouch === undefined && step.touches.length) {
      // The audio context resumes asynchronously after the touch.
      await game.page.waitForFunction(
          () => window.Module.SDL2?.audioContext?.state === 'running', { timeout: 5000 })
          .catch(() => {});
      report.audioAfterFirstTouch =
          await game.page.evaluate(() => window.Module.SDL2?.audioContext?.state);
    }
  }
}

// After the reload: the title, the stage select (stage 2 must open), stage 2 until play runs,
// then the page hidden and shown again.
async function playAfterReload(game, shotsDir, problems) {
  const scenesBefore = game.scenes.length;
  const saved = await game.page.evaluate(
      (file) => { try { return window.Module.FS.readFile(file, { encoding: 'utf8' }); }
                  catch (e) { return ''; } }, kSaveFile);
  check(/UnlockedStageNumber 2$/m.test(saved),
        `after the reload the save has no "UnlockedStageNumber 2":\n${saved}`, problems);
  await game.runTo(89);
  await game.tap(85, 145);  // START
  await game.runTo(180);
  await game.screenshot(path.join(shotsDir, 'reload_stage_select.png'));
  await game.runTo(199);
  await game.tap(106, 340);  // stage 2
  await game.runTo(599);
  await game.tap(242, 82);  // ENTER, once the gauge is full
  await game.runTo(759);
  await game.tap(160, 240);  // tap to start
  await game.runTo(820);
  const inPlay = game.scenes.slice(scenesBefore).join(' ');
  check(inPlay === '1 5 4 0', `after the reload the screens were "${inPlay}", expected ` +
                              '"1 5 4 0" (title, stage select, stage 2 loading, stage 2)', problems);

  // Hidden, the game pauses at once (the pause overlay) and runs no frames until it is back.
  await game.setHidden(true);
  const paused = game.scenes.slice(scenesBefore + 4).join(' ');
  check(paused === '4', `hiding the page in play showed screens "${paused}", expected the ` +
                        'pause overlay (4) alone', problems);
  const hiddenAt = await game.frames();
  check(!(await game.runsFramesWithin(hiddenAt + 5, 1000)),
        'the game went on running frames while the page was hidden', problems);
  await game.setHidden(false);
  await game.runTo(hiddenAt + 30);
  await game.screenshot(path.join(shotsDir, 'back_from_hidden.png'));
  await game.tap(87, 145);  // RESUME
  await game.runTo(hiddenAt + 60);
  const resumed = game.scenes.slice(scenesBefore + 5).join(' ');
  check(resumed === '0', `RESUME after the page came back showed "${resumed}", expected 0`,
        problems);
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  fs.rmSync(options.work, { recursive: true, force: true });
  const shotsDir = path.join(options.work, 'browser_shots');
  fs.mkdirSync(shotsDir, { recursive: true });
  const problems = [];
  const report = {};

  const plan = touchPlan(parseScript(fs.readFileSync(options.script, 'utf8'), options.script));
  const lastFrame = plan.at(-1).frame;
  const native = runNative(options, [], 'native');
  report.nativeFps = lastFrame / native.seconds;

  const server = await serveFolder(options.site);
  const browser = await launchBrowser(options);
  let game;
  try {
    const url = `${addressOf(server)}?seed=${kSeed}`;
    const first = await timeFirstFrame(browser, url);
    report.firstFrameMs = first.ms;
    problems.push(...first.problems);
    problems.push(...await missingFeatureMessages(browser, url));

    const context = await browser.createBrowserContext();
    game = await GamePage.open(context, kViewport);
    await game.load(`${url}&hold-frames`);
    await playAttempt(game, plan, shotsDir, report);
    await checkCanvas(game, problems);

    const scenes = game.scenes.join(' ');
    check(scenes === kAttemptScenes.join(' '),
          `the attempt showed screens "${scenes}", expected "${kAttemptScenes.join(' ')}"`,
          problems);
    check(report.audioBeforeTouch === 'suspended' && report.audioAfterFirstTouch === 'running',
          `sound did not start at the first touch (audio ${report.audioBeforeTouch} before, ` +
          `${report.audioAfterFirstTouch} after)`, problems);
    for (const step of plan)
      for (const name of step.shots)
        check(fs.existsSync(path.join(shotsDir, `${name}.png`)), `no shot ${name}`, problems);

    const title = await compareImages(
        browser, fs.readFileSync(path.join(shotsDir, '01_title.png')),
        fs.readFileSync(path.join(native.dir, 'shots', '01_title.png')));
    report.title = title;
    check(title.meanDifference < kCloseMean && title.farShare < kCloseFarShare,
          `the title differs from the native one: mean ${title.meanDifference.toFixed(2)}, ` +
          `${(title.farShare * 100).toFixed(2)} % of pixels far apart`, problems);

    // Everything flushed is in IndexedDB long before this; the reload must find it there.
    await game.page.evaluate(() => window.Module.mwFilesPersisted());
    await game.load(`${url}&hold-frames`);
    await playAfterReload(game, shotsDir, problems);
    const stages = await compareImages(
        browser, fs.readFileSync(path.join(shotsDir, 'reload_stage_select.png')),
        fs.readFileSync(path.join(native.dir, 'shots', '13_stage_select_again.png')));
    report.reloadStageSelect = stages;
    check(stages.meanDifference < kCloseMean && stages.farShare < kCloseFarShare,
          `the stage select after the reload is not the native one with stage 2 open: mean ` +
          `${stages.meanDifference.toFixed(2)}`, problems);
    problems.push(...game.problems);
  } finally {
    if (game)
      fs.writeFileSync(path.join(options.work, 'console.txt'), game.log.join('\n') + '\n');
    await browser.close();
    server.close();
  }

  const f = (n) => n.toFixed(1);
  console.log(`first frame of the title: ${f(report.firstFrameMs)} ms after navigation`);
  console.log(`stage 1 in the browser: ${f(report.stageFps)} frames/s over ` +
              `${report.stageFrames} frames (refresh-paced), game ` +
              `${report.stageBusyMsPerFrame.toFixed(2)} ms a frame`);
  console.log(`native headless, same script: ${f(report.nativeFps)} frames/s (only the shot ` +
              'frames drawn)');
  console.log(`title vs native: mean difference ${report.title.meanDifference.toFixed(2)}, ` +
              `${(report.title.farShare * 100).toFixed(2)} % far apart`);
  console.log(`audio: ${report.audioBeforeTouch} before the first touch, ` +
              `${report.audioAfterFirstTouch} after it`);
  console.log(`shots in ${shotsDir}, console in ${options.work}/console.txt`);
  if (problems.length) {
    console.error(`the browser test failed:\n  ${problems.join('\n  ')}`);
    process.exit(1);
  }
  console.log('browser test passed');
}

main().catch((error) => {
  console.error(`the browser test could not run: ${error.stack || error}`);
  process.exit(1);
});
