// vornhall-testhost on the Linux platform with the session's desktop (X11 under Xvfb), like the
// program.
#include "app/testhost/test_host.h"
#include "os/linux/linux_platform.h"

int main() {
  vh::os::LinuxPlatform platform(vh::os::chooseDesktop());
  return vh::testhost::runTestHost(platform.platform());
}
