#pragma once
// The built-in templates of each platform: their cards and workspace documents, in list order,
// each document exactly as it is written to disk (two-space indentation, "&" written as \u0026
// like every document the program writes). They live as files in app/services/templates/, which
// the build embeds. Paths under /home/developer are example data, like the Windows set's
// C:\Users\Developer; Linux shell commands use ~ so they run in the user's own folders.

#include <span>
#include <string_view>

namespace vh {

struct TemplateCard {
  std::string_view id, name, description;
  // Pretty-printed with two-space indentation; placeholders below are filled when listed.
  std::string_view document;
};

// Stands for the compose file's path, escaped as the inside of a JSON string.
inline constexpr std::string_view kComposeFilePlaceholder = "@COMPOSE_FILE@";
// Stands for the text editor found on the machine (one of the set's `textEditors`).
inline constexpr std::string_view kTextEditorPlaceholder = "@TEXT_EDITOR@";

struct TemplateSet {
  std::span<const TemplateCard> cards;
  // Holds the Docker template's compose file when the configuration folder cannot be
  // determined.
  std::string_view fallbackConfigFolder;
  // The text editors the starter template may open, the most usual first: the first one
  // installed is chosen, the first of all when none is (its start then names what is missing).
  std::span<const std::string_view> textEditors;
};

// The thirteen templates the program offers on Windows.
const TemplateSet& windowsTemplateSet();
// The templates for a Linux desktop: the same ids and purposes, written with Linux programs;
// the stores that do not exist on Linux (Battle.net, EA, Xbox) have none.
const TemplateSet& linuxTemplateSet();
// The set of the platform the program is built for (chosen by the build).
const TemplateSet& platformTemplateSet();

}  // namespace vh
