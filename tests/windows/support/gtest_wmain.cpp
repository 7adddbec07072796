// The entry point of the Windows test programs: -municode makes wmain the entry, and GoogleTest
// takes the wide arguments as they come.

#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
