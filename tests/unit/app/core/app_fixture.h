#pragma once
// An App over fake platform services and a private configuration folder, driven through its
// operations table as the page drives it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "app/core/app.h"
#include "base/files.h"
#include "tests/fakes/fake_framework.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/test_log.h"

namespace vh::testing {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("vornhall-app-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void writeText(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const fs::path& path) {
  auto text = readWholeFile(path);
  return text ? *text : std::string("<missing>");
}

// A bound call's argument array.
template <class... Values>
json::Value args(Values&&... values) {
  json::Value array = json::Value::array();
  (array.push_back(json::Value(std::forward<Values>(values))), ...);
  return array;
}

inline json::Value parsed(std::string_view text) {
  return json::parseFirst(text).value();
}

// Waits (briefly, in real time) until the condition holds; for work done on other threads.
template <class Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 400; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    app.manager().SetOnLog(log.sink());
  }
  void TearDown() override {
    app.shutdown();
    ::testing::internal::GetCapturedStderr();
  }

  // Calls a bound operation with a JSON argument array.
  Result<json::Value> call(const std::string& name, json::Value arguments = json::Value::array()) {
    auto table = app.operations();
    auto it = table.find(name);
    if (it == table.end()) return fail("no operation " + name);
    return it->second(arguments);
  }
  // The error text of a call that must fail.
  std::string callError(const std::string& name, json::Value arguments = json::Value::array()) {
    auto r = call(name, std::move(arguments));
    return r ? std::string("<succeeded>") : r.error().message();
  }

  fs::path configDir() const { return folder.path() / "Vornhall"; }
  fs::path workspacesDir() const { return configDir() / "workspaces"; }
  fs::path settingsFile() const { return configDir() / "settings.json"; }

  TempFolder folder;
  FakePlatform fakes;
  LogCollector log;
  FakeFramework framework;
  App app{fakes.platform(), ConfigPaths(folder.path() / "Vornhall")};
};

}  // namespace vh::testing

namespace vh {
namespace fs = std::filesystem;
}
