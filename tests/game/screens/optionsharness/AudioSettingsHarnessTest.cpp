// The audio settings in the real game, driven through the harness: from the
// attract screen (Return) to the foyer, its Options (Down, Down, Return)
// and the golf options column (Down, Return) to "SoundScreen", with no
// loading or start-up screen left over the front end; a profile volume of
// 0.3 opens at level 1; Right then Left leaves Accept disabled and Escape
// pops without a question; after a change Escape asks and Return (Yes)
// brings back the volumes heard before; Accept stores the volumes, saves
// the profile (which pops the screen) and hands them to the audio manager;
// and the meters of levels 0 and 4 read back from the drawn frame.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "XMath/XMatrix43.h"
#include "XSound/IXAudioManager.h"
#include "ZymHelp/ZymTaskAppBase.h"
#include "flow/LoadMan.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/settings/RuvaOptionsScreen.h"
#include "screens/settings/SoundScreen.h"
#include "widgets/GridList.h"
#include "widgets/VolumeGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr uint32_t kSettleSteps = 8;
constexpr uint32_t kScreenBudget = 600;

// Of a block of pixels round a point: how many were read and their sum of
// R, G and B.
struct Block {
  uint32_t m_uRead = 0;
  uint64_t m_uSum = 0;
};

struct Observed {
  int m_nStatus = -1;
  bool m_bProfile = false;
  bool m_bLoadingDown = false;
  std::vector<std::string> m_ScreensAtAudio;
  uint32_t m_uOpenedMusic = 99;
  bool m_bAcceptAfterUpDown = true;
  bool m_bQuestionAfterUpDown = true;
  std::string m_ScreenAfterBack;
  bool m_bQuestionAfterChange = false;
  // After Return on the question, which starts on No: the question gone,
  // the screen on show, and Back asking again.
  bool m_bQuestionAfterNo = true;
  std::string m_ScreenAfterNo;
  bool m_bQuestionAgain = false;
  float m_fHeardDuringChange = -1.0f;
  float m_fHeardAfterYes = -1.0f;
  std::string m_ScreenAfterYes;
  float m_fProfileMusic = -1.0f, m_fProfileEffects = -1.0f;
  float m_fHeardMusic = -1.0f, m_fHeardEffects = -1.0f;
  std::string m_ScreenAfterAccept;
  Block m_Zero, m_Four;
};
Observed g_Seen;

IXAudioManager* Audio() {
  auto* pApp = dynamic_cast<ZymHelp::ZymTaskAppBase*>(ZymHelp::ZymAppBase::c_pTheInstance);
  return pApp ? pApp->GetAudioManager() : nullptr;
}
float HeardMusic() { return Audio() ? Audio()->GetVolumeMusic() : -1.0f; }
float HeardEffects() { return Audio() ? Audio()->GetVolumeSfx() : -1.0f; }

SoundScreen* Active() {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  return pManager ? dynamic_cast<SoundScreen*>(pManager->GetActiveScreen()) : nullptr;
}
std::string Top(FrontEndHarness& harness) {
  const std::vector<std::string>& log = harness.GetScreenLog();
  return log.empty() ? "" : log.back();
}

// The pixels round bar 4 (sprite 3) of the cell's meter.
Block ReadBarFour(FrontEndHarness& harness, VolumeGridItem* pCell) {
  Block block;
  XSpriteSetInstance* pMeter = pCell ? pCell->GetMeter() : nullptr;
  if (!pMeter) return block;
  XMatrix43 world;
  if (pMeter->GetAccumulatedMatrix(world) < 0) return block;
  const XCoord3f bar = pMeter->EditSpritePositions()[3];
  const XVector3 at{world.m41 + world.m11 * bar.x, world.m42 + world.m22 * bar.y, 0.0f};
  FrontEndHarness::Frame frame;
  if (!harness.DrawFrame(frame)) return block;
  for (float dy = -3.0f; dy <= 3.0f; dy += 1.5f)
    for (float dx = -1.5f; dx <= 1.5f; dx += 1.5f) {
      float column = 0.0f, row = 0.0f;
      if (!harness.FrontEndToPixel(XVector3{at.x + dx, at.y + dy, 0.0f}, column, row)) continue;
      const uint8_t* p = frame.At(int32_t(column), int32_t(row));
      if (!p) continue;
      ++block.m_uRead;
      block.m_uSum += uint64_t(p[0]) + p[1] + p[2];
    }
  return block;
}

template <typename Screen>
bool IsActive() {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  return pManager && dynamic_cast<Screen*>(pManager->GetActiveScreen()) != nullptr;
}

void Drive(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) return;
  // The front end opens on the attract screen, which waits a second; a key
  // then opens the profile storage, whose load stacks the foyer.
  for (uint32_t i = 0; i < kScreenBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  for (uint32_t i = 0; i < kScreenBudget && !IsActive<RuvaFoyerScreen>(); ++i) harness.Step();
  // The foyer takes no choice in its first updates.
  harness.Step(20);
  g_Seen.m_bProfile = UserProfileMan::GetCurrent() != nullptr && !UserProfileWiz::IsBusy();
  if (!g_Seen.m_bProfile || !IsActive<RuvaFoyerScreen>()) return;
  UserProfileMan::SetMusicVolume(0.3f);
  UserProfileMan::SetSoundVolume(0.5f);
  // Options, the foyer's third button; then Video, then Audio.
  for (FrontEndHarness::Key key : {FrontEndHarness::kDown, FrontEndHarness::kDown, FrontEndHarness::kReturn,
                                   FrontEndHarness::kDown, FrontEndHarness::kReturn}) {
    harness.Type(key);
    harness.Step(kSettleSteps);
  }
  const LoadMan* pLoad = LoadMan::c_pTheInstance;
  g_Seen.m_bLoadingDown = pLoad && pLoad->m_nMode == LoadMan::kMode_None;
  g_Seen.m_ScreensAtAudio = harness.GetScreenLog();
  SoundScreen* pScreen = Active();
  if (!pScreen) return;
  g_Seen.m_uOpenedMusic = pScreen->GetMusicLevel();

  // One step up and back down on the music cell.
  harness.Type(FrontEndHarness::kRight);
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kLeft);
  harness.Step(kSettleSteps);
  BaseGridItem* pAccept =
      pScreen->GetGridList() ? pScreen->GetGridList()->GetItemByID(SoundScreen::kAcceptId) : nullptr;
  g_Seen.m_bAcceptAfterUpDown = pAccept && pAccept->IsEnabled();
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  g_Seen.m_bQuestionAfterUpDown = GenericScreen::IsInStack(SoundScreen::kDiscardAlert);
  g_Seen.m_ScreenAfterBack = Top(harness);

  // A change, then Escape asks; Return answers No, the question's first
  // choice; Escape asks again, and Left and Return answer Yes.
  SoundScreen::ScreenStackPush();
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kRight);
  harness.Step(kSettleSteps);
  g_Seen.m_fHeardDuringChange = HeardMusic();
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  g_Seen.m_bQuestionAfterChange = GenericScreen::IsInStack(SoundScreen::kDiscardAlert);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_bQuestionAfterNo = GenericScreen::IsInStack(SoundScreen::kDiscardAlert);
  g_Seen.m_ScreenAfterNo = Top(harness);
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  g_Seen.m_bQuestionAgain = GenericScreen::IsInStack(SoundScreen::kDiscardAlert);
  harness.Type(FrontEndHarness::kLeft);
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_fHeardAfterYes = HeardMusic();
  g_Seen.m_ScreenAfterYes = Top(harness);

  // Music up two, effects down one, then Accept.
  SoundScreen::ScreenStackPush();
  harness.Step(kSettleSteps);
  for (FrontEndHarness::Key key : {FrontEndHarness::kRight, FrontEndHarness::kRight, FrontEndHarness::kDown,
                                   FrontEndHarness::kLeft, FrontEndHarness::kDown, FrontEndHarness::kReturn}) {
    harness.Type(key);
    harness.Step(kSettleSteps);
  }
  harness.Step(60);
  g_Seen.m_fProfileMusic = UserProfileMan::GetMusicVolume();
  g_Seen.m_fProfileEffects = UserProfileMan::GetSoundVolume();
  g_Seen.m_fHeardMusic = HeardMusic();
  g_Seen.m_fHeardEffects = HeardEffects();
  g_Seen.m_ScreenAfterAccept = Top(harness);

  // Levels 0 and 4 side by side.
  UserProfileMan::SetMusicVolume(0.0f);
  UserProfileMan::SetSoundVolume(1.0f);
  SoundScreen::ScreenStackPush();
  harness.Step(kSettleSteps);
  pScreen = Active();
  GridList* pGrid = pScreen ? pScreen->GetGridList() : nullptr;
  if (!pGrid) return;
  // The cursor on the accept cell, so that both meters show their resting
  // colours.
  pGrid->SetCurrentItem(2);
  harness.Step(kSettleSteps);
  g_Seen.m_Zero = ReadBarFour(harness, dynamic_cast<VolumeGridItem*>(pGrid->GetItemByID(0)));
  g_Seen.m_Four = ReadBarFour(harness, dynamic_cast<VolumeGridItem*>(pGrid->GetItemByID(1)));
}

class AudioSettingsHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(AudioSettingsHarnessRun, TheOptionsColumnOpensTheAudioSettingsAtTheProfilesLevel) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bProfile);
  const std::vector<std::string>& screens = g_Seen.m_ScreensAtAudio;
  ASSERT_GE(screens.size(), 4u);
  EXPECT_EQ("AttractScreen", screens.front());
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaOptionsScreen", "SoundScreen"}),
            std::vector<std::string>(screens.end() - 3, screens.end()));
  EXPECT_TRUE(g_Seen.m_bLoadingDown) << "no loading or start-up screen over the front end";
  EXPECT_EQ(1u, g_Seen.m_uOpenedMusic) << "0.3 opens at level 1";
}

TEST_F(AudioSettingsHarnessRun, UpAndBackDownLeavesAcceptOffAndBackPopsWithoutAQuestion) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_FALSE(g_Seen.m_bAcceptAfterUpDown);
  EXPECT_FALSE(g_Seen.m_bQuestionAfterUpDown);
  EXPECT_EQ("RuvaOptionsScreen", g_Seen.m_ScreenAfterBack);
}

TEST_F(AudioSettingsHarnessRun, BackAfterAChangeAsksAndYesBringsBackTheVolumesHeardBefore) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bQuestionAfterChange);
  // Return on the question keeps the change and the screen, whose keys
  // work: Back asks again.
  EXPECT_FALSE(g_Seen.m_bQuestionAfterNo);
  EXPECT_EQ("SoundScreen", g_Seen.m_ScreenAfterNo);
  EXPECT_TRUE(g_Seen.m_bQuestionAgain);
  EXPECT_FLOAT_EQ(0.5f * 0.8f, g_Seen.m_fHeardDuringChange) << "level 2 heard at once";
  EXPECT_FLOAT_EQ(0.3f * 0.8f, g_Seen.m_fHeardAfterYes);
  EXPECT_EQ("RuvaOptionsScreen", g_Seen.m_ScreenAfterYes);
}

TEST_F(AudioSettingsHarnessRun, AcceptStoresSavesAndHandsTheVolumesToTheAudioManager) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_FLOAT_EQ(0.75f, g_Seen.m_fProfileMusic);
  EXPECT_FLOAT_EQ(0.25f, g_Seen.m_fProfileEffects);
  EXPECT_FLOAT_EQ(0.75f * 0.8f, g_Seen.m_fHeardMusic);
  EXPECT_FLOAT_EQ(0.25f, g_Seen.m_fHeardEffects);
  EXPECT_EQ("RuvaOptionsScreen", g_Seen.m_ScreenAfterAccept) << "the save pops the screen";
}

TEST_F(AudioSettingsHarnessRun, LevelsZeroAndFourReadBackFromTheFrame) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_GT(g_Seen.m_Zero.m_uRead, 0u);
  ASSERT_EQ(g_Seen.m_Zero.m_uRead, g_Seen.m_Four.m_uRead);
  // A lit bar is drawn in the icon colour, an unlit one at a quarter of it.
  EXPECT_GT(g_Seen.m_Four.m_uSum, g_Seen.m_Zero.m_uSum * 2);
}

}  // namespace
