// The page's side of the web host (hosts/web/src/WebHost.cpp): runs the
// program named by ?program= (VUDEMO unless said), on the machine of
// ?adapter=, ?rows=, ?mode= and ?cursor= (the VUPC_ settings), with its
// waits ?speed= times faster (VUPC_SPEED; 0: at once, for tests and the
// impatient), shows its screen on the canvas, scaled by whole numbers to fit,
// and hands it the key events and the pointer's, in the picture's dots. window.vuscreen tells what the page shows (for tests and tools).
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const program = query.get('program') || 'VUDEMO';
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const hint = document.getElementById('hint');
  const status = document.getElementById('status');
  const output = document.getElementById('output');

  // Key and pointer events the program has not taken yet. Bounded, so that a
  // program that never reads keys cannot make the page grow without end.
  const kMaxEvents = 4096;
  const events = [];
  let wake = null;  // ends the program's sleep when an event comes
  let image = null;

  const api = {
    program,
    frames: 0,           // pictures drawn
    charOn: true,        // the blink phases of the picture on the canvas
    cursorOn: true,
    waiting: false,      // the program waits for a key
    keyReads: 0,         // key reads the program has begun (a prompt is one)
    keys: [],            // the keys it has read, as the BIOS gave them (scan code high, character low)
    pointerHidden: false,  // the page's pointer hidden over the canvas (the driver's cursor shows)
    text: '',            // the screen as text, a line per row
    ended: false,
    status: null,        // the exit status, once ended
    firstFrameMs: null,  // page clock at the first picture and the first key wait
    firstPromptMs: null,
  };
  window.vuscreen = api;

  function say(text, ended) {
    status.textContent = text;
    status.classList.toggle('ended', !!ended);
  }

  // Integer scaling in device pixels, as large as fits, centred on whole
  // device pixels: at half a pixel off, every dot would be smeared over two.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const stage = canvas.parentElement;
    const room = Math.min((stage.clientWidth * ratio) / canvas.width, (stage.clientHeight * ratio) / canvas.height);
    const scale = Math.max(1, Math.floor(room));
    const w = canvas.width * scale, h = canvas.height * scale;  // device pixels
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    canvas.style.left = Math.max(0, Math.floor((stage.clientWidth * ratio - w) / 2)) / ratio + 'px';
    canvas.style.top = Math.max(0, Math.floor((stage.clientHeight * ratio - h) / 2)) / ratio + 'px';
  }
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(canvas.parentElement);  // the status bar may change height

  function showHint() {
    hint.hidden = api.ended || (document.hasFocus() && document.activeElement === canvas);
  }
  for (const e of ['focus', 'blur']) canvas.addEventListener(e, showHint);
  window.addEventListener('blur', showHint);
  window.addEventListener('focus', showHint);

  function push(event) {
    if (api.ended || events.length >= kMaxEvents) return;
    // Only where the pointer is now counts: a move after a move replaces it.
    if (event.pointer && events.length && events[events.length - 1].pointer) events.pop();
    events.push(event);
    if (wake) wake();
  }

  // The locks on, as the bits of the BIOS's shift flags (Scroll 10h, Num 20h, Caps 40h).
  function locks(e) {
    return (e.getModifierState('ScrollLock') ? 0x10 : 0) | (e.getModifierState('NumLock') ? 0x20 : 0) |
      (e.getModifierState('CapsLock') ? 0x40 : 0);
  }
  // Keys let go elsewhere never come up here: the program is told that
  // nothing is held any more.
  let lastLocks = 0;
  canvas.addEventListener('blur', () => push({ letGo: true, locks: lastLocks }));

  // The pointer in the picture's dots: CSS pixels through the canvas's scale.
  function pointerAt(e) {
    const r = canvas.getBoundingClientRect();
    push({
      pointer: true,
      x: Math.floor(((e.clientX - r.left) * canvas.width) / r.width),
      y: Math.floor(((e.clientY - r.top) * canvas.height) / r.height),
    });
  }
  // Buttons as the mouse driver numbers them: left, right, middle. A touch
  // (or a pen) is the left button.
  const kButtons = { 0: 0, 1: 2, 2: 1 };
  canvas.addEventListener('pointermove', pointerAt);
  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus();
    if (!(e.button in kButtons)) return;
    canvas.setPointerCapture(e.pointerId);  // its release comes here even off the canvas
    pointerAt(e);
    push({ button: kButtons[e.button], down: true });
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', (e) => {
    if (!(e.button in kButtons)) return;
    pointerAt(e);
    push({ button: kButtons[e.button], down: false });
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());  // the right button is the program's

  canvas.addEventListener('keydown', (e) => {
    // The system's shortcuts, a composition in progress, and Ctrl+Shift+V
    // (the browser's paste, as in a terminal) stay the browser's.
    if (e.metaKey || e.isComposing || e.keyCode === 229) return;
    if (e.ctrlKey && e.shiftKey && e.code === 'KeyV') return;
    const one = [...e.key].length === 1;
    lastLocks = locks(e);
    push({
      code: e.code,
      name: one ? '' : e.key,
      ch: one ? e.key.codePointAt(0) : 0,
      shift: e.shiftKey,
      ctrl: e.ctrlKey,
      alt: e.altKey,
      locks: lastLocks,
    });
    e.preventDefault();
  });
  canvas.addEventListener('keyup', (e) => {
    lastLocks = locks(e);
    push({ up: true, code: e.code, locks: lastLocks });
  });
  canvas.addEventListener('paste', (e) => {
    e.preventDefault();
    const text = (e.clipboardData.getData('text/plain') || '').replace(/\r\n/g, '\n');
    for (const c of text) push({ text: true, ch: c.codePointAt(0) });
  });

  // A task of its own, without the clamping of nested timers.
  const channel = new MessageChannel();
  const soon = [];
  channel.port1.onmessage = () => soon.shift()();

  const page = {
    show(pixels, width, height, charOn, cursorOn) {
      if (canvas.width !== width || canvas.height !== height || !image) {
        canvas.width = width;
        canvas.height = height;
        image = new ImageData(width, height);
        fit();
      }
      image.data.set(pixels);
      context.putImageData(image, 0, 0);
      api.frames++;
      api.charOn = charOn;
      api.cursorOn = cursorOn;
      if (api.firstFrameMs === null) api.firstFrameMs = performance.now();
    },
    state(waiting, keyReads, text) {
      api.waiting = waiting;
      api.keyReads = keyReads;
      if (text !== null) api.text = text;
      if (waiting && api.firstPromptMs === null) api.firstPromptMs = performance.now();
    },
    exited(code) {
      if (api.ended) return;
      api.ended = true;
      api.waiting = false;
      api.status = code;
      say(`${program} has ended with exit status ${code}.`, true);
      showHint();
    },
    keyRead(key) {
      api.keys.push(key);
    },
    // The page's pointer goes over the canvas while the driver's cursor shows.
    pointer(hidden) {
      canvas.style.cursor = hidden ? 'none' : '';
      api.pointerHidden = hidden;
    },
    nextEvent() {
      return events.shift();
    },
    hasEvent() {
      return events.length > 0;
    },
    // Resolves after `ms` (never when negative) or, with wakeOnKey, as soon
    // as a key event waits.
    sleep(ms, wakeOnKey) {
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          if (wake === done) wake = null;
          resolve();
        };
        if (wakeOnKey) {
          if (events.length) return done();
          wake = done;
        }
        if (ms === 0) {
          soon.push(done);
          channel.port2.postMessage(0);
        } else if (ms > 0) {
          timer = setTimeout(done, ms);
        }
      });
    },
  };

  // The machine and the speed, from the query, as the VUPC_ settings of the
  // program: a bad one is refused as the native hosts refuse it (status 78).
  const settings = {};
  for (const name of ['adapter', 'rows', 'mode', 'cursor', 'speed']) {
    const value = query.get(name);
    if (value !== null) settings['VUPC_' + name.toUpperCase()] = value;
  }
  document.getElementById('machine').textContent =
    [settings.VUPC_ADAPTER || 'vga', (settings.VUPC_ROWS || '25') + ' rows'].join(', ');

  const programs = document.getElementById('programs');
  for (const name of window.vuPrograms || []) {
    if (name === program) continue;
    const link = document.createElement('a');
    const q = new URLSearchParams(query);
    q.set('program', name);
    link.href = '?' + q.toString();
    link.textContent = name;
    programs.appendChild(link);
  }

  function print(text) {
    output.textContent += text + '\n';
  }

  if (!(window.vuPrograms || []).includes(program)) {
    say(`There is no program "${program}" on this page.`, true);
    return;
  }
  say(`${program} is running.`);
  canvas.focus();
  showHint();
  const script = document.createElement('script');
  script.src = program + '.js';
  const isExit = (e) => e && e.name === 'ExitStatus';
  function crashed(what) {
    if (api.ended) return;
    api.ended = true;
    say(`${program} has stopped: ${what}`, true);
  }
  // An exit during start-up (a machine that cannot exist) comes as an error
  // of the loader's own promise; its status has come through onExit.
  for (const kind of ['error', 'unhandledrejection']) {
    window.addEventListener(kind, (e) => {
      if (isExit(e.error || e.reason)) e.preventDefault();
    });
  }
  script.onload = () => {
    window
      .VuProgram({
        vuPage: page,
        print,
        printErr: print,
        preRun: [(module) => Object.assign(module.ENV, settings)],
        onExit: (code) => page.exited(code),
        onAbort: crashed,
      })
      .then((module) =>
        new Promise((resolve) => resolve(module.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true })))
          .then((code) => {
            try {
              module._exit(code);  // main returned: the program ends as it would
            } catch (e) {
              if (!isExit(e)) throw e;
            }
            page.exited(code);
          })
          .catch((e) => (isExit(e) ? page.exited(e.status) : crashed(e))),
      );
  };
  script.onerror = () => say(`${program}.js could not be loaded.`, true);
  document.head.appendChild(script);
})();
