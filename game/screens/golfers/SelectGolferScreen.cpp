/*
 * Sets up a menu page with the "Lobby" backdrop, its "SingleplayerIdle" focus and a title.
 * Initialize runs the base set-up before adding these, and LogicUpdate only forwards to the base
 * class before returning a constant.
 */
#include "screens/golfers/SelectGolferScreen.h"

#include "XBase/Vezed.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(SelectGolferScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x41B05FF1, 0x645D, 0x433C, 0xB8B1, 0xE89E800CA7FF);
ZYM_INTERFACE_MAP(SelectGolferScreen, ZYM_INTERFACE(IXSerializable));

void SelectGolferScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("SingleplayerIdle");
  SetTitleString("Text.SinglePlayer", 350.0f);
}

int32_t SelectGolferScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}
