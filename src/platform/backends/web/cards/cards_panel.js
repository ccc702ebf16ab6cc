// The parent's own cards on the page (an emscripten --js-library beside web_page.js). They are
// kept in the browser's storage and go over the shipped pictures in the program's own files: as
// the program starts, and at once when one is made or removed, so that the next visit to a board
// shows them (the program reads a card's file each time it draws the card). The "Your own cards"
// panel makes them, shows each kept card small, and removes one or all; when it closes, the keys
// are the program's again.
mergeInto(LibraryManager.library, {
  $AbcCards__postset: 'addOnPreRun(function() { AbcCards.read(); });',
  $AbcCards: {
    folder: '/pictures',
    own: {},      // the parent's own cards as kept, by the program's file name: bytes
    shipped: {},  // the shipped pictures by file name: { fileSize, width, height, bytes }

    openStore: function() {
      return new Promise(function(resolve, reject) {
        var request = indexedDB.open('abc-corner', 1);
        request.onupgradeneeded = function() { request.result.createObjectStore('cards'); };
        request.onsuccess = function() { resolve(request.result); };
        request.onerror = function() { reject(request.error); };
      });
    },
    // One change to the store, done when it is written.
    change: function(how) {
      return AbcCards.openStore().then(function(db) {
        return new Promise(function(resolve, reject) {
          var transaction = db.transaction('cards', 'readwrite');
          how(transaction.objectStore('cards'));
          transaction.oncomplete = function() { db.close(); resolve(); };
          transaction.onerror = function() { db.close(); reject(transaction.error); };
        });
      });
    },

    // Before the program starts: the kept cards, read from the store.
    read: function() {
      if (typeof indexedDB === 'undefined') return;
      addRunDependency('abc-cards');
      var done = function() { removeRunDependency('abc-cards'); };
      AbcCards.openStore().then(function(db) {
        var request = db.transaction('cards').objectStore('cards').openCursor();
        request.onsuccess = function() {
          var cursor = request.result;
          if (!cursor) { db.close(); done(); return; }
          AbcCards.own[cursor.key] = new Uint8Array(cursor.value);
          cursor.continue();
        };
        request.onerror = function() { db.close(); done(); };
      }, function(error) {
        console.warn('abc-corner: your own cards cannot be read: ' + error);
        done();
      });
    },

    // As the program starts: the shipped pictures are read (their sizes are the sizes cards are
    // made at, their bytes what a removed card goes back to), then the own cards go over them.
    start: function() {
      FS.readdir(AbcCards.folder).forEach(function(name) {
        if (!/\.grf$/i.test(name)) return;
        var bytes = FS.readFile(AbcCards.folder + '/' + name);
        AbcCards.shipped[name] = { fileSize: bytes.length, width: (bytes[0] | bytes[1] << 8) + 1,
                                   height: (bytes[2] | bytes[3] << 8) + 1, bytes: bytes };
      });
      Object.keys(AbcCards.own).forEach(function(name) {
        if (AbcCards.shipped[name]) FS.writeFile(AbcCards.folder + '/' + name, AbcCards.own[name]);
      });
      AbcCards.hookPanel();
      window.abcCards = AbcCards;
    },

    // The shipped picture a picked file is named for ("a.jpg", "A.grf", "usaflag.PNG"), or null.
    shippedPicture: function(fileName) {
      var wanted = fileName.replace(/\.[^.]*$/, '').toLowerCase() + '.grf';
      var names = Object.keys(AbcCards.shipped);
      for (var i = 0; i < names.length; ++i)
        if (names[i].toLowerCase() === wanted) return names[i];
      return null;
    },

    // The card maker's module, loaded the first time it is needed.
    cardMaker: function() {
      if (!AbcCards.cardMakerLoading) {
        AbcCards.cardMakerLoading = new Promise(function(resolve, reject) {
          var script = document.createElement('script');
          script.src = locateFile('card-maker.js');
          script.onload = function() { CardMaker({ locateFile: locateFile }).then(resolve, reject); };
          script.onerror = function() { reject(new Error('card-maker.js cannot be loaded')); };
          document.head.appendChild(script);
        });
      }
      return AbcCards.cardMakerLoading;
    },
    // Bytes copied into the card maker's memory; free them with maker._free.
    intoMaker: function(maker, bytes) {
      var at = maker._malloc(bytes.length);
      maker.HEAPU8.set(bytes, at);
      return at;
    },
    nameIntoMaker: function(maker, name) {
      var bytes = new Uint8Array(name.length + 1);
      for (var i = 0; i < name.length; ++i) bytes[i] = name.charCodeAt(i) & 0x7F;
      return AbcCards.intoMaker(maker, bytes);
    },

    // A photo (PNG or JPEG, the browser's own decoding, upright as its EXIF orientation says)
    // made into the card file of that name as abc-corner-picture makes it, at the shipped card's
    // size: the card maker says where the picture goes (a letter or number card keeps its face
    // and takes the picture beside its letter; with whole, and on the other cards, the picture
    // takes the whole card); the browser scales it there; the card maker puts it into the 16
    // colours and writes the card. A picture that is the card as the screen shows it gives each
    // card row its first shown row, as the converter does.
    cardFromPicture: function(file, name, whole) {
      var card = AbcCards.shipped[name];
      var width = card.width, height = card.height, fileSize = card.fileSize;
      return Promise.all([createImageBitmap(file, { imageOrientation: 'from-image' }), AbcCards.cardMaker()])
        .then(function(loaded) {
          var picture = loaded[0], maker = loaded[1];
          var fileName = AbcCards.nameIntoMaker(maker, name), planned = maker._malloc(5 * 4);
          maker._abc_card_plan(fileName, width, height, fileSize, whole ? 1 : 0, picture.width, picture.height, planned);
          var plan = Array.from(new Int32Array(maker.HEAPU8.buffer, planned, 5));
          maker._free(planned);
          var canvas = document.createElement('canvas');
          canvas.width = width;
          canvas.height = height;
          var context = canvas.getContext('2d');
          context.imageSmoothingQuality = 'high';
          var zoom = plan[4];
          if (zoom > 0) {
            var shown = document.createElement('canvas');
            shown.width = picture.width;
            shown.height = picture.height;
            var shownContext = shown.getContext('2d');
            shownContext.drawImage(picture, 0, 0);
            var pixels = shownContext.getImageData(0, 0, picture.width, picture.height).data;
            var rowsBytes = picture.width * height * 4;
            var from = AbcCards.intoMaker(maker, pixels), picked = maker._malloc(rowsBytes);
            maker._abc_card_pick_shown_rows(from, picture.width, picture.height, height, zoom, picked);
            var rows = document.createElement('canvas');
            rows.width = picture.width;
            rows.height = height;
            rows.getContext('2d').putImageData(
              new ImageData(new Uint8ClampedArray(maker.HEAPU8.slice(picked, picked + rowsBytes).buffer), picture.width, height),
              0, 0);
            maker._free(from);
            maker._free(picked);
            context.drawImage(rows, 0, 0, width, height);
          } else {
            context.drawImage(picture, plan[0], plan[1], plan[2], plan[3]);
          }
          var rgba = context.getImageData(0, 0, width, height).data;
          var input = AbcCards.intoMaker(maker, rgba), output = maker._malloc(fileSize);
          var made = maker._abc_card_make(fileName, width, height, fileSize, whole ? 1 : 0, picture.width, picture.height,
                                          input, output);
          var bytes = maker.HEAPU8.slice(output, output + fileSize);
          maker._free(input);
          maker._free(output);
          maker._free(fileName);
          if (made !== 0) throw new Error('the card cannot be made');
          return bytes;
        });
    },

    // Keeps the picked files (photos made into cards, or GRF cards) by card name, and puts them
    // on the board at once; each answer is a line for the parent.
    keepCards: function(files, whole) {
      var answers = [], kept = [];
      return Promise.all(Array.prototype.map.call(files, function(file) {
        var name = AbcCards.shippedPicture(file.name);
        if (!name) {
          answers.push(file.name + ': no card has that name');
          return null;
        }
        if (/\.(png|jpe?g)$/i.test(file.name)) {
          return AbcCards.cardFromPicture(file, name, whole).then(function(bytes) { kept.push([name, bytes]); },
            function(error) { answers.push(file.name + ': not a picture that can be used (' + error.message + ')'); });
        }
        return file.arrayBuffer().then(function(data) {
          var bytes = new Uint8Array(data);
          if (!/\.grf$/i.test(file.name)) answers.push(file.name + ': pick a photo (JPEG or PNG) or a GRF card');
          else if (bytes.length < AbcCards.shipped[name].fileSize) answers.push(file.name + ': too short for that card');
          else kept.push([name, bytes]);
        });
      })).then(function() {
        if (!kept.length) return answers;
        return AbcCards.change(function(store) {
          kept.forEach(function(card) { store.put(card[1].buffer, card[0]); });
        }).then(function() {
          kept.forEach(function(card) {
            AbcCards.own[card[0]] = card[1];
            FS.writeFile(AbcCards.folder + '/' + card[0], card[1]);
            answers.push(card[0] + ': kept, on the board from its next visit');
          });
          return answers;
        }, function() {
          answers.push('the cards could not be kept');
          return answers;
        });
      }).then(function(answers) { AbcCards.showList(); return answers; });
    },
    // The shipped card back for one own card, or for all.
    removeCard: function(name) {
      return AbcCards.change(function(store) { store.delete(name); }).then(function() {
        AbcCards.putBack(name);
        AbcCards.showList();
      });
    },
    forgetCards: function() {
      return AbcCards.change(function(store) { store.clear(); }).then(function() {
        Object.keys(AbcCards.own).forEach(AbcCards.putBack);
        AbcCards.showList();
      });
    },
    putBack: function(name) {
      delete AbcCards.own[name];
      var shipped = AbcCards.shipped[name];
      if (shipped) FS.writeFile(AbcCards.folder + '/' + name, shipped.bytes);
    },

    // The panel's list: each own card as the screen shows it, its name, and a button to remove it.
    showList: function() {
      var list = document.getElementById('card-list');
      if (!list) return Promise.resolve();
      var names = Object.keys(AbcCards.own).sort();
      if (!names.length) {
        list.textContent = '';
        return Promise.resolve();
      }
      return AbcCards.cardMaker().then(function(maker) {
        list.textContent = '';
        names.forEach(function(name) {
          var item = document.createElement('li');
          item.dataset.card = name;
          var picture = AbcCards.shownCard(maker, AbcCards.own[name]);
          if (picture) item.appendChild(picture);
          var label = document.createElement('span');
          label.textContent = name.replace(/\.grf$/i, '');
          item.appendChild(label);
          var remove = document.createElement('button');
          remove.type = 'button';
          remove.textContent = 'Remove';
          remove.title = 'Back to the shipped ' + label.textContent + ' card';
          remove.addEventListener('click', function() { AbcCards.removeCard(name); });
          item.appendChild(remove);
          list.appendChild(item);
        });
      }, function(error) { list.textContent = error.message; });
    },
    // A card file as the screen shows it, in a canvas of its own; null when it is no picture.
    shownCard: function(maker, bytes) {
      var file = AbcCards.intoMaker(maker, bytes), size = maker._malloc(8);
      var canvas = null;
      if (maker._abc_card_shown(file, bytes.length, size, 0) === 0) {
        var shown = Array.from(new Int32Array(maker.HEAPU8.buffer, size, 2));
        var pixels = maker._malloc(shown[0] * shown[1] * 4);
        maker._abc_card_shown(file, bytes.length, size, pixels);
        canvas = document.createElement('canvas');
        canvas.width = shown[0];
        canvas.height = shown[1];
        canvas.getContext('2d').putImageData(
          new ImageData(new Uint8ClampedArray(maker.HEAPU8.slice(pixels, pixels + shown[0] * shown[1] * 4).buffer),
                        shown[0], shown[1]), 0, 0);
        maker._free(pixels);
      }
      maker._free(file);
      maker._free(size);
      return canvas;
    },

    // The panel's controls. A click outside the open panel closes it; on the screen that click
    // is no tap. However the panel closes, the keys go back to the program.
    hookPanel: function() {
      var panel = document.getElementById('cards');
      if (!panel) return;
      var files = document.getElementById('card-files'), whole = document.getElementById('card-whole');
      var answers = document.getElementById('card-answers');
      files.addEventListener('change', function() {
        AbcCards.keepCards(files.files, whole && whole.checked).then(function(lines) {
          answers.textContent = lines.join('; ');
          files.value = '';
        });
      });
      document.getElementById('forget-cards').addEventListener('click', function() {
        AbcCards.forgetCards().then(function() { answers.textContent = 'The shipped cards are back.'; });
      });
      // The focus leaves the panel as it closes, at once, so that the very next key is the
      // program's (the panel's toggle event comes only later).
      var close = function() {
        if (document.activeElement && panel.contains(document.activeElement)) document.activeElement.blur();
        panel.open = false;
      };
      panel.querySelector('summary').addEventListener('click', function() {
        if (panel.open && document.activeElement && panel.contains(document.activeElement)) document.activeElement.blur();
      });
      panel.addEventListener('toggle', function() {
        if (panel.open) AbcCards.showList();
        else if (document.activeElement && panel.contains(document.activeElement)) document.activeElement.blur();
      });
      panel.addEventListener('keydown', function(event) {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        close();
      });
      window.addEventListener('pointerdown', function(event) {
        if (!panel.open || panel.contains(event.target)) return;
        close();
        if (event.target.closest && event.target.closest('#controls')) return;
        event.preventDefault();
        event.stopPropagation();
      }, true);
    },
  },
});
