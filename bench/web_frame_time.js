// Frame time of a football match (level 2, played by the pilot) in headless Chromium, with the
// browser's frame rate uncapped so the figure is the frame's cost, not the display's pace.
//   node bench/web_frame_time.js [ANGLE backend: swiftshader | gl]   (scripts/web bench runs it)
// "gl" draws WebGL through the machine's OpenGL (Mesa's llvmpipe without a GPU), the rasteriser
// the desktop build uses; it needs a display (xvfb-run).
"use strict";
const path = require("path");
const { launch, Page, sleep } = require("../tests/web/cdp.js");
const { start } = require("../tests/web/serve.js");

const WEB = path.resolve(process.env.ZD_WEB || path.join(__dirname, "../build-web"));
const backend = process.argv[2] || "swiftshader";
const seconds = Number(process.env.ZD_BENCH_SECONDS || 8);

(async () => {
  const server = await start(WEB, 0);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const extraArgs = ["--disable-gpu-vsync", "--disable-frame-rate-limit"];
  if (backend !== "swiftshader") extraArgs.push(`--use-angle=${backend}`, "--use-gl=angle");
  const chrome = await launch({ width: 1280, height: 720, extraArgs });
  try {
    const page = await Page.create(chrome.browser);
    await page.goto(base);
    await page.waitFor("window.zdFirstFrameMs", "the first frame");
    const renderer = await page.eval(`(() => {
      const gl = document.createElement("canvas").getContext("webgl2");
      const ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
      return ext ? gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) : "unknown";
    })()`);
    await page.eval("Module.ccall('zd_store', 'string', ['string', 'string', 'string'], " +
                    "['set', 'SavedQuest', '2'])");
    await page.waitFor("!Module.zdSyncBusy()", "the sync");
    // The pilot plays, as in the desktop's figure: the same scene, the same flicks.
    await page.goto(base + "?level=2&seed=3&ads=nofill&autoplay");
    await page.waitFor("window.zdFirstFrameMs", "the first frame");
    await sleep(1000);
    const { w, h } = await page.eval("({w: innerWidth, h: innerHeight})");
    await page.eval("Module.ccall('zd_frame_times', 'string', [], [])");
    const intervals = await page.eval(`new Promise((resolve) => {
      const times = [];
      const end = performance.now() + ${seconds * 1000};
      (function tick(t) {
        times.push(t);
        if (t < end) requestAnimationFrame(tick); else resolve(times);
      })(performance.now());
    })`);
    const ours = (await page.eval("Module.ccall('zd_frame_times', 'string', [], [])")).split(" ");
    const d = intervals.slice(2).map((t, i) => t - intervals[i + 1]).sort((a, b) => a - b);
    const mean = d.reduce((a, b) => a + b, 0) / d.length;
    const pct = (p) => d[Math.min(d.length - 1, Math.floor(p * d.length))];
    console.log(`renderer: ${renderer}`);
    console.log(`viewport ${w}x${h}, ${d.length} frames in ${seconds} s`);
    console.log(`frame interval: mean ${mean.toFixed(1)} ms, median ${pct(0.5).toFixed(1)} ms, ` +
                `95th ${pct(0.95).toFixed(1)} ms (${(1000 / mean).toFixed(1)} frames/s)`);
    // Not the wasm's own cost: the UI's GL state read (getParameter) waits there for the GPU
    // process to finish the frame's draws, so this is close to the whole frame.
    console.log(`our frame (wasm, with the wait for the GPU process): mean ${ours[1]} ms, ` +
                `max ${ours[2]} ms over ${ours[0]} frames`);
  } finally {
    await chrome.close();
    server.close();
  }
})().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
