/*
 * Builds and clears away the world the sound tests run in: engine units started once per process,
 * then for each test a temporary data folder, an audio manager and a task manager with a root
 * task. Silent WAV files written into the folder give the player something real to open, and the
 * voice lookups let a test see what the player is doing with them. The update phase is a global,
 * so it is saved on the way in and put back on the way out.
 */
#include "SoundGameTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "XSound/SoundPlayerMan.h"
#include "XSound/XSoundUnit.h"
#include "base/PlobsVAZUnit.h"
#include "shell/PlobsVAZStartup.h"

namespace soundgametest {

void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  // The last argument 0 keeps a driver already chosen in the environment. It must be set before
  // the audio device is opened.
  setenv("ALSOFT_DRIVERS", "null", 0);
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  XSoundStartup();
  PlobsVAZStartup();
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

// Writes a 44-byte header and then zero samples. For 0.05 seconds that is 2205 frames, 4410 data
// bytes and a RIFF size of 4446, which leaves out the first 8 bytes of the file.
void WriteSilentWav(const std::string& path, double seconds) {
  const uint32_t rate = 44100;
  const uint32_t frames = (uint32_t)(seconds * rate);
  const uint32_t dataSize = frames * 2;
  std::vector<uint8_t> b;
  // Pushes the low byte first, as RIFF wants, whatever the byte order of the machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + dataSize);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);         // PCM
  u16(1);         // mono
  u32(rate);      // frames per second
  u32(rate * 2);  // bytes per second
  u16(2);         // block align
  u16(16);        // bits
  tag("data");
  u32(dataSize);
  b.resize(b.size() + dataSize, 0);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
  std::fclose(f);
}

const OpenALPlayer_Mac::OALVoice* VoiceOf(SoundInstance* pInstance) {
  OpenALPlayer_Mac* pPlayer = OpenALPlayer_Mac::GetInstance();
  for (uint32_t i = 0; i < pPlayer->GetVoiceCount(); ++i) {
    const OpenALPlayer_Mac::OALVoice& v = pPlayer->GetVoice(i);
    if (v.m_bActive && v.m_pInstance == pInstance) return &v;
  }
  return nullptr;
}

const OpenALPlayer_Mac::OALVoice* VoiceWithPathEnding(const std::string& ending) {
  OpenALPlayer_Mac* pPlayer = OpenALPlayer_Mac::GetInstance();
  for (uint32_t i = 0; i < pPlayer->GetVoiceCount(); ++i) {
    const OpenALPlayer_Mac::OALVoice& v = pPlayer->GetVoice(i);
    std::string path(v.m_szPath);
    if (v.m_bActive && path.size() >= ending.size() &&
        path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
      return &v;
  }
  return nullptr;
}

void SoundGameTest::SetUp() {
  StartEngine();
  // A writable array, since mkdtemp puts the real folder name in place of the X letters.
  char pattern[] = "/tmp/zymsoundgame.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  m_Folder = pattern;
  m_pAudio = ZymGetAudioManager();
  ASSERT_NE(m_pAudio, nullptr);
  ASSERT_EQ(m_pAudio->Initialize(false, false, true), ZYM_OK);
  // Fails here, with a clear message, rather than later when a sound finds no voice.
  ASSERT_TRUE(OpenALPlayer_Mac::GetInstance()->GetVoice(1).HasSource()) << "no OpenAL device";
  m_pAudio->SetAudioDataPath((m_Folder + "/").c_str());
  m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  m_pMan = ZymCreate<TaskMan>();
  m_pMan->Initialize();
  m_pRoot = ZymCreate<TaskObject>();
  m_pMan->SetRootTask(m_pRoot);
}

void SoundGameTest::MakeSound(const std::string& name, double seconds) {
  std::string path = m_Folder + "/Audio/" + name + ".wav";
  std::string dir = path.substr(0, path.rfind('/'));
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  WriteSilentWav(path, seconds);
}

void SoundGameTest::TearDown() {
  // Tasks go first, so none of them can start a sound again while the slots are being stopped.
  m_pMan->KillAll();
  m_pRoot = nullptr;
  m_pMan = nullptr;
  for (uint32_t i = 0; i < SoundPlayerMan::kSlotCount; ++i)
    if (SoundInstance* p = SoundPlayerMan::GetInstance()->GetSlot(i)) p->Stop();
  // Sounds played without an instance run out; they are all short.
  OpenALPlayer_Mac* pPlayer = OpenALPlayer_Mac::GetInstance();
  auto active = [pPlayer] {
    uint32_t n = 0;
    for (uint32_t i = 0; i < pPlayer->GetVoiceCount(); ++i) n += pPlayer->GetVoice(i).m_bActive ? 1 : 0;
    return n;
  };
  // At most 2000 rounds with 2 ms of sleep each, so at least four seconds before it gives up; the
  // sleep gives the device real time to play.
  for (int i = 0; i < 2000 && active() != 0; ++i) {
    m_pAudio->Update(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(active(), 0u);
  TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  int rc = std::system(("rm -rf '" + m_Folder + "'").c_str());
  EXPECT_EQ(rc, 0);
}

}  // namespace soundgametest
