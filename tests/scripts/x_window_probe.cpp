// What the window tests ask the X server that the common tools do not tell
// (xdotool's positions are off by the frame under a window manager):
//
//   x_window_probe wait-wm SECONDS   waits until a window manager runs
//   x_window_probe geometry WINDOW   prints "X Y WIDTH HEIGHT LEFT RIGHT TOP
//                                    BOTTOM": the window's inside on the root
//                                    window, and its frame's extents
//   x_window_probe watch             prints "ready", then "created ID" and
//                                    "mapped ID" for every top-level window
//                                    made or shown, until its input ends
//
// With DISPLAY set.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

bool has_window_manager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

int wait_for_window_manager(Display* display, double seconds) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (has_window_manager(display)) return 0;
        usleep(10000);
    }
    std::fprintf(stderr, "x_window_probe: no window manager came up\n");
    return 1;
}

// The frame's extents as the window manager publishes them: left, right,
// top, bottom; zeros without a frame.
void frame_extents(Display* display, Window window, long extents[4]) {
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    extents[0] = extents[1] = extents[2] = extents[3] = 0;
    if (XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        count == 4 && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        for (int i = 0; i < 4; ++i) extents[i] = values[i];
    }
    if (data != nullptr) XFree(data);
}

int print_geometry(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return 1;
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    long extents[4];
    frame_extents(display, window, extents);
    std::printf("%d %d %d %d %ld %ld %ld %ld\n", x, y, attributes.width, attributes.height, extents[0], extents[1],
                extents[2], extents[3]);
    return 0;
}

void report(const XEvent& event) {
    if (event.type == CreateNotify) std::printf("created 0x%lx\n", event.xcreatewindow.window);
    if (event.type == MapNotify) std::printf("mapped 0x%lx\n", event.xmap.window);
    std::fflush(stdout);
}

// Until the input ends; then one round trip, so that every event of a
// request made before it has come.
int watch(Display* display) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    pollfd sources[2] = {{0, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
    XEvent event;
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            report(event);
        }
        if (poll(sources, 2, -1) < 0) return 1;
        if (sources[0].revents != 0) {
            char byte;
            if (read(0, &byte, 1) <= 0) break;
        }
    }
    XSync(display, False);
    while (XPending(display) > 0) {
        XNextEvent(display, &event);
        report(event);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A server that has just said it is ready may still turn the first
    // connections away on a loaded machine: it is asked again for a while.
    Display* display = XOpenDisplay(nullptr);
    for (int tries = 0; display == nullptr && tries < 50; ++tries) {
        usleep(100 * 1000);
        display = XOpenDisplay(nullptr);
    }
    if (display == nullptr) {
        std::fprintf(stderr, "x_window_probe: cannot open the display\n");
        return 1;
    }
    int status = 2;
    if (argc == 3 && std::strcmp(argv[1], "wait-wm") == 0) {
        status = wait_for_window_manager(display, std::atof(argv[2]));
    } else if (argc == 3 && std::strcmp(argv[1], "geometry") == 0) {
        status = print_geometry(display, std::strtoul(argv[2], nullptr, 0));
    } else if (argc == 2 && std::strcmp(argv[1], "watch") == 0) {
        status = watch(display);
    } else {
        std::fprintf(stderr, "usage: x_window_probe wait-wm SECONDS | geometry WINDOW | watch\n");
    }
    XCloseDisplay(display);
    return status;
}
