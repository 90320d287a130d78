// Voice: the results of GetVoice (0 delivered, 2 not recording, 3 nothing
// captured yet, 4 buffer too small) with test PCM standing in for a capture
// device, our codec's round trip measured as signal-to-noise against the
// original, voice carried to another client as a packet, and the decoder's
// refusal of damaged data.
#include <cmath>
#include <gtest/gtest.h>

#include "SteamTestSupport.h"
#include "steam/SteamVoiceCodec.h"

using namespace steamtest;

namespace {

class SteamVoiceTest : public ::testing::Test, public HubFixture {};

// A spoken-like test signal: two tones under a slow swell.
std::vector<int16_t> TestPcm(size_t n) {
  std::vector<int16_t> pcm(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = (double)i / SteamVoiceCodec::kSampleRate;
    // The swell peaks at 0.9 and the tones together at no more than 0.9, so samples stay within
    // 0.81 * 20000 = 16200 and fit int16_t without clipping.
    const double v = (0.5 + 0.4 * std::sin(2 * M_PI * 3 * t)) *
                     (0.6 * std::sin(2 * M_PI * 220 * t) + 0.3 * std::sin(2 * M_PI * 1375 * t));
    pcm[i] = (int16_t)std::lround(v * 20000);
  }
  return pcm;
}

// Ten times the logarithm of signal energy over error energy: 20 dB means the error holds a
// hundredth of the signal's energy. got must be at least as long as ref, since ref's length drives
// the loop.
double SnrDb(const std::vector<int16_t>& ref, const std::vector<int16_t>& got) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    signal += (double)ref[i] * ref[i];
    noise += ((double)ref[i] - got[i]) * ((double)ref[i] - got[i]);
  }
  // An exact copy has zero noise; the floor of 1.0 keeps the division finite.
  return 10 * std::log10(signal / std::max(noise, 1.0));
}

std::vector<int16_t> Decode(SteamContext& c, const std::vector<uint8_t>& packed) {
  uint32_t need = 0;
  // The first call passes no buffer and is expected to fail, but reports in need how many bytes
  // the second call must provide.
  EXPECT_EQ(c.DecompressVoice(packed.data(), (uint32_t)packed.size(), nullptr, 0, &need), k_EVoiceResultBufferTooSmall);
  std::vector<uint8_t> bytes(need);
  uint32_t got = 0;
  EXPECT_EQ(c.DecompressVoice(packed.data(), (uint32_t)packed.size(), bytes.data(), need, &got), k_EVoiceResultOK);
  std::vector<int16_t> pcm(got / 2);
  // Samples are put together low byte first, whatever the machine's order: bytes 0x34 0x12 become
  // 0x1234.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = (int16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return pcm;
}

}  // namespace

TEST_F(SteamVoiceTest, ResultsFollowTheRecording) {
  auto a = Client(*hub, "alice");
  std::vector<uint8_t> buffer(2048);
  // A value other than 0, so the check below proves that GetVoice wrote the zero itself.
  uint32_t written = 99;
  EXPECT_EQ(a->GetVoice(true, buffer.data(), 2048, &written, false, nullptr, 0, nullptr), k_EVoiceResultNotRecording);
  EXPECT_EQ(written, 0u);
  a->StartVoiceRecording();
  EXPECT_EQ(a->GetVoice(true, buffer.data(), 2048, &written, false, nullptr, 0, nullptr), k_EVoiceResultNoData);

  const std::vector<int16_t> pcm = TestPcm(11025);
  a->SetVoiceTestInput(pcm);
  // 11025 samples pack into about 5.5 KB: 2048 bytes are too few.
  EXPECT_EQ(a->GetVoice(true, buffer.data(), 2048, &written, false, nullptr, 0, nullptr), k_EVoiceResultBufferTooSmall);
  // The refused call reports the size it needs and keeps the captured voice, so the call with the
  // enlarged buffer still gets all of it.
  EXPECT_GT(written, 2048u);
  buffer.resize(written);
  ASSERT_EQ(a->GetVoice(true, buffer.data(), written, &written, false, nullptr, 0, nullptr), k_EVoiceResultOK);
  // The PCM is 22050 bytes, so the packed form must stay under 7350.
  EXPECT_LT(written, pcm.size() * 2 / 3);  // compressed
  const std::vector<int16_t> decoded = Decode(*a, std::vector<uint8_t>(buffer.begin(), buffer.begin() + written));
  ASSERT_EQ(decoded.size(), pcm.size());
  EXPECT_GT(SnrDb(pcm, decoded), 20.0);
  // The successful call took the captured voice, so recording goes on with nothing left to
  // deliver.
  EXPECT_EQ(a->GetVoice(true, buffer.data(), written, &written, false, nullptr, 0, nullptr), k_EVoiceResultNoData);
  a->StopVoiceRecording();
  EXPECT_EQ(a->GetVoice(true, buffer.data(), 2048, &written, false, nullptr, 0, nullptr), k_EVoiceResultNotRecording);
}

TEST_F(SteamVoiceTest, VoiceTravelsAsAPacket) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  // Bob accepts before anything is sent, so the test has no session request to answer.
  b->AcceptP2PSessionWithUser(a->GetSteamID());
  const std::vector<int16_t> pcm = TestPcm(4000);
  // Here the input is set before recording starts, the other way round from the test above; it
  // must be delivered all the same.
  a->SetVoiceTestInput(pcm);
  a->StartVoiceRecording();
  std::vector<uint8_t> buffer(8192);
  uint32_t written = 0;
  ASSERT_EQ(a->GetVoice(true, buffer.data(), 8192, &written, false, nullptr, 0, nullptr), k_EVoiceResultOK);
  ASSERT_TRUE(a->SendP2PPacket(b->GetSteamID(), buffer.data(), written, k_EP2PSendReliable, 0));
  uint32_t size = 0;
  // The condition also fills in size, which then sizes the buffer for the read.
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return b->IsP2PPacketAvailable(&size, 0); }));
  std::vector<uint8_t> got(size);
  uint64_t from;
  ASSERT_TRUE(b->ReadP2PPacket(got.data(), size, &size, &from, 0));
  EXPECT_GT(SnrDb(pcm, Decode(*b, got)), 20.0);
}

TEST_F(SteamVoiceTest, DamagedVoiceIsRefused) {
  auto a = Client(*hub, "alice");
  std::vector<uint8_t> packed;
  const std::vector<int16_t> pcm = TestPcm(100);
  SteamVoiceCodec::Encode(pcm.data(), pcm.size(), &packed);
  std::vector<uint8_t> out(4096);
  uint32_t written = 0;
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  };
  // Each copy differs from the good packet in one field. Bytes 0 and 1 hold the sample count, so
  // clearing both claims no samples, while 0xFF in byte 0 claims more than the 100 that follow.
  // Byte 4 holds the step index.
  std::vector<uint8_t> zeroCount = packed, badIndex = packed, longCount = packed;
  zeroCount[0] = zeroCount[1] = 0;
  badIndex[4] = 89;
  longCount[0] = 0xFF;
  const std::vector<Case> cases = {{"empty", {}},
                                   {"cut short", std::vector<uint8_t>(packed.begin(), packed.end() - 1)},
                                   {"header cut", std::vector<uint8_t>(packed.begin(), packed.begin() + 3)},
                                   {"no samples", zeroCount},
                                   {"step index out of range", badIndex},
                                   {"count past the end", longCount}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(a->DecompressVoice(k.data.data(), (uint32_t)k.data.size(), out.data(), 4096, &written),
              k_EVoiceResultDataCorrupted);
  }
  // The untouched packet still decodes with the same client and buffer, so the refusals above come
  // from the damage alone. Its 100 samples of two bytes each make 200.
  EXPECT_EQ(a->DecompressVoice(packed.data(), (uint32_t)packed.size(), out.data(), 4096, &written), k_EVoiceResultOK);
  EXPECT_EQ(written, 200u);
}
