// SPDX-License-Identifier: MIT
// A test program on VUSCREEN::testing: the greeting on a headless PC, with
// no test framework.
#include <cstdio>

#include "machine/HeadlessMachine.h"
#define HELLO_NO_MAIN
#include "hello.cpp"

int main() {
  hosts::HeadlessMachine m;
  VuInit();
  Greet();
  const std::string greeting = m.Text(11, 20, 40);
  const bool ok = greeting.find("Hello from VUSCREEN") != std::string::npos && m.Attr(11, 40) == (White + BlueBG) &&
                  m.Text(9, 19, 1) == "╔" && m.Attr(14, 22) == ShadowAttr(LightGray + CyanBG) &&
                  m.Text(14, 22, 1) == "▒";
  if (!ok) std::fprintf(stderr, "unexpected screen:\n%s", m.Text().c_str());
  return ok ? 0 : 1;
}
