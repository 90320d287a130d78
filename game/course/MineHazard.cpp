/*
 * Runs a golf hole's mine as a three-state machine stepped by LogicUpdate. IsRuvaRoundInRange
 * decides whether the armed mine reacts. Detonate then spends the shot, shows the blast and enters
 * the detonated state, while BlastRuvaRound separately throws the ball, so the mine can explode
 * without hitting anything. TurnStarted has to refill the shot before the mine can react again,
 * even when it has re-armed. Deadlines are absolute times on the clock passed to LogicUpdate, and
 * they are saved in the snapshot with the state.
 */
#include "course/MineHazard.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(MineHazard, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x50C1723E, 0xD710,
                      0x46A0, 0xB5E3, 0x7BC2CCFFD2A1);
ZYM_INTERFACE_MAP(MineHazard, ZYM_INTERFACE(IXSerializable));

MineHazard::MineHazard() = default;

MineHazard::~MineHazard() { m_pBoomMesh = nullptr; }

void MineHazard::Initialize() {
  Hazard::Initialize();
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->InitialiseMesh("Landmine");
    pMesh->CreateMesh(BaseMesh::kOwnScene);
  }
  if (BaseParticleEffect* pEffect = m_pEffect.Get()) pEffect->InitialiseEffect("Explosion");

  // The cloud is a second mesh made here and added as a child task of the mine. If it can't be
  // created the pointer stays null, and the later uses check for that.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pBoomMesh = ZymPtr<BaseMesh>(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (m_pBoomMesh) {
    m_pBoomMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pBoomMesh.Get());
    m_pBoomMesh->InitialiseMesh("MineBoom");
    m_pBoomMesh->CreateMesh(BaseMesh::kOwnScene);
    // Hidden until Detonate places it and starts its clip.
    if (m_pBoomMesh->m_pMesh) m_pBoomMesh->m_pMesh->SetVisibility(false);
  }

  CollisionVolume volume;
  volume.m_fHalfWidth = kHalfSize;
  volume.m_fHalfHeight = kHalfSize;
  volume.m_fRadius = 0.0f;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);

  m_fWindFactor = 0.0f;
  m_fGravityFactor = 1.0f;
  m_fRestitution = 0.5f;
  m_uFuseEnd = 0;
  m_uState = kArmed;
  m_bReArming = 0;
  m_uReArmTime = 0;
  // With no shot left the armed state ignores the ball, so nothing goes off before the first
  // TurnStarted.
  m_uShotsLeft = 0;
  m_fScale = kScale;
  SetFacingDirection(kFacingLeft);
  if (CommonGameData::IsMultiplayerRuvaGame()) m_bReArming = 1;
  m_bHitThisShot = 0;
}

bool MineHazard::IsRoundSafeHere(XVector3 point, bool) {
  const XVector3& at = GetPosition();
  const float dx = point.x - at.x, dy = point.y - at.y, dz = point.z - at.z;
  // Strictly greater, to agree with IsRuvaRoundInRange: a point exactly at the scan range is in
  // danger in both.
  return std::sqrt(dx * dx + dy * dy + dz * dz) > m_fScanRange;
}

// Set rather than added to, so unused shots don't pile up; RestoreFrom refuses a count above 1.
void MineHazard::TurnStarted() { m_uShotsLeft = 1; }

bool MineHazard::IsRuvaRoundInRange(Round** ppBall) {
  // Cleared first, so that every early return leaves the caller with null.
  if (ppBall) *ppBall = nullptr;
  TurnsService* pTurns = TurnsService::Running();
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pTurns || pTurns->GetTurnState() != TurnLogic::EndingTurn || !pWeapons) return false;
  Round* pBall = pWeapons->GetRuvaRound();
  if (!pBall || pBall->IsSimulation() || (pBall->m_uRoundFlags & Round::kInCourseObject)) return false;
  const XVector3& at = GetPosition();
  const XVector3& ball = pBall->GetPosition();
  const float dx = ball.x - at.x, dy = ball.y - at.y, dz = ball.z - at.z;
  if (std::sqrt(dx * dx + dy * dy + dz * dz) > m_fScanRange) return false;
  if (ppBall) *ppBall = pBall;
  return true;
}

void MineHazard::PlayMineClip(const char* pName, float speed, bool bLoop) {
  BaseMesh* pMesh = m_pMesh.Get();
  if (!pMesh) return;
  const int32_t clip = pMesh->GetAnimID(pName);
  // A negative id means the mesh has no such clip. It must be caught before the cast, which would
  // turn it into a huge index.
  if (clip >= 0) pMesh->PlayAnim((uint32_t)clip, speed, bLoop, false, 0.0f, false);
}

int32_t MineHazard::LogicUpdate(uint32_t time) {
  Hazard::LogicUpdate(time);
  ProcessDebugSprites();
  switch (m_uState) {
    case kArmed: {
      Round* pBall = nullptr;
      // The shot count is what keeps a re-armed mine quiet for the rest of the turn in which it
      // went off.
      if (!IsRuvaRoundInRange(&pBall) || m_uShotsLeft == 0) break;
      if (m_uTimer != 0) {
        // Held while the fuse burns and given back in the fuse state after Detonate; the two calls
        // must stay paired.
        ObtainActivityHandle();
        PlayMineClip("MineFlash", 1.0f, true);
        SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundTick);
        SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundArm);
        // With time 5000 and a timer of 3000 the fuse ends at 8000, and the first step at or after
        // 8000 detonates.
        m_uFuseEnd = time + m_uTimer;
        m_uState = kFuseBurning;
      } else {
        Detonate(time);
        BlastRuvaRound(pBall);
        HazardTriggered(true);
      }
      break;
    }
    case kFuseBurning: {
      if (m_pMesh && m_pMesh->HasLooped()) SoundMan::PlaySound(SoundMan::kBank_Misc, kSoundFuseBeat);
      // Once lit, the fuse burns to its end wherever the ball goes; the range is tested again only
      // after the explosion.
      if (time < m_uFuseEnd) break;
      Detonate(time);
      RemoveActivityHandle();
      PlayMineClip("MineFlash", 0.0f, false);
      // A ball that has left the range by now escapes.
      Round* pBall = nullptr;
      if (IsRuvaRoundInRange(&pBall)) {
        BlastRuvaRound(pBall);
        HazardTriggered(true);
      }
      break;
    }
    case kDetonated:
      if (!m_bReArming) {
        // Gone once the blast cloud has played.
        if (m_pBoomMesh && m_pBoomMesh->GetCurrentAnim() != BaseMesh::kNoAnim) break;
        if (m_pBoomMesh && m_pBoomMesh->m_pMesh) m_pBoomMesh->m_pMesh->SetVisibility(false);
        // The state stays kDetonated, which keeps PostRestoreSnapshot from showing the mine's mesh
        // again.
        Deactivate();
      } else if (time >= m_uReArmTime) {
        // A mine that went off at 8000 is armed again from 9000, but its shot is spent, so it
        // waits for the next TurnStarted.
        m_uState = kArmed;
        m_uReArmTime = 0;
      }
      break;
    default:
      break;
  }
  return 16;
}

void MineHazard::Detonate(uint32_t time) {
  // The guard keeps the unsigned count from wrapping round from 0 to its largest value.
  if (m_uShotsLeft > 0) --m_uShotsLeft;
  Explode(true, kExplosionNormal);
  // Drawn whether or not the cloud can be shown, so that every run draws
  // the same numbers.
  const bool bTurned = (XApp::SSRLogicalRand() & 1) != 0;
  if (m_pBoomMesh && m_pBoomMesh->m_pMesh) {
    XMeshInstance* pCloud = m_pBoomMesh->m_pMesh.Get();
    const XVector3& at = GetPosition();
    pCloud->SetPosition(XVector3{at.x, at.y + kBoomHeight, at.z}, true);
    pCloud->SetOrientation(XVector3{0.0f, 0.0f, bTurned ? kBoomTurn : 0.0f}, true);
    pCloud->SetScale(XVector3{kBoomScale, kBoomScale, kBoomScale}, true);
    pCloud->SetVisibility(true);
    const int32_t clip = m_pBoomMesh->GetAnimID("Go");
    if (clip >= 0) m_pBoomMesh->PlayAnim((uint32_t)clip, 1.0f, false, false, 0.0f, false);
  }
  // A re-arming mine keeps its mesh visible; the other kind hides it at once while the cloud plays
  // on.
  if (m_bReArming)
    m_uReArmTime = time + kReArmTime;
  else if (m_pMesh && m_pMesh->m_pMesh)
    m_pMesh->m_pMesh->SetVisibility(false);
  m_uState = kDetonated;
  m_bHitThisShot = 1;
}

// The set direction wins unless all three components are exactly zero. The result is never the
// zero vector, which BlastRuvaRound relies on when it divides by the length.
XVector3 MineHazard::BlastDirection(const XVector3& ballPosition) const {
  const XVector3& dir = m_vDirection;
  if (dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f) return dir;
  const XVector3& at = GetPosition();
  const XVector3 away = {ballPosition.x - at.x, ballPosition.y - at.y, ballPosition.z - at.z};
  // A ball lying exactly on the mine has no way away from it: up.
  if (away.x == 0.0f && away.y == 0.0f && away.z == 0.0f) return XVector3{0.0f, 1.0f, 0.0f};
  return away;
}

void MineHazard::BlastRuvaRound(Round* pBall) {
  if (!pBall) return;
  const XVector3& dir = m_vDirection;
  // This test only picks the log line; BlastDirection makes the same test again for the real
  // choice.
  if (dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f)
    g_PlobsVAZ_LogContext.Message().PrintF("\n*** MineHazard using direction override ***");
  else
    g_PlobsVAZ_LogContext.Message().PrintF("\n*** MineHazard using physics to determine blast direction ***");
  const XVector3 d = BlastDirection(pBall->GetPosition());
  // Stopping the ball first makes the blast independent of its incoming speed.
  pBall->SetVelocity(0.0f, 0.0f, false);
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Scaled to unit length, then by the strength: direction (0, 3, 4) with strength 10 has length 5
  // and gives the impulse (0, 6, 8).
  pBall->ApplyImpulse(XVector3{d.x / len * m_fStrength, d.y / len * m_fStrength, d.z / len * m_fStrength});
  pBall->CreateMovementActivity();
  StatsService::Instance().AddTurnStat(kStatMineBlasts, 1);
}

// The order must match RestoreFrom. The byte flags are widened to four bytes, so the six values
// fill the 24 bytes of kOwnDataSize.
uint32_t MineHazard::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uFuseEnd);
  n += out.PutU32(m_uState);
  n += out.PutU32(m_bReArming);
  n += out.PutU32(m_uReArmTime);
  n += out.PutU32(m_bHitThisShot);
  n += out.PutU32(m_uShotsLeft);
  return n + Hazard::SnapshotTo(out);
}

// Reads into locals and checks them before touching the mine, so a refused or merely checked
// record changes none of these fields.
uint32_t MineHazard::RestoreFrom(SnapshotReader& in) {
  uint32_t fuseEnd = 0, state = 0, reArming = 0, reArmTime = 0, hit = 0, shots = 0;
  uint32_t n = in.GetU32(fuseEnd);
  n += in.GetU32(state);
  n += in.GetU32(reArming);
  n += in.GetU32(reArmTime);
  n += in.GetU32(hit);
  n += in.GetU32(shots);
  // Flags are read as whole words, so non-zero padding is caught too: bytes 1, 1, 0, 0 read as
  // 257, which is above 1.
  if (!in.IsFailed() && (state > kDetonated || reArming > 1 || hit > 1 || shots > 1)) {
    g_PlobsVAZ_LogContext.Error().PrintF("MineHazard: snapshot refused (state %u, re-arming %u, hit %u, shots %u)\n",
                                         (unsigned)state, (unsigned)reArming, (unsigned)hit, (unsigned)shots);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_uFuseEnd = fuseEnd;
    m_uState = state;
    m_bReArming = (uint8_t)reArming;
    m_uReArmTime = reArmTime;
    m_bHitThisShot = (uint8_t)hit;
    m_uShotsLeft = shots;
  }
  // The base part is read even after a refusal, so the returned byte count covers both parts.
  return n + Hazard::RestoreFrom(in);
}

void MineHazard::PostRestoreSnapshot() {
  Hazard::PostRestoreSnapshot();
  if (BaseMesh* pMesh = m_pMesh.Get(); pMesh && m_uState != kDetonated) {
    pMesh->PostRestoreSnapshot();
    if (pMesh->m_pMesh) pMesh->m_pMesh->SetVisibility(true);
  }
  // The cloud is hidden after a restore whatever the state, even if its own record brought back a
  // playing clip.
  if (BaseMesh* pBoom = m_pBoomMesh.Get()) {
    pBoom->PostRestoreSnapshot();
    if (pBoom->m_pMesh) pBoom->m_pMesh->SetVisibility(false);
  }
}
