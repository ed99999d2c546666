// The web build in headless Chromium, played as a player would: the page loads and draws the
// main menu; a flick on level 2 scores; progress survives a reload and a tab closed right after a
// win; a damaged progress file is moved aside and play starts afresh.
//   node --test tests/web/browser_test.js   (ZD_WEB=build-web; scripts/web test runs it)
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const { launch, Page, sleep, decodePng, colourCount } = require("./cdp.js");
const { start } = require("./serve.js");

const WEB = path.resolve(process.env.ZD_WEB || path.join(__dirname, "../../build-web"));
const DATA = "/home/web_user/.local/share/zandrivo";
const SETTINGS = "/home/web_user/.config/zandrivo/settings.ini";

let server, chrome, page, base;

test.before(async () => {
  server = await start(WEB, 0);
  base = `http://127.0.0.1:${server.address().port}/index.html`;
  chrome = await launch({ width: 1280, height: 720 });
  page = await Page.create(chrome.browser);
});

test.after(async () => {
  if (chrome) await chrome.close();
  if (server) server.close();
});

const store = (command, key = "", value = "") =>
  page.eval(`Module.ccall('zd_store', 'string', ['string', 'string', 'string'], ` +
            `[${JSON.stringify(command)}, ${JSON.stringify(key)}, ${JSON.stringify(value)}])`);

async function open(query = "") {
  await page.goto(base + query);
  await page.waitFor("window.zdFirstFrameMs", "the first frame");
}

// Everything written so far has reached IndexedDB.
async function synced() {
  await page.waitFor("typeof Module.zdSyncBusy === 'function' && !Module.zdSyncBusy()", "the sync");
}

async function viewport() {
  return page.eval("({w: innerWidth, h: innerHeight})");
}

test("the page loads and draws the main menu", async () => {
  await open("?log=-");
  const firstFrameMs = await page.eval("window.zdFirstFrameMs");
  await page.waitForConsole(/Loading complete/, "the main menu");
  await sleep(1500);
  const png = decodePng(await page.screenshot());
  const colours = colourCount(png);
  console.log(`# first frame after ${Math.round(firstFrameMs)} ms; ${colours} colours on the menu`);
  // The loading text on its plain background has a few dozen; the menu's sky, stands, pitch,
  // players and buttons have thousands.
  assert.ok(colours > 1000, `only ${colours} colours: the menu was not drawn`);
  assert.deepStrictEqual(page.errors, []);
  assert.deepStrictEqual(page.failedRequests, []);
});

// settings.ini as the game keeps it ("" when there is none), and a way to replace it.
function readSettings() {
  return page.eval(
    `(() => { try { return FS.readFile('${SETTINGS}', {encoding: 'utf8'}); } catch (e) { return ""; } })()`);
}
async function writeSettings(text) {
  await page.eval(`(() => {
    FS.mkdirTree('${path.posix.dirname(SETTINGS)}');
    if (${JSON.stringify(text)}) FS.writeFile('${SETTINGS}', ${JSON.stringify(text)});
    else FS.unlink('${SETTINGS}');
    Module.zdSync();
  })()`);
  await synced();
}
function withSetting(text, key, value) {
  const line = `${key}=${value}`;
  const re = new RegExp(`^${key}=.*$`, "m");
  return re.test(text) ? text.replace(re, line) : text + line + "\n";
}

// The loudest sample the game hands the browser's audio over `ms` (SDL's output node, tapped).
function audioPeak(ms) {
  return page.eval(`new Promise((resolve) => {
    const sdl = Module.SDL2, ctx = sdl.audioContext, tap = ctx.createAnalyser();
    tap.fftSize = 2048;
    sdl.audio.scriptProcessorNode.connect(tap);
    const buf = new Float32Array(tap.fftSize);
    let peak = 0;
    const timer = setInterval(() => {
      tap.getFloatTimeDomainData(buf);
      for (const v of buf) peak = Math.max(peak, Math.abs(v));
    }, 50);
    setTimeout(() => { clearInterval(timer); tap.disconnect(); resolve(peak); }, ${ms});
  })`);
}

test("the menu plays its music, at the settings' music volume", async () => {
  // Nothing else sounds on an untouched menu: what comes out is the music.
  await open("?log=-");
  await page.waitForConsole(/Loading complete/, "the main menu");
  await page.waitFor("Module.SDL2.audioContext.state === 'running'", "the sound");
  const loud = await audioPeak(1500);
  assert.ok(loud > 0.05, `the menu is silent (peak ${loud})`);
  assert.ok(!page.console.some((l) => /no music/.test(l)), page.console.join("\n"));
  const settings = await readSettings();
  try {
    await writeSettings(withSetting(settings, "music_volume", 0));
    await open("?log=-");
    await page.waitForConsole(/Loading complete/, "the main menu");
    await page.waitFor("Module.SDL2.audioContext.state === 'running'", "the sound");
    const quiet = await audioPeak(1500);
    assert.ok(quiet < 0.001, `music at volume 0 still sounds (peak ${quiet})`);
  } finally {
    await writeSettings(settings);
  }
});

test("a hidden page is silent, and its sound comes back with it", async () => {
  await open();
  await page.waitFor("Module.SDL2.audioContext.state === 'running'", "the sound");
  // What the browser says and does when the player switches tabs or apps.
  const show = (visible) => page.eval(`(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "${visible ? "visible" : "hidden"}" });
    document.dispatchEvent(new Event("visibilitychange"));
  })()`);
  await show(false);
  await page.waitFor("Module.SDL2.audioContext.state === 'suspended'", "the sound stopping");
  await show(true);
  await page.waitFor("Module.SDL2.audioContext.state === 'running'", "the sound coming back");
  assert.ok(await audioPeak(1000) > 0.05, "silent after coming back");
});

test("FULL SCREEN in the settings fills the screen at once, not at the next click", async () => {
  await open("?log=-");
  await page.waitForConsole(/Loading complete/, "the main menu");
  await sleep(1000);
  const { w, h } = await viewport();
  const click = async (fx, fy) => {
    await page.mouse("move", fx * w, fy * h);
    await page.mouse("down", fx * w, fy * h);
    await sleep(80);
    await page.mouse("up", fx * w, fy * h);
  };
  const settings = await readSettings();
  await click(0.076, 0.905);  // SETTINGS on the menu bar
  await sleep(1000);
  await click(0.648, 0.549);  // the FULL SCREEN row's button
  try {
    await page.waitFor("document.fullscreenElement === Module.canvas", "full screen", 5000);
    await page.waitFor(`FS.readFile('${SETTINGS}', {encoding: 'utf8'}).includes('fullscreen=1')`,
                       "the setting saved");
    // Left the browser's way: the setting follows.
    await page.eval("document.exitFullscreen()");
    await page.waitFor(`FS.readFile('${SETTINGS}', {encoding: 'utf8'}).includes('fullscreen=0')`,
                       "the setting following");
    // Saved as full screen, a page still opens in its tab, and a first tap only taps.
    await writeSettings(withSetting(settings, "fullscreen", 1));
    await open("?log=-");
    await page.waitForConsole(/Loading complete/, "the main menu");
    await click(0.5, 0.3);
    await sleep(1000);
    assert.strictEqual(await page.eval("document.fullscreenElement"), null);
  } finally {
    await page.eval("document.fullscreenElement && document.exitFullscreen()");
    await writeSettings(settings);
  }
});

test("the settings' vsync and frame cap choose how the browser paces the frames", async () => {
  await open();
  const settings = await readSettings();
  // Emscripten's main loop: timing mode 1 is the display's pace, 0 a timer of `value` ms.
  const cases = [
    { vsync: 1, cap: 0, mode: 1, value: 1 },
    { vsync: 1, cap: 30, mode: 0, value: 33 },
    { vsync: 0, cap: 120, mode: 0, value: 8 },
    { vsync: 0, cap: 0, mode: 0, value: 0 },
  ];
  try {
    for (const c of cases) {
      await writeSettings(withSetting(withSetting(settings, "vsync", c.vsync), "frame_cap", c.cap));
      await open();
      await sleep(300);
      assert.deepStrictEqual(
        await page.eval("[Browser.mainLoop.timingMode, Browser.mainLoop.timingValue]"),
        [c.mode, c.value], `vsync=${c.vsync} frame_cap=${c.cap}`);
    }
  } finally {
    await writeSettings(settings);
  }
});

test("a flick on level 2 scores and wins the level", async () => {
  assert.strictEqual(await store("set", "SavedQuest", "2"), "ok");
  await synced();
  // No interstitial ad between the popup and the kick.
  await open("?level=2&log=-&seed=3&ads=nofill");
  await page.waitForConsole(/Football level 2/, "level 2");
  await sleep(1500);
  const { w, h } = await viewport();
  // The goal popup's PLAY button.
  await page.mouse("down", w / 2, h * 0.68);
  await sleep(150);
  await page.mouse("up", w / 2, h * 0.68);
  await sleep(2000);
  const frames = await page.eval("Module.ccall('zd_frame_times', 'string', [], [])");
  console.log(`# football level 2: frames, mean and max ms of our frame: ${frames}`);
  // A finger flick as the phone's player makes it: down below the aim, one quick move up to a
  // point inside the goal beside the keeper (the view scales with the height), then lift.
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
  let scored = false;
  for (let attempt = 0; attempt < 3 && !scored; ++attempt) {
    const side = attempt % 2 ? -1 : 1;
    const aim = { x: w / 2 + side * 0.156 * h, y: 0.406 * h };
    await page.touch("down", aim.x, aim.y + 0.158 * h);
    await sleep(100);
    await page.touch("move", aim.x, aim.y);
    await sleep(400);
    await page.touch("up", aim.x, aim.y);
    try {
      await page.waitForConsole(/goaol/, "the goal", 8000);
      scored = true;
    } catch (e) {
      await sleep(2000);  // the ball comes back to the spot
    }
  }
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: false });
  assert.ok(scored, "no goal from three flicks");
  await page.waitForConsole(/Win Func 2/, "the win");
  await page.waitFor(`Module.ccall('zd_store', 'string', ['string', 'string', 'string'], ` +
                     `['get', 'SavedQuest', '']) === '3'`, "level 3 unlocked", 20000);
  // The player closes the tab the moment the level is won: the save has to be on its way already.
  await page.close();
  page = await Page.create(chrome.browser);
  await open();
  assert.strictEqual(await store("get", "SavedQuest"), "3", "the win was lost with the closed tab");
});

test("turned to portrait, the canvas and the shooting factors follow the screen", async () => {
  await open("?level=2&log=-&seed=3&ads=nofill");
  await page.waitForConsole(/Orientation : LandscapeLeft/, "the landscape factors");
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 540, height: 960, deviceScaleFactor: 1, mobile: true });
  try {
    const line = await page.waitForConsole(/Orientation : Portrait/, "the portrait factors", 15000);
    assert.match(line, /Screen height = 960\t Screen width = 540\b/);
    assert.deepStrictEqual(await page.eval("[Module.canvas.width, Module.canvas.height]"), [540, 960]);
  } finally {
    await page.send("Emulation.clearDeviceMetricsOverride");
  }
});

test("progress survives a reload, and so does a save made just before the page is left", async () => {
  await synced();
  await open();
  assert.strictEqual(await store("get", "SavedQuest"), "3");
  assert.strictEqual(await store("set", "LeftAt", "41"), "ok");
  await open();  // navigates away at once, without waiting for anything
  assert.strictEqual(await store("get", "LeftAt"), "41", "the save was lost with the page");
  assert.deepStrictEqual(page.errors, []);
});

test("a write IndexedDB refuses is made again, whole", async () => {
  await open();
  await page.eval(`(() => {
    const put = IDBObjectStore.prototype.put;
    let refused = false;
    IDBObjectStore.prototype.put = function (...args) {
      if (!refused) {
        refused = true;
        throw new DOMException("refused for the test", "UnknownError");
      }
      return put.apply(this, args);
    };
  })()`);
  assert.strictEqual(await store("set", "Refused", "7"), "ok");
  await synced();
  assert.ok(page.console.some((l) => /cannot save progress.*refused for the test/.test(l)),
            "the refusal was not reported");
  await open();
  assert.strictEqual(await store("get", "Refused"), "7");
  assert.deepStrictEqual(page.errors, []);
});

test("the log is copied back between frames, so each sync stays small", async () => {
  await open();
  const wal = `(() => { try { return FS.stat('${DATA}/progress.db-wal').size; } catch (e) { return 0; } })()`;
  // 200 saves inside one task: no frame runs between them, so the log only grows.
  const grown = await page.eval(`(() => {
    for (let i = 0; i < 200; ++i)
      Module.ccall('zd_store', 'string', ['string', 'string', 'string'], ['set', 'LogTest' + i, '' + i]);
    return ${wal};
  })()`);
  assert.ok(grown > 100 * 4096, `the log holds ${grown} bytes after 200 saves`);
  // The next frames checkpoint it and cut it back.
  await page.waitFor(`${wal} < 8 * 4096`, "the checkpoint", 10000);
  for (let i = 0; i < 200; i += 50) assert.strictEqual(await store("get", "LogTest" + i), String(i));
});

test("a damaged progress file is moved aside and play starts afresh", async () => {
  // An unknown first scene ends the run before any frame, with the store closed: the file is ours.
  await page.goto(base + "?scene=NoSuchScene");
  await page.waitFor("document.getElementById('status').textContent.includes('could not start')",
                     "the refused start");
  await page.eval(`(() => {
    FS.writeFile('${DATA}/progress.db', 'this is not a database, and it is long enough to be read'.repeat(80));
    for (const f of ['-wal', '-shm']) { try { FS.unlink('${DATA}/progress.db' + f); } catch (e) {} }
    Module.zdSync();
  })()`);
  await synced();
  await open();
  const warning = await page.waitForConsole(/is damaged .*moved it to .*progress\.db\.corrupt-/,
                                            "the damage warning", 10000);
  assert.match(warning, /starting with empty progress/);
  const files = await page.eval(`FS.readdir('${DATA}')`);
  assert.ok(files.some((f) => f.startsWith("progress.db.corrupt-")), files.join(" "));
  assert.ok(["", "0"].includes(await store("get", "SavedQuest")), "progress was not fresh");
  // And the fresh file is saved from now on.
  assert.strictEqual(await store("set", "SavedQuest", "1"), "ok");
  await synced();
  await open();
  assert.strictEqual(await store("get", "SavedQuest"), "1");
});
