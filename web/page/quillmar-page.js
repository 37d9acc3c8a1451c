// The page around the program: it opens a picture the person chooses or
// drops, hands it to the program (quillmar.js, the program compiled to
// WebAssembly), paints the frames it is given, and brings the person's keys
// and clicks to the program's waits. The program itself decides everything
// else, as on the desktop.
'use strict';

(function () {
  performance.mark('quillmar-page-script');
  // A picture beside the page named in its address (index.html?open=NAME,
  // one name of this folder, nothing else): a gallery can link to it. It is
  // saved as a download, as a picture chosen without a handle is. Its fetch
  // starts at once, beside the program's.
  const namedPicture = new URLSearchParams(window.location.search).get('open');
  const namedPictureFetch = namedPicture && /^[^/\\?#%]+$/.test(namedPicture) &&
                            namedPicture !== '.' && namedPicture !== '..'
    ? fetch(encodeURIComponent(namedPicture), { credentials: 'same-origin' }) : null;

  // The program and the named picture are fetched first of all, beside
  // each other; the page's calls are filled in below, before the program
  // can make any.
  const pageCalls = {};
  let usageText = '';
  let collectingUsage = false;
  const programReady = createQuillmar({
    page: pageCalls,
    print: (line) => { if (collectingUsage) usageText += line + '\n'; },
    printErr: (line) => console.error(line),
  });
  const screenWidth = 640;
  const screenHeight = 350;
  const errno = { ENOENT: 2, EIO: 5, EACCES: 13, EBUSY: 16, ENOSPC: 28, EROFS: 30 };

  const body = document.body;
  const view = document.getElementById('view');
  const screen = document.getElementById('screen');
  const screenContext = screen.getContext('2d');
  const usage = document.getElementById('usage');
  const titleLine = document.getElementById('title-line');
  const messages = document.getElementById('messages');
  const keysText = document.getElementById('keys');
  const openFile = document.getElementById('open-file');
  const confirmClose = document.getElementById('confirm-close');
  const screenImage = screenContext.createImageData(screenWidth, screenHeight);
  // The even scaling's first step: each pixel enlarged a whole number of
  // times, nearest-neighbour, so that every pixel is as wide as every other;
  // the browser's smoothing then brings it to the page's size.
  const enlarged = document.createElement('canvas');

  // The picture the program has open: its name, the browser's handle when
  // the page may write to the file, and otherwise its bytes as chosen.
  let picture = null;
  let serial = 0;
  let edited = false;
  let running = false;
  const inputs = [];
  let waiter = null;
  let quillmar = null;
  const frameTimes = [];
  const keyToFrame = [];
  let keyAt = null;

  // The DOM's key codes, by the USB HID usage of the key they name.
  const usages = {};
  'abcdefghijklmnopqrstuvwxyz'.split('').forEach((letter, i) => { usages['Key' + letter.toUpperCase()] = 0x04 + i; });
  '1234567890'.split('').forEach((digit, i) => { usages['Digit' + digit] = 0x1E + i; });
  Object.assign(usages, {
    Enter: 0x28, Escape: 0x29, Backspace: 0x2A, Tab: 0x2B, Space: 0x2C, Minus: 0x2D, Equal: 0x2E,
    BracketLeft: 0x2F, BracketRight: 0x30, Backslash: 0x31, Semicolon: 0x33, Quote: 0x34, Backquote: 0x35,
    Comma: 0x36, Period: 0x37, Slash: 0x38, Insert: 0x49, Home: 0x4A, PageUp: 0x4B, Delete: 0x4C, End: 0x4D,
    PageDown: 0x4E, ArrowRight: 0x4F, ArrowLeft: 0x50, ArrowDown: 0x51, ArrowUp: 0x52, NumpadDivide: 0x54,
    NumpadMultiply: 0x55, NumpadSubtract: 0x56, NumpadAdd: 0x57, NumpadEnter: 0x58, Numpad1: 0x59, Numpad2: 0x5A,
    Numpad3: 0x5B, Numpad4: 0x5C, Numpad5: 0x5D, Numpad6: 0x5E, Numpad7: 0x5F, Numpad8: 0x60, Numpad9: 0x61,
    Numpad0: 0x62, NumpadDecimal: 0x63, IntlBackslash: 0x64,
  });
  for (let n = 1; n <= 12; ++n) usages['F' + n] = 0x39 + n;

  function errnoOf(error) {
    switch (error && error.name) {
      case 'NotFoundError': return errno.ENOENT;
      case 'NotAllowedError': case 'SecurityError': return errno.EACCES;
      case 'NoModificationAllowedError': return errno.EBUSY;
      case 'QuotaExceededError': return errno.ENOSPC;
      default: return errno.EIO;
    }
  }

  function liveFile() {
    return picture.handle ? picture.handle.getFile() : Promise.resolve(null);
  }

  // What the program's files ask of the page (src/web/page_calls.h).
  const page = {
    async open(forWriting) {
      try {
        if (picture.handle) {
          await picture.handle.getFile();
          if (forWriting) {
            const options = { mode: 'readwrite' };
            let permission = await picture.handle.queryPermission(options);
            if (permission === 'prompt') permission = await picture.handle.requestPermission(options);
            if (permission !== 'granted') return -errno.EACCES;
          }
        }
        return 0;
      } catch (error) {
        return -errnoOf(error);
      }
    },
    async identify() {
      try {
        const file = await liveFile();
        if (file) return { size: file.size, modified: file.lastModified };
        return { size: picture.bytes.length, modified: picture.modified };
      } catch (error) {
        return { error: errnoOf(error) };
      }
    },
    async read(position, count) {
      try {
        const file = await liveFile();
        if (file) return { bytes: new Uint8Array(await file.slice(position, position + count).arrayBuffer()) };
        return { bytes: picture.bytes.subarray(Math.min(position, picture.bytes.length),
                                               Math.min(position + count, picture.bytes.length)) };
      } catch (error) {
        return { error: errnoOf(error) };
      }
    },
    async write(position, bytes) {
      try {
        if (picture.handle) {
          // The browser writes into a copy of the file and puts it in the
          // file's place at the close: the save lands whole or not at all.
          const writable = await picture.handle.createWritable({ keepExistingData: true });
          try {
            await writable.write({ type: 'write', position, data: bytes });
            await writable.close();
          } catch (error) {
            await writable.abort().catch(() => {});
            throw error;
          }
          return bytes.length;
        }
        const end = position + bytes.length;
        if (end > picture.bytes.length) {
          const longer = new Uint8Array(end);
          longer.set(picture.bytes);
          picture.bytes = longer;
        }
        picture.bytes.set(bytes, position);
        picture.unsent = true;
        return bytes.length;
      } catch (error) {
        return -errnoOf(error);
      }
    },
    commit() {
      // A picture the page may not write to is saved as a download of the
      // whole file, under its own name.
      if (!picture.handle && picture.unsent) {
        picture.unsent = false;
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([picture.bytes], { type: 'image/x-pcx' }));
        link.download = picture.name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      }
      return 0;
    },
    showFrame(rgba) {
      screenImage.data.set(rgba);
      screenContext.putImageData(screenImage, 0, 0);
      paintView();
      screen.dataset.frames = String(Number(screen.dataset.frames) + 1);
      // When each frame was painted, and how long after the key it answers,
      // for the measures of the page's speed (bench/compare).
      const now = performance.now();
      frameTimes.push(now);
      if (keyAt !== null) {
        keyToFrame.push(now - keyAt);
        keyAt = null;
      }
    },
    waitInput() {
      if (inputs.length > 0) return Promise.resolve(inputs.shift());
      screen.dataset.waiting = '1';
      return new Promise((resolve) => { waiter = resolve; });
    },
    pictureMode(on) {
      if (on) body.dataset.state = 'picture';
      layOut();
    },
    status(title, isEdited) {
      edited = isEdited;
      document.title = title;
      titleLine.textContent = title;
    },
    message(text, kind) {
      if (kind === 2) {
        keysText.textContent = text;
        keysText.hidden = !keysText.hidden;
        return;
      }
      const line = document.createElement('div');
      line.className = kind === 0 ? 'error' : 'told';
      line.textContent = text;
      messages.appendChild(line);
    },
  };

  function give(input) {
    if (waiter) {
      const resolve = waiter;
      waiter = null;
      screen.dataset.waiting = '0';
      resolve(input);
    } else {
      inputs.push(input);
    }
  }

  // The view: the screen at 4:3 (the EGA's 640x350 on a 4:3 monitor), as
  // large as the page's area lets it be.
  function layOut() {
    const stage = view.parentElement.getBoundingClientRect();
    let width = stage.width;
    let height = width * 3 / 4;
    if (height > stage.height) {
      height = stage.height;
      width = height * 4 / 3;
    }
    width = Math.max(1, Math.floor(width));
    height = Math.max(1, Math.floor(height));
    view.style.width = width + 'px';
    view.style.height = height + 'px';
    const ratio = window.devicePixelRatio || 1;
    view.width = Math.max(1, Math.round(width * ratio));
    view.height = Math.max(1, Math.round(height * ratio));
    paintView();
  }

  function paintView() {
    const across = Math.max(1, Math.ceil(view.width / screenWidth));
    const down = Math.max(1, Math.ceil(view.height / screenHeight));
    if (enlarged.width !== screenWidth * across || enlarged.height !== screenHeight * down) {
      enlarged.width = screenWidth * across;
      enlarged.height = screenHeight * down;
    }
    const enlargedContext = enlarged.getContext('2d');
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(screen, 0, 0, enlarged.width, enlarged.height);
    const viewContext = view.getContext('2d');
    viewContext.imageSmoothingEnabled = true;
    viewContext.imageSmoothingQuality = 'high';
    viewContext.drawImage(enlarged, 0, 0, view.width, view.height);
  }

  function showOpenScreen() {
    body.dataset.state = 'open';
    document.title = 'QUILLMAR';
    titleLine.textContent = '';
    usage.textContent = usageText;
    keysText.hidden = true;
  }

  async function runPicture(chosen) {
    if (running) {
      page.message('Close ' + picture.name + ' first (Enter or Esc): QUILLMAR opens one picture at a time.', 1);
      return;
    }
    running = true;
    picture = chosen;
    picture.serial = ++serial;
    edited = false;
    inputs.length = 0;
    messages.textContent = '';
    body.dataset.state = 'busy';
    layOut();
    performance.mark('quillmar-picture-opened');
    try {
      await quillmar.ccall('quillmar_open_picture', 'number', ['string', 'number'], [picture.name, picture.serial],
                           { async: true });
    } catch (error) {
      // The program itself stopped (a fault of its own, or the browser's):
      // said as its other errors are, and the file is as it was last saved.
      page.message('quillmar: the program stopped while ' + picture.name + ' was open: ' + error.message, 0);
    } finally {
      running = false;
      picture = null;
      showOpenScreen();
      // How many pictures were opened and closed again, for the tests.
      body.dataset.runs = String(Number(body.dataset.runs || 0) + 1);
    }
  }

  async function openChosenFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    await runPicture({ name: file.name, handle: null, bytes, modified: file.lastModified, unsent: false });
  }

  async function openHandle(handle) {
    await runPicture({ name: handle.name, handle, bytes: null, modified: 0, unsent: false });
  }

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
    await openHandle(handles[0]);
  }

  function keyEvent(event) {
    const usage = usages[event.code];
    if (usage === undefined) return null;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                      (event.metaKey ? 8 : 0) | (event.getModifierState('NumLock') ? 16 : 0);
    const typed = event.key.length === 1 ? event.key.charCodeAt(0) : 0;
    // What the key types unshifted: the letter keys' own letter; else the
    // character when Shift is not held.
    let layout = 0;
    if (event.key.length === 1) {
      const lower = event.key.toLowerCase();
      if (lower !== event.key.toUpperCase() || !event.shiftKey) layout = lower.charCodeAt(0);
    }
    return [1, usage, modifiers, layout, typed];
  }

  function askBeforeClosing() {
    document.getElementById('confirm-text').textContent =
      'The palette differs from the file\u2019s. Save it into ' + picture.name + ' first?';
    confirmClose.showModal();
  }

  document.getElementById('confirm-save').addEventListener('click', () => {
    confirmClose.close();
    give([1, 0x28, 0, 0, 13]);
  });
  document.getElementById('confirm-discard').addEventListener('click', () => {
    confirmClose.close();
    give([1, 0x29, 0, 0, 27]);
  });
  document.getElementById('confirm-cancel').addEventListener('click', () => confirmClose.close());

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  document.addEventListener('keydown', (event) => {
    if (event.code === 'F11' || (event.altKey && event.code === 'Enter')) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (body.dataset.state !== 'picture' || confirmClose.open) return;
    const input = keyEvent(event);
    if (!input) return;
    event.preventDefault();
    keyAt = event.timeStamp;
    if (input[1] === 0x29 && !event.shiftKey && !event.ctrlKey && !event.altKey && edited) {
      askBeforeClosing();
      return;
    }
    give(input);
  });

  view.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || body.dataset.state !== 'picture') return;
    const box = view.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * screenWidth / box.width);
    const y = Math.floor((event.clientY - box.top) * screenHeight / box.height);
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return;
    event.preventDefault();
    view.focus();
    give([2, x, y, 0, 0]);
  });

  document.getElementById('open-button').addEventListener('click', () => { chooseAndOpen(); });
  document.getElementById('fullscreen-button').addEventListener('click', toggleFullscreen);
  openFile.addEventListener('change', () => {
    const file = openFile.files[0];
    openFile.value = '';
    if (file) openChosenFile(file);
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
        await openHandle(handle);
        return;
      }
    }
    const file = event.dataTransfer.files[0];
    if (file) await openChosenFile(file);
  });
  window.addEventListener('resize', layOut);
  requestAnimationFrame(layOut);

  // For tests and for pages that embed this one: open a file by its handle;
  // the times of the frames painted, and of each key to its frame.
  window.quillmarOpenHandle = openHandle;
  window.quillmarFrameTimes = frameTimes;
  window.quillmarKeyToFrame = keyToFrame;

  async function openNamedPicture() {
    if (!namedPicture) return;
    if (!namedPictureFetch) {
      page.message('quillmar: cannot open ' + namedPicture + ': only a picture beside the page can be named here', 0);
      return;
    }
    try {
      const response = await namedPictureFetch;
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      const bytes = new Uint8Array(await response.arrayBuffer());
      const modified = Date.parse(response.headers.get('Last-Modified') || '') || 0;
      await runPicture({ name: namedPicture, handle: null, bytes, modified, unsent: false });
    } catch (error) {
      page.message('quillmar: cannot open ' + namedPicture + ': ' + error.message, 0);
    }
  }

  Object.assign(pageCalls, page);
  programReady.then(async (module) => {
    quillmar = module;
    performance.mark('quillmar-program-ready');
    // A picture named in the address comes first; the open screen's text is
    // made when it is first shown.
    await openNamedPicture();
    collectingUsage = true;
    await quillmar.ccall('quillmar_show_usage', 'number', [], [], { async: true });
    collectingUsage = false;
    if (!running) showOpenScreen();
  });
}());
