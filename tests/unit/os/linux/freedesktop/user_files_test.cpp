/*
 * Checks how LinuxUserFiles finds its configuration and data folders from the XDG variables, with
 * HOME as a fallback. It also checks that colons and backslashes pass as ordinary name characters.
 * ScopedVariable changes one variable for a single case and puts the old value back when the case
 * ends.
 */
#include "os/linux/freedesktop/user_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vh::os {
namespace {

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedVariable {
 public:
  // The old value is read before anything changes. When the variable was unset, saved_ stays
  // empty, so the destructor removes it again.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  // The two variables in one case are restored in reverse order of setting, each to its own saved
  // value.
  ~ScopedVariable() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> saved_;
};

// An absolute XDG_CONFIG_HOME is used as is, and an empty or unset one falls back to
// $HOME/.config. A relative one is an error, not a fallback. An empty HOME counts as undefined.
TEST(LinuxUserFilesTest, ConfigDirFollowsXdgConfigHomeThenHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;  // the folder, or the error text
  } cases[] = {
      {"/xdg/config", "/home/u", "/xdg/config"},
      {"", "/home/u", "/home/u/.config"},
      {std::nullopt, "/home/u", "/home/u/.config"},
      {"relative/config", "/home/u", "path in $XDG_CONFIG_HOME is relative"},
      {std::nullopt, "", "neither $XDG_CONFIG_HOME nor $HOME are defined"},
      {std::nullopt, std::nullopt, "neither $XDG_CONFIG_HOME nor $HOME are defined"},
  };
  // One object serves every case and the answers change with the environment, so configDir reads
  // the variables on each call.
  LinuxUserFiles files;
  for (const auto& c : cases) {
    ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    auto dir = files.configDir();
    // A folder and an error are both turned into text, so one expected field covers both outcomes.
    EXPECT_EQ(dir ? dir->string() : dir.error().message(), c.expected)
        << c.xdg.value_or("<unset>") << " " << c.home.value_or("<unset>");
  }
}

// The same order as the configuration folder, with $HOME/.local/share as the fallback.
TEST(LinuxUserFilesTest, DataDirFollowsXdgDataHomeThenHome) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;  // the folder, or the error text
  } cases[] = {
      {"/xdg/data", "/home/u", "/xdg/data"},
      {"", "/home/u", "/home/u/.local/share"},
      {"relative/data", "/home/u", "path in $XDG_DATA_HOME is relative"},
      {std::nullopt, std::nullopt, "neither $XDG_DATA_HOME nor $HOME are defined"},
  };
  LinuxUserFiles files;
  for (const auto& c : cases) {
    ScopedVariable xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    auto dir = files.dataDir();
    EXPECT_EQ(dir ? dir->string() : dir.error().message(), c.expected)
        << c.xdg.value_or("<unset>") << " " << c.home.value_or("<unset>");
  }
}

// On Linux a colon, as in "stream.json:hidden", and a backslash are plain name characters, and a
// slash between folders is accepted too.
TEST(LinuxUserFilesTest, ColonsAndBackslashesAreOrdinaryNameCharacters) {
  LinuxUserFiles files;
  for (const char* name : {"a:b.json", "stream.json:hidden", "dir/x\\y.json"})
    EXPECT_FALSE(files.isUnsafeRelativeName(name)) << name;
}

}  // namespace
}  // namespace vh::os
