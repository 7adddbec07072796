// vornhall-testhost.exe on the Win32 platform, a console program so its one line reaches
// standard output; its configuration is under %APPDATA%\Vornhall like the program's.
#include "app/testhost/test_host.h"
#include "os/windows/windows_platform.h"

int wmain() {
  vh::os::WindowsPlatform platform(vh::os::chooseDesktop());
  return vh::testhost::runTestHost(platform.platform());
}
