// The audio manager and sound instances: naming sounds, the empty bank and
// music operations, volumes, and the life of an instance from play to
// stop, including sounds that cannot start.
#include <chrono>
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "XBase/Vezed.h"
#include "XSound/SoundPlayerMan.h"
#include "XSound/XAudioMan.h"

using namespace soundtest;

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed wall time on the steady clock, which clock changes cannot move backwards, so it can
// serve as a lower bound on how long a sound played.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A taken slot means that the sound player manager holds a reference to a playing instance. The
// tests pair this with the reference count: one slot and a count of 2 while a sound plays, no slot
// and a count of 1 once it has ended.
uint32_t TakenSlots() {
  uint32_t n = 0;
  for (uint32_t i = 0; i < SoundPlayerMan::kSlotCount; ++i) n += SoundPlayerMan::GetInstance()->GetSlot(i) ? 1 : 0;
  return n;
}

TEST(XAudioMan, IsTheSingletonOfItsClass) {
  StartSoundUnit();
  IXAudioManager* pAudio = ZymGetAudioManager();
  ASSERT_NE(pAudio, nullptr);
  EXPECT_EQ(ZymGetAudioManager(), pAudio);
  EXPECT_EQ(pAudio->GetClass(), &XAudioMan::c_class);
  void* pv = nullptr;
  // QueryInterface hands out a counted reference, which the Release below gives back. Without
  // that, the shared manager's count would stay one too high for the rest of the program.
  ASSERT_EQ(pAudio->QueryInterface(IID_IXAudioManager, &pv), ZYM_OK);
  EXPECT_EQ(pv, static_cast<void*>(pAudio));
  pAudio->Release();
  // Creation by class hands out the same object.
  EXPECT_EQ(ZymInternalCreateInstance(CLSID_XAudioMan), static_cast<IUnknown*>(pAudio));
}

TEST(XAudioMan, BankAndEnvironmentOperationsAnswerZero) {
  StartSoundUnit();
  IXAudioManager* pAudio = ZymGetAudioManager();
  uint8_t data[8] = {};
  // Both forms of LoadBank, by name and by memory block, answer bank number 0, the same number
  // GetSoundBankID gives below.
  EXPECT_EQ(pAudio->LoadBank("Misc", true, data, 8), 0u);
  EXPECT_EQ(pAudio->LoadBank(data, 8, data, 8, false), 0u);
  EXPECT_EQ(pAudio->UnloadBank(3), ZYM_OK);
  EXPECT_EQ(pAudio->UnloadAllBanks(), ZYM_OK);
  EXPECT_EQ(pAudio->GetSoundBankID("Misc"), 0u);
  EXPECT_EQ(pAudio->Stop(), ZYM_OK);
  EXPECT_EQ(pAudio->Pause(), ZYM_OK);
  EXPECT_EQ(pAudio->Resume(), ZYM_OK);
  // The numeric second argument selects the overloads that take a number in place of a sound name.
  // They report success, yet the voice count at the end of the test must still be 0.
  EXPECT_EQ(pAudio->AutoPlaySound(4, 18u), ZYM_OK);
  EXPECT_EQ(pAudio->AutoPlaySound(4, 18u, 0.5f, 0.5f), ZYM_OK);
  EXPECT_EQ(pAudio->AutoPlaySound(1u, 2u, 3u), ZYM_OK);
  EXPECT_EQ(pAudio->SetEnvType(kSoundEnvironment_None), ZYM_OK);
  EXPECT_EQ(pAudio->SetEnvParams(1.0f, 2.0f), ZYM_OK);
  EXPECT_EQ(pAudio->SetEnvVolume(0.5f), ZYM_OK);
  EXPECT_EQ(pAudio->SetPauseMenuState(true), ZYM_OK);
  // These three return nothing that is checked here; the test only asks that the calls come back
  // and start no voice.
  pAudio->SetMaxSoundChannels(4);
  pAudio->SetGlobalPitchAdjust(0.25f);
  pAudio->ForgetPausedSounds();
  // Sounds by bank and name are never made here.
  EXPECT_FALSE(pAudio->CreateSound(0, "Hit"));
  EXPECT_FALSE(pAudio->CreatePlaySound(0, "Hit"));
  EXPECT_EQ(ActiveVoices(), 0u);
}

TEST(XAudioMan, SoundResourcesAndNewInstances) {
  StartSoundUnit();
  IXAudioManager* pAudio = ZymGetAudioManager();
  // The bank number does not show in the result: 7 gives the same bank name that CreateSound's
  // instance carries further down.
  SoundResource r = pAudio->GetSoundResource(7, "Hit");
  EXPECT_STREQ(r.m_szBankName, "dorvo_bank");
  EXPECT_STREQ(r.m_szSoundName, "Hit");
  // A name longer than 63 characters is cut to fit its field.
  std::string longName(100, 'x');
  // Building a std::string from the field also checks its terminator: 100 characters go in, and 63
  // must come back with the closing zero right after them.
  SoundResource cut = pAudio->GetSoundResource(0, longName.c_str());
  EXPECT_EQ(std::string(cut.m_szSoundName), std::string(63, 'x'));

  // No sound file has been made for this test, and the instance is created all the same. The file
  // matters only at Play, as the missing-file test shows.
  ZymPtr<SoundInstance> s = pAudio->CreateSound("Hit");
  ASSERT_TRUE(s);
  // The smart pointer holds the sole reference, so the manager keeps none for a sound that has not
  // been played.
  EXPECT_EQ(s->GetRefCount(), 1u);
  EXPECT_EQ(s->GetVolume(), 1.0f);
  EXPECT_EQ(s->GetPitch(), 0.0f);
  EXPECT_EQ(s->GetPan(), 0.0f);
  EXPECT_EQ(s->GetFlags(), 0u);
  EXPECT_STREQ(s->GetResource().m_szBankName, "dorvo_bank");
  EXPECT_STREQ(s->GetResource().m_szSoundName, "Hit");
  EXPECT_NE(SoundInstance::m_pSoundPlayer, nullptr);
  EXPECT_EQ(SoundInstance::m_pSoundPlayer, SoundPlayerMan::GetInstance());

  // A resource made by the caller keeps its own bank name instead of getting the fixed one that
  // GetSoundResource fills in.
  SoundResource other = SoundResource::Make("bank", "Other");
  ZymPtr<SoundInstance> t = pAudio->CreateSoundInstance(&other);
  ASSERT_TRUE(t);
  EXPECT_STREQ(t->GetResource().m_szBankName, "bank");
  EXPECT_STREQ(t->GetResource().m_szSoundName, "Other");
  EXPECT_EQ(t->GetVolume(), 1.0f);
}

TEST(XAudioMan, VolumesAreTheCategoryGains) {
  StartSoundUnit();
  IXAudioManager* pAudio = ZymGetAudioManager();
  ASSERT_EQ(pAudio->Initialize(true, true, false), ZYM_OK);
  EXPECT_EQ(pAudio->GetVolumeMusic(), 1.0f);
  EXPECT_EQ(pAudio->GetVolumeSfx(), 1.0f);
  EXPECT_EQ(pAudio->GetVolumeFrontEnd(), 1.0f);
  // One call sets two gains, front end and game effects, and leaves music alone. The values used
  // here are exact in binary, so comparing floats with EXPECT_EQ is sound.
  EXPECT_EQ(pAudio->SetVolumeSfx(0.5f), ZYM_OK);
  EXPECT_EQ(pAudio->GetVolumeSfx(), 0.5f);
  EXPECT_EQ(pAudio->GetVolumeFrontEnd(), 0.5f);
  EXPECT_EQ(pAudio->GetVolumeGameSfx(), 0.5f);
  EXPECT_EQ(pAudio->GetVolumeMusic(), 1.0f);
  // Sets the game effects alone. GetVolumeSfx follows that gain and not the front end's: it now
  // reads 0 while the front end stays at 0.5.
  EXPECT_EQ(pAudio->SetVolumeGameSfx(0.0f), ZYM_OK);
  EXPECT_EQ(pAudio->GetVolumeGameSfx(), 0.0f);
  EXPECT_EQ(pAudio->GetVolumeSfx(), 0.0f);
  EXPECT_EQ(pAudio->GetVolumeFrontEnd(), 0.5f);
  // Stored as given, without clamping.
  EXPECT_EQ(pAudio->SetVolumeMusic(1.75f), ZYM_OK);
  EXPECT_EQ(pAudio->GetVolumeMusic(), 1.75f);
  EXPECT_EQ(Player()->GetCategoryGain(kAudioCategory_Music), 1.75f);
  // The manager is shared by the tests of one process, so the gains go back to 1, the value that
  // the first checks of this test expect to find.
  pAudio->SetVolumeMusic(1.0f);
  pAudio->SetVolumeSfx(1.0f);
}

TEST(XAudioMan, CleanupLogsItsLine) {
  StartSoundUnit();
  IXAudioManager* pAudio = ZymGetAudioManager();
  StdoutCapture capture;
  EXPECT_EQ(pAudio->Cleanup(), ZYM_OK);
  // Comparing the whole list, not searching it, also proves that Cleanup writes no second message
  // line.
  EXPECT_EQ(MessageLines(capture.Take()), std::vector<std::string>({"Cleaning up vUduzaZazidOro"}));
}

TEST(SoundInstance, FlagsPanAndPitchWhileIdle) {
  StartSoundUnit();
  ZymPtr<SoundInstance> s = ZymGetAudioManager()->CreateSound("Idle");
  // Pan is clamped to the range -1 to 1, so 3.0 becomes 1.0 and -2.5 becomes -1.0. Pitch and
  // volume below are stored as given, even 3.0 and -4.0.
  s->SetPan(3.0f);
  EXPECT_EQ(s->GetPan(), 1.0f);
  s->SetPan(-2.5f);
  EXPECT_EQ(s->GetPan(), -1.0f);
  s->SetPan(0.25f);
  EXPECT_EQ(s->GetPan(), 0.25f);
  s->SetPitch(3.0f);
  EXPECT_EQ(s->GetPitch(), 3.0f);
  s->SetVolume(-4.0f);
  EXPECT_EQ(s->GetVolume(), -4.0f);
  // Looping is bit 8 of the flags, value 256. With bits 0 and 11 added the word is 1 + 256 + 2048
  // = 2305, and clearing bits 8 and 0 leaves 2048, so each change touches its own bit alone.
  s->SetLooping(true);
  EXPECT_TRUE(s->GetFlag(SoundInstance::kFlagLooping));
  EXPECT_EQ(s->GetFlags(), 1u << 8);
  s->SetFlag(0, true);
  s->SetFlag(11, true);
  EXPECT_EQ(s->GetFlags(), (1u << 0) | (1u << 8) | (1u << 11));
  s->SetLooping(false);
  s->SetFlag(0, false);
  EXPECT_EQ(s->GetFlags(), 1u << 11);
  EXPECT_FALSE(s->IsPlaying());
  // Stopping an idle instance fails and changes nothing.
  EXPECT_EQ(s->Stop(), ZYM_E_FAIL);
  EXPECT_EQ(s->Pause(), ZYM_E_FAIL);
  EXPECT_EQ(s->GetFlags(), 1u << 11);
}

// EXPECT_DEATH runs its statement in a child process, so the failed assertion ends the child and
// the same instance can be used for the next check. The text is matched against what the child
// writes to standard error.
TEST(SoundInstanceDeathTest, CallerErrorsAreAssertions) {
  StartSoundUnit();
  ZymPtr<SoundInstance> s = ZymGetAudioManager()->CreateSound("Idle");
  // Index 12 is the first one refused; the flag test above sets 11, the highest valid index.
  EXPECT_DEATH(s->SetFlag(12, true), "index < kFlagCount");
  EXPECT_DEATH(s->GetFlag(12), "index < kFlagCount");
  EXPECT_DEATH(s->Set(nullptr), "pResource != nullptr");
  EXPECT_DEATH(ZymGetAudioManager()->StopSound(nullptr), "pInstance != nullptr");
  EXPECT_DEATH(ZymGetAudioManager()->UpdatePitch(nullptr), "pInstance != nullptr");
  EXPECT_DEATH(ZymGetAudioManager()->CreateSoundInstance(nullptr), "pResource != nullptr");
}

TEST_F(AudioTest, OneShotByNameOpensTheFileUnderAudioAndLogsThePath) {
  Make("Hit", 0.2);
  StdoutCapture capture;
  EXPECT_EQ(m_pAudio->PlaySound(0, "Hit", nullptr, kAudioCategory_FrontEnd), ZYM_OK);
  std::vector<std::string> lines = MessageLines(capture.Take());
  EXPECT_TRUE(HasLine(lines, SoundPath("Hit"))) << capture.Take();
  // A voice of 1 to 15 took it, in the front-end category, with no instance.
  int voice = -1;
  // If no voice is active the index stays -1, and the ASSERT_GE below ends the test before it can
  // be used to look up a voice.
  for (uint32_t i = 0; i < Player()->GetVoiceCount(); ++i)
    if (Player()->GetVoice(i).m_bActive) voice = (int)i;
  ASSERT_GE(voice, 1);
  const OpenALPlayer_Mac::OALVoice& v = Player()->GetVoice(voice);
  EXPECT_STREQ(v.m_szPath, SoundPath("Hit").c_str());
  EXPECT_EQ(v.m_nCategory, kAudioCategory_FrontEnd);
  EXPECT_EQ(v.m_pInstance, nullptr);
  EXPECT_FALSE(v.m_bLoop);
  // The first sound has to end before the next part, which expects exactly one active voice and
  // expects it to be number 1, the lowest one that effects may take.
  EXPECT_TRUE(PumpUntil([] { return ActiveVoices() == 0; }));
  // AutoPlaySound plays by name in the game-effects category.
  EXPECT_EQ(m_pAudio->AutoPlaySound(0, "Hit"), ZYM_OK);
  ASSERT_EQ(ActiveVoices(), 1u);
  EXPECT_EQ(Player()->GetVoice(1).m_nCategory, kAudioCategory_GameSfx);
  SoundResource r = m_pAudio->GetSoundResource(0, "Hit");
  EXPECT_EQ(m_pAudio->AutoPlaySound(&r), ZYM_OK);
  EXPECT_EQ(m_pAudio->AutoPlaySound(0, "Hit", 0.1f, 0.2f), ZYM_OK);
  // No update runs between the three AutoPlaySound calls, so the sounds overlap and each occupies
  // a voice of its own.
  EXPECT_EQ(ActiveVoices(), 3u);
}

TEST_F(AudioTest, MissingFileIsReportedAndItsInstanceStopsAtOnce) {
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("NoSuchSound");
  StdoutCapture capture;
  // Play on an instance answers ZYM_OK even though the file cannot be opened. The failure shows in
  // the instance's state instead: not playing, with the finished flag set.
  EXPECT_EQ(s->Play(kAudioCategory_GameSfx), ZYM_OK);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->GetFlag(SoundInstance::kFlagFinished));
  // The sound player manager let go of it.
  EXPECT_EQ(s->GetRefCount(), 1u);
  EXPECT_EQ(TakenSlots(), 0u);
  EXPECT_EQ(ActiveVoices(), 0u);
  // By name, the failure reaches the caller.
  EXPECT_EQ(m_pAudio->PlaySound(0, "NoSuchSound", nullptr, kAudioCategory_FrontEnd), ZYM_E_FAIL);
  // Each failed attempt writes two lines in this order, the error and then the path. The two
  // attempts, by instance and by name, therefore give four.
  std::vector<std::string> lines = MessageLines(capture.Take());
  EXPECT_EQ(lines,
            std::vector<std::string>({"Error opening file: " + SoundPath("NoSuchSound"), SoundPath("NoSuchSound"),
                                      "Error opening file: " + SoundPath("NoSuchSound"), SoundPath("NoSuchSound")}));
  // Playing it again tries again.
  Make("NoSuchSound", 0.1);
  // The finished flag left by the failed attempt does not block a new one. The count of 2 is this
  // test's pointer plus the sound player manager.
  EXPECT_EQ(s->Play(), ZYM_OK);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->GetRefCount(), 2u);
}

TEST_F(AudioTest, FilesThatCannotPlayAreRefused) {
  // More than two channels.
  std::string six = SoundPath("Surround");
  // Sox generates the tone itself, with -n in place of an input file, since MakeSound is not used
  // for six channels.
  ASSERT_TRUE(wavtest::Sox("-r 44100 -c 6 -n -b 16 " + wavtest::Quote(six) + " synth 0.1 sine 440"));
  // A file whose data chunk claims more than the file holds.
  std::vector<uint8_t> liar = wavtest::ReadFile(Make("Liar", 0.1));
  // A tenth of a second of 16-bit mono at 44.1 kHz is 4,410 frames or 8,820 bytes. Cutting 100
  // bytes off the end leaves the header's count as it was, so it promises more than is there.
  liar.resize(liar.size() - 100);
  wavtest::WriteFile(SoundPath("Liar"), liar);
  // A path that does not fit in 1,023 characters.
  std::string longName(1100, 'n');

  StdoutCapture capture;
  ZymPtr<SoundInstance> surround = m_pAudio->CreateSound("Surround");
  EXPECT_EQ(surround->Play(), ZYM_OK);
  EXPECT_FALSE(surround->IsPlaying());
  EXPECT_EQ(m_pAudio->PlaySound(0, "Liar", nullptr), ZYM_E_FAIL);
  EXPECT_EQ(m_pAudio->PlaySound(0, longName.c_str(), nullptr), ZYM_E_FAIL);
  EXPECT_EQ(ActiveVoices(), 0u);
  std::vector<std::string> lines = MessageLines(capture.Take());
  // The two refusals read differently: the six-channel file is reported as bad data, the truncated
  // one as a file that failed to open.
  EXPECT_TRUE(HasLine(lines, "Bad data from: " + six));
  EXPECT_TRUE(HasLine(lines, "Error opening file: " + SoundPath("Liar")));
  // The long path is named as far as it fits.
  std::string cut = (DataPath() + "Audio/" + longName).substr(0, 1023);
  EXPECT_TRUE(HasLine(lines, "Error opening file: " + cut));
}

TEST_F(AudioTest, InstancePlaysUntilItsSoundEnds) {
  Make("Short", 0.25);
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Short");
  // Taken before Play, so the measured time includes the whole playback. The check for 0.2 seconds
  // leaves 50 ms of slack below the sound's 0.25.
  auto start = Clock::now();
  ASSERT_EQ(s->Play(), ZYM_OK);
  ASSERT_TRUE(s->IsPlaying());
  int voice = VoiceOf(s);
  ASSERT_GE(voice, 1);
  EXPECT_EQ(Player()->GetVoice(voice).m_nCategory, kAudioCategory_GameSfx);
  // Held by the sound player manager while it plays.
  EXPECT_EQ(s->GetRefCount(), 2u);
  EXPECT_EQ(TakenSlots(), 1u);
  // Playing again while it plays changes nothing.
  EXPECT_EQ(s->Play(kAudioCategory_FrontEnd), ZYM_OK);
  EXPECT_EQ(ActiveVoices(), 1u);
  EXPECT_EQ(TakenSlots(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return !s->IsPlaying(); }));
  // It ended only once its samples were played.
  EXPECT_GE(Seconds(start), 0.2);
  EXPECT_TRUE(s->GetFlag(SoundInstance::kFlagFinished));
  EXPECT_EQ(s->GetRefCount(), 1u);
  EXPECT_EQ(TakenSlots(), 0u);
  EXPECT_EQ(ActiveVoices(), 0u);
  // A finished instance plays again.
  ASSERT_EQ(s->Play(), ZYM_OK);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_GE(VoiceOf(s), 1);
}

TEST_F(AudioTest, LoopingInstanceKeepsPlayingUntilStopped) {
  Make("Loop", 0.1);
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Loop");
  s->SetLooping(true);
  ASSERT_EQ(s->Play(kAudioCategory_FrontEnd), ZYM_OK);
  // The voice number is kept because VoiceOf answers -1 after Stop, while the source's state still
  // has to be checked then.
  int voice = VoiceOf(s);
  ASSERT_GE(voice, 1);
  EXPECT_TRUE(Player()->GetVoice(voice).m_bLoop);
  // Many times its own length, and never told that it stopped.
  bool stopped = PumpUntil([&] { return !s->IsPlaying(); }, 800);
  EXPECT_FALSE(stopped);
  EXPECT_FALSE(s->GetFlag(SoundInstance::kFlagFinished));
  EXPECT_EQ(SourceState(voice), AL_PLAYING);
  StdoutCapture capture;
  EXPECT_EQ(s->Stop(), ZYM_OK);
  // The raw output is searched because MessageLines keeps only lines marked with "+ ".
  EXPECT_NE(capture.Take().find("----Sound stopped\n"), std::string::npos);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->GetFlag(SoundInstance::kFlagFinished));
  EXPECT_EQ(VoiceOf(s), -1);
  EXPECT_EQ(s->GetRefCount(), 1u);
  EXPECT_EQ(SourceState(voice), AL_STOPPED);
  // Stop must also take the buffers off the source, or the next sound given this voice would find
  // old samples queued.
  EXPECT_EQ(SourceInt(voice, AL_BUFFERS_QUEUED), 0);
}

TEST_F(AudioTest, PauseStopsAndResumeRestartsInTheGameCategory) {
  Make("Long", 1.5);
  ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Long");
  ASSERT_EQ(s->Play(kAudioCategory_FrontEnd), ZYM_OK);
  // Gets playback under way; with 1.5 seconds of sound, the instance is still far from its end
  // when it is paused.
  PumpFor(100);
  int voice = VoiceOf(s);
  ASSERT_GE(voice, 1);
  EXPECT_EQ(Player()->GetVoice(voice).m_nCategory, kAudioCategory_FrontEnd);
  StdoutCapture capture;
  EXPECT_EQ(s->Pause(), ZYM_OK);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(VoiceOf(s), -1);
  EXPECT_EQ(s->Resume(), ZYM_OK);
  EXPECT_TRUE(s->IsPlaying());
  // Pause gave the voice up, so it has to be looked up again. Resume takes the default category of
  // Play, not the front-end one the sound was started with.
  voice = VoiceOf(s);
  ASSERT_GE(voice, 1);
  EXPECT_EQ(Player()->GetVoice(voice).m_nCategory, kAudioCategory_GameSfx);
  // From its beginning: nothing is queued or read ahead yet.
  EXPECT_EQ(SourceInt(voice, AL_BUFFERS_QUEUED), 0);
}

TEST_F(AudioTest, ReleasingAPlayingInstanceLetsItPlayOut) {
  Make("Alone", 0.15);
  {
    // The inner block destroys the test's pointer while the sound still plays, leaving the
    // manager's reference as the last one.
    ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Alone");
    ASSERT_EQ(s->Play(), ZYM_OK);
  }
  // Only the sound player manager holds it now; it goes when it ends.
  ASSERT_EQ(TakenSlots(), 1u);
  uint32_t live = SoundInstance::c_class.GetLiveCount();
  EXPECT_TRUE(PumpUntil([] { return TakenSlots() == 0; }));
  EXPECT_EQ(SoundInstance::c_class.GetLiveCount(), live - 1);
}

TEST_F(AudioTest, SixteenthEffectFindsNoVoiceAndStopsAtOnce) {
  Make("Buzz", 0.2);
  std::vector<ZymPtr<SoundInstance>> sounds;
  for (int i = 0; i < 15; ++i) {
    ZymPtr<SoundInstance> s = m_pAudio->CreateSound("Buzz");
    // Looping keeps the 0.2 second sounds on their voices for the whole test, so none frees a
    // voice by ending.
    s->SetLooping(true);
    ASSERT_EQ(s->Play(i % 2 ? kAudioCategory_FrontEnd : kAudioCategory_GameSfx), ZYM_OK);
    ASSERT_TRUE(s->IsPlaying());
    // Both effect categories draw on the same voices, 1 to 15, filled from the lowest: the
    // instance with i = 0 gets voice 1, the one with i = 14 gets voice 15.
    EXPECT_EQ(VoiceOf(s), i + 1);
    sounds.push_back(s);
  }
  ZymPtr<SoundInstance> extra = m_pAudio->CreateSound("Buzz");
  ASSERT_EQ(extra->Play(), ZYM_OK);
  EXPECT_FALSE(extra->IsPlaying());
  EXPECT_TRUE(extra->GetFlag(SoundInstance::kFlagFinished));
  EXPECT_EQ(extra->GetRefCount(), 1u);
  // A one-shot is dropped without a word.
  EXPECT_EQ(m_pAudio->PlaySound(0, "Buzz", nullptr), ZYM_OK);
  EXPECT_EQ(ActiveVoices(), 15u);
  // The playing ones are never cut off.
  PumpFor(300);
  for (const ZymPtr<SoundInstance>& s : sounds) EXPECT_TRUE(s->IsPlaying());
  // Music still takes voice 0; then every slot of the manager is taken
  // and one more instance is turned away, not left playing.
  ZymPtr<SoundInstance> music = m_pAudio->CreateSound("Buzz");
  ASSERT_EQ(music->Play(kAudioCategory_Music), ZYM_OK);
  EXPECT_EQ(VoiceOf(music), 0);
  EXPECT_EQ(TakenSlots(), 16u);
  ZymPtr<SoundInstance> seventeenth = m_pAudio->CreateSound("Buzz");
  ASSERT_EQ(seventeenth->Play(kAudioCategory_Music), ZYM_OK);
  EXPECT_FALSE(seventeenth->IsPlaying());
  EXPECT_TRUE(seventeenth->GetFlag(SoundInstance::kFlagFinished));
  // The refused instance also asked for music, which would normally replace what voice 0 plays.
  // With no slot free, the music already there must stay untouched.
  EXPECT_EQ(VoiceOf(music), 0);
  // Freed voices are taken again, lowest first.
  EXPECT_EQ(sounds[4]->Stop(), ZYM_OK);
  EXPECT_EQ(extra->Play(), ZYM_OK);
  EXPECT_TRUE(extra->IsPlaying());
  EXPECT_EQ(VoiceOf(extra), 5);
}

TEST_F(AudioTest, NewMusicReplacesTheOldOnVoiceZero) {
  Make("ThemeA", 0.3);
  Make("ThemeB", 0.3);
  ZymPtr<SoundInstance> a = m_pAudio->CreateSound("ThemeA");
  ASSERT_EQ(a->Play(kAudioCategory_Music), ZYM_OK);
  EXPECT_EQ(VoiceOf(a), 0);
  // Music loops though the instance does not ask for it.
  EXPECT_TRUE(Player()->GetVoice(0).m_bLoop);
  // 700 ms is more than twice the length of the 0.3 second theme, so a theme that did not loop
  // would have ended by now.
  EXPECT_FALSE(PumpUntil([&] { return !a->IsPlaying(); }, 700));
  // The replacement has no instance of its own, yet the old instance must still be told that it
  // stopped, or it would go on reporting that it plays.
  EXPECT_EQ(m_pAudio->PlaySound(0, "ThemeB", nullptr, kAudioCategory_Music), ZYM_OK);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(a->GetFlag(SoundInstance::kFlagFinished));
  const OpenALPlayer_Mac::OALVoice& v = Player()->GetVoice(0);
  EXPECT_TRUE(v.m_bActive);
  EXPECT_EQ(v.m_pInstance, nullptr);
  EXPECT_STREQ(v.m_szPath, SoundPath("ThemeB").c_str());
  // It starts on the next pass.
  EXPECT_EQ(SourceInt(0, AL_BUFFERS_QUEUED), 0);
  // Starting a sound only assigns the voice; this single update queues the first buffer and sets
  // the source playing.
  m_pAudio->Update(0);
  EXPECT_EQ(SourceInt(0, AL_BUFFERS_QUEUED), 1);
  EXPECT_EQ(SourceState(0), AL_PLAYING);
}

}  // namespace
