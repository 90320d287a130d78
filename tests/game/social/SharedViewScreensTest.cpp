// The shared landscape and scheme views over the network layer, the alert
// screen, the saved-landscape file and the profile store: the local saved
// landscape is offered for upload up to 61440 bytes and refused above, the
// player's Yes is the go-ahead, a landscape whose reference record cannot be
// read is never sent, downloads that find no file end in their errors,
// the scheme chooser offers the profile's own schemes, and popping the
// landscape view forgets the running operation.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "SocialTestSupport.h"
#include "TestDataPaths.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "core/TxtFilenames.h"
#include "data/CommonGameData.h"
#include "data/DataSource.h"
#include "data/LandRefData.h"
#include "data/SchemeData.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/LandscapeUtils.h"
#include "profile/UserProfileMan.h"
#include "social/GamerProfilesService.h"
#include "social/UserProfileLandViewScreen.h"
#include "social/UserProfileSchemeViewScreen.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/api/MenusFallback.h"

namespace socialtest {
namespace {

using View = UserProfileLandViewScreen;
using SchemeView = UserProfileSchemeViewScreen;

// Layouts from data/text by their file id.
class Layouts : public MenusFallback {
 public:
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    if (file < 0 || uint32_t(file) >= kNumTxtFiles || !kTxtFilenames[file]) return false;
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + kTxtFilenames[file], std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, "Layout");
  }
};

void Put(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

// A saved landscape of `size` bytes: an island deathmatch without
// placements, 1280 x 640, water at 160 pixels, its reference record
// archived behind the header and the rest zero.
std::string SavedLandscape(uint32_t size, bool bRecord = true) {
  std::string record;
  if (bRecord) {
    ZymPtr<LandRefData> p(ZymCreate<LandRefData>());
    p->SetCavernLandscape(2);
    p->SetWaterLevel(160);
    ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(
        ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
    pWriter->AttachStream(pMemory);
    EXPECT_EQ(ZYM_OK, pWriter->WriteObject(static_cast<XContainer*>(p.Get()), nullptr));
    uint32_t written = 0;
    pMemory->Seek(0, kXSeekCur, &written);
    XMemoryMappedFileData map;
    pMemory->GetMapData(&map);
    record.assign(static_cast<const char*>(map.m_pData), written);
  } else {
    record.assign(40, '\x5A');
  }
  std::string bytes(48, '\0');
  Put(bytes, 0, 0x80087322u);
  Put(bytes, 12, 48);
  Put(bytes, 16, uint32_t(record.size()));
  Put(bytes, 24, 48);
  Put(bytes, 32, 1280);
  Put(bytes, 36, 640);
  bytes += record;
  EXPECT_LE(bytes.size(), size);
  bytes.resize(size, '\0');
  return bytes;
}

class SharedViewTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadTexts(ViewTexts());
    SignInLocal("Rex");
    if (HasFatalFailure()) return;
    m_pOldProfiles = g_GamerProfiles.Register(&GamerProfilesService::Instance());
    m_UseLayouts.emplace(g_Menus, &m_Layouts);
    std::memcpy(m_savedPath, g_UserDocPath, sizeof(m_savedPath));
    char pattern[] = "/tmp/zymlandview.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    m_Folder = pattern;
    std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", pattern);
    View::c_bContinue = false;
    UserProfileMan::Init();
  }
  void TearDown() override {
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
    View::ResetState();
    if (UserProfileMan::GetCurrent()) UserProfileMan::Kill();
    m_UseLayouts.reset();
    g_GamerProfiles.Register(m_pOldProfiles);
    std::error_code error;
    std::filesystem::remove_all(m_Folder, error);
    std::memcpy(g_UserDocPath, m_savedPath, sizeof(m_savedPath));
    SocialFixture::TearDown();
  }

  static std::vector<std::pair<std::string, std::string>> ViewTexts() {
    std::vector<std::pair<std::string, std::string>> texts = Texts();
    for (const char* pKey :
         {"WiFi.Req.LandloadAnon", "WiFi.Pen.Landload", "WiFi.Err.Landload", "WiFi.Req.Landsave", "WiFi.Pen.Landsave",
          "WiFi.Ack.Landsave", "WiFi.Err.Landsave", "WiFi.Den.Landsave", "Net.Txt.Empty"})
      texts.emplace_back(pKey, pKey);
    return texts;
  }

  // The local gamer's view, as the profile editor pushes it.
  View* PushLocalView() {
    g_GamerProfiles->PushLandViewOf(0);
    m_pManager->ScreenStackForceTransition();
    return dynamic_cast<View*>(m_pManager->GetActiveScreen());
  }
  void SaveLocal(const std::string& bytes) {
    LandscapeUtils::Save(bytes.data(), uint32_t(bytes.size()), nullptr, 0, nullptr, nullptr);
  }
  SchemeView* PushLocalSchemeView() {
    g_GamerProfiles->PushSchemeViewOf(0);
    m_pManager->ScreenStackForceTransition();
    return dynamic_cast<SchemeView*>(m_pManager->GetActiveScreen());
  }
  // An own scheme of the current profile (or one of another source).
  static SchemeData* AddScheme(uint8_t roundTime, DataSource source = kDataSource_Profile) {
    ZymPtr<SchemeData> p = UserProfileMan::CreateScheme();
    p->SetDataSource(source);
    p->SetGameType(2);
    p->SetRoundTime(roundTime);
    p->SetTurnTime(20);
    p->SetPlobHealth(100);
    p->SetLandscapeIndestructible(0);
    p->SetDisableSpecialEvents(1);
    return UserProfileMan::InsertScheme(p.Get());
  }
  // Logic steps of the view with the layer, each 100 ms on; the texts of
  // the top alert after each step, repeats dropped.
  template <class T>
  std::vector<std::string> Steps(T* pView, int count) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
      pView->LogicUpdate(16);
      TestNow() += 100;
      net::Update();
      const std::string top = TopAlert();
      if (!top.empty() && (shown.empty() || shown.back() != top)) shown.push_back(top);
    }
    return shown;
  }

  Layouts m_Layouts;
  std::optional<ScopedGameInterface<IMenus>> m_UseLayouts;
  IGamerProfiles* m_pOldProfiles = nullptr;
  char m_savedPath[kUserDocPathSize];
  std::string m_Folder;
  CommonGameData m_data;
};

TEST_F(SharedViewTest, TheViewListsEightSlotsEmptyForAGamerWithNothingStored) {
  View* pView = PushLocalView();
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(m_pManager->GetStackEntry(m_pManager->GetStackSize() - 1)->GetName(), std::string("LandView Profile"));
  auto* pList = dynamic_cast<ListBox*>(pView->GetRootWindow()->FindChild(View::kListId));
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->pMenu()->CountItems(), 8u);
  for (uint32_t slot = 0; slot < 8; ++slot) EXPECT_EQ(View::GetSlotName(slot), "");
  EXPECT_TRUE(View::IsIdle());
}

TEST_F(SharedViewTest, TheLargestSavedLandscapeIsOfferedAndOneByteMoreIsRefused) {
  struct Case {
    uint32_t m_uSize;
    std::vector<std::string> m_Shown;
  };
  // No community server keeps files here, so a sent upload ends in its
  // error; what matters is whether it was sent.
  const Case cases[] = {
      {61440, {"WiFi.Req.Landsave", "WiFi.Pen.Landsave", "WiFi.Err.Landsave"}},
      {61441, {"WiFi.Den.Landsave"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uSize);
    SaveLocal(SavedLandscape(c.m_uSize));
    View* pView = PushLocalView();
    ASSERT_NE(pView, nullptr);
    pView->OnUpload("\x23");  // slot 3
    std::vector<std::string> shown = Steps(pView, 2);
    if (!shown.empty() && shown.back() == "WiFi.Req.Landsave") {
      EXPECT_EQ(View::GetSize(), c.m_uSize);
      Answer(1);
      const std::vector<std::string> more = Steps(pView, 4);
      shown.insert(shown.end(), more.begin(), more.end());
      EXPECT_EQ(View::GetSlotName(3), "public:\\dayi25w.sl3");
    }
    EXPECT_EQ(shown, c.m_Shown);
    EXPECT_FALSE(View::IsIdle());
    Answer(1);
    Steps(pView, 1);
    EXPECT_TRUE(View::IsIdle());
    EXPECT_EQ(AlertCount(), 0);
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

TEST_F(SharedViewTest, NoToTheRequestSendsNothingAndAnUnreadableLandscapeIsNeverSent) {
  SaveLocal(SavedLandscape(4000));
  View* pView = PushLocalView();
  ASSERT_NE(pView, nullptr);
  pView->OnUpload("\x20");
  EXPECT_EQ(Steps(pView, 2), std::vector<std::string>{"WiFi.Req.Landsave"});
  Answer(2);
  EXPECT_TRUE(Steps(pView, 2).empty());
  EXPECT_TRUE(View::IsIdle());
  EXPECT_FALSE(View::c_bContinue);
  EXPECT_EQ(View::GetSlotName(0), "");

  // The reference record is bytes that are no archive: the upload ends in
  // its error before anything is named or sent.
  SaveLocal(SavedLandscape(4000, false));
  pView->OnUpload("\x20");
  EXPECT_EQ(Steps(pView, 2), std::vector<std::string>{"WiFi.Req.Landsave"});
  Answer(1);
  EXPECT_EQ(Steps(pView, 2), std::vector<std::string>{"WiFi.Err.Landsave"});
  EXPECT_EQ(View::GetSlotName(0), "");
  EXPECT_EQ(View::GetSize(), 0u);
}

TEST_F(SharedViewTest, NoSavedLandscapeEndsTheUploadSilently) {
  View* pView = PushLocalView();
  ASSERT_NE(pView, nullptr);
  pView->OnUpload("\x21");
  EXPECT_TRUE(Steps(pView, 3).empty());
  EXPECT_TRUE(View::IsIdle());
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(SharedViewTest, ADownloadThatFindsNoFileEndsInItsErrorAndCallbacksWaitForTheRunningOne) {
  View* pView = PushLocalView();
  ASSERT_NE(pView, nullptr);
  // Identifiers outside the eight slots are ignored.
  for (const char* pId : {"", "\x1F", "\x28"}) {
    pView->OnDownload(pId);
    pView->OnUpload(pId);
    EXPECT_TRUE(View::IsIdle()) << int(pId[0]);
  }
  pView->OnDownload("\x25");
  EXPECT_EQ(TopAlert(), "WiFi.Req.LandloadAnon");
  EXPECT_EQ(TopIdentifier(), View::kAlert);
  // A second operation is refused while the first runs.
  pView->OnUpload("\x22");
  EXPECT_EQ(AlertCount(), 1);
  Answer(1);
  EXPECT_EQ(Steps(pView, 3), (std::vector<std::string>{"WiFi.Pen.Landload", "WiFi.Err.Landload"}));
  EXPECT_TRUE(View::c_bContinue);
  Answer(2);
  Steps(pView, 1);
  EXPECT_TRUE(View::IsIdle());
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(SharedViewTest, PoppingTheViewForgetsTheRunningOperationAndItsBuffer) {
  SaveLocal(SavedLandscape(70000));
  View* pView = PushLocalView();
  ASSERT_NE(pView, nullptr);
  pView->OnUpload("\x24");
  EXPECT_EQ(Steps(pView, 2), std::vector<std::string>{"WiFi.Den.Landsave"});
  // The refused landscape stays until the view goes.
  EXPECT_EQ(View::GetSize(), 70000u);
  EXPECT_FALSE(View::IsIdle());
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  EXPECT_TRUE(View::IsIdle());
  EXPECT_EQ(View::GetSize(), 0u);
}

// ---- Schemes ----------------------------------------------------------------

TEST_F(SharedViewTest, TheChooserOffersOnlyTheProfilesOwnSchemesWithBlankRowsUpToNine) {
  struct Case {
    uint32_t m_uOwn;
    uint32_t m_uRows;
  };
  const Case cases[] = {{0, 10}, {3, 9}, {8, 9}, {10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uOwn);
    UserProfileMan::Init();
    // Schemes of other sources are never offered.
    AddScheme(5, kDataSource_Default);
    for (uint32_t i = 0; i < c.m_uOwn; ++i) ASSERT_NE(AddScheme(5), nullptr);
    SchemeView* pView = PushLocalSchemeView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pView->GetChooser(), nullptr);
    EXPECT_FALSE(pView->GetChooser()->IsVisible());
    pView->OnUpload("\x21");
    EXPECT_TRUE(pView->GetChooser()->IsVisible());
    EXPECT_EQ(pView->GetChoiceCount(), c.m_uOwn);
    EXPECT_EQ(pView->GetChooser()->pMenu()->CountItems(), c.m_uRows);
    pView->OnBack();
    EXPECT_FALSE(pView->GetChooser()->IsVisible());
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

TEST_F(SharedViewTest, AChosenSchemeIsNamedAndSentAfterYesAndNoLeavesTheChooserOpen) {
  AddScheme(10);
  SchemeView* pView = PushLocalSchemeView();
  ASSERT_NE(pView, nullptr);
  pView->OnUpload("\x24");
  pView->OnScheme("\x20");
  EXPECT_EQ(TopAlert(), "WiFi.Req.Schemesave");
  EXPECT_EQ(TopIdentifier(), SchemeView::kAlert);
  Answer(2);
  Steps(pView, 1);
  EXPECT_TRUE(pView->IsIdle());
  EXPECT_TRUE(pView->GetChooser()->IsVisible());
  EXPECT_EQ(pView->GetSlotName(4), "");
  // Only rows of the chooser are schemes.
  pView->OnScheme("\x21");
  EXPECT_TRUE(pView->IsIdle());
  pView->OnScheme("\x20");
  Answer(1);
  // No community server keeps files here: the sent upload ends in its error.
  EXPECT_EQ(Steps(pView, 3), (std::vector<std::string>{"WiFi.Pen.Schemesave", "WiFi.Err.Schemesave"}));
  EXPECT_EQ(pView->GetSlotName(4), "public:\\rcbbnn.ss4");
  EXPECT_FALSE(pView->GetChooser()->IsVisible());
  Answer(1);
  Steps(pView, 1);
  EXPECT_TRUE(pView->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(SharedViewTest, ASchemeOffTheNameTablesIsNeverSent) {
  AddScheme(7);  // no letter for a round time of 7
  SchemeView* pView = PushLocalSchemeView();
  ASSERT_NE(pView, nullptr);
  pView->OnUpload("\x20");
  pView->OnScheme("\x20");
  Answer(1);
  EXPECT_EQ(Steps(pView, 2), std::vector<std::string>{"WiFi.Err.Schemesave"});
  EXPECT_EQ(pView->GetSlotName(0), "");
}

TEST_F(SharedViewTest, ASchemeDownloadAsksWarnsWhenTheProfileIsFullAndEndsInItsErrorWithoutAFile) {
  SchemeView* pView = PushLocalSchemeView();
  ASSERT_NE(pView, nullptr);
  pView->OnDownload("\x23");
  EXPECT_EQ(TopAlert(), "WiFi.Req.Schemeload");
  Answer(1);
  EXPECT_EQ(Steps(pView, 2), std::vector<std::string>{"WiFi.Err.Schemeload"});
  Answer(2);
  Steps(pView, 1);
  EXPECT_TRUE(pView->IsIdle());

  while (UserProfileMan::GetSchemeCount(UserProfileMan::kDataAccess_Shared) < SchemeView::kFullSchemeCount)
    ASSERT_NE(AddScheme(5), nullptr);
  pView->OnDownload("\x23");
  EXPECT_EQ(TopAlert(), "WiFi.Den.Schemeload");
  // A second row replaces the running request.
  pView->OnDownload("\x26");
  EXPECT_EQ(AlertCount(), 1);
  Answer(2);
  Steps(pView, 1);
  EXPECT_TRUE(pView->IsIdle());
}

}  // namespace
}  // namespace socialtest
