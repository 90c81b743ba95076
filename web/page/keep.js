// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture to keep: "Copy picture" and "Save picture as PNG", from the
// window's context menu or, for Copy, Ctrl+C. The PNG holds the part of the
// window the program names, the picture with the captions and letters over
// it, at the canvas's own resolution: one pixel of the PNG for each of the
// canvas's, which is one for each of the screen's.
//
// Neither reaches the program: during a run they keep the picture as it
// stands, with the captions shown at that moment.
'use strict';

var ondaroKeep = (function () {
  var area = null; // window pixels: { left, top, width, height }
  var menu = null;
  var lastDownload = null; // the object URL of the last save, kept until the next

  function client() { return document.querySelector('#window > .client'); }
  function pictureCanvas() { var c = client(); return c && c.querySelector('canvas.picture'); }
  function shown() {
    var w = document.getElementById('window');
    return !!(area && w && !w.hidden && pictureCanvas());
  }

  // The canvas's device pixels a window pixel: its width over the width it
  // is laid out at, in window pixels.
  function canvasRatio(canvas) {
    return canvas.width / (parseFloat(canvas.style.width) / ondaroPage.unit);
  }

  // The smallest rectangle of whole device pixels that covers `r`, window
  // pixels, at `ratio`, as the program's coveringPixels has it.
  function covering(r, ratio) {
    var left = Math.floor(r.left * ratio), top = Math.floor(r.top * ratio);
    return { left: left, top: top, width: Math.ceil((r.left + r.width) * ratio) - left,
      height: Math.ceil((r.top + r.height) * ratio) - top };
  }

  // The picture's canvas and, over it, the captions and labels shown in the
  // area, drawn where the page has laid out each of their letters and in
  // the fonts it shows them in.
  function compose() {
    var source = pictureCanvas();
    var ratio = canvasRatio(source);
    var device = covering(area, ratio);
    device.width = Math.min(device.width, source.width - device.left);
    device.height = Math.min(device.height, source.height - device.top);
    var out = document.createElement('canvas');
    out.width = device.width;
    out.height = device.height;
    var ctx = out.getContext('2d', { alpha: false });
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(source, device.left, device.top, device.width, device.height, 0, 0, device.width, device.height);

    var box = client();
    var seen = box.getBoundingClientRect();
    // Window pixels a CSS pixel of the viewport, and device pixels of the
    // picture a CSS pixel of the window's own layout.
    var perViewport = (box.offsetWidth / ondaroPage.unit) / seen.width;
    var perLayout = ratio / ondaroPage.unit;
    function toDevice(x, y) {
      return [(x - seen.left) * perViewport * ratio - device.left, (y - seen.top) * perViewport * ratio - device.top];
    }
    var texts = Array.prototype.filter.call(box.querySelectorAll(':scope > .caption, :scope > .label'), function (el) {
      return !el.hidden && el.offsetParent !== null;
    });
    // Back to front, as the page stacks them.
    texts.sort(function (a, b) { return (Number(a.style.zIndex) || 0) - (Number(b.style.zIndex) || 0); });
    texts.forEach(function (el) {
      var style = getComputedStyle(el);
      var r = el.getBoundingClientRect();
      var from = toDevice(r.left, r.top), to = toDevice(r.right, r.bottom);
      ctx.save();
      ctx.beginPath();
      ctx.rect(from[0], from[1], to[0] - from[0], to[1] - from[1]);
      ctx.clip();
      var back = style.backgroundColor;
      if (back && back !== 'transparent' && !/^rgba\(.*,\s*0\)$/.test(back)) {
        ctx.fillStyle = back;
        ctx.fillRect(from[0], from[1], to[0] - from[0], to[1] - from[1]);
      }
      ctx.fillStyle = style.color;
      ctx.font = style.fontStyle + ' ' + style.fontWeight + ' ' + parseFloat(style.fontSize) * perLayout + 'px '
        + style.fontFamily;
      ctx.textBaseline = 'alphabetic';
      var walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
      var range = document.createRange();
      for (var node = walker.nextNode(); node; node = walker.nextNode()) {
        var text = node.data;
        for (var i = 0; i < text.length; ) {
          var code = text.codePointAt(i), length = code > 0xFFFF ? 2 : 1;
          var letter = text.substr(i, length);
          range.setStart(node, i);
          range.setEnd(node, i + length);
          i += length;
          if (!letter.trim()) continue;
          var rects = range.getClientRects();
          if (!rects.length) continue;
          var at = toDevice(rects[0].left, rects[0].top);
          // The letter's box is its line's content area: its font's ascent
          // above the baseline.
          var ascent = ctx.measureText(letter).fontBoundingBoxAscent;
          ctx.fillText(letter, at[0], at[1] + ascent);
        }
      }
      ctx.restore();
    });
    return out;
  }

  function tell(text) {
    var region = document.getElementById('announcement');
    region.textContent = '';
    setTimeout(function () { region.textContent = text; }, 0);
  }

  function complain(title, text) {
    ondaroPage.showMessage(title, text, function () {});
  }

  function pngOf(canvas) {
    return new Promise(function (resolve, reject) {
      canvas.toBlob(function (blob) { if (blob) resolve(blob); else reject(new Error('the picture could not be made')); },
        'image/png');
    });
  }

  function copy() {
    if (!shown()) return;
    var canvas = compose();
    // Asked for at once, while the user's click or key still lets the page
    // write the clipboard; the PNG follows.
    if (!navigator.clipboard || typeof navigator.clipboard.write !== 'function' || typeof ClipboardItem !== 'function') {
      complain('Copy picture', 'This browser does not let a page put a picture on the clipboard here'
        + (location.protocol === 'file:' ? ' (in a page opened from a file)' : '')
        + '. Save picture as PNG keeps it in a file instead.');
      return;
    }
    var written;
    try {
      written = navigator.clipboard.write([new ClipboardItem({ 'image/png': pngOf(canvas) })]);
    } catch (e) {
      written = Promise.reject(e);
    }
    written.then(function () {
      tell('The picture is on the clipboard.');
    }, function (e) {
      complain('Copy picture', 'The picture could not be put on the clipboard: '
        + (e && e.message ? e.message : String(e)) + '. Save picture as PNG keeps it in a file instead.');
    });
  }

  function save() {
    if (!shown()) return;
    pngOf(compose()).then(function (blob) {
      if (lastDownload) URL.revokeObjectURL(lastDownload);
      lastDownload = URL.createObjectURL(blob);
      var link = document.createElement('a');
      link.href = lastDownload;
      link.download = 'ondaro.png';
      link.hidden = true;
      document.body.appendChild(link);
      link.click();
      link.remove();
    }, function (e) {
      complain('Save picture as PNG', 'The picture could not be saved: ' + e.message + '.');
    });
  }

  // --- the window's context menu ------------------------------------------

  function closeMenu() {
    if (!menu || menu.hidden) return;
    menu.hidden = true;
    if (menu.returnFocus && document.contains(menu.returnFocus)) menu.returnFocus.focus({ preventScroll: true });
  }

  function makeMenu() {
    menu = document.createElement('div');
    menu.id = 'picture-menu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', 'Picture');
    menu.hidden = true;
    [['copy-picture', 'Copy picture', 'Ctrl+C', copy], ['save-picture', 'Save picture as PNG\u2026', '', save]]
      .forEach(function (item) {
        var b = document.createElement('button');
        b.type = 'button';
        b.id = item[0];
        b.setAttribute('role', 'menuitem');
        b.tabIndex = -1;
        var name = document.createElement('span');
        name.textContent = item[1];
        b.appendChild(name);
        if (item[2]) {
          var keys = document.createElement('span');
          keys.className = 'keys';
          keys.textContent = item[2];
          b.appendChild(keys);
        }
        b.addEventListener('click', function () { closeMenu(); item[3](); });
        menu.appendChild(b);
      });
    document.body.appendChild(menu);
  }

  function openMenu(x, y) {
    if (!menu) makeMenu();
    menu.returnFocus = document.activeElement;
    menu.hidden = false;
    // At the pointer, kept inside the viewport.
    var root = document.documentElement;
    menu.style.left = Math.max(0, Math.min(x, root.clientWidth - menu.offsetWidth)) + 'px';
    menu.style.top = Math.max(0, Math.min(y, root.clientHeight - menu.offsetHeight)) + 'px';
    menu.firstChild.focus({ preventScroll: true });
  }

  // Anywhere on the window, as on the desktop: on the picture, its
  // captions and the buttons, with the mouse, a long press or the keyboard
  // (the menu key, Shift+F10). A text field and the scroll bar keep the
  // browser's: a finger held on an arrow is there to repeat it.
  document.addEventListener('contextmenu', function (e) {
    var box = client();
    if (!shown() || !box || !box.contains(e.target) || e.target.tagName === 'INPUT') return;
    if (e.target.closest('.hscroll')) return;
    e.preventDefault();
    var x = e.clientX, y = e.clientY;
    if (!x && !y) {
      // From the keyboard: under the focused control.
      var r = e.target.getBoundingClientRect();
      x = r.left;
      y = r.bottom;
    }
    openMenu(x, y);
  });
  // Before the page's own listeners, which hold keys while a run lasts:
  // the menu and Ctrl+C are no input of the program's, and act at once.
  window.addEventListener('keydown', function (e) {
    if (menu && !menu.hidden) {
      var items = Array.prototype.slice.call(menu.children);
      var at = items.indexOf(document.activeElement);
      if (e.key === 'Escape' || e.key === 'Tab') { e.preventDefault(); closeMenu(); }
      else if (e.key === 'ArrowDown') { e.preventDefault(); items[(at + 1) % items.length].focus(); }
      else if (e.key === 'ArrowUp') { e.preventDefault(); items[(at + items.length - 1) % items.length].focus(); }
      else if (e.key === 'Home') { e.preventDefault(); items[0].focus(); }
      else if (e.key === 'End') { e.preventDefault(); items[items.length - 1].focus(); }
      e.stopPropagation();
      return;
    }
    var copyKeys = (e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey && (e.key === 'c' || e.key === 'C');
    if (!copyKeys || !shown() || document.getElementById('message').open) return;
    // Text the user selected, or a text field's, is the browser's to copy.
    var selection = window.getSelection();
    var focus = document.activeElement;
    if ((selection && !selection.isCollapsed) || (focus && (focus.isContentEditable || focus.tagName === 'INPUT'
      || focus.tagName === 'TEXTAREA'))) return;
    e.preventDefault();
    e.stopPropagation();
    copy();
  }, true);
  window.addEventListener('pointerdown', function (e) {
    if (menu && !menu.hidden && !menu.contains(e.target)) closeMenu();
  }, true);
  window.addEventListener('resize', closeMenu);
  window.addEventListener('blur', closeMenu);

  return {
    // The program names the part of its window the picture covers.
    keepArea: function (left, top, width, height) { area = { left: left, top: top, width: width, height: height }; },
    copy: copy,
    save: save,
  };
})();
