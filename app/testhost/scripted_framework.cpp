/*
 * Implements Framework without a real window. The geometry is four integers guarded by one mutex;
 * dialogs log their title and return whatever setDialogAnswers last stored; events go to the sink
 * and quit goes to the callback, both given at construction. Stored answers stay until they are
 * replaced, so every dialog after one setDialogAnswers call gives the same answer.
 */
#include "app/testhost/scripted_framework.h"

#include "app/services/open_url.h"
#include "base/log.h"

namespace vh::testhost {
namespace {
// The screen the scripted window pretends to sit on, for centring.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
}  // namespace

ScriptedFramework::ScriptedFramework(EventSink events, std::function<void()> quit)
    : events_(std::move(events)), quit_(std::move(quit)) {}

void ScriptedFramework::setDialogAnswers(std::string save, std::string open) {
  std::lock_guard lock(mu_);
  saveAnswer_ = std::move(save);
  openAnswer_ = std::move(open);
}

std::vector<std::string> ScriptedFramework::dialogTitles() const {
  std::lock_guard lock(mu_);
  return dialogTitles_;
}

void ScriptedFramework::emitEvent(const std::string& name, const json::Value& data) {
  // The sink is called without taking mu_.
  events_(name, data);
}

std::pair<int, int> ScriptedFramework::windowSize() {
  std::lock_guard lock(mu_);
  return {width_, height_};
}

std::pair<int, int> ScriptedFramework::windowPosition() {
  std::lock_guard lock(mu_);
  return {x_, y_};
}

void ScriptedFramework::setWindowSize(int width, int height) {
  std::lock_guard lock(mu_);
  width_ = width;
  height_ = height;
}

void ScriptedFramework::setWindowPosition(int x, int y) {
  std::lock_guard lock(mu_);
  x_ = x;
  y_ = y;
}

void ScriptedFramework::centerWindow() {
  std::lock_guard lock(mu_);
  // With the default 1600 by 1000 size, this gives x 160 and y 40, which are the fields' starting
  // values.
  x_ = (kScreenWidth - width_) / 2;
  y_ = (kScreenHeight - height_) / 2;
}

void ScriptedFramework::showWindow() {}
void ScriptedFramework::minimiseWindow() {}
// The page is driven over HTTP, never seen: no window stands in front.
bool ScriptedFramework::windowInFront() {
  return false;
}

void ScriptedFramework::quit() {
  quit_();
}

std::string ScriptedFramework::saveFileDialog(const DialogOptions& options) {
  std::lock_guard lock(mu_);
  dialogTitles_.push_back(options.title);
  return saveAnswer_;
}

std::string ScriptedFramework::openFileDialog(const DialogOptions& options) {
  std::lock_guard lock(mu_);
  dialogTitles_.push_back(options.title);
  return openAnswer_;
}

void ScriptedFramework::openInBrowser(const std::string& url) {
  // Tests never start a browser; the address check still runs so refusals show in the log.
  std::string refusal = addressRefusal(url);
  // An empty refusal from addressRefusal means the address passed the check.
  writeStandardErrorLine(refusal.empty() ? "BrowserOpenURL: would open " + url
                                         : "BrowserOpenURL: refused " + url + ": " + refusal);
}

}  // namespace vh::testhost
