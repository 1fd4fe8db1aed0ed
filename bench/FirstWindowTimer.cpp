// How long a desktop program takes from its start to its first window on the
// screen: starts the program given on its command line on the X display of
// $DISPLAY, waits for the first top-level window the display maps, prints the
// milliseconds in between and kills the program. The map is seen from
// outside, as a MapNotify on the root window, so the programs timed need no
// hook of their own and run as users get them. A window manager would take
// the map request for itself and map a frame instead: run it on a display
// without one (scripts/startup-bench.sh starts a private Xvfb).
//
//   mivo_first_window_timer PROGRAM [ARGUMENT...]
// Exit status 0 with the milliseconds on standard output; 1 when the program
// ends, or shows nothing within 30 s.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern char** environ;

namespace {

constexpr int kLimitMilliseconds = 30000;

double monotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

struct ConnectionClose {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionClose>;

struct EventFree {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventFree>;

// Asks for the root window's structure events and waits until the server
// has taken the request, so no map after the program's start goes unseen.
bool watchTopLevelMaps(xcb_connection_t* connection, xcb_window_t root) {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const xcb_void_cookie_t changed =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    const Event failed(
        reinterpret_cast<xcb_generic_event_t*>(xcb_request_check(connection, changed)));
    return !failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mivo_first_window_timer PROGRAM [ARGUMENT...]\n");
        return 64;
    }
    Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        std::fprintf(stderr, "mivo_first_window_timer: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    if (!watchTopLevelMaps(connection.get(), root)) {
        std::fprintf(stderr, "mivo_first_window_timer: cannot watch the root window\n");
        return 1;
    }

    const double started = monotonicMilliseconds();
    pid_t program = 0;
    if (const int error = ::posix_spawn(&program, argv[1], nullptr, nullptr, argv + 1, environ);
        error != 0) {
        std::fprintf(stderr, "mivo_first_window_timer: cannot start %s\n", argv[1]);
        return 1;
    }

    double shown = -1.0;
    pollfd display{xcb_get_file_descriptor(connection.get()), POLLIN, 0};
    while (shown < 0.0 && monotonicMilliseconds() - started < kLimitMilliseconds) {
        int status = 0;
        if (::waitpid(program, &status, WNOHANG) == program) {
            program = 0;
            break;
        }
        for (Event event(xcb_poll_for_event(connection.get())); event;
             event.reset(xcb_poll_for_event(connection.get()))) {
            // The top bit tells events another client sent.
            if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) {
                continue;
            }
            const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            // Menus and tool tips map themselves past any window manager.
            if (mapped->override_redirect == 0) {
                shown = monotonicMilliseconds();
                break;
            }
        }
        if (shown < 0.0) {
            ::poll(&display, 1, 10);
        }
    }
    if (program != 0) {
        ::kill(program, SIGKILL);
        ::waitpid(program, nullptr, 0);
    }
    if (shown < 0.0) {
        std::fprintf(stderr, "mivo_first_window_timer: %s showed no window\n", argv[1]);
        return 1;
    }
    std::printf("%.3f\n", shown - started);
    return 0;
}
