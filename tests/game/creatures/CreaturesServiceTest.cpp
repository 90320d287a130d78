// The creature area's answers to golf play: the creature manager's current
// creature with its place, team and aim angle, and the club power meter
// judging that creature's aim against the club in hand; to the physics, a
// creature's share of a bounce; to the landscape, the creatures a dropped
// crate keeps clear of; to the areas above, which reach the manager only
// through the service, the creature table, the turn and the trials.
#include <gtest/gtest.h>
#include <memory>

#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobSimData.h"
#include "creatures/api/CreaturesFallback.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/RuvaClubs.h"
#include "physics/CollisionMan.h"

using namespace vistest;

namespace {

class CreaturesServiceTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    LoadMesh("DeathPlunger", {{"Base", 1.0f}});
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
  }
  void TearDown() override {
    if (m_pPlobs) m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(CreaturesServiceTest, CurrentCreatureItsPlaceTeamAndAim) {
  CreaturesService& service = CreaturesService::Instance();
  float angle = -1.0f;
  XVector3 place = {-1.0f, -1.0f, -1.0f};
  uint32_t team = 99;
  // No creature manager.
  EXPECT_EQ(service.GetCurrentPlob(), nullptr);
  EXPECT_FALSE(service.GetCurrentPlobAimAngle(angle));
  EXPECT_FALSE(service.GetCurrentPlobPlace(place, team));
  EXPECT_EQ(place.x, -1.0f);
  EXPECT_EQ(team, 99u);
  service.SwitchOffRuvaUtility(true);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  // A manager without a current creature.
  EXPECT_EQ(service.GetCurrentPlob(), nullptr);
  EXPECT_FALSE(service.GetCurrentPlobPlace(place, team));
  Plob* pPlob = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pPlob);
  m_pPlobs->SetCurrentPlob(0);
  ASSERT_EQ(m_pPlobs->GetCurrentPlob(), pPlob);
  pPlob->m_fAimAngle = 60.0f;
  pPlob->m_uTeam = 2;
  pPlob->SetPosition(37.5f, 12.0f, false);
  EXPECT_EQ(service.GetCurrentPlob(), pPlob);
  ASSERT_TRUE(service.GetCurrentPlobAimAngle(angle));
  EXPECT_EQ(angle, 60.0f);
  ASSERT_TRUE(service.GetCurrentPlobPlace(place, team));
  EXPECT_EQ(place.x, 37.5f);
  EXPECT_EQ(place.y, 12.0f);
  EXPECT_EQ(team, 2u);

  // The meter, with this service registered, judges the creature's aim
  // against the driver's 0 to 45 degrees: 15 over gives 0.5.
  ScopedGameInterface<ICreatures> use(g_Creatures, &service);
  RuvaClubs clubs;
  clubs.LoadRuvaTweaksDefault();
  clubs.SetCurrentClub(RuvaClubs::kClubDriver);
  RuvaClubs::c_pTheInstance = &clubs;
  ClubMeterInfo& meter = clubs.GetClub(RuvaClubs::kClubDriver).m_Meter;
  EXPECT_FLOAT_EQ(meter.GetOutputPower(0.5f), 0.25f);
  pPlob->m_fAimAngle = 30.0f;
  EXPECT_FLOAT_EQ(meter.GetOutputPower(0.5f), 0.5f);
  RuvaClubs::c_pTheInstance = nullptr;
}

TEST_F(CreaturesServiceTest, ACreaturesShareOfABounceAndTheSpotsACrateKeepsClearOf) {
  CreaturesService& service = CreaturesService::Instance();
  XVector3 v = {10.0f, -6.0f, 0.0f};
  float xs[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  // No creature manager: the velocity stays and nothing is in the way.
  service.AdjustPlobBounce(nullptr, v);
  EXPECT_EQ(v.x, 10.0f);
  EXPECT_EQ(service.GetDropObstacleCreatures(xs, 4), 0u);
  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  Plob* pA = m_pPlobs->CreateDummyPlob();
  Plob* pB = m_pPlobs->CreateDummyPlob();
  Plob* pC = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pA && pB && pC);
  PlobMan::Tweaks& tweaks = const_cast<PlobMan::Tweaks&>(m_pPlobs->GetTweaks());
  tweaks.m_fBackFlipHorizontalCoef = 0.1f;
  tweaks.m_fFallingBounceCoef = 0.5f;

  struct Case {
    uint32_t flags2;
    uint32_t state;
    float x, y;
  } cases[] = {
      {0, Plob::Idle, 10.0f, -6.0f},
      {Plob::kFlag2Jumped, Plob::Idle, 10.0f * 0.1f, -6.0f},
      {0, Plob::Falling, 5.0f, -3.0f},
      {Plob::kFlag2Jumped, Plob::Falling, 10.0f * 0.1f * 0.5f, -3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags2 * 100 + c.state);
    pA->m_uFlags2 = c.flags2;
    pA->m_eState = c.state;
    v = {10.0f, -6.0f, 0.0f};
    service.AdjustPlobBounce(pA, v);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
  }
  // No body keeps its velocity.
  v = {10.0f, -6.0f, 0.0f};
  service.AdjustPlobBounce(nullptr, v);
  EXPECT_EQ(v.x, 10.0f);

  // The living creatures in table order, at most the room given.
  pA->SetPosition(12.0f, 5.0f, false);
  pB->SetPosition(40.0f, 5.0f, false);
  pC->SetPosition(77.0f, 5.0f, false);
  pA->SetActive(true);
  pB->SetActive(false);
  pC->SetActive(true);
  ASSERT_EQ(service.GetDropObstacleCreatures(xs, 4), 2u);
  EXPECT_EQ(xs[0], 12.0f);
  EXPECT_EQ(xs[1], 77.0f);
  xs[0] = xs[1] = -1.0f;
  ASSERT_EQ(service.GetDropObstacleCreatures(xs, 1), 1u);
  EXPECT_EQ(xs[0], 12.0f);
  EXPECT_EQ(xs[1], -1.0f);
}

// The areas above the creatures reach the creature manager only through
// the service: each answer is the manager's own, and without one the
// fallback's.
TEST_F(CreaturesServiceTest, TheAreasAboveDriveTheCreatureTableThroughTheService) {
  CreaturesService& s = CreaturesService::Instance();
  CreaturesFallback fallback;
  EXPECT_EQ(CreaturesService::Running(), nullptr);
  for (ICreatures* p : {static_cast<ICreatures*>(&s), static_cast<ICreatures*>(&fallback)}) {
    uint32_t count = 5;
    float mass = -1.0f, restitution = -1.0f;
    XVector3 out = {7.0f, 7.0f, 7.0f};
    PlobSimData sim;
    EXPECT_EQ(p->GetPlob(0), nullptr);
    EXPECT_EQ(p->GetCurrentPlobOrPhantom(), nullptr);
    EXPECT_EQ(p->GetRealPlob(), nullptr);
    EXPECT_EQ(p->GetPhantomPlob(), nullptr);
    EXPECT_EQ(p->GetPlobIndex(nullptr), -1);
    EXPECT_EQ(p->GetCurrentPlobIndex(), -1);
    EXPECT_EQ(p->FindNearestPlob(XVector3{0.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(p->GetPlobsInRange(XVector3{0.0f, 0.0f, 0.0f}, 100.0f, count, nullptr), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(p->GetFirstNewlyKilledPlobIndex(), -1);
    EXPECT_EQ(p->GetPlobFeedback(), 1u);
    EXPECT_FALSE(p->GetGraveTweaks(mass, restitution));
    EXPECT_EQ(mass, -1.0f);
    EXPECT_EQ(p->GetNinjaRope(), nullptr);
    p->SetPendingWeaponUtility(5);
    EXPECT_FALSE(p->ApplyPendingWeaponUtility());
    EXPECT_EQ(p->CreateDummyPlob(), nullptr);
    EXPECT_EQ(p->StartPlobInputTest(0, &sim), 1u);
    EXPECT_TRUE(p->UpdatePlobBlastTest(out));
    EXPECT_EQ(out.x, 7.0f);
    // Nothing to drive: none of these may reach a manager.
    p->PlayPlobSpeech(0, 1, true);
    p->StopPlobSpeech();
    p->ProcessPlobInput(16, 0, 0);
    p->SetCurrentPlob(0);
    p->ProcessMarkedForDeath();
    p->ActivateSuddenDeath();
    p->ApplyPendingDamage();
    p->AppendPoisonDamage();
    p->ApplyTotemEffects();
    p->SetPlobAddons();
    p->ResetPlobAnims();
    p->RemoveDummyPlobs();
    p->StartPhantomPlobTest(nullptr, true);
    p->ActivatePhantomPlob();
    p->SuspendPhantomPlob();
    p->EndPhantomPlobTest();
    p->UpdatePlobInputTest();
    p->StopPlobInputTest(0);
    p->EndPlobInputTest(0);
    p->StartRuvaPlobInputTest(&sim);
    p->UpdateRuvaPlobInputTest();
    p->EndRuvaPlobInputTest();
    p->StartPlobBlastTest(nullptr, XVector3{0.0f, 1.0f, 0.0f});
    p->ActivatePhantomRope();
    p->SuspendPhantomRope();
    p->StartPlobRopeTest(XVector3{0.0f, 0.0f, 0.0f});
    p->UpdatePlobRopeTest();
    p->EndPlobRopeTest();
  }

  m_pPlobs = ZymCreate<PlobMan>();
  m_pPlobs->Initialize();
  EXPECT_EQ(CreaturesService::Running(), &s);
  // Creatures 0 and 2 in play at x 10 and 80, creature 1 out of play at 40.
  Plob* pA = s.CreateDummyPlob();
  Plob* pB = s.CreateDummyPlob();
  Plob* pC = s.CreateDummyPlob();
  ASSERT_TRUE(pA && pB && pC);
  ASSERT_EQ(s.GetNumPlobs(), 3u);
  pA->SetPosition(10.0f, 0.0f, false);
  pB->SetPosition(40.0f, 0.0f, false);
  pC->SetPosition(80.0f, 0.0f, false);
  pA->SetActive(true);
  pB->SetActive(false);
  pC->SetActive(true);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.GetPlob(i), m_pPlobs->GetPlob(i)) << i;
    EXPECT_EQ(s.GetPlobIndex(s.GetPlob(i)), (int32_t)i) << i;
  }
  EXPECT_EQ(s.GetPlob(PlobMan::kMaxPlobs), nullptr);
  EXPECT_EQ(s.GetPhantomPlob(), m_pPlobs->GetPhantom());

  // The nearest creature in play (the first on a tie), and those in range
  // but the one left out.
  struct Near {
    float x, radius;
    const Plob* pExclude;
    const Plob* pNearest;
    uint32_t inRange;
  } nears[] = {
      {38.0f, 30.0f, nullptr, pA, 1},
      {45.0f, 35.0f, nullptr, pA, 2},
      {50.0f, 100.0f, pC, pC, 1},
      {200.0f, 10.0f, nullptr, pC, 0},
  };
  for (const Near& n : nears) {
    SCOPED_TRACE(n.x);
    const XVector3 point = {n.x, 0.0f, pA->GetPosition().z};
    EXPECT_EQ(s.FindNearestPlob(point), n.pNearest);
    uint32_t count = 99;
    Plob** pp = s.GetPlobsInRange(point, n.radius, count, n.pExclude);
    ASSERT_EQ(count, n.inRange);
    EXPECT_EQ(pp == nullptr, n.inRange == 0);
    for (uint32_t k = 0; k < count; ++k) EXPECT_NE(pp[k], n.pExclude);
  }

  // The current creature and what the turn reads of it.
  s.SetCurrentPlob(2);
  EXPECT_EQ(s.GetCurrentPlobIndex(), 2);
  EXPECT_EQ(s.GetRealPlob(), pC);
  EXPECT_EQ(s.GetCurrentPlobOrPhantom(), pC);
  EXPECT_EQ(s.GetPlobFeedback(), m_pPlobs->GetPlobFeedback());
  s.SetPendingWeaponUtility(5);
  EXPECT_EQ(m_pPlobs->GetPendingWeaponUtility(), 5);
  float mass = -1.0f, restitution = -1.0f;
  ASSERT_TRUE(s.GetGraveTweaks(mass, restitution));
  EXPECT_EQ(mass, m_pPlobs->GetTweaks().m_fGraveMass);
  EXPECT_EQ(restitution, m_pPlobs->GetTweaks().m_fGraveRestitution);
  // A creature in play with no hit points left is the first newly killed.
  pA->m_iHitPoints = 100;
  pC->m_iHitPoints = 100;
  EXPECT_EQ(s.GetFirstNewlyKilledPlobIndex(), -1);
  pC->m_iHitPoints = 0;
  EXPECT_EQ(s.GetFirstNewlyKilledPlobIndex(), 2);

  // The death marks move on once per turn: new to marked, about to be
  // cleared to none, marked stays.
  const uint32_t marks[3][2] = {{1, 2}, {3, 0}, {2, 2}};
  Plob* plobs[3] = {pA, pB, pC};
  for (uint32_t i = 0; i < 3; ++i) plobs[i]->SetMarkedForDeath(marks[i][0]);
  s.ProcessMarkedForDeath();
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(plobs[i]->GetMarkedForDeath(), marks[i][1]) << i;

  // The practice range's creatures come and go through the service too.
  s.RemoveDummyPlobs();
  EXPECT_EQ(s.GetNumPlobs(), 1u);
  EXPECT_EQ(s.GetPlob(0), pA);
}

}  // namespace
