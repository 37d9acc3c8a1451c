/*
 * Finds and opens the picture by its name, then judges whether its header is one the editor takes.
 * The name is worked on in place in the program's buffer, so after a success that buffer holds the
 * name that opened. Each failure leaves its line in the error, and the header checks leave the
 * file open for the caller to close.
 */
#include "driver/picture_opening.h"

#include <cerrno>
#include <cstring>

#include "picture/picture_format.h"
#include "picture/picture_header.h"

namespace quillmar {

namespace {

// Called only after an open that succeeded, so a failed attempt leaves the picture file's fields
// as they were.
void take_opened_file(PictureFile& file, const char* name, const OpenResult& opened) {
    file.file_name = name;
    file.file_handle = opened.handle;
    file.file_access = opened.access;
    file.file_identity = opened.identity;
}

}  // namespace

bool open_picture_file(Program& program, ErrorLine& error, FileAccess wanted) {
    char* name = program.file_name.data();
    // Blanks alone name no file, and with ".pcx" they would name a hidden one.
    if (names_no_file(name)) {
        error.set_fault("cannot open", name, Fault::from_errno(ENOENT));
        return false;
    }
    OpenResult opened = program.dos.open_file(name, wanted);
    if (!opened.fault) {
        take_opened_file(program.file, name, opened);
        return true;
    }
    // The whole string is searched, directories included: "cat" gets a second try as "cat.pcx",
    // while "cat.bak" and "../cat" do not.
    if (std::strchr(name, '.') != nullptr) {
        error.set_fault("cannot open", name, opened.fault);
        return false;
    }
    // Kept because the second open overwrites the result, and the message may still need the first
    // reason.
    const Fault as_typed = opened.fault;
    // No system opens a name that has no room for ".pcx" here.
    if (!add_default_extension(program.file_name)) {
        error.set_fault("cannot open", name, as_typed);
        return false;
    }
    opened = program.dos.open_file(name, wanted);
    if (!opened.fault) {
        take_opened_file(program.file, name, opened);
        return true;
    }
    // The message names what the user typed, unless the ".pcx" name is the
    // one that exists and could not be opened.
    if (as_typed.os_error == ENOENT && opened.fault.os_error != ENOENT) {
        error.set_fault("cannot open", name, opened.fault);
    } else {
        // Cuts the added extension off again: "cat.pcx" is 7 long, 7 - 4 = 3, and the NUL at 3
        // leaves "cat". This also covers a typed name that exists but was refused, whatever the
        // second try gave.
        name[std::strlen(name) - std::strlen(default_extension)] = '\0';
        error.set_fault("cannot open", name, as_typed);
    }
    return false;
}

bool open_named_picture(Program& program, const char* name, FileAccess wanted, ErrorLine& error) {
    // A name too long is refused before the copy, so the buffer still holds the previous name and
    // the message uses the one passed in.
    if (std::strlen(name) >= program.file_name.size()) {
        error.set_fault("cannot open", name, Fault::from_errno(ENAMETOOLONG));
        return false;
    }
    std::strcpy(program.file_name.data(), name);
    return open_picture_file(program, error, wanted);
}

// The order matters: the header is looked at only when the read had no fault and reached the
// header's end, since before that the buffer need not hold a whole one.
bool first_read_editable(Program& program, const FirstRead& first, ErrorLine& error) {
    const char* name = program.file_name.data();
    if (first.fault) {
        error.set_fault("could not read", name, first.fault);
        return false;
    }
    if (first.shorter_than_header) {
        error.set("cannot open", name, "the file is shorter than the 128-byte picture header");
        return false;
    }
    const PictureFormat format = identify_picture(PictureHeader(program.stream.read_buffer));
    if (!format.editable()) {
        error.set("cannot open", name, format.refusal.data());
        return false;
    }
    return true;
}

// The file must be open already, and stays open whatever the answer.
bool read_editable_header(Program& program, ErrorLine& error) {
    return first_read_editable(program, read_header_only(program.file, program.stream), error);
}

}  // namespace quillmar
