/*
 * Checks how addresses are escaped before they reach cmd, which protected folders are refused as
 * working directories, and, by running the real command interpreter, that an escaped address is
 * echoed back as plain text instead of running as commands.
 */
#include "os/windows/launch_conventions.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "os/windows/wide_text.h"
#include "tests/windows/support/wine.h"

namespace vh::os {
namespace {

TEST(WindowsLaunchConventionsTest, AddressesReachTheCommandInterpreterEscaped) {
  struct Case {
    const char* address;
    const char* escaped;
  } cases[] = {
      {"https://example.org/", "https://example.org/"},
      {"https://a.example/?x=1&y=2", "https://a.example/?x=1^&y=2"},
      {"https://a.example/a b", "https://a.example/a^%20b"},
      {"https://a.example/\"&calc", "https://a.example/^%22^&calc"},
      {"x|y<z>w^v(u)t%s!r", "x^|y^<z^>w^^v^(u^)t^%s^!r"},
      {"line\r\nbreak", "line^%0D^%0Abreak"},
  };
  // Carets guard the interpreter's special characters, and a space, quote, CR or LF becomes a
  // percent code whose % is caret-guarded too: "a b" gives "a^%20b".
  for (const auto& c : cases) EXPECT_EQ(commandInterpreterAddress(c.address), c.escaped);

  WindowsLaunchConventions conventions;
  // Both addresses go into one "cmd /c start" call, and each is escaped on its own.
  auto openers = conventions.addressOpeners({"https://a.example/?x=1&y=2", "https://b.example/"});
  ASSERT_EQ(openers.size(), 1u);
  EXPECT_EQ(openers[0].program, "cmd");
  EXPECT_EQ(openers[0].arguments,
            (std::vector<std::string>{"/c", "start", "https://a.example/?x=1^&y=2",
                                      "https://b.example/"}));
}

TEST(WindowsLaunchConventionsTest, ProgramFilesAndSystem32AreProtected) {
  WindowsLaunchConventions conventions;
  EXPECT_TRUE(conventions.isProtectedWorkingDirectory(R"(C:\Program Files (x86)\App)"));
  EXPECT_TRUE(conventions.isProtectedWorkingDirectory(R"(C:\WINDOWS\system32)"));
  EXPECT_FALSE(conventions.isProtectedWorkingDirectory(R"(D:\Games\Tool)"));
}

// What the system's command interpreter prints for "cmd /c echo <argument>".
std::string echoedByCommandInterpreter(const std::string& argument) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd, writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return "<no pipe>";
  // Only the write end is passed to the child, so the read end stays with this process alone.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"cmd /c echo " + toWide(argument);
  BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  // Once the parent's copy of the write end is closed, ReadFile reports end of file when the child
  // exits; without this the loop would block forever.
  CloseHandle(writeEnd);
  std::string output;
  char buffer[256];
  DWORD read;
  while (started && ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
    output.append(buffer, read);
  CloseHandle(readEnd);
  if (!started) return "<not started>";
  // Waits at most ten seconds so the process handle can be closed after cmd ends.
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

TEST(WindowsLaunchConventionsTest, TheCommandInterpreterSeesTheAddressAndRunsNothingElse) {
  // Without the escapes, "&echo.injected" would be a second command.
  for (const char* address : {"https://a.example/?x=1&echo.injected", "https://a.example/(x)|y"})
    EXPECT_EQ(echoedByCommandInterpreter(commandInterpreterAddress(address)), address);
  // Windows expands variables before it removes carets, so "^%PATH^%" names no variable and the
  // text stays; Wine's cmd removes the carets first and expands %PATH%.
  if (!testing::runningUnderWine()) {
    EXPECT_EQ(echoedByCommandInterpreter(commandInterpreterAddress("https://a.example/%PATH%")),
              "https://a.example/%PATH%");
  }
  // The quote and space arrive percent-encoded, so echo prints "%22" and "%20" while the & stays
  // literal text.
  EXPECT_EQ(echoedByCommandInterpreter(commandInterpreterAddress("https://a.example/\"&echo x")),
            "https://a.example/%22&echo%20x");
}

}  // namespace
}  // namespace vh::os
