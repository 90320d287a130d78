// Shot events: the swing's rating with its notification, sound and
// achievement, landings and lie changes, water, the per-shot and per-hole
// flag bits, event names, the end of a shot and holing with the par
// result, new land at shot boundaries, the 417-byte snapshot with its
// checks, and the scoring's service through which the areas above reach the
// manager.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ScoringWorldFake.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "online/api/NetworkFallback.h"
#include "scoring/EventsManager.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "scoring/api/StatsFallback.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

using vistest::Logged;

namespace {

using E = EventsManager;
using N = RuvaScoringMan;

class Achievements : public NetworkFallback {
 public:
  void AwardAchievement(uint32_t achievement) override { m_Awarded.push_back(achievement); }
  std::vector<uint32_t> m_Awarded;
};

class EventsManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    vistest::StartEngine();
    m_pData = std::make_unique<CommonGameData>();
    // The par the scoring tests' holes are played to.
    ScoringWorld::SetHolePar(4);
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Career;
    m_pScoring = ZymCreate<RuvaScoringMan>();
    m_pScoring->Initialize();
    m_pEvents = ZymCreate<EventsManager>();
    m_pEvents->Initialize();
  }
  void TearDown() override {
    m_pEvents = nullptr;
    m_pScoring = nullptr;
    m_pData.reset();
  }
  std::vector<uint8_t> Snapshot(EventsManager* p) {
    std::vector<uint8_t> bytes(p->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(p->SnapshotTo(out), bytes.size());
    EXPECT_FALSE(out.IsOverflowed());
    return bytes;
  }
  bool Restore(EventsManager* pTo, const std::vector<uint8_t>& bytes, std::string* pLog = nullptr) {
    bool bTaken = false;
    std::string log = Logged([&] {
      SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
      pTo->RestoreFrom(check);
      if (check.IsFailed() || check.GetPosition() != bytes.size()) return;
      SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
      pTo->RestoreFrom(apply);
      bTaken = !apply.IsFailed();
    });
    if (pLog) *pLog = log;
    return bTaken;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ScoringWorldFake m_Fake;
  Achievements m_Network;
  ScopedGameInterface<INetwork> m_UseNetwork{g_Network, &m_Network};
  ZymPtr<RuvaScoringMan> m_pScoring;
  ZymPtr<EventsManager> m_pEvents;
};

TEST_F(EventsManagerTest, SwingRatings) {
  struct Case {
    float power;
    uint32_t quality;
    uint32_t notification;  // 0: none
    int32_t sound;          // -1: none
    int32_t achievement;    // -1: none
    uint32_t club;
    uint32_t lastSurface;
  };
  const Case cases[] = {
      {1.01f, E::kShotQuality_Overdrive, N::kShotTakenOverdriveShot, 13, 0, 0, 0},
      {1.0f, E::kShotQuality_Good, N::kShotTakenGoodShot, -1, -1, 0, 0},
      {0.76f, E::kShotQuality_Good, N::kShotTakenGoodShot, -1, -1, 1, 1},
      // A putt from the green is not rewarded for being good.
      {0.9f, E::kShotQuality_Good, 0, -1, -1, 3, 1},
      {0.9f, E::kShotQuality_Good, N::kShotTakenGoodShot, -1, -1, 3, 0},
      {0.75f, E::kShotQuality_Mishit, N::kShotTakenMishitShot, 29, -1, 0, 0},
      {0.0f, E::kShotQuality_Mishit, N::kShotTakenMishitShot, 29, -1, 0, 0},
  };
  // The swing's sounds are the current creature's.
  m_Fake.m_bHasPlob = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    m_pScoring->Initialize();
    m_pEvents->Initialize();
    m_Fake.m_Sounds.clear();
    m_Network.m_Awarded.clear();
    m_Fake.m_uClub = c.club;
    m_pEvents->RoundLandedOn(2, c.lastSurface, 1);
    EXPECT_EQ(m_pEvents->SetShotQuality(2, c.power), c.quality);
    EXPECT_EQ(m_pEvents->GetShotQuality(2), c.quality);
    EXPECT_EQ(m_pEvents->GetRecord(2).m_fShotPower, c.power);
    N::sNotification out;
    if (c.notification) {
      ASSERT_TRUE(m_pScoring->PopNotification(out));
      EXPECT_EQ(out.m_eKind, c.notification);
    }
    EXPECT_FALSE(m_pScoring->PopNotification(out));
    EXPECT_EQ(m_Fake.m_Sounds, c.sound < 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{(uint32_t)c.sound});
    EXPECT_EQ(m_Network.m_Awarded,
              c.achievement < 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{(uint32_t)c.achievement});
  }
}

TEST_F(EventsManagerTest, LandingsLieChangesAndWater) {
  const E::Record& r = m_pEvents->GetRecord(1);
  EXPECT_EQ(r.m_uLieValue, 5u);
  // From no lie (5) down to 3: the lie went down.
  m_pEvents->RoundLandedOn(1, 0, 3);
  EXPECT_EQ(r.m_uLieChange, 2u);
  // The next shot starts on 3: 4 is up, and a further 2 keeps the first
  // change.
  m_pEvents->ResetShotData(1);
  EXPECT_EQ(r.m_uStartLieValue, 3u);
  EXPECT_EQ(r.m_uLieChange, 0u);
  m_pEvents->RoundLandedOn(1, 2, 3);
  EXPECT_EQ(r.m_uLieChange, 0u);
  m_pEvents->RoundLandedOn(1, 2, 4);
  EXPECT_EQ(r.m_uLieChange, 1u);
  m_pEvents->RoundLandedOn(1, 3, 2);
  EXPECT_EQ(r.m_uLieChange, 1u);
  EXPECT_EQ(r.m_uLastSurface, 3u);
  EXPECT_EQ(r.m_uLieValue, 2u);

  // Water: the bit for the shot, the count for the hole.
  m_pEvents->RoundLandedOn(1, 5, 2);
  EXPECT_TRUE(m_pEvents->IsSet(1, E::kBit_Water));
  EXPECT_EQ(r.m_uWaterLandings, 1u);
  m_pEvents->ResetShotData(1);
  EXPECT_FALSE(m_pEvents->IsSet(1, E::kBit_Water));
  EXPECT_EQ(r.m_uWaterLandings, 1u);
  m_pEvents->RoundLandedOn(1, 5, 2);
  EXPECT_EQ(r.m_uWaterLandings, 2u);
  m_pEvents->ResetHoleData();
  EXPECT_FALSE(m_pEvents->IsSet(1, E::kBit_Water));
  EXPECT_EQ(r.m_uWaterLandings, 0u);
  EXPECT_EQ(r.m_uLieValue, 5u);
  EXPECT_EQ(r.m_uReportedSurface, 5u);
  // A surface kind that is none of the six is refused.
  EXPECT_NE(Logged([&] { m_pEvents->RoundLandedOn(1, 6, 1); }).find("surface 6"), std::string::npos);
  EXPECT_EQ(r.m_uLieValue, 5u);
}

TEST_F(EventsManagerTest, ShotAndHoleBits) {
  m_pEvents->Set(0, E::kBit_Struck, true);
  m_pEvents->SetBlewUpSheep(0);
  m_pEvents->SetBlewUpCivilian(0);
  m_pEvents->SetLuckyShot(0, true);
  m_pEvents->SetLuckyShot(0, false);
  m_pEvents->SetAfterTouched(0, true);
  EXPECT_EQ(m_Network.m_Awarded, std::vector<uint32_t>{E::kAchievement_InASpin});
  m_pEvents->SetAfterTouched(0, false);
  EXPECT_EQ(m_pEvents->GetRecord(0).m_uFlags, 0x1u | 0x20u | 0x40u | 0x80u | 0x100u);
  m_pEvents->ObjectHit(0, true);
  m_pEvents->ObjectHit(0, false);
  m_pEvents->ObjectHit(0, false);
  m_pEvents->ResetShotData(0);
  const E::Record& r = m_pEvents->GetRecord(0);
  EXPECT_EQ(r.m_uFlags, 0x180u);
  EXPECT_EQ(r.m_uObjectsHitShotFirst, 0u);
  EXPECT_EQ(r.m_uObjectsHitShotSecond, 0u);
  EXPECT_EQ(r.m_uObjectsHitHoleFirst, 1u);
  EXPECT_EQ(r.m_uObjectsHitHoleSecond, 2u);
  m_pEvents->ResetHoleData();
  EXPECT_EQ(r.m_uFlags, 0u);
  EXPECT_EQ(r.m_uObjectsHitHoleSecond, 0u);
  // Other teams are untouched; teams and bits out of range are refused.
  EXPECT_EQ(m_pEvents->GetRecord(3).m_uFlags, 0u);
  const std::string log = Logged([&] {
    m_pEvents->Set(4, 0, true);
    m_pEvents->Set(0, 9, true);
    EXPECT_FALSE(m_pEvents->IsSet(7, 0));
  });
  EXPECT_NE(log.find("team 4"), std::string::npos) << log;
  EXPECT_NE(log.find("bit 9"), std::string::npos) << log;
  EXPECT_EQ(m_pEvents->GetRecord(0).m_uFlags, 0u);
}

TEST_F(EventsManagerTest, EventNamesAreCutTo31Characters) {
  const std::string n31(31, 'a');
  const std::string n32 = std::string(31, 'b') + "c";
  m_pEvents->SetGameEventZymName(2, n31.c_str());
  EXPECT_EQ(std::string(m_pEvents->GetRecord(2).m_GameEventName), n31);
  const std::string log = Logged([&] { m_pEvents->SetGameEventZymName(2, (n32 + "dddd").c_str()); });
  EXPECT_NE(log.find("cut to 31"), std::string::npos) << log;
  EXPECT_EQ(std::string(m_pEvents->GetRecord(2).m_GameEventName), std::string(31, 'b'));
  m_pEvents->SetGameEventZymName(2, "EventBridge");
  EXPECT_STREQ(m_pEvents->GetRecord(2).m_GameEventName, "EventBridge");
  EXPECT_EQ(m_pEvents->GetRecord(2).m_GameEventName[20], '\0');
  m_pEvents->ClearGameEventName(2);
  EXPECT_STREQ(m_pEvents->GetRecord(2).m_GameEventName, "");
}

TEST_F(EventsManagerTest, ParValues) {
  struct Case {
    uint32_t strokes;
    uint32_t par;
    uint32_t result;
  };
  const Case cases[] = {{1, 3, 1}, {1, 5, 1},  {2, 5, 4},   {3, 5, 5},  {4, 5, 6},  {5, 5, 7}, {6, 5, 8},
                        {7, 5, 9}, {8, 5, 10}, {9, 5, 11},  {8, 4, 11}, {7, 4, 10}, {2, 6, 3}, {2, 7, 2},
                        {0, 4, 3}, {0, 5, 2},  {40, 4, 11}, {1, 0, 1},  {2, 0, 9}};
  for (const Case& c : cases) EXPECT_EQ(E::GetParValue(c.strokes, c.par), c.result) << c.strokes << " on " << c.par;
}

TEST_F(EventsManagerTest, HolingAndTheEndOfAShot) {
  // A career game (type 1): the golf ball is the shot's object, launched
  // at (10, 0), resting at (13, 4): five units.
  m_pData->GetGameData().m_nRuvaGameType = 1;
  IWeapons::RoundState& ball = m_Fake.m_Round[IWeapons::kShotRound_GolfBall];
  m_Fake.m_bHasRound[IWeapons::kShotRound_GolfBall] = true;
  ball.launchPosition = XVector3{10.0f, 0.0f, 0.0f};
  ball.position = XVector3{13.0f, 4.0f, 0.0f};
  ScoringWorld::SetHolePar(5);
  m_Fake.m_Turns[1] = 2;
  m_pEvents->RoundLandedOn(1, E::kSurface_Green, 1);
  m_pEvents->ShotFinished(1);
  const E::Record& r = m_pEvents->GetRecord(1);
  EXPECT_EQ(r.m_fFlightDistance, 5.0f);
  EXPECT_EQ(r.m_uGreenParResult, E::kParResult_Albatross);
  EXPECT_TRUE(m_pEvents->IsSet(1, E::kBit_ShotFinished));
  // The green par result is kept once set.
  m_Fake.m_Turns[1] = 3;
  EXPECT_EQ(m_pEvents->SetParInformation(1, 3, 3, 5), E::kParResult_Eagle);
  EXPECT_EQ(m_pEvents->GetParResult(1), E::kParResult_Eagle);
  EXPECT_EQ(r.m_uHolingClub, 3u);
  EXPECT_EQ(r.m_uGreenParResult, E::kParResult_Albatross);
  // The flag's second call leaves the record as it was.
  std::vector<uint8_t> before = Snapshot(m_pEvents.Get());
  m_pEvents->ShotFinished(1);
  EXPECT_EQ(Snapshot(m_pEvents.Get()), before);

  // A computer player's simulation flies no distance; in the campaign the
  // golf mine is the shot's object.
  ball.simulation = true;
  m_pEvents->ShotFinished(1);
  EXPECT_EQ(r.m_fFlightDistance, 0.0f);
  m_pData->GetGameData().m_nRuvaGameType = 0;
  ball.simulation = false;
  m_pEvents->ShotFinished(1);
  EXPECT_EQ(r.m_fFlightDistance, 0.0f);
  m_Fake.m_bHasRound[IWeapons::kShotRound_GolfMine] = true;
  m_Fake.m_Round[IWeapons::kShotRound_GolfMine] = ball;
  m_Fake.m_Round[IWeapons::kShotRound_GolfMine].position = XVector3{10.0f, -6.0f, 0.0f};
  m_pEvents->ShotFinished(1);
  EXPECT_EQ(r.m_fFlightDistance, 6.0f);
}

TEST_F(EventsManagerTest, PredictedPar) {
  ScoringWorld::SetHolePar(4);
  m_Fake.m_Turns[2] = 3;
  EXPECT_EQ(m_pEvents->GetPredictedPar(), E::kParResult_None);
  m_Fake.m_bHasPlob = true;
  m_Fake.m_uTeam = 2;
  EXPECT_EQ(m_pEvents->GetPredictedPar(), E::kParResult_Birdie);
}

TEST_F(EventsManagerTest, NewLandAtShotBoundaries) {
  // The creature stands on the green (x < 100), the ball lies in sand.
  m_Fake.m_bHasPlob = true;
  m_Fake.m_PlobPosition = XVector3{50.0f, 0.0f, 0.0f};
  m_Fake.m_bHasRound[IWeapons::kShotRound_Active] = true;
  m_Fake.m_Round[IWeapons::kShotRound_Active].position = XVector3{150.0f, 0.0f, 0.0f};
  m_Fake.m_bHasSurfaces = true;
  m_Fake.m_fSurfaceSplit = 100.0f;
  m_Fake.m_uSurfaceLeft = 1;
  m_Fake.m_uSurfaceRight = 3;
  m_pEvents->ResetHoleData();
  m_pEvents->ResetShotData(0);
  EXPECT_EQ(m_pEvents->GetRecord(0).m_uStartSurface, 1u);
  EXPECT_EQ(m_pEvents->GetNewLandShotStartedOn(0, true), 1u);
  EXPECT_EQ(m_pEvents->GetNewLandShotStartedOn(0, true), 5u);
  // At the end of the shot the ball's surface is compared, not reported.
  EXPECT_EQ(m_pEvents->GetNewLandShotStartedOn(0, false), 3u);
  EXPECT_EQ(m_pEvents->GetNewLandShotStartedOn(0, false), 3u);
  EXPECT_EQ(m_pEvents->GetRecord(0).m_uReportedSurface, 1u);
  // A surface kind beyond the six is not taken.
  m_Fake.m_uSurfaceRight = 9;
  EXPECT_EQ(m_pEvents->GetNewLandShotStartedOn(0, false), 3u);
  m_Fake.m_uSurfaceLeft = 9;
  m_pEvents->ResetShotData(0);
  EXPECT_EQ(m_pEvents->GetRecord(0).m_uStartSurface, 0u);
  m_Fake.m_uSurfaceLeft = 1;
  m_Fake.m_uSurfaceRight = 3;
  EXPECT_EQ(m_pEvents->GetNewLandShotStartedOn(0, false), 3u);
  // Without a round in play (no weapon manager) the stored start surface is
  // used.
  m_Fake.m_bHasRound[IWeapons::kShotRound_Active] = false;
  m_Fake.m_PlobPosition = XVector3{50.0f, 0.0f, 0.0f};
  EXPECT_EQ(m_pEvents->GetNewLandShotStartedOn(0, true), 3u);
  EXPECT_EQ(m_pEvents->GetNewLandShotStartedOn(0, true), 5u);
}

// The areas above the shot events reach the manager only through the
// scoring's service: each report lands in the manager's record and each
// answer is the manager's; without a manager the service answers as the
// fallback does.
TEST_F(EventsManagerTest, TheAreasAboveReachTheShotEventsThroughTheService) {
  StatsService& s = StatsService::Instance();
  EXPECT_EQ(StatsService::Events(), &s);
  const E::Record& r = m_pEvents->GetRecord(1);

  // The turn's start: the creature stands on surface 1.
  m_Fake.m_bHasPlob = true;
  m_Fake.m_PlobPosition = XVector3{50.0f, 0.0f, 0.0f};
  m_Fake.m_bHasSurfaces = true;
  m_Fake.m_fSurfaceSplit = 100.0f;
  m_Fake.m_uSurfaceLeft = 1;
  m_Fake.m_uSurfaceRight = 3;
  s.ResetHoleEvents();
  s.ResetShotEvents(1);
  EXPECT_EQ(r.m_uStartSurface, 1u);
  EXPECT_EQ(s.GetShotStartSurface(1), 1u);
  // A team beyond the four reads team 0's record, as the manager's does.
  EXPECT_EQ(s.GetShotStartSurface(7), m_pEvents->GetRecord(7).m_uStartSurface);

  // The shot's reports.
  s.SetShotEvent(1, E::kBit_Struck, true);
  s.SetShotQuality(1, 1.01f);
  s.RoundLandedOn(1, 2, 3);
  s.ObjectHit(1, true);
  s.ObjectHit(1, false);
  s.ObjectHit(1, false);
  s.SetBlewUpSheep(1);
  s.SetBlewUpCivilian(1);
  s.SetAfterTouched(1, true);
  s.SetGameEventName(1, "EventBridge");
  EXPECT_EQ(s.GetShotQuality(1), (uint32_t)E::kShotQuality_Overdrive);
  EXPECT_EQ(m_pEvents->GetShotQuality(1), (uint32_t)E::kShotQuality_Overdrive);
  EXPECT_EQ(r.m_fShotPower, 1.01f);
  EXPECT_EQ(r.m_uLastSurface, 2u);
  EXPECT_EQ(r.m_uLieValue, 3u);
  EXPECT_EQ(r.m_uObjectsHitShotFirst, 1u);
  EXPECT_EQ(r.m_uObjectsHitShotSecond, 2u);
  for (uint32_t bit : {E::kBit_Struck, E::kBit_BlewUpSheep, E::kBit_BlewUpCivilian, E::kBit_AfterTouched})
    EXPECT_TRUE(m_pEvents->IsSet(1, bit)) << bit;
  EXPECT_STREQ(r.m_GameEventName, "EventBridge");
  // Only team 1's record took them.
  EXPECT_EQ(m_pEvents->GetRecord(2).m_uFlags, 0u);
  EXPECT_EQ(s.GetShotQuality(2), (uint32_t)E::kShotQuality_UnKnown);

  // The shot's end and the holing: three strokes on a par 5 are an eagle.
  s.ShotFinished(1);
  EXPECT_TRUE(m_pEvents->IsSet(1, E::kBit_ShotFinished));
  s.SetParInformation(1, 3, 3, 5);
  EXPECT_EQ(s.GetParResult(1), (uint32_t)E::kParResult_Eagle);
  EXPECT_EQ(m_pEvents->GetParResult(1), (uint32_t)E::kParResult_Eagle);
  EXPECT_EQ(r.m_uHolingClub, 3u);
  // The next hole starts from nothing.
  s.ResetHoleEvents();
  EXPECT_EQ(r.m_uFlags, 0u);
  EXPECT_EQ(r.m_uObjectsHitHoleSecond, 0u);

  // Without a manager nothing is recorded and the answers are the
  // fallback's: no rating, no par result, no surface.
  m_pEvents = nullptr;
  EXPECT_EQ(StatsService::Events(), nullptr);
  StatsFallback fallback;
  for (IStats* p : {static_cast<IStats*>(&s), static_cast<IStats*>(&fallback)}) {
    p->ResetHoleEvents();
    p->ResetShotEvents(1);
    p->SetShotEvent(1, E::kBit_Struck, true);
    p->SetShotQuality(1, 1.01f);
    p->RoundLandedOn(1, 2, 3);
    p->ObjectHit(1, true);
    p->SetBlewUpSheep(1);
    p->SetBlewUpCivilian(1);
    p->SetAfterTouched(1, true);
    p->SetGameEventName(1, "EventBridge");
    p->ShotFinished(1);
    p->SetParInformation(1, 3, 3, 5);
    EXPECT_EQ(p->GetShotQuality(1), (uint32_t)E::kShotQuality_UnKnown);
    EXPECT_EQ(p->GetParResult(1), (uint32_t)E::kParResult_None);
    EXPECT_EQ(p->GetShotStartSurface(1), E::kSurface_None);
  }
}

TEST_F(EventsManagerTest, SnapshotRoundTripAndHostileRecords) {
  m_Fake.m_uClub = 1;
  m_pEvents->SetShotQuality(3, 0.9f);
  m_pEvents->RoundLandedOn(3, 5, 2);
  m_pEvents->SetGameEventZymName(3, "EventWindmill");
  m_pEvents->SetParInformation(3, 2, 4, 4);
  m_pEvents->SetLuckyShot(0, true);
  EXPECT_EQ(m_pEvents->GetDataSize(), 417u);
  const std::vector<uint8_t> bytes = Snapshot(m_pEvents.Get());
  const size_t team3 = 3 * E::kRecordSize;
  EXPECT_EQ(bytes[0], 0x04u);
  EXPECT_EQ(bytes[1], 0x01u);
  EXPECT_EQ(std::string((const char*)&bytes[team3 + 4]), "EventWindmill");
  EXPECT_EQ(bytes[team3 + 44], 1u);  // water landings
  EXPECT_EQ(bytes[team3 + 52], 2u);  // quality
  EXPECT_EQ(bytes[team3 + 56], 7u);  // par
  EXPECT_EQ(bytes[team3 + 60], 2u);  // club
  EXPECT_EQ(bytes[team3 + 84], 2u);  // lie value
  ZymPtr<EventsManager> pOther = ZymCreate<EventsManager>();
  pOther->Initialize();
  ASSERT_TRUE(Restore(pOther.Get(), bytes));
  EXPECT_EQ(Snapshot(pOther.Get()), bytes);
  EXPECT_STREQ(pOther->GetRecord(3).m_GameEventName, "EventWindmill");

  struct Case {
    const char* pWhat;
    size_t at;
    uint8_t value;
  };
  const Case cases[] = {
      {"event bits", 1, 0x02},         {"event name", 0, 0},
      {"shot quality", team3 + 52, 4}, {"par result", team3 + 56, 12},
      {"par result", team3 + 72, 200}, {"club", team3 + 60, 5},
      {"surface", team3 + 76, 6},      {"surface", team3 + 96, 9},
      {"lie change", team3 + 80, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    std::vector<uint8_t> bad = bytes;
    if (std::string(c.pWhat) == "event name")
      std::memset(&bad[team3 + 4], 'x', E::kEventNameSize);
    else
      bad[c.at] = c.value;
    ZymPtr<EventsManager> pFresh = ZymCreate<EventsManager>();
    pFresh->Initialize();
    std::string log;
    EXPECT_FALSE(Restore(pFresh.Get(), bad, &log));
    EXPECT_NE(log.find(c.pWhat), std::string::npos) << log;
    EXPECT_EQ(pFresh->GetRecord(3).m_uShotQuality, 0u);
  }
  std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + 300);
  EXPECT_FALSE(Restore(pOther.Get(), shortBytes));
}

}  // namespace
