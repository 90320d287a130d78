#include "turns/TurnNeighboursService.h"

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/WeaponMan.h"

TurnNeighboursService& TurnNeighboursService::Instance() {
  static TurnNeighboursService s_instance;
  return s_instance;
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

bool TurnNeighboursService::CurrentPlobCanFireWeapon(uint32_t id) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan || !PlobMan::GetRunningCurrentPlob()) return TurnNeighboursFallback::CurrentPlobCanFireWeapon(id);
  return pMan->CurrentPlobCanFire(id);
}

bool TurnNeighboursService::HasWeaponFired() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetWeaponHasFired() : TurnNeighboursFallback::HasWeaponFired();
}

void TurnNeighboursService::ApplyTeamModifiers(Plob* pPlob) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance; pMan && pPlob) pMan->ApplyRuvaTeamModifiers(pPlob->m_uTeam);
}
