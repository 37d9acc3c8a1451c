#include "web/page_calls.h"

#include <emscripten.h>

// Each hands the call to the page's object, Module.page (quillmar-page.js).
// The page answers at once where it can (a picture held in memory, a key
// already typed) and with a promise where the browser makes it wait; an
// answer given at once wakes the program without unwinding it to the
// browser, which the first frame waits for at each of the file's calls.
EM_JS(int, page_open, (int for_writing), {
    return Asyncify.handleSleep(function(wake) {
        const answer = Module.page.open(for_writing !== 0);
        if (answer instanceof Promise) answer.then(wake); else wake(answer);
    });
});
EM_JS(int, page_identify, (double* size_and_time), {
    return Asyncify.handleSleep(function(wake) {
        const take = function(answer) {
            if (answer.error) { wake(-answer.error); return; }
            HEAPF64[size_and_time >> 3] = answer.size;
            HEAPF64[(size_and_time >> 3) + 1] = answer.modified;
            wake(0);
        };
        const answer = Module.page.identify();
        if (answer instanceof Promise) answer.then(take); else take(answer);
    });
});
EM_JS(int, page_read, (double position, std::uint8_t* buffer, int count), {
    return Asyncify.handleSleep(function(wake) {
        const take = function(answer) {
            if (answer.error) { wake(-answer.error); return; }
            HEAPU8.set(answer.bytes, buffer);
            wake(answer.bytes.length);
        };
        const answer = Module.page.read(position, count);
        if (answer instanceof Promise) answer.then(take); else take(answer);
    });
});
EM_JS(int, page_write, (double position, const std::uint8_t* data, int count), {
    const bytes = HEAPU8.slice(data, data + count);
    return Asyncify.handleSleep(function(wake) {
        const answer = Module.page.write(position, bytes);
        if (answer instanceof Promise) answer.then(wake); else wake(answer);
    });
});
EM_JS(int, page_commit, (), { return Module.page.commit(); });
EM_JS(void, page_error_numbers_are, (const char* json), { Module.page.errorNumbersAre(JSON.parse(UTF8ToString(json))); });
EM_JS(void, page_show_frame, (const std::uint8_t* rgba),
      { Module.page.showFrame(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4)); });
EM_JS(void, page_wait_input, (std::int32_t* event), {
    return Asyncify.handleSleep(function(wake) {
        const take = function(input) {
            for (let i = 0; i < 5; ++i) HEAP32[(event >> 2) + i] = input[i] || 0;
            wake();
        };
        const input = Module.page.waitInput();
        if (input instanceof Promise) input.then(take); else take(input);
    });
});
EM_JS(void, page_picture_mode, (int on), { Module.page.pictureMode(on !== 0); });
EM_JS(void, page_status,
      (const char* before_name, const char* name, const char* after_name, int edited, int typing_value), {
    Module.page.status([UTF8ToString(before_name), UTF8ToString(name), UTF8ToString(after_name)], edited !== 0,
                       typing_value !== 0);
});
EM_JS(int, page_copy_text, (const char* text), {
    const copied = UTF8ToString(text);
    return Asyncify.handleSleep(function(wake) {
        Module.page.copyText(copied).then(function(done) { wake(done ? 1 : 0); });
    });
});
EM_JS(int, page_paste_text, (char* text, int capacity), {
    const pasted = Module.page.pastedText();
    if (pasted === null) return -1;
    return stringToUTF8(pasted, text, capacity);
});
EM_JS(void, page_message, (const char* text, int kind), { Module.page.message(UTF8ToString(text), kind); });
