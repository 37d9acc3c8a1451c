/*
 * Turns program arguments into one command tail, opens files for editing or for looking only, and
 * writes text to the standard streams. An open first tries the name exactly as typed; only "no
 * such file" leads to a search of the directory ignoring case, and a single match goes through the
 * same open again. An open for editing falls back to reading only when writing is refused or the
 * lock is held elsewhere, and the access in the result says which way it went. The handle of a
 * write-protected file is remembered here, because the header's write and close functions compare
 * against it.
 */
#include "machine/dos_services.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/dos_name_match.h"

namespace quillmar {

namespace {

// The folder is the name up to its last part, without the slash: "." when
// the name has none, "/" for a name right under the root.
Fault folder_unreadable(const char* name, const char* last_part) {
    // The length counts the slash: "PICS/SUN" gives 5, of which 4 characters are shown, while
    // "/SUN" gives 1 and keeps its slash.
    const int length = static_cast<int>(last_part - name);
    const char* folder = length == 0 ? "." : name;
    const int shown = length == 0 ? 1 : length == 1 ? 1 : length - 1;
    char text[Fault::reason_capacity];
    std::snprintf(text, sizeof text, "the folder %.*s may not be read", shown, folder);
    return Fault::described(ENOENT, text);
}

}  // namespace

CommandTail build_command_tail(const std::vector<std::string>& arguments) {
    CommandTail tail;
    std::size_t length = 0;
    for (const std::string& argument : arguments) {
        // Without room for even the blank, the argument is left out and not counted.
        if (length == command_tail_capacity) {
            tail.cut = true;
            break;
        }
        tail.text[length++] = ' ';
        ++tail.argument_count;
        // The blank may have taken the last free byte, so this can be 0. A first argument of 8,191
        // bytes gets 8,190 in and marks the tail as cut.
        const std::size_t taken = std::min(argument.size(), command_tail_capacity - length);
        std::memcpy(tail.text.data() + length, argument.data(), taken);
        length += taken;
        if (taken < argument.size()) {
            tail.cut = true;
            break;
        }
    }
    tail.length = static_cast<std::uint16_t>(length);
    // The array is one byte longer than the capacity, so the CR fits even after a full tail.
    tail.text[length] = '\r';
    return tail;
}

OpenResult DosServices::open_file(char* name, FileAccess wanted) {
    OpenResult opened = open_as_wanted(name, wanted);
    if (opened.fault.os_error == ENOENT) opened = open_ignoring_case(name, wanted, opened);
    if (opened.fault) return opened;
    if (opened.access == WriteAccess::write_protected) {
        write_protected_handle_ = opened.handle;
        write_protected_refusal_ = write_protected_refusal(name);
    }
    // By now `name` holds the file's own spelling if the case was matched, so the observer gets
    // the name that was really opened.
    observer_.file_opened(name, opened);
    return opened;
}

OpenResult DosServices::open_as_wanted(const char* name, FileAccess wanted) {
    if (wanted == FileAccess::read_write) return open_for_editing(name);
    OpenResult opened = files_.open(name, FileAccess::read_only);
    // Replaces whatever access the file layer reported, so a file opened just to look at never
    // sets the write-protected handle.
    if (!opened.fault) opened.access = WriteAccess::read_only;
    return opened;
}

OpenResult DosServices::open_for_editing(const char* name) {
    OpenResult opened = files_.open(name, FileAccess::read_write);
    const int refusal = opened.fault.os_error;
    if (refusal == EACCES || refusal == EPERM || refusal == EROFS) {
        return files_.open(name, FileAccess::read_only);
    }
    // Nothing will be written: no other editor is kept from it.
    if (opened.fault || opened.access == WriteAccess::write_protected) return opened;
    if (files_.lock(opened.handle) != LockResult::held_elsewhere) return opened;
    // Another editor has it: this one may look, and its save is refused
    // before anything is written.
    (void)files_.close(opened.handle);
    // This open can fail too, and then its fault is what the caller gets.
    opened = files_.open(name, FileAccess::read_only);
    if (!opened.fault) opened.access = WriteAccess::in_use;
    return opened;
}

// The old handle is closed only once the new one has passed every check, so the result always
// carries an open handle: the new one, or the old one still marked in use.
OpenResult DosServices::take_for_editing(int handle, const char* name) {
    const OpenResult still_in_use{handle, WriteAccess::in_use, {}, {}};
    OpenResult opened = files_.open(name, FileAccess::read_write);
    if (opened.fault) return still_in_use;
    const IdentityResult held = files_.identify(handle);
    const bool same_file = !held.fault && held.identity.same_file(opened.identity);
    // Identity is tested first, so a different file now under this name is never locked.
    if (!same_file || files_.lock(opened.handle) == LockResult::held_elsewhere) {
        (void)files_.close(opened.handle);
        return still_in_use;
    }
    (void)files_.close(handle);
    observer_.file_opened(name, opened);
    return opened;
}

OpenResult DosServices::open_ignoring_case(char* name, FileAccess wanted, const OpenResult& missing) {
    char* const last_part = name + last_part_offset(name);
    // A name that is empty or ends in a slash has no last part to match.
    if (*last_part == '\0') return missing;
    CaseMatches matches(last_part);
    Fault listed;
    if (last_part == name) {
        listed = files_.list_directory(".", matches);
    } else {
        // The directory is the name up to its last part, taken as typed.
        const char kept = *last_part;
        *last_part = '\0';
        // The slash stays in place: for "PICS/SUN" the directory listed is "PICS/".
        listed = files_.list_directory(name, matches);
        *last_part = kept;
    }
    // The name may be there in another case; nobody can tell.
    if (listed.os_error == EACCES && missing.fault.reason[0] == '\0') return {-1, WriteAccess::read_only, {}, folder_unreadable(name, last_part)};
    if (listed || matches.count() == 0) return missing;
    if (matches.count() > 1) return {-1, WriteAccess::read_only, {}, matches.ambiguity()};

    // A match has the length of what was typed, so it is put in its place.
    const std::size_t length = std::strlen(last_part);
    // Only the letters are overwritten; the NUL already there still ends the name.
    std::memcpy(last_part, matches.first(), length);
    const OpenResult opened = open_as_wanted(name, wanted);
    // On failure the caller gets the name back as it was typed.
    if (opened.fault) std::memcpy(last_part, matches.wanted(), length);
    return opened;
}

Fault DosServices::write_output(const char* text, std::size_t count) {
    errno = 0;
    const bool written = std::fwrite(text, 1, count, standard_output_) == count;
    // The flush comes first in the test so that it runs even after a short write; buffered output
    // may fail only here.
    if (std::fflush(standard_output_) != 0 || !written) {
        std::clearerr(standard_output_);
        return Fault::from_errno(errno != 0 ? errno : EIO);
    }
    return {};
}

Fault DosServices::print_text(const char* dollar_terminated) {
    // "Saved.$" writes 6 bytes; without a "$" the text runs to its NUL.
    const char* end = std::strchr(dollar_terminated, '$');
    const std::size_t length = end ? static_cast<std::size_t>(end - dollar_terminated)
                                   : std::strlen(dollar_terminated);
    errno = 0;
    const bool written = std::fwrite(dollar_terminated, 1, length, standard_output_) == length;
    if (std::fflush(standard_output_) != 0 || !written) {
        std::clearerr(standard_output_);
        return Fault::from_errno(errno != 0 ? errno : EIO);
    }
    return {};
}

void DosServices::report_error(const char* line) {
    observer_.error_reported(line);
    std::fputs(line, standard_error_);
    std::fputc('\n', standard_error_);
    std::fflush(standard_error_);
}

}  // namespace quillmar
