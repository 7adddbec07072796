// What the host offers on Windows: the build compiles this file only for that platform.

#include "app/services/app_info.h"
#include "app/services/template_documents.h"

namespace vh {

std::string_view hostPlatform() {
  return "windows";
}

const TemplateSet& platformTemplateSet() {
  return windowsTemplateSet();
}

}  // namespace vh
