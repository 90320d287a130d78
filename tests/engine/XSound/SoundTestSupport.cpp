#include "SoundTestSupport.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <thread>

#include "XBase/XBaseUnit.h"
#include "XBase/ZymClass.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XSound/SoundPlayerMan.h"
#include "XSound/XSoundUnit.h"

using namespace wavtest;

namespace soundtest {

namespace {

std::vector<std::string> g_startupNames;

const char kSharedFolderVariable[] = "ZYM_SOUND_TEST_FOLDER";

// The recording of a copy of the program that renders its output: OpenAL
// Soft's loopback device in place of the default one, which mixes only
// when asked to, and the frames mixed so far (44.1 kHz stereo float).
struct Loopback {
  bool bWanted = false;
  ALCdevice* pDevice = nullptr;
  LPALCRENDERSAMPLESSOFT pRender = nullptr;
  std::vector<float> samples;
};
Loopback g_loopback;

constexpr uint32_t kRecordingRate = 44100;
// The frames mixed per pump: the 5 ms the pump's update stands for.
constexpr uint32_t kPumpFrames = kRecordingRate * 5 / 1000;

template <class Fn>
Fn RealOpenAL(const char* pName) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, pName));
}

// Mixes the frames onto the end of the recording.
void Render(uint32_t frames) {
  const size_t at = g_loopback.samples.size();
  g_loopback.samples.resize(at + size_t(frames) * 2);
  g_loopback.pRender(g_loopback.pDevice, g_loopback.samples.data() + at, ALCsizei(frames));
}

bool IsRendering() { return g_loopback.pDevice && g_loopback.pRender; }

// A 44.1 kHz stereo 32-bit float WAV file of the recording.
bool WriteRecording(const std::string& path, const std::vector<float>& samples) {
  std::vector<uint8_t> d;
  auto u16 = [&](uint32_t v) { d.insert(d.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  auto tag = [&](const char* p) { d.insert(d.end(), p, p + 4); };
  const uint32_t bytes = uint32_t(samples.size() * 4);
  tag("RIFF"), u32(36 + bytes), tag("WAVE");
  // Format 3: IEEE floating point.
  tag("fmt "), u32(16), u16(3), u16(2), u32(kRecordingRate), u32(kRecordingRate * 8), u16(8), u16(32);
  tag("data"), u32(bytes);
  const size_t head = d.size();
  d.resize(head + bytes);
  for (size_t i = 0; i < samples.size(); ++i) {
    uint32_t bits = 0;
    std::memcpy(&bits, &samples[i], 4);
    for (int b = 0; b < 4; ++b) d[head + i * 4 + b] = uint8_t(bits >> (8 * b));
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
  return bool(out);
}

}  // namespace

}  // namespace soundtest

// OpenAL's device and context openings, as the audio player makes them. In a
// copy of the program that renders a recording (RunInAudioProcess), the
// default device is OpenAL Soft's loopback device, whose context mixes 44.1
// kHz stereo float only when the pumps ask it to: a fixed number of frames
// for each update of the player, so what is recorded does not depend on how
// the machine schedules the program's threads. Everywhere else these are
// OpenAL's own.
extern "C" ALCdevice* ALC_APIENTRY alcOpenDevice(const ALCchar* pName) {
  using namespace soundtest;
  if (!g_loopback.bWanted) return RealOpenAL<ALCdevice*(ALC_APIENTRY*)(const ALCchar*)>("alcOpenDevice")(pName);
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  g_loopback.pRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  g_loopback.pDevice = open && g_loopback.pRender ? open(nullptr) : nullptr;
  return g_loopback.pDevice;
}

extern "C" ALCcontext* ALC_APIENTRY alcCreateContext(ALCdevice* pDevice, const ALCint* pAttributes) {
  using namespace soundtest;
  auto create = RealOpenAL<ALCcontext*(ALC_APIENTRY*)(ALCdevice*, const ALCint*)>("alcCreateContext");
  if (!pDevice || pDevice != g_loopback.pDevice) return create(pDevice, pAttributes);
  const ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT,
                           ALC_STEREO_SOFT,
                           ALC_FORMAT_TYPE_SOFT,
                           ALC_FLOAT_SOFT,
                           ALC_FREQUENCY,
                           ALCint(kRecordingRate),
                           ALC_HRTF_SOFT,
                           ALC_FALSE,
                           ALC_OUTPUT_LIMITER_SOFT,
                           ALC_FALSE,
                           0};
  return create(pDevice, format);
}

namespace soundtest {

void StartSoundUnit() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  // The tests play on OpenAL's silent device unless told otherwise.
  setenv("ALSOFT_DRIVERS", "null", 0);
  // The base unit (archives) and the container unit under the sound unit.
  XBaseStartup();
  XCtrStartup();
  ZymClass* pBefore = ZymClassManager::GetFirstClass();
  XSoundStartup();
  // The new-class list is pushed at its front: last registered first.
  for (ZymClass* c = ZymClassManager::GetFirstClass(); c && c != pBefore; c = c->GetNext())
    g_startupNames.insert(g_startupNames.begin(), c->GetName());
  StdoutCapture quiet;
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  // As the application does at its start.
  ZymClassManager::InitAllClasses();
}

const std::vector<std::string>& StartupClassNames() { return g_startupNames; }

OpenALPlayer_Mac* Player() { return OpenALPlayer_Mac::GetInstance(); }

bool PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs) {
  if (IsRendering()) {
    // Time is the frames mixed.
    for (uint64_t frames = 0;; frames += kPumpFrames) {
      ZymGetAudioManager()->Update(5);
      if (condition()) return true;
      if (frames > uint64_t(timeoutMs) * kRecordingRate / 1000) return false;
      Render(kPumpFrames);
    }
  }
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    ZymGetAudioManager()->Update(5);
    if (condition()) return true;
    auto elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed > std::chrono::milliseconds(timeoutMs)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
}

void PumpFor(uint32_t ms) {
  if (IsRendering()) {
    for (uint64_t frames = 0; frames < uint64_t(ms) * kRecordingRate / 1000; frames += kPumpFrames) {
      ZymGetAudioManager()->Update(5);
      Render(kPumpFrames);
    }
    return;
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    ZymGetAudioManager()->Update(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
}

std::string MakeSound(const std::string& folder, const std::string& name, double seconds, uint32_t rate,
                      uint32_t channels, uint32_t bits, const char* encoding) {
  Shell("mkdir -p " + Quote(folder + "/Audio"));
  std::string path = folder + "/Audio/" + name + ".wav";
  double band = rate < 44100 ? rate : 44100;
  std::vector<std::vector<double>> tones = {{0.013 * band, 0.17 * band}, {0.031 * band, 0.11 * band}};
  tones.resize(channels);
  EXPECT_TRUE(SoxTones(path, rate, tones, (uint64_t)std::llround(seconds * rate), bits, encoding)) << path;
  return path;
}

int VoiceOf(SoundInstance* pInstance) {
  for (uint32_t i = 0; i < Player()->GetVoiceCount(); ++i) {
    const OpenALPlayer_Mac::OALVoice& v = Player()->GetVoice(i);
    if (v.m_bActive && v.m_pInstance == pInstance) return (int)i;
  }
  return -1;
}

uint32_t ActiveVoices() {
  uint32_t n = 0;
  for (uint32_t i = 0; i < Player()->GetVoiceCount(); ++i) n += Player()->GetVoice(i).m_bActive ? 1 : 0;
  return n;
}

ALint SourceState(uint32_t voice) { return SourceInt(voice, AL_SOURCE_STATE); }

float SourceFloat(uint32_t voice, ALenum param) {
  float value = -1.0f;
  alGetSourcef(Player()->GetVoice(voice).m_nSource, param, &value);
  return value;
}

ALint SourceInt(uint32_t voice, ALenum param) {
  ALint value = -1;
  alGetSourcei(Player()->GetVoice(voice).m_nSource, param, &value);
  return value;
}

void AudioTest::SetUp() {
  ASSERT_TRUE(HaveSox()) << "sox is needed (tools/deps.sh installs it)";
  StartSoundUnit();
  m_pAudio = ZymGetAudioManager();
  ASSERT_NE(m_pAudio, nullptr);
  ASSERT_EQ(m_pAudio->Initialize(false, false, true), ZYM_OK);
  ASSERT_TRUE(Player()->GetVoice(1).HasSource()) << "no OpenAL device";
  m_pAudio->SetAudioDataPath(DataPath().c_str());
  Shell("mkdir -p " + Quote(m_dir.Path() + "/Audio"));
}

void AudioTest::TearDown() {
  // Sounds still held by the sound player manager are stopped; one-shot
  // sounds play out.
  for (uint32_t i = 0; i < SoundPlayerMan::kSlotCount; ++i) {
    if (SoundInstance* p = SoundPlayerMan::GetInstance()->GetSlot(i)) p->Stop();
  }
  // Music played without an instance loops for ever: music from a missing
  // file stops it and takes its place on voice 0 in vain.
  if (Player()->GetVoice(0).m_bActive && !Player()->GetVoice(0).m_pInstance)
    m_pAudio->PlaySound(0, "zym-no-such-sound", nullptr, kAudioCategory_Music);
  EXPECT_TRUE(PumpUntil([] { return ActiveVoices() == 0; }, 10000));
  m_pAudio->SetVolumeMusic(1.0f);
  m_pAudio->SetVolumeSfx(1.0f);
}

bool ReadRecording(const std::string& path, Recording* pOut) {
  std::vector<uint8_t> d = ReadFile(path);
  auto u16 = [&](size_t o) { return (uint32_t)(d[o] | (d[o + 1] << 8)); };
  auto u32 = [&](size_t o) { return u16(o) | (u16(o + 2) << 16); };
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) return false;
  size_t o = 12;
  uint32_t bits = 0;
  while (o + 8 <= d.size()) {
    uint32_t size = u32(o + 4);
    if (std::memcmp(d.data() + o, "fmt ", 4) == 0) {
      pOut->channels = u16(o + 10);
      pOut->rate = u32(o + 12);
      bits = u16(o + 22);
    } else if (std::memcmp(d.data() + o, "data", 4) == 0) {
      if (bits != 32 || pOut->channels == 0) return false;
      size_t n = std::min<size_t>(size, d.size() - o - 8) / 4;
      pOut->samples.resize(n);
      std::memcpy(pOut->samples.data(), d.data() + o + 8, n * 4);
      return true;
    }
    o += 8 + size + (size & 1);
  }
  return false;
}

SharedFolder::SharedFolder() {
  if (const char* p = std::getenv(kSharedFolderVariable)) {
    m_path = p;
    return;
  }
  const char* pBase = std::getenv("TMPDIR");
  std::string pattern = std::string(pBase && *pBase ? pBase : "/tmp") + "/zymsound.XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (mkdtemp(buffer.data())) m_path = buffer.data();
  EXPECT_FALSE(m_path.empty()) << "no temporary folder";
  setenv(kSharedFolderVariable, m_path.c_str(), 1);
  m_bOwner = true;
}

SharedFolder::~SharedFolder() {
  if (!m_bOwner) return;
  unsetenv(kSharedFolderVariable);
  if (!m_path.empty()) Shell("rm -rf " + Quote(m_path));
}

void RunInAudioProcess(const std::string& folder, const std::string& outputWav, const std::function<void()>& body) {
  // Each copy is a newly started program, so its OpenAL reads the settings
  // below rather than those of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto child = [&]() {
    if (outputWav.empty()) {
      setenv("ALSOFT_DRIVERS", "zym-no-such-device", 1);
    } else {
      // The output format is the loopback context's; these settings hold
      // for every device.
      std::string conf = folder + "/alsoft.conf";
      std::ofstream out(conf);
      out << "[general]\nhrtf=false\noutput-limiter=false\ndither=false\n";
      out.close();
      setenv("ALSOFT_DRIVERS", "null", 1);
      setenv("ALSOFT_CONF", conf.c_str(), 1);
      g_loopback.bWanted = true;
    }
    body();
    if (!outputWav.empty()) {
      EXPECT_TRUE(IsRendering()) << "OpenAL opened no loopback device";
      EXPECT_TRUE(WriteRecording(outputWav, g_loopback.samples)) << outputWav;
    }
    OpenALPlayer_Mac* pPlayer = Player();
    if (pPlayer->GetContext()) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(pPlayer->GetContext());
    }
    if (pPlayer->GetDevice()) alcCloseDevice(pPlayer->GetDevice());
    std::fflush(stdout);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

}  // namespace soundtest
