// The voice stream player on OpenAL's silent device, through the audio
// manager's context: samples queued on a stream's own source, which plays,
// a bounded queue, and streams past the last refused.
#include <gtest/gtest.h>
#include <vector>

#include "SoundTestSupport.h"
#include "XSound/VoiceStreamPlayer.h"

using namespace soundtest;

namespace {

TEST_F(AudioTest, VoiceStreamsQueueOnTheirOwnSourceWithinABound) {
  VoiceStreamPlayer* pPlayer = VoiceStreamPlayer::GetInstance();
  const std::vector<int16_t> samples(4000, 1200);
  const uint64_t accepted = pPlayer->GetAcceptedSamples(2);
  const uint64_t dropped = pPlayer->GetDroppedSamples(2);
  ASSERT_TRUE(pPlayer->Queue(2, samples.data(), (uint32_t)samples.size(), 11025));
  EXPECT_EQ(pPlayer->GetAcceptedSamples(2), accepted + samples.size());
  // The stream's source is none of the sixteen voices' and it plays.
  ALint state = 0;
  ALuint source = 0;
  for (ALuint s = 1; s < 256 && source == 0; ++s) {
    if (!alIsSource(s)) continue;
    bool voice = false;
    for (uint32_t i = 0; i < Player()->GetVoiceCount(); ++i) voice |= Player()->GetVoice(i).m_nSource == s;
    if (!voice) source = s;
  }
  ASSERT_NE(source, 0u);
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);
  // Filling the queue faster than it plays: past the bound samples drop.
  uint32_t refused = 0;
  for (uint32_t i = 0; i < VoiceStreamPlayer::kMaxQueuedBuffers + 4; ++i)
    if (!pPlayer->Queue(2, samples.data(), (uint32_t)samples.size(), 11025)) ++refused;
  EXPECT_GE(refused, 1u);
  EXPECT_EQ(pPlayer->GetDroppedSamples(2), dropped + (uint64_t)refused * samples.size());
  EXPECT_FALSE(pPlayer->Queue(VoiceStreamPlayer::kMaxStreams, samples.data(), (uint32_t)samples.size(), 11025));
}

}  // namespace
