/*
 * Answers ISetUpScreens while no other area does: the two queries return fixed results and the two
 * notifications only log a warning.
 */
#include "data/SetUpScreensFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
SetUpScreensFallback l_theSetUpScreensFallback;
}  // namespace

// Stays below the fallback object: objects of one file are constructed in order of definition, so
// the slot receives a finished one.
GameInterfaceSlot<ISetUpScreens> g_SetUpScreens("ISetUpScreens", l_theSetUpScreensFallback);

bool SetUpScreensFallback::IsUsingCustomLandscape() { return false; }
bool SetUpScreensFallback::IsLandscapeSetUpDone(TaskObject*) { return true; }

void SetUpScreensFallback::MarkQuickGameEntered() {
  static bool s_bSaid = false;
  if (!s_bSaid) {
    // Set before printing; later calls stay silent.
    s_bSaid = true;
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "ISetUpScreens::MarkQuickGameEntered is answered by no area: the quick game is not marked\n");
  }
}

void SetUpScreensFallback::SetReturnedAfterGame() {
  static bool s_bSaid = false;
  if (!s_bSaid) {
    s_bSaid = true;
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "ISetUpScreens::SetReturnedAfterGame is answered by no area: the set-up screens do not hear of the return\n");
  }
}
