/*
 * Builds a list menu over the "Lobby" backdrop and routes each entry to a handler. Initialize
 * makes the list first, then hangs the entries on it and gives it the cursor; the hot-seat entry
 * pushes the match set-up. Circle on the list leads to PopScreen, which starts the backdrop's
 * closing clip before the menu leaves the stack.
 */
#include "screens/hotseat/RuvaMultiplayerScreen.h"

#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "screens/setup/GameSetUp.h"
#include "widgets/ListBox.h"

ZYM_DEFINE_CLASS_FULL(RuvaMultiplayerScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7E4B12D8, 0xC35A, 0x49F0, 0x86B1, 0x0D5C93A7E2F4);
ZYM_INTERFACE_MAP(RuvaMultiplayerScreen, ZYM_INTERFACE(IXSerializable));

RuvaMultiplayerScreen::RuvaMultiplayerScreen() = default;

RuvaMultiplayerScreen::~RuvaMultiplayerScreen() = default;

void RuvaMultiplayerScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<RuvaMultiplayerScreen>(), "RuvaMultiplayerScreen");
}

void RuvaMultiplayerScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("MultiplayerIdle");
  backdrop.ShowMenuBackdropLogo();
  ListBox* pList =
      CreateListBox(kListName, XVector3{170.0f, 110.0f, 0.0f}, 204.0f, static_cast<TextJustificationEnum>(4));
  // With no list the method ends here: the backdrop is already up, but no entry, Circle callback
  // or cursor is set.
  if (!pList) return;
  pList->SetCallbackOnCircle(FE::Bind(&RuvaMultiplayerScreen::PopScreen, this));
  // The calls name no list, so they depend on CreateListBox having run just before.
  AddListBoxItem("Hotseat", "FEText.Hotseat", "", FE::Bind(&RuvaMultiplayerScreen::OnHotseatGame, this), nullptr, 0.0f);
  AddListBoxItem("JoinNet", "FEText.JoinNet", "", FE::Bind(&RuvaMultiplayerScreen::OnJoinNetGame, this), nullptr, 0.0f);
  AddListBoxItem("HostNet", "FEText.HostNet", "", FE::Bind(&RuvaMultiplayerScreen::OnHostNetGame, this), nullptr, 0.0f);
  SetCursor(pList);
}

int32_t RuvaMultiplayerScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void RuvaMultiplayerScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

void RuvaMultiplayerScreen::OnHotseatGame() { GameSetUp::ScreenStackPush(); }

// The network games are offered but lead nowhere on this menu.
void RuvaMultiplayerScreen::OnJoinNetGame() {}

void RuvaMultiplayerScreen::OnHostNetGame() {}

void RuvaMultiplayerScreen::PopScreen() {
  // The clip belongs to the backdrop service, not to this screen, so it can be started before the
  // pop; nothing of the screen is used after the pop.
  BackdropService::Instance().PlayMenuBackdropTransition("MultiplayerDeactivate");
  FrontEndService::Instance().ScreenStackPop(1);
}
