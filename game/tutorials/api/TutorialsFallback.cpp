/*
 * Defines the g_Tutorials slot and the neutral answers behind it: queries return false, commands
 * do nothing, and output arguments stay unwritten.
 */
#include "tutorials/api/TutorialsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
TutorialsFallback l_theTutorialsFallback;
}  // namespace

// Must stay below the fallback it refers to: objects of one file are constructed in order of
// definition, so the fallback is built before the slot takes it.
GameInterfaceSlot<ITutorials> g_Tutorials("ITutorials", l_theTutorialsFallback);

void TutorialsFallback::MaskTutorialInput(GamePad&) {}
bool TutorialsFallback::IsTutorialRunning() { return false; }
void TutorialsFallback::HideTutorialPopUps() {}
bool TutorialsFallback::IsBaseLessonRunning() { return false; }
void TutorialsFallback::TutorialAlternateWeaponSelected() {}
// No lesson sets the drowning creature hack.
bool TutorialsFallback::IsDrowningPlobHack() { return false; }
bool TutorialsFallback::GetTutorialWind(float&) { return false; }
void TutorialsFallback::ForwardInputToTutorial(uint32_t, uint32_t, uint32_t) {}
bool TutorialsFallback::IsTutorialWaiting() { return false; }
bool TutorialsFallback::GetTutorialCredits(uint32_t&) { return false; }
bool TutorialsFallback::IsTutorial3Running() { return false; }
void TutorialsFallback::UnlockNextTutorial() {}
