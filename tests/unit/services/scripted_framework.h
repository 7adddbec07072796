#pragma once
// A window framework whose dialogs give scripted answers and which records what was asked of it.

#include <mutex>
#include <string>
#include <vector>

#include "app/framework.h"

namespace vh::testing {

class ScriptedFramework final : public Framework {
 public:
  // What the next dialogs answer; empty means the user cancelled.
  std::string saveAnswer, openAnswer;
  std::vector<DialogOptions> saveDialogs, openDialogs;
  std::vector<std::string> openedAddresses;

  void EmitEvent(const std::string&, const json::Value&) override {}
  std::pair<int, int> WindowGetSize() override { return {1600, 1000}; }
  std::pair<int, int> WindowGetPosition() override { return {0, 0}; }
  void WindowSetSize(int, int) override {}
  void WindowSetPosition(int, int) override {}
  void WindowCenter() override {}
  void WindowShow() override {}
  void WindowMinimise() override {}
  void Quit() override {}
  std::string SaveFileDialog(const DialogOptions& options) override {
    saveDialogs.push_back(options);
    return saveAnswer;
  }
  std::string OpenFileDialog(const DialogOptions& options) override {
    openDialogs.push_back(options);
    return openAnswer;
  }
  void BrowserOpenURL(const std::string& url) override { openedAddresses.push_back(url); }
};

}  // namespace vh::testing
