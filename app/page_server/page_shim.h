#pragma once
// The page as the page server serves it: index.html with a script in front of the page's module
// that defines window.vornhall on top of the host's HTTP routes, so the page runs in bridge mode.

#include <string>
#include <string_view>
#include <vector>

namespace vh::page_server {

std::string pageWithShim(std::string_view indexHtml, const std::vector<std::string>& operations,
                         const std::string& token);

}  // namespace vh::page_server
