// VUDEMO: the library's demonstration. The library has started up before main.
#include "vudemo/VuDemo.h"

int main() { vudemo::VuDemoMain(); }
