#include "battle/SubRoundLauncher.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "golf/ProjectileRound.h"
#include "golf/Weapon.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"

uint32_t SubRoundLauncher::Launch(ProjectileRound& parent, uint32_t time, PoolGetter getter) {
  WeaponsService* pMan = WeaponsService::Running();
  const WeaponData* pData = parent.m_pWeaponData;
  if (!pMan || !pData || parent.IsSimulation() || (parent.m_uRoundFlags & Round::kSubRound)) return 0;
  uint32_t launched = 0;
  for (uint32_t i = 0; i < pData->m_numSubRounds; ++i) {
    Round* pSub = (pMan->*getter)();
    // The getter hands out only rounds at rest in the pool; anything else
    // (the parent itself, a round in flight) ends the burst.
    if (!pSub || pSub == &parent || pSub->IsInFlight()) break;
    parent.SetUpSubround(time, pSub);
    if (!pSub->IsInFlight()) break;
    if (Weapon* pWeapon = pMan->GetWeapon()) pWeapon->AddRoundInFlight();
    ++launched;
  }
  if (launched < pData->m_numSubRounds)
    g_PlobsVAZ_LogContext.Warning().PrintF("SubRoundLauncher: %u of %u sub-rounds launched, the pool is spent\n",
                                           (unsigned)launched, (unsigned)pData->m_numSubRounds);
  return launched;
}
