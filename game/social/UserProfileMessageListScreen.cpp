/*
 * Turns the local gamer's events into menu rows and keeps the rows in step with the inbox.
 * LogicUpdate compares the gamer's revision number with the one stored at the last rebuild and
 * calls Populate when they differ. Populate fills m_Events in iteration order and gives a row the
 * index of its event, so that OnMessage can turn the identifier of a chosen row back into the
 * event. The static flag that LeavingFlag hands out stops the rebuilds while it is set.
 */
#include "social/UserProfileMessageListScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "net/tEventIter.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(UserProfileMessageListScreen, XEntityClass, UserProfileListScreen, PlobsVAZ, kCategory_Entity, 0,
                      nullptr, 0x5F81C3A6, 0xD240, 0x4A97, 0x86EB, 0x3C02F75D19A4);
ZYM_INTERFACE_MAP(UserProfileMessageListScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileMessageListScreen::front_end_hack_the_umpteenth = false;

UserProfileMessageListScreen::UserProfileMessageListScreen() : UserProfileListScreen(kLayoutFileIndex, kListId) {
  // The flag is static and outlives a screen, so a new screen clears it; left set, it would keep
  // Populate from filling the list.
  front_end_hack_the_umpteenth = false;
}

UserProfileMessageListScreen::~UserProfileMessageListScreen() = default;

const char* UserProfileMessageListScreen::MessageKey(uint32_t code) {
  static const char* const kKeys[kLastCode] = {
      "Net.Msg.Binvite",  "Net.Msg.Baccept",   "Net.Msg.Breject", "Net.Msg.Brevoke",
      "Net.Msg.Cinvite",  "Net.Msg.Caccept",   "Net.Msg.Creject", "Net.Msg.Cleft",
      "Net.Msg.Ckicked",  "Net.Msg.Cordinary", "Net.Msg.Cadmin",  "Net.Msg.Cowner",
      "Net.Msg.Cdisband", "Net.Msg.Minvite",   "Net.Msg.Maccept", "Net.Msg.Mreject"};
  // Codes count from 1 and the table from 0: code 1 reads kKeys[0] and code 14 reads kKeys[13],
  // "Net.Msg.Minvite". Codes 0 and 17 give the empty key, which Populate tests for.
  if (code < 1 || code > kLastCode) return "";
  return kKeys[code - 1];
}

int32_t UserProfileMessageListScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  if (!IsEventPopUpOpen() && net::gamer.GetRevision() != m_uRevision) Populate();
  return 16;
}

void UserProfileMessageListScreen::Populate() {
  // Returns before m_uRevision is stored, so the difference remains and LogicUpdate tries again
  // until the flag is clear.
  if (front_end_hack_the_umpteenth) return;
  m_uRevision = net::gamer.GetRevision();
  const uint32_t remembered = BeginRows();
  m_Events.clear();
  uint32_t total = 0;
  net::tEventIter it;
  // A first pass counts the events, so that m_Events gets its full size once. The second pass
  // writes by index and stops at that total.
  for (it.Init(net::gamer); !it.Null(); it.Next()) ++total;
  m_Events.resize(total);
  m_uCount = 0;
  FrontEndService& frontEnd = FrontEndService::Instance();
  const uint32_t language = frontEnd.HasTextManager() ? frontEnd.GetLanguage() : (uint32_t)TextMan::English;
  const float size = (language == TextMan::French || language == TextMan::German || language == TextMan::Spanish)
                         ? kSmallTextSize
                         : kTextSize;
  for (it.Init(net::gamer); !it.Null() && m_uCount < total; it.Next()) {
    const net::hEvent event = it.Event();
    XString prefix;
    if (!event.HasBeenRead()) {
      prefix = TextMan::GetText("Text.NIMessage");
      prefix += " ";
    }
    // The index is taken before the code is looked at. With events of codes 1, 40 and 5, rows are
    // added for indices 0 and 2, and index 1 stays an event without a row.
    const uint32_t index = m_uCount++;
    m_Events[index] = event;
    const uint32_t code = event.GetCode();
    const char* pKey = MessageKey(code);
    // An event of no known kind keeps its slot and its identifier.
    if (!*pKey) continue;
    const char* pIcon = code == 1    ? "Text.NIAlliedReqRecieved"
                        : code == 5  ? "Text.NIClanInviteRec"
                        : code == 14 ? "Text.NIMatchInviteRec"
                                     : nullptr;
    if (pIcon) prefix = TextMan::GetText(pIcon) + prefix;
    const net::hString sender = event.GetSenderName();
    const net::hString clan = event.GetClanName();
    XString text = prefix;
    text += TextMan::SearchReplace(TextMan::GetText(pKey), "GAMER", sender.GetText() ? sender.GetText() : "");
    text = TextMan::SearchReplace(text, "CLAN", clan.GetText() ? clan.GetText() : "");
    AddEntryRow(index, text, size, FE::Bind(&UserProfileMessageListScreen::OnMessage, this));
  }
  if (m_uCount == 0) AddEmptyRow("", true);
  FillBlankRows(kMinRows);
  PlaceCursor(remembered, m_uCount);
  if (m_pListBox) SetCursor(m_pListBox);
}

void UserProfileMessageListScreen::OnMessage(const char* pId) {
  const int32_t index = IndexOf(pId, m_uCount);
  if (index < 0) return;
  net::hEvent& event = m_Events[(uint32_t)index];
  event.MarkAsRead();
  OpenEventPopUp(this, event);
}
