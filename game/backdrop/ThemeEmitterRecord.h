// ThemeEmitterRecord: one ambient mini emitter of a theme's background, as
// the background's theme set-up creates it, and the tables of records by
// theme (g_pDefaultThemeEmitters with their counts
// g_NumEmittersInDefaultThemes). Offsets are added to the translation of
// the record's locator node of the backdrop mesh (the origin when it has no
// locator).
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"

struct ThemeEmitterRecord {
  char m_SpriteSet[32];
  char m_Locator[32];
  XColor4ub m_StartColour;
  XColor4ub m_EndColour;
  uint8_t m_uType;
  float m_fMaxZOffset;
  float m_fMinZOffset;
  float m_fMinXOffset;
  float m_fMaxXOffset;
  float m_fStartYOffset;
  float m_fMaxY;
  float m_fStartSpeed;
  float m_fWindFactor;
  float m_fEmissionInterval;
  float m_fStartSize;
  float m_fSizeGrowth;
  float m_fMinSpin;
  float m_fMaxSpin;
  float m_fMinAcceleration;
  float m_fMaxAcceleration;
  float m_fColourRate;
  float m_fFadeRate;
  float m_fSpreadDegrees;
  float m_fGravity;
  float m_fEmissionTime;
};

// Per theme (17), the theme's records and their number.
extern const ThemeEmitterRecord* const g_pDefaultThemeEmitters[17];
extern const uint8_t g_NumEmittersInDefaultThemes[17];
