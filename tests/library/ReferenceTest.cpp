// SPDX-License-Identifier: MIT
// docs/reference.md names every public name of the chief header: a routine,
// constant, variable or type added to <VUSCREEN> without its line there fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Collect(const std::string& text, const std::regex& re, std::set<std::string>& names) {
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) names.insert((*it)[1].str());
}

// The names the header declares in namespace vuscreen, read from its text.
std::set<std::string> PublicNames() {
  const std::string header = std::regex_replace(Read(VU_CHIEF_HEADER), std::regex("//[^\n]*"), "");
  std::set<std::string> names;
  Collect(header, std::regex(R"(\busing\s+(\w+)\s*=)"), names);
  Collect(header, std::regex(R"(\bextern\s+\w+\s+(\w+)\s*;)"), names);
  Collect(header, std::regex(R"(\bconcept\s+(\w+))"), names);
  Collect(header, std::regex(R"(\bnamespace\s+(\w+)\s*\{)"), names);
  names.erase("vuscreen");
  // Every name of a constant list: "inline constexpr BYTE A = 1, B = 2;".
  const std::regex list(R"(\binline\s+constexpr\s+\w+\s+([^;]*);)");
  for (std::sregex_iterator it(header.begin(), header.end(), list), end; it != end; ++it) {
    Collect((*it)[1].str(), std::regex(R"((\w+)\s*=)"), names);
  }
  // Routines: a return type, then the name and its parameters.
  Collect(header, std::regex(R"((?:^|\n)\s*(?:inline\s+)?[\w:]+[&*]?\s+(\w+)\s*\()"), names);
  const std::regex literal(R"(\boperator""(\w+))");
  for (std::sregex_iterator it(header.begin(), header.end(), literal), end; it != end; ++it) {
    names.insert("operator\"\"" + (*it)[1].str());
  }
  names.erase("return");
  return names;
}

TEST(Reference, NamesEveryPublicNameOfTheChiefHeader) {
  const std::set<std::string> names = PublicNames();
  // The reading of the header itself: a few of each kind.
  for (const char* known :
       {"BYTE", "LightGrayBG", "Blink", "SameAttr", "STopDSide", "EGA43Font", "CRTRows", "CursorOff", "VuInit",
        "VuWrite", "VuStoreToScr", "SaveBlockElement", "literals", "operator\"\"_cp437", "SetVideoMode"}) {
    EXPECT_TRUE(names.count(known)) << "the header's names were misread: no " << known;
  }
  EXPECT_GE(names.size(), 70u);

  const std::string reference = Read(VU_REFERENCE);
  ASSERT_FALSE(reference.empty()) << VU_REFERENCE;
  for (const std::string& name : names) {
    // In code quotes, alone or as the start of a call: `VuWrite(Row, ...)`.
    const bool documented =
        reference.find("`" + name + "`") != std::string::npos || reference.find("`" + name + "(") != std::string::npos;
    EXPECT_TRUE(documented) << name << " is in <VUSCREEN> but not in docs/reference.md";
  }
}

}  // namespace
