/*
 * Runs a standing idol that outlives the turn in which it was thrown. Initialize makes the effect
 * once; ResetRound then arms each throw, fixing hit points, owner and fuse before any visual work,
 * so a simulated throw gets the same rules without a mesh. LogicUpdate turns pending damage into
 * DetonateTotem, while the expired fuse merely releases the turn and leaves the idol in play. The
 * snapshot pair must stay in step, since the reader takes the fields in exactly the order they
 * were written.
 */
#include "battle/TotemRound.h"

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(TotemRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x62D8A4F3, 0x1E97,
                      0x4C2B, 0x8D56, 0x0B3FA7E1C925);
ZYM_INTERFACE_MAP(TotemRound, ZYM_INTERFACE(IXSerializable));

namespace {

// The current team's alliance as its slot holds it, and its colour.
uint32_t TotemAlliance() {
  // Without game data, or with a team number past the slot count, the answer is 0, so the owner
  // stored by ResetRound becomes 1. The index is tested before the slot is read.
  if (!CommonGameData::c_pTheInstance) return 0;
  const uint32_t team = CommonGameData::GetCurrentTeam();
  return team < CommonGameData::GetGameSlotCount() ? CommonGameData::GetGameSlotAlliedGroup(team) : 0;
}
// Null means no colour is known, and ResetRound then leaves the mesh uncoloured.
const uint8_t* TotemColour() {
  if (!CommonGameData::c_pTheInstance) return nullptr;
  const uint32_t team = CommonGameData::GetCurrentTeam();
  return team < CommonGameData::GetGameSlotCount() ? CommonGameData::GetGameSlotColour(team) : nullptr;
}

}  // namespace

TotemRound::TotemRound() = default;

TotemRound::~TotemRound() { m_pIdolEffect = nullptr; }

void TotemRound::Initialize() {
  Round::Initialize();
  // The fuse only times the settling second, so no countdown is shown for it.
  m_uRoundFlags &= ~kShowFuse;
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  if (m_ExplosionMesh) m_ExplosionMesh->InitialiseMesh("Explosions");
  m_pIdolEffect = MakeEffect();
  if (m_pIdolEffect) {
    m_pIdolEffect->m_nScene = kEffectScene;
    m_pIdolEffect->InitialiseEffect("Idol");
  }
  m_uPlacementTime = 0;
  SetCollisionClass(kClassTotem);
  EnableCollisions(kCollideMask);
}

void TotemRound::CleanUp() {
  if (m_pIdolEffect) m_pIdolEffect->DestroyEmitters(true, true);
  Round::CleanUp();
}

// bSub is ignored: the base is always given false. Everything down to the owner is set for
// simulated and real throws alike.
void TotemRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  Round::ResetRound(time, start, bIgnore, false);
  m_uLifetimeEnd = 0;
  // The order matters. kCollideMask contains all the kPassMask bits (0x142 together), so the pass
  // bits must be taken out after it is enabled; swapped, creatures would stop passing through. The
  // result is 0x3FF8EBD, which also lacks the totem's own class 0x1000.
  DisableCollisions(0xFFFFFFFFu);
  EnableCollisions(kCollideMask);
  DisableCollisions(kPassMask);
  m_uFuseTime = time + kSettleTime;
  m_iHitPoints = 1;
  m_uPlacementTime = time;
  // The shift by one keeps alliance 0 distinct from an owner of 0: alliance 0 is stored as 1 and
  // alliance 2 as 3.
  m_iOwner = (int32_t)TotemAlliance() + 1;
  // A simulated totem leaves here, before the random draw below, so trial throws do not advance
  // the logical random sequence.
  if (IsSimulation()) return;
  m_uStyle = BattleRoundLooks::CurrentSide();
  BaseMesh* pMesh = m_RoundMesh.Get();
  if (!pMesh) return;
  // An idol left from an earlier throw may be of the other side, so it goes before the mesh is
  // named again.
  if (pMesh->m_pMesh) pMesh->DestroyMesh();
  bool bDark = m_uStyle == BattleRoundLooks::kDarkSide;
  // A side that is neither dark nor light picks its idol by an even draw. m_uStyle keeps the value
  // CurrentSide gave, not the outcome of the draw.
  if (m_uStyle != BattleRoundLooks::kDarkSide && m_uStyle != BattleRoundLooks::kLightSide)
    bDark = XApp::SSRLogicalRandUInt(2) == 1;
  pMesh->InitialiseMesh(bDark ? "WorshipDark" : "WorshipLight");
  pMesh->CreateMesh(kIdolScene);
  if (!pMesh->m_pMesh) return;
  pMesh->m_pMesh->SetScale(XVector3{kIdolScale, kIdolScale, kIdolScale}, true);
  // Colour bytes 0 to 255 become fractions: 51 gives 0.2 and 255 gives 1.0. Alpha is fixed at 1,
  // whatever the slot holds.
  if (const uint8_t* pColour = TotemColour()) {
    const XColor4f colour = {pColour[0] / 255.0f, pColour[1] / 255.0f, pColour[2] / 255.0f, 1.0f};
    pMesh->m_pMesh->SetColor(&colour);
  }
}

// Nothing here deactivates the round, so the totem can still be damaged in later turns. The active
// round is cleared only if it is this one; another round may have taken that place by now.
void TotemRound::TimerExpired(uint32_t time) {
  Round::TimerExpired(time);
  RemoveFromActivityMan();
  WeaponsService* pMan = WeaponsService::Running();
  if (!IsSimulation() && pMan && pMan->GetWeapon()) pMan->GetWeapon()->RoundDeactivated();
  if (pMan && pMan->GetCurrentActiveRound() == this) pMan->SetCurrentActiveRound(nullptr);
}

void TotemRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  if (m_pIdolEffect && !IsSimulation()) m_pIdolEffect->CreateEmitters(true, false);
  Round::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

// Deactivation comes last, after the explosion and the visual clean-up have used the round as it
// stood.
void TotemRound::DetonateTotem() {
  Explode();
  if (m_RoundMesh) m_RoundMesh->StopAnim(false);
  if (m_pIdolEffect && !IsSimulation()) m_pIdolEffect->DestroyEmitters(false, false);
  DeactivateRound(kResultBattleEnded);
}

int32_t TotemRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  // The base step may have ended the round, so the flight test comes after it. A totem that is no
  // longer in flight takes no damage and moves no effect.
  if (!IsInFlight()) return 16;
  ApplyPendingDamage();
  // ResetRound gives one hit point, so a single point of pending damage brings this to 0. The
  // early return keeps the effect from being moved after it was taken down.
  if (m_iHitPoints <= 0) {
    DetonateTotem();
    return 16;
  }
  if (m_pIdolEffect) m_pIdolEffect->SetPosition(GetPosition());
  return 16;
}

bool TotemRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  // LogicUpdate may already have detonated the totem, hence the second flight test before ending
  // it. A simulated totem need not stand on: coming to rest settles the outcome.
  if (IsInFlight() && IsAtRest()) DeactivateRound(kResultBattleEnded);
  return (m_uRoundFlags & kSimulationEnded) != 0;
}

int32_t TotemRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  // The body may roll, but the idol is set upright each frame. Only the drawing is lowered: a body
  // at y 20 shows its idol at 15.
  if (BaseMesh* pMesh = m_RoundMesh.Get(); pMesh && pMesh->m_pMesh && IsInFlight()) {
    const XVector3& p = GetPosition();
    pMesh->m_pMesh->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
    pMesh->m_pMesh->SetScale(XVector3{kIdolScale, kIdolScale, kIdolScale}, true);
    pMesh->m_pMesh->SetPosition(XVector3{p.x, p.y - kIdolDrop, p.z}, true);
  }
  return 0;
}

void TotemRound::PostRestoreSnapshot() {
  Round::PostRestoreSnapshot();
  // GraphicUpdate sets the scale only in flight, so a restored mesh gets it here whatever the
  // round's state.
  if (BaseMesh* pMesh = m_RoundMesh.Get(); pMesh && pMesh->m_pMesh)
    pMesh->m_pMesh->SetScale(XVector3{kIdolScale, kIdolScale, kIdolScale}, true);
}

// ---- Snapshot -------------------------------------------------------------------

uint32_t TotemRound::GetDataSize() { return kOwnRecordSize + Round::GetDataSize(); }

void TotemRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) { Round::CompareSnaps(pFirst, pSecond); }
void TotemRound::CustomSnapshot() {}
void TotemRound::CustomRestore() {}

// The own part is 4 + 1 + 3 + 4 = 12 bytes, matching kOwnRecordSize. The three zeros fill the
// style byte up to four.
uint32_t TotemRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uPlacementTime);
  n += out.PutU8(m_uStyle) + out.PutU8(0) + out.PutU8(0) + out.PutU8(0);
  n += out.PutS32(m_iOwner);
  return n + Round::SnapshotTo(out);
}

uint32_t TotemRound::RestoreFrom(SnapshotReader& in) {
  uint32_t placement = 0;
  uint8_t style = 0, pad[3] = {};
  int32_t owner = 0;
  uint32_t n = in.GetU32(placement);
  n += in.GetU8(style) + in.GetU8(pad[0]) + in.GetU8(pad[1]) + in.GetU8(pad[2]);
  n += in.GetS32(owner);
  // Owner 0 is accepted, as a totem that was never reset holds it; -1 or anything above the slot
  // count is refused. Failing the reader before the base reads keeps the fields below from being
  // taken.
  if (!in.IsFailed() &&
      (style > BattleRoundLooks::kLightSide || owner < 0 || owner > (int32_t)CommonGameData::kNumGameSlots)) {
    g_PlobsVAZ_LogContext.Error().PrintF("TotemRound: snapshot refused (style %u, owner %d)\n", (unsigned)style,
                                         (int)owner);
    in.Fail();
  }
  n += Round::RestoreFrom(in);
  // The values wait in locals until the base has read its part too, so a refused record, or a
  // reader that is not applying, leaves this class's fields unchanged.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uPlacementTime = placement;
  m_uStyle = style;
  m_iOwner = owner;
  return n;
}
