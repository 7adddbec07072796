/*
 * Checks that LinuxDockerDesktop starts the packaged executable with no arguments, detached from
 * the host's session.
 */
#include "os/linux/docker/docker_desktop.h"

#include <gtest/gtest.h>

namespace vh::os {
namespace {

TEST(LinuxDockerDesktopTest, StartsThePackagedExecutableInASessionOfItsOwn) {
  StartOptions start = LinuxDockerDesktop().startOptions();
  EXPECT_EQ(start.program, "/opt/docker-desktop/bin/docker-desktop");
  EXPECT_TRUE(start.arguments.empty());
  EXPECT_TRUE(start.detached);  // it outlives the host
}

}  // namespace
}  // namespace vh::os
