/*
 * Exercises the workspace backup. Export writes the regular .json files of the workspaces folder,
 * with the extension in any letter case, into a zip chosen in a save dialog. Import unpacks the
 * .json entries of a chosen zip into that folder and registers each workspace's non-empty hotkey.
 * The fixture puts a temporary folder, a fake framework whose dialogs answer preset paths, a log
 * collector and a registrar that records its calls into the BackupDeps both operations take.
 * Archives are built with ZipBuilder or libzip, and the written bytes are checked through a small
 * central-directory reader.
 */
#include "app/services/backup.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <zip.h>
#endif

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>

#include "app/services/zip_archive.h"
#include "base/files.h"
#include "base/utf8_path.h"
#include "tests/fakes/fake_framework.h"
#include "tests/unit/app/core/app_fixture.h"
#include "tests/unit/support/test_log.h"

namespace fs = std::filesystem;

namespace vh {
namespace {

using testing::FakeFramework;
using testing::LogCollector;
using testing::TempFolder;

// The id also serves as the name, and the registrar keys its map by the id it receives.
std::string workspaceJson(const std::string& id, const std::string& hotkey) {
  return "{\n  \"workspace_id\": \"" + id + "\",\n  \"name\": \"" + id + "\",\n  \"hotkey\": \"" +
         hotkey + "\",\n  \"launch_sequence\": []\n}";
}

// One entry of a zip archive's central directory, read straight from the bytes.
struct CentralEntry {
  std::string name;
  // The compression method (8 is Deflate), then the stored time and date fields, which the tests
  // expect to be zero so that the bytes do not depend on when the export ran.
  uint16_t method, time, date;
  // The length of the entry's extra field; the export is expected to write none.
  uint16_t extraLength;
};

uint16_t u16(const std::string& b, size_t at) {
  // Zip stores numbers little-endian: low byte first, then the high byte shifted up by 8.
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t u32(const std::string& b, size_t at) {
  return u16(b, at) | uint32_t{u16(b, at + 2)} << 16;
}

// The central directory of an archive without a comment.
std::vector<CentralEntry> centralDirectory(const std::string& bytes) {
  // Without an archive comment, the 22-byte end record sits at exactly size minus 22. The two
  // checks confirm that this assumption holds before the rest is read.
  size_t end = bytes.size() - 22;
  EXPECT_EQ(u32(bytes, end), 0x06054b50u) << "end record must close the file (no comment)";
  EXPECT_EQ(u16(bytes, end + 20), 0) << "archive comment";
  std::vector<CentralEntry> entries;
  // Offset 16 of the end record gives where the central directory starts, and offset 10 gives the
  // total number of entries.
  size_t at = u32(bytes, end + 16);
  for (uint16_t i = 0; i < u16(bytes, end + 10); ++i) {
    // Each central-directory record must begin with the central file header signature.
    EXPECT_EQ(u32(bytes, at), 0x02014b50u);
    uint16_t nameLength = u16(bytes, at + 28), extra = u16(bytes, at + 30),
             comment = u16(bytes, at + 32);
    // The name follows the 46-byte fixed header. The method sits at offset 10, time at 12 and date
    // at 14; the name, extra and comment lengths sit at 28, 30 and 32.
    entries.push_back({bytes.substr(at + 46, nameLength), u16(bytes, at + 10), u16(bytes, at + 12),
                       u16(bytes, at + 14), extra});
    // Stepping over the fixed header and all three variable-length fields lands on the next
    // record.
    at += 46 + nameLength + extra + comment;
  }
  return entries;
}

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is nested one level down so that tests can check that nothing escapes into its
    // parent.
    workspaces_ = temp_.path() / "Vornhall" / "workspaces";
    ASSERT_TRUE(createDirectories(workspaces_));
  }

  // The callbacks capture this, so a later change to workspaces_ still redirects the folder
  // callback. The registrar records every hotkey, including "Ctrl+Taken", which it refuses.
  BackupDeps deps() {
    return {[this]() -> Result<fs::path> { return workspaces_; },
            [this](const std::string& id, const std::string& hotkey) -> Result<void> {
              registrations_[id] = hotkey;
              if (hotkey == "Ctrl+Taken") return fail("hotkey is already registered");
              return {};
            },
            log_.sink(),
            kMaxImportedFileSize,
            {}};
  }

  void writeWorkspaceFile(const std::string& name, const std::string& content) {
    ASSERT_TRUE(writeFileAtomically(workspaces_ / name, content));
  }

  // An archive with the given entries, written to the file and chosen in the open dialog.
  fs::path archiveWith(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Every archive is written to the same chosen.zip, replacing the previous one. The open dialog
    // is primed with that path so that the next ImportWorkspaces reads it.
    ZipBuilder builder;
    EXPECT_TRUE(builder.begin());
    for (const auto& [name, content] : entries) EXPECT_TRUE(builder.add(name, content));
    auto bytes = builder.finish();
    EXPECT_TRUE(bytes);
    fs::path path = temp_.path() / "chosen.zip";
    EXPECT_TRUE(writeFileAtomically(path, *bytes));
    framework_.answerOpenDialog(path.string());
    return path;
  }

  TempFolder temp_;
  fs::path workspaces_;
  FakeFramework framework_;
  LogCollector log_;
  // Hotkey per workspace id, as seen by the registrar; a later registration for the same id
  // overwrites the earlier one.
  std::map<std::string, std::string> registrations_;
};

TEST_F(BackupTest, ExportThenImportIntoAnEmptyFolderGivesIdenticalFiles) {
  std::map<std::string, std::string> files = {
      {"b.json", workspaceJson("b", "Ctrl+Alt+2")},
      {"A.JSON", workspaceJson("a", "")},
      {"broken.json", "{ not a workspace"},
  };
  for (const auto& [name, content] : files) writeWorkspaceFile(name, content);
  writeWorkspaceFile("notes.txt", "not exported");
  // A folder named like a workspace file must be skipped, so it is neither exported nor counted.
  ASSERT_TRUE(createDirectories(workspaces_ / "c.json"));

  fs::path archive = temp_.path() / "backup.zip";
  framework_.answerSaveDialog(archive.string());
  ASSERT_TRUE(ExportWorkspaces(framework_, deps()));
  // Three files count: b.json, A.JSON and broken.json. A file need not parse to be exported.
  EXPECT_EQ(log_.lines(),
            std::vector<std::string>{"[SUCCESS] Exported 3 workspaces to " + archive.string()});

  auto bytes = readWholeFile(archive);
  ASSERT_TRUE(bytes);
  auto entries = centralDirectory(*bytes);
  ASSERT_EQ(entries.size(), 3u);
  std::vector<std::string> names;
  for (const auto& e : entries) {
    names.push_back(e.name);
    // Every entry is Deflate, with zero time and date and no extra field.
    EXPECT_EQ(e.method, 8) << e.name << " must be Deflate";
    EXPECT_EQ(e.time, 0) << e.name;
    EXPECT_EQ(e.date, 0) << e.name;
    EXPECT_EQ(e.extraLength, 0) << e.name;
  }
  // Entries come out in byte order, with 'A' before 'b', whatever order the directory listing
  // gives.
  EXPECT_EQ(names, (std::vector<std::string>{"A.JSON", "b.json", "broken.json"}));

  // Into an empty workspaces folder elsewhere.
  fs::path target = temp_.path() / "other" / "workspaces";
  ASSERT_TRUE(createDirectories(target));
  // The folder callback reads the member when it is called, so this import targets the new empty
  // folder.
  workspaces_ = target;
  framework_.answerOpenDialog(archive.string());
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  for (const auto& [name, content] : files) {
    auto imported = readWholeFile(target / name);
    ASSERT_TRUE(imported) << name;
    EXPECT_EQ(*imported, content) << name;
  }
  EXPECT_FALSE(fs::exists(target / "notes.txt"));
  // Only b has a non-empty hotkey. Neither a's empty hotkey nor the unparseable broken.json
  // reaches the registrar.
  EXPECT_EQ(registrations_, (std::map<std::string, std::string>{{"b", "Ctrl+Alt+2"}}));
  EXPECT_TRUE(log_.contains("[SUCCESS] Imported 3 workspaces from " + archive.string()));
}

TEST_F(BackupTest, FoldersAndNamesWithLettersBeyondAsciiExportAndImport) {
  // The dialogs answer UTF-8 text; Windows must not read it in its code page.
  const std::string folderName = "Z\u00fcrich \u0142 \u00e9 \u00e3";
  const std::string fileName = "\u0142\u00f3d\u017a.json";
  const std::string content = workspaceJson("\u0142\u00f3d\u017a", "");
  fs::path folder = temp_.path() / pathFromUtf8(folderName);
  workspaces_ = folder / "workspaces";
  ASSERT_TRUE(createDirectories(workspaces_));
  ASSERT_TRUE(writeFileAtomically(workspaces_ / pathFromUtf8(fileName), content));

  // The archive path goes to the dialog as UTF-8 text, just as the dialog's answer would arrive.
  const std::string archive = utf8Text(folder / pathFromUtf8("copie \u00e9t\u00e9.zip"));
  framework_.answerSaveDialog(archive);
  ASSERT_TRUE(ExportWorkspaces(framework_, deps()));
  EXPECT_TRUE(log_.contains("[SUCCESS] Exported 1 workspaces to " + archive));

  // The import target is itself a non-ASCII folder, so reading and writing are both covered.
  workspaces_ = folder / pathFromUtf8("r\u00e9cup\u00e9r\u00e9");
  ASSERT_TRUE(createDirectories(workspaces_));
  framework_.answerOpenDialog(archive);
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  auto imported = readWholeFile(workspaces_ / pathFromUtf8(fileName));
  ASSERT_TRUE(imported);
  EXPECT_EQ(*imported, content);
}

TEST_F(BackupTest, DialogsUseTheirTitlesAndTheZipFilter) {
  // No dialog answer is preset, so both dialogs are cancelled, yet each is recorded in call order.
  ASSERT_TRUE(ExportWorkspaces(framework_, deps()));
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  auto dialogs = framework_.dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  const auto& save = dialogs[0];
  const auto& open = dialogs[1];
  EXPECT_EQ(save.title, "Export Workspaces");
  EXPECT_EQ(save.defaultFilename, "vornhall_workspaces_backup.zip");
  EXPECT_EQ(open.title, "Import Workspaces");
  EXPECT_EQ(open.defaultFilename, "");
  for (const auto* options : {&save, &open}) {
    ASSERT_EQ(options->filters.size(), 1u);
    EXPECT_EQ(options->filters[0].displayName, "Zip Files (*.zip)");
    EXPECT_EQ(options->filters[0].pattern, "*.zip");
  }
}

// With no answer preset, each dialog is cancelled.
TEST_F(BackupTest, CancelledDialogsSucceedWithoutEffect) {
  writeWorkspaceFile("a.json", workspaceJson("a", ""));
  ASSERT_TRUE(ExportWorkspaces(framework_, deps()));
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  EXPECT_TRUE(log_.lines().empty());
  // Neither call logs anything, and the temporary folder still holds only the folder made in
  // SetUp, so no archive was written.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_.path()), fs::directory_iterator()), 1);
}

// Zero entries still give an archive that the reader accepts, and importing it reports zero rather
// than failing.
TEST_F(BackupTest, EmptyFolderExportsAValidEmptyArchive) {
  fs::path archive = temp_.path() / "empty.zip";
  framework_.answerSaveDialog(archive.string());
  ASSERT_TRUE(ExportWorkspaces(framework_, deps()));
  EXPECT_TRUE(log_.contains("[SUCCESS] Exported 0 workspaces to " + archive.string()));

  ZipReader reader;
  ASSERT_TRUE(reader.open(archive));
  EXPECT_EQ(reader.entryCount(), 0u);
  framework_.answerOpenDialog(archive.string());
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  EXPECT_TRUE(log_.contains("[SUCCESS] Imported 0 workspaces from " + archive.string()));
}

TEST_F(BackupTest, ExportFailuresKeepTheirMessages) {
  // The parent folder does not exist, so creating the zip fails and the message keeps its prefix.
  framework_.answerSaveDialog((temp_.path() / "missing" / "backup.zip").string());
  auto uncreatable = ExportWorkspaces(framework_, deps());
  ASSERT_FALSE(uncreatable);
  EXPECT_TRUE(uncreatable.error().message().starts_with("failed to create zip file: "))
      << uncreatable.error().message();

  // The folder vanished: the error, and an empty but valid archive stays behind.
  fs::remove_all(workspaces_);
  fs::path archive = temp_.path() / "backup.zip";
  framework_.answerSaveDialog(archive.string());
  // An empty but valid archive is left behind, so the zip is created and closed even though
  // reading the folder fails.
  auto unreadable = ExportWorkspaces(framework_, deps());
  ASSERT_FALSE(unreadable);
  EXPECT_TRUE(unreadable.error().message().starts_with("failed to read workspaces folder: "))
      << unreadable.error().message();
  ZipReader reader;
  ASSERT_TRUE(reader.open(archive));
  EXPECT_EQ(reader.entryCount(), 0u);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(BackupTest, UnresolvableFolderFailsExportBeforeAndImportAfterTheDialog) {
  BackupDeps broken = deps();
  broken.workspacesDir = []() -> Result<fs::path> {
    return fail("failed to resolve user config directory: $HOME is not defined");
  };
  framework_.answerOpenDialog((temp_.path() / "any.zip").string());
  // Export resolves the folder before asking where to save, so the error comes before any dialog
  // is recorded.
  EXPECT_EQ(ExportWorkspaces(framework_, broken).error().message(),
            "failed to resolve user config directory: $HOME is not defined");
  EXPECT_TRUE(framework_.dialogs().empty());
  EXPECT_EQ(ImportWorkspaces(framework_, broken).error().message(),
            "failed to resolve user config directory: $HOME is not defined");
  // Import asks for the archive first, so one dialog is recorded before the same error comes back.
  EXPECT_EQ(framework_.dialogs().size(), 1u);
}

TEST_F(BackupTest, EntriesOutsideTheFolderAreSkippedAndNotCounted) {
  fs::path archive = archiveWith({{"../x.json", workspaceJson("x", "")},
                                  {"/abs.json", workspaceJson("abs", "")},
                                  {"..\\y.json", workspaceJson("y", "")},
                                  {"C:\\z.json", workspaceJson("z", "")},
                                  {"sub/../../w.json", workspaceJson("w", "")},
                                  {"readme.txt", "text"},
                                  {"KEEP.JSON", workspaceJson("keep", "Ctrl+Taken")}});
  // Entries are refused for parent steps, absolute paths, drive letters and backslash forms of
  // these. readme.txt is skipped for not being .json. Only KEEP.JSON is written and counted.
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  EXPECT_TRUE(log_.contains("[SUCCESS] Imported 1 workspaces from " + archive.string()));
  EXPECT_TRUE(fs::exists(workspaces_ / "KEEP.JSON"));
  EXPECT_FALSE(fs::exists(workspaces_ / "readme.txt"));
  EXPECT_FALSE(fs::exists(workspaces_.parent_path() / "x.json"));
  EXPECT_FALSE(fs::exists(workspaces_.parent_path() / "w.json"));
  // Exactly one file in the folder shows that no refused entry was written under a shortened name.
  EXPECT_EQ(std::distance(fs::directory_iterator(workspaces_), fs::directory_iterator()), 1);
  // A taken hotkey does not fail the import.
  EXPECT_EQ(registrations_["keep"], "Ctrl+Taken");
}

TEST_F(BackupTest, EntriesThePlatformCallsUnsafeAreSkipped) {
  fs::path archive = archiveWith({{"hidden:stream.json", workspaceJson("s", "")},
                                  {"sub\\..\\a:b.json", workspaceJson("ab", "")},
                                  {"plain.json", workspaceJson("plain", "")}});
  BackupDeps colonsUnsafe = deps();
  // This check refuses any colon, so this part behaves the same on every platform.
  colonsUnsafe.isUnsafeName = [](std::string_view name) {
    return name.find(':') != std::string_view::npos;
  };
  ASSERT_TRUE(ImportWorkspaces(framework_, colonsUnsafe));
  EXPECT_TRUE(log_.contains("[SUCCESS] Imported 1 workspaces from " + archive.string()));
  EXPECT_EQ(std::distance(fs::directory_iterator(workspaces_), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(workspaces_ / "plain.json"));

  // Where the platform has no such names, a colon is an ordinary character. (On Windows the
  // file system itself gives it a meaning: that is why the platform calls such names unsafe.)
#ifndef _WIN32
  framework_.answerOpenDialog(archive.string());
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  // The "sub\..\" prefix collapses, so the entry lands at the top of the folder under its last
  // part.
  EXPECT_TRUE(fs::exists(workspaces_ / "a:b.json"));
#endif
}

TEST_F(BackupTest, EntryInAFolderNeedsThatFolder) {
  archiveWith({{"first.json", workspaceJson("first", "")},
               {"sub/x.json", workspaceJson("x", "")},
               {"last.json", workspaceJson("last", "")}});
  // Entries are written in archive order and no folders are created for them. sub/x.json therefore
  // fails, first.json stays behind, and last.json is never reached.
  auto failed = ImportWorkspaces(framework_, deps());
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().message().starts_with(
      "failed to create file " + (workspaces_ / "sub" / "x.json").string() + ": "))
      << failed.error().message();
  EXPECT_TRUE(fs::exists(workspaces_ / "first.json"));
  EXPECT_FALSE(fs::exists(workspaces_ / "last.json"));
  // The user learns how far it got.
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"[ERROR] Import stopped after 1 workspace files "
                                                   "were written from " +
                                                   (temp_.path() / "chosen.zip").string()});

  ASSERT_TRUE(createDirectories(workspaces_ / "sub"));
  // Once the folder exists, the same archive imports fully: nested entries are allowed as long as
  // their folder is already there.
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  EXPECT_TRUE(fs::exists(workspaces_ / "sub" / "x.json"));
}

TEST_F(BackupTest, ImportReplacesExistingFilesAndWritesInvalidDocumentsUnchanged) {
  writeWorkspaceFile("a.json", workspaceJson("a", "Ctrl+Alt+1"));
  archiveWith({{"a.json", workspaceJson("a", "Ctrl+Alt+9")}, {"bad.json", "[1, 2"}});
  // The existing file is overwritten, and an unparseable document is written byte for byte.
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  EXPECT_EQ(*readWholeFile(workspaces_ / "a.json"), workspaceJson("a", "Ctrl+Alt+9"));
  EXPECT_EQ(*readWholeFile(workspaces_ / "bad.json"), "[1, 2");
  // Only a's new hotkey is registered; bad.json registers nothing.
  EXPECT_EQ(registrations_, (std::map<std::string, std::string>{{"a", "Ctrl+Alt+9"}}));
}

// The archive is built with libzip, which only the Linux build has.
#ifndef _WIN32
TEST_F(BackupTest, LinksNeverCarryAnEntryOutOfTheFolder) {
  // A folder of the workspaces folder that links elsewhere, and an entry stored as a link.
  fs::path outside = temp_.path() / "outside";
  ASSERT_TRUE(createDirectories(outside));
  fs::create_directory_symlink(outside, workspaces_ / "linked");
  fs::path archive = temp_.path() / "links.zip";
  {
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    auto add = [&](const char* name, const std::string& content) {
      // The final 1 hands the strdup'd buffer to libzip, which frees it.
      zip_source_t* source = zip_source_buffer(zip, strdup(content.c_str()), content.size(), 1);
      return zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8);
    };
    ASSERT_GE(add("linked/escape.json", workspaceJson("escape", "")), 0);
    zip_int64_t link = add("link.json", "../../outside/target.json");
    ASSERT_GE(link, 0);
    // For a Unix host, the upper 16 bits of the external attributes hold the file mode; 0120777
    // marks a symbolic link with all permissions.
    ASSERT_EQ(zip_file_set_external_attributes(zip, link, 0, ZIP_OPSYS_UNIX, 0120777u << 16), 0);
    ASSERT_GE(add("plain.json", workspaceJson("plain", "")), 0);
    ASSERT_EQ(zip_close(zip), 0);
  }
  framework_.answerOpenDialog(archive.string());
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  // Of the three entries only plain.json counts. Neither the entry under a folder that links
  // outside nor the one stored as a link is written.
  EXPECT_TRUE(log_.contains("[SUCCESS] Imported 1 workspaces from " + archive.string()));
  EXPECT_TRUE(fs::is_empty(outside));
  // symlink_status is used so that a dangling link would still count as existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(workspaces_ / "link.json")));
  EXPECT_TRUE(fs::exists(workspaces_ / "plain.json"));
}
#endif

TEST_F(BackupTest, AnUnreadableFileIsKeptAsideBeforeAnImportReplacesIt) {
  // This file does not parse, so the import first keeps it aside; b.json parses and is simply
  // replaced.
  writeWorkspaceFile("a.json", "{ edited by hand");
  writeWorkspaceFile("b.json", workspaceJson("b", ""));
  archiveWith({{"a.json", workspaceJson("a", "")}, {"b.json", workspaceJson("b", "Ctrl+Alt+2")}});
  ASSERT_TRUE(ImportWorkspaces(framework_, deps()));
  EXPECT_EQ(*readWholeFile(workspaces_ / "a.json"), workspaceJson("a", ""));
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(workspaces_))
    if (entry.path().filename().string().starts_with("a.json.corrupt-"))
      aside.push_back(entry.path().filename().string());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(*readWholeFile(workspaces_ / aside[0]), "{ edited by hand");
  // The kept copy's name starts with the original name plus ".corrupt-", and the log names it.
  EXPECT_TRUE(log_.contains("[SYSTEM] a.json could not be read; kept aside as " + aside[0]));
  // A readable file is simply replaced.
  EXPECT_EQ(std::distance(fs::directory_iterator(workspaces_), fs::directory_iterator()), 3);
}

TEST_F(BackupTest, ANonZipFileIsRefused) {
  fs::path notZip = temp_.path() / "notes.zip";
  // The extension alone does not make a zip, so opening fails before anything is written.
  ASSERT_TRUE(writeFileAtomically(notZip, "this is not an archive, just some text"));
  framework_.answerOpenDialog(notZip.string());
  auto failed = ImportWorkspaces(framework_, deps());
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().message().starts_with("failed to open zip file: "))
      << failed.error().message();
  EXPECT_TRUE(fs::is_empty(workspaces_));
}

TEST_F(BackupTest, AnOversizedEntryIsRefusedBeforeAnythingIsWritten) {
  // The default limit equals the limit for a workspace file. The test lowers it to 1000 to probe
  // the boundary.
  EXPECT_EQ(BackupDeps{}.maxImportedFileSize, maxWorkspaceFileSize);
  BackupDeps limited = deps();
  limited.maxImportedFileSize = 1000;
  archiveWith({{"ok.json", workspaceJson("ok", "")}, {"big.json", std::string(1001, ' ')}});
  auto failed = ImportWorkspaces(framework_, limited);
  ASSERT_FALSE(failed);
  // At 1001 bytes, one over the limit, the import fails and the message names the entry and both
  // sizes.
  EXPECT_EQ(failed.error().message(),
            "failed to open file big.json in zip: uncompressed size 1001 bytes exceeds the limit "
            "of 1000 bytes for a workspace file");
  EXPECT_FALSE(fs::exists(workspaces_ / "big.json"));

  archiveWith({{"limit.json", std::string(1000, ' ')}});
  // Exactly 1000 bytes passes, so only sizes above the limit are refused.
  EXPECT_TRUE(ImportWorkspaces(framework_, limited));
}

}  // namespace
}  // namespace vh
