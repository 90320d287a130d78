// The HUD's services: a call through each interface the HUD serves reaches
// the running HUD manager, and without one answers as the fallback does.
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "XBase/ZymPtr.h"
#include "base/PlayEvents.h"
#include "game/visuals/VisualsTestSupport.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "hud/HudSpriteSets.h"
#include "hud/api/HudFallback.h"
#include "hud/api/IHud.h"
#include "shell/PlobsVAZComposition.h"

using namespace hudtest;
using namespace vistest;

namespace {

// Drives a recording HUD manager through HudService and through PlayEvents, then checks either the
// manager's state or the lines its recorders wrote to m_Log. SetUp builds the manager and empties
// the log, so a test sees what its own calls cause. Several tests finish with Drop and repeat
// calls without a manager, where queries must give false, null, zero or kNoSet. This mask sets one
// bit per component; the shift is defined only while kNumComponents stays below 32.
constexpr uint32_t kEverySlot = (1u << HudMan2::kNumComponents) - 1;

class HudServicesTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    // Both statics are set before the manager is created and initialized, so its slots and its
    // recording are settled from the start.
    TestHudMan::s_uSlotMask = kEverySlot;
    TestHudMan::s_pLog = &m_Log;
    m_pHud = ZymCreate<TestHudMan>();
    m_pHud->Initialize();
    // Whatever Initialize logged is dropped here, because several tests compare the whole log and
    // not just matching lines.
    m_Log.clear();
  }
  void TearDown() override {
    // A test that called Drop has already cleaned up and nulled the pointer, so the check keeps
    // CleanUp from being called through null.
    if (m_pHud) m_pHud->CleanUp();
    m_pHud = nullptr;
    // The static outlives the fixture while m_Log does not; left set, it would point at a
    // destroyed log in the next test.
    TestHudMan::s_pLog = nullptr;
    VisualsFixture::TearDown();
  }
  // The manager goes: the services answer as unregistered interfaces do.
  void Drop() {
    // CleanUp runs while the reference is still held, then the reference is let go. The assertion
    // proves that the class-wide instance pointer was cleared as well, which is the state the
    // later calls in a test depend on.
    m_pHud->CleanUp();
    m_pHud = nullptr;
    ASSERT_EQ(HudMan2::c_pTheInstance, nullptr);
  }

  // Declared before m_pHud, so it is destroyed after it: members go in reverse order, and the
  // manager's recorders write here.
  Log m_Log;
  ZymPtr<TestHudMan> m_pHud;
};

TEST_F(HudServicesTest, TheTurnsHud) {
  HudService& s = HudService::Instance();
  s.EnableHudComponent(HudMan2::kComponent_Power, true);
  EXPECT_TRUE(m_pHud->IsEnabled(HudMan2::kComponent_Power));
  // The push saves the state in which the component is on. Disabling it then changes just the
  // pushed state, at index 1, and the pop must bring the enabled one back.
  s.PushHudState();
  s.EnableHudComponent(HudMan2::kComponent_Power, false);
  EXPECT_EQ(m_pHud->GetStateIndex(), 1u);
  s.PopHudState();
  EXPECT_TRUE(m_pHud->IsEnabled(HudMan2::kComponent_Power));
  s.EnableHud(false);
  EXPECT_FALSE(m_pHud->IsHudEnabled());
  s.EnableHud(true);
  EXPECT_TRUE(m_pHud->IsHudEnabled());

  // With this flag set, slot 14 claims the press: the recorder logs it as live at 30, 40, and the
  // manager reports the mouse as swallowed.
  m_pHud->Recorder(14)->m_bTakesMouse = true;
  s.CheckHudMouseClick(true, 30.0f, 40.0f, true);
  EXPECT_TRUE(m_pHud->IsMouseSwallowedByHUD());
  EXPECT_EQ(Matching(m_Log, "14:Mouse"), (Log{"14:Mouse 14 30 40 1 live"}));
  m_Log.clear();
  // The same position is passed again, but with the button up the recorder must get zeros and a
  // cancel, not 30, 40.
  s.CheckHudMouseClick(false, 30.0f, 40.0f, true);
  EXPECT_EQ(Matching(m_Log, "14:Mouse"), (Log{"14:Mouse 14 0 0 0 cancel"}));

  // The order of the three queries matters. Asking for area 2 fails and leaves the record alone,
  // asking for area 1 succeeds and uses the click up, and so the same question fails the second
  // time.
  m_pHud->GetElementData(18)->m_uClickedArea = 1;
  EXPECT_FALSE(s.IsHudComponentClicked(18, 2));
  EXPECT_TRUE(s.IsHudComponentClicked(18, 1));
  EXPECT_FALSE(s.IsHudComponentClicked(18, 1));

  m_Log.clear();
  // The recorder prints the second argument in decimal, so 0x1000 appears as 4096; the first
  // argument, 5, is not part of the line.
  s.HudProcessInput(5, 0x1000, 2);
  EXPECT_EQ(Matching(m_Log, "14:"), (Log{"14:ProcessInput 4096 2"}));
  m_Log.clear();
  s.ShowClubBag(true, 2);
  s.ShowClubBag(false, 0);
  EXPECT_EQ(m_Log, (Log{"14:SetActive 1 2", "14:SetActive 0 0"}));
  m_Log.clear();
  PlayEvents::CommentaryNumber(20);
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_LayOfLand);
  // One call reaches two slots: both 5 and 6 must log the value 3, in that order, after the two
  // play events.
  s.EnablePlobNameTags(3);
  EXPECT_EQ(m_Log, (Log{"hud:Commentary 20 0 0", "hud:BallPanel 1", "5:Ostendere 3", "6:Ostendere 3"}));

  Drop();
  // Without a manager these calls have no effect to check, so they pass by returning; the click
  // query must answer false.
  s.EnableHudComponent(3, true);
  s.PushHudState();
  s.PopHudState();
  s.CheckHudMouseClick(true, 1.0f, 1.0f, true);
  EXPECT_FALSE(s.IsHudComponentClicked(18, 1));
}

TEST_F(HudServicesTest, TheCreaturesHudAndWhatTheyRaise) {
  HudService& s = HudService::Instance();
  // Of the position, x and y show up in the log line but z does not; the two flags are printed as
  // 0 and 1.
  PlayEvents::Damage(XVector3{4.0f, 5.0f, 0.0f}, 12, false, true);
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_Watch);
  EXPECT_EQ(m_Log, (Log{"hud:Damage 4 5 12 0 1", "hud:BallPanel 2"}));
  s.EnableHudComponent(HudMan2::kComponent_Reticle, true);
  EXPECT_TRUE(m_pHud->IsEnabled(HudMan2::kComponent_Reticle));

  HudElementData* pBall = m_pHud->GetElementData(HudMan2::kComponent_BallControl);
  EXPECT_FALSE(s.IsBallControlHeld());
  // The held state is read from the slot's pressed area, so writing 1 there by hand is enough to
  // turn the answer from false to true.
  pBall->m_uPressedArea = 1;
  EXPECT_TRUE(s.IsBallControlHeld());
  m_Log.clear();
  // Starting a charge enables the component and must not disturb the press in progress.
  PlayEvents::StrokeCharging(true);
  EXPECT_TRUE(m_pHud->IsEnabled(HudMan2::kComponent_BallControl));
  EXPECT_EQ(pBall->m_uPressedArea, 1u);
  // Ending the charge is what drops the press: it deactivates slot 12, marks a release as pending
  // and zeroes the pressed area, so the control no longer counts as held.
  PlayEvents::StrokeCharging(false);
  EXPECT_EQ(m_Log, (Log{"12:SetActive 1 0", "12:SetActive 0 0"}));
  EXPECT_EQ(pBall->m_bReleasePending, 1);
  EXPECT_EQ(pBall->m_uPressedArea, 0u);
  EXPECT_FALSE(s.IsBallControlHeld());

  // A completed click in the ball-control element's own hit area counts
  // once; a click in another area or on another element does not.
  struct Click {
    uint32_t component, area;
    bool bCounts;
  };
  for (const Click& c : {Click{HudMan2::kComponent_BallControl, 1, true},
                         Click{HudMan2::kComponent_BallControl, 2, false}, Click{HudMan2::kComponent_Bag, 1, false}}) {
    m_pHud->GetElementData(c.component)->m_uClickedArea = c.area;
    EXPECT_EQ(s.IsBallControlClicked(), c.bCounts) << c.component << " " << c.area;
    // False for every row: a click that counted was used up by the query above, and the others
    // never counted.
    EXPECT_FALSE(s.IsBallControlClicked());
    // Clicks that did not count are still on record, so they are cleared before the next row.
    m_pHud->GetElementData(c.component)->m_uClickedArea = 0;
  }

  m_pHud->Recorder(2)->m_bTakesMouse = true;
  EXPECT_FALSE(s.IsHudMouseTaken());
  // Setting the recorder's flag alone takes nothing, as the check above shows; the mouse is taken
  // once a click passes through the manager.
  m_pHud->CheckMouseClickOnHud(1.0f, 2.0f, true, false);
  EXPECT_TRUE(s.IsHudMouseTaken());

  Drop();
  EXPECT_FALSE(s.IsHudMouseTaken());
  EXPECT_FALSE(s.IsBallControlHeld());
  EXPECT_FALSE(s.IsBallControlClicked());
  // Raised with no manager to hear it, the event must simply return.
  PlayEvents::StrokeCharging(false);
}

TEST_F(HudServicesTest, TheManagerAndItsReticle) {
  HudService& s = HudService::Instance();
  EXPECT_TRUE(s.HasHudMan());
  s.EnableHudComponent(HudMan2::kComponent_Reticle, true);
  EXPECT_TRUE(m_pHud->IsEnabled(HudMan2::kComponent_Reticle));
  s.EnableHudComponent(HudMan2::kComponent_Reticle, false);
  EXPECT_FALSE(m_pHud->IsEnabled(HudMan2::kComponent_Reticle));
  Drop();
  EXPECT_FALSE(s.HasHudMan());
  // Nothing is left to inspect after Drop, so this passes by returning.
  s.EnableHudComponent(HudMan2::kComponent_Reticle, true);
}

TEST_F(HudServicesTest, TheHudManagerItsEventsAndTheCommentaryThePlayRaises) {
  HudService& s = HudService::Instance();
  EXPECT_EQ(s.GetHudMan(), m_pHud.Get());
  s.SendHudEvent(2);
  // Matching narrows the log to slot 3, since other slots may record the same event.
  EXPECT_EQ(Matching(m_Log, "3:"), (Log{"3:OnEvent 2"}));
  m_Log.clear();
  // Codes outside the HUD's events are not sent.
  s.SendHudEvent(0);
  s.SendHudEvent(4);
  // Here the whole log is checked, so no slot at all may have received code 0 or 4.
  EXPECT_TRUE(m_Log.empty());
  // A turn the play begins is the elements' new-turn event.
  PlayEvents::TurnBegan();
  EXPECT_EQ(Matching(m_Log, "3:"), (Log{"3:OnEvent 1"}));
  m_Log.clear();
  PlayEvents::Commentary(XString("Com.Line"));
  EXPECT_EQ(m_Log, (Log{"hud:Commentary Com.Line 0 0"}));
  // The flagged form passes each option on by itself.
  struct Flags {
    bool bFlush, bInstant;
    const char* pLine;
  };
  // The rows with just one flag set would fail if the two options were swapped or tied together;
  // both off is covered by the plain form above.
  for (const Flags& f : {Flags{true, true, "hud:Commentary Crate 1 1"}, Flags{true, false, "hud:Commentary Crate 1 0"},
                         Flags{false, true, "hud:Commentary Crate 0 1"}}) {
    m_Log.clear();
    PlayEvents::Commentary(XString("Crate"), f.bFlush, f.bInstant);
    EXPECT_EQ(m_Log, (Log{f.pLine}));
  }
  Drop();
  EXPECT_EQ(s.GetHudMan(), nullptr);
  s.SendHudEvent(3);
  PlayEvents::Commentary(XString("x"));
  PlayEvents::Commentary(XString("x"), true, true);
}

// The golf HUD's elements, the scorecard, the course machinery, the
// tutorials and the screens reach the manager only through the service: its
// safe rectangle, its sprite sets, a slot's mouse record and one creature's
// part of a component; without a manager each answers as the fallback.
TEST_F(HudServicesTest, TheAreasAboveReachTheManagerThroughTheService) {
  HudService& s = HudService::Instance();
  // Built directly, so its answers can be set beside those of the service once the manager is
  // gone.
  HudFallback fallback;
  const HudSafeRect rect = s.GetHudSafeRect();
  EXPECT_FLOAT_EQ(rect.m_fLeft, m_pHud->GetSafeRect().m_fLeft);
  EXPECT_FLOAT_EQ(rect.m_fBottom, m_pHud->GetSafeRect().m_fBottom);
  EXPECT_FLOAT_EQ(rect.m_fRight, m_pHud->GetSafeRect().m_fRight);
  EXPECT_FLOAT_EQ(rect.m_fTop, m_pHud->GetSafeRect().m_fTop);

  // A set taken through the service is the manager's: the manager's own
  // next set comes after it and both are edited through either.
  uint32_t first = 0, second = 0;
  vistest::Logged([&] {
    first = s.AllocHudSprites(3, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true);
    second = m_pHud->AllocHUDSprites(2, HudSpriteSets::kHUDSpriteSet_RuvaScoreText, 20, false);
  });
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(second, 1u);
  // Index 2 was never allocated, so it checks that service and manager also agree on an index
  // without a set.
  for (uint32_t index : {first, second, 2u}) EXPECT_EQ(s.EditHudSprites(index), m_pHud->EditHUDSprites(index)) << index;
  EXPECT_EQ(s.EditHudSprites(2), nullptr);

  // Slot records: each slot's own, none beyond the last slot.
  for (uint32_t slot : {0u, (uint32_t)HudMan2::kComponent_BallControl, HudMan2::kNumComponents - 1})
    EXPECT_EQ(s.GetHudElementData(slot), m_pHud->GetElementData(slot)) << slot;
  // Slots run from 0 to kNumComponents - 1, so the count itself is the first number out of range.
  EXPECT_EQ(s.GetHudElementData(HudMan2::kNumComponents), nullptr);

  // One creature's part of a component; the masks stay as they were.
  const uint32_t mask = m_pHud->GetCurrentMask();
  // The flag selects which call the slot gets, Ostendere for true and Abdodere for false, and the
  // last argument is passed on as the number. The log has not been cleared since SetUp, so the
  // comparison also proves that the earlier calls in this test recorded nothing.
  s.EnableHudComponentFor(HudMan2::kComponent_Unused5, true, 2);
  s.EnableHudComponentFor(HudMan2::kComponent_Unused5, false, 1);
  EXPECT_EQ(m_Log, (Log{"5:Ostendere 2", "5:Abdodere 1"}));
  EXPECT_EQ(m_pHud->GetCurrentMask(), mask);
  // The commentary slot holds no banner here.
  EXPECT_FALSE(s.IsCommentaryShowing());

  Drop();
  // Cleared after Drop, so that lines from the manager's CleanUp cannot upset the empty-log check
  // below.
  m_Log.clear();
  const HudSafeRect none = s.GetHudSafeRect(), fallbackRect = fallback.GetHudSafeRect();
  for (float v : {none.m_fLeft, none.m_fBottom, none.m_fRight, none.m_fTop, fallbackRect.m_fLeft,
                  fallbackRect.m_fBottom, fallbackRect.m_fRight, fallbackRect.m_fTop})
    EXPECT_EQ(v, 0.0f);
  // Each query from here on is put to the service and to the fallback, so the two cannot drift
  // apart unnoticed.
  EXPECT_EQ(s.AllocHudSprites(3, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true), HudSpriteSets::kNoSet);
  EXPECT_EQ(fallback.AllocHudSprites(3, HudSpriteSets::kHUDSpriteSet_RuvaHud1, 17, true), HudSpriteSets::kNoSet);
  EXPECT_EQ(s.EditHudSprites(0), nullptr);
  EXPECT_EQ(fallback.EditHudSprites(0), nullptr);
  EXPECT_EQ(s.GetHudElementData(0), nullptr);
  EXPECT_EQ(fallback.GetHudElementData(0), nullptr);
  s.EnableHudComponentFor(HudMan2::kComponent_Unused5, true, 2);
  EXPECT_TRUE(m_Log.empty());
  EXPECT_FALSE(s.IsCommentaryShowing());
  EXPECT_FALSE(fallback.IsCommentaryShowing());
}

TEST_F(HudServicesTest, TheProgramsCompositionRegistersTheHudServices) {
  // The manager already exists from SetUp; the calls through g_Hud below must find it although the
  // interfaces are registered after it.
  PlobsVAZComposition::Compose();
  g_Hud->EnableHud(false);
  EXPECT_FALSE(m_pHud->IsHudEnabled());
  g_Hud->EnableHud(true);
  EXPECT_TRUE(m_pHud->IsHudEnabled());
  g_Hud->EnableHudComponent(HudMan2::kComponent_Reticle, true);
  EXPECT_TRUE(m_pHud->IsEnabled(HudMan2::kComponent_Reticle));
  g_Hud->EnableHudComponent(HudMan2::kComponent_Reticle, false);
  EXPECT_FALSE(m_pHud->IsEnabled(HudMan2::kComponent_Reticle));
  EXPECT_TRUE(g_Hud->HasHudMan());
  m_pHud->GetElementData(HudMan2::kComponent_BallControl)->m_uClickedArea = 1;
  EXPECT_TRUE(g_Hud->IsBallControlClicked());
  EXPECT_EQ(g_Hud->GetHudMan(), m_pHud.Get());
  m_Log.clear();
  PlayEvents::BallPanel(PlayEventListener::kBallPanel_LayOfLand);
  // Exactly one line is expected, so composing the program must not lead to the event being
  // delivered twice.
  EXPECT_EQ(m_Log, (Log{"hud:BallPanel 1"}));
  // The checks above are all EXPECT, which do not leave the test on failure, so the registrations
  // are undone in either case.
  PlobsVAZComposition::Decompose();
}

}  // namespace
