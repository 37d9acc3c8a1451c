// The open picture file as the stages that read and write it see it: the
// DOS services it is reached through, its handle, and whether it could be
// opened for reading only. The driver opens it; the decoder refills from it,
// the save writes to it, and the editor closes it.
#pragma once

#include "platform/dos_services.h"

namespace quillmar {

struct PictureFile {
    explicit PictureFile(DosServices& dos_services) : dos(dos_services) {}

    DosServices& dos;
    int file_handle = -1;
    bool file_read_only = false;   // Enter cannot save
};

}  // namespace quillmar
