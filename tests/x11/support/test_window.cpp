// A tiny X11 program that opens one window and keeps it until it is closed or killed.
//   vornhall-test-window --title T --x X --y Y --width W --height H [--type normal|dock|desktop]
//                        [--pid yes|no] [--map-delay-ms N]
// The position and size are user-specified hints, so the window manager honours them; the
// window carries a UTF-8 _NET_WM_NAME, WM_NAME and (unless --pid no) _NET_WM_PID. With
// --map-delay-ms the window is mapped that long after it is made, as a toolkit maps its window
// once it has laid it out.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
  std::string title = "vornhall test window";
  int x = 100, y = 100, width = 400, height = 300;
  std::string type = "normal";
  bool pid = true;
  int mapDelayMs = 0;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--title")
      o.title = value;
    else if (name == "--x")
      o.x = std::atoi(value);
    else if (name == "--y")
      o.y = std::atoi(value);
    else if (name == "--width")
      o.width = std::atoi(value);
    else if (name == "--height")
      o.height = std::atoi(value);
    else if (name == "--type")
      o.type = value;
    else if (name == "--pid")
      o.pid = std::string(value) != "no";
    else if (name == "--map-delay-ms")
      o.mapDelayMs = std::atoi(value);
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      std::exit(2);
    }
  }
  return o;
}

void setWindowType(Display* d, Window w, const std::string& type) {
  std::string name = "_NET_WM_WINDOW_TYPE_";
  for (char c : type) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Atom value = XInternAtom(d, name.c_str(), False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&value), 1);
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  int screen = DefaultScreen(d);
  Window w = XCreateSimpleWindow(d, RootWindow(d, screen), o.x, o.y, o.width, o.height, 0,
                                 BlackPixel(d, screen), WhitePixel(d, screen));

  XSizeHints hints{};
  hints.flags = USPosition | USSize | PPosition | PSize;
  hints.x = o.x;
  hints.y = o.y;
  hints.width = o.width;
  hints.height = o.height;
  XSetWMNormalHints(d, w, &hints);

  XStoreName(d, w, o.title.c_str());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False),
                  8, PropModeReplace, reinterpret_cast<const unsigned char*>(o.title.data()),
                  static_cast<int>(o.title.size()));
  long pid = getpid();
  if (o.pid)
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
  XClassHint cls{const_cast<char*>("vornhall-test-window"), const_cast<char*>("VornhallTest")};
  XSetClassHint(d, w, &cls);
  setWindowType(d, w, o.type);
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &deleteWindow, 1);

  if (o.mapDelayMs > 0) {
    XFlush(d);
    usleep(static_cast<useconds_t>(o.mapDelayMs) * 1000);
  }
  XMapWindow(d, w);
  XFlush(d);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow) break;
  }
  XCloseDisplay(d);
  return 0;
}
