// The OpenAL voice player on OpenAL's silent device: voices, buffers and
// their refills, gains and pitch as OpenAL sees them.
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "SoundTestSupport.h"

using namespace soundtest;

namespace {

// Size in bytes of the data held by an OpenAL buffer; -1 remains if the query fails, which no
// expected size matches.
ALint BufferSize(ALuint buffer) {
  ALint size = -1;
  alGetBufferi(buffer, AL_SIZE, &size);
  return size;
}

TEST_F(AudioTest, InitializedPlayerHasSixteenVoicesWithSourcesAndBuffers) {
  // A second initialisation changes nothing.
  ALuint first = Player()->GetVoice(0).m_nSource;
  ASSERT_EQ(m_pAudio->Initialize(false, false, true), ZYM_OK);
  EXPECT_EQ(Player()->GetVoice(0).m_nSource, first);
  ASSERT_EQ(Player()->GetVoiceCount(), 16u);
  for (uint32_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const OpenALPlayer_Mac::OALVoice& v = Player()->GetVoice(i);
    EXPECT_TRUE(alIsSource(v.m_nSource));
    for (ALuint b : v.m_nBuffers) EXPECT_TRUE(alIsBuffer(b));
    EXPECT_FALSE(v.m_bActive);
    EXPECT_EQ(SourceFloat(i, AL_PITCH), 1.0f);
  }
}

// Playing multiplies the instance's volume by the effects volume, 0.5 * 0.8 = 0.4, but each later
// pass sets the category's gain alone. Category changes therefore wait for the next Update, and
// the instance's share is heard only until the first one.
TEST_F(AudioTest, StartGainFollowsTheInstanceThenTheCategory) {
  Make("Gain", 1.0);
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Gain");
  s->SetVolume(0.5f);
  m_pAudio->SetVolumeSfx(0.8f);
  ASSERT_EQ(s->Play(), ZYM_OK);
  int voice = VoiceOf(s);
  // Voice 0 is the one music plays on, so an effect must land on 1 or above.
  ASSERT_GE(voice, 1);
  EXPECT_FLOAT_EQ(SourceFloat(voice, AL_GAIN), 0.4f);
  EXPECT_FLOAT_EQ(Player()->GetVoice(voice).m_fGain, 0.4f);
  // From the first pass on the voice plays at its category's gain.
  m_pAudio->Update(0);
  EXPECT_FLOAT_EQ(SourceFloat(voice, AL_GAIN), 0.8f);
  m_pAudio->SetVolumeGameSfx(0.25f);
  EXPECT_FLOAT_EQ(SourceFloat(voice, AL_GAIN), 0.8f);
  m_pAudio->Update(0);
  EXPECT_FLOAT_EQ(SourceFloat(voice, AL_GAIN), 0.25f);
  // A volume above 1 starts at full gain at most.
  ZymPtr<SoundInstance> loud = m_pAudio->CreateSound("Gain");
  loud->SetVolume(3.0f);
  m_pAudio->SetVolumeSfx(1.0f);
  ASSERT_EQ(loud->Play(), ZYM_OK);
  EXPECT_FLOAT_EQ(SourceFloat(VoiceOf(loud), AL_GAIN), 1.0f);
}

// Music uses voice 0, and its volume setter, too, takes effect through Update rather than at once.
TEST_F(AudioTest, MusicGainChangesOnTheNextPass) {
  Make("Theme", 1.0);
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Theme");
  ASSERT_EQ(s->Play(kAudioCategory_Music), ZYM_OK);
  m_pAudio->Update(0);
  EXPECT_FLOAT_EQ(SourceFloat(0, AL_GAIN), 1.0f);
  m_pAudio->SetVolumeMusic(0.3f);
  m_pAudio->Update(0);
  EXPECT_FLOAT_EQ(SourceFloat(0, AL_GAIN), 0.3f);
}

// Unlike volume, a pitch change reaches the source at once, without an Update. The instance keeps
// the value it was given while the source gets it limited to 0 to 2: 3.0 is stored as 3.0 but
// plays at 2.0, and -1.0 plays at 0.
TEST_F(AudioTest, PitchReachesEffectVoicesClampedButNotMusic) {
  Make("Pitch", 1.0);
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Pitch");
  s->SetPitch(0.5f);
  ASSERT_EQ(s->Play(), ZYM_OK);
  int voice = VoiceOf(s);
  ASSERT_GE(voice, 1);
  // Every sound starts at pitch 1.
  EXPECT_EQ(SourceFloat(voice, AL_PITCH), 1.0f);
  s->SetPitch(3.0f);
  EXPECT_EQ(s->GetPitch(), 3.0f);
  EXPECT_EQ(SourceFloat(voice, AL_PITCH), 2.0f);
  s->SetPitch(0.75f);
  EXPECT_EQ(SourceFloat(voice, AL_PITCH), 0.75f);
  s->SetPitch(-1.0f);
  EXPECT_EQ(SourceFloat(voice, AL_PITCH), 0.0f);
  // Volume and pan of a playing sound do not reach it.
  m_pAudio->Update(0);
  s->SetVolume(0.1f);
  s->SetPan(-1.0f);
  EXPECT_EQ(SourceFloat(voice, AL_GAIN), 1.0f);

  ZymPtr<SoundInstance> music = m_pAudio->CreateSound("Pitch");
  ASSERT_EQ(music->Play(kAudioCategory_Music), ZYM_OK);
  music->SetPitch(1.5f);
  EXPECT_EQ(SourceFloat(0, AL_PITCH), 1.0f);
  // A sound played again on a re-pitched voice starts at pitch 1.
  ASSERT_EQ(s->Stop(), ZYM_OK);
  ZymPtr<SoundInstance> next = m_pAudio->CreateSound("Pitch");
  ASSERT_EQ(next->Play(), ZYM_OK);
  // The same voice must be reused here, or the pitch check below would not show that the old 0.0
  // was reset.
  EXPECT_EQ(VoiceOf(next), voice);
  EXPECT_EQ(SourceFloat(voice, AL_PITCH), 1.0f);
}

TEST_F(AudioTest, OneBufferIsFilledPerPassUpToThree) {
  Make("Stream", 2.0);
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Stream");
  ASSERT_EQ(s->Play(), ZYM_OK);
  int voice = VoiceOf(s);
  const OpenALPlayer_Mac::OALVoice& v = Player()->GetVoice(voice);
  EXPECT_EQ(v.m_nCurrentBuffer, 0u);
  EXPECT_EQ(v.m_nFormat, AL_FORMAT_MONO16);
  EXPECT_EQ(v.m_nSampleRate, 44100u);
  // Play queues nothing itself; each pass fills one buffer and steps the index round the ring of
  // three: 1, 2, then back to 0.
  for (ALint pass = 1; pass <= 3; ++pass) {
    m_pAudio->Update(0);
    EXPECT_EQ(SourceInt(voice, AL_BUFFERS_QUEUED), pass);
    EXPECT_EQ(v.m_nCurrentBuffer, (uint32_t)pass % 3);
  }
  EXPECT_EQ(SourceState(voice), AL_PLAYING);
  // A full mono block: 16,384 frames of two bytes.
  EXPECT_EQ(BufferSize(v.m_nBuffers[0]), 32768);
  // The passes follow each other far faster than the 0.37 s one buffer lasts, so none has been
  // played out and a fourth pass finds no free buffer.
  m_pAudio->Update(0);
  EXPECT_EQ(SourceInt(voice, AL_BUFFERS_QUEUED), 3);
  EXPECT_EQ(v.m_nCurrentBuffer, 0u);
  // Stopping takes every buffer off the source.
  ASSERT_EQ(s->Stop(), ZYM_OK);
  EXPECT_EQ(SourceInt(voice, AL_BUFFERS_QUEUED), 0);
}

// Sizes are frames * channels * 2 bytes, raised to 4096 if smaller. 500 mono frames give 1000
// bytes and 1000 stereo frames 4000, so both are padded; 2000 stereo frames give 8000 and stay as
// they are.
TEST_F(AudioTest, ShortSoundsArePaddedToFourKilobytes) {
  struct Case {
    const char* name;
    uint32_t channels;
    uint32_t frames;
    ALint bytes;
    ALenum format;
  };
  const Case cases[] = {
      {"TinyMono", 1, 500, 4096, AL_FORMAT_MONO16},
      {"TinyStereo", 2, 1000, 4096, AL_FORMAT_STEREO16},
      {"SmallStereo", 2, 2000, 8000, AL_FORMAT_STEREO16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frames are passed as seconds, which the sound maker multiplies by the rate and rounds,
    // giving back the exact count.
    Make(c.name, c.frames / 44100.0, 44100, c.channels);
    ZymPtr<SoundInstance> s = m_pAudio->CreateSound(c.name);
    ASSERT_EQ(s->Play(), ZYM_OK);
    int voice = VoiceOf(s);
    ASSERT_GE(voice, 1);
    EXPECT_EQ(Player()->GetVoice(voice).m_nFormat, c.format);
    m_pAudio->Update(0);
    EXPECT_EQ(BufferSize(Player()->GetVoice(voice).m_nBuffers[0]), c.bytes);
    // Letting the sound play out also frees its voice before the next case begins.
    EXPECT_TRUE(PumpUntil([&] { return !s->IsPlaying(); }));
  }
}

// The instance's playing state is separate from the source's: an underrun stops the source, yet
// the sound counts as playing because its three-second file has data left. The next pass must
// refill the queue and restart the source.
TEST_F(AudioTest, SourceThatRanDryStartsAgain) {
  Make("Dry", 3.0);
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Dry");
  ASSERT_EQ(s->Play(), ZYM_OK);
  int voice = VoiceOf(s);
  m_pAudio->Update(0);
  ASSERT_EQ(SourceState(voice), AL_PLAYING);
  // One buffer holds 0.37 s; without passes the queue runs dry.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(SourceState(voice), AL_STOPPED);
  EXPECT_TRUE(s->IsPlaying());
  m_pAudio->Update(0);
  EXPECT_EQ(SourceState(voice), AL_PLAYING);
  EXPECT_TRUE(s->IsPlaying());
  // One, not two: the played buffer has been taken off the queue before the new one was added.
  EXPECT_EQ(SourceInt(voice, AL_BUFFERS_QUEUED), 1);
}

// Looping restarts a file at its end, and a file without samples is at its end from the start. The
// first pass must therefore end the sound and free its voice instead of rewinding again and again.
TEST_F(AudioTest, EmptyLoopingFileDoesNotPlayForEver) {
  std::string path = SoundPath("Empty");
  // The layout is the default one and the sample list is empty, so the file has a header but no
  // audio.
  wavtest::WriteFile(path, wavtest::BuildWav(wavtest::WavLayout{}, {}));
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Empty");
  s->SetLooping(true);
  ASSERT_EQ(s->Play(), ZYM_OK);
  // Play itself still succeeds; the lack of data shows only when a pass tries to fill a buffer.
  ASSERT_TRUE(s->IsPlaying());
  m_pAudio->Update(0);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(ActiveVoices(), 0u);
}

}  // namespace
