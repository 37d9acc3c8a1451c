// The page around the program: it starts the program (quillmar.js, the
// program compiled to WebAssembly), opens the picture the person chooses,
// drops or names in the address, brings their keys, clicks, taps and
// buttons to the program's waits, and shows what the program says. The
// program itself decides everything else, as on the desktop.
'use strict';

(function () {
  const body = document.body;
  body.classList.add('scripted');
  const element = (id) => document.getElementById(id);
  const view = element('view');
  const zoom = element('zoom');
  const screen = element('screen');
  const usage = element('usage');
  const loading = element('loading');
  const messages = element('messages');
  const keysText = element('keys');
  const openFile = element('open-file');
  const confirmClose = element('confirm-close');
  const buttons = {
    open: element('open-button'), save: element('save-button'), undo: element('undo-button'),
    redo: element('redo-button'), compare: element('compare-button'), close: element('close-button'),
    keys: element('keys-button'), fullscreen: element('fullscreen-button'), sample: element('sample-button'),
  };
  const screenView = QuillmarView.create(element('stage'), view, zoom, screen);
  const { presses } = QuillmarKeys;

  // The picture the program has open, and what waits to be opened after it
  // (or after the program has loaded).
  let picture = null;
  let serial = 0;
  let edited = false;
  let comparing = false;
  // Whether the first digit of a value is typed: Esc then takes it back.
  let typingValue = false;
  let running = false;
  let ready = false;
  let nextPicture = null;
  const inputs = [];
  let waiter = null;
  // The text pasted with the input the program is handling, or null.
  let pasted = null;
  let quillmar = null;
  let usageText = '';
  let collectingUsage = false;
  const longestMessages = 6;

  // Lines for the person. A line said again right after itself is counted
  // rather than repeated; the oldest go past a few. Lines about the picture
  // being edited (`whileOpen`) go when it closes.
  function say(text, kind, whileOpen) {
    const last = messages.lastElementChild;
    const className = kind === 0 ? 'error' : 'told';
    if (last && last.textContent === text && last.className === className) {
      last.dataset.count = String(Number(last.dataset.count || 1) + 1);
      return;
    }
    const line = document.createElement('div');
    line.className = className;
    line.textContent = text;
    if (whileOpen) line.dataset.whileOpen = '1';
    messages.appendChild(line);
    while (messages.childElementCount > longestMessages) messages.firstElementChild.remove();
    // At once, not at the next resize: the lines took room from the stage.
    screenView.layOut();
  }

  function savesToDownloads() {
    return picture && !picture.handle;
  }

  function told(what, saved) {
    if (what === 'downloaded') {
      say('A copy of ' + saved.name + ' with this palette went to the browser\u2019s downloads; the file ' +
          saved.name + ' you opened was not changed.', 1);
    } else {
      say('Nothing downloaded: the palette is the one of the copy of ' + saved.name + ' you have.', 1, true);
    }
    showTitle();
  }

  let titleParts = ['', '', ''];
  function showTitle() {
    let [before, name, after] = titleParts;
    if (savesToDownloads() && picture.downloaded && !edited) after += ' - saved as a download';
    document.title = before + name + after;
    // A long name gives way in its middle; its end (the extension) and the
    // values after it stay.
    const keep = Math.min(12, Math.floor(name.length / 2));
    element('title-before').textContent = before;
    element('title-name-start').textContent = name.slice(0, name.length - keep);
    element('title-name-end').textContent = name.slice(name.length - keep);
    element('title-after').textContent = after;
  }

  function enableControls() {
    const open = body.dataset.state === 'picture';
    for (const name of ['save', 'undo', 'redo', 'compare', 'close', 'keys']) buttons[name].disabled = !open;
    buttons.save.textContent = open && savesToDownloads() ? 'Download' : 'Save';
    buttons.save.title = open && savesToDownloads()
      ? 'Download a copy with this palette; the file opened is not changed (Ctrl+S)'
      : 'Save the palette into the file (Ctrl+S)';
    buttons.compare.setAttribute('aria-pressed', String(open && comparing));
    buttons.keys.setAttribute('aria-expanded', String(!keysText.hidden));
  }

  // The input handed to the program, and the text a paste brought with it.
  function handOut(input) {
    pasted = input.text === undefined ? null : input.text;
    return input;
  }

  // Turns of the wheel that come while the program is still drawing the
  // last one are added up into one: on a large picture each view takes a
  // drawing of its own, which a fast spin would otherwise queue by the dozen.
  const mostNotches = 1000;
  function give(input) {
    if (waiter) {
      const resolve = waiter;
      waiter = null;
      screen.dataset.waiting = '0';
      resolve(handOut(input));
      return;
    }
    const last = inputs[inputs.length - 1];
    if (input[0] === 3 && last && last[0] === 3 && last[4] === input[4]) {
      last[3] = Math.max(-mostNotches, Math.min(mostNotches, last[3] + input[3]));
      return;
    }
    inputs.push(input);
  }

  // The close the page asks for without a save: Esc, after a first digit
  // typed, only takes the digit back, so it is given twice then.
  function closeWithoutSaving() {
    if (typingValue) give(presses.escape);
    give(presses.escape);
  }

  // Where the browser gives the page no clipboard object (an address that
  // is not secure), its copy command still writes while the key is fresh.
  function copiedByCommand(text) {
    let copied = false;
    const put = (event) => {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
      copied = true;
    };
    document.addEventListener('copy', put);
    try {
      document.execCommand('copy');
    } catch (error) {
      copied = false;
    }
    document.removeEventListener('copy', put);
    return copied;
  }

  // What the program asks of the page (src/web/page_calls.h).
  const page = Object.assign(QuillmarFiles.callsOn(() => picture, told), {
    showFrame(rgba) {
      screenView.showFrame(rgba);
      screen.dataset.frames = String(Number(screen.dataset.frames) + 1);
    },
    waitInput() {
      // How many inputs the program asked for, for the tests.
      screen.dataset.waits = String(Number(screen.dataset.waits || 0) + 1);
      if (inputs.length > 0) return handOut(inputs.shift());
      screen.dataset.waiting = '1';
      return new Promise((resolve) => { waiter = resolve; });
    },
    pictureMode(on) {
      // The keys go to the picture, not to the button that opened it.
      if (on) {
        body.dataset.state = 'picture';
        if (isControl(document.activeElement)) view.focus({ preventScroll: true });
      }
      screenView.setEditing(on);
      enableControls();
    },
    status(parts, isEdited, isTyping) {
      edited = isEdited;
      typingValue = isTyping;
      comparing = parts[2].includes(' - comparing with the file');
      titleParts = parts;
      showTitle();
      enableControls();
    },
    message(text, kind) {
      if (kind === 2) {
        keysText.textContent = text;
        keysText.hidden = !keysText.hidden;
        enableControls();
        screenView.layOut();
        return;
      }
      say(text, kind, kind === 1);
    },
    copyText(text) {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return Promise.resolve(copiedByCommand(text));
      return navigator.clipboard.writeText(text).then(() => true, () => copiedByCommand(text));
    },
    pastedText() {
      return pasted;
    },
  });

  function showOpenScreen() {
    body.dataset.state = 'open';
    document.documentElement.classList.remove('opening');
    document.title = 'QUILLMAR';
    titleParts = ['', '', ''];
    showTitle();
    usage.textContent = usageText;
    keysText.hidden = true;
    for (const line of [...messages.children]) if (line.dataset.whileOpen) line.remove();
    screenView.setEditing(false);
    enableControls();
  }

  async function runPicture(chosen) {
    running = true;
    picture = chosen;
    picture.serial = ++serial;
    edited = false;
    comparing = false;
    typingValue = false;
    inputs.length = 0;
    messages.textContent = '';
    body.dataset.state = 'busy';
    try {
      await quillmar.ccall('quillmar_open_picture', 'number', ['string', 'number'], [picture.name, picture.serial],
                           { async: true });
    } catch (error) {
      // The program itself stopped (a fault of its own, or the browser's):
      // said as its other errors are, and the file is as it was last saved.
      say('quillmar: the program stopped while ' + picture.name + ' was open: ' + error.message, 0);
    } finally {
      running = false;
      picture = null;
      edited = false;
      showOpenScreen();
      // How many pictures were opened and closed again, for the tests.
      body.dataset.runs = String(Number(body.dataset.runs || 0) + 1);
    }
  }

  // Opens what the person chose: at once on the open screen, after the
  // program has loaded, or after the picture open now is closed (asked as
  // Esc asks). `choice` is a function that gives the picture.
  async function choose(choice, name) {
    if (!ready) {
      nextPicture = { choice, name };
      say(name + ' opens as soon as QUILLMAR has loaded.', 1, true);
      return;
    }
    if (running) {
      nextPicture = { choice, name };
      askBeforeClosing('Close ' + picture.name + ' to open ' + name + '?');
      return;
    }
    let chosen;
    try {
      chosen = await choice();
    } catch (error) {
      say('quillmar: cannot open ' + name + ': ' + (error.message || error.name), 0);
      return;
    }
    await runPicture(chosen);
    if (nextPicture) {
      const next = nextPicture;
      nextPicture = null;
      await choose(next.choice, next.name);
    }
  }

  const chooseFile = (file) => choose(() => QuillmarFiles.fromFile(file), file.name);
  const chooseHandle = (handle) => choose(() => Promise.resolve(QuillmarFiles.fromHandle(handle)), handle.name);

  async function chooseAndOpen() {
    if (typeof window.showOpenFilePicker !== 'function') {
      openFile.click();
      return;
    }
    let handles;
    try {
      handles = await window.showOpenFilePicker({
        mode: 'readwrite',
        types: [{ description: 'PCX pictures', accept: { 'image/x-pcx': ['.pcx', '.PCX'] } }],
      });
    } catch (error) {
      return;   // the person closed the chooser
    }
    await chooseHandle(handles[0]);
  }

  // Esc's question, and a second picture's: with no edit there is nothing
  // to ask and the picture closes.
  function askBeforeClosing(question) {
    if (!edited) {
      closeWithoutSaving();
      return;
    }
    const where = savesToDownloads() ? 'Download a copy of it first (the file ' + picture.name + ' is not changed)?'
      : 'Save it into ' + picture.name + ' first?';
    element('confirm-text').textContent = (question ? question + ' ' : '') +
      'The palette differs from the file\u2019s. ' + where;
    element('confirm-save').textContent = savesToDownloads() ? 'Download' : 'Save';
    confirmClose.showModal();
  }

  element('confirm-save').addEventListener('click', () => {
    confirmClose.close();
    give(presses.enter);
  });
  element('confirm-discard').addEventListener('click', () => {
    confirmClose.close();
    closeWithoutSaving();
  });
  element('confirm-cancel').addEventListener('click', () => {
    nextPicture = null;
    confirmClose.close();
  });
  confirmClose.addEventListener('cancel', () => { nextPicture = null; });

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  function isControl(target) {
    return target instanceof Element && target.closest('button, input, summary, dialog, a, textarea, select');
  }

  // Whether Ctrl+V waits for the browser's paste.
  let pasteAwaited = false;
  document.addEventListener('keydown', (event) => {
    if (QuillmarKeys.isFullscreenKey(event)) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    // Only the editor's keys, only while it waits for them, and not those
    // meant for a button that has the focus.
    if (body.dataset.state !== 'picture' || confirmClose.open || isControl(event.target)) return;
    if (!QuillmarKeys.editorTakes(event)) return;
    const input = QuillmarKeys.inputOf(event);
    if (!input) return;
    if (QuillmarKeys.isPaste(event)) {
      // The browser's paste follows in this task when it has anything to
      // paste; if it does not come, the key comes without a text.
      pasteAwaited = true;
      setTimeout(() => {
        if (!pasteAwaited) return;
        pasteAwaited = false;
        give(presses.paste);
      }, 0);
      return;
    }
    event.preventDefault();
    if (QuillmarKeys.isEscape(event) && !event.shiftKey && !typingValue) {
      askBeforeClosing('');
      return;
    }
    give(input);
  });

  // Ctrl+V, or Paste in the browser's menu: the key, with the clipboard's
  // text as the browser hands it to the page.
  document.addEventListener('paste', (event) => {
    if (body.dataset.state !== 'picture' || confirmClose.open || isControl(event.target)) return;
    event.preventDefault();
    pasteAwaited = false;
    const input = presses.paste.slice();
    input.text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    give(input);
  });

  // A click of the mouse or a pen on the view or the enlarged grid, as it
  // goes down; a tap as the finger lifts, unless a second finger came down
  // meanwhile to drag.
  let tap = null;
  for (const canvas of [view, zoom]) {
    canvas.addEventListener('pointerdown', (event) => {
      if (body.dataset.state !== 'picture') return;
      if (event.pointerType === 'touch' && !event.isPrimary) tap = null;
      if (event.button !== 0 || !event.isPrimary) return;
      const point = screenView.screenPointAt(canvas, event.clientX, event.clientY);
      if (!point) return;
      event.preventDefault();
      view.focus();
      if (event.pointerType === 'touch') {
        tap = { id: event.pointerId, point };
        return;
      }
      give([2, point[0], point[1], 0, 0]);
    });
    canvas.addEventListener('pointerup', (event) => {
      if (!tap || tap.id !== event.pointerId) return;
      const { point } = tap;
      tap = null;
      if (body.dataset.state === 'picture') give([2, point[0], point[1], 0, 0]);
    });
    canvas.addEventListener('pointercancel', () => { tap = null; });
  }

  // The wheel over the picture, a notch at a time: up or left counted
  // positive, as the desktop counts. The browser counts a notch as about
  // 100 pixels (some as 53 or 120), 3 lines or a page; a touchpad's small
  // steps add up. Ctrl with the wheel is the browser's zoom.
  const wheelUnits = [{ notch: 100, least: 50 }, { notch: 3, least: 1 }, { notch: 1 / 8, least: 1 / 8 }];
  let wheelTurned = { sideways: false, amount: 0 };
  view.addEventListener('wheel', (event) => {
    if (body.dataset.state !== 'picture' || event.ctrlKey) return;
    event.preventDefault();
    const unit = wheelUnits[event.deltaMode] || wheelUnits[0];
    const sideways = event.shiftKey || Math.abs(event.deltaX) > Math.abs(event.deltaY);
    const delta = sideways && event.deltaX !== 0 ? event.deltaX : event.deltaY;
    if (wheelTurned.sideways !== sideways || Math.sign(wheelTurned.amount) !== Math.sign(delta)) {
      wheelTurned = { sideways, amount: 0 };
    }
    wheelTurned.amount += delta;
    if (Math.abs(wheelTurned.amount) < unit.least) return;
    const notches = Math.max(1, Math.round(Math.abs(wheelTurned.amount) / unit.notch));
    const point = screenView.screenPointAt(view, event.clientX, event.clientY) || [0, 0];
    wheelTurned.amount = 0;
    give([3, point[0], point[1], -Math.sign(delta) * notches, sideways ? 1 : 0]);
  }, { passive: false });

  // Two fingers dragged over the picture scroll it as the wheel does, the
  // picture following them a notch at a time: three text rows (42 screen
  // pixels) down or up, three columns (24) sideways.
  const notchDown = 42;
  const notchAcross = 24;
  let drag = null;
  const middleOf = (touches) => [(touches[0].clientX + touches[1].clientX) / 2,
                                 (touches[0].clientY + touches[1].clientY) / 2];
  view.addEventListener('touchstart', (event) => {
    drag = null;
    if (body.dataset.state !== 'picture' || event.touches.length !== 2) return;
    event.preventDefault();
    const [x, y] = middleOf(event.touches);
    drag = { x, y };
  }, { passive: false });
  view.addEventListener('touchmove', (event) => {
    if (!drag || event.touches.length !== 2) return;
    event.preventDefault();
    const [x, y] = middleOf(event.touches);
    const box = view.getBoundingClientRect();
    const point = screenView.screenPointAt(view, x, y) || [0, 0];
    const down = Math.trunc((y - drag.y) * QuillmarView.screenHeight / box.height / notchDown);
    const across = Math.trunc((x - drag.x) * QuillmarView.screenWidth / box.width / notchAcross);
    if (down !== 0) {
      drag.y += down * notchDown * box.height / QuillmarView.screenHeight;
      give([3, point[0], point[1], down, 0]);
    }
    if (across !== 0) {
      drag.x += across * notchAcross * box.width / QuillmarView.screenWidth;
      give([3, point[0], point[1], across, 1]);
    }
  }, { passive: false });
  view.addEventListener('touchend', (event) => { if (event.touches.length < 2) drag = null; });
  view.addEventListener('touchcancel', () => { drag = null; });

  // After a button pressed with the mouse or a finger, the keys go to the
  // picture again; one pressed from the keyboard keeps the focus.
  function button(name, action) {
    buttons[name].addEventListener('click', (event) => {
      action();
      if (event.detail > 0 && body.dataset.state === 'picture') view.focus();
    });
  }
  button('open', chooseAndOpen);
  button('save', () => give(presses.save));
  button('undo', () => give(presses.undo));
  button('redo', () => give(presses.redo));
  button('compare', () => give(presses.compare));
  button('close', () => askBeforeClosing(''));
  button('keys', () => give(presses.keys));
  button('fullscreen', toggleFullscreen);
  button('sample', () => choose(() => fetchPicture('sample.pcx'), 'sample.pcx'));

  openFile.addEventListener('change', () => {
    const file = openFile.files[0];
    openFile.value = '';
    if (file) chooseFile(file);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => body.classList.remove('dragging'));
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    body.classList.remove('dragging');
    const item = event.dataTransfer.items && event.dataTransfer.items[0];
    if (item && typeof item.getAsFileSystemHandle === 'function') {
      const handle = await item.getAsFileSystemHandle();
      if (handle && handle.kind === 'file') {
        await chooseHandle(handle);
        return;
      }
    }
    const file = event.dataTransfer.files[0];
    if (file) await chooseFile(file);
  });

  // Unsaved edits are not lost to a reload, a closed tab or a link.
  window.addEventListener('beforeunload', (event) => {
    if (!running || !edited) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // For tests and for pages that embed this one: open a file by its handle.
  window.quillmarOpenHandle = chooseHandle;

  // A picture beside the page: the sample, or one named in the address
  // (percent-encoded), so that a gallery can link to it; its fetch started
  // with the program's (quillmar-start.js). It is saved as a download, as a
  // picture chosen without a handle is.
  async function fetchPicture(name, started) {
    const response = await (started || fetch(encodeURIComponent(name), { credentials: 'same-origin' }));
    if (!response.ok) {
      throw new Error(response.status === 404 ? 'No such file beside the page'
        : 'the server answered ' + response.status + ' ' + response.statusText);
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    const modified = Date.parse(response.headers.get('Last-Modified') || '') || 0;
    return QuillmarFiles.fromBytes(name, bytes, modified);
  }
  // Once the first script (in quillmar.js) has started the program.
  function started(start) {
    const { named, namedFetch } = start;
    if (named !== null) {
      if (namedFetch) {
        nextPicture = { choice: () => fetchPicture(named, namedFetch), name: named };
      } else if (!start.fromFile) {
        say('quillmar: cannot open ' + named + ': only a picture beside the page can be named here', 0);
      }
    }

    function failed(text) {
      loading.textContent = text;
      loading.classList.add('failed');
      document.documentElement.classList.remove('opening');
      for (const line of [...messages.children]) if (line.dataset.whileOpen) line.remove();
    }

    if (start.fromFile) {
      failed('QUILLMAR cannot start from a file: address: the browser does not let a page opened as a file ' +
             'load its WebAssembly. Serve this folder with a web server (for example python3 -m http.server ' +
             '-d FOLDER -b 127.0.0.1 8000) and open the page through it.');
      return;
    }
    if (!start.program) {
      failed('QUILLMAR could not be loaded: quillmar.js is missing beside the page or was refused. ' +
             'Build the page again (scripts/web) or check the server.');
      return;
    }
    Object.assign(start.calls, page);
    start.output.print = (line) => { if (collectingUsage) usageText += line + '\n'; };
    start.program.then(async (module) => {
      quillmar = module;
      // A picture named in the address or chosen while loading comes first;
      // the open screen's text is made when it is first shown.
      ready = true;
      if (nextPicture) {
        const next = nextPicture;
        nextPicture = null;
        await choose(next.choice, next.name);
      }
      collectingUsage = true;
      await quillmar.ccall('quillmar_show_usage', 'number', [], [], { async: true });
      collectingUsage = false;
      if (!running) showOpenScreen();
    }, (error) => {
      failed('QUILLMAR could not be loaded: ' + (error && error.message ? error.message : error) +
             '. Check that quillmar.wasm is beside the page and that the browser runs WebAssembly, then reload.');
    });
  }
  // Kept for the next visit without a network, once this one has its first
  // frame and its load is done.
  if ('serviceWorker' in navigator && window.location.protocol !== 'file:') {
    window.addEventListener('load', () => { navigator.serviceWorker.register('quillmar-worker.js').catch(() => {}); });
  }
  started(window.QuillmarStart || { calls: {}, output: {}, program: null, fromFile: false, named: null });
}());
