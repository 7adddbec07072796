/*
 * Converts Workspace documents to and from their JSON stored form. Reading goes through one
 * template per record kind that pairs each key with its member and hands the list to
 * json::readObject. The readValue overloads instantiate that template for both json::Value and
 * json::Node, so the two readers share one key table. Writing goes through write overloads that
 * emit keys in a fixed order and leave most optional fields out when they are zero, false or
 * empty. decodeWorkspace tries json::Document first and falls back to json::parseFirst, and toJson
 * encodes and then parses the text again.
 */
#include "engine/document/workspace.h"

#include "base/json_document.h"
#include "base/json_writer.h"

namespace vh {

namespace {

// The records' fields, for both kinds of value (see base/json.h).

template <class V>
Result<void> readFields(const V& value, WindowRules& out, const std::string& path) {
  // The key names here must match the ones the write overloads below emit, or a saved document
  // would not read back the same.
  return json::readObject(
      value, path,
      {json::field<V>("title_match", out.TitleMatch), json::field<V>("monitor", out.Monitor),
       json::field<V>("x", out.X), json::field<V>("y", out.Y), json::field<V>("width", out.Width),
       json::field<V>("height", out.Height), json::field<V>("virtual_desktop", out.VirtualDesktop),
       json::field<V>("state", out.State), json::field<V>("all_desktops", out.AllDesktops),
       json::field<V>("always_on_top", out.AlwaysOnTop)});
}

template <class V>
Result<void> readFields(const V& value, LaunchStep& out, const std::string& path) {
  // Keys listed here but left out by write (wait_for_completion, window_rules, timeout_seconds,
  // working_directory when unset) must read back as their unset values for a round trip to hold.
  return json::readObject(
      value, path,
      {json::field<V>("step", out.Step), json::field<V>("type", out.Type),
       json::field<V>("executable", out.Executable), json::field<V>("arguments", out.Arguments),
       json::field<V>("wait_for_completion", out.WaitForCompletion),
       json::field<V>("window_rules", out.WindowRules),
       json::field<V>("timeout_seconds", out.TimeoutSeconds),
       json::field<V>("working_directory", out.WorkingDirectory)});
}

template <class V>
Result<void> readFields(const V& value, TeardownStep& out, const std::string& path) {
  auto read = json::readObject(
      value, path,
      {json::field<V>("type", out.Type), json::field<V>("executable", out.Executable),
       json::field<V>("arguments", out.Arguments),
       json::field<V>("process_name", out.ProcessName)});
  // The stored form leaves empty teardown arguments out, so "[]" reads as never set: otherwise
  // a saved document would read back as a different one.
  if (read && out.Arguments.empty()) out.Arguments.setNull();
  // The reset runs only after a successful read, so a failed read returns its error with the
  // fields as readObject left them.
  return read;
}

template <class V>
Result<void> readFields(const V& value, Workspace& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field<V>("workspace_id", out.WorkspaceID), json::field<V>("name", out.Name),
       json::field<V>("hotkey", out.Hotkey), json::field<V>("launch_sequence", out.LaunchSequence),
       json::field<V>("teardown_sequence", out.TeardownSequence),
       json::field<V>("virtual_desktop", out.VirtualDesktop), json::field<V>("icon", out.Icon)});
}

}  // namespace

// Each overload only forwards to the template, so the json::Value and json::Node readers cannot
// drift apart in keys.
Result<void> readValue(const json::Value& value, WindowRules& out, const std::string& path) {
  return readFields(value, out, path);
}
Result<void> readValue(const json::Value& value, LaunchStep& out, const std::string& path) {
  return readFields(value, out, path);
}
Result<void> readValue(const json::Value& value, TeardownStep& out, const std::string& path) {
  return readFields(value, out, path);
}
Result<void> readValue(const json::Value& value, Workspace& out, const std::string& path) {
  return readFields(value, out, path);
}

// The json::Node overloads serve decodeWorkspace's one-pass path, reading straight from a
// json::Document's root.
Result<void> readValue(const json::Node& value, WindowRules& out, const std::string& path) {
  return readFields(value, out, path);
}
Result<void> readValue(const json::Node& value, LaunchStep& out, const std::string& path) {
  return readFields(value, out, path);
}
Result<void> readValue(const json::Node& value, TeardownStep& out, const std::string& path) {
  return readFields(value, out, path);
}
Result<void> readValue(const json::Node& value, Workspace& out, const std::string& path) {
  return readFields(value, out, path);
}

namespace {

// The stored form is written straight from the records, keys in field order.

void write(json::Writer& out, const LaunchStep& step);
// These declarations make the LaunchStep and TeardownStep overloads visible to the write call
// inside writeList, which is defined before them.
void write(json::Writer& out, const TeardownStep& step);

// A null list writes JSON null rather than [], so null and empty stay distinct; a launch step
// whose Arguments was never set writes "arguments": null.
void writeStrings(json::Writer& out, const List<std::string>& list) {
  if (list.isNull()) return out.null();
  out.beginArray();
  for (const auto& item : list) out.string(item);
  out.endArray();
}

template <class T>
void writeList(json::Writer& out, const List<T>& list) {
  if (list.isNull()) return out.null();
  out.beginArray();
  for (const auto& item : list) write(out, item);
  out.endArray();
}

// title_match through height are always written, even at zero; the rest only when set, so a rule
// with VirtualDesktop 0, no State and both flags false writes six keys.
void write(json::Writer& out, const WindowRules& rules) {
  out.beginObject();
  out.key("title_match");
  out.string(rules.TitleMatch);
  out.key("monitor");
  out.integer(rules.Monitor);
  out.key("x");
  out.integer(rules.X);
  out.key("y");
  out.integer(rules.Y);
  out.key("width");
  out.integer(rules.Width);
  out.key("height");
  out.integer(rules.Height);
  if (rules.VirtualDesktop != 0) {
    out.key("virtual_desktop");
    out.integer(rules.VirtualDesktop);
  }
  if (!rules.State.empty()) {
    out.key("state");
    out.string(rules.State);
  }
  if (rules.AllDesktops) {
    out.key("all_desktops");
    out.boolean(true);
  }
  if (rules.AlwaysOnTop) {
    out.key("always_on_top");
    out.boolean(true);
  }
  out.endObject();
}

// step, type, executable and arguments are always written; window_rules only when the step has
// rules, as an object nested through the WindowRules overload.
void write(json::Writer& out, const LaunchStep& step) {
  out.beginObject();
  out.key("step");
  out.integer(step.Step);
  out.key("type");
  out.string(step.Type);
  out.key("executable");
  out.string(step.Executable);
  out.key("arguments");
  writeStrings(out, step.Arguments);
  if (step.WaitForCompletion) {
    out.key("wait_for_completion");
    out.boolean(true);
  }
  if (step.WindowRules) {
    out.key("window_rules");
    write(out, *step.WindowRules);
  }
  if (step.TimeoutSeconds != 0) {
    out.key("timeout_seconds");
    out.integer(step.TimeoutSeconds);
  }
  if (!step.WorkingDirectory.empty()) {
    out.key("working_directory");
    out.string(step.WorkingDirectory);
  }
  out.endObject();
}

// Only type is always written. An empty Arguments list writes no key, which is why readFields
// above turns such a list back to null.
void write(json::Writer& out, const TeardownStep& step) {
  out.beginObject();
  out.key("type");
  out.string(step.Type);
  if (!step.Executable.empty()) {
    out.key("executable");
    out.string(step.Executable);
  }
  if (!step.Arguments.empty()) {
    out.key("arguments");
    writeStrings(out, step.Arguments);
  }
  if (!step.ProcessName.empty()) {
    out.key("process_name");
    out.string(step.ProcessName);
  }
  out.endObject();
}

// launch_sequence and teardown_sequence always appear, as null when their lists are null;
// virtual_desktop only when nonzero and icon only when non-empty.
void write(json::Writer& out, const Workspace& workspace) {
  out.beginObject();
  out.key("workspace_id");
  out.string(workspace.WorkspaceID);
  out.key("name");
  out.string(workspace.Name);
  out.key("hotkey");
  out.string(workspace.Hotkey);
  out.key("launch_sequence");
  writeList(out, workspace.LaunchSequence);
  out.key("teardown_sequence");
  writeList(out, workspace.TeardownSequence);
  if (workspace.VirtualDesktop != 0) {
    out.key("virtual_desktop");
    out.integer(workspace.VirtualDesktop);
  }
  if (!workspace.Icon.empty()) {
    out.key("icon");
    out.string(workspace.Icon);
  }
  out.endObject();
}

}  // namespace

// If the encoded text fails to parse, an empty object is returned instead of an error.
json::Value toJson(const Workspace& workspace) {
  // The stored form read back: one description of the keys and their order.
  return json::parseFirst(encodeWorkspace(workspace)).value_or(json::Value::object());
}

Result<Workspace> decodeWorkspace(std::string_view text) {
  // Read in one pass when the text allows; otherwise through the general parser, which also
  // words the syntax errors. Both give the same document.
  if (auto document = json::Document::parse(text)) {
    Workspace workspace;
    // The empty path names the document's root in any error readValue reports.
    if (auto r = readValue(document->root(), workspace, ""); !r) return std::unexpected(r.error());
    return workspace;
  }
  // Reached only when json::Document::parse returns nothing; a syntax error from parseFirst is
  // returned unchanged.
  auto value = json::parseFirst(text);
  if (!value) return std::unexpected(value.error());
  Workspace workspace;
  if (auto r = readValue(*value, workspace, ""); !r) return std::unexpected(r.error());
  return workspace;
}

std::string encodeWorkspace(const Workspace& workspace) {
  json::Writer out;
  // Reserves 1024 bytes plus 512 per launch step, so three steps reserve 2560 bytes before writing
  // starts.
  out.reserve(1024 + 512 * workspace.LaunchSequence.size());
  write(out, workspace);
  return out.take();
}

}  // namespace vh
