/*
 * Decides from an already filled stat and a uid, making no system call itself.
 */
#include "host/write_protection.h"

namespace quillmar {

bool write_protected(const struct stat& status, uid_t caller) {
    if (!S_ISREG(status.st_mode)) return false;
    // Mode 0444 gives true, 0464 false: one write bit anywhere is enough.
    if (caller == 0) return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return caller == status.st_uid && (status.st_mode & S_IWUSR) == 0;
}

}  // namespace quillmar
