/*
 * Gives g_Tutorials a do-nothing default: pad input is left unmasked and no tutorial is reported
 * running.
 */
#include "input/TutorialsFallback.h"

namespace {
TutorialsFallback l_theTutorialsFallback;
}  // namespace

GameInterfaceSlot<ITutorials> g_Tutorials("ITutorials", l_theTutorialsFallback);

void TutorialsFallback::MaskTutorialInput(GamePad&) {}
bool TutorialsFallback::IsTutorialRunning() { return false; }
void TutorialsFallback::HideTutorialPopUps() {}
