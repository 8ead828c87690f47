// SPDX-License-Identifier: MIT
// The page's side of the web host (hosts/web/src/WebHost.cpp): runs the
// program named by ?program= (VUDEMO unless said), on the machine of
// ?adapter=, ?rows=, ?mode= and ?cursor= (the VUPC_ settings), with its
// waits ?speed= times faster (VUPC_SPEED; 0: at once, for tests and the
// impatient), shows its screen on the canvas, scaled by whole numbers to fit
// (down to fit a smaller page), and hands it the key events and the
// pointer's, in the picture's dots. A drag selects cells and copies their
// text; a screen reader hears the rows that changed at each prompt; a tap
// brings up a phone's keyboard, with a row of the keys it lacks.
// window.vuscreen tells what the page shows (for tests and tools).
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const program = query.get('program') || 'VUDEMO';
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const hint = document.getElementById('hint');
  const status = document.getElementById('status');
  const output = document.getElementById('output');
  const stage = canvas.parentElement;
  const selectionBox = document.getElementById('selection');
  const typing = document.getElementById('typing');
  const live = document.getElementById('live');
  const screenText = document.getElementById('screen-text');
  const keyRow = document.getElementById('keys');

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
    selection: null,     // the text last copied from a selection
    live: '',            // what the live region announced last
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
    const room = Math.min((stage.clientWidth * ratio) / canvas.width, (stage.clientHeight * ratio) / canvas.height);
    // Below 1 the largest size that fits, each device pixel the nearest dot.
    const scale = room >= 1 ? Math.floor(room) : room;
    const w = Math.max(1, Math.floor(canvas.width * scale)), h = Math.max(1, Math.floor(canvas.height * scale));
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    canvas.style.left = Math.max(0, Math.floor((stage.clientWidth * ratio - w) / 2)) / ratio + 'px';
    canvas.style.top = Math.max(0, Math.floor((stage.clientHeight * ratio - h) / 2)) / ratio + 'px';
    placeSelection();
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
  // The program uses the mouse once the driver's cursor has shown (it hides
  // it while it draws, and a click then is still the program's).
  let usesMouse = false;

  // A selection of cells: a left drag (with Shift while the program uses
  // the mouse), drawn inverted over the canvas, its text to the clipboard.
  let selection = null;  // { from: [row, col], to: [row, col] }
  let dragging = false;
  function grid() {
    const rows = api.text ? api.text.replace(/\n$/, '').split('\n') : [];
    const cols = rows.length ? [...rows[0]].length : 0;
    return { rows, cols, cellW: cols ? canvas.width / cols : 0, cellH: rows.length ? Math.floor(canvas.height / rows.length) : 0 };
  }
  function cellAt(e) {
    const g = grid();
    if (!g.cols) return null;
    const r = canvas.getBoundingClientRect();
    const x = ((e.clientX - r.left) * canvas.width) / r.width, y = ((e.clientY - r.top) * canvas.height) / r.height;
    const clamp = (v, n) => Math.max(0, Math.min(n - 1, v));
    return [clamp(Math.floor(y / g.cellH), g.rows.length), clamp(Math.floor(x / g.cellW), g.cols)];
  }
  function bounds() {
    const [r0, c0] = selection.from, [r1, c1] = selection.to;
    return { top: Math.min(r0, r1), bottom: Math.max(r0, r1), left: Math.min(c0, c1), right: Math.max(c0, c1) };
  }
  function placeSelection() {
    selectionBox.hidden = !selection;
    if (!selection) return;
    const g = grid(), b = bounds();
    const sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
    selectionBox.style.left = canvas.offsetLeft + b.left * g.cellW * sx + 'px';
    selectionBox.style.top = canvas.offsetTop + b.top * g.cellH * sy + 'px';
    selectionBox.style.width = (b.right - b.left + 1) * g.cellW * sx + 'px';
    selectionBox.style.height = (b.bottom - b.top + 1) * g.cellH * sy + 'px';
  }
  function selectedText() {
    const g = grid(), b = bounds();
    const lines = [];
    for (let row = b.top; row <= b.bottom; row++) {
      lines.push([...(g.rows[row] || '')].slice(b.left, b.right + 1).join('').replace(/ +$/, ''));
    }
    return lines.join('\n');
  }
  function clearSelection() {
    selection = null;
    dragging = false;
    placeSelection();
  }

  canvas.addEventListener('pointermove', (e) => {
    if (dragging) {
      const at = cellAt(e);
      if (at && (selection.moved || at[0] !== selection.from[0] || at[1] !== selection.from[1])) {
        selection.to = at;
        selection.moved = true;
        placeSelection();
      }
      return;
    }
    pointerAt(e);
  });
  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus();
    if (e.pointerType === 'touch') showKeyboard();
    if (selection) clearSelection();
    if (e.button === 0 && e.pointerType !== 'touch' && (!usesMouse || e.shiftKey) && !api.ended) {
      const at = cellAt(e);
      if (at) {
        selection = { from: at, to: at, moved: false };
        dragging = true;
        canvas.setPointerCapture(e.pointerId);
        e.preventDefault();
        return;
      }
    }
    if (!(e.button in kButtons)) return;
    canvas.setPointerCapture(e.pointerId);  // its release comes here even off the canvas
    pointerAt(e);
    push({ button: kButtons[e.button], down: true });
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', (e) => {
    if (dragging && e.button === 0) {
      dragging = false;
      if (!selection.moved) {
        clearSelection();  // a click, not a drag
        return;
      }
      placeSelection();
      api.selection = selectedText();
      if (navigator.clipboard) navigator.clipboard.writeText(api.selection).catch(() => {});
      return;
    }
    if (!(e.button in kButtons)) return;
    pointerAt(e);
    push({ button: kButtons[e.button], down: false });
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());  // the right button is the program's

  // The keys of a PC's keyboard, by where they are; the others (media and
  // browser keys, F13 and up) stay the browser's.
  const pcKey = new RegExp(
    '^(Key[A-Z]|Digit[0-9]|F([1-9]|1[0-2])|Numpad.*|Arrow(Up|Down|Left|Right)|(Shift|Control|Alt)(Left|Right)|' +
      'Escape|Tab|CapsLock|Enter|Backspace|Space|Insert|Delete|Home|End|PageUp|PageDown|PrintScreen|ScrollLock|' +
      'Pause|NumLock|Minus|Equal|BracketLeft|BracketRight|Backslash|Semicolon|Quote|Backquote|Comma|Period|Slash|' +
      'IntlBackslash)$');
  const zoom = new Set(['Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0']);
  canvas.addEventListener('keydown', (e) => {
    // Once the program has ended every key is the browser's. While it runs,
    // the system's shortcuts, a composition in progress, Ctrl+Shift+V (the
    // browser's paste, as in a terminal), the browser's zoom and keys no PC
    // key is stay the browser's.
    if (api.ended || e.metaKey || e.isComposing || e.keyCode === 229) return;
    if (e.ctrlKey && e.shiftKey && e.code === 'KeyV') return;
    if (e.ctrlKey && zoom.has(e.code)) return;
    if (!pcKey.test(e.code)) return;
    if (selection && e.code === 'Escape') {  // Esc clears the selection, unseen by the program
      clearSelection();
      e.preventDefault();
      return;
    }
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
  function typeText(text) {
    for (const c of text.replace(/\r\n/g, '\n')) push({ text: true, ch: c.codePointAt(0) });
  }
  function pasted(e) {
    e.preventDefault();
    typeText(e.clipboardData.getData('text/plain') || '');
  }
  canvas.addEventListener('paste', pasted);

  // A phone's or a tablet's keyboard: a tap on the canvas gives the focus to
  // an input unseen on it, whose text and edits are typed as keys; a row of
  // buttons has the keys such a keyboard lacks.
  function key(code, name) {
    push({ code, name, ch: 0, shift: false, ctrl: false, alt: false, locks: lastLocks });
    push({ up: true, code, locks: lastLocks });
  }
  function showKeyboard() {
    keyRow.hidden = api.ended;
    typing.focus({ preventScroll: true });
  }
  typing.addEventListener('paste', pasted);
  typing.addEventListener('beforeinput', (e) => {
    e.preventDefault();
    if (api.ended) return;
    if (e.inputType === 'insertText' && e.data) typeText(e.data);
    else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') key('Enter', 'Enter');
    else if (e.inputType === 'deleteContentBackward') key('Backspace', 'Backspace');
  });
  const rowKeys = [['Esc', 'Escape', 'Escape'], ['Tab', 'Tab', 'Tab']];
  for (let n = 1; n <= 10; n++) rowKeys.push([`F${n}`, `F${n}`, `F${n}`]);
  rowKeys.push(['←', 'ArrowLeft', 'ArrowLeft'], ['↑', 'ArrowUp', 'ArrowUp'], ['↓', 'ArrowDown', 'ArrowDown'],
    ['→', 'ArrowRight', 'ArrowRight'], ['PgUp', 'PageUp', 'PageUp'], ['PgDn', 'PageDown', 'PageDown']);
  for (const [label, code, name] of rowKeys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.setAttribute('aria-label', name);
    button.addEventListener('pointerdown', (e) => e.preventDefault());  // the typing keeps the focus
    button.addEventListener('click', () => key(code, name));
    keyRow.appendChild(button);
  }

  // The screen reader's mirror: the screen's text, and, once the program
  // waits for a key, the rows that changed since the last prompt announced
  // (not every frame: a screen that is drawn would be read out half done).
  let announced = [];
  function announce(text) {
    live.textContent = text;
    api.live = text;
  }
  function prompted() {
    const rows = api.text.replace(/\n$/, '').split('\n').map((r) => r.replace(/ +$/, ''));
    screenText.textContent = rows.join('\n');
    const changed = rows.filter((r, i) => r !== '' && r !== announced[i]);
    announced = rows;
    if (changed.length) announce(changed.join('\n'));
  }
  document.getElementById('read').addEventListener('click', () =>
    announce(api.text.replace(/\n$/, '').split('\n').map((r) => r.replace(/ +$/, '')).join('\n')));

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
      const fresh = (waiting && !api.waiting) || (waiting && text !== null && text !== api.text);
      api.waiting = waiting;
      api.keyReads = keyReads;
      if (text !== null) api.text = text;
      if (waiting && api.firstPromptMs === null) api.firstPromptMs = performance.now();
      if (fresh) prompted();
    },
    exited(code) {
      if (api.ended) return;
      api.ended = true;
      api.waiting = false;
      api.status = code;
      say(`${program} ${howItEnded(code)} [exit status ${code}]`, true);
      keyRow.hidden = true;
      showHint();
    },
    keyRead(key) {
      api.keys.push(key);
    },
    // The page's pointer goes over the canvas while the driver's cursor shows.
    pointer(hidden) {
      usesMouse = usesMouse || hidden;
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

  // How a program ended, in words: the statuses every program of the PC
  // ends with have their meaning; what the others mean is the program's.
  function howItEnded(code) {
    switch (code) {
      case 0: return 'has ended normally.';
      case 2: return 'has stopped: the video mode is not one it can work in.';
      case 78: return 'could not start: the machine the page\'s address asks for cannot be.';
      default: return 'has ended, with a status of its own.';
    }
  }

  // The program's messages name the settings as the page's address has them
  // (rows=, adapter=), not as the PC's VUPC_ settings.
  const asked = [...query].filter(([name]) => name !== 'program').map(([n, v]) => `${n}=${v}`).join('&');
  function print(text) {
    text = text
      .replace(/^VUPC settings: /, `The page's address asks for ${asked || 'the default machine'}, but `)
      .replace(/\bVUPC_([A-Z]+)\b/g, (_, name) => name.toLowerCase());
    output.textContent += text + '\n';
  }

  const known = window.vuPrograms || [];
  if (!known.includes(program)) {
    api.ended = true;
    hint.hidden = true;
    say(`There is no program "${program}" on this page. There are: ${known.join(', ')}.`, true);
    return;
  }
  say(`${program} is running.`);
  canvas.focus();
  showHint();
  const script = document.createElement('script');
  script.src = program + '.js';
  const isExit = (e) => e && e.name === 'ExitStatus';
  // Opened from a file, the browser will not fetch the program's code.
  const fromFile = location.protocol === 'file:';
  const serveIt = 'This page cannot run opened from a file: serve its folder (python3 -m http.server in it) ' +
    'and open http://localhost:8000/ instead.';
  function crashed(what) {
    if (api.ended) return;
    api.ended = true;
    hint.hidden = true;
    say(fromFile ? serveIt : `${program} has stopped: ${what}`, true);
  }
  // An exit during start-up (a machine that cannot exist) comes as an error
  // of the loader's own promise; its status has come through onExit.
  for (const kind of ['error', 'unhandledrejection']) {
    window.addEventListener(kind, (e) => {
      if (isExit(e.error || e.reason)) e.preventDefault();
      else if (fromFile) crashed(e.error || e.reason);  // its code could not be fetched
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
      )
      .catch((e) => (isExit(e) ? page.exited(e.status) : crashed(e)));
  };
  script.onerror = () => say(fromFile ? serveIt : `${program}.js could not be loaded.`, true);
  document.head.appendChild(script);
})();
