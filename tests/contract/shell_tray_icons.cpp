// Shell_NotifyIcon: the tray keeps its icons by owner and id, checks the
// record's size, and refuses what it cannot do; it shows them before the
// clock in the order added, and a press on one reaches its owner.
#include <gtest/gtest.h>

#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "host/host.h"
#include "host/resources/modules.h"
#include "host/shell/shell_records.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "tests/support/message_log.h"
#include "tests/support/scripted_host.h"
#include "wenlox_resources.h"

namespace {

// Puts records through Shell_NotifyIcon and then looks at three results on the host's side: its
// list of tray icons, the rectangles it gives them and the pixels it composes. The record tests
// use bare handle values for icons, since they compare handles only; the press tests load a real
// icon, because they count its pixels and tap it. There, data runs from an added record to
// TrayIconPlaces, on to scripted stylus events aimed at those rectangles, and back through the
// message log. Scripted events take effect only as RunUntil moves the time on, so the log is read
// after it.
constexpr HINSTANCE kInstance = static_cast<HINSTANCE>(0x00C0FFEEu);

// The owner is a popup without WS_VISIBLE on DefWindowProcW: these tests need its handle as half
// of an icon's key, not its handling of messages.
class TrayIcons : public harness::ScriptedHost {
 protected:
  void SetUp() override {
    ScriptedHost::SetUp();
    WNDCLASSW ownerClass{};
    ownerClass.lpfnWndProc = DefWindowProcW;
    ownerClass.hInstance = kInstance;
    ownerClass.lpszClassName = u"TestOwner";
    RegisterClassW(&ownerClass);
    owner_ = CreateWindowExW(0, u"TestOwner", u"", WS_POPUP, 0, 100, 10, 10, HWND{}, HMENU{},
                             kInstance, nullptr);
  }
  // A complete record of the exact size the tray accepts. Tests that want a refusal or a partial
  // change start from it and alter one field, so the rest cannot be the cause of the result.
  NOTIFYICONDATA Record(UINT id, HICON icon) const {
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = 9000;
    data.hIcon = icon;
    return data;
  }

  HWND owner_{};
};

constexpr HICON kIcon = static_cast<HICON>(0x131u);
constexpr HICON kOtherIcon = static_cast<HICON>(0x132u);

TEST_F(TrayIcons, AnAddedIconIsKeptWithItsOwnerIdMessageAndIcon) {
  EXPECT_TRUE(SHInitExtraControls());
  NOTIFYICONDATA data = Record(100, kIcon);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  ASSERT_EQ(host::TrayIcons().size(), 1u);
  const host::TrayIconRecord& icon = host::TrayIcons()[0];
  EXPECT_EQ(icon.owner, owner_);
  EXPECT_EQ(icon.id, 100u);
  EXPECT_EQ(icon.callbackMessage, 9000u);
  EXPECT_EQ(icon.icon, kIcon);
  EXPECT_TRUE(icon.tip.empty()) << "no tip without its flag";
}

TEST_F(TrayIcons, ModifyChangesOnlyTheFlaggedFieldsAndDeleteRemoves) {
  NOTIFYICONDATA data = Record(100, kIcon);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  // The callback message is changed as well but left out of the flags. Were the tray to copy
  // unflagged fields, the 9000 expected below would have become 1.
  NOTIFYICONDATA change = Record(100, kOtherIcon);
  change.uFlags = NIF_ICON;
  change.uCallbackMessage = 1;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &change));
  EXPECT_EQ(host::TrayIcons()[0].icon, kOtherIcon);
  EXPECT_EQ(host::TrayIcons()[0].callbackMessage, 9000u);

  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_TRUE(host::TrayIcons().empty());
}

TEST_F(TrayIcons, WhatCannotBeDoneFails) {
  struct Case {
    const char* name;
    DWORD message;
    DWORD size;
    UINT id;
  };
  // Each row has one reason to fail. The rows with a wrong size use id 7, which is free, so they
  // cannot fail as duplicates; the unknown request names id 100, which is present, so it cannot
  // fail for want of an icon.
  const Case cases[] = {
      {"a record one byte short", NIM_ADD, sizeof(NOTIFYICONDATA) - 1, 7},
      {"a record one byte long", NIM_ADD, sizeof(NOTIFYICONDATA) + 1, 7},
      {"adding an id twice", NIM_ADD, sizeof(NOTIFYICONDATA), 100},
      {"modifying an icon not there", NIM_MODIFY, sizeof(NOTIFYICONDATA), 7},
      {"deleting an icon not there", NIM_DELETE, sizeof(NOTIFYICONDATA), 7},
      {"an unknown request", 9, sizeof(NOTIFYICONDATA), 100},
  };
  NOTIFYICONDATA present = Record(100, kIcon);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &present));
  for (const Case& request : cases) {
    // Carries the other icon, so that a request that answered FALSE and yet changed the record of
    // id 100 would show after the loop.
    NOTIFYICONDATA data = Record(request.id, kOtherIcon);
    data.cbSize = request.size;
    EXPECT_FALSE(Shell_NotifyIcon(request.message, &data)) << request.name;
  }
  ASSERT_EQ(host::TrayIcons().size(), 1u);
  EXPECT_EQ(host::TrayIcons()[0].icon, kIcon);
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
}

TEST_F(TrayIcons, IconsOfTheSameIdAndOtherOwnersAreDistinct) {
  const HWND second = CreateWindowExW(0, u"TestOwner", u"", WS_POPUP, 0, 100, 10, 10, HWND{},
                                      HMENU{}, kInstance, nullptr);
  NOTIFYICONDATA first = Record(100, kIcon);
  NOTIFYICONDATA other = Record(100, kOtherIcon);
  other.hWnd = second;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &first));
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &other));
  // Owner and id together name an icon: deleting id 100 of the first owner must leave id 100 of
  // the second.
  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &first));
  ASSERT_EQ(host::TrayIcons().size(), 1u);
  EXPECT_EQ(host::TrayIcons()[0].owner, second);
}

TEST_F(TrayIcons, PowerOffEmptiesTheTray) {
  NOTIFYICONDATA data = Record(100, kIcon);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  host::PowerOff();
  EXPECT_TRUE(host::TrayIcons().empty());
  // Boots again so that the test ends, as it began, with a running host.
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  host::Boot(config);
}

class TrayPresses : public message_log::ScriptedBoot {
 protected:
  void SetUp() override {
    ScriptedBoot::SetUp();
    icon_ = LoadIconW(host::LoadModule(kWenloxResources), MAKEINTRESOURCEW(131));
  }

  // The message is filled in even when `flags` lacks NIF_MESSAGE, so a test can tell whether the
  // tray heeds the flag or the field. The call is checked with EXPECT_TRUE because the ASSERT
  // macros return without a value and cannot stand in a function that returns a window.
  HWND AddIcon(const char* owner, UINT id, UINT flags, UINT message) {
    const HWND window = message_log::MakeWindow(owner);
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = flags;
    data.uCallbackMessage = message;
    data.hIcon = icon_;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
    return window;
  }

  HICON icon_{};
};

// Halves are cut to whole pixels: edges 100 and 116 give 108. Right and bottom are exclusive, and
// the centre still falls inside.
POINT Centre(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Counts exact white only, so blended edge pixels of text or icons do not add to it. The screen is
// composed anew on each call and shows the state at that moment.
int WhitePixels(const RECT& area) {
  const host::Surface screen = host::ComposeScreen();
  int white = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) white += screen.At(x, y) == 0xFFFFFF;
  }
  return white;
}

TEST_F(TrayPresses, IconsStandBeforeTheClockInTheOrderAdded) {
  const HWND first = AddIcon("first", 100, NIF_MESSAGE | NIF_ICON, 9000);
  const HWND second = AddIcon("second", 7, NIF_MESSAGE | NIF_ICON, 9001);
  harness::RunUntil(100);
  // A copy, in the order of adding, kept so that the places from before the deletion can be
  // compared with those after it.
  const std::vector<RECT> places = host::TrayIconPlaces();
  ASSERT_EQ(places.size(), 2u);
  EXPECT_GT(places[0].left, places[1].right) << "the first added is nearest the clock";
  EXPECT_GT(WhitePixels(RECT{places[0].right, 0, 240, host::TaskbarHeight()}), 10)
      << "the clock stands right of them";
  EXPECT_EQ(places[0].bottom - places[0].top, 16);
  EXPECT_GT(places[0].top, 0);
  EXPECT_LT(places[0].bottom, host::TaskbarHeight());
  for (const RECT& place : places) EXPECT_GT(WhitePixels(place), 4) << "the icon is drawn there";

  // No flags are set: size, owner and id are enough to delete an icon.
  NOTIFYICONDATA data{};
  data.cbSize = sizeof data;
  data.hWnd = first;
  data.uID = 100;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  harness::RunUntil(200);
  ASSERT_EQ(host::TrayIconPlaces().size(), 1u);
  EXPECT_EQ(host::TrayIconPlaces()[0].left, places[0].left) << "the second moves up";
  EXPECT_EQ(host::TrayIcons()[0].owner, second);
  // The place the second icon left must be painted over, not just dropped from the list.
  EXPECT_EQ(WhitePixels(places[1]), 0);
}

TEST_F(TrayPresses, APressTellsTheIconsOwnerAsTheStylusGoesDownAndComesUp) {
  AddIcon("first", 100, NIF_MESSAGE | NIF_ICON, 9000);
  AddIcon("second", 7, NIF_MESSAGE | NIF_ICON, 9001);
  AddIcon("silent", 5, NIF_ICON, 9002);
  harness::RunUntil(100);
  const std::vector<RECT> places = host::TrayIconPlaces();
  ASSERT_EQ(places.size(), 3u);
  message_log::ClearLog();
  // The points are captured by value, because the inner functions run later, when tap has long
  // returned.
  const auto tap = [](std::int64_t atMs, POINT down, POINT up) {
    host::scripted::At(atMs, [down] { host::scripted::StylusDown(down.x, down.y); });
    host::scripted::At(atMs + 100, [up] { host::scripted::StylusUp(up.x, up.y); });
  };
  // The release at (5, 200) lies far below the taskbar, yet the owner is still told of it: a press
  // belongs to the icon it began on.
  tap(1000, Centre(places[1]), POINT{5, 200});  // lifted away from the icon
  tap(2000, Centre(places[0]), Centre(places[0]));
  tap(3000, Centre(places[2]), Centre(places[2]));  // no callback message
  tap(4000, POINT{10, 10}, POINT{10, 10});          // the start flag
  harness::RunUntil(5000);

  // Message 9002 is asked for too, so that a word to the silent icon's owner would lengthen the
  // list.
  const std::vector<message_log::Received> told = message_log::Recorded({9000, 9001, 9002});
  EXPECT_TRUE(message_log::SequenceIs(
      told, {{"second", 9001}, {"second", 9001}, {"first", 9000}, {"first", 9000}}));
  ASSERT_EQ(told.size(), 4u);
  // wParam carries the icon's id and lParam the mouse message, which is how an owner with several
  // icons tells them apart.
  const std::pair<WPARAM, LPARAM> expected[] = {
      {7, WM_LBUTTONDOWN}, {7, WM_LBUTTONUP}, {100, WM_LBUTTONDOWN}, {100, WM_LBUTTONUP}};
  for (std::size_t i = 0; i < told.size(); ++i) {
    EXPECT_EQ(told[i].wParam, expected[i].first) << "message " << i;
    EXPECT_EQ(told[i].lParam, expected[i].second) << "message " << i;
  }
}

// A press reaches the icon on each pixel that it was painted on and on
// none beside it: its edge columns and rows do, the pixels just outside
// them do not (the tray's margins lie between the icon and its neighbours).
TEST_F(TrayPresses, APressReachesTheIconOnItsEdgesAndNotJustBesideThem) {
  AddIcon("owner", 100, NIF_MESSAGE | NIF_ICON, 9000);
  harness::RunUntil(100);
  ASSERT_EQ(host::TrayIconPlaces().size(), 1u);
  const RECT icon = host::TrayIconPlaces()[0];
  const POINT centre = Centre(icon);
  struct Press {
    const char* where;
    POINT point;
    bool reaches;
  };
  // Right and bottom are the first pixels outside. With a left of 100 and a right of 116, columns
  // 100 and 115 reach the icon while 99 and 116 do not. The other coordinate stays at the centre,
  // so each row tries one edge.
  const Press presses[] = {
      {"its left column", {icon.left, centre.y}, true},
      {"its right column", {icon.right - 1, centre.y}, true},
      {"its top row", {centre.x, icon.top}, true},
      {"its bottom row", {centre.x, icon.bottom - 1}, true},
      {"just left of it", {icon.left - 1, centre.y}, false},
      {"just right of it", {icon.right, centre.y}, false},
      {"just above it", {centre.x, icon.top - 1}, false},
      {"just below it", {centre.x, icon.bottom}, false},
  };
  std::int64_t at = 1000;
  for (const Press& press : presses) {
    SCOPED_TRACE(press.where);
    message_log::ClearLog();
    const POINT point = press.point;
    host::scripted::At(at, [point] { host::scripted::StylusDown(point.x, point.y); });
    host::scripted::At(at + 100, [point] { host::scripted::StylusUp(point.x, point.y); });
    at += 1000;
    // `at` has already moved on by 1000, so the run goes past the release at 100 ms after the
    // press, and the next press starts from there.
    harness::RunUntil(at);
    // Two messages are one press: the stylus going down and coming up.
    EXPECT_EQ(message_log::Recorded({9000}).size(), press.reaches ? 2u : 0u);
  }
}

}  // namespace
