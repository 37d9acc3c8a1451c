/* The least a program can do to set a palette in many pictures, or to read
 * their palettes: for each file, open, read the 128-byte header and close,
 * and to set one, write 48 bytes at offset 16 and fsync before the close.
 * bench/compare runs it beside quillmar --set-palette and --palette.
 *
 * With "checked", it also makes the calls of the checks quillmar's save and
 * open make for each file: fstat after the open (a regular file?), and to
 * set, flock (no editor has it), then stat of the name and a second read of
 * the header before the write (still the file that was read?). That is the
 * least any program doing those checks can take.
 *
 * Usage: minimal_palette_batch write|read [checked] FILE...
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2 || (strcmp(argv[1], "write") != 0 && strcmp(argv[1], "read") != 0)) {
        fprintf(stderr, "usage: minimal_palette_batch write|read [checked] FILE...\n");
        return 2;
    }
    const int writing = strcmp(argv[1], "write") == 0;
    const int checked = argc > 2 && strcmp(argv[2], "checked") == 0;
    unsigned char header[128];
    unsigned char again[128];
    struct stat opened;
    struct stat named;
    for (int i = checked ? 3 : 2; i < argc; ++i) {
        const int file = open(argv[i], writing ? O_RDWR : O_RDONLY);
        if (file < 0 || (checked && (fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode))) ||
            (checked && writing && flock(file, LOCK_EX | LOCK_NB) != 0) ||
            read(file, header, sizeof header) != (ssize_t)sizeof header) {
            perror(argv[i]);
            return 1;
        }
        if (checked && writing &&
            (stat(argv[i], &named) != 0 || named.st_ino != opened.st_ino ||
             pread(file, again, sizeof again, 0) != (ssize_t)sizeof again || memcmp(again, header, sizeof header) != 0)) {
            fprintf(stderr, "%s: changed\n", argv[i]);
            return 1;
        }
        /* The palette the file has, written back as it is. */
        if (writing && (pwrite(file, header + 16, 48, 16) != 48 || fsync(file) != 0)) {
            perror(argv[i]);
            return 1;
        }
        close(file);
    }
    return 0;
}
