// Screenshots of the web build in headless Chromium, as a player meets it: the main menu, its
// settings and about screens, a football match with the stands and a foot-tennis match, at a
// desktop size and at a phone's portrait size with touch.
//   node tests/web/shots.js OUTDIR   (ZD_WEB=build-web; scripts/web shots runs it)
// Each size gets a fresh browser profile with a player some way up the ladder, as the desktop's
// scripts/screenshots sets one up.
"use strict";
const fs = require("fs");
const path = require("path");
const { launch, Page, sleep } = require("./cdp.js");
const { start } = require("./serve.js");

const WEB = path.resolve(process.env.ZD_WEB || path.join(__dirname, "../../build-web"));
const OUT = path.resolve(process.argv[2] || "shots-web");

// The menu bar's SETTINGS and ABOUT buttons as fractions of the page: the bar keeps its shape,
// so on a tall screen it sits higher.
const SIZES = [
  { name: "desktop", width: 1280, height: 720, mobile: false, scale: 1,
    settings: [0.076, 0.905], about: [0.686, 0.905] },
  // A phone held upright: 390x844 CSS pixels at three device pixels each.
  { name: "phone", width: 390, height: 844, mobile: true, scale: 3,
    settings: [0.076, 0.638], about: [0.686, 0.638] },
];

const PROGRESS = { SavedQuest: 6, levelKey: 5, Mode: 0, InAppUnlocked: 1, EnemySideStatus: 1,
  Tutorial0: 1, Tutorial1: 1, Side0Type0Tex1: 1, failcount: 0 };

async function shoot(page, file) {
  fs.writeFileSync(path.join(OUT, file), await page.screenshot());
  console.log(path.join(OUT, file));
}

async function sizeShots(base, size) {
  const chrome = await launch({ width: size.width, height: size.height });
  try {
    const page = await Page.create(chrome.browser);
    await page.send("Emulation.setDeviceMetricsOverride", {
      width: size.width, height: size.height, deviceScaleFactor: size.scale, mobile: size.mobile,
    });
    if (size.mobile) await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 2 });
    const tap = async (fx, fy) => {
      const x = fx * size.width, y = fy * size.height;
      if (size.mobile) {
        await page.touch("down", x, y);
        await sleep(80);
        await page.touch("up", x, y);
      } else {
        await page.mouse("move", x, y);
        await page.mouse("down", x, y);
        await sleep(80);
        await page.mouse("up", x, y);
      }
    };
    const open = async (query) => {
      await page.goto(base + query);
      await page.waitFor("window.zdFirstFrameMs", "the first frame");
    };
    await open("");
    for (const [k, v] of Object.entries(PROGRESS))
      await page.eval(`Module.ccall('zd_store', 'string', ['string', 'string', 'string'], ['set', '${k}', '${v}'])`);
    await page.waitFor("!Module.zdSyncBusy()", "the sync");

    await open("?seed=7");
    await sleep(4000);
    await shoot(page, `${size.name}-main-menu.png`);
    await tap(...size.settings);
    await sleep(1500);
    await shoot(page, `${size.name}-settings.png`);
    await open("?seed=7");  // the menu afresh, whatever the tap above opened
    await sleep(3000);
    await tap(...size.about);
    await sleep(1500);
    await shoot(page, `${size.name}-about.png`);

    await open("?level=5&seed=7&ads=nofill&autoplay");
    await sleep(2500);
    await shoot(page, `${size.name}-football-start.png`);
    await sleep(5000);
    await shoot(page, `${size.name}-football-later.png`);

    await open("?level=4&seed=7&ads=nofill&autoplay");
    await sleep(2500);
    await shoot(page, `${size.name}-tennis-start.png`);
    await sleep(6000);
    await shoot(page, `${size.name}-tennis-later.png`);
    if (page.errors.length) console.log("page errors: " + page.errors.join("\n"));
  } finally {
    await chrome.close();
  }
}

(async () => {
  fs.mkdirSync(OUT, { recursive: true });
  const server = await start(WEB, 0);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  try {
    for (const size of SIZES) {
      if (process.env.ZD_SHOT_SIZE && process.env.ZD_SHOT_SIZE !== size.name) continue;
      await sizeShots(base, size);
    }
  } finally {
    server.close();
  }
})().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
