/* Starts a program and prints the milliseconds from its launch until the
 * window manager lists a window of the given title that is viewable and
 * maximised, then ends the program. Seen from outside, the same way for
 * every program, by the X server's own state. Prints besides the processor
 * time the program's threads had used by then, which a busy machine
 * stretches less than the elapsed time.
 *
 *   window_watch <title> <program> [arguments...]
 *
 * Exit status 1 when the program ends, or 10 s pass, before its window shows.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <dirent.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Atom clientList, wmName, utf8, wmState, maxVert, maxHorz;

/* A window may go away between the list and the look at it. */
static int ignoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* The property's items, or NULL; free with XFree. */
static unsigned char* property(Display* display, Window w, Atom name, Atom type, unsigned long* count)
{
    Atom actual;
    int format;
    unsigned long after;
    unsigned char* data = NULL;
    *count = 0;
    if (XGetWindowProperty(display, w, name, 0, 4096, False, type, &actual, &format, count, &after, &data) != Success)
        return NULL;
    if (actual == None) {
        if (data)
            XFree(data);
        *count = 0;
        return NULL;
    }
    return data;
}

/* Milliseconds on a processor of the process's living threads, by the
 * scheduler's nanosecond count. */
static double cpu_ms(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (!tasks)
        return 0.0;
    double total = 0.0;
    for (struct dirent* t; (t = readdir(tasks));) {
        if (t->d_name[0] == '.')
            continue;
        char stat[sizeof path + sizeof t->d_name + 16];
        snprintf(stat, sizeof stat, "%s/%s/schedstat", path, t->d_name);
        FILE* f = fopen(stat, "r");
        unsigned long long ns = 0;
        if (f && fscanf(f, "%llu", &ns) == 1)
            total += (double)ns / 1e6;
        if (f)
            fclose(f);
    }
    closedir(tasks);
    return total;
}

static int titled(Display* display, Window w, const char* title)
{
    unsigned long n;
    unsigned char* name = property(display, w, wmName, utf8, &n);
    int same = name && n == strlen(title) && memcmp(name, title, n) == 0;
    if (name)
        XFree(name);
    return same;
}

static int maximised(Display* display, Window w)
{
    unsigned long n;
    Atom* states = (Atom*)property(display, w, wmState, XA_ATOM, &n);
    int vert = 0, horz = 0;
    for (unsigned long i = 0; i < n; ++i) {
        vert |= states[i] == maxVert;
        horz |= states[i] == maxHorz;
    }
    if (states)
        XFree(states);
    return vert && horz;
}

static int shown(Display* display, const char* title)
{
    unsigned long n;
    Window* clients = (Window*)property(display, DefaultRootWindow(display), clientList, XA_WINDOW, &n);
    int found = 0;
    for (unsigned long i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        found = titled(display, clients[i], title) && XGetWindowAttributes(display, clients[i], &a)
            && a.map_state == IsViewable && maximised(display, clients[i]);
    }
    if (clients)
        XFree(clients);
    return found;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s <title> <program> [arguments...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_watch: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    wmName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8 = XInternAtom(display, "UTF8_STRING", False);
    wmState = XInternAtom(display, "_NET_WM_STATE", False);
    maxVert = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    maxHorz = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    /* Woken by the manager's list and by frames mapping; polled besides. */
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask | SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[2], argv + 2);
        perror(argv[2]);
        _exit(127);
    }
    int status = 1;
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    while (now_ms() - start < 10000.0) {
        if (shown(display, argv[1])) {
            const double wall = now_ms() - start;
            printf("%.1f %.1f\n", wall, cpu_ms(child));
            status = 0;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "window_watch: %s ended before its window showed\n", argv[2]);
            return 1;
        }
        poll(&fd, 1, 2);
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
        }
    }
    if (status)
        fprintf(stderr, "window_watch: no window \"%s\" within 10 s\n", argv[1]);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return status;
}
