// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/Environment.h"
#include "adapter/Services.h"
#include "machine/HeadlessMachine.h"
#include "pc/Machine.h"
#include "pc/SettingValue.h"

using pc::AdapterKind;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // A null value unsets the variable. List a name only once: its old value is read just before its
  // own change, so a second entry would save what the first one set.
  ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
    for (auto [name, value] : vars) {
      const char* old = std::getenv(name);
      // Copied into a string before the change, because the pointer from getenv may not outlive a
      // change to the environment.
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      if (value) test_support::SetEnv(name, value);
      else test_support::UnsetEnv(name);
    }
  }
  // Scopes that overlap must end in reverse order, as nested locals do, so that the outermost one
  // restores last.
  ~ScopedEnv() {
    for (auto& [name, value] : saved_) {
      if (value) test_support::SetEnv(name.c_str(), value->c_str());
      else test_support::UnsetEnv(name.c_str());
    }
  }

 private:
  // nullopt stands for a variable that was not set, which differs from one set to an empty string:
  // the first is unset again, the second set to "".
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(MachineConfig, ValidateKnowsWhatEachAdapterHas) {
  struct Case {
    pc::MachineConfig config;
    bool ok;
  } cases[] = {
      {{}, true},
      {{.adapter = AdapterKind::MDA, .mode = 7}, true},
      {{.adapter = AdapterKind::MDA, .mode = 3}, false},
      {{.adapter = AdapterKind::CGA, .mode = 7}, false},
      {{.adapter = AdapterKind::CGA, .mode = 4}, true},
      {{.adapter = AdapterKind::CGA, .mode = 3, .rows = 43}, false},
      {{.adapter = AdapterKind::EGA, .mode = 3, .rows = 43}, true},
      {{.adapter = AdapterKind::EGA, .mode = 3, .rows = 50}, false},
      {{.adapter = AdapterKind::VGA, .mode = 7, .rows = 50}, true},
      {{.adapter = AdapterKind::VGA, .mode = 0x13, .rows = 50}, false},
      {{.adapter = AdapterKind::VGA, .mode = 3, .rows = 30}, false},
      {{.adapter = AdapterKind::VGA, .mode = 1}, true},
  };
  for (const auto& c : cases) {
    // Validate returns the complaint as text, so an empty string means the config is accepted.
    EXPECT_EQ(pc::Validate(c.config).empty(), c.ok)
        << pc::Name(c.config.adapter) << " mode " << int(c.config.mode) << " rows " << int(c.config.rows);
  }
  // The message gives the mode in decimal, so 0x20 reads as 32.
  EXPECT_EQ(pc::Validate({.adapter = AdapterKind::MDA, .mode = 3}), "an mda adapter has no video mode 3");
  EXPECT_EQ(pc::Validate({.adapter = AdapterKind::CGA, .mode = 7}), "a cga adapter has no video mode 7");
  EXPECT_EQ(pc::Validate({.adapter = AdapterKind::VGA, .mode = 0x20}), "a vga adapter has no video mode 32");
  pc::MachineConfig bad{.adapter = AdapterKind::MDA, .mode = 3};
  hosts::HeadlessHost host;
  // The constructor refuses a bad config by throwing; it does not fall back to a mode the adapter
  // has.
  EXPECT_THROW(pc::PC(bad, host), std::invalid_argument);
}

TEST(MachineConfig, EnvironmentGivesTheProgramsMachine) {
  std::string error;
  {
    // Unset first, so that the defaults are tested whatever the shell running the tests has set.
    ScopedEnv env(
        {{"VUPC_ADAPTER", nullptr}, {"VUPC_MODE", nullptr}, {"VUPC_ROWS", nullptr}, {"VUPC_CURSOR", nullptr}});
    const auto c = pc::ConfigFromEnvironment(error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.adapter, AdapterKind::VGA);
    EXPECT_EQ(c.mode, 3);
    EXPECT_EQ(c.rows, 25);
    EXPECT_FALSE(c.cursor);
    EXPECT_TRUE(c.mouse);
  }
  for (auto [value, mouse] : {std::pair{"on", true}, std::pair{"off", false}}) {
    ScopedEnv env({{"VUPC_MOUSE", value}});
    EXPECT_EQ(pc::ConfigFromEnvironment(error).mouse, mouse) << value;
    EXPECT_EQ(error, "");
  }
  {
    // The cursor is read as four hex digits without a prefix, start line before end line: 0b0c
    // gives 0x0B0C.
    ScopedEnv env({{"VUPC_ADAPTER", "mda"}, {"VUPC_MODE", nullptr}, {"VUPC_ROWS", nullptr}, {"VUPC_CURSOR", "0b0c"}});
    const auto c = pc::ConfigFromEnvironment(error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.adapter, AdapterKind::MDA);
    EXPECT_EQ(c.mode, 7);  // an MDA starts in its one mode
    EXPECT_EQ(c.cursor, 0x0B0C);
  }
  {
    ScopedEnv env({{"VUPC_ADAPTER", "ega"}, {"VUPC_MODE", "0x10"}, {"VUPC_ROWS", "25"}, {"VUPC_CURSOR", nullptr}});
    const auto c = pc::ConfigFromEnvironment(error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.mode, 0x10);
  }
  for (auto [name, value] :
       {std::pair{"VUPC_ADAPTER", "hercules"}, std::pair{"VUPC_MODE", "3x"}, std::pair{"VUPC_MODE", "-1"},
        std::pair{"VUPC_ROWS", "30"}, std::pair{"VUPC_CURSOR", "xyz"}, std::pair{"VUPC_MOUSE", "yes"}}) {
    // With the rest unset, each bad value meets the default VGA in mode 3. That matters for 30
    // rows, a well-formed number that this adapter does not have.
    ScopedEnv env(
        {{"VUPC_ADAPTER", nullptr}, {"VUPC_MODE", nullptr}, {"VUPC_ROWS", nullptr}, {"VUPC_CURSOR", nullptr}});
    // Declared after env, so it sets its variable over the cleared ones and is undone before env
    // puts the old values back.
    ScopedEnv one({{name, value}});
    pc::ConfigFromEnvironment(error);
    EXPECT_NE(error, "") << name << "=" << value;
  }
}

TEST(MachineConfig, StartStateIsWhatTheConfigSays) {
  hosts::HeadlessMachine m({.adapter = AdapterKind::EGA, .mode = 3, .rows = 43, .cursor = 0x0007});
  EXPECT_EQ(adapter::Mem(0x40, 0x49), 3);
  // The BIOS data area holds the number of the last row, not the count: 43 rows read as 42.
  EXPECT_EQ(adapter::Mem(0x40, 0x84), 42);
  EXPECT_EQ(adapter::MemW(0x40, 0x60), 0x0007);
  const auto d = m.Display();
  EXPECT_EQ(d.rows, 43);
  EXPECT_EQ(d.adapter, AdapterKind::EGA);
}

// Each store writes a byte b as both halves of a cell, say 0x0505 over 0x0404. A snapshot taken
// between the two bytes would show 0x0405 or 0x0504, with unequal halves.
TEST(Display, SnapshotsFromAnotherThreadNeverSeeAHalfWrittenCell) {
  // Every store makes character == attribute, a cell at a time or in bulk.
  using Fill = void (*)(std::uint8_t);
  // The bulk stores start at offset 2, the second cell. FillMemW covers columns 1 to 77 of each
  // row, and SetMemText covers cells 1 to 1999, so some cells keep their start value.
  const std::pair<const char*, Fill> stores[] = {
      {"SetMemW",
       [](std::uint8_t b) {
         for (std::uint16_t i = 0; i < 2000; ++i)
           adapter::SetMemW(0xB800, static_cast<std::uint16_t>(i * 2), b * 0x0101);
       }},
      {"FillMemW",
       [](std::uint8_t b) {
         adapter::FillMemW({.segment = 0xB800, .offset = 2, .width = 77, .rows = 25, .pitch = 160}, b * 0x0101);
       }},
      {"SetMemText",
       [](std::uint8_t b) {
         const std::vector<std::uint8_t> chars(1999, b);
         adapter::SetMemText({.segment = 0xB800, .offset = 2, .width = 1999}, chars, b);
       }},
  };
  for (const auto& [name, store] : stores) {
    SCOPED_TRACE(name);
    hosts::HeadlessMachine m;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread presenter([&] {
      pc::Display d;
      while (!done.load()) {
        m.pc().Snapshot(d);
        for (auto cell : d.cells) {
          // 0x0720, a space in attribute 7, is the blank cell of the start screen; its halves
          // differ without being torn.
          if ((cell & 0xFF) != (cell >> 8) && cell != 0x0720) torn.fetch_add(1);
        }
      }
    });
    for (unsigned round = 0; round < 200; ++round) store(static_cast<std::uint8_t>(round));
    // Must come before the join, since the presenter loops until it sees the flag. The join in
    // turn must come before torn is checked and the machine is destroyed.
    done = true;
    presenter.join();
    EXPECT_EQ(torn.load(), 0);
  }
}

}  // namespace

namespace {

// Quotes and backslashes are escaped too, so the closing quote is unambiguous, and the dots of a
// cut value stand outside it.
TEST(QuotedSetting, EscapesWhatATerminalWouldActOnAndCutsLongValues) {
  struct Case {
    std::string value;
    const char* shown;
  };
  // The limit counts characters as shown, not bytes of the value: ten newlines take 40 as
  // four-character escapes, and the eleventh is dropped whole. The literal before "1m" is split
  // because a hex escape would otherwise take in the 1.
  const Case cases[] = {
      {"vga", "\"vga\""},
      {"", "\"\""},
      {"\x1b]0;x\x07", "\"\\x1B]0;x\\x07\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\x7f\xc2\x9b"
       "1m",
       "\"\\x7F\\xC2\\x9B1m\""},  // DEL and a UTF-8 C1 control (CSI)
      {std::string(50, 'x'), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"..."},
      {std::string(11, '\n'), "\"\\x0A\\x0A\\x0A\\x0A\\x0A\\x0A\\x0A\\x0A\\x0A\\x0A\"..."},  // never half an escape
  };
  for (const Case& c : cases) EXPECT_EQ(pc::QuotedSetting(c.value), c.shown) << c.value;
}

}  // namespace
