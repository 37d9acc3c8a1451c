/* The least a program can do to set a palette in many pictures, or to read
 * their palettes: for each file, open, read the 128-byte header and close,
 * and to set one, write 48 bytes at offset 16 and fsync before the close.
 * bench/compare runs it beside quillmar --set-palette and --palette.
 *
 * With "checked", it also makes the calls of the checks quillmar's open and
 * save make for each file, in quillmar's order and with its open flags, so
 * that `strace -f` shows the same calls a file for both: the open, fstat (a
 * regular file?), to set flock (no editor has it), the header read, to set a
 * stat of the name (still the file that was opened?) and a second read of
 * the header (still the bytes that were read?), then the write, fsync and
 * close. That is the least any program making those checks can take.
 *
 * Usage: minimal_palette_batch write|read [checked] FILE...
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

enum { header_size = 128, colormap_offset = 16, colormap_size = 48 };

static int bare(const char* name, int writing) {
    unsigned char header[header_size];
    const int file = open(name, writing ? O_RDWR : O_RDONLY);
    if (file < 0 || read(file, header, sizeof header) != (ssize_t)sizeof header) return 0;
    /* The palette the file has, written back as it is. */
    if (writing && (pwrite(file, header + colormap_offset, colormap_size, colormap_offset) != colormap_size ||
                    fsync(file) != 0)) {
        return 0;
    }
    close(file);
    return 1;
}

static int checked(const char* name, int writing) {
    unsigned char header[header_size];
    unsigned char again[header_size];
    struct stat opened;
    struct stat named;
    /* quillmar's flags: a FIFO's open must not wait, nor a terminal become
     * the controlling one. */
    const int file = open(name, (writing ? O_RDWR : O_RDONLY) | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0 || fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) return 0;
    if (writing && flock(file, LOCK_EX | LOCK_NB) != 0) return 0;
    if (read(file, header, sizeof header) != (ssize_t)sizeof header) return 0;
    if (writing) {
        if (stat(name, &named) != 0 || named.st_ino != opened.st_ino || named.st_size != opened.st_size ||
            pread(file, again, sizeof again, 0) != (ssize_t)sizeof again || memcmp(again, header, sizeof header) != 0) {
            fprintf(stderr, "%s: changed\n", name);
            return 0;
        }
        if (pwrite(file, header + colormap_offset, colormap_size, colormap_offset) != colormap_size ||
            fsync(file) != 0) {
            return 0;
        }
    }
    close(file);
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2 || (strcmp(argv[1], "write") != 0 && strcmp(argv[1], "read") != 0)) {
        fprintf(stderr, "usage: minimal_palette_batch write|read [checked] FILE...\n");
        return 2;
    }
    const int writing = strcmp(argv[1], "write") == 0;
    const int with_checks = argc > 2 && strcmp(argv[2], "checked") == 0;
    for (int i = with_checks ? 3 : 2; i < argc; ++i) {
        if (!(with_checks ? checked(argv[i], writing) : bare(argv[i], writing))) {
            perror(argv[i]);
            return 1;
        }
    }
    return 0;
}
