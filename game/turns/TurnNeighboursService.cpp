#include "turns/TurnNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/WeaponMan.h"

TurnNeighboursService& TurnNeighboursService::Instance() {
  static TurnNeighboursService s_instance;
  return s_instance;
}

void TurnNeighboursService::UpdateFlagWind(float) {
  // The flag reads the game's wind itself, the one source the turn logic's
  // wind also comes from.
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->UpdateWindAnim();
}

bool TurnNeighboursService::GetFlagPosition(XVector3& position) {
  return RuvaFlagMan::GetRunningFlagPosition(position);
}

void TurnNeighboursService::SetCurrentClub(uint32_t club, bool bAnnounce) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance; pMan && club <= WeaponMan::kClubNone)
    pMan->SetCurrentClub(club, bAnnounce);
}

void TurnNeighboursService::WeaponTurnStarted() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->TurnStarted();
}

void TurnNeighboursService::ResetWeaponTurn() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan) return;
  pMan->SetWeaponFired(false);
  pMan->ResetMagnetAndAirstrikeSettings();
}

bool TurnNeighboursService::CurrentPlobCanFire() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (!pMan || !pPlob) return TurnNeighboursFallback::CurrentPlobCanFire();
  return pMan->CurrentPlobCanFire(pPlob->m_uSelected);
}

bool TurnNeighboursService::HasWeaponFired() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetWeaponHasFired() : TurnNeighboursFallback::HasWeaponFired();
}

void TurnNeighboursService::ApplyTeamModifiers(Plob* pPlob) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance; pMan && pPlob) pMan->ApplyRuvaTeamModifiers(pPlob->m_uTeam);
}
