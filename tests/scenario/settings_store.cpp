/*
 * Checks how LoadSettings, SaveSettings and SaveTrayShown carry the settings in appState to and
 * from a registry text file. A test puts bytes at the device's registry path, calls one of them,
 * and compares the line that Described makes of the settings, or the raw text of the file.
 * appState is global, so a test that loads again resets it and sets the start-up position anew
 * first. The later tests meet a full disk, a UTF-16 export and files that are no registry, and
 * look at message boxes and standard error too.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/dialogs/message_boxes.h"
#include "platform/windows.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/program_harness.h"
#include "tests/support/target_setting.h"

namespace {

// Ends right after the key's line, so value lines appended to it belong to that key.
constexpr const char* kKeyHeader = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n";

// Reads up to the zero unit and keeps the low byte of each unit, so it suits ASCII names only: a
// unit above 0xFF would lose its high byte.
std::string Ascii(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text);
  return out;
}

// One line for all nine settings, so that a single comparison covers them and a failure prints
// both sides in full. Of the target it shows only what stands before the zero; the rest of the
// buffer goes unseen.
std::string Described(const Settings& settings) {
  std::ostringstream text;
  text << "target=" << Ascii(settings.target) << " hideoff=" << settings.hideOffline
       << " tray=" << int{settings.trayIcon} << " lang=" << settings.language
       << " x=" << settings.taskbarX << " uon=" << settings.upperOnline
       << " uoff=" << settings.upperOffline << " lon=" << settings.lowerOnline
       << " loff=" << settings.lowerOffline;
  return text.str();
}

// A hex list of `units` UTF-16 units of one letter each, A, B, C, ...
std::string LetterUnits(int units) {
  std::string list;
  for (int i = 0; i < units; ++i) {
    // The longest piece is ",41,00": six characters and the terminating zero, seven of the eight
    // bytes. The letters start again after Z, so unit 26 is A once more.
    char byte[8];
    std::snprintf(byte, sizeof byte, "%s%02x,00", i ? "," : "", 'A' + i % 26);
    list += byte;
  }
  return list;
}

// The bytes of a file as regedit exports it today: UTF-16 in little-endian
// order after its byte-order mark.
std::string Utf16Export(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // Low byte first: 'G', 0x0047, becomes 47 00.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The scripted device gives each test its own home; the start-up has set
// the scale and the position in the taskbar before the settings are loaded.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override { StartUpValues(); }
  // Static and apart from SetUp so that a test can call it again after ResetAppState, as a start
  // would before loading.
  static void StartUpValues() {
    appState.scale = 1;
    appState.settings.taskbarX = 116;
  }
  void WriteRegistry(const std::string& values) {
    harness::WriteFile(device_.RegistryPath(), kKeyHeader + values);
  }
  std::string RegistryText() const { return harness::ReadFile(device_.RegistryPath()); }

  harness::ScriptedDevice device_;
};

// The x of 116 comes from StartUpValues; a load that finds no "xtask" must leave it alone.
const char* const kDefaults =
    "target= hideoff=0 tray=1 lang=0 x=116 uon=8002 uoff=8005 lon=8005 loff=8008";

TEST_F(SettingsStore, NoKeyKeepsTheDefaults) {
  LoadSettings();
  EXPECT_EQ(Described(appState.settings), kDefaults);
}

// The values are a std::string because two rows are put together at run time with LetterUnits.
struct LoadCase {
  const char* name;
  std::string values;
  const char* expected;
};

std::vector<LoadCase> LoadCases() {
  // The registry holds the tray setting turned round: "tray" 1, or 5, gives tray=0. "hideoff" 7
  // comes out as 1, while "lang" and the text numbers are taken as they stand: 0x1f3f is 7999. The
  // names with "td" go to the lower line and those with "tu" to the upper, so "tdon" 0x1f40 is
  // lon=8000. Sixty bytes of "connection" are 30 units, of which the last gives way to the closing
  // zero: A to Z and then ABC make 29.
  return {
      {"an empty key", "", kDefaults},
      {"every value",
       "\"connection\"=hex:47,00,50,00,52,00,53,00,00,00\n\"xtask\"=dword:00000032\n"
       "\"hideoff\"=dword:00000001\n\"tray\"=dword:00000001\n\"tdon\"=dword:00001f40\n"
       "\"tdoff\"=dword:00001f41\n\"tuon\"=dword:00001f42\n\"tuoff\"=dword:00001f43\n"
       "\"lang\"=dword:00000001\n",
       "target=GPRS hideoff=1 tray=0 lang=1 x=50 uon=8002 uoff=8003 lon=8000 loff=8001"},
      {"odd values are taken as they read",
       "\"tray\"=dword:00000005\n\"hideoff\"=dword:00000007\n\"lang\"=dword:00000002\n"
       "\"tuon\"=dword:00001f3f\n",
       "target= hideoff=1 tray=0 lang=2 x=116 uon=7999 uoff=8005 lon=8005 loff=8008"},
      {"the type is not looked at; a short value fills the low bytes",
       "\"xtask\"=hex:32\n\"lang\"=\"\"\n",
       "target= hideoff=0 tray=1 lang=0 x=50 uon=8002 uoff=8005 lon=8005 loff=8008"},
      {"a value longer than four bytes is not taken",
       "\"xtask\"=hex:01,00,00,00,00\n\"tray\"=hex(4):01,00,00,00,00,00\n", kDefaults},
      {"a damaged value is not taken", "\"tuon\"=dword:zz\n\"hideoff\"=dword:\n", kDefaults},
      {"a connection of 60 bytes without a zero gives its first 29 units",
       "\"connection\"=hex:" + LetterUnits(30) + "\n",
       "target=ABCDEFGHIJKLMNOPQRSTUVWXYZABC hideoff=0 tray=1 lang=0 x=116 uon=8002 uoff=8005 "
       "lon=8005 loff=8008"},
      {"a connection longer than 60 bytes leaves the target empty",
       "\"connection\"=hex:" + LetterUnits(31) + "\n", kDefaults},
  };
}

TEST_F(SettingsStore, LoadTakesWhatTheKeyHolds) {
  for (const LoadCase& load : LoadCases()) {
    SCOPED_TRACE(load.name);
    // Without the reset a row would start from what the row before it loaded, and a value wrongly
    // ignored could pass unnoticed.
    ResetAppState();
    StartUpValues();
    WriteRegistry(load.values);
    LoadSettings();
    EXPECT_EQ(Described(appState.settings), load.expected);
  }
}

TEST_F(SettingsStore, SaveWritesTheNineValuesInOrder) {
  // A longer name was there before; the units after the new name's zero
  // go with the buffer.
  harness::SetTarget(u"Internet");
  // "GPRS" and its zero cover units 0 to 4 of "Internet", so n, e, t stay in units 5 to 7 and
  // appear below as 6e, 65, 74.
  harness::SetTarget(u"GPRS");
  Settings& settings = appState.settings;
  // The four text numbers differ from one another, so two of them written under each other's names
  // would show: 8003 is 1f43 under "tdon", 8011 is 1f4b under "tdoff", 8000 is 1f40 under "tuon"
  // and 7999 is 1f3f under "tuoff".
  settings.taskbarX = 200;
  settings.hideOffline = 1;
  settings.trayIcon = 0;
  settings.lowerOnline = 8003;
  settings.lowerOffline = 8011;
  settings.upperOnline = 8000;
  settings.upperOffline = 7999;
  settings.language = 1;
  SaveSettings();

  EXPECT_EQ(
      RegistryText(),
      std::string(kKeyHeader) +
          "\"connection\"=hex:47,00,50,00,52,00,53,00,00,00,6e,00,65,00,74,00,00,00,00,00,\\\n"
          "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\n"
          "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\n"
          "\"xtask\"=dword:000000c8\n"
          "\"hideoff\"=dword:00000001\n"
          "\"tray\"=dword:00000001\n"
          "\"tdon\"=dword:00001f43\n"
          "\"tdoff\"=dword:00001f4b\n"
          "\"tuon\"=dword:00001f40\n"
          "\"tuoff\"=dword:00001f3f\n"
          "\"lang\"=dword:00000001\n");

  // Taken before the reset, so that the load has only the file to restore the values from.
  std::string saved = Described(appState.settings);
  ResetAppState();
  StartUpValues();
  LoadSettings();
  EXPECT_EQ(Described(appState.settings), saved);
}

TEST_F(SettingsStore, SaveTrayShownWritesOnlyTheTrayValue) {
  SaveTrayShown();
  EXPECT_EQ(RegistryText(), std::string(kKeyHeader) + "\"tray\"=dword:00000000\n");

  // The settings in memory now differ from the file in language and position. The file must keep
  // its own 1 and 0x10, and "tray" must change in place, between its neighbours.
  WriteRegistry("\"lang\"=dword:00000001\n\"tray\"=dword:00000001\n\"xtask\"=dword:00000010\n");
  appState.settings.language = 0;
  appState.settings.taskbarX = 5;
  SaveTrayShown();
  EXPECT_EQ(RegistryText(), std::string(kKeyHeader) +
                                "\"lang\"=dword:00000001\n\"tray\"=dword:00000000\n"
                                "\"xtask\"=dword:00000010\n");
}

TEST_F(SettingsStore, BothWritersAnswerWhetherTheySaved) {
  EXPECT_TRUE(SaveSettings());
  EXPECT_TRUE(SaveTrayShown());
  EXPECT_TRUE(host::MessageBoxesShown().empty());
}

// Either the key can be neither opened nor made (the configuration folder's
// place is taken by a file), or the key opens and none of its values can be
// written (the disk is full). Each writer tells the user once, answers
// false, and the registry file stays as it was.
TEST_F(SettingsStore, AFailedSaveIsReportedOnceAndChangesNothing) {
  const std::string configPlace = device_.home() + "/config";
  struct Cause {
    // The path serves three times: the content is put there, must still be there after each
    // writer, and is removed before the next cause.
    const char* name;
    std::string filePath;
    std::string fileContent;
    bool diskFull;
  };
  const Cause causes[] = {
      {"no key", configPlace, "not a folder", false},
      {"no value", device_.RegistryPath(), std::string(kKeyHeader) + "\"tray\"=dword:00000001\n",
       true},
  };
  struct Writer {
    const char* name;
    bool (*save)();
  };
  const Writer writers[] = {{"SaveSettings", SaveSettings}, {"SaveTrayShown", SaveTrayShown}};
  // Set once for the four boxes that two causes and two writers bring up.
  host::AnswerMessageBoxesWith(IDOK);
  for (const Cause& cause : causes) {
    harness::WriteFile(cause.filePath, cause.fileContent);
    for (const Writer& writer : writers) {
      SCOPED_TRACE(std::string(cause.name) + ", " + writer.name);
      // The record of boxes grows over the whole test, so one new box is measured against the
      // count before the call.
      const std::size_t shownBefore = host::MessageBoxesShown().size();
      bool saved = true;
      {
        // The limit lasts for this block only, so the checks after it run without it. Eight bytes
        // are fewer than the key header alone needs.
        std::optional<harness::FileSizeLimit> full;
        if (cause.diskFull) full.emplace(8);
        saved = writer.save();
      }
      EXPECT_FALSE(saved);
      const std::vector<host::MessageBoxRecord>& shown = host::MessageBoxesShown();
      // An assertion that stops the test, since back() on an empty vector is undefined.
      ASSERT_EQ(shown.size(), shownBefore + 1);
      const host::MessageBoxRecord& box = shown.back();
      EXPECT_EQ(box.text, u"Can't save new settings.");
      EXPECT_EQ(box.owner, HWND{});
      EXPECT_FALSE(box.captionGiven);
      EXPECT_EQ(box.type, MB_TOPMOST | MB_ICONWARNING);
      EXPECT_EQ(harness::ReadFile(cause.filePath), cause.fileContent);
    }
    // For the first cause this frees the place of the configuration folder, which the second cause
    // needs for its registry file.
    std::filesystem::remove(cause.filePath);
  }
  // Failed saves must leave the settings in memory alone too.
  EXPECT_EQ(Described(appState.settings), kDefaults);
}

constexpr std::u16string_view kVersion5Header =
    u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\r\n";
// A key of the host and a type that Wenlox does not read, beside its own.
constexpr std::u16string_view kVersion5Planner =
    u"\r\n[HKEY_LOCAL_MACHINE\\Comm\\Planner]\r\n\"Internet\"=\"usb0\"\r\n"
    u"\"Path\"=hex(2):25,00,54,00,00,00\r\n";

// A file of today's regedit is read, and OK writes it back in its own form,
// with what Wenlox does not read kept as it was.
TEST_F(SettingsStore, AVersion5ExportIsReadAndKeptInItsForm) {
  // The header and the planner text are views, which + does not join to a string, so they are
  // copied into std::u16string first.
  harness::WriteFile(device_.RegistryPath(),
                     Utf16Export(std::u16string(kVersion5Header) +
                                 u"\"connection\"=hex:47,00,50,00,52,00,53,00,00,00\r\n"
                                 u"\"lang\"=dword:00000001\r\n" +
                                 std::u16string(kVersion5Planner)));
  LoadSettings();
  EXPECT_EQ(Described(appState.settings),
            "target=GPRS hideoff=0 tray=1 lang=1 x=116 uon=8002 uoff=8005 lon=8005 loff=8008");
  // One value changes, from 1 to 0, to show that an existing line is rewritten where it stands.
  appState.settings.language = 0;
  EXPECT_TRUE(SaveSettings());

  // "connection" and "lang" keep their places, with "connection" grown from 10 bytes to the full
  // 60. The seven values the file lacked follow in the usual order, still inside the key and
  // before the planner's section: 0x74 is the position 116, and "tray" 0 stands for the icon
  // shown.
  EXPECT_EQ(
      RegistryText(),
      Utf16Export(
          std::u16string(kVersion5Header) +
          u"\"connection\"=hex:47,00,50,00,52,00,53,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
          u"  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
          u"  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\r\n"
          u"\"lang\"=dword:00000000\r\n"
          u"\"xtask\"=dword:00000074\r\n"
          u"\"hideoff\"=dword:00000000\r\n"
          u"\"tray\"=dword:00000000\r\n"
          u"\"tdon\"=dword:00001f45\r\n"
          u"\"tdoff\"=dword:00001f48\r\n"
          u"\"tuon\"=dword:00001f42\r\n"
          u"\"tuoff\"=dword:00001f45\r\n" +
          std::u16string(kVersion5Planner)));
}

struct NotUnderstood {
  const char* name;
  std::string bytes;
};

// A file none of whose lines is understood goes aside at start, whole, and
// standard error names where; the settings are the defaults, and OK writes
// a fresh file.
TEST_F(SettingsStore, AFileNoLineOfWhichIsUnderstoodIsMovedAsideAndNotWrittenOver) {
  std::string bigEndian = "\xFE\xFF";
  for (char c :
       std::string("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER]\r\n")) {
    // Appended as a list of two characters, because a C string would end at the zero byte.
    bigEndian += {'\0', c};
  }
  const NotUnderstood files[] = {
      {"UTF-16 in big-endian order", bigEndian},
      {"another program's settings", "[wenlox]\ntarget = usb0\nlanguage = ru\n"},
  };
  const std::string path = device_.RegistryPath();
  // Compared as a whole below, so a second message or any other output would fail as well.
  const std::string said = "wenlox: " + path + ": no line of it is understood; it is moved to " +
                           path + ".bad, and Wenlox starts with its default settings\n";
  for (const NotUnderstood& file : files) {
    SCOPED_TRACE(file.name);
    ResetAppState();
    appState.settings.taskbarX = 116;
    harness::WriteFile(path, file.bytes);
    // The capture encloses LoadSettings alone and ends at GetCapturedStderr.
    testing::internal::CaptureStderr();
    LoadSettings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
    EXPECT_EQ(Described(appState.settings), kDefaults);
    EXPECT_EQ(harness::ReadFile(path + ".bad"), file.bytes);
    EXPECT_FALSE(std::filesystem::exists(path));

    // With the old file gone from its path, nothing hinders the save, which must start afresh with
    // the REGEDIT4 header and leave the file aside untouched.
    EXPECT_TRUE(SaveSettings());
    EXPECT_TRUE(RegistryText().starts_with(kKeyHeader)) << RegistryText();
    EXPECT_EQ(harness::ReadFile(path + ".bad"), file.bytes);
    // The next row needs this name free, or its own file could not be moved aside.
    std::filesystem::remove(path + ".bad");
  }
}

// Where an older file holds the name aside, the file stays where it is and
// OK does not write over it: the settings cannot be saved.
TEST_F(SettingsStore, AFileThatCannotGoAsideIsNotWrittenOver) {
  const std::string path = device_.RegistryPath();
  harness::WriteFile(path + ".bad", "older");
  harness::WriteFile(path, "[wenlox]\ntarget = usb0\n");
  host::AnswerMessageBoxesWith(IDOK);
  // The capture spans the load and the save, so the exact match also shows that the refused save
  // adds no second line.
  testing::internal::CaptureStderr();
  LoadSettings();
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "wenlox: " + path + ": no line of it is understood, and it cannot be moved to " + path +
                ".bad (File exists), so it is not written over\n");
  EXPECT_EQ(Described(appState.settings), kDefaults);
  EXPECT_EQ(harness::ReadFile(path), "[wenlox]\ntarget = usb0\n");
  EXPECT_EQ(harness::ReadFile(path + ".bad"), "older");
}

}  // namespace
