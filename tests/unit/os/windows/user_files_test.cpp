/*
 * Checks that the configuration folder is taken from %AppData% as given, and refused when the
 * variable is unset or relative, and which relative file names count as unsafe on Windows.
 */
#include "os/windows/user_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

namespace vh::os {
namespace {

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, std::optional<std::wstring> value) : name_(name) {
    wchar_t old[32768];
    // 32767 characters is the largest value Windows allows, so the buffer holds any value plus its
    // terminator; a variable that is absent returns 0 and leaves saved_ empty.
    DWORD length = GetEnvironmentVariableW(name, old, std::size(old));
    if (length > 0 && length < std::size(old)) saved_ = std::wstring(old, length);
    SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
  }
  // With nothing saved, the variable is removed again rather than left set.
  ~ScopedVariable() { SetEnvironmentVariableW(name_, saved_ ? saved_->c_str() : nullptr); }

 private:
  // Points at the caller's string, which must outlive this object.
  const wchar_t* name_;
  std::optional<std::wstring> saved_;
};

TEST(WindowsUserFilesTest, ConfigDirIsTheRoamingApplicationDataFolder) {
  struct Case {
    std::optional<std::wstring> appData;
    std::wstring folder;  // or else
    std::string error;
  } cases[] = {
      {L"C:\\Users\\u\\AppData\\Roaming", L"C:\\Users\\u\\AppData\\Roaming", ""},
      {L"C:\\Users\\\u00e9l\u00e8ve\\AppData\\Roaming",
       L"C:\\Users\\\u00e9l\u00e8ve\\AppData\\Roaming", ""},
      {L"Roaming", L"", "path in %AppData% is relative"},
      {std::nullopt, L"", "%AppData% is not defined"},
  };
  WindowsUserFiles files;
  for (const auto& c : cases) {
    // Scoped to one iteration, so each case starts with the variable as it was before the test.
    ScopedVariable appData(L"APPDATA", c.appData);
    auto dir = files.configDir();
    if (c.error.empty()) {
      ASSERT_TRUE(dir) << dir.error().message();
      EXPECT_EQ(dir->wstring(), c.folder);
    } else {
      ASSERT_FALSE(dir);
      EXPECT_EQ(dir.error().message(), c.error);
    }
  }
}

TEST(WindowsUserFilesTest, NamesWithAMeaningBeyondAFileAreUnsafe) {
  WindowsUserFiles files;
  // Unsafe are colons (drive letters or stream names), a device name in any component whatever its
  // case or extension, even with a space before the dot, and a component ending in a dot or space.
  for (const char* name :
       {"a:b.json", "stream.json:hidden", "con", "CON.json", "dir/nul.txt", "Aux .json",
        "com1.json", "LPT9", "conout$", "a.json.", "a.json ", "dir./a.json"})
    EXPECT_TRUE(files.isUnsafeRelativeName(name)) << name;
  // A device name counts only as a whole stem: "com10", "console" and "lpt" are ordinary, and ".."
  // is left to other checks.
  for (const char* name : {"a.json", "dir/b.json", "console.json", "com10.json", "lpt.json",
                           "nul-hotkeys.json", ".hidden.json", "../a.json"})
    EXPECT_FALSE(files.isUnsafeRelativeName(name)) << name;
}

}  // namespace
}  // namespace vh::os
