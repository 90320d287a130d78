/*
 * Defines the input service slot together with the object that answers while no service is
 * registered: calls do nothing or return null, and a pointer frame request is also noted.
 */
#include "tasks/InputServiceFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Defined above g_Input because objects in one source file are constructed in order, and the slot
// takes this one.
InputServiceFallback l_theInputServiceFallback;
}  // namespace

GameInterfaceSlot<IInputService> g_Input("IInputService", l_theInputServiceFallback);

void InputServiceFallback::UpdateKeyboard() {}
void InputServiceFallback::ResetInputPlayers() {}
IUnknown* InputServiceFallback::BindSlotPlayer(uint32_t, uint32_t) { return nullptr; }
void InputServiceFallback::SetCaptureItem(ControlMappingItem*) {}
void InputServiceFallback::SetPointerFrame(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IInputService::SetPointerFrame",
                                              "the pointer keeps its frame");
}
