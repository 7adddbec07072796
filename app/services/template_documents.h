#pragma once
// The workspace documents of the built-in templates, in the templates' list order, exactly as
// they are written to disk.

#include <array>
#include <string_view>

namespace vh {

inline constexpr size_t kTemplateCount = 13;

// In the Docker template's document (the sixth), kComposeFilePlaceholder stands for the compose
// file's path, escaped as the inside of a JSON string.
inline constexpr std::string_view kComposeFilePlaceholder = "@COMPOSE_FILE@";
extern const std::array<std::string_view, kTemplateCount> kTemplateDocuments;

}  // namespace vh
