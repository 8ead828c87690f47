// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hosts/console/ConsoleOutput.h"

namespace {

using hosts::VtColors;
using hosts::console::ChooseOutput;
using hosts::console::Output;
using hosts::console::OutputSetting;
using hosts::console::ParseOutputSetting;

TEST(ConsoleOutput, TheSettingIsVtCellsOrAutoAndNothingElse) {
  std::string error;
  // An unset variable (null) and an empty one both mean Auto, and neither is an error.
  EXPECT_EQ(ParseOutputSetting(nullptr, &error), OutputSetting::Auto);
  EXPECT_EQ(ParseOutputSetting("", &error), OutputSetting::Auto);
  EXPECT_EQ(ParseOutputSetting("auto", &error), OutputSetting::Auto);
  EXPECT_EQ(ParseOutputSetting("vt", &error), OutputSetting::Vt);
  EXPECT_EQ(ParseOutputSetting("cells", &error), OutputSetting::Cells);
  // No call above clears the string, so this shows that none of the five accepted values wrote a
  // message.
  EXPECT_TRUE(error.empty()) << error;
  // Matching is exact: capitals, a shortened word and a leading blank are all refused.
  for (const char* bad : {"bad", "VT", "cell", " vt"}) {
    // Cleared each time so that the message found below belongs to this value and not to the one
    // before.
    error.clear();
    EXPECT_FALSE(ParseOutputSetting(bad, &error)) << bad;
    EXPECT_NE(error.find("VUPC_CONSOLE_OUTPUT: unknown console output"), std::string::npos) << error;
    EXPECT_NE(error.find("(vt, cells or auto)"), std::string::npos) << error;
  }
}

// The console's mode read back decides first: a console that drops virtual
// terminal processing gets cells whatever the setting says.
TEST(ConsoleOutput, VtOnlyWhereTheModeHoldsAndTheSettingAllows) {
  // Wine matters only under Auto: with the mode holding, Auto falls back to Cells there while an
  // explicit Vt stays Vt. Cells is kept even where the mode holds.
  const struct {
    OutputSetting setting;
    bool holds, wine;
    Output want;
  } cases[] = {
      {OutputSetting::Auto, true, false, Output::Vt},     {OutputSetting::Auto, false, false, Output::Cells},
      {OutputSetting::Auto, true, true, Output::Cells},   {OutputSetting::Vt, true, false, Output::Vt},
      {OutputSetting::Vt, true, true, Output::Vt},        {OutputSetting::Vt, false, false, Output::Cells},
      {OutputSetting::Cells, true, false, Output::Cells}, {OutputSetting::Cells, false, true, Output::Cells},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseOutput(c.setting, c.holds, c.wine), c.want)
        << static_cast<int>(c.setting) << " holds " << c.holds << " wine " << c.wine;
  }
}

TEST(ConsoleOutput, ColoursFollowTheTerminalHostsRules) {
  using Env = std::map<std::string, std::string>;
  // The rows fix the precedence. VUPC_COLORS beats NO_COLOR, which beats COLORTERM: "24bit" with
  // NO_COLOR=1 still gives TrueColor. An empty NO_COLOR counts as not set, and with nothing set
  // the result is Ansi16.
  const struct {
    Env env;
    VtColors want;
  } cases[] = {
      {{}, VtColors::Ansi16},
      {{{"COLORTERM", "truecolor"}}, VtColors::TrueColor},
      {{{"COLORTERM", "24bit"}}, VtColors::TrueColor},
      {{{"TERM", "xterm-256color"}}, VtColors::Indexed256},
      {{{"TERM", "xterm-direct"}}, VtColors::TrueColor},
      {{{"COLORTERM", "truecolor"}, {"NO_COLOR", "1"}}, VtColors::None},
      {{{"NO_COLOR", ""}}, VtColors::Ansi16},
      {{{"VUPC_COLORS", "16"}, {"COLORTERM", "truecolor"}}, VtColors::Ansi16},
      {{{"VUPC_COLORS", "24bit"}, {"NO_COLOR", "1"}}, VtColors::TrueColor},
      {{{"VUPC_COLORS", "256"}}, VtColors::Indexed256},
      {{{"VUPC_COLORS", "none"}}, VtColors::None},
  };
  for (const auto& c : cases) {
    std::string error;
    // The variables come through a lookup function, so the result does not depend on the
    // environment the tests run in.
    const auto colors = hosts::console::ColorsFrom(
        [&](const char* name) {
          const auto it = c.env.find(name);
          // Null stands for an unset variable, which keeps it apart from one set to an empty
          // string. The pointer stays valid because the map belongs to the table and outlives the
          // call.
          return it == c.env.end() ? nullptr : it->second.c_str();
        },
        &error);
    // The label is the alphabetically first variable of the case, not the deciding one:
    // VUPC_COLORS with COLORTERM prints COLORTERM, so several rows share a label.
    EXPECT_EQ(colors, c.want) << (c.env.empty() ? "" : c.env.begin()->first);
    EXPECT_TRUE(error.empty()) << error;
  }
  std::string error;
  // Only VUPC_COLORS is set here. The returned depth is ignored; the whole message must match,
  // with the refused value in quotes.
  hosts::console::ColorsFrom([](const char* name) { return std::string(name) == "VUPC_COLORS" ? "many" : nullptr; },
                             &error);
  EXPECT_EQ(error, "VUPC_COLORS: unknown colour depth \"many\" (truecolor, 256, 16 or none)");
}

}  // namespace
