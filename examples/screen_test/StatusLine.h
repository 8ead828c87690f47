// SPDX-License-Identifier: MIT
// An editor's status line on the last row of the screen.
#pragma once

#include <string_view>

void DrawStatusLine(std::string_view file, int line, int column, bool modified);
