// Shell services on Wine: values written under HKCU, the shell's open and its error rule, the
// user's locale.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "base/utf8_path.h"
#include "os/desktop.h"
#include "os/windows/desktop.h"
#include "os/windows/processes.h"
#include "os/windows/registry.h"
#include "os/windows/shell.h"
#include "os/windows/system_error.h"
#include "os/windows/wide_text.h"
#include "os/windows/win32.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

namespace fs = std::filesystem;
using namespace windowstest;

// Reads a REG_DWORD under HKCU. RegGetValueW returns a nonzero error code on any failure, a
// missing value included, and that becomes nullopt.
std::optional<DWORD> readDword(const wchar_t* key, const wchar_t* name) {
  DWORD value = 0, size = sizeof value;
  if (::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size))
    return std::nullopt;
  return value;
}

std::optional<std::string> readText(const wchar_t* key, const wchar_t* name) {
  wchar_t value[1024];
  // size is in bytes, not characters. A value longer than the buffer fails and so reads as
  // nullopt, and RRF_RT_REG_SZ makes the result null-terminated.
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size))
    return std::nullopt;
  return toUtf8(value);
}

TEST(WindowsShell, ThemeWritesBothValuesUnderTheCurrentUser) {
  WindowsShell shell;
  // true selects the dark theme, stored as 0 in both light-theme values; false writes 1.
  ASSERT_TRUE(shell.SetWindowsTheme(true));
  EXPECT_EQ(readDword(win::personalizeKey, L"AppsUseLightTheme"), 0u);
  EXPECT_EQ(readDword(win::personalizeKey, L"SystemUsesLightTheme"), 0u);
  ASSERT_TRUE(shell.SetWindowsTheme(false));
  EXPECT_EQ(readDword(win::personalizeKey, L"AppsUseLightTheme"), 1u);
  EXPECT_EQ(readDword(win::personalizeKey, L"SystemUsesLightTheme"), 1u);
}

TEST(WindowsShell, SignInStartStoresTheQuotedPathAndRemovesIt) {
  WindowsShell shell;
  const std::string path = "C:\\Program Files\\Vornhall\\vornhall.exe";
  ASSERT_TRUE(shell.SetAutoStart(true, path));
  // The path is quoted in the Run value so its spaces do not split it into a program and
  // arguments.
  EXPECT_EQ(readText(win::runKey, L"Vornhall"), "\"" + path + "\"");
  ASSERT_TRUE(shell.SetAutoStart(false, path));
  EXPECT_EQ(readText(win::runKey, L"Vornhall"), std::nullopt);
  // Removing a value that is not there is no error.
  EXPECT_TRUE(shell.SetAutoStart(false, path));
}

TEST(WindowsShell, OpenHandsAFileToTheProgramOfItsType) {
  // A file type of this test's own, opened by the test window with the file's path as title.
  std::string type = uniqueName("vh");
  std::wstring extension = L"." + toWide(type), className = L"VornhallTest." + toWide(type);
  // A user's file types live in HKCU\Software\Classes; Wine 8 does not read them from there,
  // only from the machine's classes.
  HKEY root = underWine() ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER;
  // Under Wine the keys go directly under HKEY_CLASSES_ROOT, so no Software\Classes prefix is
  // used.
  std::wstring classes = underWine() ? L"" : L"Software\\Classes\\";
  {
    auto ext = win::createKey(root, classes + extension, KEY_SET_VALUE);
    auto command =
        win::createKey(root, classes + className + L"\\shell\\open\\command", KEY_SET_VALUE);
    ASSERT_TRUE(ext && command);
    // The extension key's default value, written through a null name, names the class whose open
    // command the shell runs.
    ASSERT_TRUE(win::setString(ext->get(), nullptr, toUtf8(className)));
    // The shell puts the file's path in place of %1, so the test window's title holds the file
    // name and can be searched for.
    ASSERT_TRUE(
        win::setString(command->get(), nullptr, "\"" + testWindowProgram() + "\" --title \"%1\""));
  }
  // The file name "<type> opened.<type>" puts the searched text into the window title and gives
  // the file this test's own extension.
  fs::path file = fs::temp_directory_path() / pathFromUtf8(type + " opened." + type);
  { std::ofstream(file) << "opened by the shell\r\n"; }

  WindowsShell shell;
  auto opened = shell.open(utf8Text(file));
  EXPECT_TRUE(opened) << opened.error().message();
  WindowsDesktop desktop;
  WindowHandle window = 0;
  EXPECT_TRUE(waitUntil([&] {
    window = findWindowHandle(desktop, 0, type + " opened");
    return window != 0;
  }));
  // The owner is ended only when the window was found, so a failed open leaves nothing to end.
  if (window) {
    WindowsProcesses processes;
    auto handle = processes.open(desktop.windowOwner(window));
    if (handle) (void)(*handle)->terminate();
  }
  ::RegDeleteTreeW(root, (classes + extension).c_str());
  ::RegDeleteTreeW(root, (classes + className).c_str());
  fs::remove(file);
}

TEST(WindowsShell, OpenReportsTheShellsErrorNumbers) {
  WindowsShell shell;
  auto missing = shell.open("C:\\vornhall\\no\\such\\file.txt");
  ASSERT_FALSE(missing);
  // 2 is the shell's file-not-found code. Only the start of the message is checked.
  EXPECT_TRUE(startsWith(missing.error().message(), "ShellExecute failed with code 2"))
      << missing.error().message();

  // A path with an embedded NUL cannot be handed to the shell and is rejected as an invalid
  // argument.
  auto withNul = shell.open(std::string("a\0b", 3));
  ASSERT_FALSE(withNul);
  EXPECT_EQ(withNul.error().message(), "invalid argument");
}

TEST(WindowsShell, UserLocaleIsALanguageTagWithoutItsTerminator) {
  WindowsShell shell;
  // The locale must look like a language tag such as en-US: non-empty, with a hyphen and with no
  // NUL left in it.
  auto locale = shell.GetUserLocale();
  ASSERT_TRUE(locale) << locale.error().message();
  EXPECT_FALSE(locale->empty());
  EXPECT_EQ(locale->find('\0'), std::string::npos);
  EXPECT_NE(locale->find('-'), std::string::npos) << *locale;
}

}  // namespace
}  // namespace vh::os
