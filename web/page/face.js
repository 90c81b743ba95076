// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's side of the browser face: the elements the program asks for,
// the scroll bar, and the user's input, which it hands to the program one
// action at a time and holds while a handler runs.
'use strict';

var ondaroPage = (function () {
  var windowElement = null, client = null, canvas = null, context = null;
  var elements = new Map(); // control name -> element
  var scrollBars = new Map(); // control name -> { value, min, max, small, large, element, thumb, trough }
  var holding = false; // a handler runs
  var held = []; // the user's actions made meanwhile, in order, until the program takes them
  var taken = []; // those the program took into its queue, until it delivers them
  var heldTab = false; // a Tab is among them
  var handing = false; // held actions are about to be handed over
  var replaying = false; // a held action is being handed over
  var status = document.getElementById('status');
  var again = document.getElementById('again');

  // --- the window's fit -----------------------------------------------------

  // The window's frame around its client area, in window pixels: its border
  // and title bar, as page.css draws them.
  var border = 1, titleHeight = 24;
  // The whole window is scaled by one factor to fit the space the page is
  // given (the viewport, or the frame the page is embedded in), centred;
  // ?fit=none shows it at one CSS pixel a window pixel.
  var fitting = !/(?:^|&)fit=none(?:&|$)/.test(location.search.replace(/^\?/, ''));
  var clientSize = null; // the client area, window pixels
  var factor = 1; // CSS pixels a window pixel
  var ratio = 1; // device pixels a window pixel: the screen's ratio times the factor
  // The picture's ratio is a whole number of 256ths: held exactly by a
  // double and by a float alike, so that the desktop given the same number
  // draws the same pixels; the fit gives up less than 1/256 of a device
  // pixel a window pixel for it.
  var ratioSteps = 256;
  var unit = 4; // CSS pixels a window pixel inside the window, before its scale
  var sleeping = false; // the program waits inside a handler: it cannot be called
  var ratioWaits = false; // the picture's ratio changed while it waited
  var layoutDue = false;

  function screenRatio() { return window.devicePixelRatio || 1; }

  // The picture's ratio at the window's fit.
  function fitRatio() {
    if (!fitting || !clientSize) return screenRatio();
    var root = document.documentElement;
    var f = Math.min(root.clientWidth / (clientSize.width + 2 * border),
      root.clientHeight / (clientSize.height + titleHeight + 2 * border));
    var r = Math.floor(f * screenRatio() * ratioSteps) / ratioSteps;
    return r > 0 && isFinite(r) ? r : 1 / ratioSteps;
  }

  // Scales and places the window; says whether the picture's ratio changed.
  function layOut() {
    layoutDue = false;
    if (!windowElement || !clientSize) return false;
    var before = ratio;
    ratio = fitRatio();
    factor = fitting ? ratio / screenRatio() : 1;
    document.documentElement.classList.toggle('fitted', fitting);
    windowElement.style.setProperty('--u', unit + 'px');
    textZoomSeen = textZoom();
    windowElement.style.setProperty('--text', String(1 / textZoomSeen));
    windowElement.style.setProperty('--reach', px(minimumTarget / factor));
    scrollBars.forEach(showValue);
    if (fitting) {
      var root = document.documentElement, device = screenRatio();
      var width = (clientSize.width + 2 * border) * factor;
      var height = (clientSize.height + titleHeight + 2 * border) * factor;
      // Centred, with the picture's corner (inside the border and under the
      // title bar) on a whole device pixel: each pixel of the canvas on one
      // of the screen's, none resampled.
      var inX = border * factor, inY = (border + titleHeight) * factor;
      var left = Math.max(0, Math.floor(((root.clientWidth - width) / 2 + inX) * device) / device - inX);
      var top = Math.max(0, Math.floor(((root.clientHeight - height) / 2 + inY) * device) / device - inY);
      windowElement.style.transform = 'translate(' + left + 'px, ' + top + 'px) scale(' + factor / unit + ')';
    } else {
      windowElement.style.transform = 'scale(' + 1 / unit + ')';
    }
    return ratio !== before;
  }

  // After a resize, a rotation or a zoom: laid out again at the next frame,
  // the picture redrawn at its new ratio as soon as the program can be
  // called, or by the program itself at its next frame if a handler waits.
  function relayOut() {
    if (layoutDue) return;
    layoutDue = true;
    requestAnimationFrame(function () {
      if (layOut()) followRatio();
    });
  }

  function followRatio() {
    if (sleeping) { ratioWaits = true; return; }
    ratioWaits = false;
    Module.ccall('ondaro_follow_ratio', null, [], []);
  }

  window.addEventListener('resize', relayOut);
  // Not every browser tells a page of a new ratio (Chromium's emulated
  // screens do not), and none of a new text zoom: both are also looked at
  // now and then.
  var ratioSeen = screenRatio();
  setInterval(function () {
    if (screenRatio() === ratioSeen && (!windowElement || textZoom() === textZoomSeen)) return;
    ratioSeen = screenRatio();
    relayOut();
  }, 500);
  // A move to a screen of another ratio need not resize the viewport.
  (function watchRatio() {
    var query = matchMedia('(resolution: ' + screenRatio() + 'dppx)');
    query.addEventListener('change', function changed() {
      query.removeEventListener('change', changed);
      watchRatio();
      relayOut();
    });
  })();

  function call(name, args) {
    var types = args.map(function (a) { return typeof a === 'number' ? 'number' : 'string'; });
    return Module.ccall(name, null, types, args, { async: true });
  }

  // The user's actions, each a function; while a handler runs or earlier
  // actions wait, they wait behind them. While a handler waits, the program
  // cannot be called: the page holds them until it next runs, and the
  // program then takes them into the dispatcher's queue (takeHeld), whence
  // it delivers them one by one (deliverHeld) once the handlers before them
  // have run.
  function waiting() { return held.length > 0 || taken.length > 0 || handing; }
  function act(action) {
    if (holding || (waiting() && !replaying)) {
      held.push(action);
      return;
    }
    action();
  }

  // What the program did not take while it ran (none, unless it ended
  // without running again after an action came) is handed over once it
  // returns.
  function handOver() {
    if (handing) return;
    handing = true;
    // After the program's current call has returned: an action may start
    // a handler of its own.
    setTimeout(function next() {
      replaying = true;
      while (!holding && held.length > 0) held.shift()();
      if (held.length === 0 && taken.length === 0) heldTab = false;
      replaying = false;
      handing = false;
      if (!holding && held.length > 0) handOver();
    }, 0);
  }

  // A length in window pixels, as the window's elements are laid out: at
  // `unit` CSS pixels a window pixel, and the whole window scaled down by as
  // much. Its texts are then four times the size they show at, above any
  // minimum font size a reader sets, which would otherwise overflow their
  // boxes; the scale, not the font size, makes them small.
  function px(n) { return n * unit + 'px'; }
  // A font size in window pixels, undoing the browser's text zoom (as
  // page.css does with var(--text)).
  function textSize(n) { return 'calc(' + px(n) + ' * var(--text, 1))'; }

  // A text-only zoom (Firefox's) enlarges every font size by one factor;
  // the window's texts take it back, so that they keep their boxes at the
  // window's own scale, and the page's own messages keep it.
  var textProbe = document.createElement('span');
  textProbe.setAttribute('aria-hidden', 'true');
  textProbe.style.cssText = 'position: absolute; visibility: hidden; font-size: 100px';
  function textZoom() {
    if (!textProbe.isConnected) document.body.appendChild(textProbe);
    var zoom = parseFloat(getComputedStyle(textProbe).fontSize) / 100;
    return zoom > 0 && isFinite(zoom) ? zoom : 1;
  }
  var textZoomSeen = 1;

  function place(el, entry) {
    el.style.left = px(entry.left);
    el.style.top = px(entry.top);
    el.style.width = px(entry.width);
    el.style.height = px(entry.height);
    el.style.zIndex = String(entry.stackOrder);
    if (entry.fonts) {
      el.style.fontFamily = entry.fonts;
      el.style.fontSize = textSize(entry.fontPixels);
      el.style.fontWeight = String(entry.fontWeight);
    }
    if (entry.background) el.style.backgroundColor = entry.background;
    el.hidden = !entry.visible;
  }

  // --- what screen readers are told -----------------------------------------

  var narration = null; // the picture's name, descriptions and announcements
  var description = null; // the element that describes the picture
  var running = false; // a run (a round of handlers that lets the browser run) is under way
  var announcement = document.getElementById('announcement');

  function describe(text) { description.textContent = text; }

  // Said once, at once: a live region's new text.
  function announce(text) {
    announcement.textContent = '';
    setTimeout(function () { announcement.textContent = text; }, 0);
  }

  // --- the scroll bar -------------------------------------------------------

  // The platform's arrow width and shortest thumb.
  var arrowSize = 14, shortestThumb = 26;
  // The least a control's hit area measures either way, CSS pixels, at any
  // fit: 24, and a pixel to spare against the rounding of the scaled
  // edges; page.css extends each control's own area to it.
  var minimumTarget = 25;
  // A held arrow or trough steps again after the first delay, then at the
  // second, milliseconds.
  var repeatDelay = 400, repeatInterval = 50;

  function scrollBar(entry) {
    var el = document.createElement('div');
    el.className = 'hscroll';
    el.setAttribute('role', 'scrollbar');
    el.setAttribute('aria-orientation', 'horizontal');
    el.setAttribute('aria-valuemin', String(entry.min));
    el.setAttribute('aria-valuemax', String(entry.max));
    el.tabIndex = 0;
    if (entry.accessibleName) el.setAttribute('aria-label', entry.accessibleName);
    var less = document.createElement('div');
    less.className = 'arrow less';
    var trough = document.createElement('div');
    trough.className = 'trough';
    var thumb = document.createElement('div');
    thumb.className = 'thumb';
    var more = document.createElement('div');
    more.className = 'arrow more';
    trough.appendChild(thumb);
    el.append(less, trough, more);
    // The steps the platform gives a bar that sets none: 1 for an arrow,
    // 10 for the trough.
    var bar = { name: entry.name, value: entry.value, min: entry.min, max: entry.max, small: 1, large: 10,
      element: el, thumb: thumb, trough: trough, width: entry.width };
    scrollBars.set(entry.name, bar);

    function step(by) { return function () { moveTo(bar, bar.value + by, true); }; }
    // Pressed and held, an arrow or the trough steps again and again until
    // it is let go (the trough until the thumb reaches the pointer); during
    // a run the press is held, once, for the run's end.
    function press(e, by, stillDue) {
      if (e.button !== 0) return;
      e.preventDefault();
      el.focus({ preventScroll: true });
      act(step(by));
      if (holding) return;
      var x = e.clientX, timer = setTimeout(again, repeatDelay);
      function again() {
        if (holding || !stillDue(x)) return;
        act(step(by));
        timer = setTimeout(again, repeatInterval);
      }
      followPointer(e, function (m) { x = m.clientX; }, function () { clearTimeout(timer); });
    }
    function always() { return true; }
    less.addEventListener('pointerdown', function (e) { press(e, -bar.small, always); });
    more.addEventListener('pointerdown', function (e) { press(e, bar.small, always); });
    trough.addEventListener('pointerdown', function (e) {
      if (e.target === thumb) {
        if (e.button !== 0) return;
        e.preventDefault();
        el.focus({ preventScroll: true });
        if (holding) return; // a drag waits for no handler
        dragThumb(bar, e);
        return;
      }
      var before = e.clientX < thumb.getBoundingClientRect().left;
      press(e, before ? -bar.large : bar.large, function (x) {
        var box = thumb.getBoundingClientRect();
        return before ? x < box.left : x > box.right;
      });
    });
    el.addEventListener('keydown', function (e) {
      // Arrows follow the picture: right and down towards the maximum.
      var actions = {
        ArrowRight: function () { return bar.value + bar.small; },
        ArrowDown: function () { return bar.value + bar.small; },
        ArrowLeft: function () { return bar.value - bar.small; },
        ArrowUp: function () { return bar.value - bar.small; },
        PageDown: function () { return bar.value + bar.large; },
        PageUp: function () { return bar.value - bar.large; },
        Home: function () { return bar.min; },
        End: function () { return bar.max; },
      };
      var target = actions[e.key];
      if (!target) return;
      e.preventDefault();
      act(function () { moveTo(bar, target(), true); });
    });
    showValue(bar);
    return el;
  }

  function dragThumb(bar, down) {
    var troughBox = bar.trough.getBoundingClientRect();
    var thumbWidth = bar.thumb.getBoundingClientRect().width;
    var grab = down.clientX - bar.thumb.getBoundingClientRect().left;
    followPointer(down, function (e) {
      var room = troughBox.width - thumbWidth;
      var at = Math.min(Math.max(e.clientX - grab - troughBox.left, 0), room);
      var value = bar.min + Math.round(room > 0 ? (at / room) * (bar.max - bar.min) : 0);
      act(function () { moveTo(bar, value, true); });
    });
  }

  // Follows one pointer from its press until it is let go or lost.
  function followPointer(down, moved, released) {
    function move(e) { if (e.pointerId === down.pointerId) moved(e); }
    function up(e) {
      if (e.pointerId !== down.pointerId) return;
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', up);
      if (released) released();
    }
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
  }

  function moveTo(bar, value, byUser) {
    value = Math.min(Math.max(Math.round(value), bar.min), bar.max);
    if (value === bar.value) return;
    bar.value = value;
    showValue(bar);
    if (byUser) call('ondaro_change', [bar.name, value]);
  }

  function showValue(bar) {
    bar.element.setAttribute('aria-valuenow', String(bar.value));
    var troughWidth = bar.width - 2 - 2 * arrowSize; // inside its border
    var thumbWidth = Math.max(shortestThumb, Math.round(troughWidth * bar.large / (bar.max - bar.min + bar.large)));
    var room = troughWidth - thumbWidth;
    var at = bar.max > bar.min ? Math.round(room * (bar.value - bar.min) / (bar.max - bar.min)) : 0;
    bar.thumb.style.width = px(thumbWidth);
    bar.thumb.style.left = px(at);
    // The thumb's reach is centred on it but kept on the trough, clear of
    // the arrows, which take the touches over their own; it is placed from
    // inside the thumb's border.
    var reach = Math.max(thumbWidth, minimumTarget / factor);
    var from = Math.min(Math.max((thumbWidth - reach) / 2, -at), troughWidth - at - reach);
    bar.thumb.style.setProperty('--reach-from', px(from - 1));
  }

  // --- what the program asks for --------------------------------------------

  var page = {
    createWindow: function (entry) {
      windowElement = document.getElementById('window');
      // Started again: the old window's elements go.
      if (client) client.remove();
      running = false;
      windowElement.removeAttribute('aria-busy');
      elements.clear();
      scrollBars.clear();
      var title = document.getElementById('title');
      title.textContent = entry.caption;
      document.title = 'Ondaro';
      client = document.createElement('div');
      client.id = entry.name;
      client.className = 'client';
      client.style.width = px(entry.width);
      client.style.height = px(entry.height);
      client.style.backgroundColor = entry.background;
      client.style.color = entry.color;
      client.style.fontFamily = entry.fonts;
      client.style.fontSize = textSize(entry.fontPixels);
      canvas = document.createElement('canvas');
      canvas.className = 'picture';
      canvas.setAttribute('aria-hidden', 'true'); // until the picture is narrated
      client.appendChild(canvas);
      windowElement.appendChild(client);
      clientSize = { width: entry.width, height: entry.height };
      layOut();
    },

    createControl: function (entry) {
      var el;
      switch (entry.kind) {
        case 'button':
          el = document.createElement('button');
          el.type = 'button';
          el.textContent = entry.text;
          el.addEventListener('click', function () { act(function () { call('ondaro_click', [entry.name]); }); });
          break;
        case 'option': {
          el = document.createElement('label');
          var radio = document.createElement('input');
          radio.type = 'radio';
          radio.name = entry.container || 'window';
          radio.addEventListener('click', function (e) {
            // The program checks it as it takes the click.
            e.preventDefault();
            act(function () { call('ondaro_click', [entry.name]); });
          });
          el.append(radio, document.createTextNode(entry.text));
          break;
        }
        case 'frame': {
          el = document.createElement('div');
          el.setAttribute('role', 'group');
          var edge = document.createElement('div');
          edge.className = 'edge';
          var legend = document.createElement('span');
          legend.className = 'legend';
          legend.textContent = entry.text;
          legend.id = entry.name + '-caption';
          el.setAttribute('aria-labelledby', legend.id);
          el.append(edge, legend);
          break;
        }
        case 'hscroll':
          el = scrollBar(entry);
          break;
        case 'textbox':
          el = document.createElement('input');
          el.type = 'text';
          el.value = entry.text;
          el.addEventListener('input', function () {
            var text = el.value;
            act(function () { call('ondaro_edit', [entry.name, text]); });
          });
          break;
        default: // labels and caption boxes read as text
          el = document.createElement('div');
          el.textContent = entry.text;
      }
      el.id = entry.name;
      el.classList.add(entry.kind);
      place(el, entry);
      var parent = entry.container ? elements.get(entry.container) : client;
      parent.appendChild(el);
      elements.set(entry.name, el);
    },

    setText: function (name, text) {
      var el = elements.get(name);
      if (el instanceof HTMLInputElement) el.value = text; else el.textContent = text;
    },
    setVisible: function (name, visible) { elements.get(name).hidden = !visible; },
    setPosition: function (name, left, top) {
      var el = elements.get(name);
      el.style.left = px(left);
      el.style.top = px(top);
    },
    setChecked: function (name, checked) { elements.get(name).querySelector('input').checked = checked; },
    setScrollValue: function (name, value) { moveTo(scrollBars.get(name), value, false); },
    focus: function (name) { elements.get(name).focus({ preventScroll: fitting }); },
    narratePicture: function (entry) {
      narration = entry;
      canvas.removeAttribute('aria-hidden');
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', entry.name);
      description = document.createElement('p');
      description.id = 'picture-description';
      description.hidden = true;
      canvas.setAttribute('aria-describedby', description.id);
      // A stop of Tab, as on the desktop, where a screen reader speaks what
      // the picture shows when it gets the focus.
      canvas.tabIndex = 0;
      client.appendChild(description);
      describe(entry.blank);
      // Read where Tab reaches it; the stacking, not the order, puts it
      // under the controls.
      var after = elements.get(entry.tabAfter);
      if (after) after.after(canvas);
    },
    runStarted: function () {
      running = true;
      windowElement.setAttribute('aria-busy', 'true');
      if (narration) { describe(narration.drawing); announce(narration.runStarted); }
    },
    showWindow: function (shown) {
      windowElement.hidden = !shown;
      document.documentElement.classList.toggle('showing', shown);
      // The page's scroll bars may have gone with the window's showing.
      relayOut();
      if (shown) {
        status.textContent = '';
        // The first painted window, for whoever measures the page.
        requestAnimationFrame(function () { window.ondaroShownAt = performance.now(); });
        // The display's rate, measured before the first run.
        measuring = 60;
        askFrame();
      }
    },

    unit: unit,
    // The picture's device pixels a window pixel.
    pictureRatio: function () { return ratio; },
    sizeCanvas: function (width, height, ratio) {
      canvas.width = width;
      canvas.height = height;
      // One pixel of the picture on each device pixel, in window pixels
      // that the window's scale turns into CSS pixels.
      canvas.style.width = px(width / ratio);
      canvas.style.height = px(height / ratio);
      context = canvas.getContext('2d', { alpha: false });
    },
    takeRatioChange: function () {
      var waits = ratioWaits;
      ratioWaits = false;
      return waits;
    },
    // Wraps the function that wakes the program up from a wait.
    asleep: function (wakeUp) {
      sleeping = true;
      return function () {
        sleeping = false;
        wakeUp();
      };
    },
    putPixels: function (heap, pointer, stride, x, y, width, height) {
      // A view of the program's memory, not a copy: the canvas copies it.
      var bytes = new Uint8ClampedArray(heap.buffer, pointer, stride * height * 4);
      context.putImageData(new ImageData(bytes, stride, height), x, y);
    },

    // The actions held since the program last ran, taken into its queue:
    // how many.
    takeHeld: function () {
      var n = held.length;
      taken = taken.concat(held);
      held = [];
      return n;
    },
    // Delivers the first action taken, as if it came now.
    deliverHeld: function () {
      var action = taken.shift();
      if (!action) return;
      replaying = true;
      try { action(); } finally { replaying = false; }
      if (held.length === 0 && taken.length === 0) heldTab = false;
    },
    holdInput: function (hold) {
      holding = hold;
      if (!hold && running) {
        running = false;
        windowElement.removeAttribute('aria-busy');
        if (narration) { describe(narration.finished); announce(narration.runEnded); }
      }
      if (hold) watchFrames();
      document.body.classList.toggle('running', hold);
      if (!hold) {
        handOver();
        // A ratio change the program did not see before the run ended.
        setTimeout(function () { if (ratioWaits && !holding) followRatio(); }, 0);
      }
    },
    // Whether the browser is due a turn: its last one began most of a
    // refresh ago. Sooner, it has no frame to draw yet, and a yield would
    // only wait for one. The turn a handler starts from, its input event's,
    // counts as one, and so does a display frame's callback that woke the
    // program: what it presents there is drawn once it next waits, which a
    // paced run does at once, with no turn of its own in between.
    turnDue: function () { return performance.now() - lastTurn >= 0.75 * display.interval; },
    // Lets the browser run what waits and comes back as soon as it has.
    // Woken by a display frame, the program comes back once that frame is
    // drawn; otherwise, when the display's next frame is due within half a
    // refresh (or overdue), it first waits for that frame, so that what it
    // presented is on the screen before it draws on: one present a frame.
    yieldToBrowser: function (wakeUp) {
      lastTurn = performance.now();
      yieldChannel.wake = wakeUp;
      if (inFrame || !frameDue()) {
        yieldChannel.port2.postMessage(0);
        return;
      }
      onFrameOrStarved(Infinity, function () { yieldChannel.port2.postMessage(0); });
    },
    // The program's wait until `deadline`, on performance.now's time: it
    // wakes at the display's first frame at or after it, in that frame's
    // callback, since nothing it draws sooner reaches the screen sooner.
    waitUntil: function (deadline, wakeUp) {
      lastTurn = performance.now();
      onFrameOrStarved(deadline, wakeUp);
    },
    // The display's refresh period, measured, and its latest frame, on
    // performance.now's time (0: none seen yet), milliseconds.
    frameInterval: function () { return display.interval; },
    lastFrame: function () { return display.last; },
    showMessage: function (title, text, acknowledged) {
      var dialog = document.getElementById('message');
      dialog.querySelector('.message-title').textContent = title;
      dialog.querySelector('.message-text').textContent = text;
      dialog.addEventListener('close', function done() {
        dialog.removeEventListener('close', done);
        acknowledged();
      });
      dialog.showModal();
      dialog.querySelector('button').focus();
    },
    ended: function () {
      windowElement.hidden = true;
      document.documentElement.classList.remove('showing');
      status.textContent = 'Ondaro has ended.';
      status.className = 'ended';
      again.hidden = false;
      // The focus was in the window that went: it goes to the new start.
      again.querySelector('button').focus({ preventScroll: true });
    },
    failed: function (message) {
      if (windowElement) windowElement.hidden = true;
      status.textContent = message;
      status.className = 'failed';
    },
    addressQuery: function () { return location.search.replace(/^\?/, ''); },
  };

  // --- the display's frames -------------------------------------------------

  // The display's rate is measured from the browser's animation frames, at
  // whatever rate it shows them (60, 90, 120, 144 a second): its refresh
  // period is the median of the latest gaps between frames, which leaves
  // out a frame the browser skipped now and then. Frames are asked for
  // while a handler runs or waits for one, and for a second after the page
  // opens, so that the first run starts at the display's rate; at other
  // times the page asks for none.
  var display = { interval: 1000 / 60, last: 0, gaps: [], counted: false };
  var mostGaps = 31;
  var measuring = 0; // frames still to be watched after the window shows
  var frameWaiters = []; // called at the next frame, with its time
  var frameAsked = false;
  var inFrame = false; // a display frame's callbacks are running
  var lastTurn = 0; // when the browser's last turn began
  // A page that is shown but gets no frame for this long (a browser that
  // starves it) goes on without one, milliseconds.
  var starvedAfter = 100;

  function frameSeen(t) {
    // The first frame after a stretch with none asked for starts no gap.
    if (display.counted && t > display.last) {
      display.gaps.push(t - display.last);
      if (display.gaps.length > mostGaps) display.gaps.shift();
      var sorted = display.gaps.slice().sort(function (a, b) { return a - b; });
      display.interval = sorted[Math.floor(sorted.length / 2)];
    }
    display.last = t;
    display.counted = true;
  }

  function askFrame() {
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(function (t) {
      frameAsked = false;
      frameSeen(t);
      var waiters = frameWaiters;
      frameWaiters = [];
      inFrame = true;
      lastTurn = performance.now();
      try {
        waiters.forEach(function (w) { w(t); });
      } finally {
        inFrame = false;
      }
      if (measuring > 0) measuring--;
      if (holding || measuring > 0 || frameWaiters.length > 0) askFrame(); else display.counted = false;
    });
  }

  function watchFrames() {
    lastTurn = performance.now();
    askFrame();
  }

  // Whether the display's next frame is due within half a refresh, or
  // overdue; with no frame seen lately, once two refreshes have passed.
  function frameDue() {
    var since = performance.now() - display.last;
    return display.counted ? since >= display.interval / 2 : since >= 2 * display.interval;
  }

  // Calls `then` at the first display frame whose callback comes at or
  // after `deadline` (Infinity: the next frame), in that callback. A page
  // that is shown but gets no frames (a starved one) goes on on a timer; a
  // hidden page, whose browser draws no frames, waits until it is shown
  // again: a run stands still while nobody can see it. The steps it would
  // have drawn meanwhile are not made up: the steady pace, woken that far
  // behind its deadlines, counts them afresh from where the run stands.
  function onFrameOrStarved(deadline, then) {
    var done = false, timer = 0;
    function finish() {
      if (done) return;
      done = true;
      clearTimeout(timer);
      then();
    }
    function frame() {
      if (done) return;
      if (deadline === Infinity || performance.now() >= deadline) finish(); else frameWaiters.push(frame);
    }
    function starved() {
      if (done) return;
      if (document.hidden || performance.now() < deadline) {
        timer = setTimeout(starved, starvedAfter);
        return;
      }
      finish();
    }
    frameWaiters.push(frame);
    askFrame();
    var left = deadline === Infinity ? 0 : Math.max(0, deadline - performance.now());
    timer = setTimeout(starved, left + starvedAfter);
  }

  // A message posted to oneself comes back as soon as the browser has run
  // what waited: its frames, timers and other tasks, with no clamping.
  var yieldChannel = new MessageChannel();
  yieldChannel.port1.onmessage = function () { var wake = yieldChannel.wake; yieldChannel.wake = null; wake(); };

  // Input while a handler runs: keys are held for the control that has the
  // focus and replayed in order; clicks are held by the elements themselves.
  // A key goes to the control it was pressed on, even when the focus has
  // moved since by other means (a click as the run ends, a screen reader);
  // keys pressed after a held Tab go where the replayed Tab takes the focus.
  function holdingKeys() { return !replaying && (holding || waiting()); }
  document.addEventListener('keyup', function (e) {
    if (holdingKeys() && !document.getElementById('message').open) { e.preventDefault(); e.stopPropagation(); }
  }, true);
  document.addEventListener('keydown', function (e) {
    if (!holdingKeys()) return;
    if (document.getElementById('message').open) return;
    e.preventDefault();
    e.stopPropagation();
    var key = e.key, shift = e.shiftKey, target = heldTab ? null : document.activeElement;
    if (key === 'Tab') heldTab = true;
    held.push(function () { replayKey(target, key, shift); });
  }, true);
  document.addEventListener('pointerdown', function (e) {
    // No focus moves while a handler runs; the click itself is held.
    if (holding && windowElement && windowElement.contains(e.target)) e.preventDefault();
  }, true);

  function replayKey(target, key, shift) {
    var el = target || document.activeElement;
    if (key === 'Tab') {
      var all = Array.prototype.filter.call(client.querySelectorAll('button, input, [tabindex]'),
        function (el) { return el.offsetParent !== null; });
      var at = all.indexOf(el);
      var next = all[(at + (shift ? all.length - 1 : 1)) % all.length] || all[0];
      if (next) next.focus();
      return;
    }
    if (el instanceof HTMLButtonElement && (key === 'Enter' || key === ' ')) { el.click(); return; }
    el.dispatchEvent(new KeyboardEvent('keydown', { key: key, shiftKey: shift, bubbles: true }));
  }

  document.getElementById('close').addEventListener('click', function () {
    act(function () { call('ondaro_close', []); });
  });
  // In place, without a reload: inside a learning platform's frame too.
  again.querySelector('button').addEventListener('click', function () {
    again.hidden = true;
    status.textContent = 'Ondaro is starting\u2026';
    status.className = '';
    call('ondaro_start_again', []);
  });

  return page;
})();
