/*
 * Chooses meshes and drives trails for rounds that pass themselves in; it holds no state of its
 * own. For an explosion the current team's affiliation picks one of three names, which then
 * replaces the mesh's picture. A trail needs InitialiseTrail first, since UpdateTrail acts only on
 * a round whose flag that call has set.
 */
#include "battle/BattleRoundLooks.h"

#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

namespace {
// The effect flag of an effect whose emitters exist.
constexpr uint32_t kEffectEmitting = 2;
}  // namespace

uint8_t BattleRoundLooks::CurrentSide() {
  if (!CommonGameData::c_pTheInstance) return 0;
  const uint32_t team = CommonGameData::GetCurrentTeam();
  // Checked before the lookup: with 4 slots, team 3 goes on and team 4 answers 0, which PickBySide
  // turns into the neutral name.
  if (team >= CommonGameData::GetGameSlotCount()) return 0;
  const TeamData* pTeam = CommonGameData::GetGameSlotTeam(team);
  return pTeam ? pTeam->GetAffiliation() : 0;
}

const char* BattleRoundLooks::PickBySide(uint8_t side, const char* pNeutral, const char* pDark, const char* pLight) {
  if (side == kDarkSide) return pDark;
  if (side == kLightSide) return pLight;
  return pNeutral;
}

void BattleRoundLooks::InitialiseBySide(BaseMesh* pMesh, const char* pNeutral, const char* pDark, const char* pLight) {
  if (!pMesh) return;
  if (pMesh->m_pMesh) pMesh->DestroyMesh();
  pMesh->PemblesExtraSpecialSecretInitialiseMesh(PickBySide(CurrentSide(), pNeutral, pDark, pLight));
}

void BattleRoundLooks::InitialiseSideExplosion(BaseMesh* pMesh) {
  InitialiseBySide(pMesh, "Explosions", "ExplosionsDark", "ExplosionsLight");
}

void BattleRoundLooks::BindWeapon(Round& round, int32_t weapon, bool bSubRoundMesh) {
  WeaponsService* pMan = WeaponsService::Running();
  // Assigned even when the lookup yields null, so a record from an earlier binding does not
  // linger.
  round.m_pWeaponData = pMan ? pMan->GetWeaponData(weapon) : nullptr;
  if (!round.m_pWeaponData) return;
  const XString& name = round.m_pWeaponData->m_resources.names[WeaponData::kRes_RoundMesh];
  // An empty name in the record skips the call, and the mesh keeps what it had.
  if (round.m_RoundMesh && !name.IsEmpty()) round.m_RoundMesh->InitialiseMesh(name.c_str());
  const XString& sub = round.m_pWeaponData->m_resources.names[WeaponData::kRes_SubRoundMesh];
  if (bSubRoundMesh && round.m_SubRoundMesh && !sub.IsEmpty()) round.m_SubRoundMesh->InitialiseMesh(sub.c_str());
}

void BattleRoundLooks::InitialiseTrail(Round& round, const char* pName) {
  if (!round.m_pEffect) return;
  round.m_pEffect->InitialiseEffect(pName);
  round.m_uRoundFlags |= Round::kEffectRunning;
}

void BattleRoundLooks::UpdateTrail(Round& round) {
  BaseParticleEffect* pEffect = round.m_pEffect.Get();
  if (round.IsSimulation() || !round.IsInFlight() || !pEffect || !(round.m_uRoundFlags & Round::kEffectRunning)) return;
  // The effect is moved before its emitters are created, so they start at the round and not at the
  // effect's previous place.
  pEffect->SetPosition(round.GetPosition());
  // Flags of 5 lack bit 2 and lead to creation; flags of 6 contain it and the running emitters are
  // kept.
  if (!(pEffect->GetFlags() & kEffectEmitting)) pEffect->CreateEmitters(true, false);
}
