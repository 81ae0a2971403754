// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's side of the web binding: the page's own controls over one canvas, the window's
// surface. It does what the window host asks of the page and hands the page's input to it; what a
// key or a click means is decided there.

var LibraryVelmoraPage = {
  $VelmoraPage: {
    desktop: 0,
    root: null,
    canvas: null,
    context: null,
    controls: {},
    drawn: {},
    prepared: {},
    pictures: [],
    timers: {},
    width: 0,
    height: 0,
    families: '',
    fontReady: false,
    paintPending: false,
    ended: false,
    // The web font's own name (the page's HTML makes it), so that a system font of the window font's
    // name comes first.
    fallbackFamily: 'Velmora window font',

    // The end found by the engine, not a loop of the page's own: the text box's text is long.
    string: function(pointer) {
      var decoder = VelmoraPage.utf8 || (VelmoraPage.utf8 = new TextDecoder());
      return decoder.decode(HEAPU8.subarray(pointer, HEAPU8.indexOf(0, pointer)));
    },
    colour: function(value) {
      return 'rgb(' + (value & 255) + ',' + ((value >>> 8) & 255) + ',' + ((value >>> 16) & 255) + ')';
    },
    bytes: function(pointer, size) {
      return HEAPU8.slice(pointer, pointer + size);
    },
    // Soon after the handler: a microtask, or a promise's turn where the engine has no queueMicrotask.
    soon: function(callback) {
      if (typeof queueMicrotask === 'function') queueMicrotask(callback);
      else Promise.resolve().then(callback);
    },
    // Windows-1251's upper half, for an engine whose TextDecoder lacks it; the lower half is ASCII.
    cyrillic: '\u0402\u0403\u201A\u0453\u201E\u2026\u2020\u2021\u20AC\u2030\u0409\u2039\u040A\u040C\u040B\u040F'
      + '\u0452\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u0098\u2122\u0459\u203A\u045A\u045C\u045B\u045F'
      + '\u00A0\u040E\u045E\u0408\u00A4\u0490\u00A6\u00A7\u0401\u00A9\u0404\u00AB\u00AC\u00AD\u00AE\u0407'
      + '\u00B0\u00B1\u0406\u0456\u0491\u00B5\u00B6\u00B7\u0451\u2116\u0454\u00BB\u0458\u0405\u0455\u0457',
    decodeCyrillic: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; ++i) {
        var byte = bytes[i];
        text += byte < 0x80 ? String.fromCharCode(byte)
          : byte < 0xC0 ? VelmoraPage.cyrillic.charAt(byte - 0x80) : String.fromCharCode(byte - 0xC0 + 0x410);
      }
      return text;
    },
    // The line's ascent in the font, for an engine whose text metrics lack it: the baseline's
    // distance below the top of the text's own box.
    ascentOf: function(font) {
      var line = document.createElement('div');
      line.style.cssText = 'position:absolute;left:0;top:0;visibility:hidden;white-space:nowrap;font:' + font;
      var top = document.createElement('span');
      var baseline = document.createElement('span');
      top.style.cssText = 'display:inline-block;width:0;height:0;vertical-align:text-top';
      baseline.style.cssText = 'display:inline-block;width:0;height:0;vertical-align:baseline';
      line.appendChild(document.createTextNode('x'));
      line.appendChild(top);
      line.appendChild(baseline);
      document.body.appendChild(line);
      var ascent = baseline.getBoundingClientRect().top - top.getBoundingClientRect().top;
      document.body.removeChild(line);
      return ascent;
    },
    watch: function(query, listener, on) {
      if (query.addEventListener) query[on ? 'addEventListener' : 'removeEventListener']('change', listener);
      else query[on ? 'addListener' : 'removeListener'](listener);
    },
    // What the live region last said, so that the same words said again are heard again.
    said: '',
    say: function(text) {
      VelmoraPage.said = VelmoraPage.said === text ? text + '\u00A0' : text;
      document.getElementById('velmora-status').textContent = VelmoraPage.said;
    },
    // Whole device pixels: a length in CSS pixels of the window, to the nearest device pixel.
    snapped: function(css) {
      var ratio = VelmoraPage.ratio();
      return Math.round(css * ratio) / ratio;
    },
    dataUrl: function(bytes, type) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 8192) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      return 'data:' + type + ';base64,' + btoa(text);
    },
    describe: function(element, name, description) {
      if (name) element.setAttribute('aria-label', name);
      if (description) element.setAttribute('aria-description', description);
    },
    // The control of the window at rest that the page's HTML holds for this one, if any.
    atRest: function(index, tag) {
      var element = VelmoraPage.root.querySelector('[data-index="' + index + '"]');
      return element && element.tagName === tag ? element : null;
    },
    add: function(index, element) {
      element.addEventListener('focus', function() {
        if (!VelmoraPage.ended) _velmora_window_focused(VelmoraPage.desktop, index);
      });
      VelmoraPage.controls[index] = element;
      // One of the window at rest stays where it is, as it is.
      if (element.parentNode === VelmoraPage.root) return;
      element.dataset.index = index;
      element.className = 'control';
      element.hidden = true;
      VelmoraPage.root.appendChild(element);
    },
    keyOf: function(event) {
      if (event.key === 'Tab') return 1;
      if (event.key === 'Enter') return 2;
      if (event.key === ' ') return 3;
      return 0;
    },
    onKey: function(event) {
      var key = VelmoraPage.keyOf(event);
      if (!key) return;
      if (VelmoraPage.ended) {
        // Only the report takes input now, and the focus stays on it.
        if (key === 1) event.preventDefault();
        return;
      }
      if (_velmora_window_key(VelmoraPage.desktop, key, event.shiftKey, event.ctrlKey, event.altKey, event.metaKey,
        event.repeat)) {
        event.preventDefault();
      }
    },
    // The viewport's size, read while nothing of the page awaits layout, and on every resize.
    viewport: [0, 0],
    measureViewport: function() {
      VelmoraPage.viewport = [innerWidth, innerHeight];
    },
    // Device pixels per CSS pixel of the window: the screen's, and the fit to a smaller viewport.
    ratio: function() {
      var fit = Math.min(1, VelmoraPage.viewport[0] / VelmoraPage.width, VelmoraPage.viewport[1] / VelmoraPage.height);
      return (window.devicePixelRatio || 1) * fit;
    },
    relayout: function() {
      VelmoraPage.measureViewport();
      if (!VelmoraPage.ended) _velmora_window_relayout(VelmoraPage.desktop);
      VelmoraPage.watchRatio();
    },
    watchRatio: function() {
      if (VelmoraPage.ratioQuery) VelmoraPage.watch(VelmoraPage.ratioQuery, VelmoraPage.relayout, false);
      VelmoraPage.ratioQuery = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      VelmoraPage.watch(VelmoraPage.ratioQuery, VelmoraPage.relayout, true);
    },
    paint: function() {
      VelmoraPage.paintPending = false;
      if (!VelmoraPage.ended || VelmoraPage.root.isConnected) _velmora_window_paint(VelmoraPage.desktop);
    },
    // The picture box in the device's pixels, the picture filling it as the desktops draw it: whole
    // scale factors repeat its pixels exactly, others smooth it to keep it even. The browser then
    // shows these pixels one to one.
    drawPicture: function(picture) {
      var canvas = picture.canvas;
      canvas.width = picture.size[0];
      canvas.height = picture.size[1];
      var context = canvas.getContext('2d', { alpha: false });
      context.fillStyle = picture.background;
      context.fillRect(0, 0, canvas.width, canvas.height);
      var source = picture.source;
      if (!picture.decoded || !source || !source.naturalWidth) return;
      var ratio = VelmoraPage.ratio();
      context.imageSmoothingEnabled = ratio !== Math.round(ratio);
      context.drawImage(source, 0, 0, canvas.width, canvas.height);
    },
    // The control with the focus, or -1.
    focused: function() {
      var element = document.activeElement;
      if (!element || !element.dataset || element.dataset.index === undefined) return -1;
      return VelmoraPage.controls[element.dataset.index] === element ? Number(element.dataset.index) : -1;
    },
    stopTimers: function() {
      for (var index in VelmoraPage.timers) clearTimeout(VelmoraPage.timers[index]);
      VelmoraPage.timers = {};
    }
  },

  velmora_page_open: function(desktop, background, caption, description, icon, iconSize, family) {
    VelmoraEarly.started = true;
    VelmoraPage.desktop = desktop;
    VelmoraPage.measureViewport();
    VelmoraPage.families = '"' + VelmoraPage.string(family) + '", "' + VelmoraPage.fallbackFamily + '", serif';
    // Loading since the page's HTML was read.
    VelmoraPage.faceLoaded = VelmoraEarly.faceLoaded;
    var title = VelmoraPage.string(caption);
    document.querySelector('title').textContent = title;
    document.getElementById('velmora-heading').textContent = title;
    // The page's HTML has them where its window at rest is there.
    if (!document.querySelector('meta[name=description]')) {
      var summary = document.createElement('meta');
      summary.name = 'description';
      summary.content = VelmoraPage.string(description);
      document.head.appendChild(summary);
    }
    if (!document.querySelector('link[rel=icon]')) {
      var link = document.createElement('link');
      link.rel = 'icon';
      link.type = 'image/x-icon';
      link.href = VelmoraPage.dataUrl(VelmoraPage.bytes(icon, iconSize), 'image/x-icon');
      document.head.appendChild(link);
    }

    var root = document.getElementById('velmora');
    root.style.backgroundColor = VelmoraPage.colour(background);
    root.setAttribute('role', 'application');
    VelmoraPage.describe(root, title, VelmoraPage.string(description));
    var canvas = document.createElement('canvas');
    // Over what the window at rest shows of the surface, until the surface is painted.
    VelmoraPage.rest = root.querySelector('.velmora-static');
    root.insertBefore(canvas, VelmoraPage.rest ? VelmoraPage.rest.nextSibling : root.firstChild);
    VelmoraPage.root = root;
    VelmoraPage.canvas = canvas;
    VelmoraPage.context = canvas.getContext('2d', { alpha: false });

    document.addEventListener('keydown', VelmoraPage.onKey, true);
    // The tab comes back to the front: the focus where it was in the window.
    addEventListener('focus', function(event) {
      if (event.target === window && !VelmoraPage.ended) {
        _velmora_window_activated(VelmoraPage.desktop);
      }
    });
    // Closing the tab ends the program: no tick after it.
    addEventListener('pagehide', function() {
      if (!VelmoraPage.ended) _velmora_window_close(VelmoraPage.desktop);
      VelmoraPage.stopTimers();
    });
  },

  velmora_page_set_client: function(width, height, fontPixels) {
    VelmoraPage.width = width;
    VelmoraPage.height = height;
    // The surface's backing store one to one with the device's pixels: the window as wide as
    // the whole device pixels that the surface has.
    var style = VelmoraPage.root.style;
    var canvas = VelmoraPage.canvas.style;
    style.width = canvas.width = VelmoraPage.snapped(width) + 'px';
    style.height = canvas.height = VelmoraPage.snapped(height) + 'px';
    style.fontSize = fontPixels + 'px';
    return VelmoraPage.ratio();
  },

  velmora_page_viewport: function(width, height) {
    var ratio = window.devicePixelRatio || 1;
    HEAP32[width >> 2] = Math.round(VelmoraPage.viewport[0] * ratio);
    HEAP32[height >> 2] = Math.round(VelmoraPage.viewport[1] * ratio);
    return ratio;
  },

  velmora_page_decode: function(bytes, size, encoding, out, outSize) {
    var text;
    var name = VelmoraPage.string(encoding);
    var decoder;
    try {
      decoder = new TextDecoder(name, { fatal: true });
    } catch (error) {
      // An engine without the code page: the window font's own has a table here.
      if (!/^(windows-1251|cp1251|x-cp1251)$/i.test(name)) return -1;
    }
    try {
      text = decoder ? decoder.decode(HEAPU8.subarray(bytes, bytes + size))
        : VelmoraPage.decodeCyrillic(HEAPU8.subarray(bytes, bytes + size));
    } catch (error) {
      return -1;
    }
    var encoded = new TextEncoder().encode(text);
    if (encoded.length <= outSize) HEAPU8.set(encoded, out);
    return encoded.length;
  },

  velmora_page_add_button: function(index, caption, background, name, description) {
    var button = VelmoraPage.atRest(index, 'BUTTON') || document.createElement('button');
    button.type = 'button';
    var text = VelmoraPage.string(caption);
    if (button.textContent !== text) button.textContent = text;
    button.style.backgroundColor = VelmoraPage.colour(background);
    VelmoraPage.describe(button, VelmoraPage.string(name), VelmoraPage.string(description));
    // A press by mouse, touch, pen, the space bar or a screen reader; Enter is the host's.
    button.addEventListener('click', function() {
      if (!VelmoraPage.ended) _velmora_window_click(VelmoraPage.desktop, index);
    });
    VelmoraPage.add(index, button);
  },

  velmora_page_add_text: function(index, text, background, name, description, readOnly, vertical, horizontal, wrap) {
    var box = VelmoraPage.atRest(index, 'TEXTAREA');
    // One at rest keeps its text, its caret and how far it was scrolled.
    var atRest = !!box;
    if (!atRest) box = document.createElement('textarea');
    box.readOnly = !!readOnly;
    box.spellcheck = false;
    box.wrap = wrap ? 'soft' : 'off';
    box.style.backgroundColor = VelmoraPage.colour(background);
    box.style.overflowY = vertical ? 'scroll' : 'hidden';
    box.style.overflowX = horizontal ? 'scroll' : 'hidden';
    var value = VelmoraPage.string(text);
    if (!atRest || box.value !== value) {
      box.value = value;
      // Shown from its first line, the caret at its start.
      box.setSelectionRange(0, 0);
    }
    VelmoraPage.describe(box, VelmoraPage.string(name), VelmoraPage.string(description));
    VelmoraPage.add(index, box);
  },

  velmora_page_prepare_picture: function(index, file) {
    // The page's HTML has loaded it by now, mostly: it is drawn, and so decoded, here, into a canvas
    // of the device's pixels. A picture this small decodes in far less time than the frame that
    // the element's own decode waits for. One still loading is drawn once the browser has decoded it.
    var early = VelmoraEarly.pictures[VelmoraPage.string(file)];
    var source = early ? early.image : null;
    if (source && source.parentNode) source.parentNode.removeChild(source);
    var loaded = !early || (source.complete && source.naturalWidth > 0);
    var picture = { canvas: document.createElement('canvas'), source: source, background: '', size: [0, 0],
      decoded: loaded };
    if (!loaded) {
      VelmoraPage.pictures.push((early.decoded || VelmoraEarly.decoded(source)).then(function() {
        picture.decoded = true;
        VelmoraPage.drawPicture(picture);
      }));
    }
    VelmoraPage.prepared[index] = picture;
  },

  velmora_page_add_picture: function(index, background, name, description) {
    var picture = VelmoraPage.prepared[index];
    var canvas = picture.canvas;
    canvas.setAttribute('role', 'img');
    VelmoraPage.describe(canvas, VelmoraPage.string(name), VelmoraPage.string(description));
    canvas.tabIndex = -1;
    picture.background = canvas.style.backgroundColor = VelmoraPage.colour(background);
    VelmoraPage.add(index, canvas);
  },

  velmora_page_add_drawn: function(index, name, description) {
    // Inside the canvas: what assistive technology reads for what the surface shows there.
    var twin = document.createElement('div');
    twin.setAttribute('role', 'img');
    VelmoraPage.describe(twin, VelmoraPage.string(name), VelmoraPage.string(description));
    VelmoraPage.drawn[index] = twin;
    VelmoraPage.canvas.appendChild(twin);
  },

  velmora_page_place: function(index, left, top, width, height) {
    // Its edges on the device's pixels, as the surface's are.
    var style = VelmoraPage.controls[index].style;
    var snapped = VelmoraPage.snapped;
    style.left = snapped(left) + 'px';
    style.top = snapped(top) + 'px';
    style.width = snapped(left + width) - snapped(left) + 'px';
    style.height = snapped(top + height) - snapped(top) + 'px';
    var picture = VelmoraPage.prepared[index];
    if (picture) {
      var ratio = VelmoraPage.ratio();
      picture.size = [Math.round((left + width) * ratio) - Math.round(left * ratio),
        Math.round((top + height) * ratio) - Math.round(top * ratio)];
      VelmoraPage.drawPicture(picture);
    }
  },

  velmora_page_set_visible: function(index, visible) {
    var element = VelmoraPage.controls[index] || VelmoraPage.drawn[index];
    // Asked after every paint: the page's tree is touched only for a change.
    if (element && element.hidden !== !visible) element.hidden = !visible;
  },

  velmora_page_stack: function(index, first) {
    // Right above the one before it, the first right above the surface; one already there is left
    // alone, so that a control of the window at rest keeps its focus and its scrolling.
    var below = first ? VelmoraPage.canvas : VelmoraPage.stacked;
    var element = VelmoraPage.controls[index];
    if (below.nextElementSibling !== element) VelmoraPage.root.insertBefore(element, below.nextSibling);
    VelmoraPage.stacked = element;
  },

  velmora_page_focus: function(index) {
    var element = VelmoraPage.controls[index];
    // Kept for the window's first showing: until then the focus stays where it is, out of the window
    // or where it went in the window at rest.
    VelmoraPage.wantedFocus = index;
    if (element && VelmoraPage.fontReady && !VelmoraPage.root.hidden) element.focus({ preventScroll: true });
  },

  velmora_page_focused: function() {
    return VelmoraPage.focused();
  },

  velmora_page_timer_set: function(index, delay) {
    clearTimeout(VelmoraPage.timers[index]);
    VelmoraPage.timers[index] = setTimeout(function() {
      delete VelmoraPage.timers[index];
      _velmora_window_timer(VelmoraPage.desktop, index);
    }, delay);
  },

  velmora_page_timer_clear: function(index) {
    clearTimeout(VelmoraPage.timers[index]);
    delete VelmoraPage.timers[index];
  },

  velmora_page_request_paint: function() {
    if (VelmoraPage.paintPending) return;
    VelmoraPage.paintPending = true;
    // After the handler, before the browser's next frame; the first once the font is there.
    if (VelmoraPage.fontReady) VelmoraPage.soon(VelmoraPage.paint);
  },

  velmora_page_surface: function(pixels, width, height) {
    VelmoraPage.pixels = pixels;
    VelmoraPage.image = null;
    VelmoraPage.canvas.width = width;
    VelmoraPage.canvas.height = height;
  },

  velmora_page_caption: function(left, top, width, height, text, colour, fontPixels) {
    // Drawn by the browser over what the surface holds there, and taken back into it.
    var scratch = VelmoraPage.scratch || (VelmoraPage.scratch = document.createElement('canvas').getContext('2d',
      { willReadFrequently: true }));
    scratch.canvas.width = width;
    scratch.canvas.height = height;
    var surfaceWidth = VelmoraPage.canvas.width;
    var surfaceHeight = VelmoraPage.canvas.height;
    var box = new ImageData(width, height);
    var rows = [];
    for (var y = 0; y < height; ++y) {
      var from = Math.max(0, -left);
      var to = Math.min(width, surfaceWidth - left);
      if (top + y < 0 || top + y >= surfaceHeight || to <= from) continue;
      var start = VelmoraPage.pixels + ((top + y) * surfaceWidth + left + from) * 4;
      box.data.set(HEAPU8.subarray(start, start + (to - from) * 4), (y * width + from) * 4);
      rows.push([y, from, to, start]);
    }
    scratch.putImageData(box, 0, 0);
    var caption = VelmoraPage.string(text);
    scratch.font = fontPixels + 'px ' + VelmoraPage.families;
    scratch.fillStyle = VelmoraPage.colour(colour);
    scratch.textAlign = 'center';
    scratch.textBaseline = 'alphabetic';
    // The line's box from the top, as the desktops lay out a label's line.
    var ascent = scratch.measureText(caption).fontBoundingBoxAscent;
    if (typeof ascent !== 'number') ascent = VelmoraPage.ascentOf(scratch.font);
    scratch.fillText(caption, width / 2, Math.round(ascent));
    var drawn = scratch.getImageData(0, 0, width, height).data;
    rows.forEach(function(row) {
      HEAPU8.set(drawn.subarray((row[0] * width + row[1]) * 4, (row[0] * width + row[2]) * 4), row[3]);
    });
  },

  velmora_page_show_surface: function(left, top, width, height) {
    // One image of the whole surface, a view of the module's memory, put with the area as its
    // dirty rectangle: nothing made or copied per paint. Made again for a new surface, and where
    // the memory has grown, which leaves the old view empty.
    var image = VelmoraPage.image;
    var canvas = VelmoraPage.canvas;
    if (!image || image.data.buffer !== HEAPU8.buffer) {
      image = VelmoraPage.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, VelmoraPage.pixels,
        canvas.width * canvas.height * 4), canvas.width, canvas.height);
    }
    VelmoraPage.context.putImageData(image, 0, 0, left, top, width, height);
  },

  velmora_page_show_window: function(left, top, fit) {
    var root = VelmoraPage.root;
    root.style.left = left + 'px';
    root.style.top = top + 'px';
    root.style.transform = fit < 1 ? 'scale(' + fit + ')' : '';
    if (VelmoraPage.shown) return;
    VelmoraPage.shown = true;
    root.style.fontFamily = VelmoraPage.families;
    // The first frame is the whole window: its font and its pictures are ready before it shows.
    var font = root.style.fontSize + ' ' + VelmoraPage.families;
    var text = root.textContent + document.title;
    var reveal = function() {
      VelmoraPage.fontReady = true;
      if (VelmoraPage.paintPending) VelmoraPage.paint();
      if (VelmoraPage.ended) return;
      addEventListener('resize', VelmoraPage.relayout);
      VelmoraPage.watchRatio();
      root.hidden = false;
      if (VelmoraPage.rest) root.removeChild(VelmoraPage.rest);
      VelmoraPage.rest = null;
      // Where the focus went in the window at rest, the host is told; else it goes where the host wants it.
      var focused = VelmoraPage.focused();
      var focus = VelmoraPage.controls[VelmoraPage.wantedFocus];
      if (VelmoraEarly.shown && focused >= 0 && focused !== VelmoraPage.wantedFocus) {
        _velmora_window_focused(VelmoraPage.desktop, focused);
      } else if (focus && document.activeElement !== focus) {
        focus.focus({ preventScroll: true });
      }
      document.documentElement.dataset.state = 'shown';
      if (performance.mark && !VelmoraEarly.shown) performance.mark('velmora-shown');
      // What was pressed before the program had the window.
      VelmoraEarly.pressed.splice(0).forEach(function(index) {
        if (!VelmoraPage.ended) _velmora_window_click(VelmoraPage.desktop, index);
      });
    };
    // Mostly they are by now, loaded while the program was compiled: the window then shows in the
    // frame after the one it was built in, its pictures decoded as that frame is drawn.
    var loaded = Object.keys(VelmoraPage.prepared).every(function(index) {
      return VelmoraPage.prepared[index].decoded;
    });
    var fonts = document.fonts;
    if (loaded && (!fonts || fonts.check(font, text))) {
      VelmoraPage.soon(reveal);
      return;
    }
    var ready = [VelmoraPage.faceLoaded, fonts ? fonts.load(font, text) : null];
    Promise.all(ready.concat(VelmoraPage.pictures)).catch(function() {}).then(reveal);
  },

  velmora_page_error_line: function(line) {
    console.error(VelmoraPage.string(line));
  },

  velmora_page_report: function(caption, text) {
    VelmoraPage.ended = true;
    VelmoraPage.stopTimers();
    var root = VelmoraPage.root;
    // The page's own modal box in place of the system's: the window behind it takes no input.
    // Where the engine has no modal dialog, a box that the page keeps modal itself.
    var modal = typeof HTMLDialogElement === 'function' && !!HTMLDialogElement.prototype.showModal;
    var box = document.createElement(modal ? 'dialog' : 'div');
    box.id = 'velmora-report';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    var title = document.createElement('h2');
    title.id = 'velmora-report-caption';
    title.textContent = VelmoraPage.string(caption);
    var message = document.createElement('p');
    message.id = 'velmora-report-text';
    message.textContent = VelmoraPage.string(text);
    var ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    // Closing the report ends the program, as the system's box does: the window goes with it.
    var closed = function() {
      if (!box.parentNode) return;
      box.parentNode.removeChild(box);
      root.parentNode.removeChild(root);
      document.documentElement.dataset.state = 'closed';
    };
    ok.addEventListener('click', function() {
      if (modal) box.close();
      else closed();
    });
    box.setAttribute('aria-labelledby', title.id);
    box.setAttribute('aria-describedby', message.id);
    box.appendChild(title);
    box.appendChild(message);
    box.appendChild(ok);
    if (modal) box.addEventListener('close', closed);
    else document.addEventListener('keydown', function(event) {
      if (event.key === 'Escape') closed();
    });
    // As on the system's box, a click beside the button does not take the focus from it.
    document.addEventListener('mousedown', function(event) {
      if (event.target !== ok) event.preventDefault();
    }, true);
    document.body.appendChild(box);
    root.inert = true;
    root.setAttribute('aria-hidden', 'true');
    if (modal) box.showModal();
    ok.focus();
    document.documentElement.dataset.state = 'ended';
  },

  velmora_page_destroy: function() {
    // The window takes no more input and no timer falls; the report, if there is one, takes it away
    // as it closes, and a closed tab takes the page.
    VelmoraPage.ended = true;
    VelmoraPage.stopTimers();
  },

  velmora_page_system_colour: function(kind) {
    // As the browser has them for its own buttons and text boxes: both read in one style update,
    // the first time one is asked for, and kept.
    if (!VelmoraPage.systemColours) {
      var probes = ['ButtonFace', 'Canvas'].map(function(colour) {
        var probe = document.createElement('span');
        probe.style.color = colour;
        document.body.appendChild(probe);
        return probe;
      });
      VelmoraPage.systemColours = probes.map(function(probe) {
        var rgb = getComputedStyle(probe).color.match(/\d+/g).map(Number);
        return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
      });
      probes.forEach(function(probe) { probe.remove(); });
    }
    return VelmoraPage.systemColours[kind === 0 ? 0 : 1];
  },

  velmora_page_run: function(state) {
    VelmoraPage.say(state === 1 ? 'Анимацията започна.' : state === 2 ? 'Анимацията започна отначало.'
      : 'Анимацията завърши.');
  },

  velmora_page_quit: function(status) {
    VelmoraPage.ended = true;
    VelmoraPage.stopTimers();
    document.documentElement.dataset.exitStatus = status;
  }
};

autoAddDeps(LibraryVelmoraPage, '$VelmoraPage');
mergeInto(LibraryManager.library, LibraryVelmoraPage);
