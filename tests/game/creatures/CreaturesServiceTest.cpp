// The creature area's answers to golf play: the creature manager's current
// creature with its place, team and aim angle, and the club power meter
// judging that creature's aim against the club in hand.
#include <gtest/gtest.h>
#include <memory>

#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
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

}  // namespace
