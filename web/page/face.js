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
  var held = []; // the user's actions made meanwhile, in order
  var handing = false; // held actions are about to be handed over
  var replaying = false; // a held action is being handed over
  var status = document.getElementById('status');

  function call(name, args) {
    var types = args.map(function (a) { return typeof a === 'number' ? 'number' : 'string'; });
    return Module.ccall(name, null, types, args, { async: true });
  }

  // The user's actions, each a function; while a handler runs or earlier
  // actions wait, they wait behind them.
  function act(action) {
    if (holding || ((held.length > 0 || handing) && !replaying)) {
      held.push(action);
      return;
    }
    action();
  }

  function handOver() {
    if (handing) return;
    handing = true;
    // After the program's current call has returned: an action may start
    // a handler of its own.
    setTimeout(function next() {
      replaying = true;
      while (!holding && held.length > 0) held.shift()();
      replaying = false;
      handing = false;
      if (!holding && held.length > 0) handOver();
    }, 0);
  }

  function px(n) { return n + 'px'; }

  function place(el, entry) {
    el.style.left = px(entry.left);
    el.style.top = px(entry.top);
    el.style.width = px(entry.width);
    el.style.height = px(entry.height);
    el.style.zIndex = String(entry.stackOrder);
    if (entry.fonts) {
      el.style.fontFamily = entry.fonts;
      el.style.fontSize = px(entry.fontPixels);
      el.style.fontWeight = String(entry.fontWeight);
    }
    if (entry.background) el.style.backgroundColor = entry.background;
    el.hidden = !entry.visible;
  }

  // --- the scroll bar -------------------------------------------------------

  // The platform's arrow width and shortest thumb.
  var arrowSize = 14, shortestThumb = 26;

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
    less.addEventListener('pointerdown', function (e) { e.preventDefault(); el.focus(); act(step(-bar.small)); });
    more.addEventListener('pointerdown', function (e) { e.preventDefault(); el.focus(); act(step(bar.small)); });
    trough.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      el.focus();
      if (e.target === thumb) {
        if (holding) return; // a drag waits for no handler
        dragThumb(bar, e);
        return;
      }
      var thumbBox = thumb.getBoundingClientRect();
      act(step(e.clientX < thumbBox.left ? -bar.large : bar.large));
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
    function move(e) {
      var room = troughBox.width - thumbWidth;
      var at = Math.min(Math.max(e.clientX - grab - troughBox.left, 0), room);
      var value = bar.min + Math.round(room > 0 ? (at / room) * (bar.max - bar.min) : 0);
      act(function () { moveTo(bar, value, true); });
    }
    function up() {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
    }
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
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
  }

  // --- what the program asks for --------------------------------------------

  var page = {
    createWindow: function (entry) {
      windowElement = document.getElementById('window');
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
      client.style.fontSize = px(entry.fontPixels);
      canvas = document.createElement('canvas');
      canvas.className = 'picture';
      canvas.setAttribute('aria-hidden', 'true');
      client.appendChild(canvas);
      windowElement.appendChild(client);
      document.getElementById('close').addEventListener('click', function () {
        act(function () { call('ondaro_close', []); });
      });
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
    focus: function (name) { elements.get(name).focus(); },
    showWindow: function (shown) {
      windowElement.hidden = !shown;
      if (shown) {
        status.textContent = '';
        // The first painted window, for whoever measures the page.
        requestAnimationFrame(function () { window.ondaroShownAt = performance.now(); });
      }
    },

    devicePixelRatio: function () { return window.devicePixelRatio || 1; },
    sizeCanvas: function (width, height) {
      canvas.width = width;
      canvas.height = height;
      // One pixel of the picture on each device pixel.
      var ratio = page.devicePixelRatio();
      canvas.style.width = px(width / ratio);
      canvas.style.height = px(height / ratio);
      context = canvas.getContext('2d', { alpha: false });
    },
    putPixels: function (heap, pointer, stride, x, y, width, height) {
      // A view of the program's memory, not a copy: the canvas copies it.
      var bytes = new Uint8ClampedArray(heap.buffer, pointer, stride * height * 4);
      context.putImageData(new ImageData(bytes, stride, height), x, y);
    },

    holdInput: function (hold) {
      holding = hold;
      if (hold) watchFrames();
      document.body.classList.toggle('running', hold);
      if (!hold) handOver();
    },
    // Whether the browser is due a turn: its last one began a frame ago or
    // more. Sooner, it has no frame to draw yet, and a yield would only
    // wait for one (the turn a handler starts from, its input event's,
    // counts as one).
    turnDue: function () { return performance.now() - lastTurn >= frameInterval - 1; },
    yieldToBrowser: function (wakeUp) {
      lastTurn = performance.now();
      yieldChannel.wake = wakeUp;
      // A browser that has not drawn a frame for two frames' time draws
      // one now: the program goes on once it is on the screen.
      if (performance.now() - lastFrame > 34) {
        // Whichever comes first: a browser that draws no frames for a
        // while (a hidden or starved page) must not stop the program.
        var sent = false;
        var send = function () {
          if (sent) return;
          sent = true;
          yieldChannel.port2.postMessage(0);
        };
        requestAnimationFrame(send);
        setTimeout(send, 100);
      } else {
        yieldChannel.port2.postMessage(0);
      }
    },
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
      status.textContent = 'Ondaro has ended. To start it again, reload this page.';
      status.className = 'ended';
    },
    failed: function (message) {
      if (windowElement) windowElement.hidden = true;
      status.textContent = message;
      status.className = 'failed';
    },
    addressQuery: function () { return location.search.replace(/^\?/, ''); },
  };

  // The last frame the browser drew, watched while a handler runs; when
  // the browser's last turn began; the program's frames come one display
  // refresh apart.
  var lastFrame = 0, watching = false, lastTurn = 0, frameInterval = 1000 / 60;
  function watchFrames() {
    lastTurn = performance.now();
    if (watching) return;
    watching = true;
    lastFrame = performance.now();
    requestAnimationFrame(function frame() {
      lastFrame = performance.now();
      if (holding) requestAnimationFrame(frame); else watching = false;
    });
  }

  // A message posted to oneself comes back as soon as the browser has run
  // what waited: its frames, timers and other tasks, with no clamping.
  var yieldChannel = new MessageChannel();
  yieldChannel.port1.onmessage = function () { var wake = yieldChannel.wake; yieldChannel.wake = null; wake(); };

  // Input while a handler runs: keys are held for the control that has the
  // focus and replayed in order; clicks are held by the elements themselves.
  function holdingKeys() { return !replaying && (holding || held.length > 0 || handing); }
  document.addEventListener('keyup', function (e) {
    if (holdingKeys() && !document.getElementById('message').open) { e.preventDefault(); e.stopPropagation(); }
  }, true);
  document.addEventListener('keydown', function (e) {
    if (!holdingKeys()) return;
    if (document.getElementById('message').open) return;
    e.preventDefault();
    e.stopPropagation();
    var key = e.key, shift = e.shiftKey, target = document.activeElement;
    held.push(function () { replayKey(target, key, shift); });
  }, true);
  document.addEventListener('pointerdown', function (e) {
    // No focus moves while a handler runs; the click itself is held.
    if (holding && windowElement && windowElement.contains(e.target)) e.preventDefault();
  }, true);

  function replayKey(target, key, shift) {
    if (key === 'Tab') {
      var all = Array.prototype.filter.call(client.querySelectorAll('button, input, [tabindex]'),
        function (el) { return el.offsetParent !== null; });
      var at = all.indexOf(document.activeElement);
      var next = all[(at + (shift ? all.length - 1 : 1)) % all.length] || all[0];
      if (next) next.focus();
      return;
    }
    var el = document.activeElement || target;
    if (el instanceof HTMLButtonElement && (key === 'Enter' || key === ' ')) { el.click(); return; }
    el.dispatchEvent(new KeyboardEvent('keydown', { key: key, shiftKey: shift, bubbles: true }));
  }

  return page;
})();
