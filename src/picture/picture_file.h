// The open picture file as the stages that read and write it see it: the
// DOS services it is reached through, its name and handle, whether the save
// may write to it, and what the file was when it was opened, for the save to
// tell whether it is still the file that was read. The driver opens it and
// closes it; the reading stages read from it and the save writes to it.
#pragma once

#include "machine/dos_services.h"
#include "machine/file_layer.h"

namespace quillmar {

struct PictureFile {
    explicit PictureFile(DosServices& dos_services) : dos(dos_services) {}

    DosServices& dos;
    const char* file_name = "";   // as it was opened: the name its file must still have
    int file_handle = -1;
    WriteAccess file_access = WriteAccess::granted;
    FileIdentity file_identity;   // at the open, and again after each save
    bool saved = false;           // a save has landed since the open
};

// Closes the file; its handle is no longer held whatever the outcome.
inline Fault close_picture_file(PictureFile& file) {
    const Fault closed = file.dos.close_file(file.file_handle);
    file.file_handle = -1;
    return closed;
}

}  // namespace quillmar
