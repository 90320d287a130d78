/*
 * Runs a screen that is little more than its layout file: the constructor picks the layout, and
 * the update overrides return fixed values without calling the base.
 */
#include "frontend/BlankUtilityScreen.h"

#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(BlankUtilityScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xC4A83F17,
                      0x2B6E, 0x4D95, 0x8E3A, 0x71F05C9B2D68);
ZYM_INTERFACE_MAP(BlankUtilityScreen, ZYM_INTERFACE(IXSerializable));

BlankUtilityScreen::BlankUtilityScreen() { m_iLayoutFile = kLayoutFile; }

BlankUtilityScreen::~BlankUtilityScreen() = default;

void BlankUtilityScreen::Initialize() {
  BaseScreen::Initialize();
  // The root window may be null after the base initialisation; then no text is set.
  if (m_pRootWindow) m_pRootWindow->SetDefButtonText(XString(" "));
}

int32_t BlankUtilityScreen::LogicUpdate(uint32_t) { return 16; }

int32_t BlankUtilityScreen::GraphicUpdate(uint32_t) { return 0; }

void BlankUtilityScreen::ScreenStackPush() { ScreenStackPushT(ClsInfo<BlankUtilityScreen>(), "BlankUtilityScreen"); }
