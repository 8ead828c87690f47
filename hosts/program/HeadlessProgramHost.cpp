// Test programs: the program's own PC runs headless, with an empty key script.
#include "hosts/HeadlessHost.h"
#include "pc/PC.h"

std::unique_ptr<pc::Host> pc::CreateProgramHost() { return std::make_unique<hosts::HeadlessHost>(); }
