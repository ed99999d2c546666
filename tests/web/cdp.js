// Headless Chromium driven over the DevTools protocol: just what the browser tests need.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const WebSocket = require("ws");

const CHROMIUM = process.env.CHROMIUM || "chromium";

// Starts Chromium with its own profile folder (IndexedDB lives there, so a page reloaded in the
// same browser keeps its progress). extraArgs adds switches (e.g. an uncapped frame rate).
async function launch({ width = 1280, height = 720, extraArgs = [], profile } = {}) {
  const userDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), "zd-chromium-"));
  const args = [
    "--headless=new", "--no-first-run", "--no-default-browser-check",
    // Nothing of Chromium's own traffic: the tests need none and a closed network refuses it.
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--autoplay-policy=no-user-gesture-required", "--mute-audio",
    `--window-size=${width},${height}`, `--user-data-dir=${userDir}`,
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
    ...extraArgs, "about:blank",
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const proc = spawn(CHROMIUM, args, { stdio: ["ignore", "ignore", "pipe"] });
  const wsUrl = await new Promise((resolve, reject) => {
    let err = "";
    const timer = setTimeout(() => reject(new Error("Chromium did not start:\n" + err)), 30000);
    proc.stderr.on("data", (d) => {
      err += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(err);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    proc.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`Chromium exited (${code}):\n${err}`));
    });
  });
  const browser = new Connection(await open(wsUrl));
  const close = async () => {
    try {
      await browser.send("Browser.close");
    } catch (e) {
      proc.kill();
    }
    await new Promise((r) => (proc.exitCode !== null ? r() : proc.once("exit", r)));
    if (!profile) fs.rmSync(userDir, { recursive: true, force: true });
  };
  return { browser, close, userDir };
}

function open(url) {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(url, { perMessageDeflate: false, maxPayload: 512 << 20 });
    ws.once("open", () => resolve(ws));
    ws.once("error", reject);
  });
}

// One WebSocket; messages of attached pages carry their sessionId.
class Connection {
  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.on("message", (data) => {
      const msg = JSON.parse(data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject, method } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.ws.send(JSON.stringify(msg));
    });
  }
  on(fn) {
    this.listeners.push(fn);
  }
}

// A tab: console lines, evaluation, input, screenshots.
class Page {
  static async create(browser) {
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(browser, sessionId);
    page.targetId = targetId;
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.send("Network.enable");
    return page;
  }
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.errors = [];
    this.failedRequests = [];  // what the page asked for and did not get, as "status url"
    browser.on((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === "Runtime.consoleAPICalled") {
        const text = msg.params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(" ");
        this.console.push(text);
        if (process.env.ZD_WEB_VERBOSE) console.log("  [page] " + text);
      } else if (msg.method === "Network.responseReceived" && msg.params.response.status >= 400) {
        this.failedRequests.push(`${msg.params.response.status} ${msg.params.response.url}`);
      } else if (msg.method === "Network.loadingFailed" && !msg.params.canceled) {
        this.failedRequests.push(`${msg.params.errorText} ${msg.params.requestId}`);
      } else if (msg.method === "Runtime.exceptionThrown") {
        const d = msg.params.exceptionDetails;
        this.errors.push((d.exception && d.exception.description) || d.text);
      }
    });
  }
  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }
  // Closes the tab as a player does: the page gets its pagehide and nothing more.
  close() {
    return this.browser.send("Target.closeTarget", { targetId: this.targetId });
  }
  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`${expression}: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }
  async goto(url) {
    this.console = [];
    this.errors = [];
    this.failedRequests = [];
    await this.send("Page.navigate", { url });
  }
  async reload() {
    this.console = [];
    this.errors = [];
    this.failedRequests = [];
    await this.send("Page.reload", { ignoreCache: true });
  }
  // Polls `expression` until it is truthy; returns its value.
  async waitFor(expression, what, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let v;
      try {
        v = await this.eval(expression);
      } catch (e) {
        v = undefined;
      }
      if (v) return v;
      if (this.errors.length) throw new Error(`page error while waiting for ${what}: ${this.errors[0]}`);
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }
  async waitForConsole(pattern, what, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const line = this.console.find((l) => pattern.test(l));
      if (line) return line;
      if (this.errors.length) throw new Error(`page error while waiting for ${what}: ${this.errors[0]}`);
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }
  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }
  // Mouse or touch at CSS pixels: "down" | "move" | "up".
  mouse(type, x, y) {
    const map = { down: "mousePressed", move: "mouseMoved", up: "mouseReleased" };
    return this.send("Input.dispatchMouseEvent", {
      type: map[type], x, y, button: "left", buttons: type === "up" ? 0 : 1, clickCount: 1,
    });
  }
  touch(type, x, y) {
    const map = { down: "touchStart", move: "touchMove", up: "touchEnd" };
    return this.send("Input.dispatchTouchEvent", {
      type: map[type], touchPoints: type === "up" ? [] : [{ x, y, id: 1 }],
    });
  }
  key(type, key, code, keyCode) {
    return this.send("Input.dispatchKeyEvent", {
      type: type === "down" ? "rawKeyDown" : "keyUp", key, code, windowsVirtualKeyCode: keyCode,
    });
  }
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// RGBA pixels of an 8-bit, non-interlaced PNG (what Chromium's screenshots are).
function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString("latin1", pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced PNGs");
      type = body[9];
    } else if (kind === "IDAT") {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (!channels) throw new Error(`PNG colour type ${type} not handled`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      out[o] = line[x * channels];
      out[o + 1] = line[x * channels + 1];
      out[o + 2] = line[x * channels + 2];
      out[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

// Distinct colours, counted on a 5-bit-per-channel grid so compression noise does not count.
function colourCount(png) {
  const seen = new Set();
  for (let i = 0; i < png.rgba.length; i += 4)
    seen.add(((png.rgba[i] >> 3) << 10) | ((png.rgba[i + 1] >> 3) << 5) | (png.rgba[i + 2] >> 3));
  return seen.size;
}

module.exports = { launch, Page, sleep, decodePng, colourCount };
