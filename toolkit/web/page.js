// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's side of the web binding: the page's own controls over one canvas, which is the
// window's surface. It turns the page's input into calls on the window and does what the window
// asks of the page; what a key or a click means is decided on the other side.

var LibraryVelmoraPage = {
  $VelmoraPage: {
    window: 0,
    root: null,
    canvas: null,
    context: null,
    controls: {},
    drawn: {},
    timers: {},
    width: 0,
    height: 0,
    families: '',
    ended: false,
    // The web font's own name, so that the system's font of the window's name comes first.
    fallbackFamily: 'Velmora window font',

    colour: function(value) {
      return 'rgb(' + (value & 255) + ',' + ((value >>> 8) & 255) + ',' + ((value >>> 16) & 255) + ')';
    },
    bytes: function(pointer, size) {
      return HEAPU8.slice(pointer, pointer + size);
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
    add: function(index, element) {
      element.dataset.index = index;
      element.className = 'control';
      VelmoraPage.controls[index] = element;
      // Front to back: each one goes below those added before it.
      VelmoraPage.root.insertBefore(element, VelmoraPage.canvas.nextSibling);
    },
    focusedIndex: function() {
      var element = document.activeElement;
      if (!element || !element.dataset || element.dataset.index === undefined) return -1;
      return VelmoraPage.controls[element.dataset.index] === element ? Number(element.dataset.index) : -1;
    },
    keyOf: function(event) {
      if (event.key === 'Tab') return 1;
      if (event.key === 'Enter') return 2;
      if (event.key === ' ') return 3;
      return 0;
    },
    onKey: function(event) {
      var key = VelmoraPage.keyOf(event);
      if (!key || !VelmoraPage.window) return;
      if (VelmoraPage.ended) {
        // Only the report takes input now, and the focus stays on it.
        if (key === 1) event.preventDefault();
        return;
      }
      var used = _velmora_window_key(VelmoraPage.window, key, VelmoraPage.focusedIndex(), event.type === 'keydown',
        event.shiftKey, event.ctrlKey || event.altKey || event.metaKey, event.repeat);
      if (used) event.preventDefault();
    },
    // The window at its place: centred on whole device pixels, scaled down to fit a smaller viewport,
    // its surface in device pixels.
    layout: function() {
      var root = VelmoraPage.root;
      var ratio = window.devicePixelRatio || 1;
      var fit = Math.min(1, document.documentElement.clientWidth / VelmoraPage.width,
        document.documentElement.clientHeight / VelmoraPage.height);
      var left = Math.max(0, (document.documentElement.clientWidth - VelmoraPage.width * fit) / 2);
      var top = Math.max(0, (document.documentElement.clientHeight - VelmoraPage.height * fit) / 2);
      root.style.left = Math.round(left * ratio) / ratio + 'px';
      root.style.top = Math.round(top * ratio) / ratio + 'px';
      root.style.transform = fit < 1 ? 'scale(' + fit + ')' : '';
      var scale = ratio * fit;
      if (VelmoraPage.scale !== scale) {
        VelmoraPage.scale = scale;
        _velmora_window_paint(VelmoraPage.window, scale);
      }
      VelmoraPage.watchRatio(ratio);
    },
    watchRatio: function(ratio) {
      if (VelmoraPage.ratioQuery) VelmoraPage.ratioQuery.removeEventListener('change', VelmoraPage.layout);
      VelmoraPage.ratioQuery = matchMedia('(resolution: ' + ratio + 'dppx)');
      VelmoraPage.ratioQuery.addEventListener('change', VelmoraPage.layout);
    },
    // The surface's pixels as an image, over the module's memory, which may have grown since.
    surfaceImage: function() {
      var canvas = VelmoraPage.canvas;
      if (!VelmoraPage.image || VelmoraPage.image.data.buffer !== HEAPU8.buffer) {
        VelmoraPage.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, VelmoraPage.pixels,
          canvas.width * canvas.height * 4), canvas.width, canvas.height);
      }
      return VelmoraPage.image;
    },
    stopTimers: function() {
      for (var index in VelmoraPage.timers) clearTimeout(VelmoraPage.timers[index]);
      VelmoraPage.timers = {};
    }
  },

  velmora_page_open: function(windowObject, width, height, background, caption, description, icon, iconSize) {
    VelmoraPage.window = windowObject;
    VelmoraPage.width = width;
    VelmoraPage.height = height;
    document.title = UTF8ToString(caption);
    var link = document.createElement('link');
    link.rel = 'icon';
    link.type = 'image/x-icon';
    link.href = VelmoraPage.dataUrl(VelmoraPage.bytes(icon, iconSize), 'image/x-icon');
    document.head.appendChild(link);

    var root = document.getElementById('velmora');
    root.style.width = width + 'px';
    root.style.height = height + 'px';
    root.style.backgroundColor = VelmoraPage.colour(background);
    root.setAttribute('role', 'application');
    VelmoraPage.describe(root, document.title, UTF8ToString(description));
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    root.appendChild(canvas);
    VelmoraPage.root = root;
    VelmoraPage.canvas = canvas;
    VelmoraPage.context = canvas.getContext('2d', { alpha: false });

    document.addEventListener('keydown', VelmoraPage.onKey, true);
    document.addEventListener('keyup', VelmoraPage.onKey, true);
    // Closing the tab ends the program: no tick after it.
    addEventListener('pagehide', function() {
      VelmoraPage.stopTimers();
      if (!VelmoraPage.ended) _velmora_window_close(VelmoraPage.window);
      VelmoraPage.ended = true;
    });
  },

  velmora_page_add_button: function(index, caption, background, name, description) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = UTF8ToString(caption);
    button.style.backgroundColor = VelmoraPage.colour(background);
    VelmoraPage.describe(button, UTF8ToString(name), UTF8ToString(description));
    // A press by mouse, touch or pen, or by a screen reader; the keyboard's are the window's.
    button.addEventListener('click', function() {
      if (!VelmoraPage.ended) _velmora_window_click(VelmoraPage.window, index);
    });
    VelmoraPage.add(index, button);
  },

  velmora_page_add_text: function(index, text, size, encoding, name, description) {
    var box = document.createElement('textarea');
    box.readOnly = true;
    box.spellcheck = false;
    box.wrap = 'soft';
    var decoded = new TextDecoder(UTF8ToString(encoding)).decode(HEAPU8.subarray(text, text + size));
    // The last line's terminator ends that line; it does not begin another.
    box.value = decoded.replace(/\r\n/g, '\n').replace(/\n$/, '');
    VelmoraPage.describe(box, UTF8ToString(name), UTF8ToString(description));
    VelmoraPage.add(index, box);
  },

  velmora_page_add_picture: function(index, picture, size, background, name, description) {
    var image = document.createElement('img');
    image.src = VelmoraPage.dataUrl(VelmoraPage.bytes(picture, size), 'image/jpeg');
    image.alt = UTF8ToString(name);
    image.tabIndex = -1;
    image.draggable = false;
    image.style.backgroundColor = VelmoraPage.colour(background);
    var text = UTF8ToString(description);
    if (text) image.setAttribute('aria-description', text);
    VelmoraPage.pictures = (VelmoraPage.pictures || []).concat([image.decode().catch(function() {})]);
    VelmoraPage.add(index, image);
  },

  velmora_page_add_drawn: function(index, name, description) {
    // Inside the canvas: what assistive technology reads for what the surface shows there.
    var twin = document.createElement('div');
    twin.setAttribute('role', 'img');
    VelmoraPage.describe(twin, UTF8ToString(name), UTF8ToString(description));
    VelmoraPage.drawn[index] = twin;
    VelmoraPage.canvas.appendChild(twin);
  },

  velmora_page_place: function(index, left, top, width, height) {
    var style = VelmoraPage.controls[index].style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
  },

  velmora_page_set_visible: function(index, visible) {
    var element = VelmoraPage.controls[index] || VelmoraPage.drawn[index];
    if (element) element.hidden = !visible;
  },

  velmora_page_focus: function(index) {
    var element = VelmoraPage.controls[index];
    if (element) element.focus({ preventScroll: true });
  },

  velmora_page_timer_set: function(index, delay) {
    clearTimeout(VelmoraPage.timers[index]);
    VelmoraPage.timers[index] = setTimeout(function() {
      delete VelmoraPage.timers[index];
      _velmora_window_timer(VelmoraPage.window, index);
    }, delay);
  },

  velmora_page_timer_clear: function(index) {
    clearTimeout(VelmoraPage.timers[index]);
    delete VelmoraPage.timers[index];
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
    var image = VelmoraPage.surfaceImage();
    scratch.putImageData(image, -left, -top, left, top, width, height);
    var caption = UTF8ToString(text);
    scratch.font = fontPixels + 'px ' + VelmoraPage.families;
    scratch.fillStyle = VelmoraPage.colour(colour);
    scratch.textAlign = 'center';
    scratch.textBaseline = 'alphabetic';
    // The line's box from the top, as the desktop's labels lay a line out.
    var ascent = scratch.measureText(caption).fontBoundingBoxAscent;
    scratch.fillText(caption, width / 2, Math.round(ascent));
    var drawn = scratch.getImageData(0, 0, width, height).data;
    var surfaceWidth = VelmoraPage.canvas.width;
    for (var y = Math.max(0, -top); y < height && top + y < VelmoraPage.canvas.height; ++y) {
      var from = Math.max(0, -left);
      var to = Math.min(width, surfaceWidth - left);
      if (to > from) {
        HEAPU8.set(drawn.subarray((y * width + from) * 4, (y * width + to) * 4),
          VelmoraPage.pixels + ((top + y) * surfaceWidth + left + from) * 4);
      }
    }
  },

  velmora_page_show_surface: function(pixels, left, top, width, height) {
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    VelmoraPage.context.putImageData(image, left, top);
  },

  velmora_page_show: function(family, font, fontSize, fontPixels, focus) {
    var face = new FontFace(VelmoraPage.fallbackFamily, VelmoraPage.bytes(font, fontSize));
    document.fonts.add(face);
    VelmoraPage.families = '"' + UTF8ToString(family) + '", "' + VelmoraPage.fallbackFamily + '", serif';
    VelmoraPage.root.style.font = fontPixels + 'px ' + VelmoraPage.families;
    var root = VelmoraPage.root;
    // The first frame is the whole window: its font and its picture are ready before it shows.
    var ready = [face.load(), document.fonts.load(root.style.font, root.textContent + document.title)];
    Promise.all(ready.concat(VelmoraPage.pictures || [])).catch(function() {}).then(function() {
      if (VelmoraPage.ended && !root.isConnected) return;
      addEventListener('resize', VelmoraPage.layout);
      VelmoraPage.scale = 0;
      VelmoraPage.layout();
      root.hidden = false;
      var element = VelmoraPage.controls[focus];
      if (element && !VelmoraPage.ended) {
        element.focus({ preventScroll: true });
        if (element.setSelectionRange) element.setSelectionRange(0, 0);
        element.scrollTop = 0;
      }
      document.documentElement.dataset.state = VelmoraPage.ended ? 'ended' : 'shown';
      performance.mark('velmora-shown');
    });
  },

  velmora_page_report: function(title, text) {
    VelmoraPage.ended = true;
    VelmoraPage.stopTimers();
    var root = VelmoraPage.root;
    // The page's own modal box in place of the system's: the window behind it takes no input.
    var box = document.createElement('dialog');
    box.id = 'velmora-report';
    box.setAttribute('role', 'alertdialog');
    var caption = document.createElement('h1');
    caption.id = 'velmora-report-caption';
    caption.textContent = UTF8ToString(title);
    var message = document.createElement('p');
    message.id = 'velmora-report-text';
    message.textContent = UTF8ToString(text);
    var ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.addEventListener('click', function() {
      box.close();
    });
    box.setAttribute('aria-labelledby', caption.id);
    box.setAttribute('aria-describedby', message.id);
    box.append(caption, message, ok);
    // Closing the report ends the program, as the system's box does: the window goes with it.
    box.addEventListener('close', function() {
      box.remove();
      root.remove();
      document.documentElement.dataset.state = 'closed';
    });
    // As on the system's box, a click beside the button does not take the focus from it.
    document.addEventListener('mousedown', function(event) {
      if (event.target !== ok) event.preventDefault();
    }, true);
    document.body.appendChild(box);
    root.inert = true;
    box.showModal();
    ok.focus();
    document.documentElement.dataset.state = 'ended';
  }
};

autoAddDeps(LibraryVelmoraPage, '$VelmoraPage');
mergeInto(LibraryManager.library, LibraryVelmoraPage);
