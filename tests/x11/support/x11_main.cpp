// main() of every x11 test program: one private desktop per process, up before the first test
// and down after the last.

#include <gtest/gtest.h>

#include <exception>

#include "tests/x11/support/x_session.h"

namespace {

class XSessionEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    try {
      vh::x11test::session().start();
    } catch (const std::exception& e) {
      vh::x11test::session().stop();
      FAIL() << "the test desktop did not come up: " << e.what();
    }
  }
  void TearDown() override { vh::x11test::session().stop(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new XSessionEnvironment);
  return RUN_ALL_TESTS();
}
