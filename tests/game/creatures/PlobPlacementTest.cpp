// The creature manager's golf placement on a fixture hole: a flat
// landscape, two teams (the second a computer team), the hole's tee and
// target columns.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backdrop/api/BackdropFallback.h"
#include "battle/api/BattleObjectsFallback.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "landscape/RandomLandscape.h"
#include "physics/CollisionMan.h"
#include "screens/api/DebugToolsFallback.h"
#include "turns/api/TurnsFallback.h"

using namespace vistest;

namespace {

class ComputerSecondTeam : public TurnsFallback {
 public:
  bool IsAITeam(uint32_t team) override { return team == 1; }
};

// Water over the whole level.
class Flooded : public BackdropFallback {
 public:
  bool GetWaterLevel(float& level) override {
    level = 1.0e9f;
    return true;
  }
};

constexpr int32_t kGroundRow = 200;

class PlobPlacementTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    m_pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(pScheme.Get());
    for (uint32_t i = 0; i < 2; ++i) {
      m_Teams[i] = ZymCreate<TeamData>();
      m_Teams[i]->SetNumPlobs(i == 0 ? 3 : 1);
      m_Teams[i]->SetAlliedGroup((unsigned char)i);
      ASSERT_TRUE(m_pData->AppendGameSlot(m_Teams[i].Get(), 0, "T"));
    }
    CommonGameData::SetGameType(5);
    m_pData->CompleteFrontendToGameData();
    ASSERT_EQ(CommonGameData::GetTotalPlobs(), 4u);
    RuvaCourseCatalogue::CourseInfo* pCourse = m_pData->GetCourseInfo(CommonGameData::GetCurrentCourse());
    ASSERT_TRUE(pCourse);
    const uint32_t hole = CommonGameData::GetCurrentHole();
    pCourse->m_GolferX[hole] = 100;
    pCourse->m_GolferY[hole] = 150;
    pCourse->m_TargetX[hole] = 400;
    pCourse->m_TargetY[hole] = 120;
    pCourse->m_TeeOffFacingLeft[hole] = 1;

    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.24f);
    const int32_t width = LandWidth();
    Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(width, 256, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = kGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < width; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    land.UpdateCollisionMap();
    for (uint32_t i = 0; i < 8; ++i) land.UpdateCollisionMap();
    if (!m_bDeferPlobs) MakePlobs();
  }
  void TearDown() override {
    DropPlobs();
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  virtual int32_t LandWidth() const { return 512; }
  // A new manager (the old one cleaned up and dropped first).
  void MakePlobs() {
    DropPlobs();
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
  }
  void DropPlobs() {
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
  }
  // A placement record at landscape pixel (x, y).
  static CommonGameData::ObjectPlacement Record(uint32_t kind, float x, float y, int32_t hitPoints = -1,
                                                int32_t drop = -1, int32_t team = -1, const char* pName = "") {
    CommonGameData::ObjectPlacement r;
    r.m_nKind = kind;
    r.m_fX = x;
    r.m_fY = y;
    r.m_nParam[PlobMan::kParamHitPoints] = hitPoints;
    r.m_nParam[PlobMan::kParamDrop] = drop;
    r.m_nParam[PlobMan::kParamTeam] = team;
    std::memcpy(r.m_Name, pName, std::min<size_t>(std::strlen(pName), sizeof(r.m_Name)));
    return r;
  }
  static void SetRecords(const std::vector<CommonGameData::ObjectPlacement>& records) {
    CommonGameData::SetNumObjectPlacements((uint32_t)records.size());
    for (uint32_t i = 0; i < records.size(); ++i) CommonGameData::SetObjectPlacement(i, &records[i]);
  }

  bool m_bDeferPlobs = false;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<TeamData> m_Teams[2];
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(PlobPlacementTest, EveryCreatureStandsUnderItsTeeColumn) {
  ComputerSecondTeam neighbours;
  ScopedGameInterface<ITurns> use(g_Turns, &neighbours);
  ASSERT_EQ(m_pPlobs->GetNumPlobs(), 4u);
  // Ids run per slot: three of slot 0, then slot 1's computer creature.
  const uint32_t teams[4] = {0, 0, 0, 1};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(m_pPlobs->GetPlob(i)->m_uTeam, teams[i]);
  EXPECT_TRUE(m_pPlobs->IsPlacementPending());
  EXPECT_EQ(m_pPlobs->LogicUpdate(0), 16);
  EXPECT_FALSE(m_pPlobs->IsPlacementPending());
  const BaseLandscape& land = m_pLand->GetLandscape();
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Plob* p = m_pPlobs->GetPlob(i);
    const XVector3& at = p->GetPosition();
    // The tee's column for people and the computer alike, never the
    // target's.
    EXPECT_EQ(land.WorldToPixelX(at.x), 100);
    // Feet on the surface: land half a unit below, none half a unit above.
    EXPECT_NEAR(land.WorldToPixelRow(at.y), kGroundRow, 1);
    EXPECT_TRUE(land.GetLandAt(at.x, at.y - 0.5f));
    EXPECT_FALSE(land.GetLandAt(at.x, at.y + 0.5f));
    EXPECT_EQ(p->m_eFacing, 0u);  // the hole tees off facing left
    EXPECT_EQ(p->GetCollisionMask() & CollisionMan::kClassPlob, 0u);
  }
  // Every creature is in play from its creation on; all four share one spot
  // and do not push each other out of it.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(m_pPlobs->GetPlob(i)->IsActive());
  uint32_t count = 0;
  m_pPlobs->GetPlobsInRange(m_pPlobs->GetPlob(0)->GetPosition(), 0.001f, count, nullptr);
  EXPECT_EQ(count, 4u);
}

TEST_F(PlobPlacementTest, PlacementStartsFromSettledLandscapeChunks) {
  // The painted ground leaves edited chunks that the landscape steps
  // classify one at a time; how many steps ran before the game is a matter
  // of timing. The placement settles them all, so the creatures' ground
  // probes cross the same chunk states on every peer.
  const BaseLandscape& land = m_pLand->GetLandscape();
  uint32_t edited = 0;
  for (uint32_t chunk = 0; chunk < land.GetChunkCount(); ++chunk)
    edited += land.GetChunkState(chunk) == BaseLandscape::kChunkEdited;
  ASSERT_NE(edited, 0u);
  m_pPlobs->LogicUpdate(0);
  for (uint32_t chunk = 0; chunk < land.GetChunkCount(); ++chunk) {
    SCOPED_TRACE(chunk);
    const uint32_t row = chunk / (uint32_t)(LandWidth() / 32);
    // Rows 200 to 255 are ground: chunk rows 12 (mixed) to 15 (full).
    const uint32_t expected = row < 12    ? BaseLandscape::kChunkEmpty
                              : row == 12 ? BaseLandscape::kChunkMixed
                                          : BaseLandscape::kChunkFull;
    ASSERT_EQ(land.GetChunkState(chunk), expected);
  }
}

TEST_F(PlobPlacementTest, ForcedPlacementEndsOnAHostileLevel) {
  // A level under water has no spot: the search gives up after its fixed
  // number of draws and still places the creature (and digs above it).
  Flooded flooded;
  ScopedGameInterface<IBackdrop> use(g_Backdrop, &flooded);
  m_pPlobs->ForcePlobPlacement(1);
  Plob* p = m_pPlobs->GetPlob(1);
  EXPECT_TRUE(p->IsActive());
  const BaseLandscape& land = m_pLand->GetLandscape();
  EXPECT_GE(p->GetPosition().x, 15.0f);
  EXPECT_LE(p->GetPosition().x, land.GetWorldWidth() - 15.0f);
}

// Texts of keys marked so a test sees the text service was asked.
class MarkedTexts : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override { return XString(("text:" + std::string(pKey)).c_str()); }
};

// Records what the manager hands to its neighbours.
class RecordingNeighbours : public TurnsFallback, public BattleObjectsFallback {
 public:
  std::vector<XVector3> m_ExitPoints;
  std::map<uint32_t, uint32_t> m_Totems;
  void AddExitPoint(const XVector3& point) override { m_ExitPoints.push_back(point); }
  bool GetActiveTotem(uint32_t slot, uint32_t& group) override {
    auto it = m_Totems.find(slot);
    if (it == m_Totems.end()) return false;
    group = it->second;
    return true;
  }
};

class PlobRecordsTest : public PlobPlacementTest {
 protected:
  PlobRecordsTest() { m_bDeferPlobs = true; }
};

TEST_F(PlobRecordsTest, CreationTakesHitPointsNamesAndExitPoints) {
  MarkedTexts texts;
  ScopedGameInterface<IFrontEnd> useTexts(g_FrontEnd, &texts);
  // The fifth creature record has no creature left to take it; the third
  // one's key fills all 16 bytes with no terminator.
  SetRecords({Record(0, 10, 20, 77, -1, -1, "Bob"), Record(9, 100, 150), Record(3, 50, 190), Record(0, 30, 20),
              Record(0, 40, 20, 55, -1, -1, "ABCDEFGHIJKLMNOPQ"), Record(0, 50, 20, 33), Record(0, 60, 20, 11)});
  struct Case {
    uint32_t singlePlayerMode;
    uint32_t gameType;
    bool bExit;
  };
  for (const Case& c : {Case{2, 5, true}, Case{0, 5, false}, Case{0, 2, true}}) {
    SCOPED_TRACE(c.gameType);
    RecordingNeighbours neighbours;
    ScopedGameInterface<ITurns> use(g_Turns, &neighbours);
    ScopedGameInterface<IBattleObjects> useTotems(g_BattleObjects, &neighbours);
    m_pData->SetSinglePlayerMode(c.singlePlayerMode);
    CommonGameData::SetGameType((uint8_t)c.gameType);
    MakePlobs();
    const int32_t hitPoints[4] = {77, 254, 55, 33};
    const char* const names[4] = {"text:Bob", "", "text:ABCDEFGHIJKLMNOP", ""};
    for (uint32_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(m_pPlobs->GetPlob(i)->m_iHitPoints, hitPoints[i]);
      EXPECT_STREQ(m_pPlobs->GetPlob(i)->m_sPlobName.c_str(), names[i]);
      // Positions wait for the first update; the random start has put
      // every creature in play.
      EXPECT_TRUE(m_pPlobs->GetPlob(i)->IsActive());
    }
    ASSERT_EQ(neighbours.m_ExitPoints.size(), c.bExit ? 1u : 0u);
    if (c.bExit) {
      EXPECT_FLOAT_EQ(neighbours.m_ExitPoints[0].x, 100 * 0.24f);
      EXPECT_FLOAT_EQ(neighbours.m_ExitPoints[0].y, (256 - 150) * 0.24f);
    }
  }
}

TEST_F(PlobRecordsTest, FirstUpdatePlacesByRecordsInBlocksOfFourPerSlot) {
  // Game type 6 (no golf tee, no sides). Slot 0 has three creatures and
  // slot 1 one. Records 0 to 2 are slot 0's, record 3 a spare of slot 0,
  // record 4 slot 1's. Record 1 lets its creature drop where it stands.
  CommonGameData::SetGameType(6);
  struct Case {
    int32_t team;
    int32_t lastColumn;
  };
  // With team fields the spare is skipped; without, the records are read
  // one after the other.
  for (const Case& c : {Case{0, 400}, Case{-1, 300}}) {
    SCOPED_TRACE(c.team);
    const int32_t slot1Team = c.team < 0 ? -1 : 1;
    SetRecords({Record(0, 60, 100, -1, 0, c.team), Record(0, 150, 100, -1, 1, c.team),
                Record(0, 200, 100, 90, -1, c.team), Record(0, 300, 100, -1, -1, c.team),
                Record(0, 400, 100, 61, -1, slot1Team)});
    MakePlobs();
    const XVector3 dropped = m_pPlobs->GetPlob(1)->GetPosition();
    m_pPlobs->LogicUpdate(0);
    const BaseLandscape& land = m_pLand->GetLandscape();
    EXPECT_EQ(land.WorldToPixelX(m_pPlobs->GetPlob(0)->GetPosition().x), 60);
    EXPECT_EQ(m_pPlobs->GetPlob(1)->GetPosition().x, dropped.x);
    EXPECT_EQ(m_pPlobs->GetPlob(1)->GetPosition().y, dropped.y);
    EXPECT_EQ(land.WorldToPixelX(m_pPlobs->GetPlob(2)->GetPosition().x), 200);
    EXPECT_EQ(m_pPlobs->GetPlob(2)->m_iHitPoints, 90);
    EXPECT_EQ(land.WorldToPixelX(m_pPlobs->GetPlob(3)->GetPosition().x), c.lastColumn);
    EXPECT_EQ(m_pPlobs->GetPlob(3)->m_iHitPoints, c.lastColumn == 400 ? 61 : 254);
  }
}

TEST_F(PlobRecordsTest, SurvivalPastTheFifthMapKeepsTheDropSpots) {
  // The scripted survival maps (themes 0 to 4) place the creatures by their
  // records; the random maps after them leave each where it dropped, its
  // hit points still taken from the record.
  CommonGameData::SetGameType(6);
  CommonGameData::SetLogicType(CommonGameData::kLogicType_Survival);
  for (uint32_t theme : {4u, 5u}) {
    SCOPED_TRACE(theme);
    m_pData->SetSurvivalThemeForTest(theme);
    SetRecords({Record(0, 60, 100, 70, 0, 0)});
    MakePlobs();
    const XVector3 dropped = m_pPlobs->GetPlob(0)->GetPosition();
    m_pPlobs->LogicUpdate(0);
    const XVector3& at = m_pPlobs->GetPlob(0)->GetPosition();
    if (theme > 4) {
      EXPECT_EQ(at.x, dropped.x);
      EXPECT_EQ(at.y, dropped.y);
    } else {
      EXPECT_EQ(m_pLand->GetLandscape().WorldToPixelX(at.x), 60);
    }
    EXPECT_EQ(m_pPlobs->GetPlob(0)->m_iHitPoints, 70);
  }
  CommonGameData::SetLogicType(0);
}

TEST_F(PlobRecordsTest, HostileRecordsEndTheWalk) {
  // Every record a creature of slot 0 with the team field set, and slot
  // sizes that never match the block counter: the walk still ends, and
  // coordinates beyond any pixel stand at the landscape's edge.
  CommonGameData::SetGameType(6);
  m_Teams[0]->SetNumPlobs(0);
  m_Teams[1]->SetNumPlobs(4);
  m_pData->CompleteFrontendToGameData();
  std::vector<CommonGameData::ObjectPlacement> records(CommonGameData::kMaxObjectPlacements,
                                                       Record(0, 3.0e38f, -3.0e38f, 5, 0, 0));
  records[1].m_fX = std::nanf("");
  SetRecords(records);
  MakePlobs();
  m_pPlobs->LogicUpdate(0);
  for (uint32_t i = 0; i < m_pPlobs->GetNumPlobs(); ++i) EXPECT_EQ(m_pPlobs->GetPlob(i)->m_iHitPoints, 5);
}

class PlobSidesTest : public PlobPlacementTest {
 protected:
  PlobSidesTest() { m_bDeferPlobs = true; }
  int32_t LandWidth() const override { return 2560; }
};

TEST_F(PlobSidesTest, TeamsTakeTheirSidesAtTheFirstUpdate) {
  CommonGameData::SetGameType(1);
  // The random landscape generator's swap flag decides the sides.
  ZymPtr<RandomLandscape> pGenerator = ZymCreate<RandomLandscape>();
  for (uint32_t flags : {0u, RandomLandscape::kFlagFortsGame | RandomLandscape::kFlagFortsSwapped}) {
    SCOPED_TRACE(flags);
    RecordingNeighbours neighbours;
    pGenerator->SetFamilyAndFlagsForTest(0, flags);
    ScopedGameInterface<ITurns> use(g_Turns, &neighbours);
    ScopedGameInterface<IBattleObjects> useTotems(g_BattleObjects, &neighbours);
    MakePlobs();
    for (uint32_t i = 0; i < 4; ++i) {
      const XVector3& at = m_pPlobs->GetPlob(i)->GetPosition();
      EXPECT_EQ(at.x, 0.0f);
      EXPECT_EQ(at.y, 0.0f);
      EXPECT_TRUE(m_pPlobs->GetPlob(i)->IsActive());
    }
    m_pPlobs->LogicUpdate(0);
    const BaseLandscape& land = m_pLand->GetLandscape();
    for (uint32_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const XVector3& at = m_pPlobs->GetPlob(i)->GetPosition();
      const int32_t column = land.WorldToPixelX(at.x);
      // Slot 0's group goes left unless the sides are swapped.
      const bool bLeft = (i < 3) == (flags == 0);
      if (bLeft) {
        EXPECT_GE(column, 128);
        EXPECT_LE(column, 1024);
      } else {
        EXPECT_GE(column, 1536);
        EXPECT_LE(column, 2432);
      }
      EXPECT_NEAR(land.WorldToPixelRow(at.y), kGroundRow, 1);
    }
  }
}

TEST_F(PlobPlacementTest, TotemScoresBySlotGroup) {
  struct Case {
    std::map<uint32_t, uint32_t> totems;
    int32_t score0, score1;
  };
  const Case cases[] = {{{}, 0, 0}, {{{0, 0}}, -1, 1}, {{{1, 1}}, 1, -1}, {{{0, 0}, {1, 1}}, 0, 0}, {{{0, 1}}, 1, -1}};
  for (const Case& c : cases) {
    RecordingNeighbours neighbours;
    neighbours.m_Totems = c.totems;
    ScopedGameInterface<ITurns> use(g_Turns, &neighbours);
    ScopedGameInterface<IBattleObjects> useTotems(g_BattleObjects, &neighbours);
    int32_t score[PlobMan::kNumSlots];
    PlobMan::GetTotemScores(score);
    EXPECT_EQ(score[0], c.score0);
    EXPECT_EQ(score[1], c.score1);
    EXPECT_EQ(score[2], 0);
  }
}

TEST_F(PlobPlacementTest, MarksInvisibilityAndEmergencyTeleport) {
  m_pPlobs->LogicUpdate(0);
  Plob* p[4];
  for (uint32_t i = 0; i < 4; ++i) p[i] = m_pPlobs->GetPlob(i);
  const uint32_t marks[4] = {1, 2, 3, 0};
  for (uint32_t i = 0; i < 4; ++i) p[i]->m_uMarkedForDeath = marks[i];
  m_pPlobs->ProcessMarkedForDeath();
  const uint32_t after[4] = {2, 2, 0, 0};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(p[i]->GetMarkedForDeath(), after[i]);

  // Team 0 without its dead creature; team 1 untouched.
  p[1]->m_iHitPoints = 0;
  for (uint32_t i = 0; i < 4; ++i) p[i]->m_uFlags2 &= ~Plob::kFlag2Invisible;
  m_pPlobs->TriggerInvisibility(0);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ((p[i]->m_uFlags2 & Plob::kFlag2Invisible) != 0, i == 0 || i == 2) << i;

  // The third creature stands away from the others; each teleported one
  // starts its emergency teleport back where it stood, its target a
  // standing spot on the land.
  p[2]->SetPosition(XVector3{50.0f, 12.0f, 0.0f}, true);
  XVector3 home[4];
  uint32_t states0[4];
  for (uint32_t i = 0; i < 4; ++i) {
    home[i] = p[i]->GetPosition();
    states0[i] = p[i]->m_eState;
  }
  m_pPlobs->EmergencyTeleport(0);
  const BaseLandscape& land = m_pLand->GetLandscape();
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p[i]->GetPosition().x, home[i].x);
    EXPECT_EQ(p[i]->GetPosition().y, home[i].y);
    if (i == 0 || i == 2) {
      EXPECT_EQ(p[i]->m_eState, (uint32_t)Plob::EmergencyTeleport);
      EXPECT_EQ(p[i]->m_uStateStep, 1u);
      EXPECT_NEAR(land.WorldToPixelRow(p[i]->m_vTargetPos.y), kGroundRow, 1);
      EXPECT_TRUE(land.GetLandAt(p[i]->m_vTargetPos.x, p[i]->m_vTargetPos.y - 0.5f));
    } else {
      EXPECT_EQ(p[i]->m_eState, states0[i]);
    }
  }
  EXPECT_NE(p[0]->m_vTargetPos.x, p[2]->m_vTargetPos.x);
}

TEST_F(PlobPlacementTest, SkinsPerSlot) {
  m_Teams[0]->SetHelmet(3);
  m_Teams[0]->SetSkin(5);
  m_Teams[0]->SetGolfer(true);
  m_Teams[1]->SetHelmet(7);
  m_Teams[1]->SetSkin(2);
  // Without a cosmetics store nobody is dressed, and nothing else changes.
  m_pPlobs->SetPlobAddons();
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // No profile: the team's own skin.
    EXPECT_EQ(m_pPlobs->GetPlobSkinIndex(m_pPlobs->GetPlob(i)), i < 3 ? 5u : 2u);
  }
  EXPECT_EQ(m_pPlobs->GetPlobSkinIndex(nullptr), 0u);
}

TEST_F(PlobPlacementTest, AirborneCreatureMeasuresHowFarOutsideItIs) {
  Plob* p = m_pPlobs->GetPlob(3);
  const BaseLandscape& land = m_pLand->GetLandscape();
  struct Case {
    float x, y;
    bool bOnGround;
    uint32_t outsideX, aboveTop;
  };
  const float w = land.GetWorldWidth(), h = land.GetWorldHeight();
  // Each measure is written only while outside on its side, and only in the
  // air.
  const Case cases[] = {{-7.5f, 10.0f, false, 7, 0},
                        {w + 3.2f, h + 4.9f, false, 3, 4},
                        {20.0f, h + 9.5f, false, 3, 9},
                        {-30.0f, h + 30.0f, true, 3, 9},
                        {20.0f, 10.0f, false, 3, 9}};
  // A state whose update leaves the ground flag to the test.
  p->ChangePlobState(Plob::Jumping);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    p->SetPosition(XVector3{c.x, c.y, 0.0f}, false);
    p->SetAtRest(true);
    if (c.bOnGround)
      p->m_uFlags |= Plob::kFlagOnGround;
    else
      p->m_uFlags &= ~Plob::kFlagOnGround;
    p->LogicUpdate(16);
    EXPECT_EQ(p->m_uOutsideX, c.outsideX);
    EXPECT_EQ(p->m_uAboveTop, c.aboveTop);
  }
}

}  // namespace
