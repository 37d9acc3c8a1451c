// The picture's file as the program's file calls reach it (src/web/
// page_calls.h): through the browser's handle when the page may write to the
// file, and otherwise the bytes as chosen, whose save is a download of a
// copy. The browser's refusals cross to the program as the errno values of
// the program's own C library, which it hands over before any file call.
'use strict';

const QuillmarFiles = (() => {
  // Until the program hands its table over, every refusal is an EIO of
  // emscripten's C library; no file call comes before that.
  let errorNumbers = { '': 29 };

  function errnoOf(error) {
    const name = error && error.name;
    return Object.prototype.hasOwnProperty.call(errorNumbers, name) ? errorNumbers[name] : errorNumbers[''];
  }

  function refusal(name) {
    return { name };
  }

  // A picture as the page holds it: `sent` is what the person last has of
  // it outside the page (the bytes as opened, then as last downloaded).
  function fromBytes(name, bytes, modified) {
    return { name, handle: null, bytes, modified, sent: bytes.slice(), unsent: false, downloaded: false };
  }

  function fromHandle(handle) {
    return { name: handle.name, handle, bytes: null, modified: 0, sent: null, unsent: false, downloaded: false };
  }

  async function fromFile(file) {
    return fromBytes(file.name, new Uint8Array(await file.arrayBuffer()), file.lastModified);
  }

  // Write access to a handle: asked of the browser where it can be asked
  // (handles of the origin's own files in some browsers cannot, and are
  // writable).
  async function mayWrite(handle) {
    if (typeof handle.queryPermission !== 'function') return true;
    const options = { mode: 'readwrite' };
    let permission = await handle.queryPermission(options);
    if (permission === 'prompt' && typeof handle.requestPermission === 'function') {
      permission = await handle.requestPermission(options);
    }
    return permission === 'granted';
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function download(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/x-pcx' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The program's file calls on the picture `current()` gives; `told(what,
  // picture)` hears of each save that went (or did not go) to a download.
  function callsOn(current, told) {
    return {
      errorNumbersAre(table) { errorNumbers = table; },
      // Answered at once for a picture held in memory, and with a promise
      // through a handle.
      open(forWriting) {
        const picture = current();
        if (!picture.handle) return 0;
        return (async () => {
          try {
            await picture.handle.getFile();
            if (forWriting && !await mayWrite(picture.handle)) return -errnoOf(refusal('NotAllowedError'));
            return 0;
          } catch (error) {
            return -errnoOf(error);
          }
        })();
      },
      identify() {
        const picture = current();
        if (!picture.handle) return { size: picture.bytes.length, modified: picture.modified };
        return picture.handle.getFile().then((file) => ({ size: file.size, modified: file.lastModified }),
                                             (error) => ({ error: errnoOf(error) }));
      },
      read(position, count) {
        const picture = current();
        if (!picture.handle) {
          return { bytes: picture.bytes.subarray(Math.min(position, picture.bytes.length),
                                                 Math.min(position + count, picture.bytes.length)) };
        }
        return picture.handle.getFile()
          .then((file) => file.slice(position, position + count).arrayBuffer())
          .then((bytes) => ({ bytes: new Uint8Array(bytes) }), (error) => ({ error: errnoOf(error) }));
      },
      write(position, bytes) {
        const picture = current();
        if (picture.handle) {
          return (async () => {
            try {
              // The browser writes into a copy of the file and puts it in
              // the file's place at the close: the save lands whole or not
              // at all.
              const writable = await picture.handle.createWritable({ keepExistingData: true });
              try {
                await writable.write({ type: 'write', position, data: bytes });
                await writable.close();
              } catch (error) {
                await writable.abort().catch(() => {});
                throw error;
              }
              return bytes.length;
            } catch (error) {
              return -errnoOf(error);
            }
          })();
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
      },
      commit() {
        // A picture the page may not write to is saved as a download of the
        // whole file under its own name; only when it differs from what the
        // person already has, so that saves do not pile up copies.
        const picture = current();
        if (picture.handle || !picture.unsent) return 0;
        picture.unsent = false;
        if (sameBytes(picture.bytes, picture.sent)) {
          told('unchanged', picture);
          return 0;
        }
        download(picture.name, picture.bytes);
        picture.sent = picture.bytes.slice();
        picture.downloaded = true;
        told('downloaded', picture);
        return 0;
      },
    };
  }

  return { fromBytes, fromHandle, fromFile, callsOn };
})();
