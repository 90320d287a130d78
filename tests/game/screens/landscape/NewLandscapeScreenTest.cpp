// The landscape set-up screen: the button cycles (theme, mask, water,
// mines, barrels, objects); the screen on its layout offline with its tool
// bars, counts and Start; the networked host's disabled buttons and its
// 30-second start once Theme or Generate was pressed; the rope-race list in
// its order; a screen pushed over the set-up and popped again leaving
// it working; and Load and Save through the file windows: a landscape saved
// under a name is listed and loads back with its seed, theme, objects and
// land, names that are paths are refused, a damaged file changes nothing.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ZymHelp/ZymUserDocPath.h"
#include "core/GameOptionFlags.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "game/screens/LandscapeScreensTestSupport.h"
#include "game/screens/SessionStandIn.h"
#include "landscape/LandscapeMan.h"
#include "screens/landscape/CustomLandscape.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/landscape/NewLandscapeScreen.h"
#include "widgets/FileSaveWindow.h"
#include "widgets/FileSelectionWindow.h"
#include "widgets/GridMenu.h"
#include "widgets/ImageMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace setuptest {

using screentest::Str;

TEST(SetUpButtons, TheThemeButtonSkipsThemesItCannotOfferAndWrapsAfter12) {
  EXPECT_EQ(NewLandscapeScreen::NextTheme(12), 0u);
  EXPECT_EQ(NewLandscapeScreen::NextTheme(5), 7u);
  EXPECT_EQ(NewLandscapeScreen::NextTheme(16), 0u);
  EXPECT_EQ(NewLandscapeScreen::NextTheme(6), 7u);
  // From theme 0 the presses go round the twelve themes it offers.
  std::vector<uint32_t> seen;
  uint8_t t = 0;
  for (int i = 0; i < 12; ++i) seen.push_back(t = NewLandscapeScreen::NextTheme(t));
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 0}));
}

TEST(SetUpButtons, MasksWaterAndCountsCycleAsTheButtonsPromise) {
  const struct {
    uint8_t mask;
    uint32_t theme;
    uint8_t next;
  } masks[] = {{5, 0, 0}, {4, 0, 5}, {4, 9, 0}, {3, 9, 4}, {0, 9, 1}};
  for (const auto& c : masks) EXPECT_EQ(NewLandscapeScreen::NextMask(c.mask, c.theme), c.next) << int(c.mask);

  EXPECT_EQ(NewLandscapeScreen::RaiseWater(198.0f), 200.0f);
  EXPECT_EQ(NewLandscapeScreen::RaiseWater(200.0f), 200.0f);
  EXPECT_EQ(NewLandscapeScreen::RaiseWater(25.0f), 30.0f);
  EXPECT_EQ(NewLandscapeScreen::LowerWater(3.0f), 0.0f);
  EXPECT_EQ(NewLandscapeScreen::LowerWater(0.0f), 0.0f);
  EXPECT_EQ(NewLandscapeScreen::LowerWater(25.0f), 20.0f);

  auto presses = [](uint32_t counter, const std::array<uint8_t, 4>& cycle, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(NewLandscapeScreen::StepCount(counter, cycle));
    return out;
  };
  EXPECT_EQ(presses(2, NewLandscapeScreen::kMineCycle, 5), (std::vector<int>{8, 0, 3, 5, 8}));
  EXPECT_EQ(presses(2, NewLandscapeScreen::kBarrelCycle, 4), (std::vector<int>{6, 0, 2, 4}));
  EXPECT_EQ(presses(3, NewLandscapeScreen::kObjectCycle, 4), (std::vector<int>{0, 1, 5, 10}));
}

class SetUpScreenTest : public screentest::LandscapeScreenFixture {
 protected:
  void SetUp() override {
    screentest::LandscapeScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    standin::g_uNow = 100000;
    CustomLandscape::Reset();
  }
  void TearDown() override {
    m_pScreen = nullptr;
    if (m_pWrapper) m_pWrapper->CleanUp();
    m_pWrapper = nullptr;
    // The session's network goes before the fixture's, which it stands on.
    m_pSession.reset();
    screentest::LandscapeScreenFixture::TearDown();
    EXPECT_EQ(nullptr, NewLandscapeScreen::c_pLandRef.Get());
    g_pszForceMatchType[0] = 0;
  }
  // The preview task (made by hand) pushes the screen; the screen is built.
  void Open(LandRefType type = kLandRefType_ElectRand) {
    CommonGameData::SetLandscapeType(type);
    m_pWrapper = ZymCreate<LandscapeScreenWrapper>();
    m_pWrapper->Initialize();
    vistest::Logged([&] { m_pWrapper->LogicUpdate(0); });
    m_pScreen = Active<NewLandscapeScreen>();
    ASSERT_TRUE(m_pScreen);
    ASSERT_TRUE(m_pScreen->GetTools());
  }
  void Update(uint32_t n = 1) {
    for (uint32_t i = 0; i < n; ++i) {
      vistest::Logged([&] {
        m_pWrapper->LogicUpdate(standin::g_uNow);
        if (m_pScreen) m_pScreen->LogicUpdate(standin::g_uNow);
      });
      standin::g_uNow += 16;
    }
  }
  std::vector<bool> Enabled() const {
    std::vector<bool> out;
    for (uint32_t i = 0; i < m_pScreen->GetTools()->GetItemCount(); ++i) out.push_back(m_pScreen->IsButtonEnabled(i));
    return out;
  }
  std::vector<uint32_t> Frames() const {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < m_pScreen->GetTools()->GetItemCount(); ++i) out.push_back(m_pScreen->GetButtonFrame(i));
    return out;
  }

  std::unique_ptr<standin::Session> m_pSession;
  ZymPtr<LandscapeScreenWrapper> m_pWrapper;
  ZymPtr<NewLandscapeScreen> m_pScreen;
};

TEST_F(SetUpScreenTest, OfflineTheToolBarsCountsAndStartWork) {
  Open();
  EXPECT_EQ(m_Hooks.m_iLocks, 1);
  // Eight buttons in the first round, with their frames; the mask's frame
  // follows the preview's mask.
  const uint32_t mask = m_pWrapper->GetMask();
  EXPECT_EQ(Frames(), (std::vector<uint32_t>{0, 6, 12 + mask, 19, 8, 9, 10, 27}));
  EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, true, true, true, true, true}));
  ASSERT_TRUE(m_pScreen->GetAuxTools());
  EXPECT_EQ(m_pScreen->GetAuxTools()->GetItemCount(), 5u);
  EXPECT_TRUE(m_pScreen->IsAuxButtonEnabled(NewLandscapeScreen::kMines));
  EXPECT_STREQ(m_pScreen->GetToolTipKey(NewLandscapeScreen::kGenerate), "Text.LandGen.Gen");
  // The screen's clone of the scheme opens with 5 mines and 4 barrels, the
  // reference with 10 objects; the presses cycle them.
  ASSERT_TRUE(m_pScreen->GetScheme());
  EXPECT_EQ(m_pScreen->GetScheme()->GetNumMines(), 5u);
  EXPECT_EQ(m_pScreen->GetScheme()->GetNumBarrels(), 4u);
  EXPECT_EQ(CommonGameData::GetLandRefNumPlacedObjects(), 10u);
  std::vector<int> mines;
  for (int i = 0; i < 5; ++i) {
    m_pScreen->ToggleMines();
    mines.push_back(m_pScreen->GetScheme()->GetNumMines());
  }
  EXPECT_EQ(mines, (std::vector<int>{8, 0, 3, 5, 8}));
  vistest::Logged([&] { m_pScreen->TogglePlacedObjects(); });
  EXPECT_EQ(CommonGameData::GetLandRefNumPlacedObjects(), 0u);
  EXPECT_EQ(m_pScreen->GetWaterLevel(), 25.0f);
  m_pScreen->IncreaseWaterLevel();
  EXPECT_EQ(m_pScreen->GetWaterLevel(), 30.0f);
  // The theme button steps the preview's wanted theme and shows its frame.
  m_pScreen->IncrementTheme();
  EXPECT_EQ(m_pWrapper->GetWantedTheme(), 1u);
  EXPECT_EQ(m_pScreen->GetButtonFrame(NewLandscapeScreen::kTheme), 1u);
  // Start: the screen goes, the preview settles and raises the start flag;
  // the edited scheme becomes the game's.
  Update(20);
  EXPECT_FALSE(m_pWrapper->GetStartFlag());
  vistest::Logged([&] { m_pScreen->StartGame(); });
  m_pManager->ScreenStackForceTransition(false);
  m_pScreen = nullptr;
  Update(20);
  EXPECT_TRUE(m_pWrapper->GetStartFlag());
  EXPECT_EQ(m_Hooks.m_iLocks, 0);
  EXPECT_EQ(CommonGameData::GetScheme()->GetNumMines(), 8u);
}

// Untouched, the screen shows a generated landscape and starts by itself
// too: the members would otherwise wait on a host that never starts. The
// start's set-up carries the screen's mines, barrels and water level.
TEST_F(SetUpScreenTest, ANetworkedHostHasNoExitOrSaveAndStartsBy30Seconds) {
  for (bool bPress : {false, true}) {
    SCOPED_TRACE(bPress);
    m_pSession = std::make_unique<standin::Session>();
    standin::Peer& host = m_pSession->Add(1);
    m_pSession->Add(2);
    m_pSession->m_uHost = 1;
    m_pSession->ActAs(host);
    Open();
    // Style 0 (ranked, the network's fallback): Load disabled too.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, false, false, false, true, false}));
    ASSERT_EQ(NewLandscapeScreen::g_auto_complete, standin::g_uNow + LandscapeScreenWrapper::kNetAutoStart);
    if (bPress) m_pScreen->IncrementTheme();
    const size_t before = m_pSession->SentBy(1, CustomLandscape::kMsgSetUp).size();
    standin::g_uNow += LandscapeScreenWrapper::kNetAutoStart + 1;
    Update(20);
    const size_t after = m_pSession->SentBy(1, CustomLandscape::kMsgSetUp).size();
    EXPECT_TRUE(host.m_bInRound);
    ASSERT_GT(after, before);
    EXPECT_EQ(NewLandscapeScreen::g_auto_complete, NewLandscapeScreen::kNever);
    CustomLandscape::SetUp sent;
    // The start's own set-up is the first sent since.
    ASSERT_TRUE(CustomLandscape::ReadSetUp(m_pSession->SentBy(1, CustomLandscape::kMsgSetUp)[before].m_Bytes, sent));
    EXPECT_EQ(sent.m_uNumMines, NewLandscapeScreen::kStartMines);
    EXPECT_EQ(sent.m_uNumBarrels, NewLandscapeScreen::kStartBarrels);
    EXPECT_EQ(sent.m_uWaterLevel, uint8_t(NewLandscapeScreen::kStartWater));
    m_pScreen = nullptr;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
    m_pWrapper->CleanUp();
    m_pWrapper = nullptr;
    m_pSession.reset();
  }
}

TEST_F(SetUpScreenTest, TheRopeRaceListShowsTheTenCoursesInTheirOrder) {
  CommonGameData::GetScheme()->SetGameType(2);
  Open();
  EXPECT_STREQ(m_pScreen->GetToolTipKey(NewLandscapeScreen::kSelect), "Text.LandGen.Select.Race");
  EXPECT_EQ(m_pScreen->GetButtonFrame(NewLandscapeScreen::kSelect), 18u);
  // The screen's update keeps Mask off in a race.
  Update();
  EXPECT_FALSE(m_pScreen->IsButtonEnabled(NewLandscapeScreen::kMask));
  vistest::Logged([&] { m_pScreen->FileSelect(); });
  ListBox* pList = m_pScreen->GetFileList();
  ASSERT_TRUE(pList && pList->pMenu());
  std::vector<std::string> keys;
  for (uint32_t i = 0; i < pList->pMenu()->CountItems(); ++i)
    if (auto* p = dynamic_cast<TextMenuItem*>(pList->pMenu()->GetItem(i))) keys.push_back(Str(p->GetTextKey()));
  std::vector<std::string> expected;
  for (int n : {5, 7, 6, 1, 10, 8, 9, 3, 2, 4}) expected.push_back("Text.Land.Race" + std::to_string(n));
  EXPECT_EQ(keys, expected);
  // The list's entry 4 is course 10 (race 9).
  pList->pMenu()->SetCursor(4);
  vistest::Logged([&] { m_pScreen->SelectedFile(); });
  EXPECT_EQ(m_pWrapper->GetRopeRace(), 9u);
  EXPECT_FALSE(pList->IsVisible());
}

TEST_F(SetUpScreenTest, AScreenPushedOverTheSetUpAndPoppedLeavesItWorking) {
  Open();
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Paused");
  m_pManager->ScreenStackForceTransition(false);
  ASSERT_NE(m_pManager->GetActiveScreen(), m_pScreen.Get());
  m_pManager->ScreenStackPop();
  m_pScreen = Active<NewLandscapeScreen>();
  ASSERT_TRUE(m_pScreen);
  EXPECT_EQ(m_Hooks.m_iLocks, 1);
  ASSERT_TRUE(NewLandscapeScreen::c_pLandRef);
  ASSERT_EQ(m_pScreen->GetTools()->GetItemCount(), 8u);
  // The Theme button's own callback still reaches the preview.
  m_pScreen->GetTools()->SetCursor(NewLandscapeScreen::kTheme);
  m_pScreen->GetTools()->GetItem(NewLandscapeScreen::kTheme)->OnCross();
  Drain();
  EXPECT_EQ(m_pWrapper->GetWantedTheme(), 1u);
  vistest::Logged([&] { m_pScreen->StartGame(); });
  m_pManager->ScreenStackForceTransition(false);
  m_pScreen = nullptr;
  Update(20);
  EXPECT_TRUE(m_pWrapper->GetStartFlag());
}

TEST_F(SetUpScreenTest, AHostThatLoadsAFileWaitsWithItsButtonsOffUntilEveryPeerHoldsTheLandscape) {
  m_pSession = std::make_unique<standin::Session>();
  standin::Peer& host = m_pSession->Add(1);
  standin::Peer& guest = m_pSession->Add(2);
  m_pSession->m_uHost = 1;
  m_pSession->ActAs(host);
  Open();
  vistest::Logged([&] { m_pScreen->LoadLandscape(XString("MyLand")); });
  EXPECT_TRUE(m_pScreen->IsSendingLandscape());
  EXPECT_FALSE(m_pScreen->IsAutoStart());
  EXPECT_EQ(host.m_iServerNotices, 1);
  EXPECT_EQ(m_pSession->SentBy(1, CustomLandscape::kMsgLoaded).size(), 1u);
  for (uint32_t b = 0; b < NewLandscapeScreen::kNumButtons; ++b) EXPECT_FALSE(m_pScreen->IsButtonEnabled(b)) << b;
  // The guest never runs its transfer: the host keeps waiting.
  guest.m_bHasLandscape = false;
  Update(40);
  EXPECT_TRUE(m_pScreen->IsSendingLandscape());
  EXPECT_FALSE(m_pScreen->IsButtonEnabled(NewLandscapeScreen::kStart));
  // Both peers run the transfer; once each has reported the landscape the
  // host's buttons come back.
  guest.m_bHasLandscape = true;
  for (int i = 0; i < 80 && m_pScreen->IsSendingLandscape(); ++i) {
    m_pSession->Step();
    m_pSession->ActAs(host);
    Update();
  }
  EXPECT_EQ(guest.m_iClientNotices, 1);
  EXPECT_FALSE(m_pScreen->IsSendingLandscape());
  for (uint32_t b : {NewLandscapeScreen::kTheme, NewLandscapeScreen::kGenerate, NewLandscapeScreen::kLoad})
    EXPECT_TRUE(m_pScreen->IsButtonEnabled(b)) << b;
  // Networked: Select, Save and Exit stay as they were.
  EXPECT_FALSE(m_pScreen->IsButtonEnabled(NewLandscapeScreen::kSave));
  EXPECT_FALSE(m_pScreen->IsButtonEnabled(NewLandscapeScreen::kExit));
}

// The set-up over a landscape manager of its own, saving to and loading
// from a user folder of the test's own.
class SetUpFilesTest : public SetUpScreenTest {
 protected:
  void SetUp() override {
    SetUpScreenTest::SetUp();
    if (HasFatalFailure()) return;
    std::memcpy(m_SavedPath, g_UserDocPath, sizeof(m_SavedPath));
    char pattern[] = "/tmp/zymsetup.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
    std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", pattern);
    m_pLand = ZymCreate<LandscapeMan>();
    vistest::Logged([&] { m_pLand->Initialize(); });
    Paint(0, 1000, 2560, 1280);
    Paint(600, 700, 900, 1000);
  }
  void TearDown() override {
    SetUpScreenTest::TearDown();
    if (m_pLand) vistest::Logged([&] { m_pLand->CleanUp(); });
    m_pLand = nullptr;
    std::memcpy(g_UserDocPath, m_SavedPath, sizeof(m_SavedPath));
    std::error_code error;
    std::filesystem::remove_all(m_Folder, error);
  }
  // Solid land over [x0, x1) x [row0, row1), the mask brought up to date.
  void Paint(int32_t x0, int32_t row0, int32_t x1, int32_t row1) {
    PCLandscape& land = m_pLand->GetLandscape();
    for (int32_t row = row0; row < row1; ++row)
      for (int32_t x = x0; x < x1; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    land.UpdateCollisionMap();
    while (true) {
      bool bEdited = false;
      for (uint32_t c = 0; c < land.GetMaskSize() / 64 && !bEdited; ++c)
        bEdited = land.GetChunkState(c) == BaseLandscape::kChunkEdited;
      if (!bEdited) break;
      land.UpdateCollisionMap();
    }
  }
  std::vector<uint32_t> Mask() {
    const PCLandscape& land = m_pLand->GetLandscape();
    std::vector<uint32_t> out;
    for (uint32_t c = 0; c < land.GetMaskSize() / 64; ++c)
      for (uint32_t row = 0; row < 16; ++row) out.push_back(land.GetMaskWord(c, row));
    return out;
  }
  // The landscape manager runs with the preview and the screen.
  void Run(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      vistest::Logged([&] { m_pLand->LogicUpdate(standin::g_uNow); });
      Update();
    }
  }
  // Save typed into the save window and accepted.
  void SaveAs(const char* pTyped) {
    vistest::Logged([&] { m_pScreen->PopulateSaveLandscape(); });
    FileSaveWindow* pWindow = m_pScreen->GetSaveWindow();
    ASSERT_NE(nullptr, pWindow);
    pWindow->SetText(pTyped);
    vistest::Logged([&] { pWindow->KeyboardOkay(); });
  }
  bool Saved(const char* pFile) const { return std::filesystem::exists(std::filesystem::path(m_Folder) / pFile); }

  char m_SavedPath[kUserDocPathSize] = {};
  std::string m_Folder;
  ZymPtr<LandscapeMan> m_pLand;
};

TEST_F(SetUpFilesTest, ALandscapeSavedUnderANameIsListedAndLoadsBackTheSame) {
  Open();
  ASSERT_TRUE(m_pScreen->IsButtonEnabled(NewLandscapeScreen::kSave));
  LandRefData* pRef = CommonGameData::GetLandRefData();
  ASSERT_NE(nullptr, pRef);
  pRef->SetLandscapeSeed(123456781u);
  CommonGameData::SetTheme(3);
  CommonGameData::ObjectPlacement barrel;
  barrel.m_nKind = 4;
  barrel.m_fX = 640.0f;
  barrel.m_fY = 699.0f;
  CommonGameData::SetNumObjectPlacements(1);
  CommonGameData::SetObjectPlacement(0, &barrel);
  m_pScreen->IncreaseWaterLevel();
  const std::vector<uint32_t> mask = Mask();
  const uint8_t objects = CommonGameData::GetLandRefNumPlacedObjects();

  // While the window is open its list has the cursor; when it closes the
  // tool bar has it again.
  vistest::Logged([&] { m_pScreen->PopulateSaveLandscape(); });
  ASSERT_TRUE(m_pScreen->GetSaveWindow());
  EXPECT_TRUE(m_pScreen->GetSaveWindow()->GetListBox()->HasCursorOver());
  EXPECT_FALSE(m_pScreen->GetTools()->HasCursorOver());
  m_pScreen->GetSaveWindow()->SetText("Valley.LDS");
  vistest::Logged([&] { m_pScreen->GetSaveWindow()->KeyboardOkay(); });
  EXPECT_FALSE(m_pScreen->IsFileDialogOpen());
  EXPECT_TRUE(m_pScreen->GetTools()->HasCursorOver());
  EXPECT_TRUE(Saved("Valley.lds"));

  // The game moves on: other land, seed, theme and no objects.
  Paint(0, 300, 400, 600);
  pRef->SetLandscapeSeed(8);
  CommonGameData::SetTheme(1);
  CommonGameData::SetNumObjectPlacements(0);
  ASSERT_NE(mask, Mask());

  vistest::Logged([&] { m_pScreen->PopulateLoadLandscapes(); });
  FileSelectionWindow* pWindow = m_pScreen->GetSelectWindow();
  ASSERT_NE(nullptr, pWindow);
  ASSERT_EQ(pWindow->GetFileNames().size(), 1u);
  EXPECT_EQ(Str(pWindow->GetFileNames()[0]), "Valley.lds");
  vistest::Logged([&] { pWindow->OnClicked(pWindow->GetFileNames()[0]); });
  EXPECT_FALSE(m_pScreen->IsFileDialogOpen());
  EXPECT_TRUE(m_pWrapper->IsLoading());
  Run(3);
  EXPECT_EQ(LandscapeMan::kFileLoaded, m_pLand->GetFileLoadResult());
  EXPECT_FALSE(m_pWrapper->IsLoading());
  EXPECT_EQ(mask, Mask());
  ASSERT_NE(nullptr, CommonGameData::GetLandRefData());
  EXPECT_EQ(123456781u, CommonGameData::GetLandRefData()->GetLandscapeSeed());
  EXPECT_EQ(objects, CommonGameData::GetLandRefNumPlacedObjects());
  EXPECT_EQ(30, CommonGameData::GetLandRefData()->GetWaterLevel());
  EXPECT_EQ(3u, CommonGameData::GetTheme());
  ASSERT_EQ(1u, CommonGameData::GetNumObjectPlacements());
  EXPECT_EQ(4u, CommonGameData::GetObjectPlacement(0)->m_nKind);
  EXPECT_EQ(640.0f, CommonGameData::GetObjectPlacement(0)->m_fX);

  // Saving over a listed name asks first; yes replaces it.
  Paint(2000, 500, 2100, 600);
  SaveAs("Valley");
  ASSERT_TRUE(m_pScreen->IsFileDialogOpen());
  EXPECT_TRUE(GenericScreen::IsInStack("confirmOverwrite"));
  const auto before = std::filesystem::file_size(std::filesystem::path(m_Folder) / "Valley.lds");
  GenericScreen::SetOptionEx(1);
  vistest::Logged([&] { m_pScreen->GetSaveWindow()->LogicUpdate(0); });
  EXPECT_FALSE(m_pScreen->IsFileDialogOpen());
  EXPECT_NE(before, std::filesystem::file_size(std::filesystem::path(m_Folder) / "Valley.lds"));
}

TEST_F(SetUpFilesTest, NamesThatArePathsAreRefusedAndADamagedFileChangesNothing) {
  Open();
  // Typed names with a separator or another forbidden character: the
  // window refuses them and stays.
  for (const char* pTyped : {"../Valley", "a\\b", "C:x"}) {
    SCOPED_TRACE(pTyped);
    SaveAs(pTyped);
    EXPECT_TRUE(GenericScreen::IsInStack("badname"));
    ASSERT_TRUE(m_pScreen->GetSaveWindow());
    GenericScreen::SetOptionEx(1);
    vistest::Logged([&] { m_pScreen->GetSaveWindow()->LogicUpdate(0); });
    EXPECT_FALSE(GenericScreen::IsInStack("badname"));
    ASSERT_TRUE(m_pScreen->GetSaveWindow());
    vistest::Logged([&] { m_pScreen->GetSaveWindow()->OnCancel(); });
    EXPECT_FALSE(m_pScreen->IsFileDialogOpen());
  }
  // Names the window passes on but that are no file names of their own.
  for (const char* pName : {"..", "CON", "LPT1"}) {
    SCOPED_TRACE(pName);
    bool bSaved = true;
    const std::string log = vistest::Logged([&] { bSaved = m_pScreen->SaveLandscape(pName); });
    EXPECT_FALSE(bSaved);
    EXPECT_NE(std::string::npos, log.find("refused the landscape file name"));
  }
  EXPECT_TRUE(std::filesystem::is_empty(m_Folder));

  // A damaged file is listed, chosen, and refused: the land stays.
  const std::vector<uint32_t> mask = Mask();
  const uint32_t seed = CommonGameData::GetLandRefData()->GetLandscapeSeed();
  std::ofstream(m_Folder + "/Broken.lds", std::ios::binary) << std::string(300, 'x');
  vistest::Logged([&] { m_pScreen->PopulateLoadLandscapes(); });
  FileSelectionWindow* pWindow = m_pScreen->GetSelectWindow();
  ASSERT_NE(nullptr, pWindow);
  ASSERT_EQ(pWindow->GetFileNames().size(), 1u);
  vistest::Logged([&] { pWindow->OnClicked(pWindow->GetFileNames()[0]); });
  std::string log;
  for (int i = 0; i < 3; ++i) log += vistest::Logged([&] { m_pLand->LogicUpdate(standin::g_uNow); });
  Run(2);
  EXPECT_EQ(LandscapeMan::kFileRefused, m_pLand->GetFileLoadResult());
  EXPECT_NE(std::string::npos, log.find("landscape blob refused")) << log;
  EXPECT_FALSE(m_pWrapper->IsLoading());
  EXPECT_EQ(mask, Mask());
  EXPECT_EQ(seed, CommonGameData::GetLandRefData()->GetLandscapeSeed());
}

}  // namespace setuptest
