// What reaches the loudspeakers: sounds played through the audio manager
// in a fresh process whose OpenAL renders its mix (44.1 kHz stereo float)
// into a WAV file, 5 ms at each update of the player, compared with sox's
// own conversion of the source file to 44.1 kHz. Also the game without any
// audio device.
#include <cmath>
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

using namespace soundtest;
using namespace wavtest;

namespace {

// The audio manager of a copy of the program, playing from the folder.
IXAudioManager* StartAudio(const std::string& folder) {
  StartSoundUnit();
  IXAudioManager* pAudio = ZymGetAudioManager();
  EXPECT_NE(pAudio, nullptr);
  EXPECT_EQ(pAudio->Initialize(false, false, true), ZYM_OK);
  pAudio->SetAudioDataPath((folder + "/").c_str());
  return pAudio;
}

// Channel c of frame i of an interleaved 16-bit reference, in full scale.
double RefAt(const std::vector<int16_t>& ref, uint32_t channels, size_t i, uint32_t c) {
  return ref[i * channels + (channels == 1 ? 0 : c)] / 32768.0;
}

struct Match {
  size_t offset = 0;  // frame of the recording where the reference starts
  double gain[2] = {0.0, 0.0};
  double wholeMax = 1.0;    // largest difference over the sound
  double outsideMax = 1.0;  // largest sample before and after the sound
};

// Lines the reference (mono or stereo) up with the stereo recording and
// measures, per output channel, the gain and what is left after it.
Match MatchRecording(const Recording& rec, const std::vector<int16_t>& ref, uint32_t channels) {
  Match m;
  size_t recFrames = rec.samples.size() / 2;
  size_t refFrames = ref.size() / channels;
  auto recAt = [&](size_t i, uint32_t c) { return (double)rec.samples[2 * i + c]; };
  auto firstLoud = [](size_t n, auto at) {
    double peak = 0.0;
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::fabs(at(i)));
    for (size_t i = 0; i < n; ++i)
      if (std::fabs(at(i)) > 0.1 * peak) return i;
    return n;
  };
  size_t a = firstLoud(recFrames, [&](size_t i) { return recAt(i, 0); });
  size_t b = firstLoud(refFrames, [&](size_t i) { return RefAt(ref, channels, i, 0); });
  if (a < b || a - b + refFrames > recFrames) return m;
  // Refine the offset: least squares over the first frames.
  double best = 1e30;
  for (long d = -20; d <= 20; ++d) {
    long off = (long)(a - b) + d;
    if (off < 0 || (size_t)off + refFrames > recFrames) continue;
    double rr = 0.0, xr = 0.0, xx = 0.0;
    for (size_t i = 0; i < 4000 && i < refFrames; ++i) {
      double r = RefAt(ref, channels, i, 0), x = recAt(off + i, 0);
      rr += r * r, xr += x * r, xx += x * x;
    }
    double residual = xx - xr * xr / rr;
    if (residual < best) best = residual, m.offset = (size_t)off;
  }
  m.wholeMax = 0.0;
  for (uint32_t c = 0; c < 2; ++c) {
    double rr = 0.0, xr = 0.0;
    for (size_t i = 0; i < refFrames; ++i) {
      double r = RefAt(ref, channels, i, c);
      rr += r * r, xr += recAt(m.offset + i, c) * r;
    }
    m.gain[c] = xr / rr;
    for (size_t i = 0; i < refFrames; ++i) {
      double e = std::fabs(recAt(m.offset + i, c) - m.gain[c] * RefAt(ref, channels, i, c));
      m.wholeMax = std::max(m.wholeMax, e);
    }
  }
  m.outsideMax = 0.0;
  for (size_t i = 0; i < recFrames; ++i) {
    if (i + 2 >= m.offset && i <= m.offset + refFrames + 2) continue;
    for (uint32_t c = 0; c < 2; ++c) m.outsideMax = std::max(m.outsideMax, std::fabs(recAt(i, c)));
  }
  return m;
}

struct OutputCase {
  const char* name;
  uint32_t rate;
  uint32_t channels;
  uint32_t bits;
  const char* encoding;
  float sfxVolume;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class WaveOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(WaveOutput, PlayedSoundMatchesSoxResampling) {
  const OutputCase& c = GetParam();
  ASSERT_TRUE(HaveSox());
  SharedFolder dir;
  std::string source = MakeSound(dir.Path(), c.name, 0.4, c.rate, c.channels, c.bits, c.encoding);
  std::string output = dir / "out.wav";
  RunInAudioProcess(dir.Path(), output, [&] {
    IXAudioManager* pAudio = StartAudio(dir.Path());
    pAudio->SetVolumeSfx(c.sfxVolume);
    ZymPtr<SoundInstance> s = pAudio->CreateSound(c.name);
    ASSERT_EQ(s->Play(), ZYM_OK);
    ASSERT_TRUE(s->IsPlaying());
    EXPECT_TRUE(PumpUntil([&] { return !s->IsPlaying(); }, 10000));
    PumpFor(150);
  });
  Recording rec;
  ASSERT_TRUE(ReadRecording(output, &rec));
  ASSERT_EQ(rec.channels, 2u);
  ASSERT_EQ(rec.rate, 44100u);
  std::vector<int16_t> ref = SoxReference(dir.Path(), source);
  ASSERT_GT(Rms(ref), 0.2);
  Match m = MatchRecording(rec, ref, c.channels);
  if (c.channels == 2) {
    // Stereo plays left to left and right to right at the volume.
    EXPECT_NEAR(m.gain[0], c.sfxVolume, 0.002);
    EXPECT_NEAR(m.gain[1], c.sfxVolume, 0.002);
  } else {
    // Mono is panned to the middle: the same in both channels.
    EXPECT_GT(m.gain[0], 0.3 * c.sfxVolume);
    EXPECT_LT(m.gain[0], 1.01 * c.sfxVolume);
    EXPECT_NEAR(m.gain[0], m.gain[1], 1e-4);
  }
  // No gap, no extra sound: the conversion of the whole file, once, to a
  // few steps of 16 bits (more for the noise of an 8-bit source, see the
  // reader's tests).
  double steps = c.bits == 8 ? 64.0 : 3.0;
  EXPECT_LT(m.wholeMax, steps / 32768.0 * std::max(m.gain[0], m.gain[1]) + 1e-6);
  EXPECT_LT(m.outsideMax, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveOutput,
                         ::testing::Values(OutputCase{"Mono22k8", 22050, 1, 8, "unsigned-integer", 1.0f},
                                           OutputCase{"Stereo48k24", 48000, 2, 24, "signed-integer", 0.5f},
                                           OutputCase{"Mono32kFloat", 32000, 1, 32, "floating-point", 1.0f},
                                           OutputCase{"Stereo44k16", 44100, 2, 16, "signed-integer", 1.0f}),
                         [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

TEST(WaveOutputLoop, LoopingSoundRepeatsWithoutASeam) {
  ASSERT_TRUE(HaveSox());
  SharedFolder dir;
  // 11,025 stereo frames: a full block and a tail of 2,833 frames.
  std::string source = MakeSound(dir.Path(), "Loop", 0.25, 44100, 2, 16);
  std::string output = dir / "out.wav";
  RunInAudioProcess(dir.Path(), output, [&] {
    IXAudioManager* pAudio = StartAudio(dir.Path());
    ZymPtr<SoundInstance> s = pAudio->CreateSound("Loop");
    s->SetLooping(true);
    ASSERT_EQ(s->Play(), ZYM_OK);
    EXPECT_FALSE(PumpUntil([&] { return !s->IsPlaying(); }, 1100));
    EXPECT_EQ(s->Stop(), ZYM_OK);
    PumpFor(100);
  });
  Recording rec;
  ASSERT_TRUE(ReadRecording(output, &rec));
  std::vector<int16_t> one = SoxReference(dir.Path(), source);
  ASSERT_EQ(one.size(), 2u * 11025u);
  std::vector<int16_t> three;
  for (int i = 0; i < 3; ++i) three.insert(three.end(), one.begin(), one.end());
  Match m = MatchRecording(rec, three, 2);
  EXPECT_NEAR(m.gain[0], 1.0, 1e-4);
  EXPECT_NEAR(m.gain[1], 1.0, 1e-4);
  // Sample for sample, across both seams.
  EXPECT_LT(m.wholeMax, 1e-4);
}

TEST(NoAudioDevice, GameRunsSilent) {
  SharedFolder dir;
  MakeSound(dir.Path(), "Hit", 0.1);
  RunInAudioProcess(dir.Path(), "", [&] {
    StartSoundUnit();
    StdoutCapture capture;
    IXAudioManager* pAudio = StartAudio(dir.Path());
    EXPECT_EQ(Player()->GetDevice(), nullptr);
    EXPECT_EQ(Player()->GetVoiceCount(), 16u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_FALSE(Player()->GetVoice(i).HasSource());
    EXPECT_EQ(pAudio->GetVolumeMusic(), 1.0f);
    ZymPtr<SoundInstance> s = pAudio->CreateSound("Hit");
    EXPECT_EQ(s->Play(), ZYM_OK);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->GetRefCount(), 1u);
    EXPECT_EQ(s->Play(kAudioCategory_Music), ZYM_OK);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(pAudio->PlaySound(0, "Hit", nullptr, kAudioCategory_FrontEnd), ZYM_OK);
    EXPECT_EQ(pAudio->Update(16), ZYM_OK);
    EXPECT_EQ(ActiveVoices(), 0u);
    std::vector<std::string> lines = MessageLines(capture.Take());
    EXPECT_TRUE(HasLine(lines, "OAL: Initializing OpenAL and creating a device"));
    EXPECT_FALSE(HasLine(lines, "OAL: Succeeded"));
    EXPECT_FALSE(HasLine(lines, "OAL: Error creating context"));
  });
}

}  // namespace
