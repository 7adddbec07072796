/*
 * Turns the JSON reports of KWin scripts into the program's types, checking each field's type and
 * range. The small field readers fall back to a default for a missing or mistyped text or flag,
 * but give an error for a missing or oversized integer. readFrame builds rectangles from them, and
 * the public readers build window listings, monitor lists and placement or arrangement results,
 * failing on the first bad entry.
 */
#include "os/linux/kwin/kwin_reports.h"

#include <limits>

namespace vh::os::kwin {

namespace {

// Only JSON integers are taken, and only within int32: 3000000000 is refused as out of range, and
// 2.5 as no whole number.
Result<int32_t> intField(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer())
    return failf("KWin reported no whole number for \"{}\"", key);
  auto value = found->get<int64_t>();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return failf("KWin reported \"{}\" out of range", key);
  return static_cast<int32_t>(value);
}

// A missing or non-string field gives "", which callers treat as absent.
std::string textField(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// True only for a real JSON true; the string "true" or the number 1 both read as false.
bool flagField(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

Result<ReportedWindow> readWindow(const nlohmann::json& entry) {
  if (!entry.is_object()) return fail("KWin reported a window that is not an object");
  ReportedWindow reported;
  reported.id = textField(entry, "id");
  if (reported.id.empty()) return fail("KWin reported a window without an id");
  auto frame = readFrame(entry);
  if (!frame) return std::unexpected(frame.error());
  auto pid = entry.find("pid");
  // A pid is kept only when it is a positive integer that fits ProcessId; otherwise the window's
  // pid stays at its default.
  if (pid != entry.end() && pid->is_number_integer() && pid->get<int64_t>() > 0 &&
      pid->get<int64_t>() <= std::numeric_limits<ProcessId>::max())
    reported.window.pid = static_cast<ProcessId>(pid->get<int64_t>());
  reported.window.title = textField(entry, "title");
  reported.window.outer = *frame;
  reported.window.shell = flagField(entry, "shell");
  reported.hidden = flagField(entry, "hidden");
  // Hidden outranks minimised, which outranks being on another desktop; when none of them is set,
  // the state is left at its default.
  if (reported.hidden)
    reported.window.state = WindowState::hiddenBySystem;
  else if (flagField(entry, "minimised"))
    reported.window.state = WindowState::minimised;
  else if (flagField(entry, "otherDesktop"))
    reported.window.state = WindowState::onOtherDesktop;
  return reported;
}

}  // namespace

Result<Rect> readFrame(const nlohmann::json& frame) {
  if (!frame.is_object()) return fail("KWin reported a frame that is not an object");
  auto x = intField(frame, "x"), y = intField(frame, "y");
  auto width = intField(frame, "width"), height = intField(frame, "height");
  // Checked in the order x, y, width, height, so the first missing field is the one named.
  for (auto* part : {&x, &y, &width, &height})
    if (!*part) return std::unexpected(part->error());
  // Zero sizes pass, and only negative ones are refused.
  if (*width < 0 || *height < 0) return fail("KWin reported a frame of negative size");
  return Rect::atCorner(*x, *y, *width, *height);
}

Result<ReportedListing> readWindowListing(const nlohmann::json& report) {
  auto windows = report.find("windows");
  if (windows == report.end() || !windows->is_array())
    return fail("KWin's window listing has no list of windows");
  ReportedListing listing;
  for (const auto& entry : *windows) {
    auto window = readWindow(entry);
    // One malformed window fails the whole listing.
    if (!window) return std::unexpected(window.error());
    listing.windows.push_back(std::move(*window));
  }
  listing.active = textField(report, "active");
  return listing;
}

Result<std::vector<RawMonitor>> readMonitors(const nlohmann::json& report) {
  auto outputs = report.find("monitors");
  if (outputs == report.end() || !outputs->is_array())
    return fail("KWin's output listing has no list of outputs");
  std::vector<RawMonitor> monitors;
  for (const auto& entry : *outputs) {
    auto frame = readFrame(entry);
    if (!frame) return std::unexpected(frame.error());
    monitors.push_back(
        {frame->Left, frame->Top, frame->width(), frame->height(), monitors.empty()});
  }
  return monitors;
}

Result<Rect> readPlacement(const nlohmann::json& report) {
  std::string refused = textField(report, "refused");
  // A refusal wins over anything else in the report; otherwise both a true "placed" and a frame
  // are needed.
  if (!refused.empty()) return fail("KWin answered: " + refused);
  auto frame = report.find("frame");
  if (!flagField(report, "placed") || frame == report.end())
    return fail("KWin's placement report says neither placed nor refused");
  return readFrame(*frame);
}

Result<void> readArrangement(const nlohmann::json& report) {
  std::string refused = textField(report, "refused");
  if (!refused.empty()) return fail("KWin answered: " + refused);
  if (!flagField(report, "arranged")) return fail("KWin did not take the change");
  return {};
}

}  // namespace vh::os::kwin
