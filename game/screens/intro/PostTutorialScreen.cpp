/*
 * Wires the layout's one list to the continue callback during Initialize, and leaves the updates
 * and the teardown to BaseScreen.
 */
#include "screens/intro/PostTutorialScreen.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(PostTutorialScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2F6B81E9,
                      0x7C35, 0x4E0A, 0x93D6, 0x5A1B7E28C40F);
ZYM_INTERFACE_MAP(PostTutorialScreen, ZYM_INTERFACE(IXSerializable));

PostTutorialScreen::PostTutorialScreen() { m_iLayoutFile = kLayoutFileIndex; }

void PostTutorialScreen::Initialize() {
  BaseScreen::Initialize();
  ListBox* pBox = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild("PostTutorial")) : nullptr;
  if (!pBox || !pBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PostTutorialScreen: the layout has no list box \"PostTutorial\"\n");
    return;
  }
  // The callback is handed over as it stands now, here and to the row below. SetContinue has to
  // come before Initialize, because a later call changes only the member and this screen never
  // passes it on again.
  pBox->SetCallbackOnCircle(m_pContinue);
  pBox->pMenu()->AddTextItem("Dummy", "Dummy Option", 15.0f, m_pContinue);
  SetCursor(pBox);
}

int32_t PostTutorialScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void PostTutorialScreen::CleanUp() { BaseScreen::CleanUp(); }
