#pragma once
// The built page, embedded in the program at build time and served from the root of our scheme.

#include <optional>
#include <span>
#include <string_view>

#include "base/embedded_files.h"

namespace vh::page {

// Every file of the built page (frontend/dist), as the build embedded them.
std::span<const EmbeddedFile> pageFiles();

// The bytes of the page file at an absolute path ("/index.html", "/assets/index-1a2b.js",
// "/src/locales/de.json"), or nothing when the page has no such file.
std::optional<std::string_view> findPageAsset(std::string_view path);

// The content type to serve a page file with, chosen by its extension.
std::string_view pageAssetType(std::string_view path);

}  // namespace vh::page
