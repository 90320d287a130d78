// Shared pieces of the sound unit's tests: starting the unit, a fixture
// with an initialised audio manager over OpenAL's silent "null" device and
// an audio folder of sox-made sounds, pumping the player, and rendering a
// sound through OpenAL's loopback device into a WAV file in a fresh process.
#pragma once

#include <AL/al.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XSound/IXAudioManager.h"
#include "XSound/OpenALPlayer_Mac.h"
#include "XSound/SoundInstance.h"
#include "engine/XBase/LogTestSupport.h"
#include "platform/WavTestSupport.h"

namespace soundtest {

// Registers the sound unit's classes with the object manager, once per
// program. The names of the classes XSoundStartup registered, in order.
void StartSoundUnit();
const std::vector<std::string>& StartupClassNames();

OpenALPlayer_Mac* Player();

// The system message lines ("+ " lines, time stamp and prefix taken off) of
// captured standard output.
inline std::vector<std::string> MessageLines(const std::string& captured) {
  std::vector<std::string> out;
  for (std::string line : SplitLines(captured)) {
    if (TakeTimeStamp(&line) && line.rfind("+ ", 0) == 0) out.push_back(line.substr(2));
  }
  return out;
}
inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Calls the audio manager's Update every few milliseconds until the
// condition holds or the time (ms) runs out; true when it held. In a copy
// rendering a recording (RunInAudioProcess), each update mixes 5 ms of
// output instead of waiting, and the time is the output's.
bool PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs = 5000);
void PumpFor(uint32_t ms);

// Makes "Audio/<name>.wav" in the folder: a sum of two tones of the given
// length, rate, channels and encoding.
std::string MakeSound(const std::string& folder, const std::string& name, double seconds, uint32_t rate = 44100,
                      uint32_t channels = 1, uint32_t bits = 16, const char* encoding = "signed-integer");

// The index of the active voice that plays the instance, or -1.
int VoiceOf(SoundInstance* pInstance);
uint32_t ActiveVoices();
ALint SourceState(uint32_t voice);
float SourceFloat(uint32_t voice, ALenum param);
ALint SourceInt(uint32_t voice, ALenum param);

// An initialised audio manager (null device, no sound is heard) whose
// data path is a fresh temporary folder with an "Audio" subfolder. Every
// test leaves all voices idle and the gains at 1.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string DataPath() const { return m_dir.Path() + "/"; }
  std::string SoundPath(const std::string& name) const { return m_dir.Path() + "/Audio/" + name + ".wav"; }
  std::string Make(const std::string& name, double seconds, uint32_t rate = 44100, uint32_t channels = 1,
                   uint32_t bits = 16, const char* encoding = "signed-integer") {
    return MakeSound(m_dir.Path(), name, seconds, rate, channels, bits, encoding);
  }

  wavtest::TempDir m_dir;
  IXAudioManager* m_pAudio = nullptr;
};

// Interleaved float samples of a WAV file written by OpenAL's wave device.
struct Recording {
  uint32_t channels = 0;
  uint32_t rate = 0;
  std::vector<float> samples;
};
bool ReadRecording(const std::string& path, Recording* pOut);

// Runs `body` in a fresh copy of the test program whose OpenAL renders its
// output, 44.1 kHz stereo float, into the WAV file `outputWav` (or, with an
// empty name, finds no audio device at all). The copy's default device is
// OpenAL Soft's loopback device, which mixes 5 ms of output at each update
// PumpUntil and PumpFor make and nothing in between: the recording is the
// same however busy the machine is, and their time is the output's. The body starts the sound unit and its
// audio manager itself; the copy ends when the body returns, after closing
// the device. Works through a death test, so it can only be used inside a
// test body; the folder must be one that the copy sees as well (see
// SharedFolder).
void RunInAudioProcess(const std::string& folder, const std::string& outputWav, const std::function<void()>& body);

// A temporary folder shared between a test and the copies of the program
// that RunInAudioProcess starts: made by the test, inherited by the copies
// through the environment. Removed when the test's object goes.
class SharedFolder {
 public:
  SharedFolder();
  ~SharedFolder();
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
  bool m_bOwner = false;
};

}  // namespace soundtest
