// The debug menu: its items from the packed layout, the theme choice with
// its wrap-around, the game-flow requests of the start actions, the tweak
// reload from loose copies of the text files, and the keyboard test.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestDataPaths.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "core/GameOptions.h"
#include "core/ParserMan.h"
#include "core/TxtFilenames.h"
#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontendMan.h"
#include "game/screens/ScreensTestSupport.h"
#include "screens/debug/DebugScreen.h"
#include "screens/foyer/StartScreen.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"

namespace debugscreentest {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, because the iterator of a failed stream
// equals the end iterator at once; SetUp tests for that before parsing. Binary mode keeps the
// bytes and their count exactly as stored, which matters because the parser is given the size.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DebugScreenTest : public screentest::ScreensFixture {
 protected:
  // A fatal assertion inside the base SetUp returns only from that function, so HasFatalFailure
  // has to be asked here before anything is built on the screens.
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // The game's flow, served to the areas below as the program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    // The optional delays the registration until the flow object exists and lets TearDown end it
    // at a chosen moment, before the flow is released.
    m_UseFlow.emplace(g_Flow, &GameFlowService::Instance());
    m_pParser = ZymCreate<ParserMan>();
    const std::string packed = ReadFile(ZYM_PACKED_TEXT_FILE);
    ASSERT_FALSE(packed.empty()) << ZYM_PACKED_TEXT_FILE;
    ASSERT_EQ(ZYM_OK,
              m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
    m_uSavedTheme = CommonGameData::GetTheme();
  }
  // The theme and the replay option are reached through static calls and would otherwise carry
  // over into the next test. The base fixture is torn down while the parser and the flow are still
  // held; after it go the parser, the flow's registration and last the flow itself.
  void TearDown() override {
    CommonGameData::SetTheme(m_uSavedTheme);
    GameOptions::SetLoadReplay(0);
    screentest::ScreensFixture::TearDown();
    m_pParser = nullptr;
    m_UseFlow.reset();
    m_pFlow = nullptr;
  }
  // Gives null when the screen on top is not a DebugScreen, so callers assert on the result before
  // using it.
  DebugScreen* Push() {
    DebugScreen::ScreenStackPush();
    return dynamic_cast<DebugScreen*>(m_pManager->GetActiveScreen());
  }
  // A null screen, a missing root, a missing list or a child of another type all end in null, so
  // one check on the result covers the whole chain.
  static ScrolledMenu* Menu(DebugScreen* pScreen) {
    BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
    auto* pList = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("Debug")) : nullptr;
    return pList ? pList->pMenu() : nullptr;
  }
  static OptionMenuItem* Themes(DebugScreen* pScreen) {
    ScrolledMenu* pMenu = Menu(pScreen);
    return pMenu ? dynamic_cast<OptionMenuItem*>(pMenu->FindChild("ThemeSelect")) : nullptr;
  }

  ZymPtr<GameFlow> m_pFlow;
  std::optional<ScopedGameInterface<IGameFlow>> m_UseFlow;
  ZymPtr<ParserMan> m_pParser;
  uint32_t m_uSavedTheme = 0;
};

TEST_F(DebugScreenTest, TheStartMenuPushesTheMenuWithItsItemsInOrder) {
  ZymPtr<StartScreen> pStart = ZymCreate<StartScreen>();
  pStart->OnDebugOptions();
  ASSERT_FALSE(Stack().empty());
  EXPECT_EQ("DebugScreen", Stack().back());
  DebugScreen* pScreen = dynamic_cast<DebugScreen*>(m_pManager->GetActiveScreen());
  ScrolledMenu* pMenu = Menu(pScreen);
  ASSERT_NE(nullptr, pMenu) << "the packed layout holds the list \"Debug\"";
  std::vector<std::string> ids;
  for (uint32_t i = 0; i < pMenu->CountItems(); ++i) ids.push_back(pMenu->GetItem(i)->GetIdentifier().c_str());
  // Comparing whole vectors pins the order as well as the set: an extra, missing or moved item
  // fails.
  EXPECT_EQ((std::vector<std::string>{"StartGame", "LoadReplay", "Keyboard", "ThemeSelect", "GameAndTest", "Particle1",
                                      "Test", "Reload FE Tweaks"}),
            ids);
  EXPECT_NE(nullptr, Themes(pScreen));
}

TEST_F(DebugScreenTest, TheThemeChoiceClampsAndWrapsBothWays) {
  // 23 lies past the last theme index, 16. The screen opens at 16, Right wraps to 0, Left wraps
  // back to 16 and a second Left gives 15, while the stored theme is still 23 at the end.
  CommonGameData::SetTheme(23);
  DebugScreen* pScreen = Push();
  OptionMenuItem* pThemes = Themes(pScreen);
  ASSERT_NE(nullptr, pThemes);
  EXPECT_EQ(16u, pScreen->GetThemeIndex()) << "a theme past the table shows and stores the last";
  pThemes->OnRight();
  Drain();
  EXPECT_EQ(0u, pScreen->GetThemeIndex());
  pThemes->OnLeft();
  Drain();
  EXPECT_EQ(16u, pScreen->GetThemeIndex());
  pThemes->OnLeft();
  Drain();
  EXPECT_EQ(15u, pScreen->GetThemeIndex());
  EXPECT_EQ(23u, CommonGameData::GetTheme()) << "the choice alone changes nothing";
}

TEST_F(DebugScreenTest, TheStartActionsSendTheirRequestsAndSetTheShownTheme) {
  struct Case {
    const char* m_pName;
    // A pointer to member lets one loop run every action on a freshly pushed screen.
    void (DebugScreen::*m_pAction)();
    uint32_t m_uRequest;
    bool m_bSetsTheme;
  };
  const Case cases[] = {
      {"StartGame", &DebugScreen::StartGame, 2, true},
      {"LoadReplay", &DebugScreen::LoadReplay, 2, true},
      {"StartTestArea", &DebugScreen::StartTestArea, 3, true},
      {"StartGameAndTestArea", &DebugScreen::StartGameAndTestArea, 4, true},
      {"StartParticleViewer", &DebugScreen::StartParticleViewer, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // Starting at 3, two steps right show 5. The two numbers differ so that the stored theme tells
    // afterwards whether the action wrote the shown one (5) or left the old one (3), as the
    // particle viewer must.
    CommonGameData::SetTheme(3);
    DebugScreen* pScreen = Push();
    ASSERT_NE(nullptr, pScreen);
    OptionMenuItem* pThemes = Themes(pScreen);
    ASSERT_NE(nullptr, pThemes);
    pThemes->OnRight();
    pThemes->OnRight();
    Drain();
    ASSERT_EQ(5u, pScreen->GetThemeIndex());
    // Cleared for each case, since StartGame and LoadReplay both expect 2 and a value left from
    // the first would let the second pass without sending anything.
    m_pFlow->m_nRequest = GameFlow::kRequest_None;
    (pScreen->*c.m_pAction)();
    EXPECT_EQ(c.m_uRequest, m_pFlow->m_nRequest);
    EXPECT_EQ(c.m_bSetsTheme ? 5u : 3u, CommonGameData::GetTheme());
    m_pManager->ScreenStackClear();
  }
}

TEST_F(DebugScreenTest, TheReplayOptionSurvivesTheResetAndAPlainStartClearsIt) {
  DebugScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  // Starting from 0 makes sure that the 1 read below was set by LoadReplay itself.
  GameOptions::SetLoadReplay(0);
  pScreen->LoadReplay();
  EXPECT_EQ(1u, GameOptions::GetLoadReplay());
  pScreen->StartGame();
  EXPECT_EQ(0u, GameOptions::GetLoadReplay());
}

// A folder of loose copies of every text file the project has, each with a
// line added, mapped as "common:/" for the test's length.
class LooseCopies {
 public:
  // The process id in the folder name keeps test processes running at the same time from writing
  // into, or deleting, each other's copies.
  LooseCopies() : m_Folder(fs::temp_directory_path() / ("debugscreen-" + std::to_string(::getpid()))) {
    for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
      if (!kTxtFilenames[id]) continue;
      fs::path from = fs::path(ZYM_TEXT_DATA_DIR) / kTxtFilenames[id];
      // Ids without a name or without a file in the project get no copy and are left out of m_Ids,
      // so Has() answers false for them.
      if (!fs::exists(from)) continue;
      fs::path to = m_Folder / kTxtFilenames[id];
      fs::create_directories(to.parent_path());
      // The stream is a temporary, so it is flushed and closed at the end of this statement and
      // the copy is complete before anything reads it. The newline ahead of the marker keeps it
      // off the file's last line.
      std::ofstream(to, std::ios::binary) << ReadFile(from.string()) << "\n" << kMarker << "\n";
      m_Ids.push_back(id);
    }
    // Kept so that the destructor can put the earlier default storage back.
    m_pSaved = ZymGetDefaultStorage();
    ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
    ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
    pMulti->AddStorage(pRoot);
    pMulti->InsertMappedPath("common", m_Folder.string().c_str(), nullptr);
    ZymSetDefaultStorage(pMulti);
  }
  // The default storage is put back before the folder behind the mapping is deleted. The
  // error_code overload reports a failed removal without throwing out of the destructor.
  ~LooseCopies() {
    ZymSetDefaultStorage(m_pSaved.Get());
    std::error_code ec;
    fs::remove_all(m_Folder, ec);
  }
  bool Has(uint32_t id) const { return std::find(m_Ids.begin(), m_Ids.end(), id) != m_Ids.end(); }

  static constexpr const char* kMarker = "ReloadedLooseCopy = 1";

 private:
  fs::path m_Folder;
  std::vector<uint32_t> m_Ids;
  ZymPtr<IXStorage> m_pSaved;
};

TEST_F(DebugScreenTest, TheTweakReloadReadsTheFrontEndFilesAndTheThemesOnly) {
  DebugScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  // Builds the string from pointer and size, so the search does not depend on a terminator; a file
  // with no buffer counts as unmarked.
  auto marked = [&](uint32_t id) {
    const char* p = m_pParser->GetFileBuffer(int32_t(id));
    return p &&
           std::string(p, m_pParser->GetFileBufferSize(int32_t(id))).find(LooseCopies::kMarker) != std::string::npos;
  };
  uint32_t expected = 0;
  uint32_t read = 0;
  {
    LooseCopies loose;
    // File 12 lies outside the reloaded set, so it needs a loose copy here: without one, finding
    // it unmarked below would prove nothing.
    ASSERT_TRUE(loose.Has(11) && loose.Has(12) && loose.Has(13)) << "the theme, sound and start-menu files";
    for (uint32_t id = 13; id <= 119; ++id) expected += loose.Has(id) ? 1 : 0;
    ++expected;  // "Theme.txt"
    pScreen->ReloadFETweaks();
    read = pScreen->GetFilesReread();
    for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
      SCOPED_TRACE(id);
      // The reload covers id 11 and ids 13 to 119. Id 12 sits between them with a marked copy on
      // disk and must still hold its packed text.
      const bool bInRange = id == 11 || (id >= 13 && id <= 119);
      EXPECT_EQ(bInRange && loose.Has(id), marked(id));
      if (bInRange && kTxtFilenames[id] && !loose.Has(id)) {
        EXPECT_TRUE(m_pParser->IsFileLoaded(int32_t(id))) << "a file with no loose copy keeps its packed text";
      }
    }
  }
  EXPECT_EQ(expected, read);
  // Ids 11 and 13 alone would make 2, so this demands at least one more file and keeps the
  // equality above from passing on a nearly empty set.
  EXPECT_GT(read, 2u);
}

TEST_F(DebugScreenTest, WithNoLooseCopiesTheReloadLeavesEveryLayoutInPlace) {
  DebugScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  std::vector<std::string> before;
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    const char* p = m_pParser->GetFileBuffer(int32_t(id));
    // A missing buffer is recorded as an empty string, and the comparison after the reload maps it
    // the same way.
    before.emplace_back(p ? std::string(p, m_pParser->GetFileBufferSize(int32_t(id))) : std::string());
  }
  pScreen->ReloadFETweaks();
  EXPECT_EQ(0u, pScreen->GetFilesReread());
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    const char* p = m_pParser->GetFileBuffer(int32_t(id));
    EXPECT_EQ(before[id], p ? std::string(p, m_pParser->GetFileBufferSize(int32_t(id))) : std::string()) << id;
  }
  // The next screen still finds its layout.
  m_pManager->ScreenStackClear();
  EXPECT_NE(nullptr, Menu(Push()));
}

TEST_F(DebugScreenTest, ConfirmingOrBackingOutOfTheTestKeyboardPopsTheMenu) {
  for (bool bConfirm : {true, false}) {
    SCOPED_TRACE(bConfirm ? "confirm" : "circle");
    Push();  // a screen beneath to go back to
    DebugScreen* pScreen = Push();
    ASSERT_NE(nullptr, pScreen);
    // Taken before the keyboard opens, so a depth one lower at the end means that the menu itself
    // has gone and not merely the keyboard.
    const size_t depth = Stack().size();
    pScreen->Keyboard();
    SWKeyboard2* pKeyboard = SWKeyboard2::c_pTheInstance;
    ASSERT_NE(nullptr, pKeyboard);
    EXPECT_EQ("", std::string(pKeyboard->GetText().c_str()));
    if (bConfirm)
      pKeyboard->KeyboardOkay();
    else
      pKeyboard->OnCircle();
    Drain();
    EXPECT_EQ(depth - 1, Stack().size());
    m_pManager->ScreenStackClear();
  }
}

}  // namespace debugscreentest
