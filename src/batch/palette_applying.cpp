#include "batch/palette_applying.h"

#include "batch/batch_output.h"
#include "driver/error_line.h"
#include "driver/picture_opening.h"
#include "picture/palette.h"
#include "picture/picture_header.h"

namespace quillmar {

namespace {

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
            const std::uint8_t in_file = colormap[3 * i + c];
            if (saved_component(in_file, levels[c]) != in_file) ++change.bytes;
        }
    }
    return change;
}

void add_count(PaletteTextBuffer& out, int count, const char* one, const char* more) {
    out.append_number(static_cast<unsigned>(count));
    out.append(count == 1 ? one : more);
}

void add_line(PaletteTextBuffer& out, const char* name, const char* what) {
    out.append_printable(name);
    out.append(": ");
    out.append(what);
    out.append("\n");
}

// "NAME: 3 registers changed, 5 bytes written", or with --dry-run "NAME:
// would change 3 registers, 5 bytes".
enum class Tense { done, would };
void add_change_line(PaletteTextBuffer& out, const char* name, const Change& change, Tense tense) {
    out.append_printable(name);
    if (tense == Tense::would) {
        out.append(": would change ");
        add_count(out, change.registers, " register, ", " registers, ");
        add_count(out, change.bytes, " byte\n", " bytes\n");
    } else {
        out.append(": ");
        add_count(out, change.registers, " register changed, ", " registers changed, ");
        add_count(out, change.bytes, " byte written\n", " bytes written\n");
    }
}

// One picture; false, with its line in `error`, when it failed.
bool apply_to(Program& program, const PaletteToSet& palette, bool dry_run, const char* typed, SeenFiles& seen,
              PaletteTextBuffer& out, ErrorLine& error) {
    const FileAccess access = dry_run ? FileAccess::read_only : FileAccess::read_write;
    if (!open_named_picture(program, typed, access, error)) return false;
    PictureFile& file = program.file;
    const char* name = program.file_name.data();
    if (seen.seen_before(file.file_identity)) {
        (void)close_picture_file(file);
        return true;   // written already, under another name or the same
    }

    bool done = false;
    if (read_editable_header(program, error)) {
        const PictureHeader header(program.stream.read_buffer);
        PaletteTable now{};
        read_palette_table(header, now);
        PaletteTable wanted = now;
        for (int i = 0; i < palette.count; ++i) wanted[static_cast<std::size_t>(i)] = palette.values[static_cast<std::size_t>(i)];
        const Change change = change_of(header, now, wanted);
        if (change.bytes == 0) {
            add_line(out, name, "already has this palette");
            done = true;
        } else if (dry_run) {
            add_change_line(out, name, change, Tense::would);
            done = true;
        } else if (const Fault fault =
                       write_back_palette(wanted, program.stream.read_buffer, file, AfterSave::file_closes)) {
            error.set_fault("could not save the palette to", name, fault);
        } else {
            add_change_line(out, name, change, Tense::done);
            done = true;
        }
    }
    const Fault closed = close_picture_file(file);
    if (done && closed && !dry_run) {
        error.set_fault("could not save the palette to", name, closed);
        return false;
    }
    return done;
}

}  // namespace

int apply_palette(Program& program, const PaletteToSet& palette, bool dry_run, std::span<const char* const> names,
                  std::span<SeenSlot> seen_slots) {
    int exit_code = 0;
    SeenFiles seen(seen_slots);
    PaletteTextBuffer out;
    ErrorLine error;
    for (const char* name : names) {
        if (!apply_to(program, palette, dry_run, name, seen, out, error)) {
            if (!send_output(program.dos, out)) return 1;
            program.dos.report_error(error.text());
            exit_code = 1;
        }
        if (!make_room(program.dos, out)) return 1;
    }
    if (!send_output(program.dos, out)) return 1;
    return exit_code;
}

}  // namespace quillmar
