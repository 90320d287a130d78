/*
 * Shows the members of one clan and opens the gamer actions for the one pressed. ScreenStackPush
 * puts the clan into a descriptor, whose setter passes it to the new screen through SetClan;
 * Populate then reads it for both the title and the rows. Row indices and m_Members run in
 * parallel, so OnCrony can look the member up by the pressed row's index.
 */
#include "social/UserProfileClanViewScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "net/tCronyIter.h"
#include "social/UserProfileUtils.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(UserProfileClanViewScreen, XEntityClass, UserProfileListScreen, PlobsVAZ, kCategory_Entity, 0,
                      nullptr, 0xC41B6E09, 0x75D2, 0x4383, 0xA6F1, 0x58E0B93C2D17);
ZYM_INTERFACE_MAP(UserProfileClanViewScreen, ZYM_INTERFACE(IXSerializable));

UserProfileClanViewScreen::UserProfileClanViewScreen() : UserProfileListScreen(kLayoutFileIndex, kListId) {}

UserProfileClanViewScreen::~UserProfileClanViewScreen() = default;

void UserProfileClanViewScreen::ScreenStackPush(const net::hClan& clan) {
  BaseScreen::PushDescriptor(NewScreenDescriptor<UserProfileClanViewScreen>(
      kDescriptorName, [](UserProfileClanViewScreen& screen, const net::hClan& which) { screen.SetClan(which); },
      clan));
}

void UserProfileClanViewScreen::Populate() {
  if (m_pListBox) {
    const net::hString name = m_Clan.GetName();
    // The clan's validity picks the title text. An invalid clan takes the second one, and a name
    // without text replaces CLAN with nothing.
    const XString title = TextMan::SearchReplace(TextMan::GetText(m_Clan.IsValid() ? "Net.Opt.ClanB" : "Net.Opt.ClanA"),
                                                 "CLAN", name.GetText() ? name.GetText() : "");
    m_pListBox->SetTitle(title.c_str());
  }
  BeginRows();
  m_Members.clear();
  uint32_t total = 0;
  net::tCronyIter it;
  // No membership level is filtered here, so when both passes see the same members each slot is
  // filled and m_iCount equals total. The second loop's bound keeps its writes inside the array
  // even if it meets more.
  for (it.Init(m_Clan); !it.Null(); it.Next()) ++total;
  m_Members.resize(total);
  m_iCount = 0;
  for (it.Init(m_Clan); !it.Null() && (uint32_t)m_iCount < total; it.Next()) {
    const net::hCrony member = it.Crony();
    const net::hString name = member.GetName();
    XString text = UserProfileUtils::GetIcons(name);
    text += name.GetText() ? name.GetText() : "";
    AddEntryRow((uint32_t)m_iCount, text, kTextSize, FE::Bind(&UserProfileClanViewScreen::OnCrony, this));
    m_Members[(uint32_t)m_iCount] = member;
    ++m_iCount;
  }
  if (m_iCount == 0) AddEmptyRow("", false);
  // Tops the list up to kMinViewRows: a clan of four gets seven blank rows to reach 11.
  FillBlankRows(kMinViewRows, " ");
  if (m_pListBox) SetCursor(m_pListBox);
}

void UserProfileClanViewScreen::OnCrony(const char* pId) {
  const int32_t index = IndexOf(pId, (uint32_t)m_iCount);
  // A row that stands for no member gives a negative index and is ignored.
  if (index < 0) return;
  PushGamerActions(m_Members[(uint32_t)index].GetName());
}
