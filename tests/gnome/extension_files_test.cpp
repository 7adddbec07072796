// The extension's own files against what this program expects of them: each form's
// metadata.json as GNOME Shell reads it (the uuid the program names, a name and description, the
// Shell versions as major numbers: 43-44 for the script form, 45 and later for the module form),
// and the bus name, object path and interface in the shared core as the program calls them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "os/linux/gnome/shell_extension.h"

namespace vh::os::gnome {
namespace {

std::string extensionFile(const std::string& name) {
  auto text = readWholeFile(std::string(VORNHALL_SOURCE_DIR) + "/gnome-extension/" + name);
  if (!text) ADD_FAILURE() << name << ": " << text.error().message();
  return text.value_or("");
}

std::vector<int> shellVersions(const nlohmann::json& metadata) {
  std::vector<int> versions;
  for (const auto& version : metadata.at("shell-version")) {
    // GNOME 40 and later match on the major number alone.
    std::string text = version.get<std::string>();
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
    versions.push_back(std::stoi(text));
  }
  return versions;
}

TEST(ExtensionFiles, EachFormsMetadataNamesTheUuidAndItsShellVersions) {
  struct Form {
    const char* folder;
    int lowest, highest;
  };
  for (const Form& form : {Form{"legacy", 43, 44}, Form{"modules", 45, 99}}) {
    SCOPED_TRACE(form.folder);
    auto metadata = nlohmann::json::parse(
        extensionFile(std::string(form.folder) + "/metadata.json"), nullptr, false);
    ASSERT_TRUE(metadata.is_object());
    EXPECT_EQ(metadata.value("uuid", ""), extensionUuid);
    EXPECT_FALSE(metadata.value("name", "").empty());
    EXPECT_FALSE(metadata.value("description", "").empty());
    auto versions = shellVersions(metadata);
    ASSERT_FALSE(versions.empty());
    for (int version : versions) {
      EXPECT_GE(version, form.lowest);
      EXPECT_LE(version, form.highest);
    }
  }
}

TEST(ExtensionFiles, TheCoreExportsTheNamesTheProgramCalls) {
  std::string core = extensionFile("core.js");
  for (const char* name : {extensionBusName, extensionPath, extensionInterface})
    EXPECT_NE(core.find(std::string("'") + name + "'"), std::string::npos) << name;
  // Both forms load the one core.
  EXPECT_NE(extensionFile("legacy/extension.js").find("'core.js'"), std::string::npos);
  EXPECT_NE(extensionFile("modules/extension.js").find("'./core.js'"), std::string::npos);
}

}  // namespace
}  // namespace vh::os::gnome
