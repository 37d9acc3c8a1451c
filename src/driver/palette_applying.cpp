/*
 * Puts a set of colours into the header palette of each named picture, or in a dry run only tells
 * what would change. The names pass one after another through the one file, name buffer and stream
 * that the program holds, so each picture is closed before the next is opened. For each, the
 * header is read, the wanted table is laid over the one in the file, and the count of differing
 * bytes decides whether anything is written. Failures come back as a line of text to the outer
 * loop, which reports it and goes on to the next name.
 */
#include "driver/palette_applying.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/error_line.h"
#include "driver/picture_opening.h"
#include "machine/printable_text.h"
#include "picture/first_read.h"
#include "picture/palette.h"
#include "picture/picture_format.h"
#include "picture/picture_header.h"

namespace quillmar {

namespace {

// The two counts are made separately: one compares palette values, the other single bytes of the
// file, so one changed register can stand for up to three changed bytes.
struct Change {
    int registers = 0;
    int bytes = 0;
};

// What the save would do: the registers whose value changes, and the bytes
// of the colour map the lossless rule rewrites.
Change change_of(const PictureHeader& header, const PaletteTable& now, const PaletteTable& wanted) {
    Change change;
    const std::uint8_t* colormap = header.Colormap();
    for (std::size_t i = 0; i < colormap_entries; ++i) {
        if (now[i] != wanted[i]) ++change.registers;
        const ColormapEntry entry = palette_to_colormap(wanted[i]);
        const std::uint8_t levels[3] = {entry.red, entry.green, entry.blue};
        for (std::size_t c = 0; c < 3; ++c) {
            // Three bytes to an entry, red, green, blue: the green of entry 5 is byte 3 * 5 + 1 =
            // 16.
            const std::uint8_t in_file = colormap[3 * i + c];
            // The file's own byte goes into the rule along with the new level, and a byte is
            // counted only when the result differs from it.
            if (saved_component(in_file, levels[c]) != in_file) ++change.bytes;
        }
    }
    return change;
}

const char* plural(int count, const char* one, const char* more) { return count == 1 ? one : more; }

void print_line(DosServices& dos, const char* name, const char* what) {
    std::array<char, 4 * file_name_size + 128> line{};
    std::size_t length = append_printable(line, 0, name);
    const std::size_t room = line.size() - length;
    // snprintf gives the length the whole text needs, not what it stored. With 20 bytes of room
    // and a text of 30, it stores 19 and a NUL, and the length must grow by 19, not 30.
    const int added = std::snprintf(line.data() + length, room, ": %s\n", what);
    if (added > 0) length += std::min(static_cast<std::size_t>(added), room - 1);
    (void)dos.write_output(line.data(), length);
}

// One picture; false, with its line in `error`, when it failed.
bool apply_to(Program& program, const PaletteToSet& palette, bool dry_run, const char* typed,
              std::span<FileIdentity> seen, std::size_t& seen_count, ErrorLine& error) {
    // Tested before the copy, which checks no bounds. The NUL needs a place too, so 4,095 bytes
    // fit and 4,096 are refused.
    if (std::strlen(typed) >= program.file_name.size()) {
        error.set_fault("cannot open", typed, Fault::from_errno(ENAMETOOLONG));
        return false;
    }
    std::strcpy(program.file_name.data(), typed);
    const FileAccess access = dry_run ? FileAccess::read_only : FileAccess::read_write;
    if (!open_picture_file(program, error, access)) return false;
    PictureFile& file = program.file;
    const char* name = program.file_name.data();
    // The identity is known only once the file is open, so a repeat is found here and not by
    // comparing names. It is closed again without a line of output.
    for (std::size_t i = 0; i < seen_count; ++i) {
        if (seen[i].same_file(file.file_identity)) {
            (void)close_picture_file(file);
            return true;   // written already, under another name or the same
        }
    }
    // A full list stops the recording, not the work: catching every repeat needs a place for every
    // different file.
    if (seen_count < seen.size()) seen[seen_count++] = file.file_identity;

    bool done = false;
    const FirstRead first = read_first_block(file, program.stream);
    if (first.fault) {
        error.set_fault("could not read", name, first.fault);
    } else if (first.shorter_than_header) {
        error.set("cannot open", name, "the file is shorter than the 128-byte picture header");
    } else {
        const PictureHeader header(program.stream.read_buffer);
        const PictureFormat format = identify_picture(header);
        if (!format.editable()) {
            error.set("cannot open", name, format.refusal.data());
        } else {
            PaletteTable now{};
            read_palette_table(header, now);
            // Registers past the given count keep the file's values: with a count of 4, registers
            // 0 to 3 are replaced and the rest stay. The count must not exceed the table's size.
            PaletteTable wanted = now;
            for (int i = 0; i < palette.count; ++i) wanted[static_cast<std::size_t>(i)] = palette.values[static_cast<std::size_t>(i)];
            const Change change = change_of(header, now, wanted);
            char what[96];
            // Bytes decide, not registers, and before the dry run is looked at, so both modes give
            // the same answer for a picture that needs no write.
            if (change.bytes == 0) {
                print_line(program.dos, name, "already has this palette");
                done = true;
            } else if (dry_run) {
                std::snprintf(what, sizeof what, "would change %d %s, %d %s", change.registers,
                              plural(change.registers, "register", "registers"), change.bytes,
                              plural(change.bytes, "byte", "bytes"));
                print_line(program.dos, name, what);
                done = true;
            } else if (const Fault fault = write_back_palette(wanted, program.stream.read_buffer, file)) {
                error.set_fault("could not save the palette to", name, fault);
            } else {
                std::snprintf(what, sizeof what, "%d %s changed, %d %s written", change.registers,
                              plural(change.registers, "register", "registers"), change.bytes,
                              plural(change.bytes, "byte", "bytes"));
                print_line(program.dos, name, what);
                done = true;
            }
        }
    }
    const Fault closed = close_picture_file(file);
    // After an earlier failure the line already gives the cause and is kept; a dry run has written
    // nothing that a failed close could lose.
    if (done && closed && !dry_run) {
        error.set_fault("could not save the palette to", name, closed);
        return false;
    }
    return done;
}

}  // namespace

// One failed picture does not stop the others, but the exit code stays 1 from then on. The count
// of seen files lives across the names, so that repeats are found.
int apply_palette(Program& program, const PaletteToSet& palette, bool dry_run, std::span<const char* const> names,
                  std::span<FileIdentity> seen) {
    int exit_code = 0;
    std::size_t seen_count = 0;
    for (const char* name : names) {
        ErrorLine error;
        if (!apply_to(program, palette, dry_run, name, seen, seen_count, error)) {
            program.dos.report_error(error.text());
            exit_code = 1;
        }
    }
    return exit_code;
}

}  // namespace quillmar
