// What the host offers on Linux: the build compiles this file only for that platform.

#include "app/services/app_info.h"
#include "app/services/template_documents.h"

namespace vh {

std::string_view hostPlatform() {
  return "linux";
}

const TemplateSet& platformTemplateSet() {
  return linuxTemplateSet();
}

}  // namespace vh
