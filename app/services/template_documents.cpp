// The built-in template sets, read once from the files the build embedded
// (app/services/templates/): each platform's list (<platform>.json: the fallback configuration
// folder, the text editors, and the templates' ids, names and descriptions in list order) and
// its folder of workspace documents (<platform>/<id>.json).

#include "app/services/template_documents.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "base/embedded_files.h"
#include "base/json.h"

namespace vh {

// app/services/templates/, embedded by the build.
std::span<const EmbeddedFile> templateFiles();

namespace {

struct CardRecord {
  std::string id, name, description;
};

Result<void> readValue(const json::Value& value, CardRecord& out, const std::string& path) {
  return json::readObject(value, path,
                          {json::field("id", out.id), json::field("name", out.name),
                           json::field("description", out.description)});
}

struct SetRecord {
  std::string fallbackConfigFolder;
  List<std::string> textEditors;
  List<CardRecord> templates;
};

Result<void> readValue(const json::Value& value, SetRecord& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field("fallback_config_folder", out.fallbackConfigFolder),
       json::field("text_editors", out.textEditors), json::field("templates", out.templates)});
}

// The embedded files are part of the program: a set that does not read is a broken build.
[[noreturn]] void brokenSet(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "The built-in template file %s is broken: %s\n", file.c_str(), why.c_str());
  std::abort();
}

std::string_view embeddedFile(const std::string& path) {
  auto bytes = findEmbeddedFile(templateFiles(), path);
  if (!bytes) brokenSet(path, "not embedded");
  return *bytes;
}

// A document file ends with a line break, as text files do; the document itself does not.
std::string_view documentIn(std::string_view file) {
  if (file.ends_with('\n')) file.remove_suffix(1);
  return file;
}

// A set and the texts its views point into.
class EmbeddedTemplateSet {
 public:
  explicit EmbeddedTemplateSet(const std::string& platform) {
    std::string listPath = "/" + platform + ".json";
    auto parsed = json::parseFirst(embeddedFile(listPath));
    if (!parsed) brokenSet(listPath, parsed.error().message());
    SetRecord record;
    if (auto read = readValue(*parsed, record, ""); !read)
      brokenSet(listPath, read.error().message());

    for (const std::string& editor : record.textEditors) editors_.push_back(keep(editor));
    for (const CardRecord& card : record.templates) {
      std::string_view document =
          documentIn(embeddedFile("/" + platform + "/" + card.id + ".json"));
      cards_.push_back({keep(card.id), keep(card.name), keep(card.description), document});
    }
    set_ = {cards_, keep(record.fallbackConfigFolder), editors_};
  }
  const TemplateSet& set() const { return set_; }

 private:
  std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }

  std::deque<std::string> texts_;  // a deque never moves what it holds
  std::vector<TemplateCard> cards_;
  std::vector<std::string_view> editors_;
  TemplateSet set_;
};

}  // namespace

const TemplateSet& windowsTemplateSet() {
  static const EmbeddedTemplateSet set("windows");
  return set.set();
}

const TemplateSet& linuxTemplateSet() {
  static const EmbeddedTemplateSet set("linux");
  return set.set();
}

}  // namespace vh
