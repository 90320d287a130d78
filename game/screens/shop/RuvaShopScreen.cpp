/*
 * Shows the "Shop" backdrop behind a golf menu page and makes Circle on its root window pop the
 * screen.
 */
#include "screens/shop/RuvaShopScreen.h"

#include "XBase/Vezed.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"

ZYM_DEFINE_CLASS_FULL(RuvaShopScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x994785A0,
                      0xAE98, 0x4BFF, 0x9F0E, 0x7DD802BD373C);
ZYM_INTERFACE_MAP(RuvaShopScreen, ZYM_INTERFACE(IXSerializable));

void RuvaShopScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService::Instance().SetMenuBackdrop("Shop");
  // Without a root window the page gets neither the "Back" label nor the callback.
  if (m_pRootWindow) {
    m_pRootWindow->SetDefButtonText(1, "FEText.Back");
    m_pRootWindow->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  }
}

int32_t RuvaShopScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  // The base's result is dropped: the return is always 16.
  return 16;
}
