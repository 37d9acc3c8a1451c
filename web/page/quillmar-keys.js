// The keyboard as the program sees it: each key by where it is on the
// keyboard (its USB HID usage, as the desktop's SDL scancodes number them),
// the modifiers held and the character typed, so that the program's shared
// key table (src/front_ends/key_press.h) gives the BIOS's code for it as in
// the window. Only the keys the editor answers are taken from the browser:
// the rest (reload, find, zoom, back, its tools) stay the browser's.
'use strict';

const QuillmarKeys = (() => {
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

  const shift = 1;
  const control = 2;
  const alternate = 4;
  const superKey = 8;
  const numLock = 16;

  // What the editor answers with neither Ctrl nor Alt: the cursor's keys,
  // the scrolling keys, Space, undo, compare, save and quit, F1.
  const plainKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End',
                             'Space', 'Backspace', 'Tab', 'Enter', 'NumpadEnter', 'Escape', 'F1']);
  // The keypad's, which are those cursor keys without Num Lock and digits
  // with it.
  const keypadCursorKeys = new Set(['Numpad1', 'Numpad2', 'Numpad3', 'Numpad4', 'Numpad6', 'Numpad7', 'Numpad8',
                                    'Numpad9']);
  // The characters it answers, by what the key types in the person's
  // layout: the hex digits of a typed value, G and H.
  const editorCharacters = /^[0-9A-Ha-h]$/;
  // With Ctrl: undo, redo, save, copy and paste (by the letter the layout
  // gives the key, as the desktop takes them), Ctrl+[, which DOS takes as
  // Esc, and the scrolling keys (the keypad's too).
  const controlLetters = new Set(['z', 'y', 's', 'c', 'v']);
  const controlKeys = new Set(['BracketLeft', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'Numpad8',
                               'Numpad2', 'Numpad4', 'Numpad6', 'Numpad7']);

  // The Latin letter a key with Ctrl stands for: the one it types in the
  // person's layout, or in a layout without Latin letters the US key at
  // its place.
  function controlLetterOf(event) {
    const key = event.key || '';
    if (/^[A-Za-z]$/.test(key)) return key.toLowerCase();
    const place = /^Key([A-Z])$/.exec(event.code || '');
    return place ? place[1].toLowerCase() : '';
  }

  function modifiersOf(event) {
    return (event.shiftKey ? shift : 0) | (event.ctrlKey ? control : 0) | (event.altKey ? alternate : 0) |
           (event.metaKey ? superKey : 0) | (event.getModifierState && event.getModifierState('NumLock') ? numLock : 0);
  }

  // The program's input for a key event: [1, usage, modifiers, layout
  // character, typed character], or null for a key it has no code for.
  function inputOf(event) {
    const usage = usages[event.code];
    if (usage === undefined) return null;
    const key = event.key || '';
    const typed = key.length === 1 ? key.charCodeAt(0) : 0;
    // What the key types unshifted: the letter keys' own letter; else the
    // character when Shift is not held.
    let layout = 0;
    if (key.length === 1) {
      const lower = key.toLowerCase();
      if (lower !== key.toUpperCase() || !event.shiftKey) layout = lower.charCodeAt(0);
    }
    return [1, usage, modifiersOf(event), layout, typed];
  }

  function editorTakes(event) {
    if (event.metaKey || event.altKey) return false;
    if (event.ctrlKey) return controlKeys.has(event.code) || controlLetters.has(controlLetterOf(event));
    // Shift+Tab is left to the browser, to walk back through the buttons.
    if (event.code === 'Tab') return !event.shiftKey;
    const numLock = event.getModifierState && event.getModifierState('NumLock');
    if (keypadCursorKeys.has(event.code) && !numLock) return true;
    return plainKeys.has(event.code) || editorCharacters.test(event.key || '');
  }

  // Ctrl+V is the browser's to carry out: its paste brings the clipboard's
  // text to the page, which hands it over with the key.
  function isPaste(event) {
    return event.ctrlKey && !event.altKey && !event.metaKey && controlLetterOf(event) === 'v';
  }

  function isFullscreenKey(event) {
    if (event.ctrlKey || event.metaKey || event.shiftKey) return false;
    if (event.code === 'F11') return !event.altKey;
    return event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter');
  }

  function isEscape(event) {
    return (event.code === 'Escape' && !event.ctrlKey) || (event.code === 'BracketLeft' && event.ctrlKey);
  }

  // The inputs the page's buttons stand for, as a key of the same name
  // would give them.
  const letter = (name) => name.charCodeAt(0);
  const presses = {
    save: [1, usages.KeyS, control, letter('s'), letter('s')],
    undo: [1, usages.KeyZ, control, letter('z'), letter('z')],
    redo: [1, usages.KeyY, control, letter('y'), letter('y')],
    compare: [1, usages.Tab, 0, 0, 9],
    keys: [1, usages.F1, 0, 0, 0],
    enter: [1, usages.Enter, 0, 0, 13],
    escape: [1, usages.Escape, 0, 0, 27],
    paste: [1, usages.KeyV, control, letter('v'), letter('v')],
  };

  return { usages, inputOf, editorTakes, isPaste, isFullscreenKey, isEscape, presses };
})();
