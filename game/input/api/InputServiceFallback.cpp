#include "input/api/InputServiceFallback.h"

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
