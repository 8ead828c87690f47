// SPDX-License-Identifier: MIT
// A program that uses the library. In a wrong video mode the library's
// start-up ends it before this line is ever printed.
#include <VUSCREEN>
#include <cstdio>

int main() {
  std::printf("first statement in mode %u\n", static_cast<unsigned>(vuscreen::VideoMode));
  return 0;
}
