/*
 * Takes one picture of a batch as far as its checked header, in two calls made in this order. The
 * first copies the name into program.file_name, since opening may append ".pcx" to it in place;
 * the second reads the header through program.stream. When the second fails the file is still
 * open, and closing it is left to the caller.
 */
#include "driver/batch_picture.h"

#include <cerrno>
#include <cstring>

#include "driver/picture_opening.h"
#include "picture/first_read.h"
#include "picture/picture_format.h"
#include "picture/picture_header.h"

namespace quillmar {

bool open_batch_picture(Program& program, const char* name, FileAccess access, ErrorLine& error) {
    // The NUL needs a byte too: 4,095 characters fit the 4,096-byte array, 4,096 do not.
    if (std::strlen(name) >= program.file_name.size()) {
        error.set_fault("cannot open", name, Fault::from_errno(ENAMETOOLONG));
        return false;
    }
    std::strcpy(program.file_name.data(), name);
    return open_picture_file(program, error, access);
}

bool read_editable_header(Program& program, ErrorLine& error) {
    const char* name = program.file_name.data();
    const FirstRead first = read_header_only(program.file, program.stream);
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

}  // namespace quillmar
