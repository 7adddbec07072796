// main() of every sway test program: one private compositor per process, up before the first
// test and down after the last.

#include <gtest/gtest.h>

#include <exception>

#include "tests/sway/support/sway_session.h"

namespace {

class SwaySessionEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    try {
      vh::swaytest::session().start();
    } catch (const std::exception& e) {
      vh::swaytest::session().stop();
      FAIL() << "the test compositor did not come up: " << e.what();
    }
  }
  void TearDown() override { vh::swaytest::session().stop(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new SwaySessionEnvironment);
  return RUN_ALL_TESTS();
}
