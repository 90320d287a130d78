// The placeholder sounds: every sound of the list is installed and read by
// the audio player's own WAV reader with the listed length, the list's
// pitches climb by semitones within a section, and malformed lists are
// refused with the line at fault.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "ToneList.h"
#include "platform/WavReader.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Tones, EveryListedSoundIsInstalledAndReadsWithItsLength) {
  ToneList list;
  std::string error;
  ASSERT_TRUE(list.Parse(ReadWhole(fs::path(ZYM_TONE_LIST)), &error)) << error;
  ASSERT_FALSE(list.GetTones().empty());
  for (const ToneList::Tone& tone : list.GetTones()) {
    const fs::path path = fs::path(ZYM_AUDIO_DIR) / tone.bank / (tone.name + ".wav");
    SCOPED_TRACE(path.string());
    WavReader reader;
    ASSERT_EQ(kWavOk, reader.Open(path.c_str()));
    EXPECT_EQ(1u, reader.GetChannels());
    EXPECT_EQ(ToneList::kSampleRate, reader.GetFileRate());
    EXPECT_EQ(16u, reader.GetFileBits());
    EXPECT_EQ((uint64_t)std::lround(tone.seconds * (float)ToneList::kSampleRate), reader.GetFileFrames());
    // The installed file is the tone as made now.
    EXPECT_EQ(ToneList::Wav(tone), ReadWhole(path));
  }
}

TEST(Tones, ToneIsAFadedSineAtItsPitch) {
  const ToneList::Tone tone{"Bank", "Beep", 0.5f, 441.0f};
  const std::string bytes = ToneList::Wav(tone);
  WavReader reader;
  ASSERT_EQ(kWavOk, reader.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_EQ(ToneList::kSampleRate / 2, reader.GetFileFrames());
  const int16_t* p = reinterpret_cast<const int16_t*>(bytes.data() + 44);
  const uint32_t n = ToneList::kSampleRate / 2;
  // Silent at both ends, a quarter of full scale at most.
  EXPECT_EQ(0, p[0]);
  EXPECT_LE(std::abs(p[n - 1]), 200);
  int peak = 0, crossings = 0;
  for (uint32_t i = 1; i < n; ++i) {
    peak = std::max(peak, std::abs((int)p[i]));
    if ((p[i - 1] < 0) != (p[i] < 0)) ++crossings;
  }
  EXPECT_LE(peak, 8192);
  EXPECT_GE(peak, 8150);
  // Two sign changes a period: 441 Hz for half a second.
  EXPECT_NEAR(441, crossings, 2);
}

TEST(Tones, PitchesClimbBySemitonesAndLengthsCanBeOwn) {
  ToneList list;
  std::string error;
  std::string text = "[Bank 0.5 100]\n";
  for (int i = 0; i < 25; ++i) text += "S" + std::to_string(i) + (i == 3 ? " 2\n" : "\n");
  text += "[Other 1 50]\nS0\n";
  ASSERT_TRUE(list.Parse(text, &error)) << error;
  const auto& t = list.GetTones();
  ASSERT_EQ(26u, t.size());
  EXPECT_FLOAT_EQ(100.0f, t[0].hertz);
  EXPECT_NEAR(200.0f, t[12].hertz, 1e-3f);
  EXPECT_FLOAT_EQ(100.0f, t[24].hertz);
  EXPECT_FLOAT_EQ(2.0f, t[3].seconds);
  EXPECT_FLOAT_EQ(0.5f, t[4].seconds);
  EXPECT_EQ("Other", t[25].bank);
  EXPECT_FLOAT_EQ(50.0f, t[25].hertz);
}

TEST(Tones, RefusesMalformedListsNamingTheLine) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "no sounds"},
      {"Beep\n", "line 1: a sound before the first section"},
      {"[Bank 1]\n", "line 1"},
      {"[Ba/nk 1 100]\nBeep\n", "line 1: bad bank name"},
      {"[Bank 0 100]\n", "line 1"},
      {"[Bank 61 100]\n", "line 1"},
      {"[Bank 1 5]\n", "line 1"},
      {"[Bank 1 100]\n../Beep\n", "line 2"},
      {"[Bank 1 100]\nBeep 1 2\n", "line 2"},
      {"[Bank 1 100]\nBeep x\n", "line 2"},
      {"[Bank 1 100]\nBeep\nBeep\n", "line 3: Bank/Beep listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ToneList list;
    std::string error;
    EXPECT_FALSE(list.Parse(c.text, &error));
    EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
  }
}

}  // namespace
