// SPDX-License-Identifier: MIT
// The status line on a headless PC, against golden screens: the whole screen
// as text and as attributes (pictures/text/ScreenDump.h), so a change anywhere shows.
#include <gtest/gtest.h>

#include <VUSCREEN>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "StatusLine.h"
#include "machine/HeadlessMachine.h"
#include "pictures/text/ScreenDump.h"

namespace {

// Compares the machine's screen with golden/<name>.txt, naming the first
// differing cell; EXAMPLE_UPDATE_GOLDEN=1 writes the file instead.
void ExpectScreen(const hosts::HeadlessMachine& m, const std::string& name) {
  const std::string path = std::string(GOLDEN_DIR) + "/" + name + ".txt";
  if (std::getenv("EXAMPLE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << hosts::ScreenFile(m.Display());
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path << " (EXAMPLE_UPDATE_GOLDEN=1 writes it)";
  std::ostringstream golden;
  golden << in.rdbuf();
  if (const auto diff = hosts::CompareScreen(m.Display(), golden.str())) {
    ADD_FAILURE() << name << ": row " << diff->row << ", column " << diff->col << ": "
                  << (diff->attribute ? "attribute " : "character ") << diff->expected << " expected, " << diff->actual
                  << " on screen\n"
                  << m.Text();
  }
}

TEST(StatusLine, ShowsFileAndPosition) {
  hosts::HeadlessMachine m;
  vuscreen::VuInit();  // read the new machine
  DrawStatusLine("README.TXT", 12, 40, false);
  ExpectScreen(m, "plain");
}

TEST(StatusLine, MarksAModifiedFile) {
  hosts::HeadlessMachine m;
  vuscreen::VuInit();
  DrawStatusLine("NOTES.TXT", 1, 1, true);
  EXPECT_EQ(m.Text(25, 2, 11), "NOTES.TXT *");
  EXPECT_EQ(m.Attr(25, 12), vuscreen::Yellow + vuscreen::CyanBG);
  ExpectScreen(m, "modified");
}

// On a 43-row EGA the line moves to row 43.
TEST(StatusLine, FollowsTheNumberOfRows) {
  hosts::HeadlessMachine m({.adapter = pc::AdapterKind::EGA, .rows = 43});
  vuscreen::VuInit();
  DrawStatusLine("BIG.TXT", 4321, 7, false);
  ExpectScreen(m, "ega43");
}

}  // namespace
