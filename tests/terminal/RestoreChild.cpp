// A program on the terminal host, for the tests that end it every way there
// is: it shows "READY", then reads keys. q ends it through DOS with status 3,
// r returns from main, s a b f i crash it with SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL.
#include <csignal>
#include <cstdlib>

#include "adapter/Services.h"

int main() {
  const char text[] = "READY";
  for (int i = 0; text[i]; ++i) {
    adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>(i * 2),
                     static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(text[i])));
  }
  for (;;) {
    adapter::Registers r;
    r.AH() = 0x10;
    adapter::Intr(0x16, r);
    switch (r.AL()) {
      case 'q': {
        adapter::Registers e;
        e.AX = 0x4C03;
        adapter::Intr(0x21, e);
        break;
      }
      case 'r': return 0;
      case 's': std::raise(SIGSEGV); break;
      case 'a': std::abort();
      case 'b': std::raise(SIGBUS); break;
      case 'f': std::raise(SIGFPE); break;
      case 'i': std::raise(SIGILL); break;
      default: break;
    }
  }
}
