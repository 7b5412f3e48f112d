// The page's side of the game (runs ahead of the program, inside ufocat.js):
// - the program's arguments from the address (?script=, ?seed=, ?ads=, ?trace=0, ?max-seconds=);
// - the preference store's folder /ufocat kept in IndexedDB: read in before the game starts,
//   written back right after every frame that changed it, and when the page is hidden; a copy
//   of the store's file waits in localStorage, written at once, until IndexedDB has the change,
//   so a page closed during the write-back loses nothing;
// - sound started by the first click or touch, as browsers require;
// - the game covered by the page (Module.ufocat.cover): paused as when the page is hidden;
// - Module.ufocat: where a button is, the game state and the ship's position, for tests.
(function () {
  var STORE = '/ufocat';
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var script = params.get('script');

  if (!Module.arguments) {
    var args = [];
    var trace = params.get('trace');
    if (trace !== '0') args.push('--trace', '-');  // the trace goes to the console
    if (script !== null) args.push('--script', '/tmp/page-script.txt');
    ['seed', 'ads', 'max-seconds', 'frame-rate'].forEach(function (name) {
      var v = params.get(name);
      if (v !== null) args.push('--' + name, v);
    });
    Module.arguments = args;
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    if (script !== null) FS.writeFile('/tmp/page-script.txt', script);
    FS.mkdir(STORE);
    FS.mount(IDBFS, {}, STORE);
    addRunDependency('ufocat-store');
    FS.syncfs(true, function (err) {
      if (err) console.error('ufocat: the stored preferences could not be read from IndexedDB: ' + err);
      var restored = restoreCopy();
      watchStore();
      if (restored) writeBack();
      removeRunDependency('ufocat-store');
    });
  });

  // The copy in localStorage is always of the latest change: when there is one, IndexedDB
  // missed it, and it replaces what IndexedDB gave (the journals beside belong to that).
  var COPY = 'ufocat-store-copy', FILE = STORE + '/prefs.sqlite3';
  var copied = 0;  // changes copied in this page
  function restoreCopy() {
    try {
      var text = localStorage.getItem(COPY);
      if (text === null) return false;
      var bin = atob(text), bytes = new Uint8Array(bin.length);
      for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
      ['-journal', '-wal', '-shm'].forEach(function (end) {
        try { FS.unlink(FILE + end); } catch (e) {}
      });
      FS.writeFile(FILE, bytes);
      return true;
    } catch (e) {
      console.error('ufocat: the copy of the preferences in localStorage could not be read: ' + e);
      return false;
    }
  }
  function keepCopy() {
    try {
      var bytes = FS.readFile(FILE), bin = '';
      for (var i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      localStorage.setItem(COPY, btoa(bin));
      ++copied;
    } catch (e) {
      if (e && e.errno === 44) return;  // no store file yet
      console.error('ufocat: the preferences could not be copied to localStorage: ' + e);
    }
  }

  // One write-back at a time; a change during one is written by the next.
  var syncing = false, again = false, queued = false, written = 0;
  function writeBack() {
    queued = false;
    if (syncing) { again = true; return; }
    syncing = true;
    var covers = copied;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (!err) ++written;
      // IndexedDB has everything the copy had, unless a change came meanwhile.
      if (!err && covers === copied) { try { localStorage.removeItem(COPY); } catch (e) {} }
      if (err) console.error('ufocat: the preferences could not be written to IndexedDB: ' + err);
      if (again) { again = false; writeBack(); }
      if (Module.onStoreSynced) Module.onStoreSynced(err);
    });
  }
  function changed() {
    // After the frame that wrote: the store's file is whole by then, and the copy is taken in
    // the same turn, before the page can go.
    if (!queued) { queued = true; Promise.resolve().then(function () { keepCopy(); writeBack(); }); }
  }
  function inStore(path) { return typeof path === 'string' && path.indexOf(STORE + '/') === 0; }
  function watchStore() {
    function wrap(name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(this, arguments);
        try { if (inStore(pathOf.apply(null, arguments))) changed(); } catch (e) {}
        return result;
      };
    }
    wrap('write', function (stream) { return stream && stream.path; });
    wrap('unlink', function (path) { return path; });
    wrap('rename', function (from) { return from; });
    wrap('truncate', function (path) { return path; });
    wrap('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
    if (typeof document !== 'undefined') {
      document.addEventListener('visibilitychange', function () { if (document.hidden) writeBack(); });
      window.addEventListener('pagehide', writeBack);
    }
  }

  function soundContexts() {
    var all = [];
    if (typeof AL === 'undefined' || !AL.contexts) return all;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ctx) all.push(ctx);
    }
    return all;
  }
  // Browsers hold sound back until the player touches the page.
  var covered = false;
  function startSound() {
    if (covered) return;
    soundContexts().forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
  }

  // Covered, the game takes the focus loss in one more frame (a game in play pauses, as when
  // the page is hidden), then its frames and its sound stop until it is uncovered.
  var loopPaused = false, soundWasOn = false;
  function cover(on) {
    on = !!on;
    if (on === covered) return;
    covered = on;
    Module.ccall('ufocat_page_focus', null, ['number'], [on ? 0 : 1]);
    if (on) {
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          if (!covered || loopPaused) return;
          loopPaused = true;
          Module.pauseMainLoop();
        });
      });
      var contexts = soundContexts();
      soundWasOn = contexts.some(function (ctx) { return ctx.state === 'running'; });
      contexts.forEach(function (ctx) { ctx.suspend(); });
    } else {
      if (loopPaused) {
        loopPaused = false;
        Module.resumeMainLoop();
      }
      if (soundWasOn) soundContexts().forEach(function (ctx) { ctx.resume(); });
    }
  }
  if (typeof window !== 'undefined') {
    ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
      window.addEventListener(type, startSound, true);
    });
  }

  function canvasRect() { return document.querySelector('#canvas').getBoundingClientRect(); }
  Module.ufocat = {
    // The page point (CSS pixels, as a click's clientX/clientY) of a UI element, or null.
    pointOf: function (name) {
      var buf = Module._malloc(8);
      try {
        if (!Module.ccall('ufocat_point_of', 'number', ['string', 'number'], [name, buf])) return null;
        var x = HEAPF32[buf >> 2], y = HEAPF32[(buf >> 2) + 1];
        var c = document.querySelector('#canvas'), r = canvasRect();
        return { x: r.left + x * r.width / c.width, y: r.top + r.height - y * r.height / c.height };
      } finally { Module._free(buf); }
    },
    gameState: function () { return Module.ccall('ufocat_game_state', 'string', [], []); },
    shipPosition: function () {
      var buf = Module._malloc(12);
      try {
        if (!Module.ccall('ufocat_ship_position', 'number', ['number'], [buf])) return null;
        return { x: HEAPF32[buf >> 2], y: HEAPF32[(buf >> 2) + 1], z: HEAPF32[(buf >> 2) + 2] };
      } finally { Module._free(buf); }
    },
    // The ship's collider on the page ({left, top, right, bottom} in CSS pixels, as the canvas
    // stands) and the screen the game draws ({width, height} in pixels); null outside play.
    shipRect: function () {
      var buf = Module._malloc(24);
      try {
        if (!Module.ccall('ufocat_ship_screen_rect', 'number', ['number'], [buf])) return null;
        var v = [0, 1, 2, 3, 4, 5].map(function (i) { return HEAPF32[(buf >> 2) + i]; });
        var r = canvasRect(), sx = r.width / v[4], sy = r.height / v[5];
        return { left: r.left + v[0] * sx, right: r.left + (v[0] + v[2]) * sx,
                 top: r.top + r.height - (v[1] + v[3]) * sy, bottom: r.top + r.height - v[1] * sy,
                 screen: { width: v[4], height: v[5] } };
      } finally { Module._free(buf); }
    },
    autoplay: function (on) { Module.ccall('ufocat_autoplay', null, ['number'], [on ? 1 : 0]); },
    cover: cover,
    covered: function () { return covered; },
    // Frames the game has run.
    frames: function () { return Module.ccall('ufocat_frame_count', 'number', [], []); },
    // {frames, medianMs, p95Ms} of the last 600 frames' own work, or null before the first.
    frameTimes: function () {
      var buf = Module._malloc(16);
      try {
        var n = Module.ccall('ufocat_frame_times', 'number', ['number'], [buf]);
        return n ? { frames: n, medianMs: HEAPF64[buf >> 3], p95Ms: HEAPF64[(buf >> 3) + 1] } : null;
      } finally { Module._free(buf); }
    },
    // The renderer's {frames, drawMedianMs, drawP95Ms, intervalMedianMs}, or null.
    drawTimes: function () {
      var buf = Module._malloc(24);
      try {
        var n = Module.ccall('ufocat_draw_times', 'number', ['number'], [buf]);
        return n ? { frames: n, drawMedianMs: HEAPF64[buf >> 3], drawP95Ms: HEAPF64[(buf >> 3) + 1],
                     intervalMedianMs: HEAPF64[(buf >> 3) + 2] } : null;
      } finally { Module._free(buf); }
    },
    // The state of the sound's AudioContext ('running' once the player touched the page).
    soundState: function () {
      var contexts = soundContexts();
      return contexts.length ? contexts[0].state : 'none';
    },
    // True while a change of the store is still on its way to IndexedDB.
    storeBusy: function () { return queued || syncing; },
    // How many times the store was written back to IndexedDB.
    storeWrites: function () { return written; }
  };
})();
