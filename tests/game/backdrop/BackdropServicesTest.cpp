// The water hooks the backdrop serves: the level read and set through the
// backdrop's service, splashes through the weapons' and the creatures'
// neighbours, the
// sudden-death raise through the turn logic's neighbours, and the theme
// change and animation reset passed to the background manager, which
// rebuilds the water beside the background only when the theme changes,
// and the lightning strike's record kept by the background manager; and
// the golf menus' backdrop, the front end's splash logo and the blur
// service, which the areas above reach only through the backdrop's service,
// with and without their managers.
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "XS/XBlurEffect.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/BackdropService.h"
#include "backdrop/BackgroundMan.h"
#include "backdrop/BaseLava.h"
#include "backdrop/BlurMan.h"
#include "backdrop/BubbleMan.h"
#include "backdrop/FrontendBackground.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "backdrop/WaterMan.h"
#include "backdrop/api/BackdropFallback.h"
#include "data/CommonGameData.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "landscape/ThemeMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

using namespace backdroptest;

namespace {

class BackdropServicesTest : public BackdropFixture {
 protected:
  void SetUp() override {
    BackdropFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMesh("Splash_England", {{"Go", 0.5f}}, 9);
  }
  // A background manager in the tree, set up for the current theme.
  BackgroundMan* MakeBackgroundMan() {
    BackgroundMan* pMan = ZymCreate<BackgroundMan>();
    AddTask(pMan);
    return pMan;
  }
  BackdropService& m_Land = BackdropService::Instance();
};

TEST_F(BackdropServicesTest, WithoutAWaterManagerTheHooksAnswerAsTheFallbacks) {
  float level = 123.0f;
  EXPECT_FALSE(m_Land.GetWaterLevel(level));
  EXPECT_EQ(123.0f, level);
  EXPECT_EQ(nullptr, m_Land.GetWaterMan());
  m_Land.SetWaterLevel(5.0f);
  m_Land.AddWaterSplash(XVector3{0.0f, 0.0f, 0.0f});
  m_Land.TriggerBackgroundEvent(BaseBackground::kEvent_PlobDeath);
  BackdropService::Instance().RaiseWater();
  EXPECT_EQ(0u, ActivityMan::c_pTheInstance->GetCount());
  // No background manager: no water is made.
  m_Land.SetBackgroundTheme();
  m_Land.ResetBackgroundAnims();
  EXPECT_EQ(nullptr, WaterMan::c_pTheInstance);
  EXPECT_EQ(nullptr, m_Land.GetBackgroundMan());
}

TEST_F(BackdropServicesTest, TheHooksReachTheWaterManager) {
  BackgroundMan* pMan = MakeBackgroundMan();
  EXPECT_EQ(pMan, m_Land.GetBackgroundMan());
  WaterMan* pWater = WaterMan::c_pTheInstance;
  ASSERT_NE(nullptr, pWater);
  EXPECT_EQ(pWater, m_Land.GetWaterMan());
  EXPECT_EQ(pWater, pMan->GetBackground()->GetNextSibling());

  m_Land.SetWaterLevel(-7.0f);
  float level = 0.0f;
  EXPECT_TRUE(m_Land.GetWaterLevel(level));
  EXPECT_EQ(-7.0f, level);

  m_Land.AddWaterSplash(XVector3{3.0f, 50.0f, 0.0f});
  ASSERT_TRUE(pWater->GetSplash(0)->m_pMesh);
  EXPECT_EQ(-2.0f, pWater->GetSplash(0)->m_pMesh->GetPosition().y);
  // A drowning creature's splash takes the next one.
  ASSERT_FALSE(pWater->GetSplash(1)->m_pMesh);
  BackdropService::Instance().AddWaterSplash(XVector3{9.0f, 50.0f, 0.0f});
  ASSERT_TRUE(pWater->GetSplash(1)->m_pMesh);
  EXPECT_EQ(9.0f, pWater->GetSplash(1)->m_pMesh->GetPosition().x);

  BackdropService::Instance().RaiseWater();
  EXPECT_NE(-1, pWater->GetRaiseActivity());
  EXPECT_EQ(1u, ActivityMan::c_pTheInstance->GetCount());
}

TEST_F(BackdropServicesTest, ALightningStrikeWritesTheSkysLightningRecord) {
  // Without a background manager nothing is kept.
  m_Land.SetBackdropLightning(true, -1000.0f);
  BackgroundMan* pMan = MakeBackgroundMan();
  EXPECT_FALSE(pMan->GetLightning().m_bOn);
  m_Land.SetBackdropLightning(true, -1000.0f);
  const BackgroundMan::Lightning& l = pMan->GetLightning();
  EXPECT_TRUE(l.m_bOn);
  const float gathering[6] = {0.0f, 0.0f, -1000.0f, 1500.0f, 0.5f, 2500.0f};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(gathering[i], l.m_fValues[i]) << i;
  // The bolt's flash level replaces the gathering's.
  m_Land.SetBackdropLightning(true, 0.0f);
  EXPECT_EQ(0.0f, l.m_fValues[2]);
  EXPECT_EQ(1500.0f, l.m_fValues[3]);
  // Switched off, the record keeps its numbers.
  m_Land.SetBackdropLightning(false, -1000.0f);
  EXPECT_FALSE(l.m_bOn);
  EXPECT_EQ(0.0f, l.m_fValues[2]);
}

TEST_F(BackdropServicesTest, TheWaterManagerIsRebuiltOnlyWhenTheThemeChanges) {
  BackgroundMan* pMan = MakeBackgroundMan();
  WaterMan* pFirst = WaterMan::c_pTheInstance;
  ASSERT_NE(nullptr, pFirst);
  pFirst->SetWaterLevel(-7.0f);
  m_Land.SetBackgroundTheme();
  EXPECT_EQ(pFirst, WaterMan::c_pTheInstance);
  EXPECT_EQ(-7.0f, pFirst->GetWaterLevel());
  EXPECT_EQ(pFirst, pMan->GetBackground()->GetNextSibling());
  // The bubble manager follows the water, kept with it.
  BubbleMan* pBubbles = BubbleMan::c_pTheInstance;
  ASSERT_NE(nullptr, pBubbles);
  EXPECT_EQ(pBubbles, pFirst->GetNextSibling());
  EXPECT_EQ(nullptr, pBubbles->GetNextSibling());

  // A lava theme: the old manager goes, a new one starts from the game's
  // level and shows lava.
  CommonGameData::SetTheme(kThemeHell);
  m_Land.SetBackgroundTheme();
  WaterMan* pSecond = WaterMan::c_pTheInstance;
  ASSERT_NE(nullptr, pSecond);
  EXPECT_EQ(20.0f, pSecond->GetWaterLevel());
  EXPECT_EQ(pSecond, pMan->GetBackground()->GetNextSibling());
  ASSERT_NE(nullptr, BubbleMan::c_pTheInstance);
  EXPECT_EQ(BubbleMan::c_pTheInstance, pSecond->GetNextSibling());
  EXPECT_EQ(nullptr, BubbleMan::c_pTheInstance->GetNextSibling());
  EXPECT_NE(nullptr, BaseLava::c_pTheInstance);
}

// The areas above the backdrop reach the golf menus' backdrop, the front
// end's splash logo and the blur service only through the backdrop's
// service: each call is the manager's own.
class BackdropAboveTest : public BackdropServicesTest {
 protected:
  void SetUp() override {
    BackdropServicesTest::SetUp();
    if (HasFatalFailure()) return;
    LoadMesh("Logo", {{"In", 0.05f}, {"Idle", 4.0f}}, 18);
    LoadMesh("Lobby", {{"A", 0.05f}, {"B", 0.05f}, {"Focus", 1.0f}});
  }
};

TEST_F(BackdropAboveTest, TheMenusBackdropTheSplashAndTheBlursAnswerThroughTheService) {
  EXPECT_EQ(nullptr, BackdropService::Blur());
  ZymPtr<BlurMan> pBlur(ZymCreate<BlurMan>());
  EXPECT_EQ(&m_Land, BackdropService::Blur());
  RuvaBackgroundMan* pMenu = ZymCreate<RuvaBackgroundMan>();
  AddTask(pMenu);
  FrontendBackground* pSplash = ZymCreate<FrontendBackground>();
  AddTask(pSplash);

  // The menus' backdrop: loaded by name, its clips queued, a queued clip
  // asked for again dropping those behind it and the waiting focus clip.
  m_Land.SetMenuBackdrop("Lobby");
  EXPECT_STREQ("Lobby", pMenu->GetBackgroundName().c_str());
  BaseMesh* pLobby = pMenu->GetBackground();
  ASSERT_TRUE(pLobby && pLobby->m_pMesh);
  m_Land.PlayMenuBackdropTransition("A");
  m_Land.PlayMenuBackdropTransition("B");
  m_Land.PlayMenuBackdropFocus("Focus");
  EXPECT_EQ(pLobby->GetAnimID("A"), pMenu->GetQueued(0));
  EXPECT_EQ(pLobby->GetAnimID("B"), pMenu->GetQueued(1));
  EXPECT_EQ(pLobby->GetAnimID("Focus"), pMenu->GetPendingFocus());
  m_Land.PlayMenuBackdropTransition("A");
  EXPECT_EQ(pLobby->GetAnimID("A"), pMenu->GetQueued(0));
  EXPECT_EQ(RuvaBackgroundMan::kNoClip, pMenu->GetQueued(1));
  EXPECT_EQ(RuvaBackgroundMan::kNoClip, pMenu->GetPendingFocus());
  ASSERT_TRUE(pMenu->GetLogo() && pMenu->GetLogo()->m_pMesh);
  m_Land.ShowMenuBackdropLogo();
  EXPECT_TRUE(pMenu->GetLogo()->m_pMesh->GetVisibility());
  m_Land.HideMenuBackdropLogo();
  EXPECT_FALSE(pMenu->GetLogo()->m_pMesh->GetVisibility());

  // The splash logo: shown while hidden, left alone while shown, restarted
  // by the splash screen, and hidden with the dark overlay the blur service
  // lays through the same door.
  XMeshInstance* pLogo = static_cast<XMeshInstance*>(pSplash->GetSplash());
  ASSERT_NE(nullptr, pLogo);
  EXPECT_FALSE(pLogo->GetVisibility());
  m_Land.ShowFrontendLogo();
  EXPECT_TRUE(pLogo->GetVisibility());
  Step();
  m_pTaskMan->m_uGraphicClock = m_uTime;
  pSplash->GraphicUpdate(m_uTime);
  EXPECT_TRUE(pSplash->IsFirstFrameDone());
  m_Land.ShowFrontendLogo();
  m_Land.ShowFrontendBackground();
  EXPECT_TRUE(pSplash->IsFirstFrameDone());
  m_Land.ShowFrontendSplash();
  EXPECT_FALSE(pSplash->IsFirstFrameDone());
  m_Land.CreateDarkOverlay();
  ASSERT_TRUE(pBlur->GetSlot(BlurMan::kDarkOverlaySlot)->m_pEffect);
  m_Land.HideFrontendLogo();
  EXPECT_FALSE(pLogo->GetVisibility());
  EXPECT_FALSE(pBlur->GetSlot(BlurMan::kDarkOverlaySlot)->m_pEffect);
  m_Land.CreateDarkOverlay();
  m_Land.DestroyDarkOverlay();
  EXPECT_FALSE(pBlur->GetSlot(BlurMan::kDarkOverlaySlot)->m_pEffect);

  // The white blur: a free slot takes no update; laid, its colours and
  // separation are set; freed, the slot is empty.
  m_Land.UpdateBlurEffect(2, XColor4ub{1, 2, 3, 4}, XColor4ub{5, 6, 7, 8}, 3);
  EXPECT_FALSE(pBlur->GetSlot(2)->m_pEffect);
  m_Land.CreateBlurEffect(2, 17);
  const XBlurEffect* pEffect = pBlur->GetSlot(2)->m_pEffect.Get();
  ASSERT_NE(nullptr, pEffect);
  EXPECT_EQ(128, pEffect->GetBlendColour().a);
  m_Land.UpdateBlurEffect(2, XColor4ub{1, 2, 3, 4}, XColor4ub{5, 6, 7, 8}, 3);
  EXPECT_EQ(1, pEffect->GetBlendColour().r);
  EXPECT_EQ(8, pEffect->GetFeedbackColour().a);
  EXPECT_EQ(3u, pEffect->GetBlurSeparation());
  m_Land.DestroyBlurEffect(2);
  EXPECT_FALSE(pBlur->GetSlot(2)->m_pEffect);
}

// Without the managers the service answers as the fallback does: nothing is
// made, although the meshes are there, no shot ends in a flak cloud and no
// blur service is found. The service keeps quiet; the fallback, which
// answers while nothing is registered, says once that no area answers.
TEST_F(BackdropAboveTest, WithoutTheManagersTheServiceAnswersAsTheFallback) {
  struct Call {
    const char* pName;
    std::function<void(IBackdrop&)> f;
  };
  const Call calls[] = {
      {"SetMenuBackdrop", [](IBackdrop& b) { b.SetMenuBackdrop("Lobby"); }},
      {"PlayMenuBackdropTransition", [](IBackdrop& b) { b.PlayMenuBackdropTransition("A"); }},
      {"PlayMenuBackdropFocus", [](IBackdrop& b) { b.PlayMenuBackdropFocus("Focus"); }},
      {"ShowMenuBackdropLogo", [](IBackdrop& b) { b.ShowMenuBackdropLogo(); }},
      {"HideMenuBackdropLogo", [](IBackdrop& b) { b.HideMenuBackdropLogo(); }},
      {"PositionMenuBackdrop", [](IBackdrop& b) { b.PositionMenuBackdrop(); }},
      {"ShowFrontendSplash", [](IBackdrop& b) { b.ShowFrontendSplash(); }},
      {"ShowFrontendLogo", [](IBackdrop& b) { b.ShowFrontendLogo(); }},
      {"HideFrontendLogo", [](IBackdrop& b) { b.HideFrontendLogo(); }},
      {"ShowFrontendBackground", [](IBackdrop& b) { b.ShowFrontendBackground(); }},
      {"CreateBlurEffect", [](IBackdrop& b) { b.CreateBlurEffect(2, 17); }},
      {"UpdateBlurEffect",
       [](IBackdrop& b) {
         b.UpdateBlurEffect(2, XColor4ub{1, 2, 3, 4}, XColor4ub{}, 3);
       }},
      {"DestroyBlurEffect", [](IBackdrop& b) { b.DestroyBlurEffect(2); }},
      {"CreateDarkOverlay", [](IBackdrop& b) { b.CreateDarkOverlay(); }},
      {"DestroyDarkOverlay", [](IBackdrop& b) { b.DestroyDarkOverlay(); }},
      {"IsInsideBackgroundFlakCloud", [](IBackdrop& b) { EXPECT_FALSE(b.IsInsideBackgroundFlakCloud(0, 0, 0)); }},
      {"ShakeBackgroundEarthquake", [](IBackdrop& b) { b.ShakeBackgroundEarthquake(10.0f); }},
  };
  BackdropFallback fallback;
  for (const Call& c : calls) {
    const std::string method = std::string("IBackdrop::") + c.pName + " is answered by no area";
    EXPECT_EQ("", vistest::Logged([&] { c.f(m_Land); })) << c.pName;
    EXPECT_NE(std::string::npos, vistest::Logged([&] { c.f(fallback); }).find(method)) << c.pName;
    EXPECT_EQ("", vistest::Logged([&] { c.f(fallback); })) << c.pName;
  }
  EXPECT_EQ(nullptr, RuvaBackgroundMan::c_pTheInstance);
  EXPECT_EQ(nullptr, FrontendBackground::c_pTheInstance);
  EXPECT_EQ(nullptr, BlurMan::c_pTheInstance);
  EXPECT_EQ(nullptr, BackdropService::Blur());
  EXPECT_EQ(nullptr, m_Land.GetBackgroundMan());
}

}  // namespace

// The turn logic's background events reach the background: half time and
// deaths queue their clips, sudden death queues "SD" and starts its loop,
// after which nothing more is queued; without a manager nothing answers.
class BackdropEventsTest : public BackdropServicesTest {
 protected:
  void SetUp() override {
    BackdropServicesTest::SetUp();
    if (HasFatalFailure()) return;
    m_pData->GetCourseInfo(CommonGameData::GetCurrentCourse())->m_CourseFolder = XString("England");
    LoadMesh("England", {{"Idle", 8.0f}, {"HalfTime", 3.0f}, {"SD", 0.5f}, {"SDLoop", 2.0f}, {"PlobDeath", 1.0f}}, 0);
  }
  BackdropService& m_Turns = BackdropService::Instance();
};

TEST_F(BackdropEventsTest, TheTurnLogicsEventsQueueTheBackgroundsClips) {
  EXPECT_FALSE(m_Turns.HasBackground());
  m_Turns.TriggerBackgroundEvent(2);
  m_Turns.StartBackgroundSuddenDeath(100);
  EXPECT_EQ(0u, m_Turns.GetBackgroundEvent());

  BackgroundMan* pMan = MakeBackgroundMan();
  ASSERT_TRUE(m_Turns.HasBackground());
  BaseBackground* pBackground = pMan->GetBackground();
  BaseMesh* pMesh = pBackground->GetMesh();
  ASSERT_TRUE(pMesh && pMesh->m_pMesh);
  EXPECT_EQ(0u, m_Turns.GetBackgroundEvent());

  m_Turns.TriggerBackgroundEvent(2);
  EXPECT_EQ(pMesh->GetAnimID("HalfTime"), pBackground->GetQueued());
  EXPECT_EQ(1, pBackground->GetState().m_bHalfTimeRequested);
  m_Turns.TriggerBackgroundEvent(1);
  EXPECT_EQ(pMesh->GetAnimID("PlobDeath"), pBackground->GetQueued());
  Step();
  // A creature's death (its event 1) reaches the background through the
  // creatures' neighbours too.
  ASSERT_EQ(-1, pBackground->GetQueued());
  BackdropService::Instance().TriggerBackgroundEvent(BaseBackground::kEvent_PlobDeath);
  EXPECT_EQ(pMesh->GetAnimID("PlobDeath"), pBackground->GetQueued());
  Step();
  EXPECT_EQ(pMesh->GetAnimID("PlobDeath"), pMesh->GetCurrentAnim());

  m_Turns.StartBackgroundSuddenDeath(100);
  EXPECT_EQ(pMesh->GetAnimID("SD"), pBackground->GetQueued());
  while (pBackground->GetOneShot() == pMesh->GetAnimID("PlobDeath")) Step();
  EXPECT_EQ(pMesh->GetAnimID("SD"), pMesh->GetCurrentAnim());
  EXPECT_EQ(1, pBackground->GetState().m_bSuddenDeathLoop);
  // From now on events queue nothing.
  m_Turns.TriggerBackgroundEvent(1);
  EXPECT_EQ(-1, pBackground->GetQueued());
  m_Turns.UpdateBackgroundSpecialEvent();
  m_Turns.FinishBackgroundEvent();
  EXPECT_EQ(0u, m_Turns.GetBackgroundEvent());
}
