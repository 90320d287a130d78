/*
 * Runs a HudMan2 whose golf slots are filled through g_GolfHud, then checks what lands in the
 * slots and how play events travel from PlayEvents to the ball control card. The service is
 * registered by a fixture member, so it is in place before SetUp and stays until after TearDown.
 * Each test calls StartHud first, because the base fixture only creates the manager and its slots
 * are filled by Initialize.
 */
#include <gtest/gtest.h>
#include <typeindex>

#include "GolfHudTestSupport.h"
#include "base/PlayEvents.h"
#include "creatures/Plob.h"
#include "golfhud/BallControlHud.h"
#include "golfhud/GolfHudService.h"
#include "golfhud/HelpInfoHud.h"
#include "golfhud/HoleInfoHud.h"
#include "golfhud/HotSeatHud.h"
#include "golfhud/ReplayHudRuva.h"
#include "golfhud/ScoreHudRuva.h"
#include "golfhud/TimerHudRuva.h"
#include "golfhud/WindHudRuva.h"
#include "golfhud/api/IGolfHud.h"

namespace {

class GolfHudServiceTest : public golfhudtest::GolfHudFixture {
 protected:
  void TearDown() override {
    // CleanUp has to come before the base TearDown, which drops the manager. The flag skips it
    // when a test ended before StartHud finished.
    if (m_bHudUp) m_pHud->CleanUp();
    GolfHudFixture::TearDown();
  }
  // The manager's own set-up, its golf slots made by the service.
  void StartHud() {
    m_pHud->Initialize();
    m_bHudUp = true;
  }
  BallControlHud* Panel() const {
    // Null both for an empty slot and for an element of another class, so callers assert on it.
    return dynamic_cast<BallControlHud*>(m_pHud->GetElement(HudMan2::kComponent_BallControl));
  }
  ScopedGameInterface<IGolfHud> m_UseGolfHud{g_GolfHud, &GolfHudService::Instance()};
  bool m_bHudUp = false;
};

TEST_F(GolfHudServiceTest, TheManagerGetsTheElementOfEachSlot) {
  const struct {
    uint32_t slot;
    std::type_index type;
  } cases[] = {
      {HudMan2::kComponent_Timer, typeid(TimerHudRuva)},
      {HudMan2::kComponent_Wind, typeid(WindHudRuva)},
      {HudMan2::kComponent_BallControl, typeid(BallControlHud)},
      {HudMan2::kComponent_HoleInfo, typeid(HoleInfoHud)},
      {HudMan2::kComponent_Score, typeid(ScoreHudRuva)},
      {HudMan2::kComponent_HelpInfo, typeid(HelpInfoHud)},
      {HudMan2::kComponent_HotSeat, typeid(HotSeatHud)},
      {HudMan2::kComponent_ReplayRequest, typeid(ReplayHudRuva)},
  };
  StartHud();
  for (const auto& c : cases) {
    BaseHud* p = m_pHud->GetElement(c.slot);
    ASSERT_NE(nullptr, p) << c.slot;
    // typeid of a dereferenced pointer gives the dynamic type, so a class derived from the
    // expected one would fail too. The assertion above matters, as typeid throws on a null
    // pointer.
    EXPECT_EQ(c.type, std::type_index(typeid(*p))) << c.slot;
  }
  // Slots outside the golf ones get nothing from the service.
  for (uint32_t slot : {2u, 5u, 9u, 19u, 0xFFFFFFFFu})
    EXPECT_EQ(nullptr, GolfHudService::Instance().CreateElement(*m_pHud, slot)) << slot;
}

TEST_F(GolfHudServiceTest, ThePlaysBallPanelEventsReachTheBallControlCard) {
  StartHud();
  BallControlHud* pPanel = Panel();
  ASSERT_NE(nullptr, pPanel);
  pPanel->Show(BaseHud::kTransition_Immediate);
  m_pPlob->m_eRuvaUtility = Plob::HeavyBall;
  m_pPlob->m_uRuvaUtilityLeft[Plob::HeavyBall] = 2000;
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_Watch);
  // No logic step runs between the events, so the card is still switching and the request is read
  // from its pending display, which each later event replaces.
  EXPECT_EQ(BallControlHud::kDisplay_Watch, pPanel->GetPending());
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_InteractiveObject);
  EXPECT_EQ(BallControlHud::kDisplay_InteractiveObject, pPanel->GetPending());
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_LayOfLand);
  EXPECT_EQ(BallControlHud::kDisplay_LayOfLand, pPanel->GetPending());
  // The utility ran out: the watch becomes the ball.
  m_pPlob->m_uRuvaUtilityLeft[Plob::HeavyBall] = 0;
  // The same event as the first one: with 2000 left it asked for the watch, with 0 left it asks
  // for the ball.
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_Watch);
  EXPECT_EQ(BallControlHud::kDisplay_Ball, pPanel->GetPending());
  EXPECT_EQ(BallControlHud::kPhaseSwitching, pPanel->GetPhase());
}

}  // namespace
