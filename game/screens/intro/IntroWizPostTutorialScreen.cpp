/*
 * Hands control straight back to the first-run wizard: after the base screen is initialised it
 * calls Next on the wizard, if there is one, which steps on at once or waits for a profile save to
 * finish.
 */
#include "screens/intro/IntroWizPostTutorialScreen.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "screens/intro/IntroWizard.h"

ZYM_DEFINE_CLASS_FULL(IntroWizPostTutorialScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xA1C4E7B2, 0x5D19, 0x4F0A, 0x9C3E, 0x71B2D8E4F60A);
ZYM_INTERFACE_MAP(IntroWizPostTutorialScreen, ZYM_INTERFACE(IXSerializable));

IntroWizPostTutorialScreen::IntroWizPostTutorialScreen() { m_iLayoutFile = kLayoutFileIndex; }

IntroWizPostTutorialScreen::~IntroWizPostTutorialScreen() = default;

void IntroWizPostTutorialScreen::Initialize() {
  BaseScreen::Initialize();
  if (IntroWizard* pWizard = IntroWizard::c_pTheInstance) pWizard->Next();
}
