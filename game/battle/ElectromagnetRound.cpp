/*
 * Runs a dropped magnet from placement to destruction. It keeps the values its pull depends on
 * (polarity, strength, position) and shows them as a mesh and a particle effect, but applies no
 * force itself. ResetRound sets polarity, health and full strength and lets go of the turn;
 * LogicUpdate then applies damage, switches mine collisions and the activity between sliding and
 * resting, and spends the strength when its turns are over. The mesh follows from polarity and
 * health alone, so a restored snapshot can pick it again.
 */
#include "battle/ElectromagnetRound.h"

#include <cmath>
#include <cstring>

#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "physics/CollisionMan.h"
#include "profile/UserProfileMan.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(ElectromagnetRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2F6B93C1,
                      0x4E57, 0x4A8D, 0xB0C2, 0x5D17E9A3F408);
ZYM_INTERFACE_MAP(ElectromagnetRound, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kMagnetHalfPi = 1.5707964f;
// A rebuilt mesh is drawn at the round's usual scale.
constexpr float kMagnetScale = 2.0f;

}  // namespace

ElectromagnetRound::ElectromagnetRound() = default;

ElectromagnetRound::~ElectromagnetRound() {
  m_pClunkSound = nullptr;
  m_pRepelEffect = nullptr;
  m_pAttractEffect = nullptr;
}

// The limit itself counts as damaged: a repelling magnet is "MagnetBlue" at 26 hit points and
// "MagnetDamagedBlue" at 25. Callers that want the undamaged name pass kDamagedHealth + 1.
const char* ElectromagnetRound::MeshName(int32_t polarity, int32_t hitPoints) {
  if (hitPoints > kDamagedHealth) return polarity == kRepel ? "MagnetBlue" : "MagnetRed";
  return polarity == kRepel ? "MagnetDamagedBlue" : "MagnetDamagedRed";
}

uint32_t ElectromagnetRound::TurnCounter() { return TurnsService::Instance().GetTurnCounter(); }

BaseParticleEffect* ElectromagnetRound::PolarityEffect() const {
  return m_iPolarity == kRepel ? m_pRepelEffect.Get() : m_pAttractEffect.Get();
}

void ElectromagnetRound::StartPolarityEffect() {
  if (IsSimulation()) return;
  if (BaseParticleEffect* pEffect = PolarityEffect()) {
    pEffect->SetPosition(GetPosition());
    pEffect->CreateEmitters(true, false);
  }
}

// Stops both effects, not just the current polarity's: ResetRound has already changed m_iPolarity
// when it calls this, so the one still running may be the other.
void ElectromagnetRound::StopEffects() {
  for (BaseParticleEffect* pEffect : {m_pAttractEffect.Get(), m_pRepelEffect.Get()})
    if (pEffect && (pEffect->GetFlags() & BaseParticleEffect::kFlagCreated)) pEffect->DestroyEmitters(false, false);
}

void ElectromagnetRound::ShowMesh(const char* pName, bool bCreate) {
  BaseMesh* pMesh = m_RoundMesh.Get();
  if (!pMesh) return;
  // Read before the mesh is destroyed, because it decides below whether one is created again. A
  // magnet that showed none takes only the new name, unless bCreate is set.
  const bool bHad = pMesh->m_pMesh != nullptr;
  if (bHad) pMesh->DestroyMesh();
  if (std::strcmp(pMesh->GetName(), pName) != 0) pMesh->InitialiseMesh(pName);
  if ((bHad || bCreate) && ZymGetGrm()) {
    pMesh->CreateMesh(BaseMesh::kOwnScene);
    if (pMesh->m_pMesh) pMesh->m_pMesh->SetScale(XVector3{kMagnetScale, kMagnetScale, kMagnetScale}, true);
  }
}

// ---- Life cycle -------------------------------------------------------------

void ElectromagnetRound::Initialize() {
  Round::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  if (m_RoundMesh) m_RoundMesh->InitialiseMesh(MeshName(kAttract, kDamagedHealth + 1));
  m_uPlacementTime = 0;
  m_uPlacementTurn = 0;
  m_iPolarity = kAttract;
  m_fStrength = 1.0f;
  m_pAttractEffect = MakeEffect();
  m_pRepelEffect = MakeEffect();
  if (m_pAttractEffect) m_pAttractEffect->InitialiseEffect("mag_attract");
  if (m_pRepelEffect) m_pRepelEffect->InitialiseEffect("mag_repell");
  for (BaseParticleEffect* pEffect : {m_pAttractEffect.Get(), m_pRepelEffect.Get()})
    if (pEffect) pEffect->SetOrientation(XVector3{kMagnetHalfPi, 0.0f, 0.0f});
  m_pFlightSound = BaseSound::Create(kDropSound, SoundMan::kBank_Game, false, this);
  const uint32_t index = kDropSound;
  const uint32_t bank = SoundMan::kBank_Game;
  m_pClunkSound = RandomSound::Create(1, &index, &bank, false, this);
}

void ElectromagnetRound::CleanUp() { Round::CleanUp(); }

int32_t ElectromagnetRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  return 0;
}

// ---- Flight -------------------------------------------------------------------

void ElectromagnetRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  WeaponsService* pMan = WeaponsService::Running();
  // Every mode but kRepel, and a missing manager, gives kAttract, so the polarity stays 0 or 1,
  // the range RestoreFrom accepts.
  m_iPolarity = pMan && pMan->GetMagnetMode() == (uint32_t)kRepel ? kRepel : kAttract;
  Round::ResetRound(time, start, bIgnore, false);
  // The base shows the weapon record's mesh; a magnet shows its polarity's.
  if (!IsSimulation()) ShowMesh(MeshName(m_iPolarity, kDamagedHealth + 1), true);
  m_uLifetimeEnd = 0;
  m_uPlacementTime = time;
  m_uPlacementTurn = TurnCounter();
  m_uPhysicsFlags |= kFlatGround;
  m_fStrength = 1.0f;
  m_iHitPoints = pMan ? pMan->GetOptions().m_iElectromagnetInitialHealth : m_iHitPoints;
  EnableCollisions(CollisionMan::kClassRound);
  // Mines are left out only while the magnet slides; LogicUpdate puts them back once it rests.
  DisableCollisions(CollisionMan::kClassPlob | CollisionMan::kClassPhantomPlob | CollisionMan::kClassMine);
  StopEffects();
  StartPolarityEffect();
  // A dropped magnet never holds up the turn.
  RemoveFromActivityMan();
  if (pMan && pMan->GetCurrentActiveRound() == this) pMan->SetCurrentActiveRound(nullptr);
  // The weapon is told that its round is over although the magnet stays in play and
  // DeactivateRound has not run. A simulated run must not tell it.
  if (!IsSimulation() && pMan && pMan->GetWeapon()) pMan->GetWeapon()->RoundDeactivated();
  BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
}

void ElectromagnetRound::DeactivateRound(eShotResult result) {
  Round::DeactivateRound(result);
  StopEffects();
}

// Counts the energised turns afresh from now: renewed in turn 20, the magnet lasts through turn
// 24. The placement time is left alone, so renewal does not make it a younger magnet.
void ElectromagnetRound::ResetStrength() {
  m_fStrength = 1.0f;
  StartPolarityEffect();
  m_uPlacementTurn = TurnCounter();
  if (WeaponsService* pMan = WeaponsService::Running())
    pMan->ProdNearbyMines(GetPosition(), pMan->GetOptions().m_fElectromagnetMaxRange);
}

void ElectromagnetRound::ApplyPendingDamage() {
  // Comparing the health before and after swaps the mesh only on the crossing: 40 to 20 swaps it,
  // 20 to 10 does not.
  const int32_t before = m_iHitPoints;
  Round::ApplyPendingDamage();
  if (before > kDamagedHealth && m_iHitPoints <= kDamagedHealth && !IsSimulation())
    ShowMesh(MeshName(m_iPolarity, m_iHitPoints), false);
}

void ElectromagnetRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore,
                                        const XVector3& normal,
                                        const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Round::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // No other body means a contact with the landscape. A clunk still playing is left to finish, so
  // a magnet bumping along the ground does not restart it at each contact.
  if (pOther || IsSimulation() || !m_pClunkSound) return;
  // The pick among the sounds is presentation: the graphical stream.
  if (!m_pClunkSound->IsPlaying()) m_pClunkSound->Play(false);
}

int32_t ElectromagnetRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  // Nothing below applies to a magnet out of play, including one that the base's step has just
  // ended.
  if (!IsInFlight()) return 16;
  const bool bSim = IsSimulation();
  if (!bSim) {
    UpdateRoundOrientation();
    if (BaseParticleEffect* pEffect = PolarityEffect()) pEffect->SetPosition(GetPosition());
  }
  // Damage comes before the health test, so a magnet worn down to nothing explodes in this same
  // step.
  ApplyPendingDamage();
  if (m_iHitPoints <= 0) {
    Explode();
    DeactivateRound(kResultBattleEnded);
    return 16;
  }
  WeaponsService* pMan = WeaponsService::Running();
  if (IsAtRest()) {
    // A handle of -1 means not registered; testing it makes the magnet leave or join the activity
    // manager once per change of motion, not at each step.
    if (m_iActivityId != -1) RemoveFromActivityMan();
    EnableCollisions(CollisionMan::kClassMine);
    // Set again only by the next ResetRound, even if the magnet starts to slide once more.
    m_uPhysicsFlags &= ~kFlatGround;
  } else {
    if (pMan) pMan->ProdNearbyMines(GetPosition(), pMan->GetOptions().m_fElectromagnetMaxRange);
    if (m_iActivityId == -1 && !bSim) AddToActivityMan();
    DisableCollisions(CollisionMan::kClassMine);
  }
  // Placed in turn 10, the magnet still works in turn 14 (14 - 10 = 4, not more than 4) and is
  // spent in turn 15. The signed 64-bit difference goes negative, instead of wrapping to a huge
  // number, if the counter is below the placement turn. The strength test comes first so that a
  // spent magnet is not spent again.
  if (m_fStrength > kSpentStrength && TurnsService::Instance().HasTurnLogic() &&
      !UserProfileMan::CampaignFlagSet(kCampaignEverlastingMagnets) &&
      (int64_t)TurnCounter() - (int64_t)m_uPlacementTurn > (int64_t)kEnergisedTurns) {
    m_fStrength = 0.0f;
    StopEffects();
  }
  return 16;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t ElectromagnetRound::GetDataSize() { return kRecordSize + Round::GetDataSize(); }

void ElectromagnetRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  Round::CompareSnaps(pFirst, pSecond);
}
void ElectromagnetRound::CustomSnapshot() {}
void ElectromagnetRound::CustomRestore() {}

void ElectromagnetRound::PostRestoreSnapshot() {
  // Only a magnet in play shows a mesh: a pool entry keeps its own.
  if (BaseMesh* pMesh = IsInFlight() ? m_RoundMesh.Get() : nullptr) {
    const char* pName = MeshName(m_iPolarity, m_iHitPoints);
    // The name is compared first so that a restore that changes neither polarity nor damage look
    // leaves the mesh standing.
    if (std::strcmp(pMesh->GetName(), pName) != 0) ShowMesh(pName, false);
  }
  Round::PostRestoreSnapshot();
}

uint32_t ElectromagnetRound::SnapshotTo(SnapshotWriter& out) {
  // Four values of 4 bytes make the 16 of kRecordSize; RestoreFrom must read them in this order.
  uint32_t n = out.PutU32(m_uPlacementTime);
  n += out.PutU32(m_uPlacementTurn);
  n += out.PutS32(m_iPolarity);
  n += out.PutFloat(m_fStrength);
  return n + Round::SnapshotTo(out);
}

uint32_t ElectromagnetRound::RestoreFrom(SnapshotReader& in) {
  uint32_t time = 0, turn = 0;
  int32_t polarity = 0;
  float strength = 0.0f;
  uint32_t n = in.GetU32(time);
  n += in.GetU32(turn);
  n += in.GetS32(polarity);
  n += in.GetFloat(strength);
  // The range test is written as a negated "within" because comparisons with NaN are false: a NaN
  // strength fails it and is refused.
  if (!in.IsFailed() && (polarity < kAttract || polarity > kRepel || !(strength >= 0.0f && strength <= 1.0f))) {
    g_PlobsVAZ_LogContext.Error().PrintF("ElectromagnetRound: snapshot refused (polarity %d, strength %g)\n",
                                         (int)polarity, (double)strength);
    in.Fail();
  }
  n += Round::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uPlacementTime = time;
  m_uPlacementTurn = turn;
  m_iPolarity = polarity;
  m_fStrength = strength;
  return n;
}
