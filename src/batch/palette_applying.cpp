#include "batch/palette_applying.h"

#include "batch/batch_output.h"
#include "driver/error_line.h"
#include "driver/picture_opening.h"
#include "picture/palette.h"
#include "picture/picture_header.h"
#include "machine/rgb.h"

namespace quillmar {

namespace {

struct Change {
    int registers = 0;
    int bytes = 0;
};

// What the save would do: the registers whose value changes, and the bytes
// of the colour map the lossless rule rewrites, from the very bytes the save
// works out. Both counts are loops over bytes alike, which the compiler does
// many at a time.
Change change_of(const PictureHeader& header, const PaletteTable& now, const PaletteTable& wanted) {
    Change change;
    const std::uint8_t* colormap = header.Colormap();
    const std::array<std::uint8_t, colormap_size> saved = saved_colormap(wanted, colormap);
    for (std::size_t i = 0; i < colormap_entries; ++i) change.registers += now[i] != wanted[i] ? 1 : 0;
    for (std::size_t i = 0; i < colormap_size; ++i) change.bytes += saved[i] != colormap[i] ? 1 : 0;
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

// "NAME: c 02h #00AA00 -> 14h #AA5500" for each register the palette
// changes; false when standard output could not take them. Each line may
// hold a long name, so room is made line by line.
bool add_register_lines(DosServices& dos, PaletteTextBuffer& out, const char* name, const PaletteTable& now,
                        const PaletteTable& wanted) {
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] == wanted[i]) continue;
        if (!make_room(dos, out)) return false;
        const char letter[] = {static_cast<char>('a' + i), ' ', '\0'};
        out.append_printable(name);
        out.append(": ");
        out.append(letter);
        for (const PaletteValue value : {now[i], wanted[i]}) {
            const Rgb shown = palette_rgb(value);
            out.append_hex(value, 2);
            out.append("h #");
            out.append_hex(shown.red, 2);
            out.append_hex(shown.green, 2);
            out.append_hex(shown.blue, 2);
            out.append(value == now[i] ? " -> " : "\n");
        }
    }
    return true;
}

// One picture; false, with its line in `error`, when it failed.
bool apply_to(Program& program, const PaletteToSet& palette, bool dry_run, const char* typed,
              PaletteTextBuffer& out, ErrorLine& error, bool& output_failed) {
    const FileAccess access = dry_run ? FileAccess::read_only : FileAccess::read_write;
    if (!open_named_picture(program, typed, access, error)) return false;
    PictureFile& file = program.file;
    const char* name = program.file_name.data();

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
            output_failed = !add_register_lines(program.dos, out, name, now, wanted) || !make_room(program.dos, out);
            if (!output_failed) add_change_line(out, name, change, Tense::would);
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

int apply_palette(Program& program, const PaletteToSet& palette, bool dry_run, std::span<const char* const> names) {
    int exit_code = 0;
    PaletteTextBuffer out;
    ErrorLine error;
    for (const char* name : names) {
        bool output_failed = false;
        const bool done = apply_to(program, palette, dry_run, name, out, error, output_failed);
        if (output_failed) return 1;
        if (!done) {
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
