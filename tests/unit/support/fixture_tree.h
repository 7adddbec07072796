#pragma once
// A fresh folder under the temporary directory, removed with everything in it at the end, with a
// helper that writes files into it (creating their folders).

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace vh::testing {

class FixtureTree {
 public:
  // A name nobody has taken: create_directory says whether the folder is new.
  FixtureTree() {
    std::random_device random;
    do {
      root_ =
          std::filesystem::temp_directory_path() / ("vornhall-fixture-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(root_));
  }
  ~FixtureTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  FixtureTree(const FixtureTree&) = delete;
  FixtureTree& operator=(const FixtureTree&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Writes the file at the path relative to the root and gives its full path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace vh::testing
