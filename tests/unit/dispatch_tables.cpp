// The display window's tables: one row per key, and the rows that exist.
#include "app/dispatch_tables.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "platform/shell_services.h"
#include "platform/windows.h"

namespace {

TEST(DispatchTables, NoKeyHasTwoRows) { EXPECT_TRUE(CheckDispatchTables()); }

TEST(DispatchTables, MessagesWithoutRowsGoToTheDefaultHandling) {
  for (UINT message :
       {WM_CREATE, WM_DESTROY, WM_PAINT, WM_COMMAND, WM_TIMER, WM_LBUTTONDOWN, kTrayMessage}) {
    EXPECT_NE(FindMessageRow(message), nullptr) << "message " << message;
  }
  for (UINT message : {WM_CLOSE, WM_SIZE, WM_KEYDOWN}) {
    EXPECT_EQ(FindMessageRow(message), nullptr) << "message " << message;
  }
}

TEST(DispatchTables, CommandsWithoutRowsGoToTheDefaultHandling) {
  for (UINT command : {kCommandExit, kCommandBubbleConnect, kCommandToggleConnection,
                       kCommandCloseBubble, kCommandToggleHideOffline}) {
    EXPECT_NE(FindCommandRow(command), nullptr) << "command " << command;
  }
  for (UINT command : {kCommandQuitKey, 0u, 65535u}) {
    EXPECT_EQ(FindCommandRow(command), nullptr) << "command " << command;
  }
}

}  // namespace
