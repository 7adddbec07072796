#pragma once
// The window framework of the test host: no window, dialogs answered from a script that tests
// set, events handed to a sink (the event stream), and the window's geometry kept in memory.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/services/framework.h"

namespace vh::testhost {

class ScriptedFramework final : public Framework {
 public:
  using EventSink = std::function<void(const std::string& name, const json::Value& data)>;

  ScriptedFramework(EventSink events, std::function<void()> quit);

  // What the next save and open dialogs answer; empty means the user cancelled.
  void setDialogAnswers(std::string save, std::string open);
  // The titles of the dialogs shown so far, in order.
  std::vector<std::string> dialogTitles() const;

  void emitEvent(const std::string& name, const json::Value& data) override;
  std::pair<int, int> windowSize() override;
  std::pair<int, int> windowPosition() override;
  void setWindowSize(int width, int height) override;
  void setWindowPosition(int x, int y) override;
  void centerWindow() override;
  void showWindow() override;
  void minimiseWindow() override;
  bool windowInFront() override;
  void quit() override;
  std::string saveFileDialog(const DialogOptions& options) override;
  std::string openFileDialog(const DialogOptions& options) override;
  void openInBrowser(const std::string& url) override;

 private:
  EventSink events_;
  std::function<void()> quit_;
  mutable std::mutex mu_;
  std::string saveAnswer_, openAnswer_;
  std::vector<std::string> dialogTitles_;
  int x_ = 160, y_ = 40, width_ = 1600, height_ = 1000;
};

}  // namespace vh::testhost
