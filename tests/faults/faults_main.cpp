// Enters a mount namespace of its own before anything else runs (and before any thread
// exists, which unshare requires), so the tmpfs folders the tests mount are private to this
// process and vanish with it, even when a test crashes.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) {
    std::fprintf(stderr,
                 "faults: cannot enter a private mount namespace (%s); the fault layer mounts "
                 "tmpfs folders and must run as root with CAP_SYS_ADMIN\n",
                 std::strerror(errno));
    return 1;
  }
  return RUN_ALL_TESTS();
}
