// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "adapter/Services.h"
#include "machine/HeadlessMachine.h"
#include "pc/Keys.h"

namespace {

// Each key word holds the scan code in its high byte and the character in its low byte, so "a"
// (1E61h) and "A" (1E41h) share scan code 1Eh. A character beyond ASCII throws instead of becoming
// a key.
TEST(HeadlessHost, TypedTextBecomesUsLayoutKeys) {
  hosts::HeadlessHost host;
  host.Type("aA1!\r\x1b\x03");
  const std::uint16_t expected[] = {0x1E61, 0x1E41, 0x0231, 0x0221, 0x1C0D, 0x011B, 0x2E03};
  for (auto k : expected) EXPECT_EQ(host.ReadKey(), k);
  EXPECT_THROW(host.Type("\x80"), std::invalid_argument);
}

TEST(HeadlessHost, HookSeesTheScreenBeforeEachKey) {
  hosts::HeadlessMachine m;
  std::vector<std::string> seen;
  // The index counts keys from 0, and the cell is read inside the hook, so changing it between the
  // two reads tells whether the hook runs at read time.
  m.host().OnKeyRead([&](std::size_t i) { seen.push_back(std::to_string(i) + m.Text(1, 1, 1)); });
  m.host().Keys({pc::keys::Enter, pc::keys::Enter});
  adapter::SetMem(0xB800, 0, 'X');
  m.host().ReadKey();
  adapter::SetMem(0xB800, 0, 'Y');
  m.host().ReadKey();
  EXPECT_EQ(seen, (std::vector<std::string>{"0X", "1Y"}));
}

TEST(HeadlessMachine, DumpsShowGlyphsAndAttributes) {
  hosts::HeadlessMachine m;
  adapter::SetMemW(0xB800, 0, 0x1FDA);
  adapter::SetMemW(0xB800, 2, 0x4E01);
  EXPECT_EQ(m.Text(1, 1, 3), "┌☺ ");
  // The third cell was never written and still has the blank screen's attribute 07h.
  EXPECT_EQ(m.Attrs(1, 1, 3), "1F4E07");
  const auto text = m.Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  // Each row gives 80 cells of two hex digits and a newline, 161 characters.
  EXPECT_EQ(m.Attrs().size(), 25u * 161u);
  EXPECT_EQ(m.Text(26, 1), "");  // off the screen
}

TEST(ScopedPC, NestsAndRestores) {
  hosts::HeadlessMachine outer;
  adapter::SetMem(0xB800, 0, 'O');
  {
    // While it lives, the inner machine is the one adapter::Mem reaches; the closing brace ends it
    // and brings back the outer one with its memory intact.
    hosts::HeadlessMachine inner({.adapter = pc::AdapterKind::MDA, .mode = 7});
    EXPECT_EQ(adapter::Mem(0xB000, 0), 0x20);
    adapter::SetMem(0xB000, 0, 'I');
  }
  EXPECT_EQ(adapter::Mem(0xB800, 0), 'O');
}

}  // namespace
