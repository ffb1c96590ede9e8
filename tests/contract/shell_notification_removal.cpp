// SHNotificationRemove: removes a notification on show and its window, says
// whether there was one, and records every call.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/shell/shell_records.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "tests/support/scripted_host.h"

namespace {

constexpr CLSID kClass = {
    0x33765136, 0x8CB9, 0x449A, {0xB0, 0x20, 0x43, 0xED, 0x40, 0x0A, 0xB8, 0xFC}};
// Differs from kClass in the last byte alone, 0xFD for 0xFC, so a comparison that stops short of
// the end would take the two for one.
constexpr CLSID kOtherClass = {
    0x33765136, 0x8CB9, 0x449A, {0xB0, 0x20, 0x43, 0xED, 0x40, 0x0A, 0xB8, 0xFD}};
constexpr HINSTANCE kInstance = static_cast<HINSTANCE>(0x00C0FFEEu);

class NotificationRemoval : public harness::ScriptedHost {};

TEST_F(NotificationRemoval, WithNothingShownItAnswersFailureAndIsRecorded) {
  // Zero is success here, so any other value counts as failure.
  EXPECT_NE(SHNotificationRemove(&kClass, 8088), 0);
  EXPECT_NE(SHNotificationRemove(&kClass, 8088), 0);
  // Two identical calls leave two entries; the record is a log of calls, not a set.
  ASSERT_EQ(host::NotificationRemovals().size(), 2u);
  EXPECT_EQ(host::NotificationRemovals()[0].id, 8088u);
  EXPECT_EQ(host::NotificationRemovals()[0].notificationClass.Data4[7], 0xFC);
  EXPECT_FALSE(host::NotificationRemovals()[0].wasShown);
}

TEST_F(NotificationRemoval, AShownNotificationGoesWithItsWindow) {
  WNDCLASSW bubbleClass{};
  bubbleClass.lpfnWndProc = DefWindowProcW;
  bubbleClass.hInstance = kInstance;
  bubbleClass.lpszClassName = u"TestBubble";
  RegisterClassW(&bubbleClass);
  const HWND bubble = CreateWindowExW(0, u"TestBubble", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 100,
                                      HWND{}, HMENU{}, kInstance, nullptr);
  // The entry is put straight into the host's list, without SHNotificationAdd, so this test
  // depends on the removal alone.
  host::Notifications().push_back({kClass, 8088, HWND{}, bubble, u"Wenlox", u"<b>0k</b>"});

  // Class and id must both match. A call that matches only one of them leaves the window alone.
  EXPECT_NE(SHNotificationRemove(&kOtherClass, 8088), 0) << "another class";
  EXPECT_NE(SHNotificationRemove(&kClass, 8089), 0) << "another id";
  EXPECT_TRUE(IsWindow(bubble));
  EXPECT_EQ(SHNotificationRemove(&kClass, 8088), 0);
  EXPECT_FALSE(IsWindow(bubble));
  EXPECT_TRUE(host::Notifications().empty());
  EXPECT_NE(SHNotificationRemove(&kClass, 8088), 0) << "gone already";

  // Misses are logged as well: entries 0 and 1 are the wrong class and the wrong id, 2 is the real
  // removal and 3 the repeat.
  ASSERT_EQ(host::NotificationRemovals().size(), 4u);
  EXPECT_TRUE(host::NotificationRemovals()[2].wasShown);
  EXPECT_FALSE(host::NotificationRemovals()[3].wasShown);
}

}  // namespace
