// SPDX-License-Identifier: MIT
// Screen files compared with a screen (VUPC_EXPECT): what an expected screen
// may write as it likes, and what differs, named where it first does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/text/ScreenDump.h"

namespace {

// Two rows of three cells: "ab " in 1F 1F 0A, "xyz" in 70 07 4E.
pc::Display SmallScreen() {
  pc::Display d;
  d.rows = 2;
  d.cols = 3;
  d.cells = {0x1F61, 0x1F62, 0x0A20, 0x7078, 0x0779, 0x4E7A};
  return d;
}

TEST(ScreenFile, MatchesWhatAnExpectedScreenMayWriteAsItLikes) {
  const pc::Display d = SmallScreen();
  ASSERT_EQ(hosts::ScreenFile(d), "ab \nxyz\n--\n1F1F0A\n70074E\n");
  const char* const files[] = {
      "ab \nxyz\n--\n1F1F0A\n70074E\n",
      "ab \nxyz\n--\n1F1F0A\n70074E",    // no newline at the end
      "ab \nxyz\n--\n1f1f0a\n70074e\n",  // hex in lower case
      "ab \nxyz\n--\n1F1F..\n7007..\n",  // any attribute, at the end of a row
      "a¤ \n¤yz\n--\n..1F0A\n......\n",  // any character, any attribute
  };
  for (const char* file : files) {
    EXPECT_EQ(hosts::CompareScreen(d, file), std::nullopt) << file;
  }
}

TEST(ScreenFile, NamesTheFirstDifferenceAndWhy) {
  struct Case {
    const char* file;
    unsigned row, col;
    bool attribute;
    std::string expected, actual;
  };
  const std::vector<Case> cases = {
      {"ab \nxyz\n--\n1f1f0b\n70074E\n", 1, 3, true, "0B", "0A"},
      {"ab \nxyz\n--\n1F1F0A..\n70074E\n", 1, 4, true, "..", "the end of the row"},  // no cell to match there
      {"ab \nxyz\n--\n1F1F0A\n70074E\n07\n", 3, 1, true, "a row", "no such row (the screen has 2)"},
      {"ab \n--\n1F1F0A\n70074E\n", 2, 1, false, "no such row", "a row of the screen"},
      {"ab \nxyz\n--\n1F1F0A\n", 2, 1, true, "no such row", "a row of the screen"},
      {"ab \nxyz\nabc\n--\n1F1F0A\n70074E\n", 3, 1, false, "a row", "no such row (the screen has 2)"},
      {"ab\nxyz\n--\n1F1F0A\n70074E\n", 1, 3, false, "the end of the row", "\" \""},
  };
  for (const Case& c : cases) {
    const auto diff = hosts::CompareScreen(SmallScreen(), c.file);
    ASSERT_TRUE(diff.has_value()) << c.file;
    EXPECT_EQ(diff->row, c.row) << c.file;
    EXPECT_EQ(diff->col, c.col) << c.file;
    EXPECT_EQ(diff->attribute, c.attribute) << c.file;
    EXPECT_EQ(diff->expected, c.expected) << c.file;
    EXPECT_EQ(diff->actual, c.actual) << c.file;
  }
}

}  // namespace
