// The page's side of the web machine (an emscripten --js-library): the canvas, the keyboard
// and pointer, the sound (from the first gesture where the browser holds it back, through an
// AudioWorklet), the controls' places beside the picture, printing and the goodbye page; the
// parent's own cards are cards/cards_panel.js. index.html loads it, says how loading goes,
// and keeps the page for playing offline (service-worker.js).
mergeInto(LibraryManager.library, {
  $AbcPage: {
    width: 640,
    height: 350,
    context: null,       // the screen's own pixels, 640 x 350
    view: null,          // what the page shows: the screen as the 4:3 monitor showed it
    prescaled: null,
    waiter: null,        // wakes the program from its wait for input
    inputPending: false, // input arrived while the program was not waiting
    audio: null,
    ended: false,

    // State the page's tests read: the trace (with ?trace), the print jobs, the end, and the
    // audio output: which kind it is ('AudioWorklet', 'ScriptProcessorNode', or 'none'), its
    // state, the loudest sample handed to it, and with ?trace the pitches handed to it (each
    // from a sample of the stream on; a stream starts afresh at 0) and the samples themselves
    // (the first HeardMostSamples of them).
    state: { trace: null, printed: [], exitStatus: null,
             audio: { output: 'none', state: 'none', peak: 0, pitches: null, heard: null } },
    HeardMostSamples: 48000 * 30,

    inputArrived: function() {
      if (AbcPage.waiter) {
        var wake = AbcPage.waiter;
        AbcPage.waiter = null;
        setTimeout(wake, 0);
      } else {
        AbcPage.inputPending = true;
      }
    },

    // Where the picture goes in a view of w x h pixels and how it is scaled there, as the
    // program computes it for the window too: { x, y, w, h, fx, fy }, the 4:3 box and the whole
    // factors of the prescale.
    shownPicture: function(w, h) {
      var at = _abc_web_shown_picture(w, h) >> 2;
      return { x: HEAP32[at], y: HEAP32[at + 1], w: HEAP32[at + 2], h: HEAP32[at + 3],
               fx: HEAP32[at + 4], fy: HEAP32[at + 5] };
    },
    // Shows the screen in the view: first scaled up by whole pixels (each pixel a block), then
    // smoothly to the box, so that only the blocks' edges blend.
    showView: function() {
      var view = AbcPage.view;
      var ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(view.clientWidth * ratio)), h = Math.max(1, Math.round(view.clientHeight * ratio));
      if (view.width !== w || view.height !== h) { view.width = w; view.height = h; }
      var box = AbcPage.shownPicture(w, h);
      var fx = box.fx, fy = box.fy;
      var prescaled = AbcPage.prescaled;
      if (prescaled.width !== AbcPage.width * fx || prescaled.height !== AbcPage.height * fy) {
        prescaled.width = AbcPage.width * fx;
        prescaled.height = AbcPage.height * fy;
      }
      var p = prescaled.getContext('2d');
      p.imageSmoothingEnabled = false;
      p.drawImage(AbcPage.context.canvas, 0, 0, prescaled.width, prescaled.height);
      var v = view.getContext('2d');
      v.fillStyle = '#000';
      v.fillRect(0, 0, w, h);
      v.imageSmoothingEnabled = true;
      v.imageSmoothingQuality = 'low';  // bilinear
      v.drawImage(prescaled, box.x, box.y, box.w, box.h);
      AbcPage.placeControls();
    },

    // The page's controls go in the bars beside the picture, never over it: in the bar at its
    // right where they fit there in a column, else in the bar above it in a row; where there
    // is no bar (a 4:3 screen) they fade away over the picture after FadeMs without the
    // pointer near them, and come back when it comes near. In portrait a hint in the bar below
    // suggests turning the device.
    FadeMs: 3000,
    NearPx: 48,
    placeControls: function() {
      var controls = document.getElementById('controls'), hint = document.getElementById('turn-hint');
      var w = AbcPage.view.clientWidth, h = AbcPage.view.clientHeight, margin = 8;
      if (AbcPage.placedFor === w + 'x' + h) return;
      AbcPage.placedFor = w + 'x' + h;
      var box = AbcPage.shownPicture(w, h);
      controls.style.left = '0px';  // measured where nothing squeezes them
      var sizeAs = function(direction) {
        controls.style.flexDirection = direction;
        return { w: controls.offsetWidth, h: controls.offsetHeight };
      };
      var column = sizeAs('column'), row = sizeAs('row');
      var right = w - box.x - box.w, below = h - box.y - box.h;
      var over = false;
      if (right >= column.w + margin && h >= column.h + 2 * margin) {
        sizeAs('column');
        controls.style.left = Math.round(box.x + box.w + (right - column.w) / 2) + 'px';
        controls.style.top = margin + 'px';
      } else if (box.y >= row.h + 2 * margin && w >= row.w + 2 * margin) {
        controls.style.left = (w - row.w - margin) + 'px';
        controls.style.top = Math.round((box.y - row.h) / 2) + 'px';
      } else {
        over = true;
        controls.style.left = (w - row.w - 4) + 'px';
        controls.style.top = '4px';
      }
      controls.classList.toggle('over-picture', over);
      AbcPage.showControls();
      hint.hidden = !(h > w && below >= hint.offsetHeight + margin);
      if (!hint.hidden) hint.style.top = Math.round(box.y + box.h + (below - hint.offsetHeight) / 2) + 'px';
      AbcPage.placePrintBar();
    },
    // The note that the form is printing, with its link to save it: in the bar at the picture's
    // left (the controls are at its right), else in the bar below it, else over its foot.
    placePrintBar: function() {
      var bar = document.getElementById('print-bar');
      if (bar.hidden) return;
      var w = AbcPage.view.clientWidth, h = AbcPage.view.clientHeight, margin = 8;
      var box = AbcPage.shownPicture(w, h);
      var style = bar.style;
      style.left = style.right = style.top = style.bottom = style.width = '';
      if (box.x >= 120) {
        style.left = margin + 'px';
        style.right = 'auto';
        style.width = (box.x - 2 * margin) + 'px';
        style.top = margin + 'px';
        style.bottom = 'auto';
      } else if (h - box.y - box.h >= bar.offsetHeight + margin) {
        style.top = Math.round(box.y + box.h + (h - box.y - box.h - bar.offsetHeight) / 2) + 'px';
        style.bottom = 'auto';
      }
    },
    showControls: function() {
      var controls = document.getElementById('controls');
      controls.classList.remove('faded');
      clearTimeout(AbcPage.fadeTimer);
      if (!controls.classList.contains('over-picture')) return;
      AbcPage.fadeTimer = setTimeout(function() {
        if (!controls.contains(document.activeElement) && !document.getElementById('cards').open) controls.classList.add('faded');
      }, AbcPage.FadeMs);
    },
    pointerNear: function(event) {
      var controls = document.getElementById('controls');
      if (!controls.classList.contains('over-picture')) return;
      var place = controls.getBoundingClientRect(), near = AbcPage.NearPx;
      if (event.clientX >= place.left - near && event.clientX <= place.right + near &&
          event.clientY >= place.top - near && event.clientY <= place.bottom + near) AbcPage.showControls();
    },

    toggleFullScreen: function() {
      if (document.fullscreenElement) {
        document.exitFullscreen();
        return;
      }
      if (!document.documentElement.requestFullscreen) return;
      var asked = document.documentElement.requestFullscreen();
      // A phone is held sideways for the picture, where the browser lets the page ask.
      if (asked && asked.then && AbcPage.touchScreen() && screen.orientation && screen.orientation.lock) {
        asked.then(function() { return screen.orientation.lock('landscape'); }).catch(function() {});
      }
    },
    touchScreen: function() {
      return navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia('(any-pointer: coarse)').matches);
    },

    // The sound, before the program starts: with sound (a volume above 0) the audio output is
    // opened, and where the browser holds sound back until the page is touched, a "tap to play"
    // control waits for that first tap, click or key. Resolves when the program may start.
    startSound: function(sound) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!sound || !Context) return Promise.resolve();
      var audio = new Context({ sampleRate: 48000 });
      AbcPage.audio = audio;
      var shown = AbcPage.state.audio;
      shown.state = audio.state;
      audio.onstatechange = function() {
        shown.state = audio.state;
        AbcPage.showSoundNote();
      };
      if (AbcPage.tracing()) {
        shown.pitches = [];
        shown.heard = [];
      }
      var output = AbcPage.openOutput(audio).then(function(kind) { shown.output = kind; });
      // A gesture lets the sound start, whenever it comes.
      var resume = function() { if (audio.state === 'suspended') audio.resume(); };
      ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown'].forEach(function(name) {
        window.addEventListener(name, resume, true);
      });
      if (audio.state === 'running') return output;
      var control = document.getElementById('tap-to-play');
      control.hidden = false;
      var firstGesture = new Promise(function(resolve) {
        var gestures = ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown'];
        var taken = function(event) {
          // Only a gesture the browser counts lets sound start (not a touch going down, say).
          if (navigator.userActivation && !navigator.userActivation.isActive) return;
          event.preventDefault();
          gestures.forEach(function(name) { window.removeEventListener(name, taken, true); });
          control.hidden = true;
          // The program starts once this event has gone by: its own listeners, added then, must
          // not take the gesture that started it (a key, say) as typed.
          setTimeout(resolve, 0);
        };
        gestures.forEach(function(name) { window.addEventListener(name, taken, true); });
      });
      return Promise.all([output, firstGesture]);
    },
    tracing: function() { return new URLSearchParams(location.search).has('trace'); },

    // The audio output for the speaker's samples: an AudioWorklet, or where the browser has
    // none a ScriptProcessorNode; resolves to which it is.
    openOutput: function(audio) {
      if (audio.audioWorklet && typeof AudioWorkletNode === 'function') {
        return audio.audioWorklet.addModule(locateFile('audio-output.js')).then(function() {
          var node = new AudioWorkletNode(audio, 'abc-speaker', { numberOfInputs: 0, numberOfOutputs: 1,
                                                                  outputChannelCount: [1] });
          node.port.onmessage = function(event) {
            var samples = AbcPage.nextSamples(event.data);
            node.port.postMessage(samples, [samples.buffer]);
          };
          node.connect(audio.destination);
          return 'AudioWorklet';
        }, function(error) {
          console.warn('abc-corner: the audio worklet cannot be loaded (' + error + '); a script processor plays instead');
          return AbcPage.openScriptProcessor(audio);
        });
      }
      return Promise.resolve(AbcPage.openScriptProcessor(audio));
    },
    openScriptProcessor: function(audio) {
      var node = audio.createScriptProcessor(2048, 0, 1);
      node.onaudioprocess = function(event) {
        var out = event.outputBuffer.getChannelData(0);
        out.set(AbcPage.nextSamples(out.length));
      };
      node.connect(audio.destination);
      return 'ScriptProcessorNode';
    },
    // The speaker's next samples for the output, noted as they are handed over.
    nextSamples: function(count) {
      var samples = new Float32Array(count);
      var from = AbcPage.ended ? 0 : _abc_web_audio_samples(count);
      if (from) samples.set(HEAPF32.subarray(from >> 2, (from >> 2) + count));
      var shown = AbcPage.state.audio;
      for (var i = 0; i < count; ++i) if (Math.abs(samples[i]) > shown.peak) shown.peak = Math.abs(samples[i]);
      if (shown.heard && shown.heard.length * count < AbcPage.HeardMostSamples) shown.heard.push(samples.slice());
      return samples;
    },
    showSoundNote: function() {
      var note = document.getElementById('sound-note');
      if (note) note.hidden = !AbcPage.started || !AbcPage.audio || AbcPage.audio.state === 'running' || AbcPage.ended;
    },

    keyDown: function(event) {
      if (AbcPage.ended) {
        event.preventDefault();
        location.reload();
        return;
      }
      // Keys for the page's own controls (the cards' form, its buttons) stay theirs.
      if (event.target && event.target.closest && event.target.closest('#controls')) return;
      var code = AbcPage.cString(event.code);
      var key = AbcPage.cString(event.key);
      var taken = _abc_web_key_down(code, key, event.shiftKey, event.ctrlKey, event.altKey,
                                    document.fullscreenElement ? 1 : 0);
      _free(code);
      _free(key);
      if (taken === 0) return;
      event.preventDefault();
      if (taken === 2) AbcPage.toggleFullScreen();
      else if (taken === 1) AbcPage.inputArrived();
    },

    // A tap or click on the canvas, in page coordinates (0-639, 0-349).
    pointerDown: function(event) {
      var place = AbcPage.view.getBoundingClientRect();
      var box = AbcPage.shownPicture(Math.round(place.width), Math.round(place.height));
      var x = Math.floor((event.clientX - place.left - box.x) * AbcPage.width / box.w);
      var y = Math.floor((event.clientY - place.top - box.y) * AbcPage.height / box.h);
      if (x < 0 || y < 0 || x >= AbcPage.width || y >= AbcPage.height) return;
      event.preventDefault();
      if (_abc_web_tap(x, y)) AbcPage.inputArrived();
    },

    cString: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var pointer = _malloc(size);
      stringToUTF8(text, pointer, size);
      return pointer;
    },

  },

  abc_page_start__deps: ['$AbcPage', '$AbcCards'],
  // (The program sleeps in here: what is done once is done inside the sleep, which the program's
  // waking up again does not repeat.)
  abc_page_start: function(sound) {
    Asyncify.handleSleep(function(wakeUp) {
      var canvas = document.getElementById('screen');
      AbcPage.context = canvas.getContext('2d');
      AbcCards.start();  // the parent's own cards (cards/cards_panel.js)
      AbcPage.view = document.getElementById('view');
      AbcPage.prescaled = document.createElement('canvas');
      window.abcPage = AbcPage;
      var loading = document.getElementById('loading');
      if (loading) loading.hidden = true;
      AbcPage.startSound(sound).then(function() {
        // The program's own input from here on: the gesture that let the sound start is not
        // the program's.
        AbcPage.started = true;
        window.addEventListener('keydown', AbcPage.keyDown);
        window.addEventListener('resize', AbcPage.showView);
        window.addEventListener('pointermove', AbcPage.pointerNear);
        window.addEventListener('pointerdown', AbcPage.pointerNear);
        document.getElementById('controls').addEventListener('focusin', AbcPage.showControls);
        AbcPage.view.addEventListener('pointerdown', AbcPage.pointerDown);
        var button = document.getElementById('full-screen');
        if (button) button.addEventListener('click', function() { button.blur(); AbcPage.toggleFullScreen(); });
        document.getElementById('goodbye').addEventListener('click', function() { location.reload(); });
        AbcPage.showSoundNote();
        wakeUp();
      });
    });
  },

  abc_page_present__deps: ['$AbcPage'],
  // The pixels are the canvas's as they lie in the program's memory: the image is a view of them
  // (made anew each time, as the memory may have grown since), copied once into the canvas.
  abc_page_present: function(rgba) {
    var size = AbcPage.width * AbcPage.height * 4;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, size);
    AbcPage.context.putImageData(new ImageData(pixels, AbcPage.width, AbcPage.height), 0, 0);
    AbcPage.showView();
  },

  abc_page_wait_for_input__deps: ['$AbcPage'],
  abc_page_wait_for_input: function() {
    Asyncify.handleSleep(function(wakeUp) {
      if (AbcPage.inputPending) {
        AbcPage.inputPending = false;
        wakeUp();
      } else {
        AbcPage.waiter = wakeUp;
      }
    });
  },

  // Lets the page run its own tasks (drawing what was presented, events) and comes back at once:
  // a message to itself rather than a timer, which browsers hold back for some milliseconds.
  abc_page_yield__deps: ['$AbcPage'],
  abc_page_yield: function() {
    Asyncify.handleSleep(function(wakeUp) {
      if (!AbcPage.yieldChannel) {
        AbcPage.yieldChannel = new MessageChannel();
        AbcPage.yieldChannel.port1.onmessage = function() { AbcPage.yieldWake(); };
      }
      AbcPage.yieldWake = wakeUp;
      AbcPage.yieldChannel.port2.postMessage(null);
    });
  },

  abc_page_has_option: function(name) {
    return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
  },

  abc_page_number_option: function(name, fallback) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null || !/^[0-9]+$/.test(value)) return fallback;
    return parseInt(value, 10);
  },

  abc_page_audio_pitch__deps: ['$AbcPage'],
  abc_page_audio_pitch: function(atSample, hz) {
    var pitches = AbcPage.state.audio.pitches;
    if (pitches) pitches.push({ at: atSample, hz: hz });
  },

  abc_page_trace__deps: ['$AbcPage'],
  abc_page_trace: function(line) {
    if (!AbcPage.state.trace) AbcPage.state.trace = [];
    AbcPage.state.trace.push(UTF8ToString(line));
  },

  abc_page_print__deps: ['$AbcPage'],
  abc_page_print: function(text, length) {
    var bytes = HEAPU8.slice(text, text + length);
    var printed = '';
    for (var i = 0; i < bytes.length; ++i) printed += String.fromCharCode(bytes[i]);
    AbcPage.state.printed.push(printed);
    document.getElementById('print-page').textContent = printed.replace(/\r\n/g, '\n');
    var save = document.getElementById('print-save');
    if (save.href) URL.revokeObjectURL(save.href);
    save.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    var bar = document.getElementById('print-bar');
    bar.hidden = false;
    AbcPage.placePrintBar();
    clearTimeout(AbcPage.printBarTimer);
    AbcPage.printBarTimer = setTimeout(function() { bar.hidden = true; }, 30000);
    setTimeout(function() { window.print(); }, 0);
  },

  abc_page_ended__deps: ['$AbcPage'],
  abc_page_ended: function(status) {
    AbcPage.ended = true;
    AbcPage.state.exitStatus = status;
    AbcPage.showSoundNote();
    if (AbcPage.audio) setTimeout(function() { AbcPage.audio.close(); }, 500);
    // A run that failed says how, as the program told it last.
    if (status !== 0) {
      var told = (Module.output || []).filter(function(line) { return line !== ''; }).slice(-3);
      document.getElementById('goodbye-report').textContent =
        told.join('\n') || 'The program ended with status ' + status + '.';
    }
    if (AbcPage.touchScreen()) document.getElementById('goodbye-again').textContent = 'Tap or press a key to play again.';
    document.getElementById('goodbye').hidden = false;
  },
});
