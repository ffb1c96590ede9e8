// The settings dialog as a user meets it on the scripted device: opened by
// Ctrl+A, driven by taps and keys on the composed screen, and checked in
// what it shows and what it keeps (the registry file, the counter file).
#include "settings/settings_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "platform/control_messages.h"
#include "platform/dialogs.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/settings_dialog_driver.h"

namespace {

using harness::ScriptedDevice;
namespace dialup = host::dialup_script;

constexpr std::int64_t kOpenAt = 1000;

std::string RegistryWithTarget(const std::u16string& target) {
  std::string hex;
  for (char16_t unit : target) {
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%02x,%02x,", unit & 0xFF, unit >> 8);
    hex += bytes;
  }
  return "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=hex:" + hex + "00,00\n";
}

void CloseProgramAt(std::int64_t timeMs) {
  host::scripted::At(timeMs, [] { PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0); });
}

std::u16string ItemText(int id) {
  char16_t text[64] = {};
  GetWindowTextW(harness::SettingsItem(id), text, 64);
  return text;
}

struct PreselectionCase {
  const char* name;
  std::u16string target;
  std::vector<std::u16string> entries;
  std::u16string shown;  // in the target list's field
  std::u16string kept;   // the target after OK
  friend void PrintTo(const PreselectionCase& row, std::ostream* out) { *out << row.name; }
};

class TargetPreselection : public testing::TestWithParam<PreselectionCase> {};

TEST_P(TargetPreselection, TheListShowsTheLastEntryThatBeginsWithTheTargetAndOkKeepsIt) {
  const PreselectionCase& row = GetParam();
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), RegistryWithTarget(row.target));
  dialup::UseScriptedDialup();
  for (const std::u16string& entry : row.entries) dialup::AddEntry(entry);
  std::u16string shown = u"(not open)";
  host::scripted::At(kOpenAt, harness::PressControlA);
  host::scripted::At(kOpenAt + 1000, [&] { shown = ItemText(kTargetList); });
  host::scripted::At(kOpenAt + 2000, [] { harness::TapItem(kOkButton); });
  CloseProgramAt(kOpenAt + 3000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(shown, row.shown);
  EXPECT_EQ(harness::SettingsTarget(device), row.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetPreselection,
    testing::Values(
        PreselectionCase{"empty target selects the last", u"", {u"GPRS", u"CSD"}, u"CSD", u"CSD"},
        PreselectionCase{
            "the last match stays", u"GPRS", {u"GPRS", u"GPRS 2"}, u"GPRS 2", u"GPRS 2"},
        PreselectionCase{
            "a target is a beginning", u"Inter", {u"Internet"}, u"Internet", u"Internet"},
        PreselectionCase{"sharing the first letters is no match", u"Inet", {u"Internet"}, u"", u""},
        PreselectionCase{
            "a shorter entry is no match", u"GPRS 2", {u"GPRS 2", u"GPRS"}, u"GPRS 2", u"GPRS 2"},
        PreselectionCase{"no match selects nothing", u"Modem", {u"GPRS", u"CSD"}, u"", u""},
        PreselectionCase{"an empty phonebook", u"GPRS", {}, u"", u""}),
    tests::RowName{});

}  // namespace
