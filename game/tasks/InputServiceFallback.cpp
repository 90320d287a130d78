#include "tasks/InputServiceFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
InputServiceFallback l_theInputServiceFallback;
}  // namespace

GameInterfaceSlot<IInputService> g_Input("IInputService", l_theInputServiceFallback);

void InputServiceFallback::UpdateKeyboard() {}
void InputServiceFallback::ResetInputPlayers() {}
IUnknown* InputServiceFallback::BindSlotPlayer(uint32_t, uint32_t) { return nullptr; }
void InputServiceFallback::SetCaptureItem(ControlMappingItem*) {}
void InputServiceFallback::SetPointerFrame(uint32_t) {
  static bool s_bSaid = false;
  if (!s_bSaid) {
    s_bSaid = true;
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "IInputService::SetPointerFrame is answered by no area: the pointer keeps its frame\n");
  }
}
