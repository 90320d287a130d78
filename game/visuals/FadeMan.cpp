/*
 * Keeps one fade as a kind, a start time and a duration, and works out its progress only when
 * asked. StartFade takes the engine's clock and hands over to StartFadeAt, which replaces the
 * three fields together. GetCover and GetState change nothing, so a new fade starts from its own
 * end value whatever the old one had reached.
 */
#include "visuals/FadeMan.h"

#include <cmath>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(FadeMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0xA49DBF0F, 0x6C4C,
                      0x4778, 0x9083, 0xD0F551DD5C63);
ZYM_INTERFACE_MAP(FadeMan, ZYM_INTERFACE(IXSerializable));

FadeMan* FadeMan::c_pTheInstance = nullptr;

FadeMan::FadeMan() { c_pTheInstance = this; }

FadeMan::~FadeMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void FadeMan::StartFade(uint32_t kind, float seconds, bool, bool) { StartFadeAt(kind, seconds, GetCurrentTime()); }

void FadeMan::StartFadeAt(uint32_t kind, float seconds, uint32_t time) {
  if (kind != kFade_Out && kind != kFade_In) {
    g_PlobsVAZ_LogContext.Warning().PrintF("FadeMan: fade kind %u is unknown; the fade stays as it was\n",
                                           (unsigned)kind);
    return;
  }
  // NaN and negative durations fade at once; the milliseconds are capped
  // before they are converted.
  const float ms = seconds * 1000.0f;
  uint32_t duration = 0;
  if (ms > 0.0f) duration = ms >= (float)kMaxFadeTime ? kMaxFadeTime : (uint32_t)std::lround(ms);
  m_uKind = kind;
  m_uStart = time;
  m_uDuration = duration;
}

float FadeMan::GetCover(uint32_t time) const {
  if (m_uKind == kFade_None) return 0.0f;
  // Unsigned subtraction survives a wrap of the clock: start 0xFFFFFFF0 and time 0x10 give 32 ms.
  const uint32_t elapsed = time - m_uStart;
  float t = 1.0f;
  // A duration of 0 never reaches the division and counts as finished; 125 ms into a 500 ms
  // fade-in t is 0.25 and the cover 0.75.
  if (elapsed < m_uDuration) t = (float)elapsed / (float)m_uDuration;
  return m_uKind == kFade_Out ? t : 1.0f - t;
}

FadeMan::eFadeState FadeMan::GetState(uint32_t time) const {
  if (m_uKind == kFade_None) return kState_Clear;
  const bool bRunning = time - m_uStart < m_uDuration;
  if (m_uKind == kFade_Out) return bRunning ? kState_FadingOut : kState_Covered;
  return bRunning ? kState_FadingIn : kState_Clear;
}

int32_t FadeMan::LogicUpdate(uint32_t) { return 16; }
