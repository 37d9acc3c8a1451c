// The screen on the page: the program's 640x350 frames, shown at 4:3 (the
// EGA's 640x350 on a 4:3 monitor) as large as the stage lets them be, with
// even pixels; and, where fingers or a small screen make a cell of the grid
// too small to hit, the grid's corner of the same screen enlarged beside or
// under it, where a tap lands on the bit it shows.
'use strict';

const QuillmarView = (() => {
  const screenWidth = 640;
  const screenHeight = 350;
  // The grid's corner of the screen (src/editor/palette_grid.cpp): its
  // heading, the register letters a to p, the bit letters and the 16 x 6
  // cells, in 8x14 character cells from column 61, row 1, 18 wide and 8 high.
  const grid = { x: 61 * 8, y: 14, width: 18 * 8, height: 8 * 14 };
  // A screen pixel on a 4:3 monitor is 1.37 times as high as it is wide.
  const pixelAspect = (screenWidth / 4) / (screenHeight / 3);
  const gridAspect = grid.width / (grid.height * pixelAspect);
  // A grid cell is 8 screen pixels wide: under this many CSS pixels the
  // enlarged grid is shown, for a finger and for a mouse.
  const smallestCellForFinger = 24;
  const smallestCellForMouse = 8;
  const gap = 8;

  // `screen` is a 640x350 canvas that is never shown: the frames as they
  // came, which the view and the grid's enlargement are painted from.
  function create(stage, view, zoom, screen) {
    const screenContext = screen.getContext('2d');
    const screenImage = screenContext.createImageData(screenWidth, screenHeight);
    const coarsePointer = window.matchMedia ? window.matchMedia('(pointer: coarse)') : { matches: false };
    let framesShown = 0;
    let editing = false;

    // The view's canvas is a whole number of screen pixels across and down
    // for each of its own, at least as many as the box shows, so that one
    // nearest-pixel pass makes every pixel as wide as every other; the
    // browser's smoothing then brings the canvas down to its box.
    function placeView(left, top, width, height) {
      place(view, left, top, width, height, (across, down) => [
        screenWidth * Math.max(1, Math.ceil(across / screenWidth)),
        screenHeight * Math.max(1, Math.ceil(down / screenHeight))]);
    }

    function place(canvas, left, top, width, height, resolution = (across, down) => [across, down]) {
      width = Math.max(1, Math.floor(width));
      height = Math.max(1, Math.floor(height));
      canvas.style.left = Math.floor(left) + 'px';
      canvas.style.top = Math.floor(top) + 'px';
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      const ratio = window.devicePixelRatio || 1;
      const [pixelsWide, pixelsHigh] = resolution(Math.max(1, Math.round(width * ratio)),
                                                  Math.max(1, Math.round(height * ratio)));
      if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
      if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
    }

    // The largest box of `aspect` (width / height) in width x height.
    function fit(width, height, aspect) {
      return width / height > aspect ? [height * aspect, height] : [width, width / aspect];
    }

    function layOut() {
      const box = stage.getBoundingClientRect();
      const width = Math.max(1, box.width);
      const height = Math.max(1, box.height);
      const [wholeWidth] = fit(width, height, 4 / 3);
      const cell = wholeWidth * 8 / screenWidth;
      const showZoom = editing && cell < (coarsePointer.matches ? smallestCellForFinger : smallestCellForMouse);
      zoom.hidden = !showZoom;
      if (!showZoom) {
        const [viewWidth, viewHeight] = fit(width, height, 4 / 3);
        placeView((width - viewWidth) / 2, (height - viewHeight) / 2, viewWidth, viewHeight);
      } else if (width >= height) {
        // Side by side, the grid given the most room it can use.
        const [zoomWidth, zoomHeight] = fit(Math.min(width * 0.5, width - gap - 1), height, gridAspect);
        const [viewWidth, viewHeight] = fit(width - zoomWidth - gap, height, 4 / 3);
        placeView(0, (height - viewHeight) / 2, viewWidth, viewHeight);
        place(zoom, width - zoomWidth, (height - zoomHeight) / 2, zoomWidth, zoomHeight);
      } else {
        const [zoomWidth, zoomHeight] = fit(width, Math.min(height * 0.6, height - gap - 1), gridAspect);
        const [viewWidth, viewHeight] = fit(width, height - zoomHeight - gap, 4 / 3);
        placeView((width - viewWidth) / 2, 0, viewWidth, viewHeight);
        place(zoom, (width - zoomWidth) / 2, height - zoomHeight, zoomWidth, zoomHeight);
      }
      paint();
    }

    function paint() {
      // Nothing is drawn before the first frame: the view is hidden until
      // then, and the first frame waits for no painting of an empty one.
      if (framesShown === 0) return;
      const viewContext = view.getContext('2d');
      viewContext.imageSmoothingEnabled = false;
      viewContext.drawImage(screen, 0, 0, view.width, view.height);
      if (!zoom.hidden) {
        const zoomContext = zoom.getContext('2d');
        zoomContext.imageSmoothingEnabled = false;
        zoomContext.drawImage(screen, grid.x, grid.y, grid.width, grid.height, 0, 0, zoom.width, zoom.height);
      }
    }

    function showFrame(rgba) {
      screenImage.data.set(rgba);
      screenContext.putImageData(screenImage, 0, 0);
      framesShown += 1;
      paint();
    }

    // The screen pixel under a point of the view or of the enlarged grid,
    // or null off them.
    function screenPointAt(canvas, clientX, clientY) {
      const box = canvas.getBoundingClientRect();
      const area = canvas === zoom ? grid : { x: 0, y: 0, width: screenWidth, height: screenHeight };
      const x = area.x + Math.floor((clientX - box.left) * area.width / box.width);
      const y = area.y + Math.floor((clientY - box.top) * area.height / box.height);
      if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height) return null;
      return [x, y];
    }

    function setEditing(on) {
      editing = on;
      layOut();
    }

    new ResizeObserver(layOut).observe(stage);
    if (coarsePointer.addEventListener) coarsePointer.addEventListener('change', layOut);

    return {
      showFrame, layOut, screenPointAt, setEditing,
    };
  }

  return { create, screenWidth, screenHeight, grid };
})();
