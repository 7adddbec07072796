/*
 * Looks a page file up by its absolute path among the embedded files.
 */
#include "app/page/page_assets.h"

namespace vh::page {

std::optional<std::string_view> findPageAsset(std::string_view path) {
  return findEmbeddedFile(pageFiles(), path);
}

}  // namespace vh::page
