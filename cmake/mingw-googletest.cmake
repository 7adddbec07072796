# GoogleTest and GoogleMock for the Windows cross build, compiled from Debian's sources (there
# is no MinGW package); they bring the GTest:: names find_package(GTest) gives on Linux. The
# test programs' entry is a wmain, as -municode asks: link vornhall_gtest_main.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

add_library(vornhall_gtest_main STATIC ${PROJECT_SOURCE_DIR}/tests/windows/support/gtest_wmain.cpp)
target_link_libraries(vornhall_gtest_main PUBLIC GTest::gmock GTest::gtest)
