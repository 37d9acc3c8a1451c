// The PC BIOS video service (INT 10h) as the program uses it: set mode,
// select page, set and get the cursor, write character and attribute, and
// write string, in the mode 10h graphics screen of 80x25 cells of 8x14 pixels.
// The current mode is kept as the BIOS data area byte at 0040:0049 keeps it.
#pragma once

#include <array>
#include <cstdint>

#include "machine/ega_card.h"
#include "machine/fault.h"

namespace quillmar {

inline constexpr std::uint8_t text_mode_03h = 0x03;
inline constexpr std::uint8_t graphics_mode_10h = 0x10;
inline constexpr int text_rows = 25;
inline constexpr int text_columns = 80;
inline constexpr int cell_height = 14;

// Told when the screen changes between text and the mode 10h picture; the
// front end closes its window as the mode is left (it opens it with the
// first frame, at a wait for a key).
class ModeObserver {
public:
    virtual ~ModeObserver() = default;
    // The card is now in mode 10h. A fault means no screen can be shown; the
    // window learns that only when it opens, as screen_fault.
    virtual Fault entered_graphics_mode(const EgaCard&) { return {}; }
    // The card is about to leave mode 10h; its memory still holds the picture.
    virtual void leaving_graphics_mode(const EgaCard&) {}
};

struct CursorPosition {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    friend constexpr bool operator==(CursorPosition, CursorPosition) = default;
};

class BiosVideo {
public:
    explicit BiosVideo(EgaCard& card) : card_(card) {}

    void attach(ModeObserver* observer) { observer_ = observer; }

    // AH=00h: page 0, cursor at 0,0. Mode 10h programs the card and clears
    // the screen; any other mode stands for the text screen the program
    // started from. The observer hears of every entry to and exit from 10h.
    Fault set_mode(std::uint8_t mode);
    // AH=05h. Only page 0 exists here.
    void select_page(std::uint8_t page) { active_page_ = page; }
    std::uint8_t active_page() const { return active_page_; }
    // The byte at 0040:0049.
    std::uint8_t current_mode() const { return current_mode_; }

    // AH=02h and AH=03h, page 0.
    void set_cursor(CursorPosition position) { cursor_ = position; }
    CursorPosition get_cursor() const { return cursor_; }

    // AH=09h, CX=1, at the cursor, which does not move. Attribute bit 7 clear:
    // the whole cell is written, the glyph in colour (attribute & 0Fh), the
    // rest 0. Bit 7 set: the glyph's pixels are combined by exclusive-or with
    // the colour, the others are left. All four planes, whatever the Map Mask.
    void write_character(std::uint8_t character, std::uint8_t attribute);

    // AH=13h, AL=0: line feed goes one row down, backspace one column left
    // (not past column 0), carriage return to column 0; other characters are
    // written as above and advance one column, past column 79 to the next
    // row. Cells off the screen draw nothing; the cursor does not move.
    void write_string(CursorPosition start, std::uint8_t attribute,
                      const std::uint8_t* text, std::uint16_t length);

private:
    void draw_glyph(CursorPosition cell, std::uint8_t character, std::uint8_t attribute);

    // What each text cell was last given by put: the program draws its grid
    // again before every key, and a cell that is asked for the glyph it
    // already shows, with nothing written over it since, is left as it is.
    struct PutGlyph {
        bool known = false;
        std::uint8_t character = 0;
        std::uint8_t attribute = 0;
        std::uint32_t other_writes = 0;   // the memory's count just after
    };

    EgaCard& card_;
    std::array<PutGlyph, text_rows * text_columns> put_glyphs_{};
    ModeObserver* observer_ = nullptr;
    std::uint8_t current_mode_ = text_mode_03h;
    std::uint8_t active_page_ = 0;
    CursorPosition cursor_;
};

}  // namespace quillmar
