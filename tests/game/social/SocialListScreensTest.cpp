// The social list screens over the network layer's test seam, the front
// end and the layouts of data/text: the buddy list's empty rows, blank
// rows and add item, its cursor after a shorter rebuild, the 97th entry
// that is listed but cannot be chosen, the add item disabled outside the
// front end, the leaving flag, the blocked and met-gamer lists, the inbox
// row identifiers, the crowd shells' result slots, and the clan view and
// owner choice over members of every level. A chosen entry opens the gamer
// actions screen for that name, an inbox row the event pop-up (the inbox
// holding its rebuilds while it is open), and the add items start the
// social machine's invitation or block, which reaches the network layer.
#include <algorithm>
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
#include "data/GamerData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "game/base/ScopedGameInterface.h"
#include "net/hClan.h"
#include "net/tBuddy.h"
#include "net/tBuddyList.h"
#include "net/tClan.h"
#include "net/tClanList.h"
#include "net/tCrony.h"
#include "net/tCronyIter.h"
#include "net/tEnemyList.h"
#include "net/tEvent.h"
#include "net/tGamer.h"
#include "online/UserProfileClanScreen.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"
#include "profile/UserProfileMan.h"
#include "social/UserProfileBuddyListScreen.h"
#include "social/UserProfileClanOwnerSelectScreen.h"
#include "social/UserProfileClanViewScreen.h"
#include "social/UserProfileCrowdListScreen.h"
#include "social/UserProfileCrowdScreen.h"
#include "social/UserProfileEnemyListScreen.h"
#include "social/UserProfileGamerListScreen.h"
#include "social/UserProfileGamerScreen.h"
#include "social/UserProfileMessageListScreen.h"
#include "social/UserProfileMessageScreen.h"
#include "social/UserProfileUtils.h"
#include "tasks/TaskMan.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/ListBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/api/MenusFallback.h"

namespace socialtest {
namespace {

using List = UserProfileListScreen;

// Layouts from data/text by their file id.
class ListLayouts : public MenusFallback {
 public:
  // The file id indexes kTxtFilenames. A negative id, one past the table or one with no name
  // returns false before a path is built; the range tests must come before the table read, and the
  // sign test before the cast to unsigned, which would turn -1 into a huge index.
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    if (file < 0 || uint32_t(file) >= kNumTxtFiles || !kTxtFilenames[file]) return false;
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + kTxtFilenames[file], std::ios::binary);
    if (!in) return false;
    // Binary mode and the stream iterators keep every byte, blanks and line ends included, so the
    // length given to the parser is the file's own. The string lives until ParseBuffer has
    // returned.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a screen there is no root window to hang the layout under, so the parser gets null
    // for both.
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, "Layout");
  }
};

// One row as the test reads it.
struct Row {
  // Identifier and text are copied into strings, so rows read earlier stay valid when a rebuild
  // replaces the menu's items.
  std::string m_id;
  // Whatever GetTextKey returns: a key such as Net.Txt.Empty for fixed rows, or the finished text
  // such as "<C> Rex" for a gamer's row.
  std::string m_text;
  bool m_bEnabled;
  bool m_bNavigable;
};

// Runs each list screen on a real screen stack with a signed-in gamer "Rex". Tests change the
// network layer's lists through the Add helpers, push a screen, read its menu back as rows and
// call its callbacks directly. Several pieces of state are global (the layouts, the flow, the
// social machine, the chosen owner), so TearDown has to undo what SetUp registers.
class SocialListTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    // A failed ASSERT in a called function returns from that function only. Without this test the
    // rest of SetUp would go on with a fixture that was not built.
    if (HasFatalFailure()) return;
    LoadTexts(ListTexts());
    SignInLocal("Rex");
    if (HasFatalFailure()) return;
    // The social machine is static, so a request left by an earlier test would keep it busy and
    // hold back the rebuilds this test waits for. TearDown resets it as well.
    UserProfileUtils::Reset();
    m_UseLayouts.emplace(g_Menus, &m_Layouts);
    // The game's flow in the front end, served to the areas below as the
    // program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    // The front end is the starting state for the tests here, since it is where the add items can
    // be chosen. Tests for other places write m_nState themselves before they push a screen.
    m_pFlow->m_nState = GameFlow::kState_Frontend;
    m_pOldFlow = g_Flow.Register(&GameFlowService::Instance());
    UserProfileMan::Init();
  }
  void TearDown() override {
    // The screens go first, while the layouts, the flow and the profile they may use are still
    // registered.
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
    // Closing a window takes both a queued callback and a task tree update, and one can bring
    // about the other. Four rounds of both let pop-ups that a test left open or half closed come
    // to their end.
    for (int i = 0; i < 4; ++i) {
      m_pTaskMan->LogicUpdate(0);
      Drain();
    }
    // The chosen owner is a static handle. It is released while the network layer still stands,
    // and so that the next test does not start with this test's choice.
    UserProfileClanOwnerSelectScreen::g_crony.Done();
    if (UserProfileMan::GetCurrent()) UserProfileMan::Kill();
    UserProfileUtils::Reset();
    // The earlier flow goes back before m_pFlow is released at the end, so the registered service
    // does not outlast the flow object made for it.
    g_Flow.Register(m_pOldFlow);
    m_UseLayouts.reset();
    SocialFixture::TearDown();
    m_pFlow = nullptr;
  }

  // The texts keep placeholders such as %GAMER% and %CLAN%, so a test that compares the shown text
  // also checks that the right name was filled in.
  static std::vector<std::pair<std::string, std::string>> ListTexts() {
    std::vector<std::pair<std::string, std::string>> texts = Texts();
    texts.insert(texts.end(), {{"Net.Hdr.BuddyList", "Buddies of %PROFILE%"},
                               {"Net.Hdr.EnemyList", "Blocked by %PROFILE%"},
                               {"Net.Opt.ClanA", "My clan"},
                               {"Net.Opt.ClanB", "Members of %CLAN%"},
                               {"Text.NIMessage", "<N>"},
                               {"Net.Msg.Binvite", "%GAMER% asks"},
                               {"Net.Msg.Cinvite", "%GAMER% invites to %CLAN%"}});
    // Two codes with four kinds give eight keys. Net.Req.Binvite becomes "Req Binvite [%GAMER%]",
    // shown as "Req Binvite [zed]" for zed. AnswerYesUntilIdle recognises the closing alert by the
    // kind at the front, so that prefix must stay.
    for (const char* pCode : {"Binvite", "GlEnemy"}) {
      const std::string code = pCode;
      for (const char* pKind : {"Req", "Pen", "Ack", "Err"})
        texts.push_back({std::string("Net.") + pKind + "." + code, std::string(pKind) + " " + code + " [%GAMER%]"});
    }
    return texts;
  }

  static net::tGamer* Local() { return net::gamer.Get(); }
  // Four updates let the layer take in a change before a screen is built from it. The test clock
  // does not move here, unlike in MachineStep.
  static void Settle() {
    for (int i = 0; i < 4; ++i) net::Update();
  }
  // With the default flags the entry is a buddy that gets a row. An entry without kFlag_Accepted
  // can count as a received invitation, which the buddy list leaves out.
  static net::tBuddy* AddBuddy(const std::string& name, uint32_t flags = net::tBuddy::kFlag_Accepted) {
    net::tBuddy* p = Local()->GetBuddyList()->Create(Text(name.c_str()).Get(), flags);
    Settle();
    return p;
  }
  // The clan starts without members, not even the local gamer. A test that needs Rex in it adds
  // him with AddMember.
  static net::tClan* AddClan(const char* pName) {
    net::tClan* p = Local()->GetClanList()->Create(Text(pName).Get(), 0);
    Settle();
    return p;
  }
  static net::tCrony* AddMember(net::tClan* pClan, const std::string& name, net::tCrony::eMembership level) {
    // An invited member carries the sent-invitation flag in place of the accepted one, which is
    // why its row shows "<CS>" where full members show "<C>".
    const uint32_t flags =
        level == net::tCrony::kMembership_Invited ? net::tCrony::kFlag_SentCinvite : net::tCrony::kFlag_Accepted;
    // Each member gets a fresh id from the counter. The hand-over test finds the new owner by id,
    // so two members with the same id would make its check worthless.
    net::tCrony* p = net::tCrony::Create(Text(name.c_str()).Get(), level, flags, ++s_id, 1);
    pClan->Insert(p);
    p->Open();
    Settle();
    return p;
  }

  // Pushes a screen of the class (the family has no push of its own).
  template <class T>
  T* Push(const char* pName) {
    // The push puts the entry on the stack, and the forced transition makes the screen. The cast
    // gives null when another class became active, so callers assert the result before they use
    // it.
    BaseScreen::ScreenStackPushT(ClsInfo<T>(), pName);
    m_pManager->ScreenStackForceTransition();
    return dynamic_cast<T*>(m_pManager->GetActiveScreen());
  }
  // A missing screen or menu gives no rows, which then fails the caller's size check. Items of
  // other classes are skipped, so a position here equals the menu's index only while the items
  // before it are text items.
  static std::vector<Row> Rows(const UserProfileListScreen* pScreen) {
    std::vector<Row> rows;
    ScrolledMenu* pMenu = pScreen ? pScreen->GetMenu() : nullptr;
    if (!pMenu) return rows;
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
      auto* p = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
      if (!p) continue;
      rows.push_back({p->GetIdentifier().c_str(), p->GetTextKey().c_str(), p->IsEnabled(), p->IsNavigable()});
    }
    return rows;
  }
  // Takes the identifier from the screens' own RowId, so the tests follow its coding: index 0 is a
  // blank (0x20), index 1 is "!", and so on.
  static std::string Id(uint32_t index) { return List::RowId(index).c_str(); }

  // The name the gamer actions screen on top of the stack shows, once the
  // front end has made it; empty when the top is another screen.
  std::string OpenedGamer() {
    const int32_t top = m_pManager->GetStackSize() - 1;
    // The entry's name is checked before the transition is forced, so asking about a stack whose
    // top is another screen changes nothing. An empty stack gives top -1 and ends here too.
    if (top < 0 || std::string(m_pManager->GetStackEntry(top)->GetName()) != "Gamer Profile") return "";
    m_pManager->ScreenStackForceTransition();
    auto* p = dynamic_cast<UserProfileGamerScreen*>(m_pManager->GetActiveScreen());
    return p && p->GetName().GetText() ? p->GetName().GetText() : "";
  }
  // Leaves the top screen: the front end makes the one below again.
  template <class T>
  T* Back() {
    m_pManager->ScreenStackPop();
    m_pManager->ScreenStackForceTransition();
    return dynamic_cast<T*>(m_pManager->GetActiveScreen());
  }
  // The event pop-up open over the screen, or null.
  static UserProfileMessageScreen* EventPopUp(BaseScreen* pScreen) {
    // The event pop-up is a child window of the list's root, not an entry of the screen stack, so
    // it is found by its identifier and the list stays the active screen.
    BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
    return pRoot ? dynamic_cast<UserProfileMessageScreen*>(pRoot->FindChild("UserProfileMessage")) : nullptr;
  }
  // Steps the social machine and the network layer once.
  static void MachineStep() {
    // The machine runs before the layer, so an answer given before the step is read first and a
    // request it starts can reach the layer in the same step. The clock moves 100 ms in between.
    UserProfileUtils::Update();
    TestNow() += 100;
    net::Update();
  }
  // Answers Yes to the request, then steps until the machine shows its
  // closing alert (answered too) and is idle; the closing alert's text.
  static std::string AnswerYesUntilIdle() {
    Answer(1);
    std::string last;
    // The limit of 64 steps, 6.4 seconds of test time, keeps a machine that never becomes idle
    // from hanging the run. If no closing alert came by then, the text returned is empty and the
    // caller's comparison fails.
    for (int i = 0; i < 64 && UserProfileUtils::IsBusy(); ++i) {
      MachineStep();
      const std::string top = TopAlert();
      // Pending alerts are left alone. An error closes the chain just as a success does, and its
      // text is returned, so a failed request shows up in the test's message instead of as a
      // timeout.
      if (top.rfind("Ack ", 0) == 0 || top.rfind("Err ", 0) == 0) {
        last = top;
        Answer(1);
      }
    }
    return last;
  }

  // Counted up before use, so the first member gets 501 and no member gets 0. The clan tests rely
  // on that: they read 0 as "no such member" and as "no new owner". Being static, it runs on from
  // test to test.
  static inline uint64_t s_id = 500;
  // Declared before m_UseLayouts, so it is destroyed after it and the registration never points to
  // a layouts object that is gone.
  ListLayouts m_Layouts;
  std::optional<ScopedGameInterface<IMenus>> m_UseLayouts;
  ZymPtr<GameFlow> m_pFlow;
  IGameFlow* m_pOldFlow = nullptr;
};

TEST_F(SocialListTest, AnEmptyBuddyListShowsTheEmptyRowEightBlanksAndTheAddItem) {
  auto* pList = Push<UserProfileBuddyListScreen>("Buddy List");
  ASSERT_NE(pList, nullptr);
  ASSERT_NE(pList->GetListBox(), nullptr);
  const std::vector<Row> rows = Rows(pList);
  // Entries are filled up to nine rows and the add item follows. With no buddies that is the empty
  // row, eight blanks and the add item, ten in all.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0].m_text, "Net.Txt.Empty");
  EXPECT_FALSE(rows[0].m_bEnabled);
  for (uint32_t i = 1; i <= 8; ++i) {
    EXPECT_EQ(rows[i].m_text, "") << i;
    EXPECT_FALSE(rows[i].m_bNavigable) << i;
  }
  EXPECT_EQ(rows[9].m_text, "Net.Opt.NewBuddy");
  EXPECT_TRUE(rows[9].m_bEnabled);
  EXPECT_EQ(pList->GetMenu()->GetCursor(), 0u);
  EXPECT_EQ(pList->GetCount(), 0u);
}

TEST_F(SocialListTest, TheAddItemIsPresentEverywhereButChoosableOnlyInTheFrontEnd) {
  struct Case {
    uint32_t m_state;
    bool m_bEnabled;
  };
  for (const Case& c : {Case{3, true}, Case{5, false}, Case{0, false}}) {
    // The state is set before the push because the rows are read straight after the screen is
    // made, with no logic step that could rebuild them.
    m_pFlow->m_nState = c.m_state;
    auto* pBuddies = Push<UserProfileBuddyListScreen>("Buddy List");
    ASSERT_NE(pBuddies, nullptr);
    std::vector<Row> rows = Rows(pBuddies);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().m_text, "Net.Opt.NewBuddy");
    EXPECT_EQ(rows.back().m_bEnabled, c.m_bEnabled) << c.m_state;
    auto* pEnemies = Push<UserProfileEnemyListScreen>("Enemy List");
    ASSERT_NE(pEnemies, nullptr);
    rows = Rows(pEnemies);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().m_text, "Net.Opt.NewEnemy");
    EXPECT_EQ(rows.back().m_bEnabled, c.m_bEnabled) << c.m_state;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

TEST_F(SocialListTest, AShorterRebuildPutsTheCursorOnTheLastBuddyAndSkipsReceivedInvitations) {
  // Twenty-five buddies, cursor on 20. The even indices 0 to 24, thirteen of them, lose their
  // accepted flag, which leaves twelve rows. Index 20 is now past the end, so the cursor goes to
  // 11, the last buddy, and not to the add item at 12.
  std::vector<net::tBuddy*> buddies;
  for (int i = 0; i < 25; ++i) buddies.push_back(AddBuddy("pal" + std::to_string(i)));
  auto* pList = Push<UserProfileBuddyListScreen>("Buddy List");
  ASSERT_NE(pList, nullptr);
  ASSERT_EQ(pList->GetCount(), 25u);
  pList->GetMenu()->SetCursor(20);
  ASSERT_EQ(pList->GetMenu()->GetCursor(), 20u);
  // Thirteen entries become invitations received from those gamers: they
  // are answered from the inbox and get no row.
  for (int i = 0; i < 13; ++i) buddies[2 * i]->SetStates(buddies[2 * i]->GetStates() & ~net::tBuddy::kFlag_Accepted);
  // The rebuild is called directly, so the test does not depend on whether a change of states
  // raises the revision that LogicUpdate looks at.
  pList->Populate();
  EXPECT_EQ(pList->GetCount(), 12u);
  EXPECT_EQ(pList->GetMenu()->GetCursor(), 11u);
  // The entries array keeps one slot per entry, the unlisted ones empty at
  // its end; the rows name the listed buddies in the list's order.
  ASSERT_EQ(pList->GetEntries().size(), 25u);
  EXPECT_FALSE(pList->GetEntries()[12].IsValid());
  const std::vector<Row> rows = Rows(pList);
  // Twelve buddies are more than the nine rows the list fills up to, so no blank comes between
  // them and the add item: 12 + 1.
  ASSERT_EQ(rows.size(), 13u);
  for (uint32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(rows[i].m_id, Id(i));
    const std::string name = pList->GetEntries()[i].GetName().GetText();
    // The parentheses join the blank and the name into a std::string first; the icons are a plain
    // character pointer, to which another one could not be added.
    EXPECT_EQ(rows[i].m_text, UserProfileUtils::GetIcons(pList->GetEntries()[i].GetName()).c_str() + (" " + name));
    EXPECT_EQ(name.find("pal"), 0u);
  }
  // A cursor inside the shorter list stays where it was.
  pList->GetMenu()->SetCursor(4);
  pList->Populate();
  EXPECT_EQ(pList->GetMenu()->GetCursor(), 4u);
}

TEST_F(SocialListTest, TheNinetySeventhBuddyIsListedButCannotBeChosen) {
  // Row identifiers are single characters from 0x20 on. Index 95 gets 0x7F, the last that reads
  // back; index 96 would need 0x80, which reads as no entry. So 97 buddies are the smallest list
  // with a row that cannot be chosen.
  for (int i = 0; i < 97; ++i) AddBuddy("b" + std::to_string(i));
  auto* pList = Push<UserProfileBuddyListScreen>("Buddy List");
  ASSERT_NE(pList, nullptr);
  ASSERT_EQ(pList->GetCount(), 97u);
  const std::vector<Row> rows = Rows(pList);
  ASSERT_EQ(rows.size(), 98u);
  const std::string last = pList->GetEntries()[96].GetName().GetText();
  // Only the name is looked for, since the row also has the gamer's icons in front of it.
  EXPECT_NE(rows[96].m_text.find(last), std::string::npos);
  EXPECT_TRUE(rows[96].m_bNavigable);
  // Its identifier reads back as no entry: nothing opens.
  EXPECT_EQ(List::IndexOf(rows[96].m_id.c_str(), 97), -1);
  const int32_t depth = m_pManager->GetStackSize();
  pList->OnBuddy(rows[96].m_id.c_str());
  EXPECT_EQ(m_pManager->GetStackSize(), depth);
  EXPECT_EQ(m_pManager->GetActiveScreen(), pList);
  EXPECT_FALSE(UserProfileBuddyListScreen::front_end_hack_the_umpteenth);
  // The 96th opens the gamer actions for its buddy and marks the screen as
  // leaving. The push covers the list, which may be freed: it is held.
  ZymPtr<UserProfileBuddyListScreen> pHeld(pList);
  const std::string name = pList->GetEntries()[95].GetName().GetText();
  pList->OnBuddy(rows[95].m_id.c_str());
  EXPECT_TRUE(UserProfileBuddyListScreen::front_end_hack_the_umpteenth);
  // The stack is deeper as soon as the callback returns, while the gamer screen itself is made
  // later, by the transition OpenedGamer forces.
  EXPECT_EQ(m_pManager->GetStackSize(), depth + 1);
  EXPECT_EQ(OpenedGamer(), name);
}

TEST_F(SocialListTest, RowIdentifiersReadBackOnlyInsideTheListedEntries) {
  struct Case {
    std::string m_id;
    uint32_t m_count;
    int32_t m_index;
  };
  // The index is the character less 0x20 and must lie below the count: "q" is 0x71, so 81 in a
  // list of 96, while "!" is 1 and reads as none in a list of one. Characters from 0x80 on are
  // refused even when the count of 200 would allow the index.
  const Case cases[] = {
      {" ", 1, 0},   {"!", 1, -1},     {"!", 2, 1},       {"\x1f", 40, -1},  {"", 5, -1},
      {"q", 96, 81}, {"\x7f", 96, 95}, {"\x80", 200, -1}, {"\xff", 200, -1},
  };
  // For the empty identifier m_id[0] is the string's closing zero, which std::string allows to be
  // read, so the message works for that case as well.
  for (const Case& c : cases) EXPECT_EQ(List::IndexOf(c.m_id.c_str(), c.m_count), c.m_index) << int(c.m_id[0]);
  EXPECT_EQ(List::IndexOf(nullptr, 5), -1);
  // Each choosable index makes the identifier that reads back as itself;
  // every later one reads back as none.
  for (uint32_t i = 0; i < 300; ++i) {
    const int32_t expected = i < 96 ? int32_t(i) : -1;
    EXPECT_EQ(List::IndexOf(List::RowId(i).c_str(), 300), expected) << i;
  }
}

TEST_F(SocialListTest, ALeavingListDoesNotRebuildAndANewScreenClearsTheFlag) {
  AddBuddy("pal");
  auto* pList = Push<UserProfileBuddyListScreen>("Buddy List");
  ASSERT_NE(pList, nullptr);
  ASSERT_EQ(pList->GetCount(), 1u);
  ZymPtr<UserProfileBuddyListScreen> pHeld(pList);
  pList->OnBuddy(Id(0).c_str());
  // The flag belongs to the class, not to the screen, so it survives the screen that set it. That
  // is why the test goes on to check that a newly made screen clears it.
  ASSERT_TRUE(UserProfileBuddyListScreen::front_end_hack_the_umpteenth);
  // A revision change during the pan: no rebuild.
  AddBuddy("late");
  pList->LogicUpdate(16);
  // The layer's list now holds two buddies, but the leaving screen still shows the one it was
  // built with.
  EXPECT_EQ(pList->GetCount(), 1u);
  // The front end makes the screen again when the stack returns to it.
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  auto* pAgain = Push<UserProfileBuddyListScreen>("Buddy List");
  ASSERT_NE(pAgain, nullptr);
  EXPECT_FALSE(UserProfileBuddyListScreen::front_end_hack_the_umpteenth);
  // The new screen reads the list afresh and finds both "pal" and "late".
  EXPECT_EQ(pAgain->GetCount(), 2u);
  // Without the flag, a revision change rebuilds.
  AddBuddy("later");
  pAgain->LogicUpdate(16);
  EXPECT_EQ(pAgain->GetCount(), 3u);
}

TEST_F(SocialListTest, TheAddItemsHandTheEnteredNameToTheSocialMachine) {
  auto* pBuddies = Push<UserProfileBuddyListScreen>("Buddy List");
  ASSERT_NE(pBuddies, nullptr);
  pBuddies->OnNewBuddy();
  // The list is no longer idle from the moment the name entry starts. Its next logic step takes
  // the entered name and starts the social machine.
  EXPECT_FALSE(pBuddies->IsIdle());
  // This platform's text service confirms an empty text at once: the
  // machine asks about inviting that name, and the list waits for it.
  pBuddies->LogicUpdate(16);
  EXPECT_TRUE(UserProfileUtils::IsBusy());
  EXPECT_EQ(TopIdentifier(), "upu");
  EXPECT_EQ(TopAlert(), "Req Binvite []");
  // A further step while the question is still open must neither start a second request nor let
  // the list become idle.
  pBuddies->LogicUpdate(16);
  EXPECT_FALSE(pBuddies->IsIdle());
  // No sends nothing; the list rebuilds once the machine is idle.
  Answer(2);
  // The answer alone changes nothing; the machine reads it in its next step. The list notices the
  // idle machine only in its own LogicUpdate after that, so the order of the two matters.
  MachineStep();
  EXPECT_FALSE(UserProfileUtils::IsBusy());
  EXPECT_EQ(Local()->GetBuddyList()->GetHead(), nullptr);
  pBuddies->LogicUpdate(16);
  EXPECT_TRUE(pBuddies->IsIdle());
  auto* pEnemies = Push<UserProfileEnemyListScreen>("Enemy List");
  ASSERT_NE(pEnemies, nullptr);
  pEnemies->OnNewEnemy();
  pEnemies->LogicUpdate(16);
  EXPECT_TRUE(UserProfileUtils::IsBusy());
  EXPECT_EQ(TopIdentifier(), "upu");
  EXPECT_EQ(TopAlert(), "Req GlEnemy []");
  pEnemies->LogicUpdate(16);
  EXPECT_FALSE(pEnemies->IsIdle());
  Answer(2);
  MachineStep();
  EXPECT_FALSE(UserProfileUtils::IsBusy());
  pEnemies->LogicUpdate(16);
  EXPECT_TRUE(pEnemies->IsIdle());
}

TEST_F(SocialListTest, TheBuddyInvitationAndBlockRunThroughTheSocialMachineToTheNetworkLayer) {
  auto* pBuddies = Push<UserProfileBuddyListScreen>("Buddy List");
  ASSERT_NE(pBuddies, nullptr);
  ASSERT_EQ(pBuddies->GetCount(), 0u);
  // The name is handed over directly, since the text service here can only deliver an empty one.
  // The chain from the request on is the same that the add item starts.
  List::StartBuddyInvitation(Text("zed"));
  EXPECT_TRUE(UserProfileUtils::IsBusy());
  EXPECT_EQ(TopIdentifier(), "upu");
  EXPECT_EQ(TopAlert(), "Req Binvite [zed]");
  EXPECT_EQ(AnswerYesUntilIdle(), "Ack Binvite [zed]");
  Settle();
  // The invitation went out: the buddy list holds the sent invitation.
  pBuddies->LogicUpdate(16);
  ASSERT_EQ(pBuddies->GetCount(), 1u);
  EXPECT_TRUE(pBuddies->GetEntries()[0].IsSendBinvite());
  EXPECT_EQ(std::string(pBuddies->GetEntries()[0].GetName().GetText()), "zed");
  auto* pEnemies = Push<UserProfileEnemyListScreen>("Enemy List");
  ASSERT_NE(pEnemies, nullptr);
  ASSERT_EQ(pEnemies->GetCount(), 0u);
  // The block is asked for the gamer who was just invited, so it runs with an entry for that name
  // already in the buddy list.
  List::StartBlock(Text("zed"));
  EXPECT_TRUE(UserProfileUtils::IsBusy());
  EXPECT_EQ(TopIdentifier(), "upu");
  EXPECT_EQ(TopAlert(), "Req GlEnemy [zed]");
  EXPECT_EQ(AnswerYesUntilIdle(), "Ack GlEnemy [zed]");
  Settle();
  EXPECT_TRUE(net::gamer.HasBlocked(Text("zed")));
  pEnemies->LogicUpdate(16);
  ASSERT_EQ(pEnemies->GetCount(), 1u);
  EXPECT_EQ(std::string(pEnemies->GetEntries()[0].GetName().GetText()), "zed");
}

TEST_F(SocialListTest, TheBlockedListNamesItsEntriesAndFollowsItsOwnRevision) {
  Local()->GetEnemyList()->Create(Text("grump").Get());
  Settle();
  auto* pList = Push<UserProfileEnemyListScreen>("Enemy List");
  ASSERT_NE(pList, nullptr);
  std::vector<Row> rows = Rows(pList);
  // One blocked gamer and eight blanks fill the nine rows, and the add item makes ten.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0].m_text, "grump");
  EXPECT_EQ(rows[0].m_id, Id(0));
  EXPECT_EQ(std::string(pList->GetListBox()->GetTitleKey().c_str()), "Blocked by Rex");
  Local()->GetEnemyList()->Create(Text("bore").Get());
  Settle();
  pList->LogicUpdate(16);
  EXPECT_EQ(pList->GetCount(), 2u);
  ZymPtr<UserProfileEnemyListScreen> pHeld(pList);
  // The name is read from the entry instead of being written out, because the test does not rely
  // on whether a new entry goes to the front or the end.
  const std::string name = pList->GetEntries()[1].GetName().GetText();
  pList->OnEnemy(Id(1).c_str());
  EXPECT_TRUE(UserProfileEnemyListScreen::front_end_hack_the_umpteenth);
  EXPECT_EQ(OpenedGamer(), name);
}

TEST_F(SocialListTest, TheGamerListOpensTheActionsUnderTheEntrysOwnLetters) {
  // The profile's spelling differs from the network lists in case only: "PAL" against the buddy
  // "pal", "Grump" against the blocked "grUMP". The match ignores case and the actions open under
  // the network entry's spelling. "stranger" is in neither list and keeps its own.
  for (const char* pName : {"PAL", "Grump", "stranger"}) {
    ZymPtr<GamerData> p(ZymCreate<GamerData>());
    p->SetName(pName);
    UserProfileMan::InsertGamer(p.Get());
  }
  AddBuddy("pal");
  Local()->GetEnemyList()->Create(Text("grUMP").Get());
  Settle();
  auto* pList = Push<UserProfileGamerListScreen>("Gamer List");
  ASSERT_NE(pList, nullptr);
  ASSERT_EQ(pList->GetCount(), 3u);
  const std::vector<Row> rows = Rows(pList);
  // Three gamers and six blanks: this list fills nine rows but has no add item after them.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[2].m_text, "stranger");
  struct Case {
    uint32_t m_row;
    const char* m_pOpened;
  };
  for (const Case& c : {Case{0, "pal"}, Case{1, "grUMP"}, Case{2, "stranger"}}) {
    ZymPtr<UserProfileGamerListScreen> pHeld(pList);
    pList->OnGamer(Id(c.m_row).c_str());
    EXPECT_EQ(OpenedGamer(), c.m_pOpened);
    // Going back makes a new list screen, so the pointer is taken again for the next case; the old
    // object lives only as long as pHeld.
    pList = Back<UserProfileGamerListScreen>();
    ASSERT_NE(pList, nullptr);
  }
}

TEST_F(SocialListTest, APressedRowOpensTheGamerActionsThroughTheFrontEndsQueue) {
  AddBuddy("pal");
  Local()->GetEnemyList()->Create(Text("grump").Get());
  Settle();
  struct Case {
    const char* m_pList;
    const char* m_pOpened;
  };
  for (const Case& c : {Case{"Buddy List", "pal"}, Case{"Enemy List", "grump"}}) {
    // The two pushes return different pointer types. The cast on one of them gives the conditional
    // the common base class as its type.
    UserProfileListScreen* pList =
        std::string(c.m_pList) == "Buddy List"
            ? static_cast<UserProfileListScreen*>(Push<UserProfileBuddyListScreen>(c.m_pList))
            : Push<UserProfileEnemyListScreen>(c.m_pList);
    ASSERT_NE(pList, nullptr) << c.m_pList;
    // The row's press runs from the front end's queue, as in the game; the
    // push covers the list while its callback runs, and nothing holds it.
    pList->GetMenu()->GetItem(0)->OnCross();
    Drain();
    for (int i = 0; i < 2; ++i) m_pTaskMan->LogicUpdate(0);
    EXPECT_EQ(OpenedGamer(), c.m_pOpened) << c.m_pList;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

TEST_F(SocialListTest, AnEmptyGamerListMarksItsEmptyRowAndHasNoAddItem) {
  auto* pList = Push<UserProfileGamerListScreen>("Gamer List");
  ASSERT_NE(pList, nullptr);
  const std::vector<Row> rows = Rows(pList);
  ASSERT_EQ(rows.size(), 9u);
  // The empty row's identifier "q" reads as index 81, which lies outside a list of no entries, so
  // a press on it could open nobody.
  EXPECT_EQ(rows[0].m_id, "q");
  EXPECT_EQ(rows[0].m_text, "Net.Txt.Empty");
  EXPECT_FALSE(rows[0].m_bEnabled);
}

TEST_F(SocialListTest, TheInboxKeepsAnUnknownEventsIdentifierAndOpensTheInvitationBehindIt) {
  // Delivered events go to the front of the inbox: the invitation ends at
  // index 1, behind an event of code 0.
  Local()->Deliver(net::tEvent::Create(net::tEvent::kCode_Binvite, Text("fan").Get(), nullptr));
  Local()->Deliver(net::tEvent::Create(0, Text("ghost").Get(), nullptr));
  auto* pInbox = Push<UserProfileMessageListScreen>("Message List");
  ASSERT_NE(pInbox, nullptr);
  EXPECT_EQ(pInbox->GetCount(), 2u);
  const std::vector<Row> rows = Rows(pInbox);
  // The inbox counts both events but gives a row only to the one it knows, followed by eight
  // blanks.
  ASSERT_EQ(rows.size(), 9u);
  // The first row has the identifier of index 1, not 0: identifiers give the event's place in the
  // inbox, not the row's. Numbering the rows instead would make this row open the unknown event.
  EXPECT_EQ(rows[0].m_id, Id(1));
  EXPECT_EQ(rows[0].m_text, "<FR><N> fan asks");
  pInbox->OnMessage(rows[0].m_id.c_str());
  UserProfileMessageScreen* pPopUp = EventPopUp(pInbox);
  ASSERT_NE(pPopUp, nullptr);
  EXPECT_TRUE(List::IsEventPopUpOpen());
  EXPECT_EQ(pPopUp->GetEvent().GetCode(), uint32_t(net::tEvent::kCode_Binvite));
  EXPECT_EQ(std::string(pPopUp->GetEvent().GetSenderName().GetText()), "fan");
  // The inbox does not rebuild while the pop-up is open, though the local
  // gamer's data change.
  Local()->Deliver(net::tEvent::Create(0, Text("late").Get(), nullptr));
  const uint32_t revision = net::gamer.GetRevision();
  Local()->HandleMessage(nullptr);
  // Makes sure the revision really moved. Without a change the inbox would have no reason to
  // rebuild, and the count of 2 below would prove nothing about the open pop-up.
  ASSERT_NE(net::gamer.GetRevision(), revision);
  pInbox->LogicUpdate(16);
  EXPECT_EQ(pInbox->GetCount(), 2u);
  // Once it closes, the inbox follows; opened, the event is read: its row
  // has lost the unread mark.
  pPopUp->OnCancel();
  Drain();
  EXPECT_FALSE(List::IsEventPopUpOpen());
  pInbox->LogicUpdate(16);
  // The inbox now holds "late", "ghost" and the invitation at index 2. The two unknown events
  // still have no row, so the invitation remains the first.
  EXPECT_EQ(pInbox->GetCount(), 3u);
  EXPECT_EQ(Rows(pInbox)[0].m_text, "<FR>fan asks");
  // An identifier past the inbox opens nothing.
  pInbox->OnMessage(Id(3).c_str());
  EXPECT_EQ(EventPopUp(pInbox), nullptr);
  EXPECT_FALSE(List::IsEventPopUpOpen());
}

TEST_F(SocialListTest, InboxRowsFillBothNamesAndShrinkForLongerLanguages) {
  // A clan invitation has two names, the sender and the clan. "boss" and "Owls" differ so that a
  // swap of the two would show in the row's text.
  Local()->Deliver(net::tEvent::Create(net::tEvent::kCode_Cinvite, Text("boss").Get(), Text("Owls").Get()));
  struct Case {
    uint32_t m_language;
    float m_size;
  };
  // The language service; switching language drops the test table, which
  // is loaded again.
  ZymPtr<TextMan> pText(ZymCreate<TextMan>());
  ASSERT_EQ(TextMan::c_pTheInstance, pText.Get());
  // French, German and Spanish rows are set in 13 instead of 15, while Italian keeps the English
  // size. The size is chosen when the rows are made, so each language gets a newly pushed inbox.
  for (const Case& c : {Case{TextMan::English, 15.0f}, Case{TextMan::French, 13.0f}, Case{TextMan::German, 13.0f},
                        Case{TextMan::Spanish, 13.0f}, Case{TextMan::Italian, 15.0f}}) {
    pText->SetLanguage(c.m_language);
    LoadTexts(ListTexts());
    auto* pInbox = Push<UserProfileMessageListScreen>("Message List");
    ASSERT_NE(pInbox, nullptr);
    auto* pRow = dynamic_cast<TextMenuItem*>(pInbox->GetMenu()->GetItem(0));
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(std::string(pRow->GetTextKey().c_str()), "<CR><N> boss invites to Owls");
    EXPECT_EQ(pRow->GetFontSize(), c.m_size) << c.m_language;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
  pText->SetLanguage(TextMan::English);
  LoadTexts(ListTexts());
}

TEST_F(SocialListTest, AnEmptyInboxShowsTheEmptyRowUnderTheLayoutsTitle) {
  auto* pInbox = Push<UserProfileMessageListScreen>("Message List");
  ASSERT_NE(pInbox, nullptr);
  EXPECT_EQ(std::string(pInbox->GetListBox()->GetTitleKey().c_str()), "Net.Hdr.Inbox");
  const std::vector<Row> rows = Rows(pInbox);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0].m_text, "Net.Txt.Empty");
  EXPECT_FALSE(rows[0].m_bEnabled);
}

TEST_F(SocialListTest, TheCrowdShellsWriteTheirResultOnceAndNeverPop) {
  int32_t result = 0;
  auto* pCrowdList = Push<UserProfileCrowdListScreen>("Crowd List");
  ASSERT_NE(pCrowdList, nullptr);
  // The screen reports how it was left by writing a number through this pointer: 2 for the back
  // buttons, 3 for save and exit, 4 for a cancel. It stays on the stack, so acting on the number
  // is left to whoever owns the slot.
  pCrowdList->SetResultSlot(&result);
  ASSERT_NE(pCrowdList->GetKeyboard(), nullptr);
  EXPECT_FALSE(pCrowdList->GetKeyboard()->IsVisible());
  const std::vector<Row> rows = Rows(pCrowdList);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].m_text, "FEText.SaveAndExit");
  pCrowdList->GetListBox()->OnTriangle();
  // Button presses are queued and need the drain before the slot can be read. OnSaveAndExit and
  // OnCrowdCancel below are called directly and write at once.
  Drain();
  EXPECT_EQ(result, 2);
  pCrowdList->GetListBox()->OnCircle();
  Drain();
  EXPECT_EQ(result, 2);
  EXPECT_EQ(m_pManager->GetActiveScreen(), pCrowdList);
  // Set back to 0 before each further call, so the value found afterwards can only come from that
  // call.
  result = 0;
  pCrowdList->OnSaveAndExit();
  EXPECT_EQ(result, 3);
  result = 0;
  pCrowdList->OnCrowdCancel();
  EXPECT_EQ(result, 4);

  int32_t crowd = 0;
  auto* pCrowd = Push<UserProfileCrowdScreen>("Crowd");
  ASSERT_NE(pCrowd, nullptr);
  pCrowd->SetResultSlot(&crowd);
  pCrowd->GetListBox()->OnCircle();
  Drain();
  EXPECT_EQ(crowd, 2);
  // 7 is none of the results seen above. Finding it unchanged shows that the cancel wrote nothing,
  // which a leftover 2 would not show as clearly.
  crowd = 7;
  pCrowd->OnCrowdCancel();
  EXPECT_EQ(crowd, 7);
  EXPECT_EQ(m_pManager->GetActiveScreen(), pCrowd);
}

// Adds clans to the list fixture: a ready clan with one member per level, and a push for the view,
// which needs the clan it is to show. The tests hold their own clan handle and release it with
// Done before the fixture takes the network layer down.
class ClanListTest : public SocialListTest {
 protected:
  // A clan of four members, one of each level, the local gamer its owner.
  net::hClan FourLevelClan() {
    net::tClan* pClan = AddClan("Owls");
    AddMember(pClan, "asked", net::tCrony::kMembership_Invited);
    AddMember(pClan, "plain", net::tCrony::kMembership_Member);
    AddMember(pClan, "boss", net::tCrony::kMembership_Admin);
    AddMember(pClan, "Rex", net::tCrony::kMembership_Owner);
    return net::hClan(pClan);
  }
  UserProfileClanViewScreen* PushView(const net::hClan& clan) {
    // The view has its own push that takes the clan; the general Push has no way to pass one.
    UserProfileClanViewScreen::ScreenStackPush(clan);
    m_pManager->ScreenStackForceTransition();
    return dynamic_cast<UserProfileClanViewScreen*>(m_pManager->GetActiveScreen());
  }
  static std::vector<std::string> Names(const std::vector<Row>& rows) {
    std::vector<std::string> names;
    for (const Row& r : rows) names.push_back(r.m_text);
    return names;
  }
};

TEST_F(ClanListTest, TheViewListsMembersOfEveryLevelAndFillsElevenRows) {
  net::hClan clan = FourLevelClan();
  UserProfileClanViewScreen* pView = PushView(clan);
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(m_pManager->GetStackEntry(m_pManager->GetStackSize() - 1)->GetName(), std::string("Clan View Profile"));
  EXPECT_EQ(std::string(pView->GetListBox()->GetTitleKey().c_str()), "Members of Owls");
  const std::vector<Row> rows = Rows(pView);
  // Four members and seven blanks fill eleven rows; there is no add item.
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(pView->GetCount(), 4u);
  std::vector<std::string> names;
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].m_id, Id(i));
    names.push_back(rows[i].m_text);
  }
  // Sorted because the order of the members is not part of what is tested. Capitals sort before
  // small letters, so Rex comes before boss, and "<C>" before "<CS>" because ">" sorts before "S".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"<C> Rex", "<C> boss", "<C> plain", "<CS> asked"}));
  for (uint32_t i = 4; i < 11; ++i) {
    EXPECT_EQ(rows[i].m_text, " ");
    EXPECT_FALSE(rows[i].m_bNavigable);
  }
  // A row past the members opens nothing; a member's row opens the gamer
  // actions for that member.
  const int32_t depth = m_pManager->GetStackSize();
  // Four members have the indices 0 to 3, so 4 is the first blank row.
  pView->OnCrony(Id(4).c_str());
  EXPECT_EQ(m_pManager->GetStackSize(), depth);
  ZymPtr<UserProfileClanViewScreen> pHeld(pView);
  pView->OnCrony(Id(3).c_str());
  EXPECT_EQ(m_pManager->GetStackSize(), depth + 1);
  // The row shows the icons, a blank and the member's name.
  EXPECT_EQ(OpenedGamer(), rows[3].m_text.substr(rows[3].m_text.rfind(' ') + 1));
  clan.Done();
}

TEST_F(ClanListTest, ThreeMembersGiveElevenRowsAndAnEmptyClanTen) {
  // Rex is not a member of this clan: the view shows the clan it is given, whether or not the
  // local gamer belongs to it.
  net::tClan* pClan = AddClan("Trio");
  for (const char* pName : {"a1", "b2", "c3"}) AddMember(pClan, pName, net::tCrony::kMembership_Member);
  net::hClan trio(pClan);
  UserProfileClanViewScreen* pView = PushView(trio);
  ASSERT_NE(pView, nullptr);
  std::vector<Row> rows = Rows(pView);
  ASSERT_EQ(rows.size(), 11u);
  for (uint32_t i = 3; i < 11; ++i) EXPECT_FALSE(rows[i].m_bNavigable) << i;
  // No clan at all: the empty row, navigable text without a callback, and
  // ten blanks under the title of no clan.
  UserProfileClanViewScreen* pEmpty = PushView(net::hClan());
  ASSERT_NE(pEmpty, nullptr);
  rows = Rows(pEmpty);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].m_text, "Net.Txt.Empty");
  EXPECT_TRUE(rows[0].m_bEnabled);
  EXPECT_EQ(std::string(pEmpty->GetListBox()->GetTitleKey().c_str()), "My clan");
  trio.Done();
}

TEST_F(ClanListTest, TheOwnerChoiceOffersFullMembersWithTheOwnerDisabled) {
  net::hClan clan = FourLevelClan();
  auto* pScreen = Push<UserProfileGamerListScreen>("Gamer List");
  ASSERT_NE(pScreen, nullptr);
  // The loop covers both placings: at 240, 160 in state 5 and at the origin in state 3.
  for (uint32_t state : {3u, 5u}) {
    m_pFlow->m_nState = state;
    UserProfileClanOwnerSelectScreen* pBox = UserProfileClanOwnerSelectScreen::Create(pScreen, clan);
    ASSERT_NE(pBox, nullptr);
    // The flag is set while the pop-up exists and cleared when it is gone, which tells the screen
    // below when the choice can be read from g_crony.
    EXPECT_TRUE(UserProfileClanOwnerSelectScreen::g_another_fe_workaround);
    EXPECT_EQ(pBox->RelativePosition().x, state == 5 ? 240.0f : 0.0f);
    EXPECT_EQ(pBox->RelativePosition().y, state == 5 ? 160.0f : 0.0f);
    // Three of the four members: "asked" is only invited and cannot become the owner, so it gets
    // no row at all. The present owner does get one, but disabled.
    ASSERT_EQ(pBox->GetCount(), 3u);
    std::vector<std::string> offered;
    net::hCrony owner;
    for (uint32_t i = 0; i < 3; ++i) {
      auto* pRow = dynamic_cast<TextMenuItem*>(pBox->pMenu()->GetItem(i));
      ASSERT_NE(pRow, nullptr);
      const std::string text = pRow->GetTextKey().c_str();
      offered.push_back(text);
      EXPECT_EQ(pRow->IsEnabled(), text != "<C> Rex") << text;
    }
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"<C> Rex", "<C> boss", "<C> plain"}));
    // Choosing the ordinary member hands it back once the pop-up is gone.
    uint32_t plainRow = 0;
    // The row is looked up by its text, since the test does not fix the order of the members.
    for (uint32_t i = 0; i < 3; ++i)
      if (std::string(dynamic_cast<TextMenuItem*>(pBox->pMenu()->GetItem(i))->GetTextKey().c_str()) == "<C> plain")
        plainRow = i;
    // The choice closes the pop-up but does not destroy it at once. The drain and the rounds of
    // task updates below finish that, and only then are the flag and the choice checked.
    pBox->OnCrony(Id(plainRow).c_str());
    Drain();
    for (int i = 0; i < 4; ++i) {
      m_pTaskMan->LogicUpdate(0);
      Drain();
    }
    EXPECT_FALSE(UserProfileClanOwnerSelectScreen::g_another_fe_workaround);
    EXPECT_EQ(std::string(UserProfileClanOwnerSelectScreen::g_crony.GetName().GetText()), "plain");
  }
  // Opening again forgets the earlier choice; an identifier that is no
  // member ends it without one.
  UserProfileClanOwnerSelectScreen* pBox = UserProfileClanOwnerSelectScreen::Create(pScreen, clan);
  ASSERT_NE(pBox, nullptr);
  // The loop above left "plain" in g_crony, so an empty handle here shows that Create itself
  // cleared it.
  EXPECT_FALSE(UserProfileClanOwnerSelectScreen::g_crony.IsValid());
  // Three members are offered as 0 to 2, so 3 names none of them. The pop-up still closes, leaving
  // the handle empty just as a cancel does.
  pBox->OnCrony(Id(3).c_str());
  for (int i = 0; i < 4; ++i) {
    m_pTaskMan->LogicUpdate(0);
    Drain();
  }
  EXPECT_FALSE(UserProfileClanOwnerSelectScreen::g_another_fe_workaround);
  EXPECT_FALSE(UserProfileClanOwnerSelectScreen::g_crony.IsValid());
  clan.Done();
}

TEST_F(ClanListTest, AnOwnerAloneCanOnlyCancelTheChoice) {
  net::tClan* pClan = AddClan("Solo");
  AddMember(pClan, "Rex", net::tCrony::kMembership_Owner);
  AddMember(pClan, "asked", net::tCrony::kMembership_Invited);
  net::hClan solo(pClan);
  auto* pScreen = Push<UserProfileGamerListScreen>("Gamer List");
  ASSERT_NE(pScreen, nullptr);
  UserProfileClanOwnerSelectScreen* pBox = UserProfileClanOwnerSelectScreen::Create(pScreen, solo);
  ASSERT_NE(pBox, nullptr);
  // The invited member is left out and the owner is disabled, so the single row cannot be chosen
  // and backing out is the one way on.
  ASSERT_EQ(pBox->pMenu()->CountItems(), 1u);
  EXPECT_FALSE(pBox->pMenu()->GetItem(0)->IsEnabled());
  pBox->OnCircle();
  Drain();
  for (int i = 0; i < 4; ++i) {
    m_pTaskMan->LogicUpdate(0);
    Drain();
  }
  EXPECT_FALSE(UserProfileClanOwnerSelectScreen::g_another_fe_workaround);
  EXPECT_FALSE(UserProfileClanOwnerSelectScreen::g_crony.IsValid());
  // An empty clan handle offers the disabled empty row alone.
  pBox = UserProfileClanOwnerSelectScreen::Create(pScreen, net::hClan());
  ASSERT_NE(pBox, nullptr);
  ASSERT_EQ(pBox->pMenu()->CountItems(), 1u);
  EXPECT_EQ(std::string(dynamic_cast<TextMenuItem*>(pBox->pMenu()->GetItem(0))->GetTextKey().c_str()), "Net.Txt.Empty");
  // No rounds follow here; the ones in TearDown finish the closing of this pop-up.
  pBox->OnCancel();
  solo.Done();
}

}  // namespace
}  // namespace socialtest

namespace socialtest {
namespace {

// A networked match set up: the clan screen keeps leaving disabled.
class MatchUp : public NetworkFallback {
 public:
  // Set up but not yet in play: being active is already enough to disable leaving.
  bool IsMatchActive() override { return true; }
  bool IsMatchInPlay() override { return false; }
};

// Drives the clan screen through its chains of name entry, questions, owner choice and requests. A
// test starts a chain by an item or its callback, answers with Type, Answer or ChooseOwner, and
// compares the alerts Steps collected. The screen moves on in its own LogicUpdate, so an answer
// has an effect only at the next step.
class ClanScreenTest : public ClanListTest {
 protected:
  void SetUp() override {
    ClanListTest::SetUp();
    if (HasFatalFailure()) return;
    LoadTexts(ClanTexts());
  }
  void TearDown() override {
    // Tests register a MatchUp that is a local variable. When an ASSERT ends such a test early,
    // its own unregistering is skipped, so this must come before the base TearDown clears the
    // screens that may ask the network.
    g_Network.Register(nullptr);
    ClanListTest::TearDown();
  }
  static std::vector<std::pair<std::string, std::string>> ClanTexts() {
    // Starts from the list texts, so the keys the list screens and the owner choice need are still
    // there after this second load.
    std::vector<std::pair<std::string, std::string>> texts = ListTexts();
    texts.insert(texts.end(), {{"Net.Err.ClanName", "clean %CLAN1% to %CLAN2%"},
                               {"Net.Ack.NewClan", "made %CLAN%"},
                               {"Net.Err.NewClan", "not made %CLAN%"},
                               {"Net.Req.LeaveClan", "leave %CLAN%"},
                               {"Net.Ack.LeaveClan", "left %CLAN%"},
                               {"Net.Err.LeaveClan", "not left %CLAN%"},
                               {"Net.Req.DisbandClan1", "hand over %CLAN%"},
                               {"Net.Req.DisbandClan2", "disband %CLAN%"},
                               {"Net.Ack.DisbandClan", "disbanded %CLAN%"},
                               {"Net.Req.SetOwner", "owner %GAMER% of %CLAN%"},
                               {"Net.Ack.SetOwner", "owner now %GAMER% of %CLAN%"}});
    return texts;
  }
  UserProfileClanScreen* PushClanScreen() {
    BaseScreen::ScreenStackPushT(ClsInfo<UserProfileClanScreen>(), "Clan");
    m_pManager->ScreenStackForceTransition();
    return dynamic_cast<UserProfileClanScreen*>(m_pManager->GetActiveScreen());
  }
  // The items as (text, handler kind, enabled); the handler kind is read
  // by pressing nothing: the item's key and state only.
  static std::vector<std::pair<std::string, bool>> Items(UserProfileClanScreen* pScreen) {
    std::vector<std::pair<std::string, bool>> items;
    ScrolledMenu* pMenu = pScreen->GetListBox() ? pScreen->GetListBox()->pMenu() : nullptr;
    // A screen without a list box gives no items instead of a crash; the null test is part of the
    // loop's condition.
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      auto* p = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
      if (p) items.emplace_back(p->GetTextKey().c_str(), p->IsEnabled());
    }
    return items;
  }
  void PressItem(UserProfileClanScreen* pScreen, const char* pKey) {
    ScrolledMenu* pMenu = pScreen->GetListBox()->pMenu();
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
      auto* p = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
      if (p && p->GetTextKey() == pKey) {
        p->OnCross();
        Drain();
        // Returns straight after the callback has run: it may have rebuilt the menu or left the
        // screen, so neither pMenu nor p may be used any more.
        return;
      }
    }
    ADD_FAILURE() << "no item " << pKey;
  }
  // Logic steps of the screen with the layer; the top alert's texts after
  // each, repeats dropped. A step also lets the task tree destroy closed
  // pop-ups.
  std::vector<std::string> Steps(UserProfileClanScreen* pScreen, int count, const net::hClan* pWatch = nullptr) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
      pScreen->LogicUpdate(16);
      TestNow() += 100;
      net::Update();
      // m_bSawBusy is set here and not cleared within a test, so it answers whether the clan was
      // busy after any watched step. Tests that expect nothing to be sent pass their clan and
      // check that it stayed false.
      if (pWatch && pWatch->IsBusy()) m_bSawBusy = true;
      const std::string top = TopAlert();
      // An alert that stays up over several steps is listed once: pending, pending, done gives two
      // texts. One already open before the first step is listed too, if it is still on top after
      // it.
      if (!top.empty() && (shown.empty() || shown.back() != top)) shown.push_back(top);
    }
    return shown;
  }
  // The player types the name on the open keyboard and confirms it.
  void Type(UserProfileClanScreen* pScreen, const char* pName) {
    ASSERT_NE(pScreen->GetKeyboard(), nullptr);
    pScreen->GetKeyboard()->SetText(pName);
    // Confirming queues the keyboard's callback, and the drain hands the name to the screen before
    // Type returns.
    pScreen->GetKeyboard()->KeyboardOkay();
    Drain();
  }
  // Chooses the member of the name in the open owner choice, then lets the
  // task tree destroy the closed pop-up.
  void ChooseOwner(UserProfileClanScreen* pScreen, const char* pName) {
    auto* pBox = dynamic_cast<UserProfileClanOwnerSelectScreen*>(
        pScreen->GetRootWindow()->FindChild(UserProfileClanOwnerSelectScreen::kIdentifier));
    ASSERT_NE(pBox, nullptr);
    const char* pId = nullptr;
    XString id;
    for (uint32_t i = 0; i < pBox->pMenu()->CountItems(); ++i) {
      auto* p = dynamic_cast<TextMenuItem*>(pBox->pMenu()->GetItem(i));
      // The name may be any part of the row's text, as the icons stand in front of it. An empty
      // name is found in every row, but in that case the identifier is not used.
      if (p && std::string(p->GetTextKey().c_str()).find(pName) != std::string::npos) id = p->GetIdentifier();
    }
    pId = id.c_str();
    // An empty name stands for the player who backs out of the choice.
    if (pName[0]) {
      ASSERT_NE(std::string(pId), "");
      pBox->OnCrony(pId);
    } else {
      pBox->OnCancel();
    }
    Drain();
    for (int i = 0; i < 4; ++i) {
      m_pTaskMan->LogicUpdate(0);
      Drain();
    }
    // If the flag were still set, the pop-up would not be gone yet and the steps that follow would
    // test a screen that is still waiting.
    ASSERT_FALSE(UserProfileClanOwnerSelectScreen::g_another_fe_workaround);
  }

  bool m_bSawBusy = false;
};

TEST_F(ClanScreenTest, TheItemsFollowTheMembershipLevel) {
  struct Case {
    const char* m_pName;
    // Otherwise the value of eMembership to give Rex: 2 for a member, 3 for an admin, 4 for the
    // owner.
    int m_level;  // -1: no clan
    bool m_bMatch;
    std::vector<std::pair<std::string, bool>> m_items;
    const char* m_pTitle;
  };
  const Case cases[] = {
      {"none",
       -1,
       false,
       {{"Net.Opt.NewClan", true}, {"Net.Opt.ViewClan", false}, {"Net.Opt.LeaveClan", false}},
       "My clan"},
      {"member",
       2,
       false,
       {{"Net.Opt.NewClan", false}, {"Net.Opt.ViewClan", true}, {"Net.Opt.LeaveClan", true}},
       "Members of Owls"},
      {"admin",
       3,
       false,
       {{"Net.Opt.NewClan", false}, {"Net.Opt.ViewClan", true}, {"Net.Opt.LeaveClan", true}},
       "Members of Owls"},
      {"owner",
       4,
       false,
       {{"Net.Opt.NewClan", false},
        {"Net.Opt.ViewClan", true},
        {"Net.Opt.LeaveClan", true},
        {"Net.Opt.SetOwner", true}},
       "Members of Owls"},
      {"owner in a match",
       4,
       true,
       {{"Net.Opt.NewClan", false},
        {"Net.Opt.ViewClan", true},
        {"Net.Opt.LeaveClan", false},
        {"Net.Opt.SetOwner", true}},
       "Members of Owls"},
  };
  MatchUp match;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    net::hClan clan;
    if (c.m_level >= 0) {
      net::tClan* pClan = AddClan("Owls");
      AddMember(pClan, "Rex", net::tCrony::eMembership(c.m_level));
      clan = net::hClan(pClan);
    }
    // Registered before the push, because the items are read as the screen first builds them.
    g_Network.Register(c.m_bMatch ? &match : nullptr);
    UserProfileClanScreen* pScreen = PushClanScreen();
    ASSERT_NE(pScreen, nullptr);
    EXPECT_EQ(Items(pScreen), c.m_items);
    EXPECT_EQ(std::string(pScreen->GetListBox()->GetTitleKey().c_str()), c.m_pTitle);
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
    g_Network.Register(nullptr);
    if (clan.IsValid()) {
      // The clan must be gone before the next case creates its own, or the screen could find the
      // old one. The eight updates let the layer carry out the removal.
      clan.Kill();
      for (int i = 0; i < 8; ++i) net::Update();
    }
  }
  // Outside the front end nobody can create a clan.
  m_pFlow->m_nState = GameFlow::kState_InGame;
  UserProfileClanScreen* pScreen = PushClanScreen();
  ASSERT_NE(pScreen, nullptr);
  ASSERT_FALSE(Items(pScreen).empty());
  // The local gamer has no clan at this point, the same as in the case "none", where the item is
  // enabled. The game's state is therefore the one thing that disables it here.
  EXPECT_EQ(Items(pScreen)[0], (std::pair<std::string, bool>{"Net.Opt.NewClan", false}));
}

TEST_F(ClanScreenTest, CleanNamesOfSixToTwelveAreCreatedAndOthersRefused) {
  struct Case {
    const char* m_pTyped;
    bool m_bCreated;
  };
  // The lengths stand at and just past both limits: 6 and 12 are created, 5 and 13 refused. "a-b"
  // has three characters and, without the hyphen, two, so cleaning it could not make it long
  // enough.
  const Case cases[] = {
      {"Abc123", true}, {"abcdefghijk9", true}, {"abcde", false}, {"abcdefghijklm", false}, {"a-b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pTyped);
    UserProfileClanScreen* pScreen = PushClanScreen();
    ASSERT_NE(pScreen, nullptr);
    // A clan left in the previous case may still be held by a handle that is valid but dead, and
    // that counts as having none.
    ASSERT_FALSE(pScreen->GetClan().IsValid() && !pScreen->GetClan().IsDead());
    pScreen->OnNewClan();
    ASSERT_FALSE(pScreen->IsIdle());
    // A second choice while the chain runs is ignored.
    SWKeyboard2* pKeyboard = pScreen->GetKeyboard();
    pScreen->OnNewClan();
    // The same keyboard object after the second call shows that the running chain was not started
    // over.
    EXPECT_EQ(pScreen->GetKeyboard(), pKeyboard);
    Type(pScreen, c.m_pTyped);
    if (c.m_bCreated) {
      EXPECT_EQ(Steps(pScreen, 12), (std::vector<std::string>{"Net.Pen.NewClan", std::string("made ") + c.m_pTyped}));
      EXPECT_EQ(std::string(pScreen->GetClan().GetName().GetText()), c.m_pTyped);
      Answer(1);
      Steps(pScreen, 1);
      EXPECT_TRUE(pScreen->IsIdle());
      EXPECT_EQ(AlertCount(), 0);
      EXPECT_EQ(std::string(pScreen->GetListBox()->GetTitleKey().c_str()), std::string("Members of ") + c.m_pTyped);
      // The new clan leaves for the next case.
      net::hClan made = pScreen->GetClan();
      m_pManager->ScreenStackClear();
      m_pManager->ScreenStackForceTransition(false);
      made.Leave();
      for (int i = 0; i < 8; ++i) net::Update();
    } else {
      EXPECT_EQ(Steps(pScreen, 3), std::vector<std::string>{"Net.Err.ClanFail"});
      // Either answer goes back to the name entry; cancelling it ends the
      // chain.
      Answer(2);
      Steps(pScreen, 1);
      EXPECT_EQ(AlertCount(), 0);
      ASSERT_NE(pScreen->GetKeyboard(), nullptr);
      pScreen->GetKeyboard()->KeyboardCancel();
      Drain();
      EXPECT_TRUE(pScreen->IsIdle());
      EXPECT_EQ(pScreen->GetKeyboard(), nullptr);
      m_pManager->ScreenStackClear();
      m_pManager->ScreenStackForceTransition(false);
    }
  }
}

TEST_F(ClanScreenTest, ANameWithBlanksOffersWhatRemains) {
  // No comes first since it creates nothing. After Yes the gamer has a clan, and a second round
  // would not start from an empty one.
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer);
    UserProfileClanScreen* pScreen = PushClanScreen();
    ASSERT_NE(pScreen, nullptr);
    pScreen->OnNewClan();
    Type(pScreen, "ab cd efg");
    // Taking out the two blanks leaves "abcdefg", seven characters and so within the allowed
    // length. That is why the player is offered the cleaned name here instead of the plain
    // refusal.
    EXPECT_EQ(Steps(pScreen, 2), std::vector<std::string>{"clean ab cd efg to abcdefg"});
    Answer(answer);
    if (answer == 2) {
      // Back to the name entry; nothing was created.
      Steps(pScreen, 1);
      EXPECT_NE(pScreen->GetKeyboard(), nullptr);
      EXPECT_FALSE(pScreen->GetClan().IsValid());
      pScreen->GetKeyboard()->KeyboardCancel();
      Drain();
      EXPECT_TRUE(pScreen->IsIdle());
    } else {
      EXPECT_EQ(Steps(pScreen, 12), (std::vector<std::string>{"Net.Pen.NewClan", "made abcdefg"}));
      EXPECT_EQ(std::string(pScreen->GetClan().GetName().GetText()), "abcdefg");
    }
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

TEST_F(ClanScreenTest, DisbandAnsweredNoTwiceSendsNothing) {
  net::hClan clan = FourLevelClan();
  UserProfileClanScreen* pScreen = PushClanScreen();
  ASSERT_NE(pScreen, nullptr);
  // For the owner the leave item starts the disband chain: first the offer to hand the clan over,
  // then, after No, the question whether to disband it.
  PressItem(pScreen, "Net.Opt.LeaveClan");
  EXPECT_EQ(Steps(pScreen, 1, &clan), std::vector<std::string>{"hand over Owls"});
  Answer(2);
  EXPECT_EQ(Steps(pScreen, 2, &clan), std::vector<std::string>{"disband Owls"});
  Answer(2);
  EXPECT_TRUE(Steps(pScreen, 4, &clan).empty());
  EXPECT_TRUE(pScreen->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(m_bSawBusy);
  EXPECT_FALSE(clan.IsDead());
  // A new owner of 0 means that no hand-over was asked for; the members' ids start above it.
  EXPECT_EQ(clan.Get()->GetNewOwner(), 0u);
  clan.Done();
}

TEST_F(ClanScreenTest, DisbandAnsweredYesLeavesAndForgetsTheClan) {
  net::hClan clan = FourLevelClan();
  UserProfileClanScreen* pScreen = PushClanScreen();
  ASSERT_NE(pScreen, nullptr);
  pScreen->OnDisbandClan();
  Steps(pScreen, 1);
  Answer(2);
  Steps(pScreen, 1);
  Answer(1);
  EXPECT_EQ(Steps(pScreen, 8), (std::vector<std::string>{"Net.Pen.DisbandClan", "disbanded Owls"}));
  // The test's own handle keeps the dead clan readable, while the screen has let go of its handle.
  EXPECT_TRUE(clan.IsDead());
  EXPECT_FALSE(pScreen->GetClan().IsValid());
  Answer(1);
  Steps(pScreen, 1);
  EXPECT_TRUE(pScreen->IsIdle());
  EXPECT_EQ(std::string(pScreen->GetListBox()->GetTitleKey().c_str()), "My clan");
  clan.Done();
}

TEST_F(ClanScreenTest, AHandOverWithAMemberChosenSendsOneHandOverAndLeave) {
  net::hClan clan = FourLevelClan();
  uint64_t plainId = 0;
  net::tCronyIter it;
  for (it.Init(clan); !it.Null(); it.Next()) {
    // The id is noted before the chain starts, to be compared with the owner the clan names at the
    // end.
    if (std::string(it.Crony().GetName().GetText()) == "plain") {
      plainId = it.Crony().Get()->GetId();
    }
  }
  ASSERT_NE(plainId, 0u);
  UserProfileClanScreen* pScreen = PushClanScreen();
  ASSERT_NE(pScreen, nullptr);
  pScreen->OnDisbandClan();
  Steps(pScreen, 1);
  Answer(1);
  Steps(pScreen, 1, &clan);
  EXPECT_TRUE(UserProfileClanOwnerSelectScreen::g_another_fe_workaround);
  // A Yes to the hand-over opens the owner choice and must not send anything before a member is
  // chosen.
  EXPECT_FALSE(m_bSawBusy);
  ChooseOwner(pScreen, "plain");
  // The hand-over and the leaving go out as one request: the alerts are those of leaving, with no
  // separate ones for a change of owner.
  EXPECT_EQ(Steps(pScreen, 8), (std::vector<std::string>{"Net.Pen.LeaveClan", "left Owls"}));
  EXPECT_EQ(clan.Get()->GetNewOwner(), plainId);
  EXPECT_TRUE(clan.IsDead());
  // The choice is used up, so it cannot slip into a later chain.
  EXPECT_FALSE(UserProfileClanOwnerSelectScreen::g_crony.IsValid());
  Answer(2);
  Steps(pScreen, 1);
  EXPECT_TRUE(pScreen->IsIdle());
  clan.Done();
}

TEST_F(ClanScreenTest, AHandOverWithTheChoiceCancelledSendsNothing) {
  net::hClan clan = FourLevelClan();
  UserProfileClanScreen* pScreen = PushClanScreen();
  ASSERT_NE(pScreen, nullptr);
  pScreen->OnDisbandClan();
  Steps(pScreen, 1);
  Answer(1);
  Steps(pScreen, 1, &clan);
  ChooseOwner(pScreen, "");
  // The cancelled choice ends the chain silently, with no alert and no fall back to the disband
  // question.
  EXPECT_TRUE(Steps(pScreen, 4, &clan).empty());
  EXPECT_TRUE(pScreen->IsIdle());
  EXPECT_FALSE(m_bSawBusy);
  EXPECT_FALSE(clan.IsDead());
  clan.Done();
}

TEST_F(ClanScreenTest, SetOwnerEndsAndTheScreenRepopulates) {
  net::hClan clan = FourLevelClan();
  UserProfileClanScreen* pScreen = PushClanScreen();
  ASSERT_NE(pScreen, nullptr);
  PressItem(pScreen, "Net.Opt.SetOwner");
  Steps(pScreen, 1);
  ChooseOwner(pScreen, "boss");
  EXPECT_EQ(Steps(pScreen, 1), std::vector<std::string>{"owner boss of Owls"});
  Answer(1);
  EXPECT_EQ(Steps(pScreen, 8), (std::vector<std::string>{"Net.Pen.SetOwner", "owner now boss of Owls"}));
  EXPECT_FALSE(clan.IsDead());
  EXPECT_FALSE(UserProfileClanOwnerSelectScreen::g_crony.IsValid());
  // A match set up meanwhile: the rebuilt items show it.
  MatchUp match;
  // Registered while the result alert is still open. The items are rebuilt when that alert is
  // answered, so the leave item found disabled afterwards proves that the rebuild took place.
  g_Network.Register(&match);
  Answer(1);
  Steps(pScreen, 1);
  EXPECT_TRUE(pScreen->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  const auto items = Items(pScreen);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2], (std::pair<std::string, bool>{"Net.Opt.LeaveClan", false}));
  // Unregistered before match goes out of scope, since the registration only points to it.
  g_Network.Register(nullptr);
  clan.Done();
}

TEST_F(ClanScreenTest, APressOnThePendingAlertDoesNotCloseTheResult) {
  net::hClan clan = FourLevelClan();
  UserProfileClanScreen* pScreen = PushClanScreen();
  ASSERT_NE(pScreen, nullptr);
  pScreen->OnNewOwner();
  Steps(pScreen, 1);
  ChooseOwner(pScreen, "boss");
  Steps(pScreen, 1);
  Answer(1);
  EXPECT_EQ(Steps(pScreen, 1), std::vector<std::string>{"Net.Pen.SetOwner"});
  // The player presses Yes on the pending alert.
  Answer(1);
  EXPECT_EQ(Steps(pScreen, 8), std::vector<std::string>{"owner now boss of Owls"});
  EXPECT_EQ(AlertCount(), 1);
  EXPECT_FALSE(pScreen->IsIdle());
  Answer(2);
  Steps(pScreen, 1);
  EXPECT_TRUE(pScreen->IsIdle());
  clan.Done();
}

TEST_F(ClanListTest, TheNinetySeventhMemberIsListedButCannotBeChosen) {
  net::tClan* pClan = AddClan("Horde");
  for (int i = 0; i < 97; ++i) AddMember(pClan, "m" + std::to_string(i), net::tCrony::kMembership_Member);
  net::hClan horde(pClan);
  UserProfileClanViewScreen* pView = PushView(horde);
  ASSERT_NE(pView, nullptr);
  const std::vector<Row> rows = Rows(pView);
  // Above eleven members there are no blanks, and the view has no add item, so rows and members
  // are equal in number.
  ASSERT_EQ(rows.size(), 97u);
  const int32_t depth = m_pManager->GetStackSize();
  pView->OnCrony(rows[96].m_id.c_str());
  EXPECT_EQ(m_pManager->GetStackSize(), depth);
  ZymPtr<UserProfileClanViewScreen> pHeld(pView);
  pView->OnCrony(rows[95].m_id.c_str());
  EXPECT_EQ(m_pManager->GetStackSize(), depth + 1);
  EXPECT_EQ(OpenedGamer(), rows[95].m_text.substr(rows[95].m_text.rfind(' ') + 1));
  horde.Done();
}

TEST_F(ClanScreenTest, ViewingTheClanPushesItsMemberList) {
  net::hClan clan = FourLevelClan();
  UserProfileClanScreen* pScreen = PushClanScreen();
  ASSERT_NE(pScreen, nullptr);
  PressItem(pScreen, "Net.Opt.ViewClan");
  // The item's callback only pushes the view; the transition makes it before it can be looked up
  // as the active screen.
  m_pManager->ScreenStackForceTransition();
  auto* pView = dynamic_cast<UserProfileClanViewScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->GetCount(), 4u);
  clan.Done();
}

}  // namespace
}  // namespace socialtest
