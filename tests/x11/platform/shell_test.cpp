// Shell services against the real tools: xdg-open (replaced by a recording script on PATH),
// gsettings (with the keyfile backend in a private folder) and the autostart folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/files.h"
#include "os/desktop.h"
#include "os/linux/freedesktop/shell.h"
#include "tests/x11/support/child_process.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

namespace fs = std::filesystem;

// Each test gets a private folder named after the process id. XDG_CONFIG_HOME points into it, so
// the autostart entry and the keyfile gsettings store are written there and not into the session's
// own settings.
class LinuxShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("vornhall-shell-" + std::to_string(getpid()));
    fs::create_directories(home / "bin");
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
  }
  // The variables are unset, not restored, so a test that set XDG_CURRENT_DESKTOP leaves no trace
  // for the next one.
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("GSETTINGS_BACKEND");
    unsetenv("XDG_CURRENT_DESKTOP");
    fs::remove_all(home);
  }
  // An absent file reads as "<missing>", which shows plainly in a failed comparison.
  std::string read(const fs::path& path) { return readWholeFile(path).value_or("<missing>"); }
  // A shell script named `name` in the private bin folder.
  void installTool(const std::string& name, const std::string& body) {
    fs::path script = home / "bin" / name;
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    // The script must be executable, or a PATH lookup would pass over it.
    fs::permissions(script, fs::perms::owner_all);
  }

  fs::path home;
  LinuxShell shell;
};

// The target holds a semicolon, spaces and a command substitution. The recorded line must equal it
// exactly, which holds only if it reached xdg-open as one argument with no shell reading it.
TEST_F(LinuxShellTest, OpenHandsTheTargetToXdgOpenAsOneArgument) {
  // A stand-in xdg-open that records its arguments, one per line.
  fs::path script = home / "bin" / "xdg-open";
  // The output is written to a .tmp file and then moved, so the file appears whole. waitUntil then
  // never reads a half-written record while open returns before the script finishes.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                        << (home / "opened").string() << ".tmp\nmv " << (home / "opened").string()
                        << ".tmp " << (home / "opened").string() << "\n";
  fs::permissions(script, fs::perms::owner_all);
  std::string path = std::getenv("PATH");
  setenv("PATH", ((home / "bin").string() + ":" + path).c_str(), 1);

  std::string target = "steam://run/570; touch /tmp/x $(id)";
  auto opened = shell.open(target);
  // PATH is restored before any assertion, so a failing ASSERT cannot leave it changed for later
  // tests.
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(opened) << opened.error().message();
  ASSERT_TRUE(x11test::waitUntil([&] { return fs::exists(home / "opened"); }));
  EXPECT_EQ(read(home / "opened"), target + "\n");
}

// PATH names only the private bin, which holds no xdg-open in this test, so starting it fails with
// ENOENT.
TEST_F(LinuxShellTest, OpenFailsWhenXdgOpenCannotBeStarted) {
  std::string path = std::getenv("PATH");
  setenv("PATH", (home / "bin").c_str(), 1);
  auto opened = shell.open("https://example.org");
  setenv("PATH", path.c_str(), 1);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message(), "failed to start xdg-open: No such file or directory");
  // A target with an embedded NUL cannot be passed whole as an argument, and it is refused.
  EXPECT_FALSE(shell.open(std::string("a\0b", 3)));
}

TEST_F(LinuxShellTest, OpenReportsATargetNothingCanOpen) {
  // Stand-ins for xdg-open's verdicts: a refusal, and a handler that runs on in its place.
  struct Case {
    std::string opener;
    std::string error;  // empty: opened
  };
  const std::vector<Case> cases = {
      {"exit 3",
       "xdg-open could not open \"nohandler://x\": no application is available to "
       "open it (exit status 3)"},
      {"exit 4",
       "xdg-open could not open \"nohandler://x\": the application could not open it "
       "(exit status 4)"},
      {"kill -KILL $$", "xdg-open could not open \"nohandler://x\": signal: killed"},
      {"exit 0", ""},
      {"sleep 3", ""},
  };
  LinuxShell quickShell(std::chrono::milliseconds(300));
  std::string path = std::getenv("PATH");
  setenv("PATH", ((home / "bin").string() + ":" + path).c_str(), 1);
  for (const auto& c : cases) {
    // Each case overwrites the same script before the next open.
    installTool("xdg-open", c.opener);
    auto opened = quickShell.open("nohandler://x");
    if (c.error.empty()) {
      EXPECT_TRUE(opened) << c.opener << ": " << opened.error().message();
    } else {
      ASSERT_FALSE(opened) << c.opener;
      EXPECT_EQ(opened.error().message(), c.error);
    }
  }
  setenv("PATH", path.c_str(), 1);
}

// XDG_CURRENT_DESKTOP is a colon-separated list, so "ubuntu:GNOME" must still be recognised as
// GNOME. The real gsettings writes to the private keyfile store, and the value is read back from
// it.
TEST_F(LinuxShellTest, ThemeSetsTheColourScheme) {
  setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
  auto scheme = [] {
    return x11test::runCommand({"gsettings", "get", "org.gnome.desktop.interface", "color-scheme"})
        .output;
  };
  ASSERT_TRUE(shell.SetWindowsTheme(true));
  EXPECT_EQ(scheme(), "'prefer-dark'\n");
  ASSERT_TRUE(shell.SetWindowsTheme(false));
  EXPECT_EQ(scheme(), "'default'\n");
}

TEST_F(LinuxShellTest, HelperProgramsInheritNoDescriptorOfTheHost) {
  // Opened without O_CLOEXEC, so only the start path itself can keep it from the helpers.
  int leaked = ::open("/dev/null", O_RDONLY);
  // Numbers 0 to 2 are the standard streams, which every helper has anyway, so the check needs a
  // descriptor of 3 or above.
  ASSERT_GE(leaked, 3);
  std::string check = "[ -e /proc/self/fd/" + std::to_string(leaked) + " ]";
  // Stand-ins on PATH: xdg-open records what it sees, gsettings answers with its exit status.
  installTool("xdg-open", check + " && echo inherited > " + (home / "seen.tmp").string() +
                              " || echo closed > " + (home / "seen.tmp").string() + "\nmv " +
                              (home / "seen.tmp").string() + " " + (home / "seen").string());
  installTool("gsettings", check + " && exit 7\nexit 3");
  setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
  std::string path = std::getenv("PATH");
  setenv("PATH", ((home / "bin").string() + ":" + path).c_str(), 1);

  auto opened = shell.open("https://example.org");
  auto themed = shell.SetWindowsTheme(true);
  setenv("PATH", path.c_str(), 1);
  ::close(leaked);
  ASSERT_TRUE(opened) << opened.error().message();
  ASSERT_TRUE(x11test::waitUntil([&] { return fs::exists(home / "seen"); }));
  EXPECT_EQ(read(home / "seen"), "closed\n");
  ASSERT_FALSE(themed);
  EXPECT_EQ(themed.error().message(), "failed to set the colour scheme on GNOME: exit status 3");
}

TEST_F(LinuxShellTest, ThemeRunsTheToolOfTheCurrentDesktopAndFailsElsewhere) {
  // Stand-ins that record their arguments, one per line, in a file named after the tool.
  for (std::string tool : {"gsettings", "plasma-apply-colorscheme", "xfconf-query"})
    installTool(tool,
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + (home / tool).string());
  std::string path = std::getenv("PATH");
  setenv("PATH", (home / "bin").c_str(), 1);
  struct Case {
    std::string desktop;
    bool dark;
    std::string tool, arguments, error;
  };
  // The openbox case must fail before running any tool. After the removals at the start of each
  // case, an absent gsettings record shows that nothing ran.
  const std::vector<Case> cases = {
      {"KDE", true, "plasma-apply-colorscheme", "BreezeDark\n", ""},
      {"XFCE", false, "xfconf-query", "-c\nxsettings\n-p\n/Net/ThemeName\n-s\nAdwaita\n", ""},
      {"X-Cinnamon", true, "gsettings",
       "set\norg.cinnamon.desktop.interface\ngtk-theme\nAdwaita-dark\n", ""},
      {"MATE", false, "gsettings", "set\norg.mate.interface\ngtk-theme\nAdwaita\n", ""},
      {"openbox", true, "", "",
       "failed to set the colour scheme: cannot change the colour scheme on this desktop "
       "(XDG_CURRENT_DESKTOP is \"openbox\"): GNOME, KDE Plasma, Xfce, Cinnamon and MATE are "
       "supported"},
  };
  for (const auto& c : cases) {
    // The records of the previous case are cleared, so a tool left over from an earlier case
    // cannot satisfy this one.
    for (std::string tool : {"gsettings", "plasma-apply-colorscheme", "xfconf-query"})
      fs::remove(home / tool);
    setenv("XDG_CURRENT_DESKTOP", c.desktop.c_str(), 1);
    auto themed = shell.SetWindowsTheme(c.dark);
    if (c.error.empty()) {
      EXPECT_TRUE(themed) << c.desktop << ": " << themed.error().message();
      EXPECT_EQ(read(home / c.tool), c.arguments) << c.desktop;
    } else {
      ASSERT_FALSE(themed) << c.desktop;
      EXPECT_EQ(themed.error().message(), c.error);
      EXPECT_FALSE(fs::exists(home / "gsettings"));
    }
  }
  // A desktop whose tool is missing names the tool and where it comes from.
  fs::remove(home / "bin" / "plasma-apply-colorscheme");
  // KDE's tool script has just been deleted, so the lookup fails and the error names the package
  // to install.
  setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
  auto missing = shell.SetWindowsTheme(true);
  setenv("PATH", path.c_str(), 1);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "failed to set the colour scheme on KDE Plasma: plasma-apply-colorscheme is not "
            "installed (install the package plasma-workspace)");
}

// Disabling works even when no entry exists. A path with a space is written quoted on the Exec
// line, the file gets mode 0644, and disabling again removes it.
TEST_F(LinuxShellTest, AutoStartWritesAndRemovesTheQuotedEntry) {
  fs::path entry = home / "config" / "autostart" / "vornhall.desktop";
  ASSERT_TRUE(shell.SetAutoStart(false, "/opt/vornhall"));  // never written: still fine

  ASSERT_TRUE(shell.SetAutoStart(true, "/opt/My Apps/vornhall"));
  std::string text = read(entry);
  EXPECT_NE(text.find("\nExec=\"/opt/My Apps/vornhall\"\n"), std::string::npos) << text;
  // The struct is zeroed, so a failed stat leaves no stray mode bits to compare.
  struct stat info {};
  ASSERT_EQ(stat(entry.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  ASSERT_TRUE(shell.SetAutoStart(false, "/opt/My Apps/vornhall"));
  EXPECT_FALSE(fs::exists(entry));
}

}  // namespace
}  // namespace vh::os
