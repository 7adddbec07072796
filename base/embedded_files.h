#pragma once
// Files embedded in the program by the build (cmake/embed-files.cmake): each generated list
// gives them by path, relative to their folder with a leading "/".

#include <optional>
#include <span>
#include <string_view>

namespace vh {

struct EmbeddedFile {
  std::string_view path;
  std::string_view bytes;
};

inline std::string_view embeddedBytes(const unsigned char* begin, const unsigned char* end) {
  return {reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin)};
}

// The bytes of the file at `path`, or nothing when the list has no such file.
inline std::optional<std::string_view> findEmbeddedFile(std::span<const EmbeddedFile> files,
                                                        std::string_view path) {
  for (const EmbeddedFile& file : files)
    if (file.path == path) return file.bytes;
  return std::nullopt;
}

}  // namespace vh
