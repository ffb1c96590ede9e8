// Shell_NotifyIcon: the tray keeps its icons by owner and id, checks the
// record's size, and refuses what it cannot do.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/shell/shell_records.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "tests/support/scripted_host.h"

namespace {

constexpr HINSTANCE kInstance = static_cast<HINSTANCE>(0x00C0FFEEu);

class TrayIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::BootScripted();
    WNDCLASSW ownerClass{};
    ownerClass.lpfnWndProc = DefWindowProcW;
    ownerClass.hInstance = kInstance;
    ownerClass.lpszClassName = u"TestOwner";
    RegisterClassW(&ownerClass);
    owner_ = CreateWindowExW(0, u"TestOwner", u"", WS_POPUP, 0, 100, 10, 10, HWND{}, HMENU{},
                             kInstance, nullptr);
  }
  void TearDown() override { host::PowerOff(); }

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
  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &first));
  ASSERT_EQ(host::TrayIcons().size(), 1u);
  EXPECT_EQ(host::TrayIcons()[0].owner, second);
}

TEST_F(TrayIcons, PowerOffEmptiesTheTray) {
  NOTIFYICONDATA data = Record(100, kIcon);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  host::PowerOff();
  EXPECT_TRUE(host::TrayIcons().empty());
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  host::Boot(config);
}

}  // namespace
