// The browser test: plays an input script in the web build inside headless Chromium
// and checks that the page's trace has the same events, in the same order and at the
// same steps, as the desktop headless trace of the same script and seed.
//
//   node browser-test.mjs --page build-web --script S --seed N --desktop-trace T
//                         --shots DIR --desktop BINARY --offline-copy TOOL [--timeout SECONDS]
//
// The page is served from 127.0.0.1 on a free port; the test waits on the page's own
// signal (window.lagoonette.phase), never on a fixed delay. Every `shot` of the script
// is copied out of the page into --shots, with a screenshot of the whole page taken as
// the first of them is written (page.png). Then the page is loaded again, and the
// settings the game wrote must come back from the browser's storage.
//
// Then real fingers: touches sent through Chromium's DevTools protocol with touch
// emulation on, each put down between the same two steps as the desktop's script
// puts its f0/f1 (the page holds the game before a step while the test's fingers
// land), and the page's trace must equal the desktop's. Then the page offline: where
// service workers are not allowed it still plays; elsewhere one visit, the network
// off, a reload that must still play from the main menu into the hub with no request
// failing, and a rebuilt page whose copy replaces the old whole.
// And the manifest: it parses, and its icons are there at their sizes.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

function parseArgs(argv) {
  const args = { timeout: 300 };
  for (let i = 2; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (argv[i + 1] === undefined) throw new Error(`${argv[i]} needs a value`);
    args[key.replace(/-(.)/g, (_, c) => c.toUpperCase())] = argv[i + 1];
  }
  const needs = args.bench ? ['page', 'script', 'desktop'] : ['page', 'script', 'seed', 'desktopTrace', 'shots', 'desktop', 'offlineCopy'];
  for (const need of needs)
    if (!args[need]) throw new Error(`--${need} is missing`);
  return args;
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.txt': 'text/plain', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// The launch, then play: the main menu asks for the banner (at 8.6 s), whose height
// comes half a second later; then into pool repair, past its loading screen, to its
// squeeze under the banner.
const bannerScript = 'wait 8\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\ndown @Button_0\nup @Button_0\nwait 5.7\nshot level1-1080.png\n';

// The page's folder and the scripts (path -> text; more may be added while it serves),
// nothing else.
function serve(root, scripts) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (Object.hasOwn(scripts, url.pathname)) {
      response.writeHead(200, { 'Content-Type': 'text/plain' });
      response.end(scripts[url.pathname]);
      return;
    }
    const name = path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// What must match between two runs of the same script: the step, the kind and every
// field, with numbers inside log lines left out (the two maths libraries may differ
// in the last digits of a computed position).
export function comparable(line) {
  const event = JSON.parse(line);
  if (event.ev === 'log' && typeof event.text === 'string')
    event.text = event.text.replace(/-?\d+(\.\d+)?/g, '#');
  return JSON.stringify(event);
}

function compareTraces(desktopText, browserText) {
  const desktop = desktopText.split('\n').filter(Boolean).map(comparable);
  const browser = browserText.split('\n').filter(Boolean).map(comparable);
  const length = Math.min(desktop.length, browser.length);
  for (let i = 0; i < length; ++i) {
    if (desktop[i] !== browser[i])
      return { same: false, desktop: desktop.length, browser: browser.length,
               at: i + 1, desktopEvent: desktop[i], browserEvent: browser[i] };
  }
  return { same: desktop.length === browser.length, desktop: desktop.length, browser: browser.length,
           at: length + 1, desktopEvent: desktop[length], browserEvent: browser[length] };
}

function launch(timeoutMs) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    protocolTimeout: timeoutMs + 60000,
    // Chromium's sandbox does not start as root (a CI container); anyone else keeps it.
    // plain.test is this machine under a name that is no secure origin (no service workers).
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--use-angle=swiftshader',
           '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--window-size=960,640',
           '--host-resolver-rules=MAP plain.test 127.0.0.1'],
  });
}

// The frames of the second half (the scene settled), sorted, and their quantiles.
function steady(frames) {
  const settled = frames.slice(Math.floor(frames.length / 2)).sort((a, b) => a - b);
  const at = (q) => settled[Math.min(settled.length - 1, Math.floor(q * settled.length))];
  return { count: settled.length, median: at(0.5), p95: at(0.95) };
}

// The desktop headless build on the same script: every step drawn offscreen
// (--frame-costs), its first frame counted from the moment the process was started.
function benchDesktop(args) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lagoonette-bench-'));
  try {
    const costs = path.join(work, 'costs.txt');
    const started = Date.now();
    const run = spawnSync(path.resolve(args.desktop), ['--headless', '--script', path.resolve(args.script), '--frame-costs', costs,
                                         '--data-dir', path.join(work, 'save')], { cwd: work, encoding: 'utf8' });
    if (run.status !== 0)
      throw new Error(`the desktop run failed (${run.error ?? `status ${run.status}`}): ${run.stderr ?? ''}`);
    const lines = fs.readFileSync(costs, 'utf8').split('\n').filter(Boolean);
    const first = /^first-frame-epoch-ms (\S+)$/.exec(lines[0]);
    const frames = lines.slice(1).map(Number);
    if (!first || Number(first[1]) < 0 || frames.length < 10 || frames.some(Number.isNaN))
      throw new Error(`the desktop run drew no frames (${costs})`);
    return { firstFrame: Number(first[1]) - started, ...steady(frames) };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// --bench: the page's load to its first frame, and what a frame costs the game once
// the script's scene has settled (the frames of its second half), against the desktop
// headless build (--desktop BINARY) on the same script. Each figure is the median of
// --runs runs (3 unless said), the two sides taking turns; a fresh browser each time,
// so nothing is cached between the page's loads.
async function bench(args) {
  const root = path.resolve(args.page);
  const server = await serve(root, { '/test-script.txt': fs.readFileSync(args.script, 'utf8') });
  const timeoutMs = Number(args.timeout) * 1000;
  const runs = Math.max(1, Number(args.runs ?? 3));
  const pageRun = async () => {
    const browser = await launch(timeoutMs);
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 960, height: 640 });
      await page.goto(`http://127.0.0.1:${server.address().port}/index.html?script=/test-script.txt`,
                      { waitUntil: 'load', timeout: timeoutMs });
      await page.waitForFunction(() => window.lagoonette && window.lagoonette.phase === 'over',
                                 { timeout: timeoutMs, polling: 250 });
      const state = await page.evaluate(() => ({ firstFrame: window.lagoonette.firstFrame,
                                                 frames: window.lagoonette.frames, status: window.lagoonette.status }));
      if (state.status !== 0 || state.firstFrame === null || state.frames.length < 10)
        throw new Error(`the page did not play (status ${state.status}, ${state.frames.length} frames)`);
      return { firstFrame: state.firstFrame, ...steady(state.frames) };
    } finally {
      await browser.close();
    }
  };
  try {
    const results = { browser: [], desktop: [] };
    for (let i = 0; i < runs; ++i) {
      results.browser.push(await pageRun());
      results.desktop.push(benchDesktop(args));
    }
    const median = (list, key) => list.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(list.length / 2)];
    const figures = {};
    for (const side of ['browser', 'desktop']) {
      figures[side] = Object.fromEntries(['firstFrame', 'median', 'p95', 'count']
        .map((key) => [key, median(results[side], key)]));
    }
    const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) : 'n/a');
    console.log(`== web benchmark: ${os.cpus().length} cores, load average ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}, ` +
                `median of ${runs} runs, the main menu after the launch`);
    for (const side of ['browser', 'desktop']) {
      const f = figures[side];
      console.log(`${side}: load to first frame ${f.firstFrame.toFixed(0)} ms; frame ${f.median.toFixed(2)} ms median, ` +
                  `${f.p95.toFixed(2)} ms p95 (${f.count} frames a run)`);
    }
    const b = figures.browser, d = figures.desktop;
    console.log(`ratio browser / desktop: load to first frame ${ratio(b.firstFrame, d.firstFrame)}, ` +
                `frame median ${ratio(b.median, d.median)}, p95 ${ratio(b.p95, d.p95)}`);
    console.log('(a frame: the step and the drawing on the main thread, to the present; the GL work itself is ' +
                'done in the browser\'s GPU process, on the desktop by Mesa in this process)');
    console.log(`BENCH ${JSON.stringify(figures)}`);
  } finally {
    server.close();
  }
}

// --- real fingers ----------------------------------------------------------------------

// The launch, the main menu's play, the hub's first level, past its loading screen:
// pool repair waits for the hand.
const levelOnePrefix = ['wait 8', 'tap @btnOk', 'wait 0.6', 'tap @play', 'wait 4', 'down @Button_0', 'up @Button_0', 'wait 1.2', 'wait 4.5'];

// What a hand does once level 1 is ready, as the desktop's script writes it (f0 the
// first finger down, f1 the second; points in the 960 x 640 design space, y up), and
// events its trace must show (without their time).
const handCases = [
  {
    name: 'a finger resting on the sand while another lays the first floor tile',
    hand: ['down 608 224 f0', 'wait 0.5', 'down 875 263 f1', 'wait 0.1', 'move 776 268 f1', 'wait 0.1',
           'move 680 276 f1', 'wait 0.1', 'move 584 284 f1', 'wait 0.1', 'move 488 290 f1', 'wait 0.1',
           'move 432 293 f1', 'wait 0.1', 'up 432 293 f1', 'wait 1', 'up 608 224 f0', 'wait 1.5'],
    shows: ['{"ev":"effect","path":"sounds/pool-repairing/put-tiles-on-place.mp3","loop":false}',
            '{"ev":"arm","node":"tile2"}'],
  },
  {
    name: 'a touch on the back arrow while another finger carries a tile',
    hand: ['down 875 263 f0', 'wait 0.1', 'move 776 268 f0', 'wait 0.1', 'move 700 272 f0', 'wait 0.2',
           'down 60 535 f1', 'wait 0.1', 'up 60 535 f1', 'wait 0.2', 'move 650 276 f0', 'wait 0.1',
           'up 650 276 f0', 'wait 2'],
    shows: ['{"ev":"replace","scene":"GamePlaySceneSelection","fade":0.4}'],
  },
];

// The steps script lines take, as the script player counts them (a wait its seconds
// at 30 steps a second, a tap one step, the rest none).
function stepsOf(lines) {
  let steps = 0;
  for (const line of lines) {
    const [command, value] = line.trim().split(/\s+/);
    if (command === 'wait') steps += Math.round(Number(value) * 30);
    if (command === 'tap') steps += 1;
  }
  return steps;
}

// The desktop headless build on a script: its trace.
function desktopTrace(args, scriptText) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lagoonette-hand-'));
  try {
    fs.writeFileSync(path.join(work, 'hand.script'), scriptText);
    const run = spawnSync(path.resolve(args.desktop), ['--headless', '--script', 'hand.script', '--trace', 'trace.jsonl',
                                                       '--seed', String(args.seed), '--data-dir', 'save'],
                          { cwd: work, encoding: 'utf8' });
    if (run.status !== 0)
      throw new Error(`the desktop run failed (${run.error ?? `status ${run.status}`}): ${run.stderr ?? ''}`);
    return fs.readFileSync(path.join(work, 'trace.jsonl'), 'utf8');
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

function readPageFile(page, file) {
  return page.evaluate((name) => {
    try { return Module.FS.readFile(name, { encoding: 'utf8' }); } catch (e) { return null; }
  }, file);
}

// Events of a trace as they compare, without their time.
function untimed(trace) {
  return trace.split('\n').filter(Boolean).map((line) => {
    const event = JSON.parse(line);
    delete event.t;
    return JSON.stringify(event);
  });
}

// One hand on the page of a fresh browser profile: the launch played by the page's
// script, then each of the hand's fingers sent through the DevTools protocol while the
// game is held before the step the desktop's script touches at; the page's trace is
// then the desktop's trace of the launch and the hand.
async function playHand(args, browser, port, scripts, kase, index, timeoutMs) {
  const prefixSteps = stepsOf(levelOnePrefix), handSteps = stepsOf(kase.hand);
  const expected = desktopTrace(args, [...levelOnePrefix, ...kase.hand].join('\n') + '\n');
  scripts[`/hand-${index}.txt`] = [...levelOnePrefix, `wait ${handSteps / 30}`].join('\n') + '\n';
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 960, height: 640, hasTouch: true });
    const client = await page.createCDPSession();
    await client.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    // The page has had each touch sent once it has counted it.
    await page.evaluateOnNewDocument(() => {
      window.touchEventsSeen = 0;
      for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
        window.addEventListener(type, () => { window.touchEventsSeen += 1; }, true);
    });
    await page.goto(`http://127.0.0.1:${port}/index.html?script=/hand-${index}.txt&seed=${args.seed}&hold=${prefixSteps}`,
                    { waitUntil: 'load', timeout: timeoutMs });
    const heldAt = (step) => page.waitForFunction(
      (s) => window.lagoonette && (window.lagoonette.step === s || window.lagoonette.phase === 'over'),
      { timeout: timeoutMs, polling: 20 }, step);
    await heldAt(prefixSteps);
    const down = new Map();
    let step = prefixSteps, sent = 0;
    for (const line of kase.hand) {
      const [command, a, b, f] = line.trim().split(/\s+/);
      if (command === 'wait') {
        step += stepsOf([line]);
        await page.evaluate((s) => { Module.holdAt = s; }, step);
        await heldAt(step);
        continue;
      }
      // The page shows the game at 960 x 640 CSS pixels, y down.
      const finger = Number(f.slice(1));
      if (command === 'up') down.delete(finger);
      else down.set(finger, { x: Number(a), y: 640 - Number(b), id: finger });
      // A finger lifted while others stay: the others' points alone.
      const points = [...down.values()];
      const type = command === 'down' ? 'touchStart' : command === 'up' ? 'touchEnd' : 'touchMove';
      await client.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      sent += 1;
      await page.waitForFunction((n) => window.touchEventsSeen >= n, { timeout: timeoutMs, polling: 20 }, sent);
    }
    await page.evaluate(() => { Module.holdAt = null; });
    await page.waitForFunction(() => window.lagoonette.phase === 'over', { timeout: timeoutMs, polling: 100 });
    const status = await page.evaluate(() => window.lagoonette.status);
    const trace = (await readPageFile(page, '/trace.jsonl')) ?? '';
    fs.writeFileSync(path.join(args.shots, '..', `browser-trace-hand-${index}.jsonl`), trace);
    fs.writeFileSync(path.join(args.shots, '..', `desktop-trace-hand-${index}.jsonl`), expected);
    const result = compareTraces(expected, trace);
    const events = untimed(trace);
    const missing = kase.shows.filter((event) => !events.includes(event));
    return { status, result, missing };
  } finally {
    await context.close();
  }
}

// --- offline ----------------------------------------------------------------------------

const pageFiles = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
                   'icon-192.png', 'icon-512.png', 'apple-touch-icon.png', 'service-worker.js'];

function cacheName(folder) {
  return /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8'))?.[1];
}

// The offline copies in the page's browser profile: their names, and the files of each.
function offlineCopies(page) {
  return page.evaluate(async () => {
    const copies = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      copies[name] = (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
    }
    return copies;
  });
}

// The width and height a PNG says it is, or null.
function pngSize(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.length < 24 || bytes.toString('latin1', 1, 4) !== 'PNG') return null;
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The page from the launch through the main menu into the hub: its exit status and
// whether both scenes came in (and which scenes did).
const toTheHub = 'data:text/plain,' + encodeURIComponent('wait 8\ntap @btnOk\nwait 0.6\ntap @play\nwait 3\n');
async function playToTheHub(page, url, seed, timeoutMs) {
  await page.goto(`${url}?script=${encodeURIComponent(toTheHub)}&seed=${seed}`, { waitUntil: 'load', timeout: timeoutMs });
  await page.waitForFunction(() => window.lagoonette.phase === 'over', { timeout: timeoutMs, polling: 250 });
  const status = await page.evaluate(() => window.lagoonette.status);
  const entered = untimed((await readPageFile(page, '/trace.jsonl')) ?? '').filter((e) => e.startsWith('{"ev":"enter"'));
  const reached = entered.includes('{"ev":"enter","scene":"MainMenu"}') &&
                  entered.includes('{"ev":"enter","scene":"GamePlaySceneSelection"}');
  return { status, reached, scenes: entered.map((e) => JSON.parse(e).scene).join(' ') };
}

// A copy of the page on a server of its own, in a fresh profile: where service workers
// are not allowed it plays and keeps nothing; then one visit online, the manifest read
// as Chromium reads it, then offline into the hub, then a rebuild.
async function playOffline(args, browser, timeoutMs, check) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'lagoonette-offline-'));
  for (const name of pageFiles) fs.copyFileSync(path.join(path.resolve(args.page), name), path.join(copy, name));
  const server = await serve(copy, {});
  const base = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.createBrowserContext();
  const say = (ok, good, bad) => { check(ok); if (ok) console.log(`browser-test: ${good}`); else console.error(`browser-test: ${bad}`); };
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 960, height: 640, hasTouch: true });
    const plainUrl = `http://plain.test:${server.address().port}/index.html`;
    const plain = await playToTheHub(page, plainUrl, args.seed, timeoutMs);
    const where = await page.evaluate(() => ({ secure: window.isSecureContext, offline: window.lagoonette.offline }));
    say(plain.status === 0 && plain.reached && !where.secure && where.offline === 'none',
        'without service workers (plain http away from this machine) the page plays into the hub and keeps no copy',
        `without service workers: status ${plain.status}, scenes ${plain.scenes}, secure ${where.secure}, copy ${where.offline}`);

    await page.goto(base + 'index.html', { waitUntil: 'load', timeout: timeoutMs });
    await page.waitForFunction(() => ['ready', 'failed'].includes(window.lagoonette.offline), { timeout: timeoutMs, polling: 100 });
    const first = cacheName(copy);
    const kept = pageFiles.filter((name) => name !== 'service-worker.js').sort();
    const copies = await offlineCopies(page);
    say(JSON.stringify(copies) === JSON.stringify({ [first]: kept }),
        `one visit keeps the page offline (${first}: ${kept.length} files)`,
        `one visit did not keep the page offline as ${first} (${kept.join(', ')}): ${JSON.stringify(copies)}`);

    // The manifest, as the browser reads it for an install.
    const client = await page.createCDPSession();
    const read = await client.send('Page.getAppManifest');
    let manifest = null;
    try { manifest = JSON.parse(read.data); } catch (e) { /* said below */ }
    const icons = (manifest?.icons ?? []).map((icon) => {
      const file = path.join(copy, icon.src);
      return `${icon.src} ${icon.sizes}: ${fs.existsSync(file) ? pngSize(file) : 'missing'}`;
    });
    const iconsThere = icons.length >= 2 && icons.every((line) => { const [, sizes, found] = line.split(/ |: /); return sizes === found; });
    say(read.errors.length === 0 && manifest && manifest.display === 'fullscreen' && manifest.orientation === 'landscape' &&
        iconsThere,
        `the manifest parses (${manifest?.name}, ${manifest?.display}, ${manifest?.orientation}); icons ${icons.join(', ')}`,
        `the manifest: ${JSON.stringify(read.errors)} ${read.data?.slice(0, 200)}; icons ${icons.join(', ')}`);

    // Offline: the page from its copy, the main menu, the hub, and nothing failing.
    const failures = [];
    page.on('requestfailed', (request) => failures.push(`${request.url().slice(0, 80)} (${request.failure()?.errorText})`));
    page.on('response', (response) => { if (response.status() >= 400) failures.push(`${response.url()} (${response.status()})`); });
    await page.setOfflineMode(true);
    const away = await playToTheHub(page, base + 'index.html', args.seed, timeoutMs);
    say(away.status === 0 && away.reached && failures.length === 0,
        'offline, the page reloads and plays into the main menu and the hub, no request failing',
        `offline: status ${away.status}, scenes ${away.scenes}, failed: ${failures.join(', ') || 'none'}`);

    // A rebuilt page: its copy replaces the old one whole, then plays offline.
    await page.setOfflineMode(false);
    fs.appendFileSync(path.join(copy, 'index.html'), '<!-- rebuilt -->\n');
    const rewrite = spawnSync('/usr/bin/python3', [path.resolve(args.offlineCopy), copy], { encoding: 'utf8' });
    const second = cacheName(copy);
    let replaced = rewrite.status === 0 && second !== first;
    if (replaced) {
      await page.goto(base + 'index.html', { waitUntil: 'load', timeout: timeoutMs });
      await page.waitForFunction(async (name) => JSON.stringify(await caches.keys()) === JSON.stringify([name]),
                                 { timeout: timeoutMs, polling: 100 }, second);
      await page.setOfflineMode(true);
      await page.goto(base + 'index.html', { waitUntil: 'load', timeout: timeoutMs });
      await page.waitForFunction(() => window.lagoonette.firstFrame !== null || window.lagoonette.phase === 'over',
                                 { timeout: timeoutMs, polling: 100 });
      const now = await page.evaluate(() => ({
        rebuilt: [...document.childNodes].some((node) => node.nodeType === Node.COMMENT_NODE && node.data.includes('rebuilt')),
        error: window.lagoonette.error,
      }));
      const copiesNow = await offlineCopies(page);
      replaced = now.rebuilt && !now.error && JSON.stringify(copiesNow) === JSON.stringify({ [second]: kept });
    }
    say(replaced, `a rebuilt page replaces the offline copy whole (${first} -> ${second}) and plays offline`,
        `a rebuilt page did not replace the offline copy (${first} -> ${second}) ${rewrite.stderr ?? ''}`);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

async function main() {
  const args = parseArgs(process.argv);
  if (args.bench) return bench(args);
  const root = path.resolve(args.page);
  const scriptText = fs.readFileSync(args.script, 'utf8');
  const shots = [...scriptText.matchAll(/^\s*shot\s+(\S+)/gm)].map((m) => m[1]);
  fs.mkdirSync(args.shots, { recursive: true });
  const scripts = { '/test-script.txt': scriptText, '/banner-script.txt': bannerScript };
  const server = await serve(root, scripts);
  const port = server.address().port;
  const timeoutMs = Number(args.timeout) * 1000;
  const browser = await launch(timeoutMs);
  let failed = false;
  const checks = { passed: 0, failed: 0 };
  const check = (ok) => { checks[ok ? 'passed' : 'failed'] += 1; if (!ok) failed = true; };
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 960, height: 640 });
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text());
    });
    const started = Date.now();
    await page.goto(`http://127.0.0.1:${port}/index.html?script=/test-script.txt&seed=${args.seed}`,
                    { waitUntil: 'load', timeout: timeoutMs });
    // The page as a child sees it (scaled canvas, page around it) once the main menu is up.
    await page.waitForFunction(() => window.lagoonette &&
                                     (window.lagoonette.phase === 'over' || window.lagoonette.shots.length > 0),
                               { timeout: timeoutMs, polling: 100 });
    await page.screenshot({ path: path.join(args.shots, 'page.png') });
    await page.waitForFunction(() => window.lagoonette.phase === 'over', { timeout: timeoutMs, polling: 250 });
    const state = await page.evaluate(() => ({ status: window.lagoonette.status, error: window.lagoonette.error,
                                               firstFrame: window.lagoonette.firstFrame,
                                               audio: window.lagoonette.audio, loudest: window.lagoonette.loudest }));
    console.log(`browser-test: the page played the script in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    check(!state.error && state.status === 0);
    if (state.error || state.status !== 0) {
      console.error(`browser-test: the game ended with status ${state.status}: ${state.error || ''}`);
      for (const problem of problems) console.error(`  page: ${problem}`);
    }
    // The sounds (MP3, decoded by libmpg123 in the page) were heard: the output ran and
    // carried more than silence.
    const heard = state.audio === 'running' && state.loudest > 0.01;
    check(heard);
    if (heard) {
      console.log(`browser-test: the page's sound played (loudest sample ${state.loudest.toFixed(2)})`);
    } else {
      console.error(`browser-test: no sound came out of the page (output ${state.audio}, ` +
                    `loudest sample ${state.loudest})`);
    }
    for (const name of shots) {
      const data = await page.evaluate((file) => {
        try {
          const bytes = Module.FS.readFile('/' + file);
          let text = '';
          for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
          return btoa(text);
        } catch (e) {
          return null;
        }
      }, name);
      check(data !== null);
      if (data === null) {
        console.error(`browser-test: the shot ${name} was not written`);
      } else {
        fs.writeFileSync(path.join(args.shots, path.basename(name)), Buffer.from(data, 'base64'));
      }
    }
    const browserTrace = await page.evaluate(() => {
      try { return Module.FS.readFile('/trace.jsonl', { encoding: 'utf8' }); } catch (e) { return null; }
    });
    if (browserTrace === null) {
      check(false);
      console.error('browser-test: the page wrote no trace');
    } else {
      fs.writeFileSync(path.join(args.shots, '..', 'browser-trace.jsonl'), browserTrace);
      const result = compareTraces(fs.readFileSync(args.desktopTrace, 'utf8'), browserTrace);
      check(result.same);
      if (result.same) {
        console.log(`browser-test: the browser trace matches the desktop trace (${result.browser} events)`);
      } else {
        console.error(`browser-test: the traces differ at event ${result.at} ` +
                      `(desktop ${result.desktop} events, browser ${result.browser})`);
        console.error(`  desktop: ${result.desktopEvent ?? '(ended)'}`);
        console.error(`  browser: ${result.browserEvent ?? '(ended)'}`);
      }
    }
    // A taller browser window: the game's window is the canvas as the page shows it, so
    // the banner is the taller one (90 pixels over 720) and squeezes the scene less.
    await page.setViewport({ width: 1620, height: 1080 });
    await page.goto(`http://127.0.0.1:${port}/index.html?script=/banner-script.txt&seed=${args.seed}`,
                    { waitUntil: 'load', timeout: timeoutMs });
    await page.waitForFunction(() => window.lagoonette && window.lagoonette.phase === 'over',
                               { timeout: timeoutMs, polling: 250 });
    const tall = await page.evaluate(() => {
      const read = (file, encoding) => { try { return Module.FS.readFile(file, { encoding }); } catch (e) { return null; } };
      const shot = read('/level1-1080.png', 'binary');
      let text = '';
      for (let i = 0; shot && i < shot.length; i += 8192) text += String.fromCharCode(...shot.subarray(i, i + 8192));
      return { trace: read('/trace.jsonl', 'utf8') ?? '', shot: shot ? btoa(text) : null };
    });
    fs.writeFileSync(path.join(args.shots, '..', 'browser-trace-1080.jsonl'), tall.trace);
    if (tall.shot) fs.writeFileSync(path.join(args.shots, 'level1-1080.png'), Buffer.from(tall.shot, 'base64'));
    const squeeze = (text) => {
      const banner = /"ad size form java ([\d.]+)"/.exec(text)?.[1];
      const scale = /"scale of scene ([\d.]+)"/.exec(text)?.[1];
      return `banner ${banner} of ${/"device scene height (\d+)"/.exec(text)?.[1]}, scale ${scale}`;
    };
    const tallSqueeze = squeeze(tall.trace), plainSqueeze = squeeze(browserTrace ?? '');
    const squeezed = tallSqueeze === 'banner 90.000000 of 1080, scale 0.916667' &&
                     plainSqueeze === 'banner 50.000000 of 640, scale 0.921875' && tall.shot !== null;
    check(squeezed);
    if (squeezed) {
      console.log(`browser-test: the squeeze follows the window's height: 1080 high ${tallSqueeze}; ` +
                  `640 high ${plainSqueeze}`);
    } else {
      console.error(`browser-test: the squeeze does not follow the window's height: 1080 high ${tallSqueeze}, ` +
                    `640 high ${plainSqueeze} (shot ${tall.shot ? 'taken' : 'missing'})`);
    }
    await page.setViewport({ width: 960, height: 640 });
    // The settings the game wrote are in the browser's storage: a reload gets them back.
    await page.goto(`http://127.0.0.1:${port}/index.html`, { waitUntil: 'load', timeout: timeoutMs });
    await page.waitForFunction(() => window.lagoonette && window.lagoonette.restored !== undefined,
                               { timeout: timeoutMs, polling: 100 });
    const restored = await page.evaluate(() => window.lagoonette.restored);
    check(restored.includes('settings.json'));
    if (!restored.includes('settings.json'))
      console.error(`browser-test: the settings did not survive a reload (storage gave back: ${restored})`);

    for (const [index, kase] of handCases.entries()) {
      const { status, result, missing } = await playHand(args, browser, port, scripts, kase, index, timeoutMs);
      const ok = status === 0 && result.same && missing.length === 0;
      check(ok);
      if (ok) {
        console.log(`browser-test: ${kase.name}: the page's trace is the desktop's (${result.browser} events)`);
      } else {
        console.error(`browser-test: ${kase.name}: status ${status}; ` +
                      (result.same ? 'the traces match' : `the traces differ at event ${result.at} ` +
                       `(desktop ${result.desktop} events, browser ${result.browser})\n  desktop: ` +
                       `${result.desktopEvent ?? '(ended)'}\n  browser: ${result.browserEvent ?? '(ended)'}`) +
                      (missing.length ? `; missing ${missing.join(' ')}` : ''));
      }
    }
    await playOffline(args, browser, timeoutMs, check);
  } catch (error) {
    console.error(`browser-test: ${error.message}`);
    check(false);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`browser-test: ${checks.passed} passed, ${checks.failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(`browser-test: ${error.stack || error}`);
  process.exit(1);
});
