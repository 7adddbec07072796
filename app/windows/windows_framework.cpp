/*
 * Adapts the Framework interface to a PageWindow. Sizes, positions and showing go straight to the
 * window, events go to the sink given at construction, and file dialogs run through a DialogGate.
 * The window is held by reference, so it must outlive the framework.
 */
#include "app/windows/windows_framework.h"

#include "os/windows/wide_text.h"
#include "os/windows/win32.h"

namespace vh::windows {

WindowsFramework::WindowsFramework(PageWindow& window, EventSink events,
                                   std::function<void()> closing)
    : window_(window), events_(std::move(events)), closing_(std::move(closing)) {}

void WindowsFramework::emitEvent(const std::string& name, const json::Value& data) {
  // When the sink is empty, the event is dropped.
  if (events_) events_(name, data);
}

std::pair<int, int> WindowsFramework::windowSize() {
  WindowGeometry geometry = window_.geometry();
  return {geometry.width, geometry.height};
}

std::pair<int, int> WindowsFramework::windowPosition() {
  WindowGeometry geometry = window_.geometry();
  return {geometry.x, geometry.y};
}

void WindowsFramework::setWindowSize(int width, int height) {
  window_.setSize(width, height);
}
void WindowsFramework::setWindowPosition(int x, int y) {
  window_.setPosition(x, y);
}
void WindowsFramework::centerWindow() {
  window_.centre();
}
void WindowsFramework::showWindow() {
  window_.show();
}
void WindowsFramework::minimiseWindow() {
  window_.minimise();
}

bool WindowsFramework::windowInFront() {
  return window_.inFront();
}

void WindowsFramework::quit() {
  // The closing callback runs first, while the window still exists and its geometry can be read.
  if (closing_) closing_();
  window_.close();
}

std::string WindowsFramework::runDialog(bool save, const DialogOptions& options) {
  HWND owner = window_.handle();
  // Both callbacks capture owner and options by reference, so they are valid only during this
  // call.
  return dialogs_.run(
      [&] {
        return save ? windows::saveFileDialog(options, owner)
                    : windows::openFileDialog(options, owner);
      },
      [&] {
        // The open dialog is the owner's enabled pop-up: bring it forward.
        if (owner == nullptr) return;
        // GetWindow returns null when the owner has no enabled pop-up, and then nothing is raised.
        if (HWND open = GetWindow(owner, GW_ENABLEDPOPUP)) SetForegroundWindow(open);
      });
}

std::string WindowsFramework::saveFileDialog(const DialogOptions& options) {
  return runDialog(true, options);
}

std::string WindowsFramework::openFileDialog(const DialogOptions& options) {
  return runDialog(false, options);
}

void WindowsFramework::openInBrowser(const std::string& url) {
  // The URL is converted to wide text for the wide shell call, and no owner window is passed.
  ShellExecuteW(nullptr, L"open", os::toWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace vh::windows
