/*
 * Builds the menu of actions for one gamer from the block state, from what UserProfileUtils allows
 * and from the invitations waiting from that gamer. Most rows start a UserProfileUtils operation;
 * invitation rows open a message pop-up on the stored event. LogicUpdate watches the pop-up, the
 * running operation and the local gamer's revision, and rebuilds the menu when one of them calls
 * for it. The name must be set before Initialize, because Populate derives the title and the rows
 * from it.
 */
#include "social/UserProfileGamerScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "frontend/TextMan.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "net/tEvent.h"
#include "net/tEventIter.h"
#include "social/UserProfileMessageScreen.h"
#include "social/UserProfileUtils.h"
#include "tasks/TaskMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(UserProfileGamerScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7009F4E3, 0x2243, 0x444A, 0x89DD, 0x41431710C777);
ZYM_INTERFACE_MAP(UserProfileGamerScreen, ZYM_INTERFACE(IXSerializable));

bool UserProfileGamerScreen::front_end_hack_the_umpteenth = false;

UserProfileGamerScreen::UserProfileGamerScreen() {
  m_iLayoutFile = kLayoutFileIndex;
  front_end_hack_the_umpteenth = false;
}

UserProfileGamerScreen::~UserProfileGamerScreen() = default;

void UserProfileGamerScreen::ScreenStackPush(const net::hString& name) {
  BaseScreen::PushDescriptor(NewScreenDescriptor<UserProfileGamerScreen>(
      "Gamer Profile", [](UserProfileGamerScreen& screen, const net::hString& gamer) { screen.SetName(gamer); }, name));
}

void UserProfileGamerScreen::Initialize() {
  BaseScreen::Initialize();
  m_pListBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListBox)) : nullptr;
  // Without a usable list box the pointer stays null, which makes later Populate calls return at
  // once; the screen still updates but has no menu.
  if (!m_pListBox || !m_pListBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UserProfileGamerScreen: the layout has no list box \"%s\"\n", kListBox);
    m_pListBox = nullptr;
    return;
  }
  m_pListBox->SetCallbackOnCircle(FE::Bind(&UserProfileGamerScreen::OnCancel, this));
  // Starts from idle, so an operation already running is noticed by the first update and its end
  // then rebuilds the menu.
  m_busySeen = 0;
  Populate();
  SetCursor(m_pListBox);
}

void UserProfileGamerScreen::Populate() {
  if (front_end_hack_the_umpteenth || !m_pListBox) return;
  ScrolledMenu* pMenu = m_pListBox->pMenu();
  if (!pMenu) return;
  const char* pName = m_name.GetText();
  XString title = UserProfileUtils::GetIcons(m_name);
  title += TextMan::SearchReplace(TextMan::GetText("Net.Hdr.Gamer"), "GAMER", pName);
  m_pListBox->SetTitle(title.c_str());

  // One position variable, captured by reference, serves all the item calls below. The menu is not
  // cleared on a rebuild; rows that should not show go through the same call with bShow false, so
  // a new action needs a call on each pass too, not a conditional one.
  unsigned char position = 0;
  const bool bBlocked = UserProfileUtils::CanUnblock(m_name);
  auto item = [&](bool bShow, void (UserProfileGamerScreen::*callback)(), const char* pIdentifier) {
    return pMenu->UpdateTextItem(position, bShow, FE::Bind(callback, this), pIdentifier, nullptr);
  };
  // An invitation row shows its notice before the composed message.
  auto invitation = [&](const net::hEvent& event, void (UserProfileGamerScreen::*callback)(), const char* pIdentifier,
                        const char* pNotice) {
    // Shows the row only for a gamer who isn't blocked and has such an invitation waiting. A null
    // item means there is no row to write text into.
    TextMenuItem* pItem = item(!bBlocked && event.IsValid(), callback, pIdentifier);
    if (!pItem) return;
    // The label is the notice, a space and the message with its placeholders filled in. A clan
    // invitation gives the Text.NIClanInviteRec text, then the Net.Msg.Cinvite text with CLAN and
    // GAMER replaced by the clan's and the sender's names.
    XString text = TextMan::GetText(pNotice);
    text += " ";
    XString message = TextMan::GetText(pIdentifier);
    message = TextMan::SearchReplace(message, "CLAN", event.GetClanName().GetText());
    text += TextMan::SearchReplace(message, "GAMER", pName);
    pItem->SetValue(text);
  };

  item(true, &UserProfileGamerScreen::OnProfile, "Net.Opt.GlProfile");
  item(bBlocked, &UserProfileGamerScreen::OnUnblock, "Net.Opt.RemEnemy");
  // The three events are emptied before the scan, so an invitation that has gone since the last
  // build loses its row. For a blocked gamer they keep their old values, which does no harm to the
  // menu because the invitation lambda hides those rows.
  if (!bBlocked) {
    // The last waiting invitation of each kind from this gamer.
    m_bevent.Done();
    m_cevent.Done();
    m_mevent.Done();
    net::tEventIter it;
    for (it.Init(net::gamer); !it.Null(); it.Next()) {
      const net::hEvent event = it.Event();
      // Cmp is true for equal names, the reverse of strcmp, so this skips events from other
      // senders.
      if (!event.GetSenderName().Cmp(m_name)) continue;
      switch (event.GetCode()) {
        case net::tEvent::kCode_Binvite:
          m_bevent = event;
          break;
        case net::tEvent::kCode_Cinvite:
          m_cevent = event;
          break;
        case net::tEvent::kCode_Minvite:
          m_mevent = event;
          break;
        default:
          break;
      }
    }
  }
  // The block test comes first in this and the following conditions, so for a blocked gamer the
  // permission calls are not made and just the profile and unblock rows remain.
  item(!bBlocked && UserProfileUtils::CanBinvite(m_name), &UserProfileGamerScreen::OnBinvite, "Net.Opt.Binvite");
  item(!bBlocked && UserProfileUtils::CanBrevoke(m_name), &UserProfileGamerScreen::OnBrevoke, "Net.Opt.Brevoke");
  item(!bBlocked && UserProfileUtils::CanBremove(m_name), &UserProfileGamerScreen::OnBremove, "Net.Opt.Bremove");
  invitation(m_bevent, &UserProfileGamerScreen::OnBevent, "Net.Msg.Binvite", "Text.NIAlliedReqRecieved");
  item(!bBlocked && UserProfileUtils::CanCinvite(m_name), &UserProfileGamerScreen::OnCinvite, "Net.Opt.Cinvite");
  item(!bBlocked && UserProfileUtils::CanCrevoke(m_name), &UserProfileGamerScreen::OnCrevoke, "Net.Opt.Crevoke");
  item(!bBlocked && UserProfileUtils::CanCremove(m_name), &UserProfileGamerScreen::OnCremove, "Net.Opt.Cremove");
  invitation(m_cevent, &UserProfileGamerScreen::OnCevent, "Net.Msg.Cinvite", "Text.NIClanInviteRec");
  item(!bBlocked && UserProfileUtils::CanCpromote(m_name), &UserProfileGamerScreen::OnCpromote, "Net.Opt.Cpromote");
  item(!bBlocked && UserProfileUtils::CanCdemote(m_name), &UserProfileGamerScreen::OnCdemote, "Net.Opt.Cdemote");
  item(!bBlocked && UserProfileUtils::CanMinvite(m_name), &UserProfileGamerScreen::OnMinvite, "Net.Opt.Minvite");
  invitation(m_mevent, &UserProfileGamerScreen::OnMevent, "Net.Msg.Minvite", "Text.NIMatchInviteRec");
  item(!bBlocked && UserProfileUtils::CanBlock(m_name), &UserProfileGamerScreen::OnBlock, "Net.Opt.GlEnemy");
}

int32_t UserProfileGamerScreen::LogicUpdate(uint32_t time) {
  bool bRebuild = false;
  const uint8_t popup = UserProfileMessageScreen::g_another_fe_workaround ? 1 : 0;
  // Only the closing of the pop-up asks for a rebuild. Going from 0 to 1 is merely recorded; going
  // from 1 to 0 sets bRebuild.
  if (popup != m_popupSeen) {
    m_popupSeen = popup;
    if (!popup) bRebuild = true;
  }
  const uint8_t busy = UserProfileUtils::IsBusy() ? 1 : 0;
  // Works the same way for operations: the start is recorded, and the end rebuilds the menu, as
  // the finished operation may have changed which actions apply.
  if (busy != m_busySeen) {
    m_busySeen = busy;
    if (!busy) bRebuild = true;
  }
  const uint32_t revision = net::gamer.GetRevision();
  // The new revision is recorded even while a pop-up holds the rebuild back. The change isn't
  // lost, because closing the pop-up asks for a rebuild of its own.
  if (revision != m_revision) {
    m_revision = revision;
    bRebuild = true;
  }
  // Waiting for the pop-up to close keeps Populate from replacing the stored events while one of
  // them is on display.
  if (bRebuild && !popup) Populate();
  BaseScreen::LogicUpdate(time);
  return 16;
}

void UserProfileGamerScreen::OnCancel() {
  // Set before the pop, so an update that still reaches this screen cannot rebuild the menu as it
  // leaves.
  front_end_hack_the_umpteenth = true;
  FrontEndService::Instance().ScreenStackPop(1);
}

// Generates one handler per action. A press is ignored while an operation is running, so this
// screen starts one at a time. The operation gets a local copy of the name handle, not the member
// that CleanUp resets.
#define GAMER_ACTION(Handler, Operation)    \
  void UserProfileGamerScreen::Handler() {  \
    if (UserProfileUtils::IsBusy()) return; \
    const net::hString name = m_name;       \
    UserProfileUtils::Operation(name);      \
  }
// Populate decides which of these actions have a row; the handlers themselves test only for a
// running operation.
GAMER_ACTION(OnProfile, ViewProfile)
GAMER_ACTION(OnUnblock, Unblock)
GAMER_ACTION(OnBinvite, Binvite)
GAMER_ACTION(OnBrevoke, Brevoke)
GAMER_ACTION(OnBremove, Bremove)
GAMER_ACTION(OnCinvite, Cinvite)
GAMER_ACTION(OnCrevoke, Crevoke)
GAMER_ACTION(OnCremove, Cremove)
GAMER_ACTION(OnCpromote, Cpromote)
GAMER_ACTION(OnCdemote, Cdemote)
GAMER_ACTION(OnMinvite, Minvite)
GAMER_ACTION(OnBlock, Block)
#undef GAMER_ACTION

void UserProfileGamerScreen::OnBevent() { UserProfileMessageScreen::Create(this, m_bevent); }

// Like the other invitation handlers, passes on the event found by the latest Populate. Closing
// the pop-up makes LogicUpdate rebuild, which drops the row once the invitation is no longer
// waiting.
void UserProfileGamerScreen::OnCevent() { UserProfileMessageScreen::Create(this, m_cevent); }

void UserProfileGamerScreen::OnMevent() { UserProfileMessageScreen::Create(this, m_mevent); }

// Clears the list box pointer first, so a later Populate does nothing, and lets go of the event
// and name handles before the base class cleans up.
void UserProfileGamerScreen::CleanUp() {
  m_pListBox = nullptr;
  m_bevent.Done();
  m_cevent.Done();
  m_mevent.Done();
  m_name.Done();
  BaseScreen::CleanUp();
}
