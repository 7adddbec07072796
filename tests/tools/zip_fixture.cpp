// Writes or checks the zip fixture of the cross-platform round trip: the Linux build and the
// Windows build each write it, and each must read the other's ("write OUT.zip", "check IN.zip";
// exit status 0 when the archive holds exactly the fixture's entries).

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/services/zip_archive.h"
#include "base/files.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Names and contents that differ in what matters: a UTF-8 name, an empty entry, a document large
// enough for Deflate to build several blocks, bytes that do not compress.
Entries fixtureEntries() {
  std::string document = "{\n  \"workspace_id\": \"dev\",\n  \"launch_sequence\": [\n";
  for (int i = 0; i < 4000; ++i)
    document += "    {\"type\": \"application\", \"executable\": \"tool" + std::to_string(i % 97) +
                ".exe\", \"arguments\": [\"--n\", \"" + std::to_string(i * 7919 % 10007) +
                "\"]},\n";
  document += "    null\n  ]\n}";
  std::string noise;
  unsigned state = 12345;
  for (int i = 0; i < 70000; ++i) {
    state = state * 1103515245 + 12345;
    noise += static_cast<char>(state >> 16);
  }
  return {{"dev.json", document},
          {"caf\xc3\xa9 \xe2\x98\x95.json", "{\"name\": \"caf\xc3\xa9\"}"},
          {"empty.json", ""},
          {"noise.bin", noise}};
}

int writeFixture(const std::filesystem::path& path) {
  vh::ZipBuilder builder;
  if (!builder.begin()) return 1;
  for (auto& [name, content] : fixtureEntries())
    if (!builder.add(name, content)) return 1;
  auto bytes = builder.finish();
  if (!bytes || !vh::writeFileAtomically(path, *bytes)) return 1;
  return 0;
}

int checkFixture(const std::filesystem::path& path) {
  vh::ZipReader reader;
  if (auto opened = reader.open(path); !opened) {
    std::fprintf(stderr, "cannot open the archive: %s\n", opened.error().message().c_str());
    return 1;
  }
  Entries expected = fixtureEntries();
  if (reader.entryCount() != expected.size()) {
    std::fprintf(stderr, "%llu entries, expected %zu\n",
                 static_cast<unsigned long long>(reader.entryCount()), expected.size());
    return 1;
  }
  for (uint64_t i = 0; i < expected.size(); ++i) {
    auto content = reader.read(i, 16 * 1024 * 1024);
    if (reader.entryName(i) != expected[i].first || !content || *content != expected[i].second) {
      std::fprintf(stderr, "entry %llu (%s) differs\n", static_cast<unsigned long long>(i),
                   expected[i].first.c_str());
      return 1;
    }
  }
  return 0;
}

int run(const std::string& verb, const std::filesystem::path& path) {
  if (verb == "write") return writeFixture(path);
  if (verb == "check") return checkFixture(path);
  std::fprintf(stderr, "usage: vornhall-zip-fixture write|check ARCHIVE.zip\n");
  return 2;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return run("", {});
  std::wstring verb = argv[1];
  return run(std::string(verb.begin(), verb.end()), std::filesystem::path(argv[2]));
}
#else
int main(int argc, char** argv) {
  if (argc != 3) return run("", {});
  return run(argv[1], argv[2]);
}
#endif
