// The least a page can do to show a 640x350 picture: one frame of pixels
// put into a canvas, and the time it was put, for the page's first frame to
// be measured against (bench/page_first_frame.js).
'use strict';

(function () {
  const context = document.getElementById('screen').getContext('2d');
  const frame = context.createImageData(640, 350);
  // Opaque blue: a frame of nothing but transparent black would be one the
  // browser has no need to draw.
  for (let at = 0; at < frame.data.length; at += 4) {
    frame.data[at + 2] = 0xAA;
    frame.data[at + 3] = 0xFF;
  }
  context.putImageData(frame, 0, 0);
  window.bareFrameTime = performance.now();
}());
