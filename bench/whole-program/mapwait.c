/* Times a program's start-up by the X server's own word: from just before the
 * program is started until the server reports the map of its first top-level
 * window whose title matches a pattern. Nothing is polled: the timer asks for
 * the root window's substructure events before it starts the program, and
 * then sleeps in the X connection until they come.
 *
 *   mapwait PATTERN PROGRAM [ARGUMENT...]
 *
 * PATTERN is an extended regular expression on the window's title (its
 * _NET_WM_NAME, or WM_NAME where there is none). Prints
 *   startup_ms=N.N pid=PID window=0xID
 * as soon as the window is mapped, then waits for the program to end (the
 * caller ends it by its pid) and exits with its status. Made for a server
 * with no window manager, where a top-level window is a child of the root.
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <poll.h>
#include <regex.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The window's title, UTF-8 first; NULL when it has none yet. Free with XFree. */
static char* title_of(Display* d, Window w, Atom net_wm_name, Atom utf8) {
    Atom type;
    int format;
    unsigned long n, left;
    unsigned char* value = NULL;
    if (XGetWindowProperty(d, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &n, &left,
                           &value) == Success &&
        value != NULL && n > 0)
        return (char*)value;
    if (value) XFree(value);
    char* name = NULL;
    if (XFetchName(d, w, &name) && name) return name;
    return NULL;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0; /* a window may be gone before its title is read */
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: mapwait PATTERN PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    regex_t pattern;
    if (regcomp(&pattern, argv[1], REG_EXTENDED | REG_NOSUB) != 0) {
        fprintf(stderr, "mapwait: bad pattern %s\n", argv[1]);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "mapwait: no X server\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const Window root = DefaultRootWindow(d);
    const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XSelectInput(d, root, SubstructureNotifyMask);
    /* The selection is in force once the server has it, before the start. */
    XSync(d, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("mapwait: fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(d));
        execvp(argv[2], argv + 2);
        perror("mapwait: exec");
        _exit(127);
    }

    /* Events are read as they come; the wait between them wakes only to see
     * whether the program has ended or 30 s have passed without its window. */
    struct pollfd x = {ConnectionNumber(d), POLLIN, 0};
    int status = 0;
    for (;;) {
        if (XPending(d) == 0) {
            if (poll(&x, 1, 1000) == 0) {
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    fprintf(stderr, "mapwait: %s ended with no window\n", argv[2]);
                    return 2;
                }
                if (now_ms() - start > 30000) {
                    fprintf(stderr, "mapwait: %s showed no window in 30 s\n", argv[2]);
                    kill(pid, SIGTERM);
                    return 2;
                }
            }
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != MapNotify || e.xmap.event != root) continue;
        const double mapped = now_ms();
        char* title = title_of(d, e.xmap.window, net_wm_name, utf8);
        const int match = title && regexec(&pattern, title, 0, NULL, 0) == 0;
        if (title) XFree(title);
        if (!match) continue;
        printf("startup_ms=%.1f pid=%ld window=0x%lx\n", mapped - start, (long)pid,
               (unsigned long)e.xmap.window);
        fflush(stdout);
        break;
    }
    XCloseDisplay(d);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
