// Runs before the game's main. The home folder (progress.db, settings.ini) is kept in the
// browser's IndexedDB: read back before main starts, written after every frame that saved and
// whenever the page is hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mount(IDBFS, {}, "/home/web_user");
  addRunDependency("zd-idbfs");
  FS.syncfs(true, function (err) {
    if (err) console.error("zandrivo: the saved progress could not be read from the browser: " + err);
    removeRunDependency("zd-idbfs");
  });
});

(function () {
  // One copy at a time; a request while one runs makes one more afterwards.
  var syncing = false, again = false;
  Module.zdSync = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    var began = performance.now();
    FS.syncfs(false, function (err) {
      syncing = false;
      Module.zdLastSyncMs = Math.round(performance.now() - began);
      if (err) console.error("zandrivo: cannot save progress in the browser: " + err);
      if (Module.zdSynced) Module.zdSynced(err);
      if (again) { again = false; Module.zdSync(); }
    });
  };
  Module.zdSyncBusy = function () { return syncing || again; };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module.zdSync();
  });
  window.addEventListener("pagehide", function () { Module.zdSync(); });

  // Browsers start audio only after a touch, click or key; resume SDL's context on each gesture
  // until it runs.
  function resumeAudio() {
    var sdl = Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== "running") ctx.resume();
  }
  ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, resumeAudio, {capture: true, passive: true});
  });
})();
