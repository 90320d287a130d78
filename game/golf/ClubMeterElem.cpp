/*
 * Rounds the stored shot adjustment up to a colour band's key: 0.2 gives 0.33.
 */
#include "golf/ClubMeterElem.h"

#include "golf/ClubMeterInfo.h"

float ClubMeterElem::GetShotAdjustmentLive() const {
  const uint32_t band = ClubMeterInfo::GetBand(m_fShotAdjustment);
  return g_KeyPowerBarColours[band < ClubMeterInfo::kNumBands ? band : ClubMeterInfo::kPlainBand].fKey;
}
