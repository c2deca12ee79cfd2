/* Times a program from its start until a marker it draws is on the X screen:
 * a block of one colour (the benchmark puts it at the end of the book's home
 * page, fixed to a corner of the view), looked for on the whole screen every
 * few milliseconds. The program runs in a process group of its own, which
 * is ended once the marker is seen.
 *
 *   screen_marker [--timeout SECONDS] RRGGBB PROGRAM [ARGUMENT...]
 *
 * Prints the milliseconds from just before the program starts until the
 * marker was seen; exit 1 when it was not seen in time or the program ended
 * first. Any program is timed the same way, so the viewer and a bare engine
 * program compare on what the reader sees. */

#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum {
  kStep = 4,      /* pixels between the points looked at */
  kMinHits = 9,   /* points of the colour that make a marker (a 24-pixel block has 36) */
  kPollMs = 2,    /* pause between looks */
  kGraceMs = 3000 /* for the program to end after SIGTERM */
};

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void SleepMs(int ms) {
  struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

static int CountHits(XImage *image, unsigned long wanted) {
  int hits = 0;
  const int direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                     image->green_mask == 0xff00 && image->blue_mask == 0xff;
  for (int y = 0; y < image->height; y += kStep) {
    const unsigned char *row = (const unsigned char *)image->data + (size_t)y * image->bytes_per_line;
    for (int x = 0; x < image->width; x += kStep) {
      unsigned long pixel;
      if (direct) {
        unsigned int value;
        memcpy(&value, row + (size_t)x * 4, 4);
        pixel = value & 0xffffffu;
      } else {
        pixel = XGetPixel(image, x, y) & 0xffffffu;
      }
      if (pixel == wanted && ++hits >= kMinHits) return hits;
    }
  }
  return hits;
}

/* Ends the program's process group: politely, then for sure. */
static void EndProgram(pid_t pid) {
  kill(-pid, SIGTERM);
  for (int waited = 0; waited < kGraceMs; waited += 10) {
    if (waitpid(pid, NULL, WNOHANG) == pid) break;
    SleepMs(10);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, NULL, WNOHANG);
}

int main(int argc, char **argv) {
  double timeoutMs = 30000;
  int arg = 1;
  if (arg + 1 < argc && strcmp(argv[arg], "--timeout") == 0) {
    timeoutMs = atof(argv[arg + 1]) * 1000;
    arg += 2;
  }
  if (argc - arg < 2) {
    fprintf(stderr, "usage: %s [--timeout SECONDS] RRGGBB PROGRAM [ARGUMENT...]\n", argv[0]);
    return 64;
  }
  const unsigned long wanted = strtoul(argv[arg], NULL, 16) & 0xffffffu;
  char **program = argv + arg + 1;

  /* A display just started may not take clients at once. */
  Display *display = XOpenDisplay(NULL);
  for (int tries = 0; !display && tries < 50; ++tries) {
    SleepMs(100);
    display = XOpenDisplay(NULL);
  }
  if (!display) {
    fprintf(stderr, "screen_marker: no X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XShmSegmentInfo segment;
  XImage *image = NULL;
  if (XShmQueryExtension(display)) {
    image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                            ZPixmap, NULL, &segment, width, height);
    segment.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
    segment.readOnly = False;
    XShmAttach(display, &segment);
    shmctl(segment.shmid, IPC_RMID, NULL); /* gone once both let go */
  }

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid < 0) {
    perror("fork");
    return 1;
  }
  if (pid == 0) {
    setpgid(0, 0);
    execvp(program[0], program);
    perror(program[0]);
    _exit(127);
  }
  setpgid(pid, pid);

  int seen = 0;
  while (!seen && NowMs() - start < timeoutMs) {
    if (waitpid(pid, NULL, WNOHANG) == pid) {
      fprintf(stderr, "screen_marker: %s ended before the marker showed\n", program[0]);
      return 1;
    }
    if (image) {
      XShmGetImage(display, root, image, 0, 0, AllPlanes);
      seen = CountHits(image, wanted) >= kMinHits;
    } else {
      XImage *grab = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
      if (grab) {
        seen = CountHits(grab, wanted) >= kMinHits;
        XDestroyImage(grab);
      }
    }
    if (!seen) SleepMs(kPollMs);
  }
  const double elapsed = NowMs() - start;
  EndProgram(pid);
  if (image) XShmDetach(display, &segment);
  XCloseDisplay(display);
  if (!seen) {
    fprintf(stderr, "screen_marker: no marker within %.0f s\n", timeoutMs / 1000);
    return 1;
  }
  printf("%.0f\n", elapsed);
  return 0;
}
