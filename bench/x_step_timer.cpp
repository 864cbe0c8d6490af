// Times, from outside, the step from one picture to the next in a viewer on
// an X display: presses a key through the XTEST extension and polls a region
// of the screen until it changes. Prints each step's milliseconds and the
// median. Usage: x_step_timer KEYSYM STEPS PAUSE_MS X Y W H
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

// From <X11/extensions/XTest.h> (libxtst-dev), which the machine lacks; the
// library itself comes with every X client.
extern "C" int XTestFakeKeyEvent(Display*, unsigned int keycode, Bool isPress, unsigned long delay);

namespace {

unsigned long Checksum(Display* display, int x, int y, int w, int h) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return 0;
  unsigned long sum = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) sum = sum * 31 + XGetPixel(image, i, j);
  XDestroyImage(image);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: x_step_timer KEYSYM STEPS PAUSE_MS X Y W H\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
  const int steps = std::atoi(argv[2]);
  const int pause = std::atoi(argv[3]);
  const int x = std::atoi(argv[4]), y = std::atoi(argv[5]), w = std::atoi(argv[6]), h = std::atoi(argv[7]);
  std::vector<double> times;
  for (int s = 0; s < steps; ++s) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    const unsigned long before = Checksum(display, x, y, w, h);
    const auto start = std::chrono::steady_clock::now();
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    XFlush(display);
    double ms = -1;
    while (true) {
      const double elapsed =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (Checksum(display, x, y, w, h) != before) {
        ms = elapsed;
        break;
      }
      if (elapsed > 5000) break;
    }
    times.push_back(ms);
    std::printf("%.1f\n", ms);
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("median %.1f ms over %d steps\n", sorted[sorted.size() / 2], steps);
  XCloseDisplay(display);
  return 0;
}
