// The sound service: sound names by bank and index, categories, playing and
// creating sounds through the audio manager, and the music's selection,
// start and release; the sound area's service, with and without a sound
// manager.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "SoundGameTestSupport.h"
#include "game/base/ScopedGameInterface.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"
#include "sound/api/SoundServiceFallback.h"

using namespace soundgametest;

namespace {

// Copies the text, which matters because the lookup returns a shared buffer that the next lookup
// overwrites. It also keeps a null out of std::string, which may not be built from one.
std::string NameOrNull(const char* p) { return p ? std::string(p) : std::string("<none>"); }

std::string BankName(uint32_t bank) { return SoundMan::_BankNames[bank]; }

// A name is the bank's folder, a slash and the table entry. The speech banks share one table, so
// bank 12 at 53 differs from another voice in the folder alone. Two indices may hold the same
// name, as 1 and 9 of RuvaGame do.
TEST(SoundNames, ResolveByBankAndIndex) {
  struct Case {
    uint32_t bank;
    uint32_t index;
    const char* name;
  };
  const Case cases[] = {
      {17, 0, "FrontEnd/HighlightShift"},
      {17, 6, "FrontEnd/Reject"},
      {12, 53, "DrillSergeant/youllregretthat"},  // every voice has the speech lines
      {0, 0, "English/amazing"},
      {15, 2, "Ruvovododu/brillant"},
      {5, 33, "AngryScots/ooff1"},
      {16, 0, "Misc/Twang3"},
      {16, 51, "Misc/Explosion_1"},
      {16, 59, "Misc/Splish"},
      {18, 0, "Game/Armageddon_Incoming"},
      {18, 78, "Game/SkipGo"},
      {19, 1, "RuvaGame/Swing_Putt"},
      {19, 9, "RuvaGame/Swing_Putt"},
      {19, 116, "RuvaGame/CrowdCheerHi_1"},
      {19, 171, "RuvaGame/Sand_Shot"},
      {20, 1, "Shop/purchaseItem"},
      {22, 0, "Cave/Ambience"},
      {22, 23, "Cave/Teleport"},
      {23, 19, "England/Teleport"},
      {24, 7, "Funfair/X"},
      {24, 15, "Funfair/Teleport"},
      {25, 11, "Graveyard/X"},
      {25, 21, "Graveyard/Teleport"},
      {26, 3, "Music/FrontendNormal"},
      {26, 6, "Music/SuddenDeath"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bank) + "/" + std::to_string(c.index));
    EXPECT_EQ(NameOrNull(GetSoundNameFromID(SoundMan::_BankNames[c.bank], c.index)), c.name);
  }
}

// There are three ways to get null: an entry left empty inside a table, an index past its end, and
// a bank name that matches no table, where case and trailing spaces count.
TEST(SoundNames, BanksIndexesAndEntriesWithoutANameGiveNone) {
  struct Case {
    const char* bank;
    uint32_t index;
  };
  const Case cases[] = {
      {"Misc", 60},       // empty entry
      {"Misc", 64},       // beyond the table
      {"Game", 79},       // empty entry
      {"Music", 7},       // empty entry
      {"Music", 10},      // beyond the table
      {"FrontEnd", 7},    // empty entry
      {"FrontEnd", 12},   // beyond the table
      {"England", 20},    // empty entry
      {"Shop", 2},        // beyond the table
      {"English", 54},    // beyond the speech table
      {"RuvaGame", 172},  // beyond the table
      {"backgounds", 0},  // a bank without a table
      {"frontend", 0},    // bank names are matched exactly
      {"FrontEnd ", 0},  {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bank) + "/" + std::to_string(c.index));
    // The shared buffer keeps the previous name, but it is not returned.
    const char* pPrevious = GetSoundNameFromID("Shop", 0);
    ASSERT_NE(pPrevious, nullptr);
    // Null is the sign of failure; the buffer's contents are not, as they still read as the
    // previous name.
    EXPECT_EQ(GetSoundNameFromID(c.bank, c.index), nullptr);
    EXPECT_STREQ(pPrevious, "Shop/InsFunds");
  }
  EXPECT_EQ(GetSoundNameFromID(nullptr, 0), nullptr);
}

// The size counts empty entries too, so it may be larger than the number of names. Loops over a
// table must test each entry for null.
TEST(SoundNames, TablesHoldTheListedNames) {
  struct Case {
    const char* const* names;
    uint32_t size;
    uint32_t named;
  };
  const Case cases[] = {
      {g_sSpeechBankIDNames, kNumSpeechBankIDNames, 54},      {g_sMusicBankIDNames, kNumMusicBankIDNames, 7},
      {g_sMiscBankIDNames, kNumMiscBankIDNames, 60},          {g_sGameBankIDNames, kNumGameBankIDNames, 79},
      {g_sRuvaGameBankIDNames, kNumRuvaGameBankIDNames, 172}, {g_sFrontEndBankIDNames, kNumFrontEndBankIDNames, 7},
      {g_sCaveBankIDNames, kNumCaveBankIDNames, 24},          {g_sEnglandBankIDNames, kNumEnglandBankIDNames, 20},
      {g_sFunFairBankIDNames, kNumFunFairBankIDNames, 16},    {g_sGraveyardBankIDNames, kNumGraveyardBankIDNames, 22},
      {g_sShopBankIDNames, kNumShopBankIDNames, 2},
  };
  for (const Case& c : cases) {
    uint32_t named = 0;
    // The longest folder part, "StiffUpperLip/", is 14 characters. The strict comparison below
    // leaves room for the closing zero.
    for (uint32_t i = 0; i < c.size; ++i) {
      if (!c.names[i]) continue;
      ++named;
      // Every name fits the buffer with its longest bank name.
      EXPECT_LT(std::strlen(c.names[i]) + std::strlen("StiffUpperLip/"), kSoundNameBufferSize);
    }
    EXPECT_EQ(named, c.named) << c.names[0];
  }
  // The named entries are the leading ones.
  EXPECT_EQ(NameOrNull(g_sMiscBankIDNames[59]), "Splish");
  EXPECT_EQ(g_sMiscBankIDNames[60], nullptr);
  EXPECT_EQ(NameOrNull(g_sGameBankIDNames[78]), "SkipGo");
}

TEST(SoundNames, BankNamesCategoriesAndSpeechTexts) {
  EXPECT_EQ(BankName(0), "English");
  EXPECT_EQ(BankName(15), "Ruvovododu");
  EXPECT_EQ(BankName(17), "FrontEnd");
  EXPECT_EQ(BankName(21), "backgounds");
  EXPECT_EQ(BankName(24), "Funfair");
  EXPECT_EQ(BankName(26), "Music");
  for (uint32_t bank = 0; bank < SoundMan::kNumBanks; ++bank) {
    // Banks 17 and 26 have categories of their own; the others, speech included, count as game
    // effects.
    eAudioCategory expected = bank == 17   ? kAudioCategory_FrontEnd
                              : bank == 26 ? kAudioCategory_Music
                                           : kAudioCategory_GameSfx;
    EXPECT_EQ(SoundMan::GetCategory(bank), expected) << bank;
    EXPECT_EQ(SoundMan::GetZymBankID((SoundMan::BankID)bank), bank);
  }
  const char* const* pTexts = SoundMan::GetSpeechTextArray();
  EXPECT_STREQ(pTexts[0], "FEText.English");
  EXPECT_STREQ(pTexts[11], "FEText.StiffUpperLip");
  // The capital O differs from the bank name "Ruvovododu", so this key cannot be built by joining
  // "FEText." to the bank name.
  EXPECT_STREQ(pTexts[15], "FEText.RuvovOdodu");
}

// Music ids 28 to 35 are not in the order of the music table: 28 gives track 3, FrontendNormal,
// and 32 gives track 0. Ids outside that range give -1. Id 35 gives 7, a valid number whose table
// entry is empty, so a track number alone does not promise a sound.
TEST(SoundNames, MusicIdsSelectTracks) {
  const int32_t expected[] = {3, 2, 4, 5, 0, 1, 6, 7};
  for (int32_t id = 28; id <= 35; ++id) EXPECT_EQ(SoundMan::GetMusicTrack(id), expected[id - 28]) << id;
  for (int32_t id : {-1, 0, 26, 27, 36, 1000}) EXPECT_EQ(SoundMan::GetMusicTrack(id), -1) << id;
  // Id 34 is the credits id, as the log line for bank 34 in the PlaySound test shows, although its
  // track is called SuddenDeath.
  EXPECT_EQ(NameOrNull(g_sMusicBankIDNames[SoundMan::GetMusicTrack(34)]), "SuddenDeath");
}

class SoundManTest : public SoundGameTest {
 protected:
  void SetUp() override {
    SoundGameTest::SetUp();
    // The flag is a global that outlives a test, so each test starts it from a known value.
    g_bIsMusicPlaying = false;
    m_pSound = ZymCreate<SoundMan>();
    // Making the object registers it as the instance that the static functions and the service
    // look for.
    ASSERT_EQ(SoundMan::c_pTheInstance, m_pSound.Get());
    m_pSound->Initialize();
    for (const char* p :
         {"FrontendNormal", "England", "Graveyard", "PirateCave", "Carnival", "Challenge", "SuddenDeath"})
      MakeSound(std::string("Music/") + p);
  }
  // The order matters. FreeMusic does nothing while frozen, so the freeze is lifted first; the
  // manager goes before the audio manager's sounds are cleaned up; and the clock is reset so that
  // a fake one does not reach the next test.
  void TearDown() override {
    m_pSound->FreezeBankLoading(false);
    m_pSound->FreeMusic();
    m_pSound = nullptr;
    EXPECT_EQ(SoundMan::c_pTheInstance, nullptr);
    SoundMan::SetClock(nullptr);
    SoundGameTest::TearDown();
  }
  // Selects and plays, then frees, a music id.
  void PlayAndFree(int32_t id) {
    m_pSound->LoadMusic((SoundMan::BankID)id);
    m_pSound->PlayMusic();
    // Freeing is the step that records the id as the last music, so playing without it would leave
    // GetLastMusic unchanged.
    m_pSound->FreeMusic();
  }

  ZymPtr<SoundMan> m_pSound;
};

TEST_F(SoundManTest, PlaySoundPlaysTheBanksFileInItsCategory) {
  // Kept to 0.05 seconds because PlaySound leaves no instance to stop, and TearDown has to wait
  // until the voice runs out.
  MakeSound("FrontEnd/HighlightShift", 0.05);
  MakeSound("RuvaGame/Sand_Shot", 0.05);
  SoundMan::PlaySound(SoundMan::kBank_FrontEnd, 0);
  const OpenALPlayer_Mac::OALVoice* pVoice = VoiceWithPathEnding("/Audio/FrontEnd/HighlightShift.wav");
  ASSERT_NE(pVoice, nullptr);
  EXPECT_EQ(std::string(pVoice->m_szPath), m_Folder + "/Audio/FrontEnd/HighlightShift.wav");
  EXPECT_EQ(pVoice->m_nCategory, (uint32_t)kAudioCategory_FrontEnd);
  // A fire-and-forget sound has a voice but no instance, so a test can find it by its path and not
  // with VoiceOf.
  EXPECT_EQ(pVoice->m_pInstance, nullptr);

  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, 171);
  pVoice = VoiceWithPathEnding("/Audio/RuvaGame/Sand_Shot.wav");
  ASSERT_NE(pVoice, nullptr);
  EXPECT_EQ(pVoice->m_nCategory, (uint32_t)kAudioCategory_GameSfx);

  // Sounds without a name and music ids play nothing; each such pair is
  // said once, whether played or made, so that a wrong number is seen.
  testing::internal::CaptureStdout();
  SoundMan::PlaySound(SoundMan::kBank_Backgrounds, 0);
  SoundMan::PlaySound(SoundMan::kMusic_Credits, 0);
  SoundMan::PlaySound(SoundMan::kBank_FrontEnd, 7);
  // Three requests for the same pair, two to play and one to create, must leave a single line in
  // the log.
  SoundMan::PlaySound(SoundMan::kBank_Misc, 62);
  SoundMan::PlaySound(SoundMan::kBank_Misc, 62);
  EXPECT_FALSE(SoundMan::CreateSound(SoundMan::kBank_Misc, 62));
  // This entry has a name but no file was made for it, so it must not be reported as nameless.
  SoundMan::PlaySound(SoundMan::kBank_Misc, 0);
  const std::string log = testing::internal::GetCapturedStdout();
  // A path ending in "/.wav" is what an empty sound name would have produced.
  EXPECT_EQ(VoiceWithPathEnding("/.wav"), nullptr);
  for (const char* pLine : {"SoundMan: sound 0 of bank backgounds has no name: nothing plays\n",
                            "SoundMan: sound 0 of bank 34 has no name: nothing plays\n",
                            "SoundMan: sound 7 of bank FrontEnd has no name: nothing plays\n",
                            "SoundMan: sound 62 of bank Misc has no name: nothing plays\n"}) {
    const size_t at = log.find(pLine);
    EXPECT_NE(at, std::string::npos) << pLine << log;
    if (at != std::string::npos) {
      // The second search starts one character after the first hit, so finding the line again
      // means it was said twice.
      EXPECT_EQ(log.find(pLine, at + 1), std::string::npos) << pLine << log;
    }
  }
  EXPECT_EQ(log.find("sound 0 of bank Misc"), std::string::npos) << log;
}

TEST_F(SoundManTest, TheInputCodesFrontEndSoundsPlayWhileTheServiceExists) {
  MakeSound("FrontEnd/CatSelect", 0.05);
  // The call below goes through g_Sound, which must point at the service by then.
  ScopedGameInterface<ISoundService> useSound(g_Sound, SoundService::Instance());
  g_Sound->PlayFrontendSound(1);
  const OpenALPlayer_Mac::OALVoice* pVoice = VoiceWithPathEnding("/Audio/FrontEnd/CatSelect.wav");
  ASSERT_NE(pVoice, nullptr);
  EXPECT_EQ(pVoice->m_nCategory, (uint32_t)kAudioCategory_FrontEnd);
}

TEST_F(SoundManTest, CreateSoundMakesAnInstanceOfTheName) {
  // No WAV file was made for this sound, yet an instance comes back: creating it needs a name, not
  // a file.
  ZymPtr<SoundInstance> s = SoundMan::CreateSound(SoundMan::kBank_Cave, 18);
  ASSERT_TRUE(s);
  EXPECT_STREQ(s->GetResource().m_szSoundName, "Cave/CannonBlast");
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(SoundMan::CreateSound(SoundMan::kBank_Backgrounds, 0));
  EXPECT_FALSE(SoundMan::CreateSound(SoundMan::kBank_Music, 8));
  // A music id is not a bank, so it has no sounds to create from, even at index 0.
  EXPECT_FALSE(SoundMan::CreateSound(SoundMan::kMusic_FrontEnd, 0));
}

// Follows one piece of music through its states. LoadMusic sets the selection, PlayMusic turns the
// selection into the current id and clears it, and FreeMusic stops the sound and clears the
// current id.
TEST_F(SoundManTest, PlayMusicStartsTheSelectedTrackOnce) {
  EXPECT_EQ(m_pSound->GetSelectedMusic(), -1);
  EXPECT_EQ(m_pSound->GetCurrentMusic(), -1);
  EXPECT_EQ(m_pSound->GetLastMusic(), -1);
  m_pSound->LoadMusic(SoundMan::kMusic_FrontEnd);
  EXPECT_EQ(m_pSound->GetSelectedMusic(), 28);
  m_pSound->PlayMusic();
  EXPECT_TRUE(g_bIsMusicPlaying);
  EXPECT_EQ(m_pSound->GetCurrentMusic(), 28);
  EXPECT_EQ(m_pSound->GetSelectedMusic(), -1);
  BaseSound* pMusic = m_pSound->GetMusic();
  ASSERT_NE(pMusic, nullptr);
  EXPECT_EQ(pMusic->m_uBank, 26u);
  // Id 28 is track 3 of the music bank, so the sound task holds the track number and not the id.
  EXPECT_EQ(pMusic->m_uSoundIndex, 3u);
  EXPECT_TRUE(pMusic->m_bLooping);
  EXPECT_TRUE(pMusic->IsPlaying());
  EXPECT_EQ(m_pSound->GetMusicParent()->GetFirstChild(), pMusic);
  const OpenALPlayer_Mac::OALVoice* pVoice = VoiceOf(pMusic->m_pInstance);
  ASSERT_NE(pVoice, nullptr);
  // Music plays on voice 0, which is why other tests look at that voice to see whether music runs.
  EXPECT_EQ(pVoice, &OpenALPlayer_Mac::GetInstance()->GetVoice(0));
  EXPECT_EQ(pVoice->m_nCategory, (uint32_t)kAudioCategory_Music);
  EXPECT_NE(std::string(pVoice->m_szPath).find("/Audio/Music/FrontendNormal.wav"), std::string::npos);

  // A second PlayMusic (even with another selection) starts nothing new.
  m_pSound->LoadMusic(SoundMan::kMusic_England);
  m_pSound->PlayMusic();
  EXPECT_EQ(m_pSound->GetMusic(), pMusic);
  EXPECT_EQ(m_pSound->GetCurrentMusic(), 28);
  // No second music task was added beside the first under the music's parent.
  EXPECT_EQ(pMusic->GetNextSibling(), nullptr);

  // Keeps the instance alive past FreeMusic, so that its stop and the loss of its voice can be
  // checked.
  ZymPtr<SoundInstance> instance = pMusic->m_pInstance;
  m_pSound->FreeMusic();
  EXPECT_FALSE(g_bIsMusicPlaying);
  EXPECT_EQ(m_pSound->GetMusic(), nullptr);
  EXPECT_EQ(m_pSound->GetCurrentMusic(), -1);
  EXPECT_FALSE(instance->IsPlaying());
  EXPECT_EQ(VoiceOf(instance), nullptr);
  EXPECT_EQ(m_pSound->GetMusicParent()->GetFirstChild(), nullptr);
  // The front-end music is not remembered as the last music.
  EXPECT_EQ(m_pSound->GetLastMusic(), -1);
  // The selection made while playing plays next.
  m_pSound->PlayMusic();
  EXPECT_EQ(m_pSound->GetCurrentMusic(), 29);
  ASSERT_NE(m_pSound->GetMusic(), nullptr);
  // Id 29 is track 2, England. The selection was left waiting because the second PlayMusic above
  // did not use it up.
  EXPECT_EQ(m_pSound->GetMusic()->m_uSoundIndex, 2u);
}

// Sudden death's sound at the turn logic's call: the sting plays and the
// sudden-death music id, whose track entry is empty, replaces the theme's
// music, which stops.
TEST_F(SoundManTest, SuddenDeathPlaysTheStingAndTheMusicGivesWay) {
  MakeSound("Misc/SUDDENDEATH", 0.05);
  m_pSound->LoadMusic(SoundMan::kMusic_England);
  m_pSound->PlayMusic();
  // Held by a ZymPtr because the manager lets go of the theme during the call below, and its state
  // is read afterwards.
  ZymPtr<BaseSound> pTheme = m_pSound->GetMusic();
  ASSERT_TRUE(pTheme);
  ASSERT_TRUE(pTheme->IsPlaying());
  EXPECT_EQ(VoiceWithPathEnding("/Audio/Misc/SUDDENDEATH.wav"), nullptr);

  SoundMan::StartSuddenDeath();
  const OpenALPlayer_Mac::OALVoice* pVoice = VoiceWithPathEnding("/Audio/Misc/SUDDENDEATH.wav");
  ASSERT_NE(pVoice, nullptr);
  EXPECT_EQ(pVoice->m_nCategory, (uint32_t)kAudioCategory_GameSfx);
  EXPECT_FALSE(pTheme->IsPlaying());
  EXPECT_EQ(m_pSound->GetMusic(), nullptr);
  // The current id is set although there is no music task and the playing flag is off. Code that
  // wants to know whether music sounds must not rely on the id alone.
  EXPECT_EQ(m_pSound->GetCurrentMusic(), (int32_t)SoundMan::kMusic_SuddenDeath);
  // The theme leaves by the same bookkeeping as a normal release, so it is remembered as the last
  // music.
  EXPECT_EQ(m_pSound->GetLastMusic(), (int32_t)SoundMan::kMusic_England);
  EXPECT_FALSE(g_bIsMusicPlaying);
}

// The last music goes 30, 30, 30, 32: Graveyard stays remembered through the front-end and credits
// music until Carnival replaces it. LoadRandomMusic uses this value to avoid a repeat.
TEST_F(SoundManTest, LastMusicSkipsTheFrontEndAndCreditsMusic) {
  PlayAndFree(SoundMan::kMusic_Graveyard);
  EXPECT_EQ(m_pSound->GetLastMusic(), 30);
  PlayAndFree(SoundMan::kMusic_FrontEnd);
  EXPECT_EQ(m_pSound->GetLastMusic(), 30);
  PlayAndFree(SoundMan::kMusic_Credits);
  EXPECT_EQ(m_pSound->GetLastMusic(), 30);
  PlayAndFree(SoundMan::kMusic_Carnival);
  EXPECT_EQ(m_pSound->GetLastMusic(), 32);
}

TEST_F(SoundManTest, FrozenMusicKeepsPlaying) {
  m_pSound->LoadMusic(SoundMan::kMusic_PirateCave);
  m_pSound->PlayMusic();
  BaseSound* pMusic = m_pSound->GetMusic();
  ASSERT_NE(pMusic, nullptr);
  m_pSound->FreezeBankLoading(true);
  EXPECT_TRUE(m_pSound->IsFrozen());
  m_pSound->LoadMusic(SoundMan::kMusic_England);
  // A LoadMusic during the freeze is dropped, not kept for later.
  EXPECT_EQ(m_pSound->GetSelectedMusic(), -1);
  m_pSound->FreeMusic();
  EXPECT_EQ(m_pSound->GetMusic(), pMusic);
  EXPECT_TRUE(pMusic->IsPlaying());
  EXPECT_TRUE(g_bIsMusicPlaying);
  EXPECT_EQ(m_pSound->GetCurrentMusic(), 31);
  m_pSound->FreezeBankLoading(false);
  // FreeMusic has to be called again: the call made while frozen is not carried out when the
  // freeze ends.
  m_pSound->FreeMusic();
  EXPECT_EQ(m_pSound->GetMusic(), nullptr);
  EXPECT_EQ(m_pSound->GetLastMusic(), 31);
}

TEST_F(SoundManTest, MusicIdsWithoutATrackPlayNothing) {
  // Nothing selected.
  m_pSound->PlayMusic();
  EXPECT_EQ(m_pSound->GetMusic(), nullptr);
  EXPECT_FALSE(g_bIsMusicPlaying);
  // Id 35 has a track number, 7, but an empty table entry. Ids 27 and 5 have no track at all.
  for (int32_t id : {35, 27, 5}) {
    m_pSound->LoadMusic((SoundMan::BankID)id);
    m_pSound->PlayMusic();
    EXPECT_EQ(m_pSound->GetMusic(), nullptr) << id;
    EXPECT_FALSE(g_bIsMusicPlaying) << id;
    EXPECT_EQ(OpenALPlayer_Mac::GetInstance()->GetVoice(0).m_bActive, false) << id;
  }
}

// Stands in for the clock, so that a test can decide which candidate the random choice starts
// from.
uint32_t g_uFakeTime = 0;
uint32_t FakeTime() { return g_uFakeTime; }

TEST_F(SoundManTest, RandomMusicAvoidsTheLastAndCurrentTrack) {
  SoundMan::SetClock(&FakeTime);
  const int32_t* pCandidates = SoundMan::kRandomMusic;
  for (uint32_t t = 0; t < 8; ++t) {
    // The start is the time modulo 4. As 1000 divides by 4, t from 0 to 7 walks the table twice in
    // order.
    g_uFakeTime = 1000 + t;
    // Selecting without playing makes a track neither current nor last, so the same candidates can
    // come round again.
    m_pSound->LoadRandomMusic();
    EXPECT_EQ(m_pSound->GetSelectedMusic(), pCandidates[(1000 + t) % 4]) << t;
  }
  // The track that ended last is passed over for the next one.
  PlayAndFree(pCandidates[2]);
  // 2 modulo 4 points at the track just freed, so the choice moves on to entry 3.
  g_uFakeTime = 2;
  m_pSound->LoadRandomMusic();
  EXPECT_EQ(m_pSound->GetSelectedMusic(), pCandidates[3]);
  // 3 modulo 4 points straight at entry 3, which may be taken: the same result by the direct way.
  g_uFakeTime = 3;
  m_pSound->LoadRandomMusic();
  EXPECT_EQ(m_pSound->GetSelectedMusic(), pCandidates[3]);
  // So is the one playing, wrapping round the table.
  m_pSound->LoadMusic((SoundMan::BankID)pCandidates[3]);
  m_pSound->PlayMusic();
  // 7 modulo 4 is 3, the track now playing. The next place is past the end of the table, so the
  // choice wraps to entry 0.
  g_uFakeTime = 7;
  m_pSound->LoadRandomMusic();
  EXPECT_EQ(m_pSound->GetSelectedMusic(), pCandidates[0]);
  // Frozen: no selection.
  m_pSound->FreezeBankLoading(true);
  // Unfrozen, this time would have pointed at entry 1, so an unchanged selection shows that the
  // call was ignored.
  g_uFakeTime = 1;
  m_pSound->LoadRandomMusic();
  EXPECT_EQ(m_pSound->GetSelectedMusic(), pCandidates[0]);
  // Every candidate has a track.
  for (int i = 0; i < 4; ++i) EXPECT_GE(SoundMan::GetMusicTrack(pCandidates[i]), 0);
}

// The areas above the sound area reach the sound manager only through the
// sound area's service: each call is the manager's own.
TEST_F(SoundManTest, TheAreasAboveDriveTheManagerThroughTheService) {
  SoundService* s = SoundService::Instance();
  // Running gives the service while a sound manager exists, and null otherwise.
  EXPECT_EQ(SoundService::Running(), s);
  MakeSound("RuvaGame/Sand_Shot", 0.05);
  s->PlaySound(SoundMan::kBank_RuvaGame, 171);
  const OpenALPlayer_Mac::OALVoice* pVoice = VoiceWithPathEnding("/Audio/RuvaGame/Sand_Shot.wav");
  ASSERT_NE(pVoice, nullptr);
  EXPECT_EQ(pVoice->m_nCategory, (uint32_t)kAudioCategory_GameSfx);

  s->LoadMusic(SoundMan::kMusic_Graveyard);
  EXPECT_EQ(m_pSound->GetSelectedMusic(), 30);
  EXPECT_EQ(s->GetCurrentMusic(), -1);
  s->PlayMusic();
  EXPECT_TRUE(g_bIsMusicPlaying);
  EXPECT_EQ(s->GetCurrentMusic(), 30);
  // Frozen, the music is neither replaced nor stopped.
  s->FreezeBankLoading(true);
  EXPECT_TRUE(m_pSound->IsFrozen());
  EXPECT_TRUE(s->IsBankLoadingFrozen());
  s->LoadMusic(SoundMan::kMusic_England);
  s->FreeMusic();
  // The selection was used up by PlayMusic, and the frozen LoadMusic did not set a new one.
  EXPECT_EQ(m_pSound->GetSelectedMusic(), -1);
  EXPECT_EQ(s->GetCurrentMusic(), 30);
  EXPECT_TRUE(g_bIsMusicPlaying);
  s->FreezeBankLoading(false);
  EXPECT_FALSE(m_pSound->IsFrozen());
  EXPECT_FALSE(s->IsBankLoadingFrozen());
  s->FreeMusic();
  EXPECT_FALSE(g_bIsMusicPlaying);
  EXPECT_EQ(s->GetCurrentMusic(), -1);
  EXPECT_EQ(m_pSound->GetLastMusic(), 30);
  // The random choice is the manager's: the clock points at the track that
  // ended last, so the next one is taken.
  SoundMan::SetClock(&FakeTime);
  g_uFakeTime = 1;
  s->LoadRandomMusic();
  // Entry 1 is Graveyard, freed just above, so the choice steps on to the next entry, PirateCave.
  EXPECT_EQ(m_pSound->GetSelectedMusic(), (int32_t)SoundMan::kMusic_PirateCave);
  // Banks keep no state on this platform: loading and freeing them leaves
  // the music alone.
  s->LoadBank(SoundMan::kBank_Misc, false, "Misc");
  s->LoadSpeechBanks();
  s->FreeBank(SoundMan::kBank_Misc);
  s->FreeSpeechBanks();
  s->GarbageCollect();
  EXPECT_EQ(m_pSound->GetSelectedMusic(), (int32_t)SoundMan::kMusic_PirateCave);
  EXPECT_EQ(m_pSound->GetLastMusic(), 30);
  EXPECT_FALSE(s->IsBankLoadingFrozen());
}

// Without a sound manager the service answers as the fallback does: nothing
// plays, although the audio manager could play the same sound.
class SoundServiceWithoutManagerTest : public SoundGameTest {};

// Runs the same calls on the service and on the fallback and expects the same answers from both,
// so a change to one must be matched in the other.
TEST_F(SoundServiceWithoutManagerTest, TheServiceAnswersAsTheFallback) {
  ASSERT_EQ(SoundMan::c_pTheInstance, nullptr);
  EXPECT_EQ(SoundService::Running(), nullptr);
  // Both files exist, so the silence checked at the end cannot come from a missing sound.
  MakeSound("RuvaGame/Sand_Shot", 0.05);
  MakeSound("Music/England");
  g_bIsMusicPlaying = false;
  SoundServiceFallback fallback;
  for (ISoundService* p :
       {static_cast<ISoundService*>(SoundService::Instance()), static_cast<ISoundService*>(&fallback)}) {
    p->PlaySound(SoundMan::kBank_RuvaGame, 171);
    p->LoadMusic(SoundMan::kMusic_England);
    p->PlayMusic();
    p->LoadRandomMusic();
    p->PlayMusic();
    p->FreezeBankLoading(true);
    // The freeze is not remembered when there is no manager to hold it.
    EXPECT_FALSE(p->IsBankLoadingFrozen());
    EXPECT_EQ(p->GetCurrentMusic(), -1);
    p->LoadBank(SoundMan::kBank_Misc, false, nullptr);
    p->LoadSpeechBanks();
    p->FreeBank(SoundMan::kBank_Misc);
    p->FreeSpeechBanks();
    p->GarbageCollect();
    p->FreeMusic();
  }
  // Checked after both rounds, so neither the service nor the fallback may have started a voice.
  EXPECT_EQ(VoiceWithPathEnding("/Audio/RuvaGame/Sand_Shot.wav"), nullptr);
  EXPECT_EQ(VoiceWithPathEnding("/Audio/Music/England.wav"), nullptr);
  EXPECT_FALSE(g_bIsMusicPlaying);
  // The sound manager's class plays it without an instance: the service
  // held it back.
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, 171);
  EXPECT_NE(VoiceWithPathEnding("/Audio/RuvaGame/Sand_Shot.wav"), nullptr);
}

}  // namespace
