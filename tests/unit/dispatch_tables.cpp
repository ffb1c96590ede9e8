// The display window's tables: one row per key, and the rows that exist.
#include "app/dispatch_tables.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "platform/shell_services.h"
#include "platform/windows.h"

namespace {

// These two fill the handler column of the rows below. The tests compare keys and never call a
// handler themselves, so their bodies do not matter.
LRESULT Handled(HWND, WPARAM, LPARAM) { return 0; }
void Ran(HWND, UINT) {}

// Checks the program's own tables; the next test shows that such a check can fail.
TEST(DispatchTables, NoKeyHasTwoRows) { EXPECT_TRUE(CheckDispatchTables()); }

// A key that two parts both claim, or one part twice, is found out; the same
// rows without the second claim pass.
TEST(DispatchTables, AKeyClaimedTwiceIsFound) {
  const MessageRow paint[] = {{WM_PAINT, Handled}};
  const MessageRow timerAndPaint[] = {{WM_TIMER, Handled}, {WM_PAINT, Handled}};
  const MessageRow timerTwice[] = {{WM_TIMER, Handled}, {WM_TIMER, Handled}};
  const CommandRow exit[] = {{kCommandExit, Ran}};
  const CommandRow connect[] = {{kCommandToggleConnection, Ran}};
  const CommandRow connectAndExit[] = {{kCommandBubbleConnect, Ran}, {kCommandExit, Ran}};
  // first(1) cuts the second part down to its WM_TIMER row, so paint and timer are each claimed
  // once. The full array, used further down, claims WM_PAINT a second time.
  const MessageRows apartMessages[] = {paint, MessageRows(timerAndPaint).first(1)};
  const CommandRows apartCommands[] = {exit, connect};
  // The starting point has to pass. Each case after it replaces one of the two arguments, so a
  // false result can come just from the duplicate brought in there.
  EXPECT_TRUE(EveryKeyHasOneRow(apartMessages, apartCommands));

  const MessageRows messagesOfTwoParts[] = {paint, timerAndPaint};
  EXPECT_FALSE(EveryKeyHasOneRow(messagesOfTwoParts, apartCommands));
  // Here the repeated key lies within a single part, so comparing parts with one another would not
  // be enough.
  const MessageRows messagesOfOnePart[] = {timerTwice};
  EXPECT_FALSE(EveryKeyHasOneRow(messagesOfOnePart, apartCommands));
  // connectAndExit repeats kCommandExit from the first part; the part between them shows that the
  // claims need not be neighbours.
  const CommandRows commandsOfTwoParts[] = {exit, connect, connectAndExit};
  EXPECT_FALSE(EveryKeyHasOneRow(apartMessages, commandsOfTwoParts));
}

TEST(DispatchTables, MessagesWithoutRowsGoToTheDefaultHandling) {
  for (UINT message :
       {WM_CREATE, WM_DESTROY, WM_PAINT, WM_COMMAND, WM_TIMER, WM_LBUTTONDOWN, kTrayMessage}) {
    EXPECT_NE(FindMessageRow(message), nullptr) << "message " << message;
  }
  // A null row is how a lookup says that the message is left to the default handling.
  for (UINT message : {WM_CLOSE, WM_SIZE, WM_KEYDOWN}) {
    EXPECT_EQ(FindMessageRow(message), nullptr) << "message " << message;
  }
}

TEST(DispatchTables, CommandsWithoutRowsGoToTheDefaultHandling) {
  for (UINT command : {kCommandExit, kCommandBubbleConnect, kCommandToggleConnection,
                       kCommandCloseBubble, kCommandToggleHideOffline}) {
    EXPECT_NE(FindCommandRow(command), nullptr) << "command " << command;
  }
  // 0 and 65535 are the ends of the 16-bit range of command ids. kCommandQuitKey is a named
  // command that nevertheless has no row.
  for (UINT command : {kCommandQuitKey, 0u, 65535u}) {
    EXPECT_EQ(FindCommandRow(command), nullptr) << "command " << command;
  }
}

}  // namespace
