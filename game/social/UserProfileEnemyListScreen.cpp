/*
 * Lists the players the local gamer has blocked and blocks a new one by typed name. Rebuilding
 * follows the revision of the blocked list itself, not that of the gamer. OnNewEnemy starts a
 * sequence of two steps, one waiting for the keyboard and one for the block operation, which
 * LogicUpdate polls. OnEnemy sets the class-wide flag before it opens the gamer actions, and
 * Populate leaves the rows alone while that flag is set.
 */
#include "social/UserProfileEnemyListScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "input/KeyboardUtil.h"
#include "net/hEnemyList.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "net/tEnemyIter.h"
#include "social/UserProfileUtils.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(UserProfileEnemyListScreen, XEntityClass, UserProfileListScreen, PlobsVAZ, kCategory_Entity, 0,
                      nullptr, 0x0E7C52B4, 0x93A1, 0x46D8, 0xB03F, 0x6C18E2A5D947);
ZYM_INTERFACE_MAP(UserProfileEnemyListScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileEnemyListScreen::front_end_hack_the_umpteenth = false;

UserProfileEnemyListScreen::UserProfileEnemyListScreen() : UserProfileListScreen(kLayoutFileIndex, kListId) {
  front_end_hack_the_umpteenth = false;
}

UserProfileEnemyListScreen::~UserProfileEnemyListScreen() = default;

// Binds a temporary handle to the local gamer on each call, so the screen keeps no list handle
// between updates.
uint32_t UserProfileEnemyListScreen::ListRevision() {
  net::hEnemyList list;
  list.Init(net::gamer);
  return list.GetRevision();
}

int32_t UserProfileEnemyListScreen::LogicUpdate(uint32_t time) {
  // The step runs before the revision check, so a list change made during the step is picked up in
  // the same update.
  if (m_pStep) (this->*m_pStep)();
  if (ListRevision() != m_uRevision) Populate();
  BaseScreen::LogicUpdate(time);
  return 16;
}

void UserProfileEnemyListScreen::Populate() {
  if (front_end_hack_the_umpteenth) return;
  // Remembers the revision these rows stand for, so LogicUpdate rebuilds again only after a
  // further change.
  m_uRevision = ListRevision();
  const uint32_t remembered = BeginRows();
  if (m_pListBox) {
    const net::hString local = net::gamer.GetName();
    m_pListBox->SetTitle(
        TextMan::SearchReplace(TextMan::GetText("Net.Hdr.EnemyList"), "PROFILE", local.GetText() ? local.GetText() : "")
            .c_str());
  }
  m_Entries.clear();
  uint32_t total = 0;
  net::tEnemyIter it;
  // The first pass only counts, so the array is sized once. No entry is filtered, so slot, row and
  // entry share one index: the third blocked player is row 2 and m_Entries[2].
  for (it.Init(net::gamer); !it.Null(); it.Next()) ++total;
  m_Entries.resize(total);
  m_uCount = 0;
  for (it.Init(net::gamer); !it.Null() && m_uCount < total; it.Next()) {
    m_Entries[m_uCount] = it.Enemy();
    const net::hString name = m_Entries[m_uCount].GetName();
    // A name without text still gets a row, with an empty label, so the indices stay in step.
    AddEntryRow(m_uCount, XString(name.GetText() ? name.GetText() : ""), kTextSize,
                FE::Bind(&UserProfileEnemyListScreen::OnEnemy, this));
    ++m_uCount;
  }
  if (m_uCount == 0) AddEmptyRow("", true);
  FillBlankRows(kMinRows);
  if (ScrolledMenu* pMenu = GetMenu()) {
    TextMenuItem* pAdd =
        pMenu->AddTextItem("", "Net.Opt.NewEnemy", kTextSize, FE::Bind(&UserProfileEnemyListScreen::OnNewEnemy, this));
    uint32_t state = 0;
    // The item is added in any state but disabled unless the state query succeeds and gives 3.
    if (pAdd && !(GameFlowService::Instance().GetState(state) && state == 3)) pAdd->Disable();
  }
  PlaceCursor(remembered, m_uCount);
}

void UserProfileEnemyListScreen::OnEnemy(const char* pId) {
  const int32_t index = IndexOf(pId, m_uCount);
  // Stops ids that match no listed entry before the index is used on m_Entries.
  if (index < 0) return;
  const net::hString name = m_Entries[(uint32_t)index].GetName();
  front_end_hack_the_umpteenth = true;
  PushGamerActions(name);
}

void UserProfileEnemyListScreen::OnNewEnemy() {
  KeyboardUtil::RequestInput("Net.Req.BlGetName", "", true, kMaxNameLength);
  m_pStep = &UserProfileEnemyListScreen::Update_NewEnemy_1;
}

void UserProfileEnemyListScreen::Update_NewEnemy_1() {
  // Keeps this step pending while the keyboard is open; LogicUpdate calls it again on the next
  // update.
  if (KeyboardUtil::IsBusy()) return;
  if (KeyboardUtil::IsOkay()) {
    net::hString name;
    name.Init(KeyboardUtil::GetResult(KeyboardUtil::kFormat_UTF8, false).c_str());
    StartBlock(name);
    m_pStep = &UserProfileEnemyListScreen::Update_NewEnemy_2;
    return;
  }
  // Reached when no name was confirmed. Nothing was blocked, so the rows are not rebuilt.
  m_pStep = nullptr;
}

void UserProfileEnemyListScreen::Update_NewEnemy_2() {
  // The blocked list's own revision change rebuilds the rows.
  if (!UserProfileUtils::IsBusy()) m_pStep = nullptr;
}
