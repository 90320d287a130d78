// The event banners over real meshes of the resource manager: the choice of
// banner at the three moments of a shot from a real shot-event memory, the
// banner's life, the hole introduction, the letterbox, the fireworks, the
// course object events, the challenges' endings and crowd sounds, the
// snapshot record, the names of the banner images, and the scoring's
// service through which the areas above reach the banners.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScoringWorldFake.h"
#include "TestDataPaths.h"
#include "XApp/SSRandom.h"
#include "data/CommonGameData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "game/visuals/VisualsTestSupport.h"
#include "online/api/NetworkFallback.h"
#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "scoring/StatsService.h"
#include "scoring/api/StatsFallback.h"
#include "tasks/BaseManager.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

namespace {

using vistest::Clip;

class RecordingNetwork : public NetworkFallback {
 public:
  void AwardAchievement(uint32_t achievement) override { m_Achievements.push_back(achievement); }
  std::vector<uint32_t> m_Achievements;
};

class TurnSlot : public ScoringGameLogicFake {
 public:
  using ScoringGameLogicFake::ScoringGameLogicFake;
  bool GetTurnSlot(int32_t& slot) override {
    slot = m_iSlot;
    return true;
  }
  int32_t m_iSlot = 0;
};

// The turn logic's state, the challenge's win condition and countdown,
// and the countdown sounds it is told to stop.
class BannerTurns : public ScoringTurnsFake {
 public:
  using ScoringTurnsFake::ScoringTurnsFake;
  uint32_t GetTurnState() override { return m_uState; }
  void StopCountdownTimerSounds() override { ++m_uCountdownStops; }
  bool ProcessWinCondition(bool) override { return m_bWon; }
  float GetCountdownTimeLeft() override { return m_fTimeLeft; }

  uint32_t m_uState = 0;
  uint32_t m_uCountdownStops = 0;
  bool m_bWon = false;
  float m_fTimeLeft = 0.0f;
};

// The current creature's reactions the banners play.
class BannerGolfer : public ScoringCreaturesFake {
 public:
  using ScoringCreaturesFake::ScoringCreaturesFake;
  void PlayCurrentPlobSoundEvent(uint32_t e) override { m_SoundEvents.push_back(e); }
  void PlayCurrentPlobAnim(const char* pName) override { m_Anims.push_back(pName); }

  std::vector<uint32_t> m_SoundEvents;
  std::vector<std::string> m_Anims;
};

// The ball panel told to show the lay of the land.
class LayOfLand : public ScopedPlayListener {
 public:
  void OnBallPanel(BallPanel what) override {
    if (what == kBallPanel_LayOfLand) ++m_uShown;
  }
  uint32_t m_uShown = 0;
};

class Language : public FrontEndFallback {
 public:
  uint32_t GetLanguage() override { return m_uLanguage; }
  uint32_t m_uLanguage = 0;
};

constexpr float kBannerSeconds = 0.5f;

class EventsSFXTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    LoadMesh("EventTexts", {{"InR", kBannerSeconds},
                            {"DropInDropOut", kBannerSeconds},
                            {"InLOutR2", kBannerSeconds},
                            {"OutL", kBannerSeconds}});
    LoadMesh("Borders", {{"Base", 1.0f}, {"In", 0.25f}, {"Out", 0.25f}});
    LoadMesh("Fireworks", {{"Fireworks", 2.0f}});
    LoadMesh("Gloom", {{"In", 0.25f}, {"Out", 0.25f}});
    m_pData = std::make_unique<CommonGameData>();
    // The par the scoring tests' holes are played to.
    ScoringWorld::SetHolePar(4);
    Game().m_nRuvaGameType = CommonGameData::kRuvaGameType_Career;
    m_Neighbours.m_bHasPlob = true;
    m_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
    m_pRoot = m_pTaskMan->GetRootTask();
    m_pScoring = Add<RuvaScoringMan>();
    m_pEvents = Add<EventsManager>();
    m_pStats = Add<StatsMan>();
    m_pEvents->ResetHoleData();
    m_pSfx = Add<EventsSFX>();
    ASSERT_EQ(EventsSFX::c_pTheInstance, m_pSfx);
    Step();
  }
  void TearDown() override {
    m_pTaskMan->KillAll();
    m_pData.reset();
    vistest::VisualsFixture::TearDown();
  }

  template <class T>
  T* Add() {
    T* p = ZymCreate<T>();
    p->Initialize();
    m_pTaskMan->AddChild(m_pRoot, p);
    return p;
  }
  CommonGameData::GameData& Game() { return m_pData->GetGameData(); }
  // One 16 ms logic step of the whole tree.
  void Step(uint32_t n = 1) {
    for (uint32_t i = 0; i < n; ++i) m_pTaskMan->LogicUpdate(16);
  }
  // Steps until the running event has ended (at most 2 s).
  void RunOut() {
    for (int i = 0; i < 125 && m_pSfx->GetCurrentEvent() != EventsSFX::kNoEvent; ++i) Step();
  }
  bool Visible(BaseMesh* p) { return p && p->m_pMesh && p->m_pMesh->GetVisibility(); }
  // The ball holed on the stroke with the par, the last landing's lie value
  // against the shot's start lie value of 5.
  void Hole(uint32_t strokes, uint32_t par, uint32_t lie) {
    m_pEvents->ResetShotData(0);
    m_pEvents->RoundLandedOn(0, 1, lie);
    m_pEvents->SetParInformation(0, 3, strokes, par);
  }
  // The ball comes to rest on the surface after a shot from the tee.
  void LandOn(uint32_t surface) {
    m_Neighbours.m_bHasRound[IWeapons::kShotRound_Active] = true;
    m_Neighbours.m_Round[IWeapons::kShotRound_Active].position = XVector3{100.0f, 0.0f, 0.0f};
    m_Neighbours.m_bHasSurfaces = true;
    m_Neighbours.m_fSurfaceSplit = 50.0f;
    m_Neighbours.m_uSurfaceLeft = 0;
    m_Neighbours.m_uSurfaceRight = surface;
  }

  std::unique_ptr<CommonGameData> m_pData;
  TaskObject* m_pRoot = nullptr;
  RuvaScoringMan* m_pScoring = nullptr;
  EventsManager* m_pEvents = nullptr;
  StatsMan* m_pStats = nullptr;
  EventsSFX* m_pSfx = nullptr;
  ScoringWorld m_Neighbours;
  ScoringWeaponsFake m_Weapons{m_Neighbours};
  ScopedGameInterface<IWeapons> m_UseWeapons{g_Weapons, &m_Weapons};
  ScoringCollisionsFake m_Collisions{m_Neighbours};
  ScopedGameInterface<ICollisions> m_UseCollisions{g_Collisions, &m_Collisions};
  BannerGolfer m_Banner{m_Neighbours};
  ScopedGameInterface<ICreatures> m_UseBanner{g_Creatures, &m_Banner};
  BannerTurns m_Turns{m_Neighbours};
  ScopedGameInterface<ITurns> m_UseTurns{g_Turns, &m_Turns};
  LayOfLand m_Hud;
  RecordingNetwork m_Network;
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
  TurnSlot m_Turn{m_Neighbours};
  ScopedGameInterface<IGameLogic> m_UseTurn{g_InGame, &m_Turn};
};

TEST_F(EventsSFXTest, InitialisationHidesTheBannerAndLetsTheBarsOut) {
  ASSERT_TRUE(m_pSfx->GetBannerMesh() && m_pSfx->GetBannerMesh()->m_pMesh);
  EXPECT_FALSE(Visible(m_pSfx->GetBannerMesh()));
  EXPECT_FALSE(m_pSfx->IsShotBannerVisible());
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  EXPECT_EQ(m_pSfx->GetBannerMesh()->GetOverallScale(), 6.0f);
  // The bars are out from the start: the letterbox settles at the next step.
  EXPECT_EQ(m_pSfx->GetLetterboxState(), uint32_t(EventsSFX::kLetterbox_SlidingOut));
  Step();
  EXPECT_EQ(m_pSfx->GetLetterboxState(), uint32_t(EventsSFX::kLetterbox_Out));
  EXPECT_FALSE(m_pSfx->IsLetterboxVisible());
  EXPECT_FALSE(Visible(m_pSfx->GetFireworksMesh()));
  EXPECT_EQ(m_pSfx->GetFireworksMesh()->GetOverallScale(), 0.22f);
  // Banner clips resolved by name; a clip the mesh lacks is -1.
  BaseMesh* pBanner = m_pSfx->GetBannerMesh();
  EXPECT_EQ(m_pSfx->GetEventRecord(4).animId, pBanner->GetAnimID("DropInDropOut"));
  EXPECT_EQ(m_pSfx->GetEventRecord(0).animId, pBanner->GetAnimID("InR"));
  EXPECT_GE(m_pSfx->GetEventRecord(0).animId, 0);
  EXPECT_EQ(m_pSfx->GetEventRecord(10).animId, EventsSFX::kNone);  // "InROutL2"
  EXPECT_EQ(m_pSfx->GetEventRecord(1).animId, EventsSFX::kNone);
}

TEST_F(EventsSFXTest, ABannerRunsItsClipAndIsNotInterrupted) {
  m_pEvents->SetShotQuality(0, 1.01f);
  m_pSfx->CheckForShotExecution();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 4);
  EXPECT_TRUE(m_pSfx->IsBannerPlaying());
  EXPECT_TRUE(m_pSfx->IsShotBannerVisible());
  EXPECT_EQ(m_pSfx->GetBannerMesh()->GetOverallScale(), 4.0f);
  const XVector3 at = m_pSfx->GetBannerMesh()->m_pMesh->GetPosition();
  EXPECT_EQ(at.x, 240.0f);
  EXPECT_EQ(at.y, 200.0f);
  EXPECT_EQ(m_Banner.m_SoundEvents, (std::vector<uint32_t>{50}));

  // A mishit while the overdrive banner runs is dropped.
  m_pEvents->SetShotQuality(0, 0.5f);
  m_pSfx->CheckForShotExecution();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 4);
  EXPECT_EQ(m_Banner.m_SoundEvents, (std::vector<uint32_t>{50}));

  // Still running shortly before the clip's end, over after it.
  Step(25);
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 4);
  Step(10);
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  EXPECT_FALSE(m_pSfx->IsShotBannerVisible());

  // A good swing starts nothing; a mishit's event has no banner and ends at
  // the next step.
  m_pEvents->SetShotQuality(0, 0.9f);
  m_pSfx->CheckForShotExecution();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  m_pEvents->SetShotQuality(0, 0.75f);
  m_pSfx->CheckForShotExecution();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 8);
  EXPECT_FALSE(m_pSfx->IsBannerPlaying());
  EXPECT_FALSE(m_pSfx->IsShotBannerVisible());
  EXPECT_EQ(m_Banner.m_SoundEvents, (std::vector<uint32_t>{50, 29}));
  Step();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);

  // Ended at once on a restart.
  m_pSfx->StartEvent(EventsSFX::kEvent_Overdrive);
  m_pSfx->EndCurrentEventNow();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  EXPECT_FALSE(m_pSfx->IsShotBannerVisible());
}

TEST_F(EventsSFXTest, TheHoledBallChoosesBannerAchievementsAndFireworks) {
  struct Case {
    const char* what;
    uint32_t type;
    uint32_t strokes;
    uint32_t par;
    uint32_t lie;  // against the start lie value 5
    int32_t event;
    std::vector<uint32_t> achievements;
    std::vector<std::string> anims;
    bool bFireworks;
  };
  const Case cases[] = {
      {"hole in one, lie up", 0, 1, 3, 7, 9, {12, 13}, {"Win5"}, false},
      {"hole in one, lie down", 0, 1, 3, 3, 9, {16, 12, 13}, {"Win5"}, false},
      {"albatross", 0, 2, 5, 7, 10, {13, 11}, {"Win5"}, false},
      {"four under", 0, 2, 6, 7, 10, {13, 11}, {"Win5"}, false},
      {"eagle, lie up", 0, 3, 5, 7, 13, {13, 10}, {"Win5"}, false},
      {"eagle, lie not up", 0, 3, 5, 5, 11, {16, 13, 10}, {"Win5"}, false},
      {"birdie, lie up", 2, 3, 4, 7, 17, {13, 9}, {"Win5"}, false},
      {"birdie, lie down", 2, 3, 4, 2, 14, {16, 13, 9}, {"Win5"}, false},
      {"par in a career game", 1, 4, 4, 7, 20, {}, {"ThumbsUp"}, true},
      {"par, lie down, career", 1, 4, 4, 3, 15, {16}, {"ThumbsUp"}, true},
      {"birdie in a career game", 1, 3, 4, 7, 17, {13, 9}, {"Win5"}, true},
      {"bogey in a career game", 1, 5, 4, 7, 22, {}, {"Tantrum2"}, false},
      {"double bogey", 0, 6, 4, 7, 23, {}, {"Tantrum2"}, false},
      {"triple bogey", 0, 7, 4, 7, 31, {}, {"Tantrum2"}, false},
      {"four over in a career game", 1, 8, 4, 7, EventsSFX::kNoEvent, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_pSfx->EndCurrentEventNow();
    m_pSfx->StopFireworks();
    m_pEvents->ResetHoleData();
    m_Network.m_Achievements.clear();
    m_Banner.m_Anims.clear();
    Game().m_nRuvaGameType = c.type;
    Hole(c.strokes, c.par, c.lie);
    m_pSfx->CheckForEndEvents();
    // The albatross banner's clip is not in the test mesh: its event runs
    // without a banner.
    EXPECT_EQ(m_pSfx->GetCurrentEvent(), c.event);
    EXPECT_EQ(m_Network.m_Achievements, c.achievements);
    EXPECT_EQ(m_Banner.m_Anims, c.anims);
    EXPECT_EQ(m_pSfx->AreFireworksOn(), c.bFireworks);
    EXPECT_EQ(Visible(m_pSfx->GetFireworksMesh()), c.bFireworks);
  }
  // A career par's fireworks outlive its banner and stop when asked.
  m_pSfx->EndCurrentEventNow();
  m_pEvents->ResetHoleData();
  Game().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
  Hole(4, 4, 7);
  m_pSfx->CheckForEndEvents();
  RunOut();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  EXPECT_TRUE(m_pSfx->AreFireworksOn());
  m_pSfx->StopFireworks();
  EXPECT_FALSE(m_pSfx->AreFireworksOn());
  EXPECT_FALSE(Visible(m_pSfx->GetFireworksMesh()));
}

TEST_F(EventsSFXTest, AShotEndingOnLandShowsItsSurface) {
  struct Case {
    uint32_t surface;
    int32_t event;
  };
  const Case cases[] = {{0, 24}, {2, 26}, {3, 25}, {4, 27}, {5, EventsSFX::kNoEvent}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    m_pSfx->EndCurrentEventNow();
    m_Hud.m_uShown = 0;
    m_pEvents->ResetHoleData();
    LandOn(c.surface);
    m_pSfx->CheckForEndEvents();
    EXPECT_EQ(m_pSfx->GetCurrentEvent(), c.event);
    EXPECT_EQ(m_Hud.m_uShown, 1u);
  }
  // Nothing new since the shot start: no banner.
  m_pSfx->EndCurrentEventNow();
  m_pEvents->ResetHoleData();
  LandOn(2);
  m_pEvents->GetNewLandShotStartedOn(0, false);
  m_Neighbours.m_fSurfaceSplit = 1000.0f;
  m_pEvents->GetNewLandShotStartedOn(0, true);
  m_pSfx->CheckForEndEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
}

TEST_F(EventsSFXTest, WaterAndASpectatorComeBeforeTheSurface) {
  LandOn(0);
  m_pEvents->RoundLandedOn(0, 5, 2);
  m_pSfx->CheckForEndEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 32);
  EXPECT_EQ(m_Hud.m_uShown, 0u);
  m_pSfx->EndCurrentEventNow();
  m_pEvents->SetBlewUpCivilian(0);
  m_pSfx->CheckForEndEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 34);
  EXPECT_EQ(m_Banner.m_SoundEvents.back(), 26u);
}

TEST_F(EventsSFXTest, OnlyTheFirstGreenLandingWithinParIsAwarded) {
  ScoringWorld::SetHolePar(4);
  m_Neighbours.m_Turns[0] = 2;
  LandOn(1);
  m_pStats->StartNewTurn();
  m_pSfx->CheckForEndEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 19);
  EXPECT_EQ(m_pSfx->GetGreenLandings(), 1u);
  ASSERT_EQ(m_pScoring->GetNumNotifications(), 1u);
  RuvaScoringMan::sNotification n;
  ASSERT_TRUE(m_pScoring->PopNotification(n));
  EXPECT_EQ(n.m_eKind, RuvaScoringMan::kOutcomeGreen);
  EXPECT_EQ(n.m_Position.x, 100.0f);
  EXPECT_EQ(m_pStats->GetTurnStat(28), 1u);

  // The second landing on the green in the game: banner and count only.
  RunOut();
  m_pEvents->ResetHoleData();
  m_pSfx->CheckForEndEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 19);
  EXPECT_EQ(m_pSfx->GetGreenLandings(), 2u);
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
  EXPECT_EQ(m_pStats->GetTurnStat(28), 2u);
}

TEST_F(EventsSFXTest, AFirstGreenLandingOverParIsNotAwarded) {
  ScoringWorld::SetHolePar(3);
  m_Neighbours.m_Turns[0] = 4;
  LandOn(1);
  m_pSfx->CheckForEndEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 19);
  EXPECT_EQ(m_pSfx->GetGreenLandings(), 1u);
  EXPECT_EQ(m_pScoring->GetNumNotifications(), 0u);
}

TEST_F(EventsSFXTest, ALongStruckShotWithNothingNewCountsInTheTurnStatistic) {
  struct Case {
    float power;  // 0: not struck
    float distance;
    uint32_t counted;
  };
  const Case cases[] = {{0.9f, 301.0f, 1}, {0.9f, 300.0f, 0}, {0.0f, 400.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    m_pStats->StartNewTurn();
    m_pEvents->ResetHoleData();
    m_pScoring->TurnLogicPreTurn();
    if (c.power > 0.0f) m_pEvents->SetShotQuality(0, c.power);
    // The ball's launch and rest points.
    LandOn(5);
    IWeapons::RoundState& r = m_Neighbours.m_Round[IWeapons::kShotRound_Active];
    r.launchPosition = XVector3{r.position.x - c.distance, 0.0f, 0.0f};
    m_Neighbours.m_bHasRound[IWeapons::kShotRound_GolfBall] = true;
    m_Neighbours.m_Round[IWeapons::kShotRound_GolfBall] = r;
    Game().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
    m_pEvents->ShotFinished(0);
    m_pSfx->CheckForEndEvents();
    EXPECT_EQ(m_pStats->GetTurnStat(28), c.counted);
    EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  }
}

TEST_F(EventsSFXTest, ACourseObjectNamesItsBanner) {
  struct Case {
    uint32_t team;
    const char* name;
    int32_t event;
  };
  const Case cases[] = {{0, "GE_Birdie", 14},
                        {2, "GE_Green", 18},
                        {1, "GE_Teleport", 51},
                        {3, "GE_Nothing", -1},
                        {0, "GE_Lambchops", 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pSfx->EndCurrentEventNow();
    m_Turn.m_iSlot = int32_t(c.team);
    m_pEvents->SetGameEventZymName(c.team, c.name);
    Step();
    EXPECT_EQ(m_pSfx->GetCurrentEvent(), c.event);
    EXPECT_EQ(m_pEvents->GetRecord(c.team).m_GameEventName[0], '\0');
  }
  // Another team's name waits for its turn.
  m_pSfx->EndCurrentEventNow();
  m_Turn.m_iSlot = 0;
  m_pEvents->SetGameEventZymName(1, "GE_Birdie");
  Step();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  EXPECT_STREQ(m_pEvents->GetRecord(1).m_GameEventName, "GE_Birdie");
}

TEST_F(EventsSFXTest, TheHoleIntroductionIsScaledByTheHole) {
  struct Case {
    uint32_t hole;
    float scale;
  };
  for (const Case& c : {Case{0, 6.8f}, Case{17, 6.8f}, Case{18, 5.1f}, Case{22, 5.1f}}) {
    SCOPED_TRACE(c.hole);
    Game().m_nCurrentHole = c.hole;
    m_pSfx->ShowHoleIntro();
    EXPECT_EQ(m_pSfx->GetCurrentEvent(), 0);
    EXPECT_EQ(m_pSfx->GetBannerMesh()->GetOverallScale(), c.scale);
    EXPECT_EQ(m_pSfx->GetBannerMesh()->m_pMesh->GetPosition().y, 137.0f);
    BaseMesh* pGloom = m_pSfx->GetHoleIntroOverlay();
    ASSERT_TRUE(pGloom && pGloom->m_pMesh);
    EXPECT_TRUE(Visible(pGloom));
    EXPECT_EQ(pGloom->GetCurrentAnim(), pGloom->GetAnimID("In"));
    // The event ends at once while the picture stays.
    Step();
    EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
    EXPECT_TRUE(m_pSfx->IsShotBannerVisible());
    m_pSfx->HideHoleIntro();
    EXPECT_EQ(m_pSfx->GetHoleIntroOverlay(), nullptr);
    EXPECT_EQ(m_pSfx->GetBannerMesh()->GetCurrentAnim(), m_pSfx->GetBannerMesh()->GetAnimID("OutL"));
    EXPECT_TRUE(m_pSfx->IsBannerPlaying());
    Step(40);
    // Its closing clip over, the banner goes (a banner left showing holds
    // the pause menu back).
    EXPECT_FALSE(m_pSfx->IsShotBannerVisible());
    EXPECT_FALSE(m_pSfx->IsBannerPlaying());
  }
  // Hiding without an introduction does nothing.
  const int32_t anim = m_pSfx->GetBannerMesh()->GetCurrentAnim();
  m_pSfx->HideHoleIntro();
  EXPECT_EQ(m_pSfx->GetBannerMesh()->GetCurrentAnim(), anim);
}

TEST_F(EventsSFXTest, TheLetterboxSlidesInAndOut) {
  m_pSfx->ShowLetterbox(true);
  EXPECT_TRUE(m_pSfx->IsLetterboxVisible());
  EXPECT_EQ(m_pSfx->GetLetterboxState(), uint32_t(EventsSFX::kLetterbox_SlidingIn));
  Step(5);
  EXPECT_EQ(m_pSfx->GetLetterboxState(), uint32_t(EventsSFX::kLetterbox_SlidingIn));
  Step(20);
  EXPECT_EQ(m_pSfx->GetLetterboxState(), uint32_t(EventsSFX::kLetterbox_In));
  m_pSfx->ShowLetterbox(false);
  EXPECT_EQ(m_pSfx->GetLetterboxState(), uint32_t(EventsSFX::kLetterbox_SlidingOut));
  EXPECT_TRUE(m_pSfx->IsLetterboxVisible());
  Step(25);
  EXPECT_EQ(m_pSfx->GetLetterboxState(), uint32_t(EventsSFX::kLetterbox_Out));
  EXPECT_FALSE(m_pSfx->IsLetterboxVisible());
}

// The areas above the banners reach the manager only through the scoring's
// service: each call moves the manager's banner, introduction, letterbox or
// fireworks as the manager's own does, and without a manager the service
// answers as the fallback does.
TEST_F(EventsSFXTest, TheAreasAboveReachTheBannersThroughTheService) {
  StatsService& s = StatsService::Instance();
  // The bars start sliding out and are out after a step.
  EXPECT_FALSE(s.IsLetterboxOut());
  Step();
  EXPECT_TRUE(s.IsLetterboxOut());
  EXPECT_FALSE(s.IsShotBannerVisible());

  // The three moments of a shot, each choosing the manager's banner.
  // Before the shot: the creature stands on the green on its third stroke
  // of a par 4.
  m_Neighbours.m_PlobPosition = XVector3{10.0f, 0.0f, 0.0f};
  LandOn(3);
  m_Neighbours.m_uSurfaceLeft = EventsManager::kSurface_Green;
  m_Neighbours.m_Turns[0] = 3;
  m_pEvents->ResetShotData(0);
  s.CheckForStartEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 2);
  s.EndCurrentEvent();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  // The swing: an overdrive, whose banner is on screen until it is ended.
  m_pEvents->SetShotQuality(0, 1.01f);
  s.CheckForShotExecution();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kEvent_Overdrive);
  EXPECT_TRUE(s.IsShotBannerVisible());
  EXPECT_EQ(s.IsShotBannerVisible(), m_pSfx->IsShotBannerVisible());
  s.EndCurrentEvent();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  EXPECT_FALSE(s.IsShotBannerVisible());
  // The shot's end: a birdie holed.
  m_pEvents->ResetHoleData();
  Game().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  Hole(3, 4, 7);
  s.CheckForEndEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 17);
  s.EndCurrentEvent();

  // The hole introduction, shown and hidden.
  s.ShowHoleIntro();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kEvent_HoleIntro);
  EXPECT_NE(m_pSfx->GetHoleIntroOverlay(), nullptr);
  EXPECT_TRUE(s.IsShotBannerVisible());
  s.HideHoleIntro();
  EXPECT_EQ(m_pSfx->GetHoleIntroOverlay(), nullptr);
  // Its closing clip runs out.
  Step(40);
  EXPECT_FALSE(s.IsShotBannerVisible());

  // The replay's letterbox: out only once its bars have slid out.
  struct Slide {
    bool bShow;
    uint32_t steps;
    uint32_t state;
  };
  for (const Slide& c :
       {Slide{true, 0, EventsSFX::kLetterbox_SlidingIn}, Slide{true, 25, EventsSFX::kLetterbox_In},
        Slide{false, 0, EventsSFX::kLetterbox_SlidingOut}, Slide{false, 25, EventsSFX::kLetterbox_Out}}) {
    SCOPED_TRACE(c.state);
    if (c.steps == 0) s.ShowLetterbox(c.bShow);
    Step(c.steps);
    EXPECT_EQ(m_pSfx->GetLetterboxState(), c.state);
    EXPECT_EQ(s.IsLetterboxOut(), c.state == EventsSFX::kLetterbox_Out);
  }

  // The fireworks, started and stopped.
  s.StartFireworks();
  EXPECT_TRUE(m_pSfx->AreFireworksOn());
  EXPECT_TRUE(Visible(m_pSfx->GetFireworksMesh()));
  s.StopFireworks();
  EXPECT_FALSE(m_pSfx->AreFireworksOn());

  // Without a manager nothing moves, and the answers are the fallback's: no
  // banner on screen and the bars out.
  m_pTaskMan->KillChild(m_pRoot, m_pSfx);
  m_pSfx = nullptr;
  ASSERT_EQ(EventsSFX::c_pTheInstance, nullptr);
  StatsFallback fallback;
  for (IStats* p : {static_cast<IStats*>(&s), static_cast<IStats*>(&fallback)}) {
    p->CheckForStartEvents();
    p->CheckForShotExecution();
    p->CheckForEndEvents();
    p->EndCurrentEvent();
    p->ShowHoleIntro();
    p->HideHoleIntro();
    p->ShowLetterbox(true);
    p->StartFireworks();
    p->StopFireworks();
    EXPECT_FALSE(p->IsShotBannerVisible());
    EXPECT_TRUE(p->IsLetterboxOut());
  }
}

TEST_F(EventsSFXTest, ChallengesEndWithTheirBanner) {
  struct Case {
    const char* what;
    uint32_t type;
    uint32_t state;
    bool bWon;
    float timeLeft;
    int32_t event;
    uint32_t stops;
  };
  const Case cases[] = {
      {"keepie-uppies ending the turn", 7, 10, false, 0.0f, 52, 1},
      {"keepie-uppies in the end events", 7, 25, false, 0.0f, 52, 1},
      {"keepie-uppies in play", 7, 5, true, 0.0f, -1, 0},
      {"skill shot won with time left", 3, 0, true, 1.5f, 52, 1},
      {"skill shot won at the buzzer", 3, 0, true, 1.0f, 53, 1},
      {"skill shot not won", 3, 0, false, 9.0f, -1, 0},
      {"chip-in won late", 5, 0, true, 0.0f, 52, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_pSfx->EndCurrentEventNow();
    m_pEvents->ResetHoleData();
    m_pEvents->RoundLandedOn(0, 0, 0);
    Game().m_nRuvaGameType = c.type;
    m_Turns.m_uState = c.state;
    m_Turns.m_bWon = c.bWon;
    m_Turns.m_fTimeLeft = c.timeLeft;
    m_Turns.m_uCountdownStops = 0;
    m_pSfx->CheckForEndEvents();
    EXPECT_EQ(m_pSfx->GetCurrentEvent(), c.event);
    EXPECT_EQ(m_Turns.m_uCountdownStops, c.stops);
  }
}

TEST_F(EventsSFXTest, AChipInOnTheGreenRunsFireworksUntilTheNextEventEnds) {
  Game().m_nRuvaGameType = CommonGameData::kRuvaGameType_ChipIn;
  m_pEvents->RoundLandedOn(0, 1, 1);
  m_Neighbours.m_bBallInHole = true;
  m_pSfx->CheckForEndEvents();
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), 19);
  EXPECT_TRUE(m_pSfx->AreFireworksOn());
  EXPECT_TRUE(Visible(m_pSfx->GetFireworksMesh()));
  EXPECT_EQ(m_pSfx->GetFireworksMesh()->GetCurrentAnim(), m_pSfx->GetFireworksMesh()->GetAnimID("Fireworks"));
  RunOut();
  EXPECT_FALSE(m_pSfx->AreFireworksOn());
  EXPECT_FALSE(Visible(m_pSfx->GetFireworksMesh()));

  // Once a chip-in started them, every later end of an event stops them.
  m_pSfx->StartFireworks();
  m_pSfx->StartEvent(EventsSFX::kEvent_Mishit);
  Step(2);
  EXPECT_EQ(m_pSfx->GetCurrentEvent(), EventsSFX::kNoEvent);
  EXPECT_FALSE(m_pSfx->AreFireworksOn());
}

TEST_F(EventsSFXTest, AChallengeShotEndDrawsOneCrowdSoundWhenItPlaysOne) {
  struct Case {
    const char* what;
    uint32_t type;
    uint32_t lastSurface;
    bool bInHole;
    bool bFlag;
    float ballX;  // flag at x 100, 2 pixels per unit
    bool bWon;
    uint32_t draws;
  };
  const Case cases[] = {
      {"targets 499 pixels off", 6, 0, false, true, 100.0f + 249.5f, false, 1},
      {"targets far off", 6, 0, false, true, 900.0f, false, 1},
      {"targets holed", 6, 0, true, true, 100.0f, false, 1},
      {"targets without a flag", 6, 0, false, false, 100.0f, false, 0},
      {"targets when the challenge is over", 6, 0, false, true, 100.0f, true, 0},
      {"chip-in on the green", 5, 1, false, true, 100.0f, false, 1},
      {"chip-in off the green", 5, 0, false, true, 100.0f, false, 1},
      {"chip-in in the water", 5, 5, false, true, 100.0f, false, 0},
      {"chip-in holed from off the green", 5, 0, true, true, 100.0f, false, 1},
      {"chip-in won", 5, 1, true, true, 100.0f, true, 0},
      {"skill shot", 3, 0, false, true, 100.0f, false, 0},
  };
  m_Neighbours.m_fPixelScale = 2.0f;
  m_Neighbours.m_FlagPosition = XVector3{100.0f, 0.0f, 0.0f};
  m_Neighbours.m_bHasRound[IWeapons::kShotRound_Active] = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_pSfx->EndCurrentEventNow();
    m_pEvents->ResetHoleData();
    m_pEvents->RoundLandedOn(0, c.lastSurface, 1);
    Game().m_nRuvaGameType = c.type;
    m_Neighbours.m_bBallInHole = c.bInHole;
    m_Neighbours.m_bHasFlag = c.bFlag;
    m_Neighbours.m_Round[IWeapons::kShotRound_Active].position = XVector3{c.ballX, 0.0f, 0.0f};
    m_Turns.m_bWon = c.bWon;
    XApp::SSRCreateLogicalState(77);
    for (uint32_t i = 0; i < c.draws; ++i) XApp::SSRLogicalRandUInt(3);
    const uint32_t expected = XApp::SSRLogicalRand();
    XApp::SSRCreateLogicalState(77);
    m_pSfx->CheckForEndEvents();
    EXPECT_EQ(XApp::SSRLogicalRand(), expected);
  }
}

TEST(EventsSFXCrowd, TargetsCrowdSoundsGoByTheDistanceToTheFlag) {
  struct Case {
    int32_t pixels;
    uint32_t ids[3];
  };
  const Case cases[] = {{0, {162, 163, 73}}, {49, {162, 163, 73}}, {50, {75, 161, 74}}, {199, {75, 161, 74}},
                        {200, {76, 76, 76}}, {499, {76, 76, 76}},  {500, {77, 78, 79}}, {5000, {77, 78, 79}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    const EventsSFX::CrowdSounds s = EventsSFX::GetTargetsCrowdSounds(c.pixels);
    EXPECT_EQ(std::vector<uint32_t>(s.ids, s.ids + 3), std::vector<uint32_t>(c.ids, c.ids + 3));
  }
}

TEST_F(EventsSFXTest, CrowdSoundsComeFromTheLogicStream) {
  const EventsSFX::CrowdSounds sounds{{116, 72, 71}};
  XApp::SSRCreateLogicalState(1234);
  std::vector<uint32_t> first;
  for (int i = 0; i < 60; ++i) first.push_back(EventsSFX::PlayCrowdSound(sounds));
  XApp::SSRCreateLogicalState(1234);
  std::vector<uint32_t> again;
  for (int i = 0; i < 60; ++i) again.push_back(EventsSFX::PlayCrowdSound(sounds));
  EXPECT_EQ(first, again);
  // Each of the three is chosen.
  for (uint32_t id : sounds.ids) EXPECT_NE(std::find(first.begin(), first.end(), id), first.end()) << id;
  // And the stream moved: one draw per sound.
  XApp::SSRCreateLogicalState(1234);
  for (int i = 0; i < 60; ++i) XApp::SSRLogicalRandUInt(3);
  const uint32_t next = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(1234);
  for (int i = 0; i < 60; ++i) EventsSFX::PlayCrowdSound(sounds);
  EXPECT_EQ(XApp::SSRLogicalRand(), next);
}

TEST_F(EventsSFXTest, TheSnapshotRecordCarriesGreenLandingsAndFireworks) {
  LandOn(1);
  m_pSfx->CheckForEndEvents();
  m_pSfx->StartFireworks();
  std::vector<uint8_t> buffer(m_pSfx->GetDataSize());
  ASSERT_EQ(buffer.size(), 9u);
  SnapshotWriter out(buffer.data(), uint32_t(buffer.size()));
  EXPECT_EQ(m_pSfx->SnapshotTo(out), 9u);
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 8), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0}));

  m_pSfx->StopFireworks();
  {
    SnapshotReader in(buffer.data(), uint32_t(buffer.size()), true);
    m_pSfx->RestoreFrom(in);
    ASSERT_FALSE(in.IsFailed());
  }
  m_pSfx->PostRestoreSnapshot();
  EXPECT_TRUE(m_pSfx->AreFireworksOn());
  EXPECT_TRUE(Visible(m_pSfx->GetFireworksMesh()));
  EXPECT_EQ(m_pSfx->GetGreenLandings(), 1u);

  // Fireworks neither on nor off: refused with a log line, nothing taken.
  std::vector<uint8_t> bad = buffer;
  bad[0] = 7;
  bad[4] = 2;
  std::string log = vistest::Logged([&] {
    SnapshotReader in(bad.data(), uint32_t(bad.size()), true);
    m_pSfx->RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed());
  });
  EXPECT_NE(log.find("EventsSFX: snapshot refused"), std::string::npos) << log;
  EXPECT_EQ(m_pSfx->GetGreenLandings(), 1u);
  // A short record fails too.
  SnapshotReader shortIn(buffer.data(), 5, true);
  m_pSfx->RestoreFrom(shortIn);
  EXPECT_TRUE(shortIn.IsFailed());
  EXPECT_EQ(m_pSfx->GetGreenLandings(), 1u);
}

TEST_F(EventsSFXTest, BannerImagesComeFromTheLanguageFolder) {
  Language language;
  ScopedGameInterface<IFrontEnd> useLanguage(g_FrontEnd, &language);
  struct Case {
    uint32_t language;
    const char* folder;
  };
  for (const Case& c : {Case{0, "En"}, Case{3, "En"}, Case{4, "Fr"}, Case{5, "Ge"}, Case{6, "Sp"}, Case{7, "It"},
                        Case{8, "En"}, Case{14, "En"}}) {
    language.m_uLanguage = c.language;
    EXPECT_STREQ(EventsSFX::GetEventLanguage().c_str(), c.folder) << c.language;
  }

  RuvaCourseCatalogue::CourseInfo* pCourse = m_pData->GetCourseInfo(2);
  pCourse->m_CourseEventTextName = "graveyard";
  pCourse->m_HoleEventTextName[4] = "SG/special.tga";
  EXPECT_STREQ(EventsSFX::GetHoleIntroResourceName(2, 3).c_str(), "SG/event_graveyard_hole4.tga");
  EXPECT_STREQ(EventsSFX::GetHoleIntroResourceName(2, 4).c_str(), "SG/special.tga");
  EXPECT_STREQ(EventsSFX::GetHoleIntroResourceName(2, 17).c_str(), "SG/event_graveyard_hole18.tga");
  Game().m_nCurrentCourse = 2;
  Game().m_nCurrentHole = 4;
  EXPECT_STREQ(EventsSFX::GetHoleIntroResourceName().c_str(), "SG/special.tga");
}

// The value of a "<token> = value" line of a project text file, read
// without the game's parser; empty when the file or the line is missing.
std::string TextToken(const std::string& file, const std::string& token) {
  std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string head = token + " = ";
    if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
  }
  return std::string();
}

// Every picture a banner can ask for is in the installed data, for every
// language folder: the images of the event table and each course's hole
// introductions by the names the course files give.
TEST_F(EventsSFXTest, EveryBannerPictureIsInTheInstalledDataForEveryLanguage) {
  Language language;
  ScopedGameInterface<IFrontEnd> useLanguage(g_FrontEnd, &language);
  std::set<std::string> folders;
  for (uint32_t l = 0; l < 32; ++l) {
    language.m_uLanguage = l;
    folders.insert(EventsSFX::GetEventLanguage().c_str());
  }
  ASSERT_EQ(folders, (std::set<std::string>{"En", "Fr", "Ge", "Sp", "It"}));

  // The hole-introduction event loads the hole's picture in place of its
  // table name; every other event its table names.
  std::set<std::string> images;
  for (uint32_t e = 1; e < EventsSFX::kNumEvents; ++e)
    for (const char* pImage : EventsSFX::g_EventSFXTable[e].pImages)
      if (pImage) images.insert(pImage);
  EXPECT_EQ(images.size(), 23u);

  uint32_t holes = 0;
  for (uint32_t c = 0; c < CommonGameData::kNumCourses; ++c) {
    const std::string course = "Course_" + std::to_string(c + 1);
    RuvaCourseCatalogue::CourseInfo* pCourse = m_pData->GetCourseInfo(c);
    pCourse->m_CourseEventTextName = TextToken(course + "_Data.txt", "CourseEventTextName").c_str();
    ASSERT_FALSE(pCourse->m_CourseEventTextName.IsEmpty()) << course;
    for (uint32_t h = 0; h < RuvaCourseCatalogue::kNumHoleSlots; ++h) {
      const std::string hole = course + "_Hole_" + std::to_string(h + 1) + ".txt";
      if (!std::filesystem::exists(std::string(ZYM_TEXT_DATA_DIR) + "/" + hole)) continue;
      ++holes;
      pCourse->m_HoleEventTextName[h] = TextToken(hole, "HoleEventTextName").c_str();
      images.insert(EventsSFX::GetHoleIntroResourceName(c, h).c_str());
    }
  }
  EXPECT_EQ(holes, CommonGameData::kNumCourses * RuvaCourseCatalogue::kNumHoleSlots);
  EXPECT_TRUE(images.count("SG/event_england_first.tga"));
  EXPECT_TRUE(images.count("SG/event_piratecave_hole23.tga"));

  for (const std::string& folder : folders)
    for (const std::string& image : images) {
      const std::filesystem::path file = std::filesystem::path(ZYM_INSTALLED_COMMON_DIR) / "ET" / folder / image;
      EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}

}  // namespace
