// The page's first script, appended to the program's loader (quillmar.js)
// and run before the page is parsed and laid out: the program's WebAssembly
// compiled and the picture named in the address fetched beside each other.
// The page's calls are filled in by quillmar-page.js before the program can
// make any (it runs only when the page starts it).

window.QuillmarStart = (() => {
  const calls = {};
  const output = { print() {}, printErr: (line) => console.error(line) };
  // A picture beside the page (index.html?open=NAME): a name of the page's
  // own folder, nothing that leads out of it.
  const besideThePage = (name) => name !== '' && name !== '.' && name !== '..' && !/[/\\\u0000-\u001F]/.test(name);
  const fromFile = window.location.protocol === 'file:';
  const named = new URLSearchParams(window.location.search).get('open');
  const namedFetch = named !== null && besideThePage(named) && !fromFile
    ? fetch(encodeURIComponent(named), { credentials: 'same-origin' }) : null;
  // Its failure is told when the page opens it.
  if (namedFetch) namedFetch.catch(() => {});

  const program = fromFile ? null : createQuillmar({
    page: calls, print: (line) => output.print(line), printErr: (line) => output.printErr(line),
  });
  // With a picture to open the open screen is not laid out first: its text
  // would cost the first frame a layout of its own.
  if (namedFetch) document.documentElement.classList.add('opening');
  return { calls, output, program, fromFile, named, namedFetch, besideThePage };
})();
