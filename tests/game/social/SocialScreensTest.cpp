// The gamer actions screen and the event pop-up over the network layer, the
// alert screen and the game's own layout: a blocked gamer offers only the
// profile and the unblock, the actions are kept in place as operations end,
// the waiting invitations open the pop-up on the last one in inbox order,
// and the pop-up lists the answers its event allows, starts the operation
// that fits and closes once that operation has run.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "TestDataPaths.h"
#include "XBase/Vezed.h"
#include "core/TxtFilenames.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "game/base/ScopedGameInterface.h"
#include "net/hEvent.h"
#include "net/tBuddy.h"
#include "net/tBuddyList.h"
#include "net/tEnemyList.h"
#include "net/tEvent.h"
#include "net/tEventIter.h"
#include "net/tGamer.h"
#include "online/api/OnlineFrontEndFallback.h"
#include "social/UserProfileGamerScreen.h"
#include "social/UserProfileMessageScreen.h"
#include "social/UserProfileUtils.h"
#include "tasks/TaskMan.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/WrappedTextMenuItem.h"
#include "widgets/api/MenusFallback.h"

namespace socialtest {
namespace screens {
namespace {

using UPU = UserProfileUtils;
using Gamer = UserProfileGamerScreen;
using Message = UserProfileMessageScreen;

// Loads the layouts from the test data directory, so the screens under test are built from the
// game's own files instead of made-up windows.
class GameLayouts : public MenusFallback {
 public:
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    // A negative index, one beyond the table and a table entry without a name are refused before a
    // path is built.
    if (file < 0 || uint32_t(file) >= kNumTxtFiles || !kTxtFilenames[file]) return false;
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + kTxtFilenames[file], std::ios::binary);
    if (!in) return false;
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a screen the text is parsed with no root window to attach to.
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, "Layout");
  }
};

// A plain screen to open the pop-up over.
class PlainDescriptor : public ScreenStack {
 public:
  PlainDescriptor() : ScreenStack("Inbox") {}
  void Create() override {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseScreen);
    BaseScreen* pScreen = pObject ? ZymFromPrimaryInterface<BaseScreen>(pObject.Get()) : nullptr;
    // A fatal assertion in a void method returns from it, so a failed creation adds nothing to the
    // task tree.
    ASSERT_NE(pScreen, nullptr);
    pScreen->Initialize();
    TaskMan::c_pTheInstance->AddChild(FrontendMan::c_pTheInstance, pScreen);
    TaskMan::c_pTheInstance->m_bTreeChanged = 1;
  }
};

// Gives the shown text of the two item kinds the tests meet. A null item, another kind of item or
// a text item without a text object gives an empty string.
std::string TextOf(BaseMenuItem* pItem) {
  if (auto* pText = dynamic_cast<TextMenuItem*>(pItem))
    return pText->GetText() ? pText->GetText()->GetText().c_str() : "";
  if (auto* pWrapped = dynamic_cast<WrappedTextMenuItem*>(pItem)) return pWrapped->GetText().c_str();
  return "";
}

class SocialScreensTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (HasFatalFailure()) return;
    std::vector<std::pair<std::string, std::string>> texts = Texts();
    // No pending texts are loaded for these codes, so the tests step until an "ack " alert instead
    // of checking the notice in between.
    for (const char* pCode :
         {"Binvite", "Baccept", "Breject", "Bremove", "Brevoke", "Caccept", "GlEnemy", "RemEnemy"}) {
      const std::string code = pCode;
      texts.push_back({"Net.Req." + code, "req " + code + " %GAMER%"});
      texts.push_back({"Net.Ack." + code, "ack " + code + " %GAMER%"});
      texts.push_back({"Net.Err." + code, "err " + code + " %GAMER%"});
    }
    texts.push_back({"Net.Hdr.Gamer", "gamer %GAMER%"});
    texts.push_back({"Net.Msg.Binvite", "%GAMER% asks"});
    texts.push_back({"Net.Msg.Cinvite", "%GAMER% asks into %CLAN%"});
    texts.push_back({"Net.Msg.Baccept", "%GAMER% accepted"});
    LoadTexts(texts);
    // The game's flow in the front end, served to the areas below as the
    // program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    m_pFlow->m_nState = GameFlow::kState_Frontend;
    m_pOldFlow = g_Flow.Register(&GameFlowService::Instance());
    // Has to be in place before a screen is opened, as the screens get their windows through it.
    m_UseLayouts.emplace(g_Menus, &m_layouts);
    SignInLocal("Rex");
    if (HasFatalFailure()) return;
    UPU::Reset();
  }
  // The screens are cleared and drained while layouts and flow are still registered, so they can
  // still reach both as they go. The flow object is released last, after its registration has been
  // undone.
  void TearDown() override {
    UPU::Reset();
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
    Drain();
    m_UseLayouts.reset();
    g_Flow.Register(m_pOldFlow);
    SocialFixture::TearDown();
    m_pFlow = nullptr;
  }

  static net::tGamer* Local() { return net::gamer.Get(); }
  // Updates the network layer alone, leaving the operation and the open windows where they are.
  static void Settle() {
    for (int i = 0; i < 4; ++i) net::Update();
  }
  static void AddBuddy(const char* pName, uint32_t flags) {
    Local()->GetBuddyList()->Create(Text(pName).Get(), flags);
    Settle();
  }
  // Puts the event in the inbox only. Tests that need the sender as a buddy entry call AddBuddy as
  // well.
  static net::hEvent Deliver(net::tEvent::eCode code, const char* pSender, const char* pClan = nullptr) {
    net::tEvent* p = net::tEvent::Create(code, Text(pSender).Get(), pClan ? Text(pClan).Get() : nullptr);
    Local()->Deliver(p);
    return net::hEvent(p);
  }
  static size_t InboxSize() {
    size_t n = 0;
    net::tEventIter it;
    for (it.Init(net::gamer); !it.Null(); it.Next()) ++n;
    return n;
  }

  // The gamer screen of the name, on top of the stack.
  Gamer* OpenGamer(const char* pName) {
    // The push has to be followed by a forced transition and a drain before the new screen can be
    // fetched as the active one. If another screen is on top, the cast gives null, which the tests
    // assert against.
    Gamer::ScreenStackPush(Text(pName));
    m_pManager->ScreenStackForceTransition();
    Drain();
    return dynamic_cast<Gamer*>(m_pManager->GetActiveScreen());
  }
  // Compares identifiers instead of texts, so icons and names in the rows do not matter.
  static std::vector<std::string> Items(Gamer* pScreen) {
    std::vector<std::string> ids;
    ScrolledMenu* pMenu = pScreen->GetListBox()->pMenu();
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i) ids.push_back(pMenu->GetItem(i)->GetIdentifier().c_str());
    return ids;
  }
  // Gives null when the entry is not offered; Press turns that into a failure.
  static BaseMenuItem* Item(Gamer* pScreen, const char* pId) {
    ScrolledMenu* pMenu = pScreen->GetListBox()->pMenu();
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i)
      if (pMenu->GetItem(i)->GetIdentifier() == pId) return pMenu->GetItem(i);
    return nullptr;
  }
  void Press(BaseMenuItem* pItem) {
    ASSERT_NE(pItem, nullptr);
    // Calls the item's handler directly, so no input or cursor position is involved.
    pItem->OnCross();
    Drain();
  }
  // One logic step: the machine, the layer, then the window's update.
  void Step(BaseEntity* pWindow) {
    UPU::Update();
    TestNow() += 100;
    net::Update();
    // The window comes last so that it sees the state the operation reached in the same step:
    // after a final answer, one Step both ends the operation and lets the window react.
    pWindow->LogicUpdate(16);
    Drain();
  }

  // The pop-up over a plain screen.
  Message* OpenMessage(const net::hEvent& event) {
    m_pManager->ScreenStackPush(new PlainDescriptor());
    m_pManager->ScreenStackForceTransition();
    Drain();
    // The active screen is the plain one pushed above, so no gamer screen takes part in the pop-up
    // tests.
    Message* p = Message::Create(m_pManager->GetActiveScreen(), event);
    Drain();
    return p;
  }
  static std::vector<std::string> Rows(Message* p) {
    std::vector<std::string> rows;
    for (uint32_t i = 0; i < p->pMenu()->CountItems(); ++i) rows.push_back(TextOf(p->pMenu()->GetItem(i)));
    return rows;
  }

  ZymPtr<GameFlow> m_pFlow;
  IGameFlow* m_pOldFlow = nullptr;
  GameLayouts m_layouts;
  // Optional, so that the replacement can begin in SetUp and end in TearDown, before the base is
  // torn down.
  std::optional<ScopedGameInterface<IMenus>> m_UseLayouts;
};

// The gamer is given a received buddy invitation and a match invitation on top of the block, so
// the test shows that the block hides the entries these would bring.
TEST_F(SocialScreensTest, ABlockedGamerOffersOnlyTheProfileAndTheUnblock) {
  Local()->GetEnemyList()->Create(Text("bad").Get());
  AddBuddy("bad", net::tBuddy::kFlag_GotBinvite);
  Deliver(net::tEvent::kCode_Binvite, "bad");
  Deliver(net::tEvent::kCode_Minvite, "bad");
  Settle();
  ZymPtr<Gamer> pScreen(OpenGamer("bad"));
  ASSERT_NE(pScreen.Get(), nullptr);
  ASSERT_NE(pScreen->GetListBox(), nullptr);
  EXPECT_EQ(Items(pScreen.Get()), (std::vector<std::string>{"Net.Opt.GlProfile", "Net.Opt.RemEnemy"}));
  // A step must not bring the hidden entries back.
  Step(pScreen.Get());
  EXPECT_EQ(Items(pScreen.Get()), (std::vector<std::string>{"Net.Opt.GlProfile", "Net.Opt.RemEnemy"}));
  // A stranger: profile, buddy invitation and block.
  ZymPtr<Gamer> pOther(OpenGamer("zed"));
  ASSERT_NE(pOther.Get(), nullptr);
  EXPECT_EQ(Items(pOther.Get()), (std::vector<std::string>{"Net.Opt.GlProfile", "Net.Opt.Binvite", "Net.Opt.GlEnemy"}));
}

TEST_F(SocialScreensTest, TheListIsRebuiltInPlaceWhenTheMachineGoesIdle) {
  AddBuddy("pal", net::tBuddy::kFlag_Accepted);
  ZymPtr<Gamer> pScreen(OpenGamer("pal"));
  ASSERT_NE(pScreen.Get(), nullptr);
  Step(pScreen.Get());
  ASSERT_EQ(Items(pScreen.Get()),
            (std::vector<std::string>{"Net.Opt.GlProfile", "Net.Opt.Bremove", "Net.Opt.GlEnemy"}));
  // The title: the gamer's icons, then the header with the screen's name.
  EXPECT_STREQ(pScreen->GetListBox()->GetTitleKey().c_str(), "<F> gamer pal");
  // The pointers are kept to compare window identity after the rebuild, not just identifiers.
  BaseMenuItem* pProfile = Item(pScreen.Get(), "Net.Opt.GlProfile");
  BaseMenuItem* pBlock = Item(pScreen.Get(), "Net.Opt.GlEnemy");
  Press(Item(pScreen.Get(), "Net.Opt.Bremove"));
  ASSERT_TRUE(UPU::IsBusy());
  EXPECT_EQ(TopAlert(), "req Bremove pal");
  // A press while the machine runs is ignored.
  Press(pBlock);
  // Had the press on the block entry been taken, a request for GlEnemy would be on top.
  EXPECT_EQ(TopAlert(), "req Bremove pal");
  Answer(1);
  // Steps until the top alert begins with "ack "; the limit of 16 keeps a stuck operation from
  // hanging the test.
  for (int i = 0; i < 16 && TopAlert().rfind("ack ", 0) != 0; ++i) Step(pScreen.Get());
  ASSERT_EQ(TopAlert(), "ack Bremove pal");
  Answer(1);
  // A single step takes the answer, ends the operation and rebuilds the list.
  Step(pScreen.Get());
  ASSERT_FALSE(UPU::IsBusy());
  // Removing the buddy swaps Bremove for Binvite in the same place, between two entries that stay.
  EXPECT_EQ(Items(pScreen.Get()),
            (std::vector<std::string>{"Net.Opt.GlProfile", "Net.Opt.Binvite", "Net.Opt.GlEnemy"}));
  // The items that stayed are the same windows.
  EXPECT_EQ(Item(pScreen.Get(), "Net.Opt.GlProfile"), pProfile);
  EXPECT_EQ(Item(pScreen.Get(), "Net.Opt.GlEnemy"), pBlock);

  // Leaving: nothing rebuilds any more.
  pScreen->GetListBox()->OnCircle();
  Drain();
  // Set on leaving the screen; the checks after it show that Populate then changes nothing.
  EXPECT_TRUE(Gamer::front_end_hack_the_umpteenth);
  // With pal a buddy again, a working rebuild would turn Binvite back into Bremove.
  AddBuddy("pal", net::tBuddy::kFlag_Accepted);
  pScreen->Populate();
  EXPECT_EQ(Items(pScreen.Get()),
            (std::vector<std::string>{"Net.Opt.GlProfile", "Net.Opt.Binvite", "Net.Opt.GlEnemy"}));
}

TEST_F(SocialScreensTest, AWaitingInvitationOpensThePopUpOnTheLastInInboxOrder) {
  // "Sue" and "SUE" are both matched to the gamer opened as "sue", so the sender's case does not
  // count.
  const net::hEvent first = Deliver(net::tEvent::kCode_Binvite, "Sue");
  const net::hEvent second = Deliver(net::tEvent::kCode_Binvite, "SUE");
  AddBuddy("sue", net::tBuddy::kFlag_GotBinvite);
  ZymPtr<Gamer> pScreen(OpenGamer("sue"));
  ASSERT_NE(pScreen.Get(), nullptr);
  // The inbox holds the newest first: the first delivered comes last.
  EXPECT_EQ(pScreen->GetBuddyInvitation().Get(), first.Get());
  BaseMenuItem* pInvite = Item(pScreen.Get(), "Net.Msg.Binvite");
  ASSERT_NE(pInvite, nullptr);
  // The row names the gamer as the screen does, "sue", not as the event's sender is written,
  // "Sue".
  EXPECT_EQ(TextOf(pInvite), "<FR> sue asks");
  // With a received invitation on the buddy entry, the invitation row stands in place of Binvite.
  // NoRebuildWhileAPopUpIsOpenThenOneAsItCloses has no such entry and gets both rows.
  EXPECT_EQ(Items(pScreen.Get()),
            (std::vector<std::string>{"Net.Opt.GlProfile", "Net.Msg.Binvite", "Net.Opt.GlEnemy"}));
  Press(pInvite);
  EXPECT_TRUE(Message::g_another_fe_workaround);
  // The pop-up hangs under the screen's root window and is found there by name.
  auto* pPopUp = dynamic_cast<Message*>(pScreen->GetRootWindow()->FindChild("UserProfileMessage"));
  ASSERT_NE(pPopUp, nullptr);
  EXPECT_EQ(pPopUp->GetEvent().Get(), first.Get());
  // Opening marks the shown event as read; the other invitation from the same gamer stays unread.
  EXPECT_TRUE(first.HasBeenRead());
  EXPECT_FALSE(second.HasBeenRead());
  // No rebuild while the pop-up is open; once it closes, the list follows.
  pPopUp->OnDelete();
  Drain();
  EXPECT_FALSE(Message::g_another_fe_workaround);
  Step(pScreen.Get());
  // The first event was deleted through the pop-up, so the remaining one moves up to be the
  // waiting invitation.
  EXPECT_EQ(pScreen->GetBuddyInvitation().Get(), second.Get());
}

TEST_F(SocialScreensTest, ABuddyInvitationListsItsMessageABlankRowAndItsTwoAnswers) {
  AddBuddy("fan", net::tBuddy::kFlag_GotBinvite);
  const net::hEvent event = Deliver(net::tEvent::kCode_Binvite, "fan");
  ZymPtr<Message> pPopUp(OpenMessage(event));
  ASSERT_NE(pPopUp.Get(), nullptr);
  // In the front end the pop-up is not shifted; NoticesOfferDeleteAndUnknownCodesNoAnswer checks
  // the in-game offset.
  EXPECT_EQ(pPopUp->RelativePosition().x, 0.0f);
  EXPECT_TRUE(event.HasBeenRead());
  EXPECT_EQ(Rows(pPopUp.Get()), (std::vector<std::string>{"<FR> fan asks", " ", "Net.Opt.Baccept", "Net.Opt.Breject"}));
  // Row 0 is the message and row 1 the blank one, so the cursor starts on the first answer, row 2.
  EXPECT_EQ(pPopUp->pMenu()->GetCursor(), 2u);

  // Accepting keeps the pop-up while the machine runs, its request
  // included, and closes it once the machine is idle.
  pPopUp->pMenu()->GetItem(2)->OnCross();
  Drain();
  EXPECT_EQ(TopAlert(), "req Baccept fan");
  // The request is still unanswered here, so the machine is busy and the pop-up has to stay.
  Step(pPopUp.Get());
  EXPECT_FALSE(pPopUp->IsClosed());
  Answer(1);
  for (int i = 0; i < 16 && TopAlert().rfind("ack ", 0) != 0; ++i) Step(pPopUp.Get());
  EXPECT_EQ(TopAlert(), "ack Baccept fan");
  EXPECT_FALSE(pPopUp->IsClosed());
  Answer(1);
  Step(pPopUp.Get());
  EXPECT_TRUE(pPopUp->IsClosed());
  // The open flag lasts as long as the pop-up does.
  EXPECT_TRUE(Message::g_another_fe_workaround);
  // Closed is not yet destroyed: the test's own reference keeps the object, and with it the flag,
  // until it is released and drained.
  pPopUp = nullptr;
  Drain();
  EXPECT_FALSE(Message::g_another_fe_workaround);
  EXPECT_EQ(InboxSize(), 0u);
}

TEST_F(SocialScreensTest, DecliningTheConfirmationAlsoClosesThePopUp) {
  const net::hEvent event = Deliver(net::tEvent::kCode_Binvite, "fan");
  ZymPtr<Message> pPopUp(OpenMessage(event));
  ASSERT_NE(pPopUp.Get(), nullptr);
  // Row 3 is the rejection, after message, blank row and acceptance.
  pPopUp->pMenu()->GetItem(3)->OnCross();
  Drain();
  EXPECT_EQ(TopAlert(), "req Breject fan");
  Step(pPopUp.Get());
  Answer(2);
  Step(pPopUp.Get());
  EXPECT_FALSE(UPU::IsBusy());
  // The pop-up follows the machine going idle, not the outcome, so No closes it as Yes does.
  EXPECT_TRUE(pPopUp->IsClosed());
  // Nothing was sent: the invitation waits.
  EXPECT_EQ(InboxSize(), 1u);
}

TEST_F(SocialScreensTest, NoticesOfferDeleteAndUnknownCodesNoAnswer) {
  // Changed before the pop-up is opened, since the expected position differs from the front end's:
  // 240 and 160 instead of x 0.
  m_pFlow->m_nState = GameFlow::kState_InGame;
  const net::hEvent notice = Deliver(net::tEvent::kCode_Baccept, "pal");
  ZymPtr<Message> pPopUp(OpenMessage(notice));
  ASSERT_NE(pPopUp.Get(), nullptr);
  EXPECT_EQ(pPopUp->RelativePosition().x, 240.0f);
  EXPECT_EQ(pPopUp->RelativePosition().y, 160.0f);
  EXPECT_EQ(Rows(pPopUp.Get()), (std::vector<std::string>{"pal accepted", " ", "Net.Msg.Delete"}));
  // Delete runs no operation: the pop-up closes and the event goes without an alert or a step.
  pPopUp->pMenu()->GetItem(2)->OnCross();
  Drain();
  EXPECT_TRUE(pPopUp->IsClosed());
  EXPECT_EQ(InboxSize(), 0u);

  // A cast is needed because 99 stands for a code the pop-up has no message for. It must still
  // open, with an empty message and no answers.
  const net::hEvent odd = Deliver((net::tEvent::eCode)99, "pal");
  ZymPtr<Message> pOdd(OpenMessage(odd));
  ASSERT_NE(pOdd.Get(), nullptr);
  EXPECT_EQ(Rows(pOdd.Get()), (std::vector<std::string>{"", " "}));
  pOdd->OnCircle();
  Drain();
  EXPECT_TRUE(pOdd->IsClosed());
  // Backing out deletes nothing, so the odd event remains after the notice before it was removed.
  EXPECT_EQ(InboxSize(), 1u);
}

TEST_F(SocialScreensTest, APopUpOpenedWhileTheMachineIsBusyClosesWhenItIsIdle) {
  // Left at its request, which keeps the machine busy while the pop-up opens.
  UPU::Block(Text("zed"));
  const net::hEvent event = Deliver(net::tEvent::kCode_Binvite, "fan");
  ZymPtr<Message> pPopUp(OpenMessage(event));
  ASSERT_NE(pPopUp.Get(), nullptr);
  // An answer while the machine runs is ignored.
  pPopUp->pMenu()->GetItem(2)->OnCross();
  Drain();
  // Had the answer been taken, a Baccept request would be on top instead.
  EXPECT_EQ(TopAlert(), "req GlEnemy zed");
  Step(pPopUp.Get());
  EXPECT_FALSE(pPopUp->IsClosed());
  Answer(2);
  Step(pPopUp.Get());
  // It closes with the other operation, although its own answer had no effect; the invitation
  // therefore stays in the inbox.
  EXPECT_TRUE(pPopUp->IsClosed());
  EXPECT_EQ(InboxSize(), 1u);
}

}  // namespace
}  // namespace screens
}  // namespace socialtest

namespace socialtest {
namespace screens {
namespace {

// The match details pop-up as the online area reports it.
class DetailsHooks : public OnlineFrontEndFallback {
 public:
  // Returns a switch the test flips, so the details pop-up itself need not exist.
  bool IsMatchDetailsOpen() override { return m_bOpen; }
  bool m_bOpen = false;
};

TEST_F(SocialScreensTest, AMatchInvitationWhoseMatchIsNotFoundEndsInTheErrorAndLeavesTheInbox) {
  const net::hEvent event = Deliver(net::tEvent::kCode_Minvite, "pal");
  ZymPtr<Message> pPopUp(OpenMessage(event));
  ASSERT_NE(pPopUp.Get(), nullptr);
  // For a match invitation the search begins as the pop-up opens, without a press.
  EXPECT_TRUE(pPopUp->IsSearching());
  // The search alerts belong to the pop-up and carry its own identifier, unlike the operations'
  // "upu".
  EXPECT_EQ(TopIdentifier(), "upms");
  EXPECT_EQ(TopAlert(), "WiFi.Pen.MatchDetails");
  for (int i = 0; i < 16 && pPopUp->IsSearching(); ++i) Step(pPopUp.Get());
  EXPECT_FALSE(pPopUp->GetMatch().IsValid());
  EXPECT_FALSE(net::finder.IsValid());
  EXPECT_EQ(TopAlert(), "WiFi.Err.MatchDetails");
  // One alert in total: the error has taken the place of the pending notice instead of covering
  // it.
  EXPECT_EQ(AlertCount(), 1);
  Step(pPopUp.Get());
  // The pop-up waits for the error to be answered before it closes.
  EXPECT_FALSE(pPopUp->IsClosed());
  Answer(2);
  Step(pPopUp.Get());
  EXPECT_TRUE(pPopUp->IsClosed());
  EXPECT_EQ(AlertCount(), 0);
  // With no match to join, the invitation is deleted, unlike one that is merely declined at the
  // request.
  EXPECT_EQ(InboxSize(), 0u);
}

TEST_F(SocialScreensTest, ThePopUpHidesWhileTheMatchDetailsAreOpen) {
  DetailsHooks hooks;
  // Declared after the hooks and before the pop-up, so the pop-up reference is released first and
  // the hooks outlive their registration.
  ScopedGameInterface<IOnlineFrontEnd> useHooks(g_OnlineFrontEnd, &hooks);
  ZymPtr<Message> pPopUp(OpenMessage(Deliver(net::tEvent::kCode_Cleft, "pal", "owls")));
  ASSERT_NE(pPopUp.Get(), nullptr);
  Step(pPopUp.Get());
  EXPECT_TRUE(pPopUp->IsVisible());
  hooks.m_bOpen = true;
  // Visibility is brought up to date in the pop-up's update, so each flip of the switch needs a
  // step before it can be checked.
  Step(pPopUp.Get());
  EXPECT_FALSE(pPopUp->IsVisible());
  hooks.m_bOpen = false;
  Step(pPopUp.Get());
  EXPECT_TRUE(pPopUp->IsVisible());
}

TEST_F(SocialScreensTest, NoRebuildWhileAPopUpIsOpenThenOneAsItCloses) {
  Deliver(net::tEvent::kCode_Binvite, "sue");
  ZymPtr<Gamer> pScreen(OpenGamer("sue"));
  ASSERT_NE(pScreen.Get(), nullptr);
  Step(pScreen.Get());
  // No buddy entry exists for sue, so the option to invite and her waiting invitation are both
  // listed.
  const std::vector<std::string> before{"Net.Opt.GlProfile", "Net.Opt.Binvite", "Net.Msg.Binvite", "Net.Opt.GlEnemy"};
  ASSERT_EQ(Items(pScreen.Get()), before);
  Press(Item(pScreen.Get(), "Net.Msg.Binvite"));
  auto* pPopUp = dynamic_cast<Message*>(pScreen->GetRootWindow()->FindChild("UserProfileMessage"));
  ASSERT_NE(pPopUp, nullptr);
  // The gamer is blocked meanwhile and the local gamer's data change: the
  // list waits for the pop-up.
  Local()->GetEnemyList()->Create(Text("sue").Get());
  Settle();
  const uint32_t revision = net::gamer.GetRevision();
  // Used to raise the local gamer's revision. The assertion after it makes sure there is a change
  // the screen could react to, so an unchanged list is due to the open pop-up.
  Local()->HandleMessage(nullptr);
  ASSERT_NE(net::gamer.GetRevision(), revision);
  Step(pScreen.Get());
  EXPECT_EQ(Items(pScreen.Get()), before);
  pPopUp->OnCancel();
  Drain();
  Step(pScreen.Get());
  // The block made in the meantime shows up now, and the invitation row is gone with it.
  EXPECT_EQ(Items(pScreen.Get()), (std::vector<std::string>{"Net.Opt.GlProfile", "Net.Opt.RemEnemy"}));
}

}  // namespace
}  // namespace screens
}  // namespace socialtest
