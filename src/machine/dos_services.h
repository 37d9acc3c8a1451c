// The MS-DOS and BIOS keyboard services the program calls: the command tail
// of the program segment prefix, console output (INT 21h 09h), the file
// functions on one handle (3Dh open, 3Fh read, 42h seek, 40h write, 68h
// commit, 3Eh close) and the keyboard wait (INT 16h 00h). Errors come back as
// values instead of the carry flag; error lines go to standard error. The
// open takes a file that may not be written for reading only, and tells the
// front end which file it opened. As DOS refuses a write to a handle opened
// for reading, a write to a write-protected file is refused, saying why.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/fault.h"
#include "machine/file_layer.h"
#include "machine/key_code.h"
#include "machine/keyboard.h"
#include "machine/person_answer.h"
#include "machine/program_status.h"

namespace quillmar {

// DOS keeps at most 126 bytes; this tail holds the longest name Linux opens
// (4,095 bytes) with as much again to spare for the blanks before it.
inline constexpr std::size_t command_tail_capacity = 8191;

// The command tail of the program segment prefix (offsets 80h and 81h), grown.
struct CommandTail {
    std::uint16_t length = 0;                                      // text bytes, not the CR
    std::array<std::uint8_t, command_tail_capacity + 1> text{};    // the text, then CR
    bool cut = false;   // the arguments did not fit: the text holds their start
    std::uint16_t argument_count = 0;   // the arguments the text was made of
};

// Told what DOS learns that its surroundings show: the picture file it
// opened (its name as opened, and how), and what the program says it is doing.
class DosObserver {
public:
    virtual void file_opened(const char* name, const OpenResult& opened) = 0;
    virtual void status_changed(const ProgramStatus& status) = 0;
    virtual bool tell_person(const char* text) = 0;
    virtual PersonAnswer offer_reload(const char* text) = 0;
    virtual void help_requested() = 0;
    virtual bool copy_text(const char* text) = 0;
    virtual bool paste_text(char* text, std::size_t capacity) = 0;
    virtual void error_reported(const char* line) = 0;

protected:
    ~DosObserver() = default;
};

// As DOS keeps what was typed after the program's name: one blank before each
// argument, then a carriage return.
CommandTail build_command_tail(const std::vector<std::string>& arguments);

class DosServices {
public:
    DosServices(CommandTail tail, FileLayer& files, Keyboard& keyboard, DosObserver& observer,
                std::FILE* standard_output, std::FILE* standard_error)
        : tail_(tail), files_(files), keyboard_(keyboard), observer_(observer),
          standard_output_(standard_output), standard_error_(standard_error) {}

    const CommandTail& command_tail() const { return tail_; }

    // Writes the bytes before the "$" to standard output.
    // The fault says why standard output took not all of it (a full disk, a
    // closed pipe).
    Fault print_text(const char* dollar_terminated);
    // One line on standard error; the newline is added.
    void report_error(const char* line);
    // Shows `text` to the person at the screen, and waits until they have
    // read it; false, at once, when nobody is there to read it (headless).
    bool tell_person(const char* text) { return observer_.tell_person(text); }
    PersonAnswer offer_reload(const char* text) { return observer_.offer_reload(text); }
    // The person asked for the keys (F1): the surroundings show them.
    void request_help() { observer_.help_requested(); }
    // The clipboard, through the front end: false when nothing was copied
    // or there is nothing to paste.
    bool copy_text(const char* text) { return observer_.copy_text(text); }
    bool paste_text(char* text, std::size_t capacity) { return observer_.paste_text(text, capacity); }
    // What the program is doing, for its surroundings to show; only a
    // change is passed on.
    void report_status(const ProgramStatus& status) {
        if (status == status_) return;
        status_ = status;
        observer_.status_changed(status);
    }

    // Opens for reading and writing, and takes the file's editing lock; when
    // writing is refused (permission, a read-only file system), the file's
    // mode write-protects it, or another editor holds the lock, for reading
    // only, `access` saying why. When no
    // file has the exact name, one whose name differs only in the case of the
    // last part's ASCII letters is opened, and that part of `name` is
    // rewritten to the file's own (the length stays); several such files are
    // a fault that names them. To only look (FileAccess::read_only), the file
    // is opened for reading, with no lock.
    OpenResult open_file(char* name, FileAccess wanted = FileAccess::read_write);
    // Writes `count` bytes to standard output, as they are.
    Fault write_output(const char* text, std::size_t count);
    TransferResult read_file(int handle, std::uint8_t* buffer, std::size_t count) {
        return files_.read(handle, buffer, count);
    }
    // The open file as it is now, and the file its name leads to now, to
    // tell whether either changed since the open.
    IdentityResult identify_file(int handle) { return files_.identify(handle); }
    IdentityResult identify_path(const char* name) { return files_.identify_path(name); }
    Fault seek_file(int handle, std::uint32_t offset) { return files_.seek(handle, offset); }
    TransferResult write_file(int handle, const std::uint8_t* data, std::size_t count) {
        if (handle == write_protected_handle_) return {0, write_protected_refusal_};
        return files_.write(handle, data, count);
    }
    Fault commit_file(int handle) { return files_.commit(handle); }
    Fault close_file(int handle) {
        if (handle == write_protected_handle_) write_protected_handle_ = -1;
        return files_.close(handle);
    }

    // A file opened while another editor held it, opened again for editing
    // now that the other may have let go: when the name still leads to the
    // same file and its lock is free, the new handle, locked, takes the old
    // one's place (closed) and the front end is told; else the file stays as
    // it was, in use.
    OpenResult take_for_editing(int handle, const char* name);

    KeyCode wait_key() { return keyboard_.wait_key(); }
    // The next key or click of the mouse.
    InputEvent wait_input() { return keyboard_.wait_input(); }

private:
    OpenResult open_for_editing(const char* name);
    OpenResult open_as_wanted(const char* name, FileAccess wanted);
    OpenResult open_ignoring_case(char* name, FileAccess wanted, const OpenResult& missing);

    CommandTail tail_;
    FileLayer& files_;
    Keyboard& keyboard_;
    DosObserver& observer_;
    ProgramStatus status_;
    // The open write-protected file, and the words its writes are refused in.
    int write_protected_handle_ = -1;
    Fault write_protected_refusal_;
    std::FILE* standard_output_;
    std::FILE* standard_error_;
};

}  // namespace quillmar
