// SPDX-License-Identifier: MIT
#include "StatusLine.h"

#include <VUSCREEN>
#include <cstdio>
#include <string>

using namespace vuscreen;

void DrawStatusLine(std::string_view file, int line, int column, bool modified) {
  const BYTE row = CRTRows;
  VuFill(row, 1, 1, CRTCols, Black + CyanBG, ' ');
  VuWrite(row, 2, Black + CyanBG, file);
  if (modified) VuWriteEos(Yellow + CyanBG, " *");
  char position[32];
  std::snprintf(position, sizeof position, "Ln %d, Col %d", line, column);
  const std::string text = position;
  VuWrite(row, static_cast<BYTE>(CRTCols - text.size()), Black + CyanBG, text);
}
