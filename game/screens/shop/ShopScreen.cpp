/*
 * Hooks Circle on the layout's "Shop" window to Back, which leaves the screen and then either
 * updates the medals or saves the profile.
 */
#include "screens/shop/ShopScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/UserProfileData.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "profile/Medals.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"

ZYM_DEFINE_CLASS_FULL(ShopScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xE2A2EA50, 0x7E93,
                      0x4714, 0x8D49, 0xE6EEC94F3DC1);
ZYM_INTERFACE_MAP(ShopScreen, ZYM_INTERFACE(IXSerializable));

ShopScreen::ShopScreen() { m_iLayoutFile = kLayoutFileIndex; }

void ShopScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<ShopScreen>(), "Shop"); }

void ShopScreen::Initialize() {
  BaseScreen::Initialize();
  if (BaseWindow* pShop = m_pRootWindow ? m_pRootWindow->FindChild("Shop") : nullptr)
    pShop->SetCallbackOnCircle(FE::Bind(&ShopScreen::Back, this));
}

int32_t ShopScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void ShopScreen::Back() {
  // Nothing below touches this screen's members, so the rest does not rely on the screen outliving
  // the pop.
  FrontEndService::Instance().ScreenStackPop(1);
  const UserProfileData* pProfile = UserProfileMan::GetCurrent();
  // A null profile or one that still needs saving fails this test, so Save runs even with medals
  // pending.
  if (Medals::MedalsPending() && pProfile && !pProfile->GetNeedsSaved()) {
    Medals::Update();
    return;
  }
  UserProfileWiz::Save(0, 0);
}
