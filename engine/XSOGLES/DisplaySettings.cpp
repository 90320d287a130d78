/*
 * Keeps one borrowed pointer for the whole program, null until the first set call.
 */
#include "XSOGLES/DisplaySettings.h"

namespace XRender {

namespace {
const DisplaySettings* s_pActive = nullptr;
}

const DisplaySettings* GetActiveDisplaySettings() { return s_pActive; }

void SetActiveDisplaySettings(const DisplaySettings* pSettings) { s_pActive = pSettings; }

}  // namespace XRender
