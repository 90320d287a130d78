/*
 * Lists the gamers recorded in the current profile and opens the gamer actions for the one
 * pressed. The rows come from the profile's records, while the network gamer's revision decides
 * when they are rebuilt. OnGamer turns the recorded name into the spelling found among the buddies
 * or blocked players before it pushes the actions.
 */
#include "social/UserProfileGamerListScreen.h"

#include <strings.h>

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/GamerData.h"
#include "frontend/FEBind.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "net/tBuddyIter.h"
#include "net/tEnemyIter.h"
#include "profile/UserProfileMan.h"
#include "social/UserProfileUtils.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(UserProfileGamerListScreen, XEntityClass, UserProfileListScreen, PlobsVAZ, kCategory_Entity, 0,
                      nullptr, 0x93D5017A, 0x4E2C, 0x4B61, 0x9F07, 0x1A8C63E4B25D);
ZYM_INTERFACE_MAP(UserProfileGamerListScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileGamerListScreen::front_end_hack_the_umpteenth = false;

UserProfileGamerListScreen::UserProfileGamerListScreen() : UserProfileListScreen(kLayoutFileIndex, kListId) {
  front_end_hack_the_umpteenth = false;
}

UserProfileGamerListScreen::~UserProfileGamerListScreen() = default;

int32_t UserProfileGamerListScreen::LogicUpdate(uint32_t time) {
  if (net::gamer.GetRevision() != m_uRevision) Populate();
  BaseScreen::LogicUpdate(time);
  return 16;
}

void UserProfileGamerListScreen::Populate() {
  if (front_end_hack_the_umpteenth) return;
  m_uRevision = net::gamer.GetRevision();
  const uint32_t remembered = BeginRows();
  if (m_pListBox) m_pListBox->SetTitle("Net.Hdr.GamerList");
  m_Entries.clear();
  m_uCount = 0;
  UserProfileMan::GamerIter it;
  while (GamerData* pGamer = it.Next()) {
    // The pointer is borrowed and OnGamer reads through it later, so the record has to live as
    // long as its row. One push per row keeps m_Entries and m_uCount in step.
    m_Entries.push_back(pGamer);
    net::hString name;
    name.Init(pGamer->GetName().c_str());
    XString text = UserProfileUtils::GetIcons(name);
    text += pGamer->GetName();
    AddEntryRow(m_uCount, text, kTextSize, FE::Bind(&UserProfileGamerListScreen::OnGamer, this));
    ++m_uCount;
  }
  if (m_uCount == 0) AddEmptyRow("q", true);
  FillBlankRows(kMinRows);
  PlaceCursor(remembered, m_uCount);
}

void UserProfileGamerListScreen::OnGamer(const char* pId) {
  const int32_t index = IndexOf(pId, m_uCount);
  if (index < 0) return;
  const XString recorded = m_Entries[(uint32_t)index]->GetName();
  // The local gamer's own entry spells the name as the service knows it.
  net::hString match;
  net::tBuddyIter buddies;
  // The test on match ends the walk at the first hit and also keeps the blocked list from being
  // searched after a buddy matched. Case is ignored: a record "ACE" finds a buddy "Ace", and "Ace"
  // is the name passed on.
  for (buddies.Init(net::gamer); !buddies.Null() && !match.IsValid(); buddies.Next()) {
    const net::hString name = buddies.Buddy().GetName();
    if (name.GetText() && strcasecmp(name.GetText(), recorded.c_str()) == 0) match = name;
  }
  net::tEnemyIter enemies;
  for (enemies.Init(net::gamer); !enemies.Null() && !match.IsValid(); enemies.Next()) {
    const net::hString name = enemies.Enemy().GetName();
    if (name.GetText() && strcasecmp(name.GetText(), recorded.c_str()) == 0) match = name;
  }
  // A gamer who is neither a buddy nor blocked goes by the recorded spelling.
  if (!match.IsValid()) match.Init(recorded.c_str());
  // Holds the rows still from here on, since Populate returns early while the flag is set.
  front_end_hack_the_umpteenth = true;
  PushGamerActions(match);
}
