#include "creatures/PowerBarRise.h"

#include "golf/ClubMeterInfo.h"

PowerBarRise::PowerBarRise(const ClubMeterInfo* pMeter) {
  if (!pMeter) return;
  m_fFirstStep = pMeter->GetPowerUpSpeed() * kFirstStepShare;
  m_fFactor = pMeter->m_fRiseFactor;
}

float PowerBarRise::LevelReaching(float power) const {
  // A bar that does not rise (no meter, or a speed of 0 or not a number)
  // never reaches anything: the power is taken as it is.
  if (!(m_fFirstStep > 0.0f)) return power;
  float level = 0.0f;
  float step = m_fFirstStep;
  for (uint32_t n = 0; n < kMaxSteps; ++n) {
    level = level + step;
    if (level >= 1.0f) return 1.0f;
    if (level >= power) return level;
    step *= m_fFactor;
  }
  return level;
}
