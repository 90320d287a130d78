// Helpers of the sound service and sound task tests: the engine with its
// sound unit started once, an audio manager over OpenAL's silent "null"
// device whose data folder holds silent WAV files made here, and a game
// task manager stepped by hand (no real time passes between steps, so a
// sound only ends when a test stops its instance).
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "XBase/ZymPtr.h"
#include "XSound/IXAudioManager.h"
#include "XSound/OpenALPlayer_Mac.h"
#include "tasks/TaskMan.h"
#include "tasks/TaskObject.h"

namespace soundgametest {

// Starts the engine units, the sound unit and the game's classes (once).
void StartEngine();

// Writes a silent 16-bit mono 44.1 kHz WAV file of the given length.
void WriteSilentWav(const std::string& path, double seconds);

// The voice that plays the instance, or null.
const OpenALPlayer_Mac::OALVoice* VoiceOf(SoundInstance* pInstance);
// The active voice whose file path ends in the text, or null.
const OpenALPlayer_Mac::OALVoice* VoiceWithPathEnding(const std::string& ending);

// An initialised audio manager on a fresh data folder, a game task manager
// with a root task, the scheduler in its timed-update phase, and the hooks
// cleared. Every sound still held is stopped at the end.
class SoundGameTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes "Audio/<name>.wav" (name with its bank folder) of the length.
  void MakeSound(const std::string& name, double seconds = 30.0);
  // One logic step of the game task manager.
  void Step() { m_pMan->LogicUpdate(0); }

  std::string m_Folder;
  IXAudioManager* m_pAudio = nullptr;
  ZymPtr<TaskMan> m_pMan;
  ZymPtr<TaskObject> m_pRoot;
  uint32_t m_uSavedPhase = 0;
};

}  // namespace soundgametest
