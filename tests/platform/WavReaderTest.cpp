// The WAV reader against sox: files sox makes in several rates, channel
// counts and encodings decode to what sox itself makes of them at 16 bits
// and 44,100 Hz; hand-built headers that lie about their sizes, or carry
// more than two channels or an unknown encoding, are refused.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/WavReader.h"
#include "platform/WavTestSupport.h"

using namespace wavtest;

namespace {

// Reads everything the reader delivers, chunk frames at a time.
std::vector<int16_t> ReadAll(WavReader& reader, uint32_t chunk) {
  std::vector<int16_t> out;
  // Room for two channels, the most the reader accepts, so the same buffer serves mono and stereo.
  std::vector<int16_t> buffer((size_t)chunk * 2);
  for (;;) {
    // Starts nonzero, so the zero that ends the loop must have been written by Read. The end of
    // the sound is not an error: Read still returns kWavOk there, with no frames.
    uint32_t n = 12345;
    EXPECT_EQ(reader.Read(buffer.data(), chunk, &n), kWavOk);
    if (n == 0) break;
    // Read counts frames while the buffer holds interleaved samples, hence the multiplication by
    // the channel count.
    out.insert(out.end(), buffer.begin(), buffer.begin() + (size_t)n * reader.GetChannels());
  }
  return out;
}

// One source file for sox to make. The encoding is the name sox takes after its -e option, so it
// goes onto the command line unchanged.
struct SoxCase {
  uint32_t rate;
  uint32_t channels;
  uint32_t bits;
  const char* encoding;
};

std::string Describe(const SoxCase& c) {
  return std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " + std::to_string(c.bits) + " bit " +
         c.encoding;
}

// Two tones per channel well inside the band both rates share; above
// 44,100 Hz one more tone above the new Nyquist frequency, which both
// conversions must remove.
std::string MakeSoxFile(const TempDir& dir, const SoxCase& c) {
  // The name carries every field of the case, so cases that share a folder do not overwrite each
  // other's source.
  std::string path = dir / ("source_" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + "_" +
                            std::to_string(c.bits) + c.encoding + ".wav");
  // The lower of the two rates sets the band. At 8,000 Hz the first channel gets 168 and 2,640 Hz,
  // well below the Nyquist frequency of 4,000 Hz.
  double band = c.rate < 44100 ? c.rate : 44100;
  std::vector<std::vector<double>> tones = {{0.021 * band, 0.33 * band}, {0.05 * band, 0.27 * band}};
  // A mono case drops the second channel's tones.
  tones.resize(c.channels);
  // At 96,000 Hz this adds 28,800 Hz, which the file can hold but a 44,100 Hz result cannot. A
  // 48,000 Hz source gets no such tone, since 0.3 of its rate is 14,400 Hz and would rightly
  // survive the conversion.
  if (c.rate > 88200) tones[0].push_back(0.3 * c.rate);
  // The length is 0.4 seconds in whole frames, 8,820 at 22,050 Hz. Adding 0.5 rounds to nearest,
  // and the check on GetFileFrames repeats the same expression, so the two must change together.
  EXPECT_TRUE(SoxTones(path, c.rate, tones, (uint64_t)(0.4 * c.rate + 0.5), c.bits, c.encoding)) << Describe(c);
  return path;
}

// Each test gets its own fixture object and so its own folder, removed when the test ends. A
// failed assertion in SetUp keeps the test body from running.
class WavReaderSox : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(HaveSox()) << "sox is needed (tools/deps.sh installs it)"; }
  TempDir m_dir;
};

TEST_F(WavReaderSox, RateConversionMatchesSox) {
  const SoxCase cases[] = {
      {22050, 1, 8, "unsigned-integer"}, {48000, 2, 24, "signed-integer"}, {32000, 1, 32, "floating-point"},
      {8000, 1, 16, "signed-integer"},   {96000, 2, 32, "signed-integer"}, {11025, 2, 16, "signed-integer"},
  };
  for (const SoxCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    std::string path = MakeSoxFile(m_dir, c);
    std::vector<int16_t> expected = SoxReference(m_dir.Path(), path);
    WavReader reader;
    ASSERT_EQ(reader.Open(path.c_str()), kWavOk);
    EXPECT_EQ(reader.GetChannels(), c.channels);
    EXPECT_EQ(reader.GetFileRate(), c.rate);
    EXPECT_EQ(reader.GetFileBits(), c.bits);
    EXPECT_EQ(reader.IsFileFloat(), std::string(c.encoding) == "floating-point");
    EXPECT_EQ(reader.GetFileFrames(), (uint64_t)(0.4 * c.rate + 0.5));
    std::vector<int16_t> got = ReadAll(reader, 16384 / c.channels);
    // GetClientFrames counts frames after conversion, and reading to the end must deliver exactly
    // that many.
    EXPECT_EQ(got.size(), reader.GetClientFrames() * c.channels);
    // Lengths agree to a frame.
    EXPECT_NEAR((double)got.size() / c.channels, (double)expected.size() / c.channels, 1.0);
    // Two nearly silent signals would agree whatever the reader did, so the reference must first
    // prove loud enough to mean something.
    ASSERT_GT(Rms(expected), 0.2);
    // The two conversions agree to the last bit or so. An 8-bit source
    // brings quantisation noise up to its Nyquist frequency, where the two
    // filters' slopes differ a little.
    Difference d = Compare(got, expected);
    // Compare stops at the end of the shorter signal. One missing frame passes here, as it does in
    // the length check, but two do not.
    EXPECT_GT(d.compared, expected.size() - 2 * c.channels);
    // Differences come in units of full scale, and multiplying by 32,768 turns them into 16-bit
    // steps. One step of an 8-bit source is 256 of those, so its limit of 64 is a quarter of a
    // source step.
    EXPECT_LE(d.max * 32768.0, c.bits == 8 ? 64.0 : 2.0);
    EXPECT_LE(d.rms * 32768.0, c.bits == 8 ? 16.0 : 0.5);
  }
}

TEST_F(WavReaderSox, SameRateConvertsBitDepthLikeSox) {
  const SoxCase cases[] = {
      {44100, 2, 16, "signed-integer"}, {44100, 1, 8, "unsigned-integer"}, {44100, 1, 24, "signed-integer"},
      {44100, 2, 32, "signed-integer"}, {44100, 2, 32, "floating-point"},
  };
  for (const SoxCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    std::string path = MakeSoxFile(m_dir, c);
    std::vector<int16_t> expected = SoxReference(m_dir.Path(), path);
    WavReader reader;
    ASSERT_EQ(reader.Open(path.c_str()), kWavOk);
    EXPECT_EQ(reader.GetClientFrames(), reader.GetFileFrames());
    std::vector<int16_t> got = ReadAll(reader, 1000);
    ASSERT_EQ(got.size(), expected.size());
    // Rounding may differ by one step.
    EXPECT_LE(Compare(got, expected).max * 32768.0, 1.0);
    // A 16-bit source at the same rate needs neither resampling nor rounding, so every sample must
    // come through unchanged.
    if (c.bits == 16) {
      EXPECT_EQ(got, expected);
    }
  }
}

TEST_F(WavReaderSox, ChunkSizesSeekAndMemoryGiveTheSameFrames) {
  const SoxCase cases[] = {{22050, 2, 16, "signed-integer"}, {48000, 1, 24, "signed-integer"}};
  for (const SoxCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    std::string path = MakeSoxFile(m_dir, c);
    WavReader reader;
    ASSERT_EQ(reader.Open(path.c_str()), kWavOk);
    // Over a million frames is far more than the roughly 17,640 the sound has after conversion, so
    // one read can take it all. This result is the yardstick for the other ways of reading.
    std::vector<int16_t> whole = ReadAll(reader, 1 << 20);
    // Both sources need rate conversion, so small and uneven chunks show whether the converter
    // carries its state correctly from one read to the next.
    for (uint32_t chunk : {1u, 7u, 1000u, 8192u}) {
      SCOPED_TRACE(chunk);
      // The previous pass left the reader at its end. Matching the yardstick again also shows that
      // nothing of that pass lingers after the rewind.
      ASSERT_EQ(reader.SeekToStart(), kWavOk);
      EXPECT_EQ(ReadAll(reader, chunk), whole);
    }
    // A rewind in the middle starts again from the first frame.
    ASSERT_EQ(reader.SeekToStart(), kWavOk);
    std::vector<int16_t> part(3000 * c.channels);
    uint32_t n = 0;
    ASSERT_EQ(reader.Read(part.data(), 3000, &n), kWavOk);
    ASSERT_EQ(n, 3000u);
    ASSERT_EQ(reader.SeekToStart(), kWavOk);
    EXPECT_EQ(ReadAll(reader, 4096), whole);

    // Declared before the reader that uses it, so the bytes outlive that reader.
    std::vector<uint8_t> image = ReadFile(path);
    WavReader memory;
    ASSERT_EQ(memory.OpenMemory(image.data(), image.size()), kWavOk);
    EXPECT_EQ(ReadAll(memory, 4096), whole);
  }
}

TEST_F(WavReaderSox, RefusesMoreThanTwoChannelsAndOtherEncodings) {
  std::string six = m_dir / "six.wav";
  ASSERT_TRUE(Sox("-r 44100 -c 6 -n -b 16 " + Quote(six) + " synth 0.1 sine 440"));
  std::string three = m_dir / "three.wav";
  ASSERT_TRUE(Sox("-r 22050 -c 3 -n -b 24 " + Quote(three) + " synth 0.1 sine 440"));
  std::string ulaw = m_dir / "ulaw.wav";
  ASSERT_TRUE(Sox("-r 8000 -c 1 -n -e u-law " + Quote(ulaw) + " synth 0.1 sine 440"));
  WavReader reader;
  EXPECT_EQ(reader.Open(six.c_str()), kWavErrChannels);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.Open(three.c_str()), kWavErrChannels);
  EXPECT_EQ(reader.Open(ulaw.c_str()), kWavErrFormat);
  EXPECT_EQ(reader.Open((m_dir / "missing.wav").c_str()), kWavErrOpen);
  // Every open above failed, so the reader must refuse to read or rewind, and must set the frame
  // count to zero rather than leave the 99.
  int16_t buffer[16];
  uint32_t n = 99;
  EXPECT_EQ(reader.Read(buffer, 8, &n), kWavErrNotOpen);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(reader.SeekToStart(), kWavErrNotOpen);
}

// Filler bytes for tests that look only at the header. They step by 7 and wrap at 256: 0, 7, 14
// and so on to 252, then 3.
std::vector<uint8_t> Ramp(size_t bytes) {
  std::vector<uint8_t> v(bytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = (uint8_t)(i * 7);
  return v;
}

TEST(WavReaderHeader, RefusesHeadersThatLie) {
  struct Case {
    const char* what;
    WavLayout layout;
    size_t sampleBytes;
    int32_t status;
  };
  // Starts from an honest header and applies the change, so that a case departs from it only in
  // the fields it names.
  auto with = [](auto change) {
    WavLayout l;
    change(l);
    return l;
  };
  // The sample sizes keep a case from failing for a second reason. Three 16-bit channels make
  // 6-byte frames and the false frame size is 3, so both use 402 bytes, which divides evenly by
  // either; 400 would not.
  const Case cases[] = {
      {"honest", WavLayout{}, 400, kWavOk},
      {"RIFF size beyond the file", with([](WavLayout& l) { l.riffSize = 4 + 8 + 16 + 8 + 400 + 2; }), 400,
       kWavErrSize},
      {"data size beyond the file", with([](WavLayout& l) { l.dataSize = 402; }), 400, kWavErrSize},
      {"data size of 4 GiB", with([](WavLayout& l) { l.dataSize = 0xFFFFFFFF; }), 400, kWavErrSize},
      {"RIFF size of 4 GiB", with([](WavLayout& l) { l.riffSize = 0xFFFFFFFF; }), 400, kWavErrSize},
      {"RIFF size too small for its own header", with([](WavLayout& l) { l.riffSize = 2; }), 400, kWavErrSize},
      {"format chunk too short", with([](WavLayout& l) { l.fmtSize = 14; }), 400, kWavErrSize},
      {"frame size unlike channels and bits", with([](WavLayout& l) { l.blockAlign = 3; }), 402, kWavErrSize},
      {"data not whole frames", WavLayout{}, 401, kWavErrSize},
      {"no channels", with([](WavLayout& l) { l.channels = 0; }), 400, kWavErrChannels},
      {"three channels", with([](WavLayout& l) { l.channels = 3; }), 402, kWavErrChannels},
      {"ADPCM", with([](WavLayout& l) { l.tag = 2; }), 400, kWavErrFormat},
      {"12-bit", with([](WavLayout& l) { l.bits = 12; }), 400, kWavErrFormat},
      {"64-bit float", with([](WavLayout& l) {
         // With both fields set, BuildWav works out a frame size of 8 and 400 bytes make 50 whole
         // frames, which leaves the sample width as the only ground for refusal.
         l.tag = 3;
         l.bits = 64;
       }),
       400, kWavErrFormat},
      {"16-bit float", with([](WavLayout& l) { l.tag = 3; }), 400, kWavErrFormat},
      {"rate 0", with([](WavLayout& l) { l.rate = 0; }), 400, kWavErrFormat},
      {"rate above the range", with([](WavLayout& l) { l.rate = 1000000; }), 400, kWavErrFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = BuildWav(c.layout, Ramp(c.sampleBytes));
    WavReader reader;
    EXPECT_EQ(reader.OpenMemory(image.data(), image.size()), c.status);
    EXPECT_EQ(reader.IsOpen(), c.status == kWavOk);
  }
}

TEST(WavReaderHeader, RefusesBrokenRiffStructure) {
  std::vector<uint8_t> good = BuildWav(WavLayout{}, Ramp(40));
  WavReader reader;
  ASSERT_EQ(reader.OpenMemory(good.data(), good.size()), kWavOk);
  std::vector<uint8_t> rifx = good;
  rifx[3] = 'X';
  EXPECT_EQ(reader.OpenMemory(rifx.data(), rifx.size()), kWavErrNotWave);
  // Eight bytes end right after the RIFF size, before the WAVE tag.
  EXPECT_EQ(reader.OpenMemory(good.data(), 8), kWavErrNotWave);
  EXPECT_EQ(reader.OpenMemory(nullptr, 0), kWavErrNotWave);
  // Without its data chunk (the RIFF size shortened to match).
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  // The 36 bytes kept are the 12-byte RIFF header and the 24-byte format chunk. The size field
  // leaves out its own tag and itself, hence 28.
  noData[4] = 28;
  noData[5] = noData[6] = noData[7] = 0;
  EXPECT_EQ(reader.OpenMemory(noData.data(), noData.size()), kWavErrNotWave);
  // Two format chunks.
  std::vector<uint8_t> twice(good.begin(), good.begin() + 36);
  // Copying from byte 12 repeats the format chunk and then brings the data chunk. The RIFF size is
  // rewritten below, low byte first, so that the repeated chunk is the only thing wrong.
  twice.insert(twice.end(), good.begin() + 12, good.end());
  uint32_t riff = (uint32_t)twice.size() - 8;
  for (int i = 0; i < 4; ++i) twice[4 + i] = (uint8_t)(riff >> (8 * i));
  EXPECT_EQ(reader.OpenMemory(twice.data(), twice.size()), kWavErrNotWave);
}

TEST(WavReaderHeader, SkipsOtherChunksWithTheirPadding) {
  // fmt, an odd-sized LIST chunk with its pad byte, then data.
  std::vector<uint8_t> samples = {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12};
  std::vector<uint8_t> v;
  PutTag(v, "RIFF");
  // The WAVE tag, the format chunk, the LIST header with 5 bytes and a pad, then the data header
  // and samples: 58 in all. The pad byte counts here but not in the LIST chunk's own size.
  Put32(v, 4 + 24 + 8 + 6 + 8 + (uint32_t)samples.size());
  PutTag(v, "WAVE");
  PutTag(v, "fmt ");
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, 1);
  Put32(v, 44100);
  Put32(v, 88200);
  Put16(v, 2);
  Put16(v, 16);
  PutTag(v, "LIST");
  Put32(v, 5);
  // The chunk's content spells a data tag, which catches a reader that searches for the tag
  // instead of stepping from chunk to chunk. Forgetting the pad byte would put the next header one
  // byte off.
  v.insert(v.end(), {'d', 'a', 't', 'a', 'x', 0});
  PutTag(v, "data");
  Put32(v, (uint32_t)samples.size());
  v.insert(v.end(), samples.begin(), samples.end());
  WavReader reader;
  ASSERT_EQ(reader.OpenMemory(v.data(), v.size()), kWavOk);
  EXPECT_EQ(reader.GetFileFrames(), 4u);
  EXPECT_EQ(ReadAll(reader, 16), (std::vector<int16_t>{1, 32767, -32768, 0x1234}));
}

TEST(WavReaderHeader, ExtensibleFormatNeedsAKnownSubFormat) {
  // A 16-bit mono extensible header as sox writes for wide samples.
  auto build = [](uint8_t guidByte) {
    std::vector<uint8_t> v;
    PutTag(v, "RIFF");
    Put32(v, 4 + 48 + 8 + 4);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 40);
    Put16(v, 0xFFFE);
    Put16(v, 1);
    Put32(v, 44100);
    Put32(v, 88200);
    Put16(v, 2);
    Put16(v, 16);
    // Twenty-two more bytes follow: the valid bits, the speaker mask and a 16-byte sub-format
    // identifier, whose first two bytes are the format tag, here 1 for PCM.
    Put16(v, 22);
    Put16(v, 16);
    Put32(v, 4);
    Put16(v, 1);
    const uint8_t suffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    v.insert(v.end(), suffix, suffix + 14);
    // The value 0x71 leaves the identifier as it was, while 0x72 spoils its last byte. The tag in
    // front still says PCM, so the reader must check the rest of the identifier as well.
    v[v.size() - 1] = guidByte;
    PutTag(v, "data");
    Put32(v, 4);
    v.insert(v.end(), {0x10, 0x00, 0xF0, 0xFF});
    return v;
  };
  WavReader reader;
  std::vector<uint8_t> good = build(0x71);
  ASSERT_EQ(reader.OpenMemory(good.data(), good.size()), kWavOk);
  EXPECT_EQ(ReadAll(reader, 4), (std::vector<int16_t>{16, -16}));
  std::vector<uint8_t> bad = build(0x72);
  EXPECT_EQ(reader.OpenMemory(bad.data(), bad.size()), kWavErrFormat);
}

TEST(WavReaderHeader, EightBitAndFloatSamplesMapToSixteenBits) {
  WavLayout eight;
  eight.bits = 8;
  // Eight-bit samples are unsigned with silence at 0x80. Each becomes its distance from 128 times
  // 256, so 0xFF gives 127 * 256 = 32512, not 32767.
  std::vector<uint8_t> e = BuildWav(eight, {0x00, 0x80, 0xFF, 0x81});
  WavReader reader;
  ASSERT_EQ(reader.OpenMemory(e.data(), e.size()), kWavOk);
  EXPECT_EQ(ReadAll(reader, 8), (std::vector<int16_t>{-32768, 0, 32512, 256}));

  // Out-of-range and damaged floats are clipped or silenced.
  WavLayout flt;
  flt.tag = 3;
  flt.bits = 32;
  std::vector<uint8_t> samples;
  for (float f : {0.5f, -1.0f, 2.0f, -7.5f, 0.0f}) {
    uint32_t bits;
    // Copies the float's bit pattern, which Put32 then writes low byte first.
    std::memcpy(&bits, &f, 4);
    Put32(samples, bits);
  }
  Put32(samples, 0x7FC00000);  // NaN
  Put32(samples, 0x7F800000);  // infinity
  std::vector<uint8_t> fl = BuildWav(flt, samples);
  ASSERT_EQ(reader.OpenMemory(fl.data(), fl.size()), kWavOk);
  // In-range values scale by 32,768, so 0.5 gives 16384. Finite values out of range clip, 2.0 to
  // 32767 and -7.5 to -32768, but infinity is silenced like NaN instead of clipped.
  EXPECT_EQ(ReadAll(reader, 8), (std::vector<int16_t>{16384, -32768, 32767, -32768, 0, 0, 0}));
}

}  // namespace
