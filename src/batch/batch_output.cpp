/*
 * Sends the gathered batch text in one write and reports a fault.
 */
#include "batch/batch_output.h"

#include "driver/error_line.h"

namespace quillmar {

bool send_output(DosServices& dos, PaletteTextBuffer& out) {
    if (out.text().empty()) return true;
    const Fault fault = dos.write_output(out.text().data(), out.text().size());
    // Emptied even after a fault, so the same text is not sent twice.
    out.clear();
    if (!fault) return true;
    ErrorLine line;
    line.set_plain("cannot write to standard output: ");
    line.append_outside(fault.text());
    dos.report_error(line.text());
    return false;
}

}  // namespace quillmar
