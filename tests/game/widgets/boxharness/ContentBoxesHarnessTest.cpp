// The content boxes in the real game with its own data, driven through the
// front-end harness by typed keys.
// - The location box on a test screen whose layout holds a "LocationBox"
//   block: Return on the first entry starts moving the pin, the held arrows
//   move it (its pixels move in the frame read back) while the menu takes no
//   input, Return ends the moving, and "Accept" writes the place into the
//   current profile, marks it for saving and leaves the screen.
// - The medal box over the game's "bundles:/Medals.bdl": every medal and the
//   pointer are made with the clips the box plays, and Right moves the
//   selection.
// - The file save window: with no saved landscape in the fresh user folder
//   it offers the no-file entry; R and Return save the name typed on the
//   keyboard; Escape closes another without saving.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "Xrm/GRM.h"
#include "data/UserProfileData.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "screens/profile/MedalBox.h"
#include "visuals/BaseMesh.h"
#include "widgets/FileSaveWindow.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/ListBox.h"
#include "widgets/LocationBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

namespace {

constexpr uint32_t kSettleSteps = 3;
constexpr const char* kScreenName = "LocationHarnessScreen";
constexpr const char* kLayout =
    "LocationBox\r\n{\r\nPosition=(250, 150)\r\nSize=(300, 200)\r\nSelectable=true\r\nId=Location\r\n}\r\n";

struct Observed {
  int m_nStatus = -1;
  bool m_bBox = false;
  std::string m_Focused;
  bool m_bEditingAfterReturn = false;
  bool m_bEditingAfterSecondReturn = true;
  uint32_t m_uMenuCursorWhileEditing = 99;
  XVector3 m_vStart = {0, 0, 0}, m_vMoved = {0, 0, 0};
  // Whether the pin's colour shows at its first place and at its new place,
  // before and after the move.
  bool m_bPinAtStartBefore = false, m_bPinAtStartAfter = true, m_bPinAtMovedAfter = false;
  bool m_bFramesRead = false;
  float m_fLatitude = 0, m_fLongitude = 0;
  bool m_bNeedsSaved = false;
  bool m_bScreenLeft = false;
  // The medal box.
  bool m_bMedalBox = false;
  uint32_t m_uMedalsWithClips = 0;
  bool m_bPointerLoops = false;
  uint32_t m_uSelectedAfterRight = 99;
  // The save window.
  std::vector<std::string> m_SaveEntries;
  std::string m_Typed;
  std::vector<std::string> m_Saved;
  int m_nCancelled = 0;
  bool m_bSaveClosed = false, m_bSecondOpened = false, m_bSecondClosed = false;
};

Observed g_Seen;

void OnSaved(BaseScreen*, const char* pName) { g_Seen.m_Saved.push_back(pName); }
void OnCancelled(BaseScreen*) { ++g_Seen.m_nCancelled; }

void DriveMedals(FrontEndHarness& harness, FrontendMan* pManager) {
  GRM::LoadBundle(MedalBox::kMedalsBundle);
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "MedalHarnessScreen");
  harness.Step(kSettleSteps);
  BaseScreen* pScreen = pManager->GetActiveScreen();
  if (!pScreen || !pScreen->GetRootWindow()) return;
  ZymPtr<MedalBox> pBox = MedalBox::Create("MedalCabinet", XVector3{250.0f, 160.0f, 0.0f}, "", XVector2f{0.0f, 0.0f},
                                           pScreen->GetRootWindow(), pScreen, 0, nullptr);
  if (!pBox) return;
  g_Seen.m_bMedalBox = true;
  for (uint32_t i = 0; i < MedalBox::kNumMedals; ++i) {
    BaseMesh* pMedal = pBox->GetMedal(i);
    bool bClips = pMedal && pMedal->m_pMesh;
    for (const char* pClip : {MedalBox::kMedalAnim_No, MedalBox::kMedalAnim_Yes, MedalBox::kMedalAnim_Active})
      bClips = bClips && pMedal->GetAnimID(pClip) >= 0;
    g_Seen.m_uMedalsWithClips += bClips ? 1 : 0;
  }
  BaseMesh* pPointer = pBox->GetPointer();
  g_Seen.m_bPointerLoops = pPointer && pPointer->GetAnimID(MedalBox::kPointerAnim) >= 0 &&
                           pPointer->GetCurrentAnim() == pPointer->GetAnimID(MedalBox::kPointerAnim);
  pScreen->SetCursor(pBox.Get());
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kRight);
  harness.Step(kSettleSteps);
  g_Seen.m_uSelectedAfterRight = pBox->GetSelected();
  pBox = nullptr;
  pManager->ScreenStackPop();
  harness.Step(kSettleSteps);
}

void DriveSave(FrontEndHarness& harness, FrontendMan* pManager) {
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "SaveHarnessScreen");
  harness.Step(kSettleSteps);
  BaseScreen* pScreen = pManager->GetActiveScreen();
  if (!pScreen) return;
  FileSaveWindow* pWindow = FileSaveWindow::CreateSave(pScreen);
  if (!pWindow) return;
  pWindow->SetSavedCallback(&OnSaved);
  pWindow->SetCancelCallback(&OnCancelled);
  ScrolledMenu* pMenu = pWindow->GetListBox() ? pWindow->GetListBox()->pMenu() : nullptr;
  for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
    auto* pItem = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
    g_Seen.m_SaveEntries.push_back(pItem ? pItem->GetTextKey().c_str() : "?");
  }
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kR);
  harness.Step(kSettleSteps);
  g_Seen.m_Typed = pWindow->GetText().c_str();
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_bSaveClosed = FileSaveWindow::l_pFileSaveWindow == nullptr;
  FileSaveWindow* pSecond = FileSaveWindow::CreateSave(pScreen);
  g_Seen.m_bSecondOpened = pSecond != nullptr;
  if (pSecond) {
    pSecond->SetSavedCallback(&OnSaved);
    pSecond->SetCancelCallback(&OnCancelled);
    harness.Step(kSettleSteps);
    harness.Type(FrontEndHarness::kEscape);
    harness.Step(kSettleSteps);
    g_Seen.m_bSecondClosed = FileSaveWindow::l_pFileSaveWindow == nullptr;
  }
  pManager->ScreenStackPop();
  harness.Step(kSettleSteps);
}

// The pin is red: a patch at the place that is mostly red shows it.
bool PinShows(FrontEndHarness& harness, const FrontEndHarness::Frame& frame, const XVector3& at, bool& bRead) {
  float column = 0.0f, row = 0.0f;
  if (!harness.FrontEndToPixel(at, column, row)) return bRead = false;
  uint32_t red = 0, all = 0;
  for (int32_t dy = -2; dy <= 2; ++dy)
    for (int32_t dx = -2; dx <= 2; ++dx) {
      const uint8_t* p = frame.At(int32_t(column) + dx, int32_t(row) + dy);
      if (!p) return bRead = false;
      ++all;
      red += p[0] > 160 && p[1] < 100 && p[2] < 100;
    }
  return red * 2 > all;
}

XVector3 PinPlace(LocationBox* pBox) {
  const XVector3 box = pBox->GraphicAbsolutePosition();
  const XVector3 at = pBox->GetLocation();
  return {box.x + at.x, box.y + at.y, 0.0f};
}

void Drive(FrontEndHarness& harness) {
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (!pManager) return;
  GRM::LoadBundle("bundles:/Location.bdl");
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), kScreenName);
  harness.Step(kSettleSteps);
  BaseScreen* pScreen = pManager->GetActiveScreen();
  if (!pScreen || !pScreen->GetRootWindow()) return;
  const std::string layout = kLayout;
  FrontEndParserMan::ParseBuffer(layout.data(), uint32_t(layout.size()), pScreen->GetRootWindow(), pScreen,
                                 "location harness layout");
  auto* pBox = dynamic_cast<LocationBox*>(pScreen->GetRootWindow()->FindChild("Location"));
  UserProfileData* pProfile = UserProfileMan::GetCurrent();
  if (!pBox || !pProfile) return;
  g_Seen.m_bBox = true;
  pProfile->SetLatitude(10.0f);
  pProfile->SetLongitude(-20.0f);
  pProfile->SetNeedsSaved(false);
  // As the location screen does: the cursor to the box, then the gamer and
  // profile, whose first entry takes the cursor.
  pScreen->SetCursor(pBox);
  pBox->Init(0, pProfile);
  // The mouse pointer rests in a corner, clear of the map.
  harness.MoveMouse(5.0f, 5.0f);
  harness.Step(kSettleSteps);
  g_Seen.m_vStart = pBox->GetLocation();
  const XVector3 start = PinPlace(pBox);
  bool bRead = true;
  FrontEndHarness::Frame before;
  if (!harness.DrawFrame(before)) bRead = false;
  g_Seen.m_bPinAtStartBefore = PinShows(harness, before, start, bRead);

  BaseWindow* pFocused = pManager->GetFocusHelper().GetFocusedWindow();
  g_Seen.m_Focused = pFocused ? pFocused->GetIdentifier().c_str() : "";
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_bEditingAfterReturn = pBox->IsEditing();
  harness.KeyDown(FrontEndHarness::kRight);
  harness.KeyDown(FrontEndHarness::kUp);
  harness.Step(60);
  harness.KeyUp(FrontEndHarness::kRight);
  harness.KeyUp(FrontEndHarness::kUp);
  harness.Step(kSettleSteps);
  g_Seen.m_uMenuCursorWhileEditing = pBox->GetMenu() ? pBox->GetMenu()->GetCursor() : 99;
  g_Seen.m_vMoved = pBox->GetLocation();
  FrontEndHarness::Frame after;
  if (!harness.DrawFrame(after)) bRead = false;
  g_Seen.m_bPinAtStartAfter = PinShows(harness, after, start, bRead);
  g_Seen.m_bPinAtMovedAfter = PinShows(harness, after, PinPlace(pBox), bRead);
  g_Seen.m_bFramesRead = bRead;

  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_bEditingAfterSecondReturn = pBox->IsEditing();
  // Down to "Accept", then Return.
  const int32_t depth = pManager->GetStackSize();
  harness.Type(FrontEndHarness::kDown);
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_fLatitude = pProfile->GetLatitude();
  g_Seen.m_fLongitude = pProfile->GetLongitude();
  g_Seen.m_bNeedsSaved = pProfile->GetNeedsSaved();
  g_Seen.m_bScreenLeft = pManager->GetStackSize() == depth - 1;
  harness.Step(kSettleSteps);
  DriveMedals(harness, pManager);
  DriveSave(harness, pManager);
}

class ContentBoxesHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(ContentBoxesHarnessRun, TheLayoutsBlockMakesTheBoxAndReturnStartsMovingThePin) {
  EXPECT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bBox);
  EXPECT_EQ("SetLocation", g_Seen.m_Focused) << "the box's first entry has the cursor";
  EXPECT_TRUE(g_Seen.m_bEditingAfterReturn);
  EXPECT_FLOAT_EQ(-20.0f, g_Seen.m_vStart.x);
  EXPECT_FLOAT_EQ(10.0f, g_Seen.m_vStart.y);
}

TEST_F(ContentBoxesHarnessRun, HeldArrowsMoveThePinAndItsPixelsWhileTheMenuStays) {
  // Right and up held for 60 steps: one unit at the press, nothing for
  // half a second, then 1.5 units a step.
  EXPECT_GT(g_Seen.m_vMoved.x, g_Seen.m_vStart.x + 30.0f);
  EXPECT_GT(g_Seen.m_vMoved.y, g_Seen.m_vStart.y + 30.0f);
  EXPECT_LT(g_Seen.m_vMoved.x, g_Seen.m_vStart.x + 60.0f);
  EXPECT_EQ(0u, g_Seen.m_uMenuCursorWhileEditing) << "the menu took no input";
  ASSERT_TRUE(g_Seen.m_bFramesRead);
  EXPECT_TRUE(g_Seen.m_bPinAtStartBefore);
  EXPECT_FALSE(g_Seen.m_bPinAtStartAfter);
  EXPECT_TRUE(g_Seen.m_bPinAtMovedAfter);
}

TEST_F(ContentBoxesHarnessRun, ReturnEndsTheMoveAndAcceptWritesTheProfileAndLeaves) {
  EXPECT_FALSE(g_Seen.m_bEditingAfterSecondReturn);
  EXPECT_FLOAT_EQ(g_Seen.m_vMoved.x, g_Seen.m_fLongitude);
  EXPECT_FLOAT_EQ(g_Seen.m_vMoved.y, g_Seen.m_fLatitude);
  EXPECT_TRUE(g_Seen.m_bNeedsSaved);
  EXPECT_TRUE(g_Seen.m_bScreenLeft);
}

TEST_F(ContentBoxesHarnessRun, TheMedalBoxFindsEveryMedalAndItsClipsInTheGamesDataAndRightMovesOn) {
  ASSERT_TRUE(g_Seen.m_bMedalBox);
  EXPECT_EQ(MedalBox::kNumMedals, g_Seen.m_uMedalsWithClips);
  EXPECT_TRUE(g_Seen.m_bPointerLoops);
  EXPECT_EQ(1u, g_Seen.m_uSelectedAfterRight);
}

TEST_F(ContentBoxesHarnessRun, TheSaveWindowSavesTheNameTypedOnTheKeyboardAndEscapeClosesWithoutSaving) {
  EXPECT_EQ((std::vector<std::string>{"No saved landscapes"}), g_Seen.m_SaveEntries);
  EXPECT_EQ("r", g_Seen.m_Typed);
  EXPECT_EQ((std::vector<std::string>{"r"}), g_Seen.m_Saved);
  EXPECT_TRUE(g_Seen.m_bSaveClosed);
  EXPECT_TRUE(g_Seen.m_bSecondOpened);
  EXPECT_TRUE(g_Seen.m_bSecondClosed);
  EXPECT_EQ(2, g_Seen.m_nCancelled) << "each closing tells the creator";
}

}  // namespace
