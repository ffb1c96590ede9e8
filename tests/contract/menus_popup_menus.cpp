// Popup menus: built, loaded and relabelled; shown on the screen with their
// submenus; chosen by the stylus or the keys, the choice posted to the owner
// only after the menu has closed, while the owner's messages go on.
#include "platform/menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "host/menus/open_menus.h"
#include "host/shell/shell_records.h"
#include "platform/resources.h"
#include "tests/support/case_names.h"
#include "tests/support/menu_taps.h"
#include "tests/support/message_log.h"
#include "tests/support/scripted_host.h"
#include "wenlox_resources.h"

namespace {

using harness::TapMenuItemAt;
using message_log::MakeWindow;

// The ids tell in a test's expected commands which item was chosen and on which level: 101 and 103
// sit in the root menu, 201 and 202 in the submenu.
constexpr UINT kAlpha = 101;
constexpr UINT kOmega = 103;
constexpr UINT kInnerOne = 201;
constexpr UINT kInnerTwo = 202;
// The owner covers this whole area, so a tap beside the menu falls on the owner. That lets a test
// tell from the message log whether the tap was passed through. The literal 240 and 320 in the
// placement checks are its right and bottom edges.
constexpr RECT kWholeScreen{0, 0, 240, 320};

class Menus : public message_log::ScriptedBoot {
 protected:
  void SetUp() override {
    message_log::ScriptedBoot::SetUp();
    owner = MakeWindow("owner", WS_POPUP | WS_VISIBLE, HWND{}, 0, kWholeScreen);
  }

  // "Alpha", a separator, "More" opening "Inner one" and "Inner two", "Omega".
  HMENU MakeMenu() {
    // The submenu is built first because the root takes its handle. The order of the root's items
    // matters to the tests that index them: Alpha is 0, the separator 1, More 2 and Omega 3.
    HMENU inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, kInnerOne, u"Inner one");
    AppendMenuW(inner, MF_STRING, kInnerTwo, u"Inner two");
    HMENU root = CreatePopupMenu();
    AppendMenuW(root, MF_STRING, kAlpha, u"Alpha");
    AppendMenuW(root, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the third argument is the submenu's handle, not a command id.
    AppendMenuW(root, MF_POPUP, inner, u"More");
    AppendMenuW(root, MF_STRING, kOmega, u"Omega");
    return root;
  }

  // Shows the menu at the point; what the owner received while it was open
  // must not hold the choice, which arrives once the owner's loop runs on.
  std::vector<UINT> Track(HMENU menu, POINT at = POINT{20, 40}) {
    // Clearing the log keeps messages from the window's creation, or from an earlier menu in the
    // same test, out of the checks below.
    message_log::ClearLog();
    // The call returns only once the menu has closed, so a test must schedule its taps and keys
    // before calling Track, including something that closes the menu. The result is TRUE for a
    // dismissed menu as well as for a choice.
    EXPECT_TRUE(TrackPopupMenuEx(menu, 0, at.x, at.y, owner, nullptr));
    EXPECT_TRUE(host::OpenMenuLevels().empty());
    EXPECT_TRUE(message_log::Recorded({WM_COMMAND}).empty()) << "sent before the menu closed";
    // A posted command is still in the queue here and reaches the log only when it is dispatched.
    // An empty log above and a filled one below therefore show that the choice was posted, not
    // sent.
    DispatchPending();
    std::vector<UINT> commands;
    // A command from a menu carries the item's id in the low word of wParam, with zero in the high
    // word and in lParam; a notification from a control would differ there.
    for (const message_log::Received& received : message_log::Recorded({WM_COMMAND})) {
      EXPECT_EQ(HIWORD(received.wParam), 0);
      EXPECT_EQ(received.lParam, 0);
      commands.push_back(LOWORD(received.wParam));
    }
    return commands;
  }

  // Empties the queue without blocking: PeekMessageW returns FALSE when nothing is left, where
  // GetMessageW would wait.
  static void DispatchPending() {
    MSG message;
    while (PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  HWND owner{};
};

// A separator gives an empty string, so the positions in the result match those in the level's
// items.
std::vector<std::u16string> TextsOf(const host::OpenMenuLevel& level) {
  std::vector<std::u16string> texts;
  for (const host::OpenMenuItem& item : level.items) texts.push_back(item.text);
  return texts;
}

// What the open menu shows at a time, noted into `levels`; Escape then
// closes it.
void NoteLevelsAt(std::int64_t timeMs, std::vector<host::OpenMenuLevel>* levels) {
  // The levels are copied before the first Escape, since each Escape closes one level: with a
  // submenu open, the first closes it and the second closes the root. Counting by the copy keeps
  // the number of presses fixed. Only the pointer is captured, so the vector must outlive the call
  // that shows the menu. If the menu has closed before this time, `levels` stays empty.
  host::scripted::At(timeMs, [levels] {
    *levels = host::OpenMenuLevels();
    for (std::size_t i = 0; i < levels->size(); ++i) host::scripted::PressKey(VK_ESCAPE);
  });
}

TEST_F(Menus, ATappedItemsCommandIsPostedToTheOwnerAfterTheMenuClosed) {
  HMENU menu = MakeMenu();
  TapMenuItemAt(100, u"Omega");

  EXPECT_EQ(Track(menu), std::vector<UINT>{kOmega});
}

TEST_F(Menus, ATapOutsideDismissesItAndReachesNoWindow) {
  HMENU menu = MakeMenu();
  host::scripted::At(100, [] {
    host::scripted::StylusDown(200, 300);
    host::scripted::StylusUp(200, 300);
  });

  EXPECT_TRUE(Track(menu).empty());
  // Track has already dispatched what was pending, so a stylus press handed on to the owner
  // beneath would be in the log by now.
  EXPECT_TRUE(message_log::Recorded({WM_LBUTTONDOWN}).empty());
}

TEST_F(Menus, LiftingTheStylusThatWasDownWhenItOpenedLeavesItOpen) {
  HMENU menu = MakeMenu();
  // The stylus goes down before the menu opens and at a point outside it, as the menu's corner is
  // at (20, 40). Were the later lifting taken for a tap outside, the menu would be gone by the
  // count at 200 and the tap on Alpha would find nothing.
  host::scripted::StylusDown(5, 5);
  host::scripted::At(100, [] { host::scripted::StylusUp(5, 5); });
  std::size_t openAfterLifting = 0;
  host::scripted::At(200,
                     [&openAfterLifting] { openAfterLifting = host::OpenMenuLevels().size(); });
  TapMenuItemAt(300, u"Alpha");

  EXPECT_EQ(Track(menu), std::vector<UINT>{kAlpha});
  EXPECT_EQ(openAfterLifting, 1u);
}

TEST_F(Menus, ASubmenuOpensBesideItsItemAndItsChoiceReachesTheOwner) {
  HMENU menu = MakeMenu();
  TapMenuItemAt(100, u"More");
  std::vector<host::OpenMenuLevel> levels;
  // The snapshot falls between the tap that opens the submenu at 100 and the choice at 300, after
  // which no level is left to look at.
  host::scripted::At(200, [&levels] { levels = host::OpenMenuLevels(); });
  TapMenuItemAt(300, u"Inner two");

  EXPECT_EQ(Track(menu), std::vector<UINT>{kInnerTwo});
  ASSERT_EQ(levels.size(), 2u);
  // Index 2 is "More" because the separator counts as an item; `highlighted` uses the same
  // numbering.
  const host::OpenMenuItem& more = levels[0].items[2];
  EXPECT_EQ(more.text, u"More");
  EXPECT_TRUE(more.opensSubmenu);
  EXPECT_EQ(levels[0].highlighted, 2);
  EXPECT_EQ(levels[1].rect.left, levels[0].rect.right);
  EXPECT_EQ(levels[1].items[0].rect.top, more.rect.top);
  EXPECT_EQ(TextsOf(levels[1]), (std::vector<std::u16string>{u"Inner one", u"Inner two"}));
}

TEST_F(Menus, ASubmenuThatWouldLeaveTheScreenOpensToTheLeft) {
  HMENU menu = MakeMenu();
  TapMenuItemAt(100, u"More");
  std::vector<host::OpenMenuLevel> levels;
  NoteLevelsAt(200, &levels);

  // Column 239 is the last of 240, so the root is moved left until its right edge is at 240. That
  // leaves no room to its right, and the submenu's right edge meets the root's left one instead.
  EXPECT_TRUE(Track(menu, POINT{239, 40}).empty());
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].rect.right, 240);
  EXPECT_EQ(levels[1].rect.right, levels[0].rect.left);
}

struct KeyCase {
  const char* name;
  std::vector<UINT> keys;
  std::vector<UINT> commands;  // what the owner receives
  std::size_t levelsAfter;     // open after the keys
  friend void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }
};

class MenuKeys : public Menus, public testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeys, MoveTheHighlightOpenAndCloseLevelsAndChoose) {
  const KeyCase& test = GetParam();
  HMENU menu = MakeMenu();
  // Keys come 100 ms apart and the snapshot follows one step after the last: four keys at 100,
  // 200, 300 and 400 are noted at 500. Where the keys leave the menu open, the Escapes of
  // NoteLevelsAt end it, without which Track would not return.
  std::int64_t time = 100;
  for (UINT key : test.keys) {
    host::scripted::At(time, [key] { host::scripted::PressKey(key); });
    time += 100;
  }
  std::vector<host::OpenMenuLevel> levels;
  NoteLevelsAt(time, &levels);

  EXPECT_EQ(Track(menu), test.commands);
  EXPECT_EQ(levels.size(), test.levelsAfter);
}

// In the separator row the highlight goes from none to Alpha (0), then over item 1 to More (2),
// then to Omega (3). In the row where Enter opens the submenu, the next Down lands on "Inner two",
// which shows that Enter, like Right, had highlighted "Inner one".
INSTANTIATE_TEST_SUITE_P(
    Table, MenuKeys,
    testing::Values(
        KeyCase{"Down highlights the first item and Enter chooses it",
                {VK_DOWN, VK_RETURN},
                {kAlpha},
                0},
        KeyCase{"Up comes round to the last item", {VK_UP, VK_RETURN}, {kOmega}, 0},
        KeyCase{"Down skips the separator", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {kOmega}, 0},
        KeyCase{"Right opens the submenu at its first item",
                {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN},
                {kInnerOne},
                0},
        KeyCase{"Enter opens the submenu too",
                {VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN},
                {kInnerTwo},
                0},
        KeyCase{"Right on a command opens nothing", {VK_DOWN, VK_RIGHT}, {}, 1},
        KeyCase{"Left closes the submenu only", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT}, {}, 1},
        KeyCase{"Left at the root keeps it open", {VK_LEFT}, {}, 1},
        KeyCase{"Escape closes one level", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE}, {}, 1},
        KeyCase{"Escape at the root dismisses", {VK_ESCAPE}, {}, 0},
        KeyCase{"Enter with nothing highlighted does nothing", {VK_RETURN}, {}, 1}),
    tests::RowName{});

struct PlacementCase {
  const char* name;
  POINT at;
  bool keepsLeft;  // else its right edge is the screen's
  bool keepsTop;   // else its bottom edge is the screen's
  friend void PrintTo(const PlacementCase& row, std::ostream* out) { *out << row.name; }
};

class MenuPlacement : public Menus, public testing::WithParamInterface<PlacementCase> {};

TEST_P(MenuPlacement, ItsTopLeftCornerIsAtThePointUnlessItWouldLeaveTheScreen) {
  const PlacementCase& test = GetParam();
  std::vector<host::OpenMenuLevel> levels;
  NoteLevelsAt(100, &levels);

  Track(MakeMenu(), test.at);

  // Stops the test before levels[0] is read if the menu never opened.
  ASSERT_EQ(levels.size(), 1u);
  const RECT& rect = levels[0].rect;
  // Each axis is judged by itself. For the point (230, 50) the right edge must be 240 while the
  // top stays at 50.
  EXPECT_EQ(test.keepsLeft ? rect.left : rect.right, test.keepsLeft ? test.at.x : 240);
  EXPECT_EQ(test.keepsTop ? rect.top : rect.bottom, test.keepsTop ? test.at.y : 320);
}

// The rows cover the four combinations of the two flags, so a correction on one axis that disturbs
// the other is noticed.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuPlacement,
    testing::Values(PlacementCase{"inside the screen", {30, 50}, true, true},
                    PlacementCase{"near the right edge", {230, 50}, false, true},
                    PlacementCase{"near the bottom edge", {30, 310}, true, false},
                    PlacementCase{"near the corner", {239, 319}, false, false}),
    tests::RowName{});

// The heights of the open root level's rows on a screen of this size.
std::vector<int> RowHeightsOnScreen(int width, int height) {
  // Boots a device of its own, so it is called from a plain TEST and not from the Menus fixture.
  // The taskbar serves as the owner because no other window is made here.
  harness::BootScripted(width, height);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kAlpha, u"Alpha");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kOmega, u"Omega");
  std::vector<host::OpenMenuLevel> levels;
  NoteLevelsAt(100, &levels);
  TrackPopupMenuEx(menu, 0, 0, 0, host::TaskbarWindow(), nullptr);
  // Powering off lets the next call boot a screen of another size. The heights can still be read
  // afterwards because `levels` holds a copy.
  host::PowerOff();
  std::vector<int> heights;
  for (const host::OpenMenuLevel& level : levels) {
    for (const host::OpenMenuItem& item : level.items) {
      heights.push_back(item.rect.bottom - item.rect.top);
    }
  }
  return heights;
}

TEST(MenuScale, RowsAreTwiceAsTallOnAScreenWiderThan320Pixels) {
  std::vector<int> small = RowHeightsOnScreen(240, 320);
  std::vector<int> large = RowHeightsOnScreen(480, 640);

  ASSERT_EQ(small.size(), 3u);
  EXPECT_GT(small[0], small[1]) << "a separator is lower than a text row";
  // A width of exactly 320 still gives the small rows; only a wider screen doubles them.
  EXPECT_EQ(RowHeightsOnScreen(320, 240), small);
  std::vector<int> doubled;
  doubled.reserve(small.size());
  // Doubling row by row holds the separator to the same scale as the text rows.
  for (int height : small) doubled.push_back(2 * height);
  EXPECT_EQ(large, doubled);
}

TEST_F(Menus, TheOwnersTicksAndPaintsGoOnWhileItIsOpen) {
  SetTimer(owner, 1, 10000, nullptr);
  std::vector<std::int64_t> ticks;
  std::vector<std::int64_t> paints;
  message_log::React([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) ticks.push_back(host::scripted::Now());
    if (message == WM_PAINT) paints.push_back(host::scripted::Now());
    return std::nullopt;
  });
  host::scripted::At(15000, [this] { InvalidateRect(owner, nullptr, FALSE); });
  host::scripted::At(35000, [] { host::scripted::PressKey(VK_ESCAPE); });
  // The newly shown owner has a first paint pending. It is delivered and forgotten here, so that
  // only the paint asked for at 15000 is counted.
  DispatchPending();
  paints.clear();

  EXPECT_TRUE(Track(MakeMenu()).empty());
  // The 10000 ms timer fires three times before Escape at 35000; a fourth tick would be due at
  // 40000, after the menu has closed.
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{10000, 20000, 30000}));
  EXPECT_EQ(paints, std::vector<std::int64_t>{15000});
}

TEST_F(Menus, ABoxThatATickOpensWhileItIsOpenTakesTheKeysOnceItHasClosed) {
  SetTimer(owner, 1, 10000, nullptr);
  int answer = 0;
  message_log::React([&answer, this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_TIMER || answer != 0) return std::nullopt;
    // The timer must stop before the box opens, because the box runs a message loop of its own and
    // `answer` stays 0 until it returns. A further tick would pass the check above and open a
    // second box.
    KillTimer(owner, 1);
    answer = MessageBoxW(owner, u"text", u"c", MB_YESNO);
    return 0;
  });
  // Escape goes to the menu although the box opened later, and Enter then presses the box's
  // default button, Yes. A Yes/No box has no Cancel for Escape to choose. The box's loop runs
  // inside the menu's, so Track returns only after both have ended.
  host::scripted::At(10100, [] { host::scripted::PressKey(VK_ESCAPE); });
  host::scripted::At(10200, [] { host::scripted::PressKey(VK_RETURN); });

  EXPECT_TRUE(Track(MakeMenu()).empty());
  EXPECT_EQ(answer, IDYES);
}

TEST_F(Menus, ItClosesWithItsOwner) {
  HMENU menu = MakeMenu();
  host::scripted::At(100, [this] { DestroyWindow(owner); });

  // No tap or key is scripted, so the owner's destruction alone has to end the menu's loop. The
  // call still returns TRUE.
  EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 20, 40, owner, nullptr));
  EXPECT_TRUE(host::OpenMenuLevels().empty());
  EXPECT_TRUE(message_log::Recorded({WM_COMMAND}).empty());
}

TEST_F(Menus, AQuitClosesItAndReachesTheOuterLoop) {
  HMENU menu = MakeMenu();
  host::scripted::At(100, [] { PostQuitMessage(3); });

  // Track would not do here: its DispatchPending would take the quit message off the queue before
  // GetMessageW could see it.
  EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 20, 40, owner, nullptr));
  EXPECT_TRUE(host::OpenMenuLevels().empty());
  MSG message;
  // GetMessageW returns zero for WM_QUIT, with the exit code in wParam. Had the menu's loop kept
  // the message to itself, the program's own loop would never learn that it should end.
  EXPECT_FALSE(GetMessageW(&message, HWND{}, 0, 0));
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(Menus, ItIsOnTheComposedScreenWhereItsLevelsAreAndGoneAfter) {
  HMENU menu = MakeMenu();
  host::Surface before = host::ComposeScreen();
  std::vector<host::OpenMenuLevel> levels;
  host::Surface during;
  host::scripted::At(100, [] { host::scripted::PressKey(VK_DOWN); });
  // The levels and the picture are taken in the same callback, before Escape, so the rectangles
  // describe exactly what was drawn.
  host::scripted::At(200, [&] {
    levels = host::OpenMenuLevels();
    during = host::ComposeScreen();
    host::scripted::PressKey(VK_ESCAPE);
  });

  Track(menu, POINT{30, 50});
  host::Surface after = host::ComposeScreen();

  ASSERT_EQ(levels.size(), 1u);
  const RECT& rect = levels[0].rect;
  EXPECT_EQ(during.At(rect.left, rect.top), 0x000000u);
  // The right and bottom of a RECT lie just outside it, hence the step back by one to reach the
  // last pixel.
  EXPECT_EQ(during.At(rect.right - 1, rect.bottom - 1), 0x000000u);
  // Without this the black corner proves nothing, as the screen might have been black there before
  // the menu opened.
  EXPECT_NE(before.At(rect.left, rect.top), 0x000000u);
  EXPECT_EQ(after.At(rect.left, rect.top), before.At(rect.left, rect.top));
  const RECT& alpha = levels[0].items[0].rect;
  const RECT& omega = levels[0].items[3].rect;
  // The sample is taken near the row's right end, just below its top, to miss the text and show
  // only the background. Down highlighted Alpha, so its colour must differ from that of Omega.
  EXPECT_EQ(during.At(alpha.right - 2, alpha.top + 1), 0x0A246Au) << "highlighted";
  EXPECT_EQ(during.At(omega.right - 2, omega.top + 1), 0xFFFFFFu);
  int ink = 0;
  // Counts the dark pixels along the middle line of the row; each comparison adds 0 or 1, and the
  // white background adds nothing.
  for (int x = omega.left; x < omega.right; ++x) {
    ink += during.At(x, (omega.top + omega.bottom) / 2) < 0x808080u;
  }
  EXPECT_GT(ink, 3) << "the text of the last item";
}

TEST_F(Menus, TheResourceMenusPopupHoldsItsSixItemsAndTakesNewTexts) {
  HINSTANCE instance = host::LoadModule(kWenloxResources);
  HMENU bar = LoadMenuW(instance, MAKEINTRESOURCEW(102));
  ASSERT_NE(bar, HMENU{});
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_NE(popup, HMENU{});
  EXPECT_EQ(GetSubMenu(bar, 1), HMENU{});
  std::vector<host::OpenMenuLevel> loaded;
  NoteLevelsAt(100, &loaded);
  Track(popup);

  char16_t label[30] = u"Disconnect";
  MENUITEMINFO info{};
  info.cbSize = MENUITEMINFO_SIZE;
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = label;
  info.cch = 30;
  // FALSE means that 32773 is a command id, not a position. The call names the bar although the
  // item is in its popup, so the search has to go down into submenus.
  EXPECT_TRUE(SetMenuItemInfoW(bar, 32773, FALSE, &info));
  label[0] = u'X';  // the item keeps its own copy
  std::vector<host::OpenMenuLevel> relabelled;
  NoteLevelsAt(100, &relabelled);
  Track(popup);

  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(TextsOf(loaded[0]),
            (std::vector<std::u16string>{u"Соединить", u"", u"Настройки", u"История",
                                         u"Тарифный план", u"Выход"}));
  std::vector<UINT> commands;
  for (const host::OpenMenuItem& item : loaded[0].items) commands.push_back(item.command);
  // The separator's command is 0. The first id is the one relabelled above, which is why the new
  // text is looked for at index 0.
  EXPECT_EQ(commands, (std::vector<UINT>{32773, 0, 40002, 40003, 40004, 32772}));
  EXPECT_TRUE(loaded[0].items[1].separator);
  ASSERT_EQ(relabelled.size(), 1u);
  EXPECT_EQ(relabelled[0].items[0].text, u"Disconnect");
  // Destroying the bar takes its popup along, so the second call finds no menu. Both must come
  // after the last Track(popup).
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(DestroyMenu(popup));
}

struct RecordCase {
  const char* name;
  UINT cbSize;
  UINT mask;
  UINT item;
  DWORD error;  // 0: the call succeeds
  friend void PrintTo(const RecordCase& row, std::ostream* out) { *out << row.name; }
};

class MenuItemRecords : public Menus, public testing::WithParamInterface<RecordCase> {};

TEST_P(MenuItemRecords, AreCheckedAsTheDeviceChecksThem) {
  const RecordCase& test = GetParam();
  HMENU menu = MakeMenu();
  char16_t label[] = u"New";
  MENUITEMINFO info{};
  info.cbSize = test.cbSize;
  info.fMask = test.mask;
  info.fType = MFT_STRING;
  info.dwTypeData = label;
  // A successful call is expected to leave the error at 0, which can be checked only if nothing
  // older is left there.
  SetLastError(ERROR_SUCCESS);

  EXPECT_EQ(SetMenuItemInfoW(menu, test.item, FALSE, &info), test.error == 0 ? TRUE : FALSE);
  EXPECT_EQ(GetLastError(), test.error);
}

// The first row changes an item of the submenu through the root's handle; each of the others
// spoils one field of a valid request. The record holds pointers, so its size depends on their
// width: with 4-byte pointers it is 44 bytes, and that size is refused here.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuItemRecords,
    testing::Values(
        RecordCase{"the host's size", MENUITEMINFO_SIZE, MIIM_TYPE, kInnerOne, 0},
        RecordCase{"the device's 44 bytes", 44, MIIM_TYPE, kInnerOne, ERROR_INVALID_PARAMETER},
        RecordCase{"no size", 0, MIIM_TYPE, kAlpha, ERROR_INVALID_PARAMETER},
        RecordCase{"another mask", MENUITEMINFO_SIZE, 0x0002, kAlpha, ERROR_INVALID_PARAMETER},
        RecordCase{"a command the menu lacks", MENUITEMINFO_SIZE, MIIM_TYPE, 999,
                   ERROR_MENU_ITEM_NOT_FOUND}),
    tests::RowName{});

TEST_F(Menus, DestroyingAMenuDestroysItsSubmenus) {
  HMENU inner = CreatePopupMenu();
  HMENU deeper = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(inner, MF_POPUP, deeper, u"Deeper"));
  HMENU root = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(root, MF_POPUP, inner, u"Inner"));

  EXPECT_TRUE(DestroyMenu(root));

  // Three levels show that the destruction goes all the way down, not just to the direct submenus.
  // Each handle must be refused both for appending and for destroying.
  for (HMENU gone : {root, inner, deeper}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(AppendMenuW(gone, MF_STRING, 1, u"x"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(DestroyMenu(gone));
  }
}

TEST_F(Menus, CallsWithWhatTheyCannotTakeFail) {
  HMENU menu = MakeMenu();
  HMENU unknown = static_cast<HMENU>(0x1234u);
  struct Case {
    const char* name;
    std::function<BOOL()> call;
    DWORD error;
  };
  // The relabelling row passes a null record and still expects the handle's error, so the menu is
  // checked before the record is read.
  const Case cases[] = {
      {"append to an unknown menu", [&] { return AppendMenuW(unknown, MF_STRING, 1, u"x"); },
       ERROR_INVALID_MENU_HANDLE},
      {"append an unknown submenu", [&] { return AppendMenuW(menu, MF_POPUP, unknown, u"x"); },
       ERROR_INVALID_MENU_HANDLE},
      {"append a menu to itself", [&] { return AppendMenuW(menu, MF_POPUP, menu, u"x"); },
       ERROR_INVALID_PARAMETER},
      {"append with other flags", [&] { return AppendMenuW(menu, 0x0008, 1, u"x"); },
       ERROR_INVALID_PARAMETER},
      {"relabel in an unknown menu",
       [&] { return SetMenuItemInfoW(unknown, kAlpha, FALSE, nullptr); },
       ERROR_INVALID_MENU_HANDLE},
      {"show an unknown menu", [&] { return TrackPopupMenuEx(unknown, 0, 0, 0, owner, nullptr); },
       ERROR_INVALID_MENU_HANDLE},
      {"show for no owner", [&] { return TrackPopupMenuEx(menu, 0, 0, 0, HWND{}, nullptr); },
       ERROR_INVALID_WINDOW_HANDLE},
      {"show with other flags",
       [&] { return TrackPopupMenuEx(menu, 0x0100, 0, 0, owner, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"destroy an unknown menu", [&] { return DestroyMenu(unknown); }, ERROR_INVALID_MENU_HANDLE},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Several rows in a row expect the same error, so a value left by the row before could hide a
    // call that sets none.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(test.call());
    EXPECT_EQ(GetLastError(), test.error);
  }
  EXPECT_EQ(LoadMenuW(host::LoadModule(kWenloxResources), MAKEINTRESOURCEW(7)), HMENU{});
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(Menus, ASecondMenuCannotOpenWhileOneIsOpen) {
  HMENU menu = MakeMenu();
  // Both start with values that the checks below reject, so the test also fails if the callback
  // never runs.
  BOOL second = TRUE;
  DWORD error = 0;
  host::scripted::At(100, [&] {
    second = TrackPopupMenuEx(menu, 0, 0, 0, owner, nullptr);
    // The error is read straight after the call, before the key press can change it. Escape is
    // then needed to close the first menu, which the refused call leaves open.
    error = GetLastError();
    host::scripted::PressKey(VK_ESCAPE);
  });

  Track(menu);
  EXPECT_FALSE(second);
  EXPECT_EQ(error, ERROR_POPUP_ALREADY_ACTIVE);
}

}  // namespace
