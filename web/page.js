// The page around the game (skyloop.js): it turns the address into the
// game's options, hands the game's event log to whoever listens, starts the
// sound on the first touch, and keeps the timings the tests read.
//
// Address parameters (all optional), as the headless options of the desktop
// program: ?seed=3&autopilot=1&frames=3600&headless=1&script=inputs.txt
// &language=french&cohort=B&no-video=1&debug=1&reset=1&size=540x960.
// Without language= the game speaks the first of the browser's preferred
// languages (navigator.languages) that it has texts for.
// headless=1 runs without a picture at a fixed 1/60 s per frame, as fast as
// the page allows, exactly like `skyloop --headless`; script= names a file
// next to the page with one input per line, as for --script.
//
// window.skyloop is what the page offers to scripts and tests:
//   events          every event the game raised, as objects
//                   {frame, time, event, arg, state, score}
//   onEvent(fn)     calls fn(event) for each event from now on
//   summary         the closing summary of a headless run, else null
//   exitStatus      null while the game runs
//   firstFrameMs    when the first frame was drawn, in ms since navigation
//   frameMs         the game's own work per frame, in ms
//   probe()         the state of play (ball, hoops, score) for tests
//   widget(path)    a widget's rectangle in page pixels (and its text), or null
//   pressables(path)  the widgets that take presses under path, with their
//                   paths and rectangles in page pixels
//   storedInt(key, fallback)   a number the game keeps in its saves
//                   (these three answer null until the game runs)
//   audioState()    "running" once sound plays
(function () {
  'use strict';

  var SWITCHES = ['autopilot', 'headless', 'debug', 'reset', 'no-video'];
  var VALUES = ['seed', 'frames', 'language', 'cohort', 'size'];
  var MAX_FRAME_RECORDS = 100000;

  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var params = new URLSearchParams(window.location.search);
  var listeners = [];

  function show(text, isError) {
    status.textContent = text;
    status.className = isError ? 'error' : '';
    status.hidden = false;
  }

  var args = ['--events'];
  var problems = [];
  params.forEach(function (value, name) {
    if (SWITCHES.indexOf(name) >= 0) {
      if (value === '' || value === '1' || value === 'true') args.push('--' + name);
      else if (value !== '0' && value !== 'false') problems.push(name + '=' + value + ' (use 1 or 0)');
    } else if (VALUES.indexOf(name) >= 0) {
      args.push('--' + name, value);
    } else if (name !== 'script') {
      problems.push(name + ' (not an option of the page)');
    }
  });
  if (params.has('script')) args.push('--script', '/script.txt');

  var skyloop = window.skyloop = {
    arguments: args,
    events: [],
    summary: null,
    exitStatus: null,
    messages: [],
    firstFrameMs: null,
    frameMs: [],
    onEvent: function (fn) { listeners.push(fn); },
    // Until the game runs, the questions below answer null.
    probe: function () {
      return Module.calledRun ? JSON.parse(Module.ccall('skyloop_probe', 'string', [], [])) : null;
    },
    // Screen pixels of the game (the canvas's own) to page pixels.
    toPage: function (x, y) {
      var box = canvas.getBoundingClientRect();
      var k = box.width / canvas.width;
      return { x: box.left + x * k, y: box.top + y * k };
    },
    widget: function (path) {
      if (!Module.calledRun) return null;
      var r = JSON.parse(Module.ccall('skyloop_widget', 'string', ['string'], [path]));
      if (!r) return null;
      var corner = skyloop.toPage(r.x, r.y);
      var k = canvas.getBoundingClientRect().width / canvas.width;
      var answer = { x: corner.x, y: corner.y, w: r.w * k, h: r.h * k };
      if (r.text !== undefined) answer.text = r.text;
      return answer;
    },
    // The widgets that take presses under an object path, in page pixels.
    pressables: function (root) {
      if (!Module.calledRun) return null;
      var list = JSON.parse(Module.ccall('skyloop_pressables', 'string', ['string'], [root]));
      if (!list) return null;
      var k = canvas.getBoundingClientRect().width / canvas.width;
      return list.map(function (r) {
        var corner = skyloop.toPage(r.x, r.y);
        return { path: r.path, x: corner.x, y: corner.y, w: r.w * k, h: r.h * k };
      });
    },
    storedInt: function (key, fallback) {
      if (!Module.calledRun) return null;
      return Module.ccall('skyloop_stored_int', 'number', ['string', 'number'], [key, fallback]);
    },
    audioState: function () {
      var sdl = Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
    }
  };

  function onLine(line) {
    if (line.charAt(0) === '{') {
      var record = null;
      try { record = JSON.parse(line); } catch (e) { /* not one of ours */ }
      if (record && record.event) {
        skyloop.events.push(record);
        listeners.forEach(function (fn) {
          try { fn(record); } catch (e) { console.error(e); }
        });
        return;
      }
      if (record && record.summary) {
        skyloop.summary = record;
        return;
      }
    }
    console.log(line);
  }

  var Module = window.Module = {
    canvas: canvas,
    // ?size=WxH keeps that shape; otherwise the game fills the page.
    skyloopKeepShape: params.has('size'),
    arguments: args,
    print: onLine,
    printErr: function (line) {
      skyloop.messages.push(line);
      console.warn(line);
      if (/^skyloop: /.test(line)) show(line.replace(/^skyloop: (error: )?/, ''), true);
    },
    skyloopFrame: function (frame, milliseconds) {
      if (skyloop.firstFrameMs === null) {
        skyloop.firstFrameMs = performance.now();
        status.hidden = true;
        keepForOffline();
      }
      if (skyloop.frameMs.length < MAX_FRAME_RECORDS) skyloop.frameMs.push(milliseconds);
    },
    skyloopExit: function (code) {
      skyloop.exitStatus = code;
      if (code !== 0 && status.hidden) show('The game stopped (status ' + code + ').', true);
    },
    onAbort: function (what) {
      skyloop.exitStatus = skyloop.exitStatus === null ? 1 : skyloop.exitStatus;
      show('The game stopped: ' + what, true);
    }
  };

  // Once the game runs, the service worker keeps a copy of it for playing
  // offline (it fetches the files again, so not before the first frame).
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    // The browser looks for a newer sw.js on later visits by itself: a new
    // build then installs whole beside the old copy and replaces it.
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('the game cannot be kept for offline play: ' + e.message);
    });
  }

  // Browsers keep sound off until the page is touched; SDL's own resume
  // listens for touchstart, which some phones do not count as a touch.
  function resumeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerup', 'touchend', 'mouseup', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // The page itself never moves: no scrolling, no zoom, no long-press menu.
  // (The canvas's own touches are handled, and kept, by the game.)
  function hold(e) { e.preventDefault(); }
  document.addEventListener('touchmove', hold, { passive: false });
  document.addEventListener('dblclick', hold, { passive: false });
  document.addEventListener('gesturestart', hold, { passive: false });
  document.addEventListener('contextmenu', hold);

  function load() {
    var script = document.createElement('script');
    script.src = 'skyloop.js';
    script.onerror = function () { show('skyloop.js could not be loaded.', true); };
    document.body.appendChild(script);
  }

  if (!window.WebAssembly) {
    show('This browser cannot run the game (no WebAssembly).', true);
  } else if (!document.createElement('canvas').getContext('webgl2')) {
    show('This browser cannot run the game (no WebGL 2).', true);
  } else if (problems.length) {
    show('Unknown address options: ' + problems.join(', '), true);
  } else if (params.has('script')) {
    // The inputs must be in place before the game starts.
    fetch(params.get('script'), { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.text();
    }).then(function (text) {
      Module.preRun = [function () { FS.writeFile('/script.txt', text); }];
      load();
    }).catch(function (e) {
      show('The script ' + params.get('script') + ' could not be read: ' + e.message, true);
    });
  } else {
    load();
  }
})();
