// Scan-out: the card's screen through its palette registers into a frame.
#pragma once

#include "machine/ega_card.h"
#include "machine/screen_frame.h"

namespace quillmar {

// Every pixel's colour number through the palette registers; a blank screen
// (Palette Address Source clear) is black.
void scan_out(const EgaCard& card, ScreenFrame& frame);

}  // namespace quillmar
