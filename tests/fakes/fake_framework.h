#pragma once
// A window framework that records what the host asks of it and answers dialogs from a script.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/services/framework.h"

namespace vh::testing {

class FakeFramework final : public Framework {
 public:
  struct Event {
    std::string name;
    json::Value data;
  };

  // Scripting: the window's geometry as the framework reports it, and the next dialog answers
  // (empty: the user cancelled).
  void setGeometry(int x, int y, int width, int height) {
    std::lock_guard lock(mu_);
    position_ = {x, y};
    size_ = {width, height};
  }
  void answerSaveDialog(std::string path) {
    std::lock_guard lock(mu_);
    saveAnswer_ = std::move(path);
  }
  void answerOpenDialog(std::string path) {
    std::lock_guard lock(mu_);
    openAnswer_ = std::move(path);
  }
  // Runs before every window call is recorded, on the caller's thread (a slow window: the hook
  // may block).
  void beforeWindowCalls(std::function<void()> hook) {
    std::lock_guard lock(mu_);
    beforeWindowCall_ = std::move(hook);
  }

  // Observations.
  std::vector<Event> events() const {
    std::lock_guard lock(mu_);
    return events_;
  }
  // The data of every "backend_log" event.
  std::vector<std::string> logLines() const {
    std::lock_guard lock(mu_);
    std::vector<std::string> lines;
    for (const auto& e : events_)
      if (e.name == "backend_log" && e.data.is_string()) lines.push_back(e.data.get<std::string>());
    return lines;
  }
  // Window calls in order: "size 1000x700", "position 10,20", "center", "show", "minimise", "quit".
  std::vector<std::string> windowCalls() const {
    std::lock_guard lock(mu_);
    return windowCalls_;
  }
  std::vector<DialogOptions> dialogs() const {
    std::lock_guard lock(mu_);
    return dialogs_;
  }
  std::vector<std::string> openedURLs() const {
    std::lock_guard lock(mu_);
    return urls_;
  }

  void emitEvent(const std::string& name, const json::Value& data) override {
    std::lock_guard lock(mu_);
    events_.push_back({name, data});
  }
  std::pair<int, int> windowSize() override {
    std::lock_guard lock(mu_);
    return size_;
  }
  std::pair<int, int> windowPosition() override {
    std::lock_guard lock(mu_);
    return position_;
  }
  void setWindowSize(int width, int height) override {
    record("size " + std::to_string(width) + "x" + std::to_string(height));
    std::lock_guard lock(mu_);
    size_ = {width, height};
  }
  void setWindowPosition(int x, int y) override {
    record("position " + std::to_string(x) + "," + std::to_string(y));
    std::lock_guard lock(mu_);
    position_ = {x, y};
  }
  void centerWindow() override { record("center"); }
  void showWindow() override { record("show"); }
  void minimiseWindow() override { record("minimise"); }
  bool windowInFront() override { return inFront_.load(); }
  void setInFront(bool inFront) { inFront_ = inFront; }
  void quit() override { record("quit"); }
  std::string saveFileDialog(const DialogOptions& options) override {
    std::lock_guard lock(mu_);
    dialogs_.push_back(options);
    return saveAnswer_;
  }
  std::string openFileDialog(const DialogOptions& options) override {
    std::lock_guard lock(mu_);
    dialogs_.push_back(options);
    return openAnswer_;
  }
  void openInBrowser(const std::string& url) override {
    std::lock_guard lock(mu_);
    urls_.push_back(url);
  }
  bool windowHasTitleBar() override { return titleBar_; }
  // A window whose frame draws its own title bar (a browser app window).
  void giveTitleBar() { titleBar_ = true; }

 private:
  std::atomic<bool> inFront_{false};
  void record(std::string call) {
    std::function<void()> hook;
    {
      std::lock_guard lock(mu_);
      hook = beforeWindowCall_;
    }
    if (hook) hook();
    std::lock_guard lock(mu_);
    windowCalls_.push_back(std::move(call));
  }

  mutable std::mutex mu_;
  std::pair<int, int> position_{160, 40}, size_{1600, 1000};
  std::string saveAnswer_, openAnswer_;
  std::vector<Event> events_;
  std::vector<std::string> windowCalls_;
  std::vector<DialogOptions> dialogs_;
  std::vector<std::string> urls_;
  std::function<void()> beforeWindowCall_;
  std::atomic<bool> titleBar_{false};
};

}  // namespace vh::testing
