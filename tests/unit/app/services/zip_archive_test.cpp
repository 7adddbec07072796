// The archive's own checks, the same on both platforms (libzip on Linux, zlib on Windows).

#include "app/services/zip_archive.h"

#include <gtest/gtest.h>

#include "app/services/zip_records.h"
#include "base/files.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::TempFolder;

// Builds a one-entry archive in memory. A failed step is recorded, but the helper still returns an
// empty string, which then fails to open.
std::string archiveOf(const std::string& name, const std::string& content) {
  ZipBuilder builder;
  EXPECT_TRUE(builder.begin());
  EXPECT_TRUE(builder.add(name, content));
  auto bytes = builder.finish();
  EXPECT_TRUE(bytes);
  return bytes.value_or("");
}

class ZipArchiveTest : public ::testing::Test {
 protected:
  // Every call writes to the same name in the test's folder, replacing the previous archive,
  // because the reader opens a path rather than bytes.
  std::filesystem::path saved(const std::string& bytes) {
    auto path = temp_.path() / "archive.zip";
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    return path;
  }
  TempFolder temp_;
};

TEST_F(ZipArchiveTest, EntriesComeBackWithTheirNamesAndBytes) {
  std::string content(100000, 'a');
  // Every seventh byte becomes a digit (i % 10), so the entry is not one repeated byte. The UTF-8
  // name must come back byte for byte.
  for (size_t i = 0; i < content.size(); i += 7) content[i] = static_cast<char>('0' + i % 10);
  ZipReader reader;
  ASSERT_TRUE(reader.open(saved(archiveOf("d\xc3\xa9j\xc3\xa0.json", content))));
  ASSERT_EQ(reader.entryCount(), 1u);
  EXPECT_EQ(reader.entryName(0), "d\xc3\xa9j\xc3\xa0.json");
  EXPECT_EQ(reader.read(0, content.size()), content);
  // The second argument is a limit: one byte below the entry's size is refused, not cut short.
  auto tooSmall = reader.read(0, content.size() - 1);
  ASSERT_FALSE(tooSmall);
  EXPECT_TRUE(tooSmall.error().opening);
}

TEST_F(ZipArchiveTest, DamagedDataIsAnErrorNotWrongBytes) {
  std::string bytes = archiveOf("a.json", std::string(5000, 'x') + "end");
  // The first data byte sits after the local header and the name.
  bytes[zip_records::localHeaderSize + 6 + 2] ^= 0x55;
  ZipReader reader;
  ASSERT_TRUE(reader.open(saved(bytes)));
  // A 1 MiB limit is far above the 5003 bytes, so only the damage can make this read fail.
  auto damaged = reader.read(0, 1 << 20);
  EXPECT_FALSE(damaged) << "read " << damaged->size() << " bytes";
}

TEST_F(ZipArchiveTest, CutArchivesAndOtherFilesDoNotOpen) {
  std::string bytes = archiveOf("a.json", "{}");
  // The inputs are one byte short, cut to 10 bytes, the bare two-byte signature, and an empty
  // file; none may open.
  for (const std::string& file :
       {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 10), std::string("PK"), std::string()}) {
    ZipReader reader;
    EXPECT_FALSE(reader.open(saved(file))) << file.size() << " bytes";
  }
  ZipReader reader;
  EXPECT_FALSE(reader.open(temp_.path() / "missing.zip"));
}

TEST_F(ZipArchiveTest, AnArchiveWithoutEntriesIsAValidEmptyZip) {
  ZipBuilder builder;
  ASSERT_TRUE(builder.begin());
  auto bytes = builder.finish();
  ASSERT_TRUE(bytes);
  // A builder with no entries gives exactly the canonical empty-archive bytes.
  EXPECT_EQ(*bytes, zip_records::emptyArchive());
  ZipReader reader;
  ASSERT_TRUE(reader.open(saved(*bytes)));
  EXPECT_EQ(reader.entryCount(), 0u);
}

}  // namespace
}  // namespace vh
