// Runs before the game's main. The home folder (progress.db, settings.ini) is kept in the
// browser's IndexedDB: read back before main starts, written in the same task as every frame or
// store command that saved, and again whenever the page is hidden or left.
var ZD_HOME = "/home/web_user";

Module.preRun = Module.preRun || [];
// Full screen (and the like) needs a player's gesture. The game hears a click in the frame after
// it, so Emscripten would hold the request back for the next click or key; the browser itself
// still allows it then, and says so in navigator.userActivation.
Module.preRun.push(function () {
  var inHandler = JSEvents.canPerformEventHandlerRequests;
  JSEvents.canPerformEventHandlerRequests = function () {
    return inHandler() || !!(navigator.userActivation && navigator.userActivation.isActive);
  };
});
Module.preRun.push(function () {
  FS.mount(IDBFS, {}, ZD_HOME);
  addRunDependency("zd-idbfs");
  FS.syncfs(true, function (err) {
    if (err) console.error("zandrivo: the saved progress could not be read from the browser: " + err);
    Module.zdSaveReady(!err);
    removeRunDependency("zd-idbfs");
  });
});

(function () {
  // The copy in IndexedDB keeps IDBFS's layout (one entry per path, in the database named after
  // the folder), so it loads with FS.syncfs as before. Writing goes around FS.syncfs: that one
  // first reads the database's list of entries, and a tab closed during that read never gets
  // the write at all. Here the writes are issued at once, in one transaction, from what is known
  // to be there already; a closed tab still commits a transaction whose requests were all made.
  var sent = null;     // path -> {mode, contents} as last handed to IndexedDB
  var stored = {};     // every path that may be in IndexedDB (what a removal has to delete)
  var pending = 0;     // transactions not yet finished
  var scheduled = false;
  var retried = false; // a failed write was tried again and has not succeeded since

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Every folder and file under the home folder, read now.
  function localEntries() {
    var out = {}, check = [ZD_HOME];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name, stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          out[path] = {timestamp: stat.mtime, mode: stat.mode};
          check.push(path);
        } else if (FS.isFile(stat.mode)) {
          out[path] = {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
        }
      });
    }
    return out;
  }

  // After the first read: IndexedDB holds exactly what the folder now has.
  Module.zdSaveReady = function (ok) {
    if (!ok) return;  // sent stays null: every save then writes everything
    sent = localEntries();
    for (var p in sent) stored[p] = true;
  };

  function changed(entry, before) {
    if (!before || before.mode !== entry.mode) return true;
    return entry.contents ? !sameBytes(entry.contents, before.contents) : false;
  }

  // Hands every change since the last copy to IndexedDB, now.
  function saveNow() {
    scheduled = false;
    var db = IDBFS.dbs[ZD_HOME];
    if (!db) {  // the first read never opened the database: fall back on the whole sync
      FS.syncfs(false, function (err) {
        if (err) console.error("zandrivo: cannot save progress in the browser: " + err);
      });
      return;
    }
    var local = localEntries(), puts = [], removals = [];
    for (var p in local) if (!sent || changed(local[p], sent[p])) puts.push(p);
    for (var q in stored) if (!local[q]) removals.push(q);
    if (!puts.length && !removals.length) return;
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      console.error("zandrivo: cannot save progress in the browser: " + e);
      sent = null;
      return;
    }
    var files = tx.objectStore(IDBFS.DB_STORE_NAME), began = performance.now();
    sent = sent || {};
    ++pending;
    tx.oncomplete = function () {
      --pending;
      retried = false;
      Module.zdLastSyncMs = Math.round(performance.now() - began);
      if (Module.zdSynced) Module.zdSynced(null);
    };
    tx.onabort = function () {
      --pending;
      var err = tx.error || "the browser aborted the write";
      console.error("zandrivo: cannot save progress in the browser: " + err);
      // Not known what made it: every file is written again, and what was to go is still
      // to go. Once at once; after that, with the next save.
      sent = null;
      removals.forEach(function (path) { stored[path] = true; });
      if (!retried) {
        retried = true;
        Module.zdSync();
      }
      if (Module.zdSynced) Module.zdSynced(err);
    };
    try {
      // Folders before the files in them; files before the folders that held them.
      puts.sort().forEach(function (path) {
        files.put(local[path], path);
        sent[path] = local[path];
        stored[path] = true;
      });
      removals.sort().reverse().forEach(function (path) {
        files.delete(path);
        delete sent[path];
        delete stored[path];
      });
      // Asks the browser to commit now rather than when the task ends.
      if (tx.commit) tx.commit();
    } catch (e) {
      // A request the browser refused: none of this write may land half done.
      console.error("zandrivo: cannot save progress in the browser: " + e);
      tx.abort();
    }
  }

  // Saves made in one task (a frame, or many store commands from the console) share one write,
  // issued when the task's own work is done and before anything else (a tab close) can run.
  Module.zdSync = function () {
    if (scheduled) return;
    scheduled = true;
    queueMicrotask(saveNow);
  };
  Module.zdSyncBusy = function () { return scheduled || pending > 0; };

  // Leaving: the store's last changes to its file, then the file to IndexedDB, before returning.
  function leaving() {
    if (Module._zd_web_flush && runtimeInitialized) Module._zd_web_flush();
    saveNow();
  }
  window.addEventListener("pagehide", leaving);

  // Browsers start audio only after a touch, click or key; resume SDL's context on each gesture
  // until it runs. A hidden page gets no animation frames and a timer at most once a second, so
  // the game all but stops there: its sound stops too (the music would play on in a tab left
  // behind) and comes back with the page.
  function audioContext() {
    var sdl = Module.SDL2;
    return sdl && sdl.audioContext;
  }
  function resumeAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state !== "running" && document.visibilityState !== "hidden") ctx.resume();
  }
  document.addEventListener("visibilitychange", function () {
    var ctx = audioContext();
    if (document.visibilityState === "hidden") {
      leaving();
      if (ctx && ctx.state === "running") ctx.suspend();
    } else {
      resumeAudio();
    }
  });
  ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, resumeAudio, {capture: true, passive: true});
  });
})();
