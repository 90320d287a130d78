// The file windows: the saved landscape files of a folder (made here on
// disk) offered fifty a page with the previous, next and no-file entries,
// choosing entries, the save window's typed name (forbidden characters,
// the ".lds" extension, the overwrite question) and one window at a time.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/StaticText.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "input/KeyboardInputHelper.h"
#include "tasks/TaskMan.h"
#include "widgets/FileSaveWindow.h"
#include "widgets/FileSelectionWindow.h"
#include "widgets/ListBox.h"
#include "widgets/PopUp.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace filewindowtest {

// What the creator's callbacks were told.
struct Told {
  // Names in the order the callbacks delivered them; the tests compare whole vectors, so a name
  // passed twice fails as surely as a missing one.
  std::vector<std::string> selected;
  std::vector<std::string> saved;
  int cancelled = 0;
  // The owner given by whichever callback ran last, so a check on it covers the latest call alone.
  BaseScreen* pOwner = nullptr;
};
// The callbacks are plain functions with no argument for user data, so they can reach the test
// only through a global. It outlives each test and has to be reset in SetUp.
Told g_told;

void OnSelected(BaseScreen* pOwner, const char* pName) {
  g_told.pOwner = pOwner;
  // Stored as a std::string copy, so the name can still be compared once the window that passed it
  // has closed.
  g_told.selected.push_back(pName);
}
void OnSaved(BaseScreen* pOwner, const char* pName) {
  g_told.pOwner = pOwner;
  g_told.saved.push_back(pName);
}
// Closing after a choice or a save runs this too, not just backing out: the tests expect a count
// of one after each of those.
void OnCancelled(BaseScreen* pOwner) {
  g_told.pOwner = pOwner;
  ++g_told.cancelled;
}

// Gives each test an active screen, an empty folder on disk and a cleared record. Tests make their
// files before opening a window and then drive it directly through its handlers, with no real
// input.
class FileWindowsTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so this one must stop
    // by itself before using what was not set up.
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    ZymPtr<XSpriteSetDescriptor> pSheet = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pSheet.Get()}});
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
    // List rows hold these looked-up texts rather than the keys, which is why the tests look for
    // "Next 50" and not for "FEText.LE_Next50".
    LoadTexts({{"FEText.LE_Next50", "Next 50"}, {"FEText.LE_Prev50", "Previous 50"}, {"FEText.LE_NoFile", "No file"}});
    m_pManager->InGame();
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
    m_pScreen = m_pManager->GetActiveScreen();
    ASSERT_NE(nullptr, m_pScreen);
    // The process id keeps test programs running at the same time out of each other's files. Tests
    // within one process share the path and run one after another.
    m_folder = std::filesystem::temp_directory_path() / ("filewindows_" + std::to_string(getpid()));
    // An aborted run may have left a folder under the same process id, and its files would show up
    // in the listing.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    FileSelectionWindow::c_sFolder = m_folder.string();
    g_told = Told{};
  }
  void TearDown() override {
    FileSelectionWindow::c_sFolder.clear();
    std::filesystem::remove_all(m_folder);
    itemtest::ItemFixture::TearDown();
    PopUp::m_CurrentLevel = 0;
    // Checked after the base teardown, when the screens are gone too. A window or keyboard entry
    // still registered here would make Create return null in the next test.
    EXPECT_EQ(nullptr, FileSelectionWindow::l_pFileSelectionWindow);
    EXPECT_EQ(nullptr, KeyboardInputHelper::c_pTheInstance);
  }

  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before a window lists the folder.
  void MakeFile(const std::string& name) { std::ofstream(m_folder / name) << "land"; }
  // Files "Land000.lds" ... in reverse order, so that sorting shows.
  void MakeFiles(int count) {
    // A count of 3 makes Land002, Land001, Land000. The three-digit padding makes the order by
    // text the same as the order by number.
    for (int i = count - 1; i >= 0; --i) {
      char name[32];
      std::snprintf(name, sizeof name, "Land%03d.lds", i);
      MakeFile(name);
    }
  }
  FileSelectionWindow* Open() {
    FileSelectionWindow* p = FileSelectionWindow::Create(m_pScreen, false);
    // Create returns null when it refuses a window; the null is handed on so that the test can
    // judge it.
    if (p) {
      p->SetSelectionCallback(&OnSelected);
      p->SetCancelCallback(&OnCancelled);
    }
    return p;
  }
  // No selection callback is set here: choosing a file in the save window is checked through the
  // text entry instead.
  FileSaveWindow* OpenSave() {
    FileSaveWindow* p = FileSaveWindow::CreateSave(m_pScreen);
    if (p) {
      p->SetSavedCallback(&OnSaved);
      p->SetCancelCallback(&OnCancelled);
    }
    return p;
  }
  // The entries the list shows, in order.
  static std::vector<std::string> Entries(FileSelectionWindow* p) {
    std::vector<std::string> texts;
    // A missing window, list box or menu gives an empty vector, so the comparison in the test
    // fails with a readable difference instead of a crash.
    ScrolledMenu* pMenu = p && p->GetListBox() ? p->GetListBox()->pMenu() : nullptr;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      auto* pItem = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
      texts.push_back(pItem ? pItem->GetTextKey().c_str() : "<not a text row>");
    }
    return texts;
  }
  // Chooses the entry showing the text, as Cross on it does.
  void Choose(FileSelectionWindow* p, const std::string& text) {
    ScrolledMenu* pMenu = p->GetListBox()->pMenu();
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
      auto* pItem = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
      if (pItem && text == pItem->GetTextKey().c_str()) {
        pItem->OnCross();
        Drain();
        // Leave at once: by now the choice may have changed the page or closed the window, so
        // neither the menu nor the item may be used again.
        return;
      }
    }
    // Not fatal: the calling test carries on and its later checks fail as well.
    ADD_FAILURE() << "no entry " << text;
  }
  // The range is half open: Names(0, 3) gives Land000 to Land002. The format must stay the same as
  // in MakeFiles.
  static std::vector<std::string> Names(int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i < last; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Land%03d.lds", i);
      names.push_back(name);
    }
    return names;
  }
  // Looked up afresh on each call, so it gives null once the window has taken its entry away.
  StaticText* Entry() { return dynamic_cast<StaticText*>(m_pScreen->GetRootWindow()->FindChild("FileEntry")); }
  // The tests set an alert's answer with SetOptionEx and then run one update of the window, after
  // which the answer must have taken effect.
  void Step(TaskObject* p) { p->LogicUpdate(0); }

  BaseScreen* m_pScreen = nullptr;
  std::filesystem::path m_folder;
};

// The cases sit on the page limits. Fifty files fill one page with no paging entry; the 51st adds
// "Next 50" as an extra row and moves alone to a second page, below "Previous 50". An empty folder
// has no pages but still shows one row.
TEST_F(FileWindowsTest, TheListOffersTheFolderSavedLandscapesByNameFiftyAPage) {
  struct Case {
    int files;
    uint32_t pages;
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  std::vector<std::string> fifty = Names(0, 50);
  std::vector<std::string> fiftyNext = fifty;
  fiftyNext.push_back("Next 50");
  std::vector<std::string> last = {"Previous 50", "Land050.lds"};
  const Case cases[] = {
      {0, 0, {"No file"}, {}},
      {3, 1, Names(0, 3), {}},
      {50, 1, fifty, {}},
      {51, 2, fiftyNext, last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    // Each case starts from an empty folder, or the files of the case before would be counted
    // again.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    MakeFiles(c.files);
    // Neither other files nor folders are offered.
    MakeFile("notes.txt");
    // A folder with the right extension shows that the listing looks at the kind of entry and not
    // just at its name.
    std::filesystem::create_directories(m_folder / "folder.lds");
    FileSelectionWindow* p = Open();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(m_pScreen, p->GetOwner());
    ASSERT_NE(nullptr, p->GetListBox());
    EXPECT_EQ(m_pScreen->GetRootWindow(), p->GetListBox()->GetParent());
    EXPECT_STREQ("FEText.Load", p->GetListBox()->GetTitleKey().c_str());
    EXPECT_EQ(c.pages, p->GetPageCount());
    EXPECT_EQ(c.first, Entries(p));
    if (!c.second.empty()) {
      Choose(p, "Next 50");
      EXPECT_EQ(1u, p->GetPage());
      EXPECT_EQ(c.second, Entries(p));
      // Going back must rebuild the first page exactly, including its "Next 50" row.
      Choose(p, "Previous 50");
      EXPECT_EQ(0u, p->GetPage());
      EXPECT_EQ(c.first, Entries(p));
    }
    // The no-file entry does nothing; backing out closes.
    if (c.files == 0) {
      Choose(p, "No file");
      EXPECT_EQ(p, FileSelectionWindow::l_pFileSelectionWindow);
    }
    p->OnCancel();
    EXPECT_EQ(nullptr, FileSelectionWindow::l_pFileSelectionWindow);
    EXPECT_EQ(nullptr, m_pScreen->GetRootWindow()->FindChild("Load"));
  }
  // One for each of the four cases: neither paging nor the no-file entry may run the cancel
  // callback.
  EXPECT_EQ(4, g_told.cancelled);
  EXPECT_TRUE(g_told.selected.empty());
}

TEST_F(FileWindowsTest, AChosenNameGoesToTheSelectionCallbackAndNamesLikeTheSpecialTextsActAsThem) {
  MakeFile("Next 50.lds");
  MakeFile("Track.lds");
  FileSelectionWindow* p = Open();
  ASSERT_NE(nullptr, p);
  // A file whose name is a special text: the listing holds it as named, and
  // the special text itself chosen on the only page pages nowhere.
  EXPECT_EQ((std::vector<std::string>{"Next 50.lds", "Track.lds"}), Entries(p));
  // Called directly because no row has exactly this text, so Choose would find nothing to press.
  p->OnClicked("Next 50");
  p->OnClicked("Previous 50");
  EXPECT_EQ(0u, p->GetPage());
  EXPECT_TRUE(g_told.selected.empty());
  Choose(p, "Track.lds");
  EXPECT_EQ((std::vector<std::string>{"Track.lds"}), g_told.selected);
  EXPECT_EQ(m_pScreen, g_told.pOwner);
  EXPECT_EQ(1, g_told.cancelled) << "the window closed";
  EXPECT_EQ(nullptr, FileSelectionWindow::l_pFileSelectionWindow);
}

TEST_F(FileWindowsTest, OneWindowAtATimeAndNoneWithoutAScreenOrWhileAKeyboardEntryIsCurrent) {
  FileSelectionWindow* p = Open();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(nullptr, FileSelectionWindow::Create(m_pScreen, true));
  EXPECT_EQ(nullptr, FileSaveWindow::CreateSave(m_pScreen));
  // Cancelling through the keyboard interface must free the single window slot just as OnCancel
  // does; the save window opened next depends on it.
  p->KeyboardCancel();
  EXPECT_EQ(nullptr, FileSelectionWindow::l_pFileSelectionWindow);
  FileSaveWindow* pSave = OpenSave();
  ASSERT_NE(nullptr, pSave);
  EXPECT_EQ(pSave, FileSaveWindow::l_pFileSaveWindow);
  EXPECT_EQ(nullptr, FileSelectionWindow::Create(m_pScreen, false));
  EXPECT_EQ(nullptr, FileSaveWindow::CreateSave(m_pScreen));
  pSave->KeyboardCancel();
  EXPECT_EQ(nullptr, FileSaveWindow::l_pFileSaveWindow);
  EXPECT_EQ(nullptr, Entry()) << "the name entry went with the window";
  // One for each window that really opened; the refused creations report nothing.
  EXPECT_EQ(2, g_told.cancelled);
  {
    // Another keyboard entry.
    struct OtherEntry : KeyboardInputHelper {
      void KeyboardOkay() override {}
      void KeyboardCancel() override {}
      uint8_t GetLayer() override { return 0; }
    } other;
    // Constructing the other entry is enough to make it the current one, with no call on it
    // needed.
    EXPECT_EQ(nullptr, FileSelectionWindow::Create(m_pScreen, false));
    EXPECT_EQ(nullptr, FileSaveWindow::CreateSave(m_pScreen));
  }
  // The other entry went out of scope above, so the refusals below come from the missing screen
  // alone.
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  EXPECT_EQ(nullptr, m_pManager->GetActiveScreen());
  EXPECT_EQ(nullptr, FileSelectionWindow::Create(m_pScreen, false));
  EXPECT_EQ(nullptr, FileSaveWindow::CreateSave(m_pScreen));
}

// The folder is empty, so no overwrite question gets in the way. A bare ".lds" is accepted and
// passes an empty name, unlike an entry with no text at all, while ".ldsx" is not the extension
// and stays.
TEST_F(FileWindowsTest, AcceptingATypedNamePassesItWithoutItsExtensionAndKeepsItAsTyped) {
  struct Case {
    const char* typed;
    const char* passed;
  };
  const Case cases[] = {
      {"Level.LDS", "Level"}, {".lds", ""}, {"abc", "abc"}, {"My.ldsx", "My.ldsx"}, {"Hill.lds", "Hill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Reset for each case, since the checks expect exactly one saved name and one cancel.
    g_told = Told{};
    FileSaveWindow* p = OpenSave();
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, Entry());
    EXPECT_EQ(Entry(), p->GetTextItem());
    p->SetText(c.typed);
    p->KeyboardOkay();
    EXPECT_EQ((std::vector<std::string>{c.passed}), g_told.saved);
    EXPECT_EQ(m_pScreen, g_told.pOwner);
    EXPECT_EQ(1, g_told.cancelled);
    EXPECT_EQ(nullptr, FileSaveWindow::l_pFileSaveWindow);
  }
}

TEST_F(FileWindowsTest, ForbiddenCharactersRaiseBadNameAndKeepTheTextAndAnEmptyEntryIsIgnored) {
  FileSaveWindow* p = OpenSave();
  ASSERT_NE(nullptr, p);
  // Nothing has been typed yet: accepting must neither raise the alert nor close the window.
  p->KeyboardOkay();
  EXPECT_FALSE(GenericScreen::IsInStack("badname"));
  EXPECT_EQ(p, FileSaveWindow::l_pFileSaveWindow);
  for (const char* pName : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"}) {
    SCOPED_TRACE(pName);
    p->SetText(pName);
    p->KeyboardOkay();
    EXPECT_TRUE(GenericScreen::IsInStack("badname"));
    EXPECT_STREQ(pName, p->GetText().c_str());
    EXPECT_TRUE(g_told.saved.empty());
    // Either option only takes the alert away.
    GenericScreen::SetOptionEx(1);
    // The alert must be gone before the next name is tried, or the next check for it would pass on
    // the old one.
    Step(p);
    EXPECT_FALSE(GenericScreen::IsInStack("badname"));
    EXPECT_EQ(p, FileSaveWindow::l_pFileSaveWindow);
  }
  // The same window still saves after nine refusals, and a space is an allowed character.
  p->SetText("fine name");
  p->KeyboardOkay();
  EXPECT_EQ((std::vector<std::string>{"fine name"}), g_told.saved);
}

TEST_F(FileWindowsTest, ChoosingAListedFileFillsTheEntryAndSavingOverItAsksFirst) {
  MakeFile("Track.lds");
  FileSaveWindow* p = OpenSave();
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("FEText.SaveAs", p->GetListBox()->GetTitleKey().c_str());
  Choose(p, "Track.lds");
  EXPECT_STREQ("Track", p->GetText().c_str());
  EXPECT_TRUE(g_told.saved.empty()) << "choosing does not save";
  // Accepting a listed name asks; "No" only takes the question away.
  p->KeyboardOkay();
  EXPECT_TRUE(GenericScreen::IsInStack("confirmOverwrite"));
  EXPECT_TRUE(g_told.saved.empty());
  // Option 2 is "No" and option 1 is "Yes" in this question.
  GenericScreen::SetOptionEx(2);
  Step(p);
  EXPECT_FALSE(GenericScreen::IsInStack("confirmOverwrite"));
  EXPECT_EQ(p, FileSaveWindow::l_pFileSaveWindow);
  EXPECT_TRUE(g_told.saved.empty());
  // "Yes" saves the name as typed, without its extension, and closes.
  p->SetText("TRACK.lds");
  p->KeyboardOkay();
  ASSERT_TRUE(GenericScreen::IsInStack("confirmOverwrite"));
  GenericScreen::SetOptionEx(1);
  Step(p);
  EXPECT_FALSE(GenericScreen::IsInStack("confirmOverwrite"));
  EXPECT_EQ((std::vector<std::string>{"TRACK"}), g_told.saved);
  EXPECT_EQ(1, g_told.cancelled);
  EXPECT_EQ(nullptr, FileSaveWindow::l_pFileSaveWindow);
}

// The screen is taken down with the window still open and text in its entry. Both window pointers
// and the keyboard entry must be cleared, as any of them left set would block later windows, and
// the unfinished name must not be saved.
TEST_F(FileWindowsTest, AWindowGoesWithItsScreenAndLeavesNoKeyboardEntryBehind) {
  FileSaveWindow* p = OpenSave();
  ASSERT_NE(nullptr, p);
  p->SetText("half typed");
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  EXPECT_EQ(nullptr, FileSaveWindow::l_pFileSaveWindow);
  EXPECT_EQ(nullptr, FileSelectionWindow::l_pFileSelectionWindow);
  EXPECT_EQ(nullptr, KeyboardInputHelper::c_pTheInstance);
  EXPECT_TRUE(g_told.saved.empty());
}

// Needs no fixture, as StripExtension is called without a window. "lds" stays whole because the
// dot belongs to the extension, and "a.lds.x" because the match is not at the end.
TEST(FileSelectionWindowNames, TheExtensionIsCutInAnyCaseOnlyAtTheEnd) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"Level.LDS", "Level"}, {".lds", ""},           {"lds", "lds"},
                        {"a.LdS", "a"},         {"a.lds.x", "a.lds.x"}, {"", ""}};
  for (const Case& c : cases) EXPECT_STREQ(c.out, FileSelectionWindow::StripExtension(c.in).c_str()) << c.in;
}

}  // namespace filewindowtest
