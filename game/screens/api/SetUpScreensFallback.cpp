/*
 * Supplies the default behind g_SetUpScreens: the two queries answer silently with constants, and
 * the two marks only note that nobody received them.
 */
#include "screens/api/SetUpScreensFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
SetUpScreensFallback l_theSetUpScreensFallback;
}  // namespace

GameInterfaceSlot<ISetUpScreens> g_SetUpScreens("ISetUpScreens", l_theSetUpScreensFallback);

bool SetUpScreensFallback::IsUsingCustomLandscape() { return false; }
// The task is not read, so null is fine; false would hold up a caller that waits for the set-up.
bool SetUpScreensFallback::IsLandscapeSetUpDone(TaskObject*) { return true; }

void SetUpScreensFallback::MarkQuickGameEntered() {
  // Separate from the flag in SetReturnedAfterGame, so each lost mark gets its own note.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ISetUpScreens::MarkQuickGameEntered",
                                              "the quick game is not marked");
}

void SetUpScreensFallback::SetReturnedAfterGame() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "ISetUpScreens::SetReturnedAfterGame",
                                              "the set-up screens do not hear of the return");
}
