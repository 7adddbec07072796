/*
 * Checks that UniqueFd closes its descriptor exactly once as ownership moves, and that openPipe
 * gives two connected ends that close on exec.
 */
#include "os/linux/unique_fd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace vh::os {
namespace {

// fcntl with F_GETFD fails on a descriptor that is not open, so a closed one reads as false.
bool isOpen(int fd) {
  return ::fcntl(fd, F_GETFD) >= 0;
}

TEST(UniqueFdTest, ClosesItsDescriptorOnceWhicheverOwnerEndsUpWithIt) {
  int first = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int second = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  {
    UniqueFd a(first), b(second);
    UniqueFd moved(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(moved.get(), first);
    b = std::move(moved);  // b's own descriptor goes, the moved one stays open
    EXPECT_FALSE(isOpen(second));
    EXPECT_TRUE(isOpen(first));
  }
  // Leaving the block destroys b, which by then owns first and closes it; a and moved were emptied
  // by the moves and close nothing.
  EXPECT_FALSE(isOpen(first));
}

TEST(UniqueFdTest, PipeEndsConnectAndCloseOnExec) {
  auto pipe = openPipe();
  ASSERT_TRUE(pipe);
  ASSERT_EQ(::write(pipe->writeEnd.get(), "x", 1), 1);
  char byte = 0;
  EXPECT_EQ(::read(pipe->readEnd.get(), &byte, 1), 1);
  EXPECT_EQ(byte, 'x');
  for (const UniqueFd* end : {&pipe->readEnd, &pipe->writeEnd})
    EXPECT_EQ(::fcntl(end->get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
}

}  // namespace
}  // namespace vh::os
