// The golf HUD as the game reaches it: the HUD manager makes the power bar
// and the bag through the registered service; the creature's swing level
// reaches the bar; the turn logic opens the bag, the player's pad moves the
// choice to the putter and confirms it, the weapon manager takes the
// putter and the bag closes again; and what the turn logic asks of the ball
// panel, the timer and the bag reaches them.
#include <gtest/gtest.h>

#include "GolfHudSheetsTestSupport.h"
#include "backdrop/BackdropService.h"
#include "base/PlayEvents.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "golf/WeaponMan.h"
#include "golfhud/BallControlHud.h"
#include "golfhud/GolfHudService.h"
#include "golfhud/PowerHudRuva3.h"
#include "golfhud/RuvaBagHud2.h"
#include "golfhud/TimerHudRuva.h"
#include "golfhud/api/IGolfHud.h"
#include "hud/HudService.h"
#include "input/Player.h"
#include "input/PlayerMan.h"
#include "input/VPadStatus.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

using namespace golfhudsheets;

namespace {

class GolfHudWiringTest : public GolfHudSheetsFixture {
 protected:
  void SetUp() override {
    GolfHudSheetsFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pUseGolfHud = std::make_unique<ScopedGameInterface<IGolfHud>>(g_GolfHud, &GolfHudService::Instance());
    m_pUseBackdrop = std::make_unique<ScopedGameInterface<IBackdrop>>(g_Backdrop, &BackdropService::Instance());
    m_pUseCreatures = std::make_unique<ScopedGameInterface<ICreatures>>(g_Creatures, &CreaturesService::Instance());
    m_pUseCurrentPlob =
        std::make_unique<ScopedGameInterface<ICurrentPlob>>(g_CurrentPlob, &CurrentPlobService::Instance());
    m_pUseHud = std::make_unique<ScopedGameInterface<IHud>>(g_Hud, &HudService::Instance());
    m_pUseTeams = std::make_unique<ScopedGameInterface<ITurns>>(g_Turns, &TurnsService::Instance());
    m_pWeapons = ZymCreate<WeaponMan>();
    m_pWeapons->SetCurrentClub(0, false);
    m_pPlayers = ZymCreate<PlayerMan>();
    m_pPlayers->Initialize();
    m_pPlayers->BindSlotPlayer(0, VPadStatus::kSource_Local);
    m_pPad = m_pPlayers->GetPlayerFromID(0);
    ASSERT_NE(nullptr, m_pPad);
    m_pTurn = ZymCreate<TurnLogic>();
    StartHud();
  }
  void TearDown() override {
    StopHud();
    m_pTurn = nullptr;
    m_pPlayers = nullptr;
    m_pWeapons = nullptr;
    m_pUseTeams.reset();
    m_pUseHud.reset();
    m_pUseCurrentPlob.reset();
    m_pUseCreatures.reset();
    m_pUseBackdrop.reset();
    m_pUseGolfHud.reset();
    GolfHudSheetsFixture::TearDown();
  }
  RuvaBagHud2* Bag() { return dynamic_cast<RuvaBagHud2*>(m_pHud->GetElement(HudMan2::kComponent_Bag)); }
  PowerHudRuva3* Bar() { return dynamic_cast<PowerHudRuva3*>(m_pHud->GetElement(HudMan2::kComponent_Power)); }
  // One logic step with the pad's buttons; the open bag hears the pad as
  // the turn logic hands it on.
  void Step(uint32_t buttons = 0) {
    m_pPlayers->LogicUpdate(m_uTime);
    m_pPad->m_Current.m_uButtons = buttons;
    m_pHud->LogicUpdate(m_uTime);
    if (m_pTurn->IsWeaponsPanelOpen()) m_pHud->ProcessInput(m_uTime, 0, 0);
    m_uTime += 16;
  }
  // A button pressed for a step, then let go for long enough for the
  // chooser's animation.
  void Tap(uint32_t button) {
    Step(button);
    for (int i = 0; i < 12; ++i) Step();
  }

  std::unique_ptr<ScopedGameInterface<IGolfHud>> m_pUseGolfHud;
  std::unique_ptr<ScopedGameInterface<IBackdrop>> m_pUseBackdrop;
  std::unique_ptr<ScopedGameInterface<ICreatures>> m_pUseCreatures;
  std::unique_ptr<ScopedGameInterface<ICurrentPlob>> m_pUseCurrentPlob;
  std::unique_ptr<ScopedGameInterface<IHud>> m_pUseHud;
  std::unique_ptr<ScopedGameInterface<ITurns>> m_pUseTeams;
  ZymPtr<WeaponMan> m_pWeapons;
  ZymPtr<PlayerMan> m_pPlayers;
  Player* m_pPad = nullptr;
  ZymPtr<TurnLogic> m_pTurn;
  uint32_t m_uTime = 1000;
};

TEST_F(GolfHudWiringTest, TheManagerMakesTheBarAndTheBagAndTheSwingLevelReachesTheBar) {
  ASSERT_NE(nullptr, Bar());
  ASSERT_NE(nullptr, Bag());
  PlayEvents::PowerLevel(0.5f);
  EXPECT_EQ(Bar()->GetLevel(), 0.5f);
  // The bar, the bag and the timer listen while they exist, and the
  // manager while it runs.
  EXPECT_TRUE(PlayEvents::IsListening(Bar()));
  EXPECT_TRUE(PlayEvents::IsListening(Bag()));
  const uint32_t listening = PlayEvents::GetNumListeners();
  StopHud();
  EXPECT_EQ(PlayEvents::GetNumListeners(), listening - 4);
  PlayEvents::PowerLevel(0.25f);
}

TEST_F(GolfHudWiringTest, OpeningTheBagAndChoosingThePutterWithRightAndSelectGivesTheWeaponManagerThePutter) {
  RuvaBagHud2* pBag = Bag();
  ASSERT_NE(nullptr, pBag);
  m_pHud->EnableComponent(HudMan2::kComponent_Bag, true);
  for (int i = 0; i < 60; ++i) Step();
  ASSERT_EQ(pBag->GetState(), BaseRuvaHudElement::kShown);

  m_pTurn->OpenWeaponsPanel(0);
  ASSERT_TRUE(m_pTurn->IsWeaponsPanelOpen());
  for (int i = 0; i < 60 && (pBag->GetState() != BaseRuvaHudElement::kActive || pBag->IsAnimating()); ++i) Step();
  ASSERT_EQ(pBag->GetState(), BaseRuvaHudElement::kActive);
  EXPECT_EQ(m_pHud->GetBagSelectionType(), RuvaBagHud2::kSelectClubs);
  EXPECT_EQ(g_Hud->GetClubBagSelectionType(), 0u) << "the turn logic hears: clubs";

  for (uint32_t expected : {1u, 2u, 3u}) {
    Tap(RuvaBagHud2::kPadRight);
    EXPECT_EQ(pBag->GetSelection(), expected);
  }
  EXPECT_EQ(m_pWeapons->GetCurrentClub(), 0u);
  Tap(RuvaBagHud2::kPadSelect);
  EXPECT_EQ(m_pWeapons->GetCurrentClub(), 3u);
  EXPECT_FALSE(m_pTurn->IsWeaponsPanelOpen());
  for (int i = 0; i < 60 && pBag->GetState() != BaseRuvaHudElement::kShown; ++i) Step();
  EXPECT_EQ(pBag->GetState(), BaseRuvaHudElement::kShown);
  EXPECT_EQ(m_pHud->GetBagSelectionType(), 0u);
  // The weapon manager told the bag, which now starts on the putter.
  EXPECT_EQ(pBag->GetSelection(), 3u);
}

TEST_F(GolfHudWiringTest, TheTurnLogicsQuestionsAndEventsReachTheBallPanelTheTimerAndTheBag) {
  // The ball-control element stays on through retreat time only while it
  // shows (or is switching to) one of its panels.
  auto* pPanel = dynamic_cast<BallControlHud*>(m_pHud->GetElement(HudMan2::kComponent_BallControl));
  ASSERT_NE(nullptr, pPanel);
  EXPECT_FALSE(g_Hud->IsBallControlKeptOn());
  pPanel->SetWhatWeAreDisplaying(BallControlHud::kDisplay_LayOfLand);
  EXPECT_TRUE(g_Hud->IsBallControlKeptOn());
  pPanel->SetWhatWeAreDisplaying(BallControlHud::kDisplay_Ball);
  EXPECT_FALSE(g_Hud->IsBallControlKeptOn());

  // The shown timer pulses.
  auto* pTimer = dynamic_cast<TimerHudRuva*>(m_pHud->GetElement(HudMan2::kComponent_Timer));
  ASSERT_NE(nullptr, pTimer);
  m_pHud->EnableComponent(HudMan2::kComponent_Timer, true);
  for (int i = 0; i < 60 && pTimer->GetState() != BaseRuvaHudElement::kShown; ++i) Step();
  ASSERT_EQ(pTimer->GetState(), BaseRuvaHudElement::kShown);
  PlayEvents::ChipInTimeAdded();
  EXPECT_EQ(pTimer->GetState(), BaseRuvaHudElement::kPulseOut);

  // The bag's utility card follows the current creature's utility: with no
  // creature there is none, and the bag's choice says so.
  ASSERT_NE(nullptr, Bag());
  ASSERT_NE(Bag()->GetSelection(), (uint32_t)RuvaBagHud2::kEmptyUtility);
  PlayEvents::UtilityChanged();
  EXPECT_EQ(Bag()->GetSelection(), (uint32_t)RuvaBagHud2::kEmptyUtility);
}

}  // namespace
