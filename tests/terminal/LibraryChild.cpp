// SPDX-License-Identifier: MIT
// The library started on the terminal host: a video mode it does not support
// must still reach standard output as "Wrong video mode".
#include <cstdio>

#include "VUSCREEN"

int main() { std::printf("mode %d\n", int{vuscreen::VideoMode}); }
