// SPDX-License-Identifier: MIT
// The first program's screen, apart from main so that a test can draw it.
#pragma once

#include <VUSCREEN>

// The welcome box in the middle of a cleared screen.
void DrawWelcome();
// Shows on the box's last line what VuReadKey gave: a character, or the
// name of an extended key.
void ShowKey(vuscreen::CHAR key, vuscreen::BOOLEAN extended);
