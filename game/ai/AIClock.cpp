/*
 * Reads through one shared function pointer, which starts null and so selects the engine's clock.
 */
#include "ai/AIClock.h"

#include "XBase/ZymClock.h"

AIClock::Source AIClock::s_pSource = nullptr;

uint32_t AIClock::GetMilliseconds() { return s_pSource ? s_pSource() : ZymGetSystemTime(); }
