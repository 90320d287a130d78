// The water hooks the backdrop serves: the level read and set through the
// backdrop's service, splashes through the weapons' and the creatures'
// neighbours, the
// sudden-death raise through the turn logic's neighbours, and the theme
// change and animation reset passed to the background manager, which
// rebuilds the water beside the background only when the theme changes,
// and the lightning strike's record kept by the background manager.
#include <cstdint>
#include <gtest/gtest.h>

#include "backdrop/BackdropService.h"
#include "backdrop/BackgroundMan.h"
#include "backdrop/BaseLava.h"
#include "backdrop/BubbleMan.h"
#include "backdrop/WaterMan.h"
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
