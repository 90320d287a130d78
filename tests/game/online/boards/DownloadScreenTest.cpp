// The download screen over the service root's storage: which storage names
// are listed and under what title, an empty storage's rows, a three-part
// landscape listed once and fetched part by part, a failed part ending in
// the landscape error with every transfer dropped, and the landscape
// buffer refusing parts that would run past its end.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "BoardsTestSupport.h"
#include "XBase/ZymClock.h"
#include "game/net/ScriptedLobby.h"
#include "net/hFile.h"
#include "net/net.h"
#include "net/tMatron.h"
#include "net/tStorage.h"
#include "online/DownloadScreen.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

namespace boardtest {
namespace {

// Drives the download screen and its static helpers with a scripted lobby and a clock that moves
// only when told to. The clock is a function-local static returned by reference, so its value
// carries over from one test to the next. The screen tests that need files stock them first, push
// the screen, then alternate net::Update with LogicUpdate so that transfers and screen advance in
// small steps. Progress is read from the top alert's text and the screen's static counters.
uint32_t& DownloadNow() {
  static uint32_t s_now = 1900000;
  return s_now;
}
uint32_t ReadDownloadNow() { return DownloadNow(); }

TEST(DownloadNames, AreListedByTheirExactExtensionWithTheTitleAfterTheBackslash) {
  struct Case {
    const char* name;
    DownloadScreen::eType type;
    const char* title;
  };
  // Only .da0 yields a landscape row, so later parts of the same landscape add none. A dot ahead
  // of the backslash leaves a name unlisted even though it ends in .flg, while a bare ".flg" is a
  // flag with an empty title.
  const Case cases[] = {{"public:\\Hills.da0", DownloadScreen::kType_Landscape, "Hills"},
                        {"public:\\Hills.da1", DownloadScreen::kType_None, ""},
                        {"public:\\Hills.da4", DownloadScreen::kType_None, ""},
                        {"public:\\Red.flg", DownloadScreen::kType_Flag, "Red"},
                        {"public:\\Red.flgx", DownloadScreen::kType_None, ""},
                        {"pub.lic\\Red.flg", DownloadScreen::kType_None, ""},
                        {"Plain.da0", DownloadScreen::kType_Landscape, "Plain"},
                        {".flg", DownloadScreen::kType_Flag, ""},
                        {"NoDot", DownloadScreen::kType_None, ""}};
  for (const Case& c : cases) {
    XString title;
    EXPECT_EQ(DownloadScreen::Classify(c.name, &title), c.type) << c.name;
    // The title is compared for listed names only; what Classify leaves in it for kType_None is
    // not fixed here.
    if (c.type != DownloadScreen::kType_None) {
      EXPECT_STREQ(title.c_str(), c.title) << c.name;
    }
  }
  EXPECT_EQ(DownloadScreen::Classify(nullptr, nullptr), DownloadScreen::kType_None);
}

TEST(DownloadBuffer, RefusesPartsPastItsEndAndIconSectionsOutsideTheBytes) {
  std::vector<uint8_t> buffer(DownloadScreen::kBufferSize);
  const std::vector<uint8_t> part(200000, 7);
  uint32_t size = 0;
  EXPECT_TRUE(DownloadScreen::AppendPart(buffer.data(), &size, part.data(), uint32_t(part.size())));
  // A second 200000 would reach 400000, past the 307200 bytes. The refusal must leave the size
  // untouched, or later parts would land at the wrong place.
  EXPECT_FALSE(DownloadScreen::AppendPart(buffer.data(), &size, part.data(), uint32_t(part.size())));
  EXPECT_EQ(size, 200000u);
  // The remaining 107200 bytes fill the buffer exactly, so ending right at the limit is allowed
  // and one byte more is not.
  EXPECT_TRUE(DownloadScreen::AppendPart(buffer.data(), &size, part.data(), DownloadScreen::kBufferSize - 200000));
  EXPECT_EQ(size, DownloadScreen::kBufferSize);
  EXPECT_FALSE(DownloadScreen::AppendPart(buffer.data(), &size, part.data(), 1));
  // An empty part is accepted even with a null source and a full buffer.
  EXPECT_TRUE(DownloadScreen::AppendPart(buffer.data(), &size, nullptr, 0));

  // Words 1 and 2: the icon section's offset and size.
  const uint8_t header[16] = {0, 0, 0, 0, 12, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4};
  uint32_t offset = 0;
  uint32_t sectionSize = 0;
  // Offset 12 plus size 4 ends exactly at byte 16, so 16 bytes suffice and 15 do not.
  EXPECT_TRUE(DownloadScreen::IconSection(header, 16, &offset, &sectionSize));
  EXPECT_EQ(offset, 12u);
  EXPECT_EQ(sectionSize, 4u);
  EXPECT_FALSE(DownloadScreen::IconSection(header, 15, &offset, &sectionSize));
  // In 32 bits 8 + 0xFFFFFFFF wraps to 7, which is below 12, so a check on the plain sum would
  // accept this section.
  const uint8_t wrap[12] = {0, 0, 0, 0, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(DownloadScreen::IconSection(wrap, 12, &offset, &sectionSize));
  // Words 1 and 2 end at byte 12, so eleven bytes cannot even hold them.
  EXPECT_FALSE(DownloadScreen::IconSection(header, 11, &offset, &sectionSize));
}

class DownloadScreenTest : public BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    // A fatal failure in the base only returns from the base's SetUp, so it has to be checked
    // before going on.
    if (HasFatalFailure()) return;
    // Starts each test later than any time the previous one saw, since the clock is never set
    // back.
    DownloadNow() += 100000;
    ZymSetClockSource(&ReadDownloadNow);
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    // The root opens its global storage on its following updates.
    for (int i = 0;
         i < 256 && !(net::matron.GetStorage() && net::matron.GetStorage()->IsInState(net::tTask::kState_Open)); ++i) {
      // Time moves 100 per pass; the limit of 256 passes keeps a storage that never opens from
      // hanging the run.
      DownloadNow() += 100;
      net::Update();
    }
    ASSERT_NE(net::matron.GetStorage(), nullptr);
  }
  // Runs after a failed SetUp too, hence the null check on the manager. Alert and screens go
  // first, while the network layer they use is still up.
  void TearDown() override {
    GenericScreen::HideAlertEx(DownloadScreen::kAlert);
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    net::Shutdown();
    // Shutdown completes over later updates, so they are pumped until the root reports itself
    // dead, again with a limit.
    for (int i = 0; i < 256 && !net::matron.IsDead(); ++i) net::Update();
    net::Update();
    // The lobby is a member of the fixture, so the global service must let go of it before the
    // fixture is destroyed.
    g_LobbyService.Register(nullptr);
    ZymSetClockSource(nullptr);
    BoardsFixture::TearDown();
  }
  void Stock(std::initializer_list<const char*> names) {
    // Identifiers count up from 1 in the order of the names, so each stocked file gets its own.
    uint64_t id = 1;
    for (const char* p : names) {
      net::hString name;
      name.Init(p);
      ASSERT_TRUE(net::matron.GetStorage()->Stock(name, id++));
    }
  }
  DownloadScreen* Push() {
    DownloadScreen::ScreenStackPush();
    m_pManager->ScreenStackForceTransition();
    Drain();
    // Null when another screen is on top, which is why the tests assert the result.
    return dynamic_cast<DownloadScreen*>(m_pManager->GetActiveScreen());
  }
  static std::vector<std::string> Texts(ScrolledMenu* pMenu) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      auto* p = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
      // A row that is not a text item shows as "?", so it fails the comparison instead of being
      // skipped.
      texts.push_back(p ? p->GetTextKey().c_str() : "?");
    }
    return texts;
  }

  nettest::ScriptedLobby m_lobby;
};

TEST_F(DownloadScreenTest, AnEmptyStorageShowsEmptyAndFourBlankRowsThatCannotBeChosen) {
  DownloadScreen* p = Push();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"LandView Profile"}));
  ScrolledMenu* pMenu = MenuOf(DownloadScreen::kListBoxName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Rows(pMenu), (std::vector<std::string>{"q", "spacer", "spacer", "spacer", "spacer"}));
  EXPECT_EQ(Texts(pMenu), (std::vector<std::string>{"Net.Txt.Empty", "", "", "", ""}));
  for (uint32_t i = 0; i < pMenu->CountItems(); ++i) EXPECT_FALSE(pMenu->GetItem(i)->IsNavigable()) << i;
  // With no row to choose, the request must start nothing and raise no alert.
  p->OnDownload();
  EXPECT_TRUE(DownloadScreen::IsIdle());
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(DownloadScreenTest, AThreePartLandscapeIsListedOnceAndAFailedPartDropsEveryTransfer) {
  Stock({"public:\\Hills.da0", "public:\\Hills.da1", "public:\\Hills.da2", "public:\\Red.flg", "public:\\Red.flgx",
         "public:\\Dunes.da3"});
  DownloadScreen* p = Push();
  ASSERT_NE(p, nullptr);
  ScrolledMenu* pMenu = MenuOf(DownloadScreen::kListBoxName);
  ASSERT_NE(pMenu, nullptr);
  // Six files make two rows: .da1 and .da2 belong to Hills, .flgx is no flag, and Dunes has no
  // .da0 to list it.
  EXPECT_EQ(DownloadScreen::GetCount(), 2u);
  EXPECT_EQ(Texts(pMenu), (std::vector<std::string>{"Hills - Text.Download.Landscape", "Red - Text.Download.Flag"}));

  pMenu->SetCursor(0);
  p->OnDownload();
  EXPECT_EQ(AlertId(), DownloadScreen::kAlert);
  EXPECT_EQ(AlertText(), "WiFi.Req.Landload");
  // Back does nothing while a step runs.
  p->OnCancel();
  Drain();
  EXPECT_EQ(Stack().size(), 1u);
  // Option 1 agrees; the transfers are checked after the next LogicUpdate, one for each of the
  // three parts.
  Answer(1);
  p->LogicUpdate(16);
  EXPECT_EQ(AlertText(), "WiFi.Pen.Landload");
  EXPECT_EQ(DownloadScreen::GetStartedTransfers(), 3u);
  // The stored files have no server behind them: they stay busy. A part
  // that ends without its bytes fails the download.
  for (int i = 0; i < 4; ++i) {
    net::Update();
    p->LogicUpdate(16);
  }
  EXPECT_EQ(AlertText(), "WiFi.Pen.Landload");
  // One part ended: the download waits for the others.
  net::hFile second = DownloadScreen::GetTransfer(1);
  // Proves the part was still running, so that it is the Kill that ends it.
  ASSERT_TRUE(second.IsBusy());
  second.Kill();
  for (int i = 0; i < 8; ++i) {
    net::Update();
    p->LogicUpdate(16);
  }
  EXPECT_TRUE(second.IsDead());
  EXPECT_EQ(AlertText(), "WiFi.Pen.Landload");
  // Once none is busy, a part that ended without its bytes fails it.
  for (uint32_t part : {0u, 2u}) {
    net::hFile file = DownloadScreen::GetTransfer(part);
    file.Kill();
  }
  for (int i = 0; i < 4 && AlertText() != "WiFi.Err.Landload"; ++i) {
    net::Update();
    p->LogicUpdate(16);
  }
  EXPECT_EQ(AlertText(), "WiFi.Err.Landload");
  Answer(2);
  p->LogicUpdate(16);
  EXPECT_TRUE(DownloadScreen::IsIdle());
  EXPECT_EQ(DownloadScreen::GetStartedTransfers(), 0u);
  EXPECT_EQ(AlertCount(), 0);
  // With the screen idle again, the same Back that was ignored during the step now pops it.
  p->OnCancel();
  Drain();
  EXPECT_TRUE(Stack().empty());
}

TEST_F(DownloadScreenTest, StoredPartsAreAssembledWithinTheBufferAndLargerOnesRefused) {
  const std::vector<uint8_t> big(160000, 1);
  const std::vector<uint8_t> small(1000, 2);
  const std::vector<uint8_t> notAFlag(40, 3);
  auto stock = [&](const char* pName, const std::vector<uint8_t>& bytes, uint64_t id) {
    net::hString name;
    name.Init(pName);
    ASSERT_TRUE(net::matron.GetStorage()->Stock(name, id, bytes.data(), uint32_t(bytes.size()), 0));
  };
  // Two parts of 160000 bytes overrun the 307200-byte buffer; 161000 fit.
  stock("public:\\Huge.da0", big, 1);
  stock("public:\\Huge.da1", big, 2);
  stock("public:\\Fits.da0", big, 3);
  stock("public:\\Fits.da1", small, 4);
  stock("public:\\Odd.flg", notAFlag, 5);
  DownloadScreen* p = Push();
  ASSERT_NE(p, nullptr);
  ScrolledMenu* pMenu = MenuOf(DownloadScreen::kListBoxName);
  // Five files, three rows: the two .da1 parts are not listed on their own.
  ASSERT_EQ(DownloadScreen::GetCount(), 3u);
  auto download = [&](uint32_t row) {
    pMenu->SetCursor(row);
    p->OnDownload();
    Answer(1);
    // The keep question also starts with "WiFi.Req.", so a successful download uses all eight
    // passes and the unanswered question must stay up; an error text ends the loop early.
    for (int i = 0; i < 8 && (AlertText() == "WiFi.Pen.Landload" || AlertText() == "WiFi.Pen.Flagload" ||
                              AlertText().rfind("WiFi.Req.", 0) == 0);
         ++i) {
      net::Update();
      p->LogicUpdate(16);
    }
  };
  download(0);
  EXPECT_EQ(AlertText(), "WiFi.Err.Landload");
  Answer(1);
  p->LogicUpdate(16);
  EXPECT_TRUE(DownloadScreen::IsIdle());

  download(1);
  // Assembled: the player is asked whether to keep it; No discards it.
  EXPECT_EQ(AlertText(), "WiFi.Req.Landkeep");
  // The transfers are already released while the question is still open.
  EXPECT_EQ(DownloadScreen::GetStartedTransfers(), 0u);
  Answer(2);
  p->LogicUpdate(16);
  p->LogicUpdate(16);
  EXPECT_FALSE(DownloadScreen::g_uplvs_continue);
  EXPECT_TRUE(DownloadScreen::IsIdle());
  EXPECT_EQ(AlertCount(), 0);

  // Bytes that are no flag archive fail the flag's download.
  download(2);
  // The forty bytes are stocked whole, so it is their content and not a missing part that fails
  // here.
  EXPECT_EQ(AlertText(), "WiFi.Err.Flagload");
  Answer(2);
  p->LogicUpdate(16);
  EXPECT_TRUE(DownloadScreen::IsIdle());
}

}  // namespace
}  // namespace boardtest
