// SPDX-License-Identifier: MIT
// VUPC_GIF=file.gif: a scripted run recorded as an animated GIF on the
// virtual clock (RunRecorder.h), written when the run ends, however it ends.
// The file is opened when the settings are checked, so one that cannot be
// written is a bad setting, and emptied and written only at the end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hosts/headless/HeadlessHost.h"
#include "machine/RunRecorder.h"
#include "pictures/gif/Gif.h"

namespace hosts {

class GifRecording {
 public:
  // The recording VUPC_GIF asks for; nullptr when it is unset. `error` names
  // the setting and why its file cannot take the recording.
  static std::unique_ptr<GifRecording> FromSetting(const HeadlessHost& clock, std::function<pc::Display()> screen,
                                                   std::string& error);
  ~GifRecording();
  GifRecording(const GifRecording&) = delete;
  GifRecording& operator=(const GifRecording&) = delete;

  void Wait(std::uint32_t microseconds) { recorder_.Wait(microseconds); }
  void Prompt() { recorder_.Prompt(); }
  // Ends the recording and writes the file; false with `error` set when it
  // cannot. Once: later calls do nothing and return true.
  bool Finish(std::string& error);

 private:
  GifRecording(int fd, std::string path, const HeadlessHost& clock, std::function<pc::Display()> screen);

  int fd_;
  std::string path_;
  GifWriter gif_;
  RunRecorder recorder_;
};

}  // namespace hosts
