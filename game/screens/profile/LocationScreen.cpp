/*
 * Carries a gamer and a profile from the push through the descriptor to the layout's location box,
 * which does the actual work. The bundle is loaded before the base class sets the screen up and
 * the box is filled after it, since the box is looked up in the root window.
 */
#include "screens/profile/LocationScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "tasks/TaskMan.h"
#include "widgets/LocationBox.h"

ZYM_DEFINE_CLASS_FULL(LocationScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A0C344A,
                      0xEF46, 0x4F07, 0x8580, 0x97C28DA9890D);
ZYM_INTERFACE_MAP(LocationScreen, ZYM_INTERFACE(IXSerializable));

LocationScreen::LocationScreen() { m_iLayoutFile = kLayoutFileIndex; }

// The profile travels as a plain pointer, so the caller has to keep it alive for the screen's use.
void LocationScreen::ScreenStackPush(uint64_t gamer, UserProfileData* pProfile) {
  // The descriptor keeps the gamer and the profile until the screen is made.
  BaseScreen::PushDescriptor(NewScreenDescriptor<LocationScreen>(
      "Location",
      [](LocationScreen& screen, uint64_t uGamer, UserProfileData* pData) { screen.SetGamer(uGamer, pData); }, gamer,
      pProfile));
}

void LocationScreen::Initialize() {
  GRM::LoadBundle(kLocationBundle);
  BaseScreen::Initialize();
  Populate();
}

// Without the box it only logs a warning, and the screen gets no cursor from here.
void LocationScreen::Populate() {
  LocationBox* pBox = m_pRootWindow ? dynamic_cast<LocationBox*>(m_pRootWindow->FindChild("Location")) : nullptr;
  if (!pBox) {
    g_PlobsVAZ_LogContext.Warning().PrintF("LocationScreen: the layout has no location box \"Location\"\n");
    return;
  }
  SetCursor(pBox);
  pBox->Init(m_uGamer, m_pProfile);
}

int32_t LocationScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void LocationScreen::CleanUp() {
  // Pairs with the load in Initialize.
  GRM::UnloadBundle(kLocationBundle);
  BaseScreen::CleanUp();
}
