// vornhall-testhost on the Linux platform (X11), so it runs under Xvfb like the program.
#include "app/testhost/test_host.h"
#include "os/linux/linux_platform.h"

int main() {
  vh::os::LinuxPlatform platform;
  return vh::testhost::runTestHost(platform.platform());
}
