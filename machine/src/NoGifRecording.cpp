// SPDX-License-Identifier: MIT
// VUPC_GIF in a build that cannot write GIFs (no giflib, or Windows): refused
// as a setting the build cannot honour, before the program starts.
#include <cstdlib>

#include "GifRecording.h"

namespace hosts {

std::unique_ptr<GifRecording> GifRecording::FromSetting(const HeadlessHost&, std::function<pc::Display()>,
                                                        std::string& error) {
  const char* value = std::getenv("VUPC_GIF");
  if (value != nullptr && *value != '\0') error = "VUPC_GIF: this build cannot write GIF recordings";
  return nullptr;
}

GifRecording::~GifRecording() = default;

bool GifRecording::Finish(std::string&) { return true; }

}  // namespace hosts
