/*
 * Compares the two lists by position and reports each differing field as its own failure, so one
 * run shows everything wrong with a template.
 */
#include "tests/support/dialog_controls.h"

#include <gtest/gtest.h>

namespace harness {

void ExpectControls(const std::vector<host::DialogControl>& controls,
                    std::span<const ExpectedControl> expected) {
  // A fatal check: it leaves this function, so the loop never indexes past the shorter list.
  ASSERT_EQ(controls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const host::DialogControl& control = controls[i];
    // Names the table's id in each failure of this round.
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(control.id, expected[i].id);
    EXPECT_EQ(control.className, expected[i].className);
    EXPECT_EQ(control.text, expected[i].text);
    EXPECT_EQ(control.x, expected[i].x);
    EXPECT_EQ(control.y, expected[i].y);
    EXPECT_EQ(control.width, expected[i].width);
    EXPECT_EQ(control.height, expected[i].height);
    EXPECT_EQ(control.style, expected[i].style);
    EXPECT_EQ(control.exStyle, expected[i].exStyle);
  }
}

}  // namespace harness
