#include "app/core/platform_json.h"

namespace vh::os {

json::Value toJson(const Monitor& monitor) {
  json::Value v = json::Value::object();
  v["index"] = monitor.Index;
  v["x"] = monitor.X;
  v["y"] = monitor.Y;
  v["width"] = monitor.Width;
  v["height"] = monitor.Height;
  v["is_primary"] = monitor.IsPrimary;
  return v;
}

json::Value toJson(const CapturedWindow& window) {
  json::Value v = json::Value::object();
  v["title"] = window.Title;
  v["executable"] = window.Executable;
  v["monitor"] = window.Monitor;
  v["x"] = window.X;
  v["y"] = window.Y;
  v["width"] = window.Width;
  v["height"] = window.Height;
  return v;
}

}  // namespace vh::os
