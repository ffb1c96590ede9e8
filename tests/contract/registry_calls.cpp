/*
 * Runs the host's registry calls against a registry file in a temporary folder and checks three
 * results: the returned code, the values handed back and the exact text left on disk. The fixture
 * points XDG_CONFIG_HOME at the temporary folder and resets the host's registry state, so tests
 * share neither keys nor files. Many tests open or create a key, act through its handle, and then
 * read the file directly. Others write the file first, as another process would, and look at what
 * the calls make of it. Failure tests also check that existing content survives and that a
 * complaint reaches standard error once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/registry/file_format.h"
#include "host/registry/store.h"
#include "host/system/diagnostics.h"
#include "platform/registry.h"
#include "tests/support/case_names.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_home.h"

namespace {

using harness::ReadFile;

constexpr LPCWSTR kSettingsKey = u"SOFTWARE\\wenlox";

// Gives the permission bits alone, with the file type masked off. The status starts zeroed, so a
// path that does not exist yields 0 and fails a comparison with 0600 or 0700 rather than comparing
// junk.
mode_t ModeOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 0777;
}

// Each test gets its own configuration folder and a registry with no open keys.
class RegistryCalls : public ::testing::Test {
 protected:
  // The environment has to be set before the first registry call, because the tests expect the
  // file below XDG_CONFIG_HOME. The config folder itself is not made here, so tests can check
  // whether and how the host makes it.
  void SetUp() override {
    home_ = harness::MakeTemporaryDirectory("wenlox-registry");
    setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
    host::ResetRegistry();
    // Some tests count a complaint as said exactly once, so what an earlier test caused to be said
    // must not carry over.
    host::ForgetWhatWasSaid();
  }
  // Handles that a test left open are dropped before their folder goes away.
  void TearDown() override {
    host::ResetRegistry();
    std::filesystem::remove_all(home_);
  }

  std::string FilePath() const { return home_ + "/config/wenlox/registry.reg"; }

  // Writes the file as another process would.
  void WriteFileText(const std::string& text) const {
    // The host's folder may not exist yet when a test writes first. An existing folder is no
    // error, so a test can call this repeatedly.
    std::filesystem::create_directories(home_ + "/config/wenlox");
    // The stream is a temporary, so it is flushed and closed when this statement ends and the next
    // registry call sees the whole text. Opening it also truncates the file: the text replaces the
    // old content.
    std::ofstream(FilePath(), std::ios::binary) << text;
  }

  // Returns an open handle that the caller has to close. It uses EXPECT because a fatal ASSERT
  // needs a function returning void; after a failure the test therefore goes on with whatever
  // handle came back.
  HKEY CreateSettingsKey() {
    HKEY key{};
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, u"", REG_OPTION_NON_VOLATILE,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }

  std::string home_;
};

TEST_F(RegistryCalls, OpeningAMissingKeyFailsAndWritesNothing) {
  // Starts as a nonzero value, so the check for an empty handle below proves that the failing call
  // cleared it.
  HKEY key = static_cast<HKEY>(77u);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, HKEY{});
  // Opening a key must not make even the configuration folder; creating one does that.
  EXPECT_FALSE(std::filesystem::exists(home_ + "/config"));
}

TEST_F(RegistryCalls, CreatingMakesTheKeyInAPrivateFile) {
  HKEY key{};
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, u"", REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // The parent SOFTWARE gets no section of its own; it exists through the key below it, as the end
  // of this test shows.
  EXPECT_EQ(ReadFile(FilePath()), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n");
  EXPECT_EQ(ModeOf(FilePath()), 0600u);
  EXPECT_EQ(ModeOf(home_ + "/config/wenlox"), 0700u);
  EXPECT_EQ(ModeOf(home_ + "/config"), 0700u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // The same call again finds the key made above, although its handle was closed, and reports that
  // through the disposition.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, u"", REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);
  // Key names match without regard to case, here in both parts of the path.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\WENLOX", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // A key that has keys below it exists too.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryCalls, QueriesAnswerSizesAndCopyOnlyWhatFits) {
  HKEY key = CreateSettingsKey();
  std::vector<BYTE> connection(60);
  // The bytes run from 1 to 60, so none equals the 0xEE that fills the buffers below and a copied
  // byte can be told from an untouched one.
  for (std::size_t i = 0; i < connection.size(); ++i) connection[i] = static_cast<BYTE>(i + 1);
  ASSERT_EQ(RegSetValueExW(key, u"connection", 0, REG_BINARY, connection.data(), 60),
            ERROR_SUCCESS);

  // One query of the 60-byte value or of an absent one. The size goes in as the room offered
  // (bufferSize) and comes back as expectedSize: offering 4 bytes answers ERROR_MORE_DATA and 60,
  // while the absent value leaves the 4 as it was.
  struct QueryCase {
    const char* name;
    LPCWSTR valueName;
    bool passData;
    DWORD bufferSize;
    LONG expectedResult;
    DWORD expectedSize;
    bool copied;
  };
  const QueryCase cases[] = {
      {"buffer too small", u"connection", true, 4, ERROR_MORE_DATA, 60, false},
      {"no buffer answers the size", u"connection", false, 0, ERROR_SUCCESS, 60, false},
      {"exact buffer", u"connection", true, 60, ERROR_SUCCESS, 60, true},
      {"larger buffer", u"connection", true, 100, ERROR_SUCCESS, 60, true},
      {"name in another case", u"CONNECTION", true, 60, ERROR_SUCCESS, 60, true},
      {"absent value", u"xtask", true, 4, ERROR_FILE_NOT_FOUND, 4, false},
  };
  for (const QueryCase& query : cases) {
    SCOPED_TRACE(query.name);
    // Larger than the value, so writing beyond its 60 bytes shows up as a changed 0xEE.
    std::vector<BYTE> buffer(100, 0xEE);
    DWORD type = 99;
    DWORD size = query.bufferSize;
    EXPECT_EQ(RegQueryValueExW(key, query.valueName, nullptr, &type,
                               query.passData ? buffer.data() : nullptr, &size),
              query.expectedResult);
    EXPECT_EQ(size, query.expectedSize);
    // The type is checked when the value exists, even if the buffer was too small. For the absent
    // value nothing is asserted about it.
    if (query.expectedResult != ERROR_FILE_NOT_FOUND) {
      EXPECT_EQ(type, REG_BINARY);
    }
    std::vector<BYTE> expected(100, 0xEE);
    // Without a copy the whole buffer must keep its filling: a buffer that is too small gets no
    // partial data.
    if (query.copied) std::copy(connection.begin(), connection.end(), expected.begin());
    EXPECT_EQ(buffer, expected);
  }
  BYTE byte = 0;
  // A data pointer without a size is refused, since the call could not know how much room there
  // is.
  EXPECT_EQ(RegQueryValueExW(key, u"connection", nullptr, nullptr, &byte, nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryCalls, UnknownAndClosedHandlesAreRefused) {
  HKEY closed = CreateSettingsKey();
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // Three kinds of bad handle: one that was valid until it was closed, one that was not handed out
  // here, and zero.
  const HKEY handles[] = {closed, static_cast<HKEY>(12345u), HKEY{}};
  for (HKEY handle : handles) {
    SCOPED_TRACE(static_cast<unsigned>(handle));
    DWORD value = 1;
    DWORD size = 4;
    HKEY opened{};
    EXPECT_EQ(
        RegQueryValueExW(handle, u"tray", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExW(handle, u"tray", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExW(handle, u"x", 0, KEY_ALL_ACCESS, &opened), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueW(handle, u"tray"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(handle), ERROR_INVALID_HANDLE);
  }
  // The predefined roots are not opened first, yet closing them succeeds.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryCalls, PowerOffDropsOpenHandles) {
  HKEY key = CreateSettingsKey();
  // The reset invalidates the handle although nobody closed it, so the close below is refused.
  host::ResetRegistry();
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryCalls, NamesKeepTheCaseTheyWereFirstWrittenWith) {
  HKEY key = CreateSettingsKey();
  DWORD one = 1;
  DWORD zero = 0;
  RegSetValueExW(key, u"Tray", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
  // Finds the value written as "Tray" and replaces its data. The file then holds one line, with
  // the first spelling and the second number.
  RegSetValueExW(key, u"TRAY", 0, REG_DWORD, reinterpret_cast<BYTE*>(&zero), 4);
  RegCloseKey(key);
  EXPECT_EQ(ReadFile(FilePath()),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"Tray\"=dword:00000000\n");
}

TEST_F(RegistryCalls, TextValuesAreReadWithTheirTerminatingZero) {
  WriteFileText("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Comm\\Planner]\n\"Internet\"=\"ppp0\"\n");
  HKEY key{};
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Comm\\Planner", 0, KEY_READ, &key), ERROR_SUCCESS);
  char16_t entry[16] = {};
  DWORD type = 0;
  // The size is in bytes, not characters: 16 units of two bytes give 32.
  DWORD size = sizeof entry;
  ASSERT_EQ(
      RegQueryValueExW(key, u"Internet", nullptr, &type, reinterpret_cast<BYTE*>(entry), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  // Four characters and the terminating zero are 5 units of 2 bytes, so 10 bytes, although the
  // file stores no terminator.
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::u16string(entry), u"ppp0");
  RegCloseKey(key);
}

TEST_F(RegistryCalls, AnotherProcessesWritesAreSeenAfterReopeningAndKept) {
  HKEY key = CreateSettingsKey();
  RegCloseKey(key);
  WriteFileText("REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"tray\"=dword:00000001\n");

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  DWORD tray = 0;
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"tray", nullptr, nullptr, reinterpret_cast<BYTE*>(&tray), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(tray, 1u);

  // The other process writes again while this one holds the key open.
  WriteFileText(
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"tray\"=dword:00000000\n"
      "\"lang\"=dword:00000001\n");
  // 232 is e8 in hexadecimal, which is how the file check below shows it.
  DWORD x = 232;
  // The write must build on the file as it is now, not as it was when the key was opened.
  // Otherwise it would bring back tray=1 and lose "lang".
  ASSERT_EQ(RegSetValueExW(key, u"xtask", 0, REG_DWORD, reinterpret_cast<BYTE*>(&x), 4),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(ReadFile(FilePath()),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"tray\"=dword:00000000\n"
            "\"lang\"=dword:00000001\n\"xtask\"=dword:000000e8\n");
}

TEST_F(RegistryCalls, DeletingAValue) {
  HKEY key = CreateSettingsKey();
  DWORD one = 1;
  RegSetValueExW(key, u"tray", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
  EXPECT_EQ(RegDeleteValueW(key, u"TRAY"), ERROR_SUCCESS);
  // Uses the original spelling, so the failure proves that the delete with other capitals removed
  // this very value.
  EXPECT_EQ(RegDeleteValueW(key, u"tray"), ERROR_FILE_NOT_FOUND);
  // With neither buffer nor size the query just asks whether the value exists.
  EXPECT_EQ(RegQueryValueExW(key, u"tray", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  // Removing the last value leaves the key's section in place.
  EXPECT_EQ(ReadFile(FilePath()), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n");
}

TEST_F(RegistryCalls, AFolderThatCannotBeMadeRefusesNewKeys) {
  // The configuration folder's place is taken by a file: nothing can go there.
  std::ofstream(home_ + "/config") << "not a folder";
  HKEY key = static_cast<HKEY>(77u);
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, u"", REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, &disposition),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(key, HKEY{});
  DWORD one = 1;
  // Setting a value directly on the root needs the same file, so it fails too, even without a key
  // to create.
  EXPECT_EQ(
      RegSetValueExW(HKEY_CURRENT_USER, u"tray", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
      ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadFile(home_ + "/config"), "not a folder");
}

// Files may grow only so far, so writing the new file fails halfway (also
// for root, whom folder permissions would not stop).
TEST_F(RegistryCalls, AFailedWriteLeavesTheOldFileAndValue) {
  HKEY key = CreateSettingsKey();
  DWORD one = 1;
  ASSERT_EQ(RegSetValueExW(key, u"tray", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
            ERROR_SUCCESS);
  std::string before = ReadFile(FilePath());
  // Written out as text, 400 bytes take far more than the ten extra bytes allowed below, so the
  // new file cannot be completed.
  std::vector<BYTE> large(400, 0x41);
  {
    // The limit lasts for this block, so the checks after it run without it.
    harness::FileSizeLimit limit(before.size() + 10);
    EXPECT_EQ(RegSetValueExW(key, u"tray", 0, REG_BINARY, large.data(), 400), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(ReadFile(FilePath()), before);
  // Whatever the host wrote on the way must be gone: the folder may hold the registry file and
  // nothing else.
  std::vector<std::string> leftovers;
  for (const auto& entry : std::filesystem::directory_iterator(home_ + "/config/wenlox")) {
    leftovers.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(leftovers, std::vector<std::string>{"registry.reg"});
  DWORD tray = 0;
  DWORD size = 4;
  DWORD type = 0;
  // The failed call must not have changed the value the host answers with either. Had the 400
  // bytes been kept, this 4-byte query would return ERROR_MORE_DATA.
  EXPECT_EQ(RegQueryValueExW(key, u"tray", nullptr, &type, reinterpret_cast<BYTE*>(&tray), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(tray, 1u);
  RegCloseKey(key);
}

// One way to make the registry file unreadable. The make function gets a path where nothing exists
// yet, inside a folder that does.
struct UnreadableFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* why;  // what standard error says after "wenlox: " and the path

  // GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
  friend void PrintTo(const UnreadableFile& row, std::ostream* out) { *out << row.name; }
};

const UnreadableFile kUnreadableFiles[] = {
    {"larger than a registry file may be",
     [](const std::string& path) {
       // The filler alone is 1048576 bytes, so the lines around it push the file over the limit.
       // The text does name the settings key, which shows that an oversized file is refused whole
       // and not read up to the limit.
       std::ofstream(path, std::ios::binary)
           << "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
           << std::string(std::size_t{1024} * 1024, ';') << "\n";
     },
     " is larger than 1048576 bytes: it is not read"},
    {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
     ": Is a directory"},
};

class UnreadableRegistryFile : public RegistryCalls,
                               public testing::WithParamInterface<UnreadableFile> {};

// What cannot be read is said, and not written over: it may hold values that
// only its owner knows.
TEST_P(UnreadableRegistryFile, IsSaidOnceAndNotWrittenOver) {
  // Used for the folder it creates. The empty file is then removed, because a folder cannot be
  // made where a file stands.
  WriteFileText("");
  std::filesystem::remove(FilePath());
  GetParam().make(FilePath());
  const auto before = std::filesystem::status(FilePath()).type();
  // A folder has no portable file size, so it counts as 0 and the size comparison at the end is
  // skipped for it.
  const auto size = std::filesystem::is_regular_file(FilePath())
                        ? std::filesystem::file_size(FilePath())
                        : std::uintmax_t{0};
  // One capture spans the open and both refused writes, so the counts below show that repeating a
  // failure does not repeat its message.
  testing::internal::CaptureStderr();
  HKEY key{};
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, u"", REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  DWORD one = 1;
  EXPECT_EQ(
      RegSetValueExW(HKEY_CURRENT_USER, u"tray", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
      ERROR_ACCESS_DENIED);
  const std::string said = testing::internal::GetCapturedStderr();
  // The two rows are worded differently: the folder follows "cannot read", the oversized file
  // follows the program's name directly. Adding both counts lets one check serve both, and the sum
  // must still be 1.
  EXPECT_EQ(harness::Occurrences(said, "wenlox: cannot read " + FilePath() + GetParam().why) +
                harness::Occurrences(said, "wenlox: " + FilePath() + GetParam().why),
            1)
      << said;
  EXPECT_EQ(
      harness::Occurrences(said, FilePath() + " could not be read, so it is not written over"), 1)
      << said;
  // A host that replaced the folder with a new file would be caught by the changed type.
  EXPECT_EQ(std::filesystem::status(FilePath()).type(), before);
  if (size > 0) {
    EXPECT_EQ(std::filesystem::file_size(FilePath()), size);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, UnreadableRegistryFile, testing::ValuesIn(kUnreadableFiles),
                         tests::RowName{});

TEST_F(RegistryCalls, LinesThatCannotBeReadAreLeftOutAndSaidOnce) {
  WriteFileText(
      "REGEDIT4\n; a comment\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\nnot a value\n"
      "\"xtask\"=dword:00000032\n\"tray\"=dword:zz\n[HKEY_NOWHERE\\x]\n");
  testing::internal::CaptureStderr();
  // The file is opened three times unchanged, yet the message may appear once.
  for (int open = 0; open < 3; ++open) {
    HKEY key{};
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    DWORD x = 0;
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"xtask", nullptr, nullptr, reinterpret_cast<BYTE*>(&x), &size),
              ERROR_SUCCESS);
    // The digits in the file are hexadecimal: 00000032 is 50. The line sits between bad ones, so
    // they do not stop the reading.
    EXPECT_EQ(x, 0x32u);
    RegCloseKey(key);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(
      harness::Occurrences(said, "wenlox: " + FilePath() +
                                     ": lines 5 and 2 more left out (not understood, or a value "
                                     "larger than 4096 bytes)\n"),
      1)
      << said;
}

// The largest value the program reads is 60 bytes; a value of more than 4 KiB
// is not kept, in the file or from a caller.
TEST_F(RegistryCalls, AValueLargerThanTheLargestIsNotKept) {
  std::string file = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"big\"=hex:00";
  // The text already holds one byte, and the loop adds as many as the limit allows, so the value
  // ends one byte over it.
  for (std::size_t byte = 1; byte <= host::registry::kLargestValueBytes; ++byte) file += ",00";
  WriteFileText(file + "\n\"tray\"=dword:00000001\n");
  HKEY key{};
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"big", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // The value after the oversized one is still read: one line is dropped, not the rest of the
  // file.
  EXPECT_EQ(RegQueryValueExW(key, u"tray", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  std::vector<BYTE> largest(host::registry::kLargestValueBytes, 0x41);
  // The size claims one byte more than the vector holds, so the refusal has to come before the
  // data is read.
  EXPECT_EQ(RegSetValueExW(key, u"large", 0, REG_BINARY, largest.data(),
                           static_cast<DWORD>(largest.size() + 1)),
            ERROR_INVALID_PARAMETER);
  // A value of exactly the limit is accepted; the bound is inclusive.
  EXPECT_EQ(RegSetValueExW(key, u"large", 0, REG_BINARY, largest.data(),
                           static_cast<DWORD>(largest.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
