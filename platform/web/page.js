// The page's side of the browser backend (WebWindow.cpp calls into
// RaycasterPage), run before the program's own script: the canvas, the keys,
// the touch controls, the maps and the error box.
var RaycasterPage = (function() {
  // The keys by the browser's names: the arrows, which are held, and the keys
  // that type no text. The program tells their numbers (nameKey).
  const kArrows = ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown'];
  // W, A, S and D by their place on the keyboard (KeyboardEvent.code), whatever the layout.
  const kLetterArrows = {KeyA: 'ArrowLeft', KeyW: 'ArrowUp', KeyD: 'ArrowRight', KeyS: 'ArrowDown'};
  const kNamedKeys = ['Enter', 'Escape', 'Backspace', 'Tab'];
  const codes = {};
  const arrowBits = {};
  // What is held, by source ('ArrowUp', 'KeyW'), so that a direction held on
  // two keys and a pad counts once and letting go of one leaves the others.
  const held = new Set();
  // UTF-16 units of typed text, names of kNamedKeys, and in their turn the
  // chosen maps that could not be read, as {name, reason}.
  const typed = [];
  let canvas = null;
  let context = null;
  let size = null;
  let sizeRatio = 0;  // the pixel ratio size was measured at
  let frames = 0;
  let state = 'starting';
  let keyboardUsed = false;
  const errorLines = [];
  const mapUrl = new URLSearchParams(location.search).get('map');
  const mapPath = '/maps/' + (mapUrl === null ? 'map1.txt' : fileName(mapUrl));

  // The last part of a URL's path, as a safe file name.
  function fileName(url) {
    const name = url.replace(/[?#].*$/, '').split('/').pop().replace(/[^A-Za-z0-9._-]/g, '_');
    return name && name !== '.' && name !== '..' ? name : 'map.txt';
  }

  function element(id) { return document.getElementById(id); }

  let started = false;
  function expose() {
    if (window.raycaster) return;
    window.raycaster = {
      get frames() { return frames; },
      get state() { return state; },
      pose() {
        if (!started) return null;
        return {x: Module['_RaycasterPlayerX'](), y: Module['_RaycasterPlayerY'](), angle: Module['_RaycasterPlayerAngle']()};
      },
      view3D() { return started && Module['_RaycasterView3D']() !== 0; },
    };
  }

  function measure() {
    const ratio = window.devicePixelRatio || 1;
    sizeRatio = ratio;
    const box = canvas.getBoundingClientRect();
    size = [Math.max(0, Math.round(box.width * ratio)), Math.max(0, Math.round(box.height * ratio))];
  }

  function typeText(text) {
    for (let i = 0; i < text.length; ++i) typed.push(text.charCodeAt(i));
  }

  function letGo() {
    held.clear();
    RaycasterPads.letGo();
  }

  function heldKey(e) {
    if (kArrows.includes(e.key)) return e.key;
    return kLetterArrows[e.code] ? e.code : null;
  }

  // The arrow a source of heldKey's holds.
  function arrowOf(source) { return kLetterArrows[source] || source; }

  // A key typed, a pad's button, or the reload a chosen map asks for.
  function press(key) {
    if (kNamedKeys.includes(key)) typed.push(key);
    else typeText(key);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }

  function onKeyDown(e) {
    if (state === 'ended' || element('error-box').open) return;
    if (!keyboardUsed) {
      keyboardUsed = true;
      showTouch(false);
    }
    // With a modifier a key is the browser's (Alt+Left goes back, for one).
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    const source = heldKey(e);
    if (source) {
      held.add(source);
      // The letters have no action of the browser's to keep it from.
      if (kArrows.includes(source)) {
        e.preventDefault();
        return;
      }
    }
    if (e.key === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (e.key === ' ') e.preventDefault();
    if (kNamedKeys.includes(e.key) || [...e.key].length === 1) press(e.key);
  }

  function onKeyUp(e) {
    const source = heldKey(e);
    if (source) held.delete(source);
  }

  function showTouch(show) { element('touch').hidden = !show; }

  function hasTouch() { return navigator.maxTouchPoints > 0 || 'ontouchstart' in window; }

  function setUpTouch() {
    for (const button of element('touch').querySelectorAll('button[data-key]')) {
      const key = button.dataset.key;
      const arrow = kArrows.includes(key);
      const release = () => { if (arrow) held.delete(key); };
      button.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        if (state === 'ended') return;
        if (arrow) held.add(key);
        else press(key);
      });
      for (const type of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(type, release);
      button.addEventListener('contextmenu', (e) => e.preventDefault());
    }
    showTouch(hasTouch() && !keyboardUsed);
  }

  // A chosen or dropped map replaces the page's copy and is loaded as Enter loads it.
  function loadFile(file) {
    if (!file || state === 'ended') return;
    file.arrayBuffer().then((bytes) => {
      if (state === 'ended') return;
      FS.writeFile(mapPath, new Uint8Array(bytes));
      press('Enter');
      canvas.focus();
    }, (error) => {
      typed.push({name: file.name, reason: error.message});
    });
  }

  function setUpMaps() {
    const input = element('open-map');
    // The button never keeps the focus, or Space would press it as well.
    const button = element('open-button');
    button.addEventListener('pointerdown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      input.click();
      page.focusCanvas();
    });
    input.addEventListener('change', () => {
      loadFile(input.files[0]);
      input.value = '';
    });
    window.addEventListener('dragover', (e) => e.preventDefault());
    window.addEventListener('drop', (e) => {
      e.preventDefault();
      loadFile(e.dataTransfer.files[0]);
    });
  }

  function showEnded() {
    element('controls').hidden = true;
    showTouch(false);
    element('ended').hidden = false;
    element('restart').focus();
  }

  function setUpErrorBox() {
    const box = element('error-box');
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape') {
        e.preventDefault();
        box.close();
      }
    });
    // A click on the backdrop lands on the dialog itself.
    box.addEventListener('click', (e) => { if (e.target === box) box.close(); });
    box.addEventListener('close', () => { if (state === 'ended') showEnded(); });
    element('restart').addEventListener('click', () => location.reload());
  }

  // Before the program runs, or beside it: the box, then the end.
  function fail(message) {
    page.showErrorBox(message, 'Operation aborted');
    page.endProgram(1);
  }

  // The map named by ?map=URL, else the shipped one; the program waits for it.
  function fetchMap() {
    const url = mapUrl;
    FS.mkdir('/maps');
    if (url === null) {
      FS.writeFile(mapPath, RaycasterShippedMap);
      return;
    }
    addRunDependency('map');
    fetch(url).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
      return response.arrayBuffer();
    }).then((bytes) => {
      FS.writeFile(mapPath, new Uint8Array(bytes));
      removeRunDependency('map');
    }).catch((error) => {
      const fromDisk = location.protocol === 'file:' ? '; a page opened from a file cannot fetch, a web server must serve it' : '';
      fail('LoadMap: Cannot fetch the map from ' + url + ' (' + (error.message || error) + fromDisk + ')');
    });
  }

  const page = {
    canvasSize() {
      // A move to a screen of another density changes the ratio alone, with no
      // resize, and not every browser tells of it: so it is looked at every frame.
      if (!size || sizeRatio !== (window.devicePixelRatio || 1)) measure();
      return size;
    },
    putFrame(heap, pixels, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      const image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, width * height * 4), width, height);
      context.putImageData(image, 0, 0);
      ++frames;
    },
    // Arrows come with no number: each is given the next bit of heldArrows.
    nameKey(name, code) {
      if (code < 0) arrowBits[name] = 1 << Object.keys(arrowBits).length;
      else codes[name] = code;
    },
    // -1 for none, -2 for a map that could not be read (unreadableMap).
    nextKey() {
      const usable = state !== 'ended' && !element('error-box').open && !document.hidden;
      RaycasterPads.poll(usable, (stands) => { if (stands === 'F11') toggleFullScreen(); else press(stands); });
      if (typed.length && typeof typed[0] === 'object') return -2;
      const key = typed.length ? typed.shift() : -1;
      return typeof key === 'string' ? codes[key] : key;
    },
    // The name or the reason of the map nextKey said could not be read.
    unreadableMap(part) { return typed[0][part]; },
    takeUnreadableMap() { typed.shift(); },
    heldArrows() {
      let bits = 0;
      for (const source of held) bits |= arrowBits[arrowOf(source)] || 0;
      for (const arrow of kArrows) if (RaycasterPads.holds(arrow)) bits |= arrowBits[arrow] || 0;
      return bits;
    },
    // turn is the program's: each frame the browser draws runs one. A program
    // that ended meanwhile leaves its exception with the frame; any other
    // failure (a trap, a canvas the browser refuses) ends it with the box.
    runFrames(turn) {
      const frame = () => {
        if (state === 'ended') return;
        try {
          turn();
        } catch (e) {
          if (e === 'unwind' || e instanceof ExitStatus) return;
          page.showErrorBox('The program failed: ' + e, 'Operation aborted');
          page.endProgram(1);
          return;
        }
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    },
    // Inside another page's frame, only a click takes the focus from that page.
    focusCanvas() { if (canvas && (window.top === window || document.hasFocus())) canvas.focus(); },
    // writtenLines: how many lines of standard error the program wrote the
    // message in just before; the console has the box's one line instead.
    showErrorBox(message, title, writtenLines = 0) {
      errorLines.splice(Math.max(0, errorLines.length - writtenLines));
      console.error(message);
      element('error-title').textContent = title;
      element('error-message').textContent = message;
      const box = element('error-box');
      if (!box.open) box.showModal();
      element('error-ok').focus();
    },
    endProgram(status) {
      state = 'ended';
      expose();
      page.status = status;
      letGo();
      if (!element('error-box').open) showEnded();
    },
    get ended() { return state === 'ended'; },
    start() {
      canvas = element('board');
      context = canvas.getContext('2d');
      const remeasure = () => { size = null; };
      window.addEventListener('resize', remeasure);
      if (window.ResizeObserver) new ResizeObserver(remeasure).observe(canvas);
      window.addEventListener('keydown', onKeyDown);
      window.addEventListener('keyup', onKeyUp);
      window.addEventListener('blur', letGo);
      document.addEventListener('visibilitychange', () => { if (document.hidden) letGo(); });
      canvas.addEventListener('pointerdown', () => {
        window.focus();
        canvas.focus();
      });
      setUpTouch();
      setUpMaps();
      setUpErrorBox();
      page.focusCanvas();
    },
    // Once the program runs, or has ended before it could.
    running() {
      if (state !== 'ended') state = 'running';
      started = true;
      expose();
    },
    // A line of the program's standard error, to the console once the program's turn is over.
    writeError(line) {
      if (!errorLines.length) queueMicrotask(() => { for (const written of errorLines.splice(0)) console.warn(written); });
      errorLines.push(line);
    },
    fetchMap,
    mapPath,
  };
  return page;
})();

var Module = typeof Module !== 'undefined' ? Module : {};
Module['arguments'] = [RaycasterPage.mapPath];
Module['preRun'] = [function() {
  RaycasterPage.start();
  RaycasterPage.fetchMap();
}];
Module['onRuntimeInitialized'] = function() { RaycasterPage.running(); };
Module['printErr'] = RaycasterPage.writeError;
