// The creature's teleports (to a chosen target and the emergency one to a
// spot the manager picked), the survival respawn on a level with no free
// spot, invisibility and poison, and the lightning strike's sequence, on a
// flat fixture level with one team of two creatures.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "backdrop/api/BackdropFallback.h"
#include "battle/api/BattleObjectsFallback.h"
#include "course/api/CourseObjectsFallback.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobNameGenerator.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsMan.h"
#include "screens/api/DebugToolsFallback.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"

using namespace vistest;

namespace {

// Puts one creature into a chosen state and step, feeds it hand-picked times and reads its public
// fields after each update. The fixture builds the game data, the landscape and the managers, and
// makes the creatures last, once what they stand on is there. Fakes placed in the global interface
// slots answer the creature's questions and record its calls, so a test can compare ammunition,
// commentary and flashes with exact lists. Time advances just as a test asks, which lets the waits
// be checked to the millisecond.
constexpr int32_t kTeleportGroundRow = 200;

// Water over the whole level: no spot is free.
class FloodedLevel : public BackdropFallback {
 public:
  bool GetWaterLevel(float& level) override {
    // Far above the level's height of 256 * 0.24 = 61.44, so a spot picked anywhere is under
    // water.
    level = 1.0e9f;
    return true;
  }
};

class TeleportTexts : public FrontEndFallback {
 public:
  // A key not listed comes back as its own text, so a test can expect the key itself in the
  // commentary, as with "Com.Invisibility.Fired". %PlobName% is left in for the creature's code to
  // fill in.
  XString GetText(const char* pKey) override {
    if (std::string(pKey) == "Com.Plob.Poisoned") return XString("%PlobName% is poisoned");
    if (std::string(pKey) == PlobNameGenerator::kNamesKey) return XString("New Name");
    return XString(pKey);
  }
};

class TeleportCommentary : public ScopedPlayListener {
 public:
  std::vector<std::string> m_Lines;
  void OnCommentary(const XString& text, bool, bool) override { m_Lines.push_back(text.c_str()); }
};

// Counts the ammunition taken.
class TeleportAmmo : public TurnsFallback {
 public:
  std::vector<uint32_t> m_Taken;
  bool HasTeamLogic() override { return true; }
  // The team is dropped and the weapon kept in call order. An empty list therefore means that
  // nothing was charged.
  void ReduceTeamAmmo(uint32_t, uint32_t weapon) override { m_Taken.push_back(weapon); }
};

// What the bolt reaches beyond the creatures.
class LightningSky : public BackdropFallback, public BattleObjectsFallback {
 public:
  // The arguments of each call in order, so that a test can compare the whole sequence and notice
  // an extra call.
  std::vector<std::pair<bool, float>> m_Flashes;
  uint32_t m_uTargetingEnded = 0;
  void EndTargeting() override { ++m_uTargetingEnded; }
  void SetBackdropLightning(bool bOn, float flash) override { m_Flashes.push_back({bOn, flash}); }
};

class PlobTeleportTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    PlobNameGenerator::Reset();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    m_pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(pScheme.Get());
    m_pTeam = ZymCreate<TeamData>();
    // Must be set before PlobMan initializes, since the manager makes its creatures from this
    // data. The check for 2 creatures below depends on it.
    m_pTeam->SetNumPlobs(2);
    ASSERT_TRUE(m_pData->AppendGameSlot(m_pTeam.Get(), 0, "T"));
    CommonGameData::SetGameType(5);
    m_pData->CompleteFrontendToGameData();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    // At 0.24 units a pixel the level is 512 * 0.24 = 122.88 wide. Ground from row 200 down to 255
    // is 56 rows, so its surface lies at y = 56 * 0.24 = 13.44; world y grows upwards while rows
    // grow downwards.
    land.SetBaseWorldUnitsPerPixel(0.24f);
    Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = kTeleportGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    m_pWeapons = ZymCreate<WeaponMan>();
    Logged([&] { m_pWeapons->Initialize(); });
    m_pPlobs = ZymCreate<PlobMan>();
    Logged([&] { m_pPlobs->Initialize(); });
    ASSERT_EQ(m_pPlobs->GetNumPlobs(), 2u);
    m_pPlob = m_pPlobs->GetPlob(0);
    // The second creature is left as the manager made it; a test that needs it active or inactive
    // sets that itself.
    m_pPlob->SetActive(true);
    m_pPlob->SetPosition(XVector3{20.0f, 10.0f, 0.0f}, true);
  }
  void TearDown() override {
    // Released in the reverse of SetUp's order: the creatures go first, while the weapons,
    // landscape and collision managers still exist. m_pPlob points into the manager and must not
    // be used after this.
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pStats = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pActivities = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  // One update of the creature's state at the time.
  void At(uint32_t time) {
    // UpdateState is called directly, without LogicUpdate, which otherwise sets m_uTime. The
    // creature's own code also starts timers from m_uTime, so both must hold the same time.
    m_pPlob->m_uTime = time;
    m_pPlob->UpdateState(time);
  }
  bool Visible() const { return (m_pPlob->m_uFlags & Plob::kFlagVisible) != 0; }

  TeleportAmmo m_Ammo;
  // Declared after the fake it points to. Members are destroyed in reverse order, so the slot's
  // guard goes before the fake does; the same holds for m_UseTexts.
  ScopedGameInterface<ITurns> m_UseAmmo{g_Turns, &m_Ammo};
  TeleportTexts m_Texts;
  ScopedGameInterface<IFrontEnd> m_UseTexts{g_FrontEnd, &m_Texts};
  TeleportCommentary m_Commentary;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<TeamData> m_pTeam;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<WeaponMan> m_pWeapons;
  ZymPtr<PlobMan> m_pPlobs;
  // Not owned: creature 0 of the manager's table.
  Plob* m_pPlob = nullptr;
};

TEST_F(PlobTeleportTest, BothTeleportsRunTheirStepsOnTheClockAndHideTheCreatureBetweenThreeAndSix) {
  // waits[i] is how long step i + 2 lasts, so the 250 belongs to step 5. Together they make 3750.
  const uint32_t waits[7] = {500, 500, 500, 250, 500, 500, 1000};
  for (bool bEmergency : {false, true}) {
    SCOPED_TRACE(bEmergency ? "emergency" : "teleport");
    // Both passes use the same creature and managers. Without this reset the second pass would
    // still see the first one's ammunition, its turn statistic, its landing place and its
    // turn-over flag.
    m_Ammo.m_Taken.clear();
    m_pStats->Initialize();
    const XVector3 home = {20.0f, 10.0f, 0.0f};
    m_pPlob->SetPosition(home, true);
    m_pPlob->m_uFlags &= ~Plob::kFlagTurnOver;
    XVector3 destination;
    if (bEmergency) {
      destination = XVector3{60.0f, 48.0f, 0.0f};
      // The emergency teleport reads its spot from the creature and uses it as it is, while the
      // chosen one waits in step 1 for the weapon manager's target.
      m_pPlob->m_vTargetPos = destination;
      m_pPlob->StartEmergencyTeleport();
      EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::EmergencyTeleport);
    } else {
      m_pPlob->ChangePlobState(Plob::Teleporting);
      m_pPlob->m_uStateStep = 1;
      // Without a target the teleport waits.
      At(900);
      EXPECT_EQ(m_pPlob->m_uStateStep, 1u);
      m_pWeapons->SetTargetPosition(XVector3{60.0f, 51.0f, 0.0f});
      // The creature arrives 3 below the chosen target: 51 - 3 = 48. Both passes thus share one
      // destination.
      destination = XVector3{60.0f, 48.0f, 0.0f};
    }
    EXPECT_FALSE(m_pPlob->IsTeleportInProgress());
    uint32_t t = 1000;
    // This update takes the target and starts the clock: the activity is created, the statistic
    // counted and step 2 entered. Until then the teleport is not yet in progress, although the
    // state is already set.
    At(t);
    EXPECT_EQ(m_pPlob->m_uStateStep, 2u);
    EXPECT_TRUE(m_pPlob->IsTeleportInProgress());
    EXPECT_EQ(m_pPlob->m_vTargetPos.y, destination.y);
    EXPECT_GE(m_pPlob->m_iActivityId, 0);
    EXPECT_EQ(m_pStats->GetTurnStat(5), 1u);
    for (uint32_t step = 2; step <= 8; ++step) {
      SCOPED_TRACE(step);
      // Each wait is tested on both sides of its end. Step 2 still holds at 1499 and gives way at
      // 1500; the later steps end at 2000, 2500, 2750, 3250, 3750 and 4750.
      t += waits[step - 2];
      At(t - 1);
      EXPECT_EQ(m_pPlob->m_uStateStep, step);
      At(t);
      // Step 8 has no successor: it leaves the state altogether, which is checked after the loop.
      if (step < 8) {
        EXPECT_EQ(m_pPlob->m_uStateStep, step + 1);
      }
      // Invisible from step 3 until step 6.
      EXPECT_EQ(Visible(), step < 3 || step >= 6);
      // The jump happens as step 4 ends, at 2500. That lies between the hiding at 2000 and the
      // return at 3250, so the move itself is not seen.
      const bool bMoved = step >= 4;
      EXPECT_EQ(m_pPlob->GetPosition().x, bMoved ? destination.x : home.x);
    }
    // 3750 ms after the target: falling from the destination, the turn
    // over and the target used up.
    EXPECT_EQ(t, 1000u + 3750u);
    EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Falling);
    EXPECT_EQ(m_pPlob->m_iActivityId, -1);
    EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagTurnOver);
    EXPECT_FALSE(m_pWeapons->IsTargetPositionValid());
    EXPECT_EQ(m_pPlob->m_fGravityFactor, 1.0f);
    // Only the chosen teleport takes its ammunition.
    EXPECT_EQ(m_Ammo.m_Taken, bEmergency ? std::vector<uint32_t>{} : std::vector<uint32_t>{Plob::kUtilityTeleport});
  }
}

TEST_F(PlobTeleportTest, APhantomTeleportsWithoutActivityStatisticsOrTheTurnEnding) {
  m_pPlob->SetPhantomPlob(true);
  m_pPlob->m_vTargetPos = XVector3{60.0f, 48.0f, 0.0f};
  m_pPlob->StartEmergencyTeleport();
  At(1000);
  EXPECT_EQ(m_pPlob->m_iActivityId, -1);
  EXPECT_EQ(m_pStats->GetTurnStat(5), 0u);
  // With 16 ms updates each of the seven steps can end up to 15 ms late, 105 in all. The last ends
  // by 4855 at the latest, within the 5000 given.
  for (uint32_t t = 1000; t <= 5000; t += 16) At(t);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Falling);
  EXPECT_FALSE(m_pPlob->m_uFlags & Plob::kFlagTurnOver);
}

TEST_F(PlobTeleportTest, TheSurvivalRespawnEndsOnALevelWithNoFreeSpot) {
  FloodedLevel flooded;
  ScopedGameInterface<IBackdrop> use(g_Backdrop, &flooded);
  // Poison, an old name and a time that isn't zero are set beforehand, so that the respawn's
  // changes to each of them can be seen.
  m_pPlob->m_uFlags2 |= Plob::kFlag2Poisoned;
  m_pPlob->m_sPlobName.Set("Old");
  m_pPlob->m_uTime = 7000;
  const std::string log = Logged([&] { m_pPlob->SurvivalTeleportRespawn(50); });
  // Every failed search is told, then the creature is put down by force
  // somewhere on the level, arriving by teleport.
  size_t told = 0;
  for (size_t at = log.find("didn't place plob"); at != std::string::npos; at = log.find("didn't place plob", at + 1))
    ++told;
  // The search has to be bounded: with water everywhere, trying until a spot is found would not
  // end.
  EXPECT_EQ(told, Plob::kRespawnAttempts);
  const BaseLandscape& land = m_pLand->GetLandscape();
  EXPECT_GE(m_pPlob->GetPosition().x, 15.0f);
  // A margin of 15 at both sides: x lies between 15 and 122.88 - 15 = 107.88.
  EXPECT_LE(m_pPlob->GetPosition().x, land.GetWorldWidth() - 15.0f);
  EXPECT_EQ(m_pPlob->m_vTargetPos.x, m_pPlob->GetPosition().x);
  EXPECT_TRUE(m_pPlob->IsActive());
  EXPECT_EQ(m_pPlob->m_iHitPoints, 50);
  EXPECT_FALSE(m_pPlob->m_uFlags2 & Plob::kFlag2Poisoned);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Teleporting);
  // The respawn joins the sequence after the jump of step 4, as the creature is already in place.
  // Its first wait is 500 (7000 + 500 = 7500), not the 250 that step 5 has in a full teleport.
  EXPECT_EQ(m_pPlob->m_uStateStep, 5u);
  EXPECT_EQ(m_pPlob->m_uTimer, 7500u);
  EXPECT_GE(m_pPlob->m_iActivityId, 0);
  EXPECT_STREQ(m_pPlob->m_sPlobName.c_str(), "New Name");
  // It then arrives as a teleport does.
  for (uint32_t t = 7000; t <= 10000; t += 16) At(t);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Falling);
  EXPECT_TRUE(Visible());
}

TEST_F(PlobTeleportTest, TheSurvivalRespawnTakesAFreeSpotWhenThereIsOne) {
  const std::string log = Logged([&] { m_pPlob->SurvivalTeleportRespawn(80); });
  // Not one failed attempt is logged, so the first search already found its spot.
  EXPECT_EQ(log.find("didn't place plob"), std::string::npos);
  const BaseLandscape& land = m_pLand->GetLandscape();
  EXPECT_NEAR(land.WorldToPixelRow(m_pPlob->GetPosition().y), kTeleportGroundRow, 1);
  EXPECT_EQ(m_pPlob->m_iHitPoints, 80);
}

TEST_F(PlobTeleportTest, InvisibilityNeedsFireAndHitPoints) {
  Plob* pOther = m_pPlobs->GetPlob(1);
  pOther->SetActive(true);
  m_pPlob->m_uSelected = Plob::kUtilityInvisibility;
  // Without fire held the call is refused and must leave flag and ammunition untouched.
  m_pPlob->m_Pad.m_uHeld = 0;
  EXPECT_FALSE(m_pPlob->HandleInput_FireButton_Utility_Invisibility());
  EXPECT_FALSE(m_pPlob->m_uFlags2 & Plob::kFlag2Invisible);
  EXPECT_TRUE(m_Ammo.m_Taken.empty());
  // The team turns invisible, except a creature without hit points.
  pOther->m_iHitPoints = 0;
  m_pPlob->m_Pad.m_uHeld = Plob::kPadFire;
  Logged([&] { EXPECT_TRUE(m_pPlob->HandleInput_FireButton_Utility_Invisibility()); });
  EXPECT_TRUE(m_pPlob->m_uFlags2 & Plob::kFlag2Invisible);
  EXPECT_FALSE(pOther->m_uFlags2 & Plob::kFlag2Invisible);
  EXPECT_EQ(m_Ammo.m_Taken, std::vector<uint32_t>{Plob::kUtilityInvisibility});
  // The selection is emptied after use; this value means that nothing is selected.
  EXPECT_EQ(m_pPlob->m_uSelected, 0xFFFFFFFFu);
  EXPECT_EQ(m_Commentary.m_Lines, std::vector<std::string>{"Com.Invisibility.Fired"});
  m_pPlob->LoseInvisibility();
  EXPECT_FALSE(m_pPlob->m_uFlags2 & Plob::kFlag2Invisible);
}

TEST_F(PlobTeleportTest, PoisonSpeaksOnlyOnTheFirstDoseAndNeverForThePhantom) {
  m_pPlob->m_sPlobName.Set("Bob");
  m_pPlob->PoisonPlob();
  // The second dose leaves the flag set and adds no line.
  m_pPlob->PoisonPlob();
  EXPECT_TRUE(m_pPlob->m_uFlags2 & Plob::kFlag2Poisoned);
  EXPECT_EQ(m_Commentary.m_Lines, std::vector<std::string>{"Bob is poisoned"});
  Plob* pPhantom = m_pPlobs->GetPhantom();
  ASSERT_TRUE(pPhantom);
  pPhantom->PoisonPlob();
  // The phantom isn't just silent, it doesn't take the poison at all.
  EXPECT_FALSE(pPhantom->m_uFlags2 & Plob::kFlag2Poisoned);
  EXPECT_EQ(m_Commentary.m_Lines.size(), 1u);
}

TEST_F(PlobTeleportTest, TheLightningStrikeTakesItsTimeAndCuresAPoisonedCreature) {
  LightningSky sky;
  ScopedGameInterface<IBackdrop> useBackdrop(g_Backdrop, &sky);
  ScopedGameInterface<IBattleObjects> useBattle(g_BattleObjects, &sky);
  Plob* pVictim = m_pPlobs->GetPlob(1);
  pVictim->SetActive(true);
  pVictim->SetPosition(XVector3{80.0f, 48.0f, 0.0f}, true);
  // The poison is the sign of the hit: the bolt cures it, so the flag shows at which update the
  // victim is struck.
  pVictim->m_uFlags2 |= Plob::kFlag2Poisoned;
  m_pPlob->ChangePlobState(Plob::UsingLightningStrike);
  m_pPlob->m_uStateStep = 1;
  At(1000);
  EXPECT_EQ(m_pPlob->m_uStateStep, 1u);
  m_pWeapons->SetTargetPosition(XVector3{80.0f, 50.0f, 0.0f});
  At(1016);
  EXPECT_TRUE(m_pPlob->IsLightningStrikeInProgress());
  EXPECT_EQ(m_Ammo.m_Taken, std::vector<uint32_t>{Plob::kUtilityLightningStrike});
  EXPECT_FALSE(m_pWeapons->IsTargetPositionValid());
  EXPECT_EQ(sky.m_uTargetingEnded, 1u);
  // The end of the turn is requested as soon as the strike starts, but the turn is over only when
  // the state returns to Idle.
  EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagEndTurnRequest);
  EXPECT_GE(m_pPlob->m_iActivityId, 0);
  EXPECT_GE(m_pPlob->m_iCloudActivityId, 0);
  // The cloud stands 80 up the strike line, leaning right.
  EXPECT_GT(m_pPlob->m_vCloudPos.y, m_pPlob->m_vStrikePos.y);
  EXPECT_LT(m_pPlob->m_vCloudPos.x, m_pPlob->m_vStrikePos.x);
  uint32_t t = 1016;
  // Counted from 1016, the steps end at 5016, 5616 (the hit) and 7616. Step 5 then lasts 4000
  // more, until 11616.
  const uint32_t waits[3] = {4000, 600, 2000};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    At(t + waits[i] - 1);
    EXPECT_EQ(m_pPlob->m_uStateStep, 2 + i);
    t += waits[i];
    At(t);
    EXPECT_EQ(m_pPlob->m_uStateStep, 3 + i);
    // The bolt strikes at the end of the second wait.
    EXPECT_EQ((pVictim->m_uFlags2 & Plob::kFlag2Poisoned) != 0, i == 0);
  }
  // The bolt widened by 2 in each of its two updates.
  EXPECT_EQ(m_pPlob->m_fBoltWidth, 4.0f);
  At(t + 3999);
  EXPECT_EQ(m_pPlob->m_uStateStep, 5u);
  At(t + 4000);
  EXPECT_EQ(m_pPlob->m_eState, (uint32_t)Plob::Idle);
  EXPECT_EQ(m_pPlob->m_iActivityId, -1);
  EXPECT_EQ(m_pPlob->m_iCloudActivityId, -1);
  EXPECT_TRUE(m_pPlob->m_uFlags & Plob::kFlagTurnOver);
  const std::vector<std::pair<bool, float>> flashes = {
      {true, -1000.0f}, {true, 0.0f}, {true, -1000.0f}, {false, -1000.0f}};
  // Ten updates make just four calls: the backdrop is told of changes, not on each update.
  EXPECT_EQ(sky.m_Flashes, flashes);
}

TEST_F(PlobTeleportTest, ALightningStrikeFarFromEverythingZapsNothing) {
  m_pPlobs->GetPlob(1)->SetPosition(XVector3{60.0f, 13.44f, 0.0f}, true);
  // Passed by reference and moved to where the strike ends. Left at y = 5 it would be near row
  // 235, not 200.
  XVector3 target = {100.0f, 5.0f, 0.0f};
  EXPECT_EQ(m_pPlob->SimulateLightningStrike(target, false), nullptr);
  // The strike stops where its ray meets the ground above the target.
  EXPECT_NEAR(m_pLand->GetLandscape().WorldToPixelRow(target.y), kTeleportGroundRow, 2);
  // A copy, since the call may move the point it is given.
  XVector3 near = m_pPlob->GetPosition();
  EXPECT_EQ(m_pPlob->SimulateLightningStrike(near, false), m_pPlob);
}

// A gravestone of the second creature whose team has the given strength.
class Graveyard : public TurnsFallback, public CourseObjectsFallback {
 public:
  CollidableEntity* m_pGrave = nullptr;
  uint32_t m_uStrength = 0;
  uint32_t m_uRemoved = 0;
  bool GetGravestonePlob(CollidableEntity* p, uint32_t& plob) override {
    // Index 1 is written whatever is asked; the return value alone tells whether the entity is the
    // grave.
    plob = 1;
    return p == m_pGrave;
  }
  uint32_t GetTeamStrength(uint32_t) override { return m_uStrength; }
  void RemoveGravestone(CollidableEntity* p) override { m_uRemoved += p == m_pGrave ? 1 : 0; }
};

TEST_F(PlobTeleportTest, LightningOnAGravestoneRevivesItsCreatureOnlyWhileTheTeamHasStrength) {
  Graveyard graves;
  // Takes the g_Turns slot from the fixture's m_Ammo for the length of this test.
  ScopedGameInterface<ITurns> useTurns(g_Turns, &graves);
  ScopedGameInterface<ICourseObjects> useCourse(g_CourseObjects, &graves);
  ZymPtr<CollidableEntity> pGrave = ZymCreate<CollidableEntity>();
  pGrave->Initialize();
  CollisionVolume volume;
  volume.m_fHalfWidth = volume.m_fHalfHeight = 1.0f;
  pGrave->AddCollisionVolume(volume);
  pGrave->SetCollisionClass(0x20);
  pGrave->SetPosition(XVector3{70.0f, 14.0f, 0.0f}, true);
  graves.m_pGrave = pGrave.Get();
  Plob* pDead = m_pPlobs->GetPlob(1);
  pDead->SetActive(false);
  // Strength 0 goes first, while the creature is still dead and no grave has been removed. In the
  // other order the revived creature would spoil the second check.
  for (uint32_t strength : {0u, 2u}) {
    SCOPED_TRACE(strength);
    graves.m_uStrength = strength;
    m_pPlob->LightningStrikeZapObject(pGrave.Get());
    EXPECT_EQ(pDead->IsActive(), strength > 0);
    EXPECT_EQ(graves.m_uRemoved, strength > 0 ? 1u : 0u);
  }
  EXPECT_EQ(pDead->GetPosition().x, 70.0f);
  EXPECT_EQ(pDead->m_eState, (uint32_t)Plob::Idle);
  // The team's strength of 2 is not handed to the revived creature as hit points.
  EXPECT_EQ(pDead->m_iHitPoints, 0);
  // The grave belongs to the test, so it is cleaned up here, before TearDown releases the
  // collision manager.
  pGrave->CleanUp();
}

TEST_F(PlobTeleportTest, TheLightningFieldsGoInTheSnapshot) {
  // Different values in each field and component, so that swapped or shifted fields show after the
  // restore.
  m_pPlob->m_vStrikePos = XVector3{1.0f, 2.0f, 3.0f};
  m_pPlob->m_vCloudPos = XVector3{4.0f, 5.0f, 6.0f};
  m_pPlob->m_fBoltWidth = 6.0f;
  m_pPlob->m_iCloudActivityId = 7;
  std::vector<uint8_t> bytes(m_pPlob->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  // The snapshot's exact size in bytes. A field added to it changes this number, here and in the
  // restore below.
  ASSERT_EQ(m_pPlob->SnapshotTo(out), 841u);
  ZymPtr<Plob> pCopy = ZymCreate<Plob>();
  Logged([&] { pCopy->Initialize(); });
  // Both passes must read the same 841 bytes, so how much is read may not depend on bApply. Each
  // needs a fresh reader to begin at the first byte.
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(pCopy->RestoreFrom(in), 841u);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(pCopy->m_vStrikePos.z, 3.0f);
  EXPECT_EQ(pCopy->m_vCloudPos.x, 4.0f);
  EXPECT_EQ(pCopy->m_fBoltWidth, 6.0f);
  EXPECT_EQ(pCopy->m_iCloudActivityId, 7);
  pCopy->CleanUp();
}

}  // namespace
