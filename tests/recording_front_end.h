// A headless front end that types the given keys, then Esc, and keeps what
// the screen showed at every wait: each pixel's colour number and the 16
// palette registers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/ega_card.h"
#include "machine/front_end.h"
#include "machine/rgb.h"

namespace quillmar::testing {

struct Snapshot {
    std::vector<std::uint8_t> colours;   // screen_width x screen_height
    std::array<std::uint8_t, 16> palette{};

    std::uint8_t colour(int x, int y) const {
        return colours[static_cast<std::size_t>(y * screen_width + x)];
    }
    Rgb rgb(int x, int y) const { return palette_rgb(palette[colour(x, y)]); }
};

inline Snapshot snapshot_of(const EgaCard& card) {
    Snapshot snapshot;
    snapshot.colours.resize(static_cast<std::size_t>(screen_width * screen_height));
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            snapshot.colours[static_cast<std::size_t>(y * screen_width + x)] = card.pixel_colour(x, y);
        }
    }
    snapshot.palette = card.attribute.palette;
    return snapshot;
}

// It reads the colour numbers from the card itself, which the harness hands
// it once the PC is made: a frame holds only their colours.
class RecordingFrontEnd : public FrontEnd {
public:
    explicit RecordingFrontEnd(std::vector<KeyCode> keys) : keys_(std::move(keys)) {}

    void watch(const EgaCard& card) { card_ = &card; }

    KeyCode wait_key(const ScreenFrame&) override {
        if (card_ != nullptr) snapshots.push_back(snapshot_of(*card_));
        return next_ < keys_.size() ? keys_[next_++] : keys::esc;
    }

    std::vector<Snapshot> snapshots;

protected:
    const EgaCard* card_ = nullptr;

private:
    std::vector<KeyCode> keys_;
    std::size_t next_ = 0;
};

}  // namespace quillmar::testing
