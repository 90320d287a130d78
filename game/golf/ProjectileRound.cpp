#include "golf/ProjectileRound.h"

#include <cmath>
#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/api/ICreatures.h"
#include "creatures/api/ICurrentPlob.h"
#include "golf/SimulationData.h"
#include "scoring/StatsService.h"
#include "sound/RandomSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(ProjectileRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3C7E19A4, 0x52D0,
                      0x4E61, 0x8BA7, 0x6F0D3E91C258);
ZYM_INTERFACE_MAP(ProjectileRound, ZYM_INTERFACE(IXSerializable));

const XVector3 ProjectileRound::ms_vSpinVector = {75.0f, 0.0f, 0.0f};
const uint32_t ProjectileRound::uAggressorSounds[2] = {44, 46};
const uint32_t ProjectileRound::uVictimSounds[2] = {51, 48};

namespace {

// Below this squared speed a round counts as stopped for the rest comment.
constexpr float kStoppedSpeedSq = 0.00001f;
// The cluster bomb and the banana bomb stop without a comment.
constexpr int32_t kClusterBomb = 3;
constexpr int32_t kBananaBomb = 4;
// A bounce is firm when the flight turns by more than this cosine and the
// impact is harder than the minimum; the sound is full from the loud
// impact on and never quieter than the least volume.
constexpr double kFirmCosine = 0.95;
constexpr double kFirmImpact = 50.0;
constexpr double kLoudImpact = 200.0;
constexpr double kVolumeRange = 150.0;
constexpr float kLeastVolume = 0.1f;
// A simulated projectile counts a bounce each time it has covered this
// distance since the last one.
constexpr float kSimulatedBounceDistance = 50.0f;
constexpr float kThirdOfPi = 3.14159265f / 3.0f;

}  // namespace

ProjectileRound::ProjectileRound() = default;

ProjectileRound::~ProjectileRound() { m_pBounceSound = nullptr; }

// ---- Life cycle -------------------------------------------------------------

void ProjectileRound::Initialize() {
  Round::Initialize();
  const uint32_t indices[kNumBounceSounds] = {0, 0, 0, 0, 0};
  const uint32_t banks[kNumBounceSounds] = {kBounceBank, kBounceBank, kBounceBank, kBounceBank, kBounceBank};
  m_pBounceSound = RandomSound::Create(kNumBounceSounds, indices, banks, false, this);
  m_uBounceCount = 0;
  m_uSpeechSaid = 0;
}

void ProjectileRound::CleanUp() { Round::CleanUp(); }

int32_t ProjectileRound::GraphicUpdate(uint32_t time) { return Round::GraphicUpdate(time); }

void ProjectileRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  Round::CompareSnaps(pFirst, pSecond);
}
void ProjectileRound::CustomSnapshot() {}
void ProjectileRound::CustomRestore() {}

// ---- Flight -------------------------------------------------------------------

void ProjectileRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  Round::ResetRound(time, start, bIgnore, bSub);
  m_uSpeechSaid = 0;
}

int32_t ProjectileRound::LogicUpdate(uint32_t time) {
  ICreatures& creatures = g_Creatures.Get();
  // A parked round is never in flight and says nothing: only a flight that
  // has stopped gets its comment.
  if (!IsSimulation() && m_uSpeechSaid == 0 && m_pWeaponData && DamageBlock().impactMode != 1 && IsInFlight()) {
    const XVector3& v = GetVelocity();
    const int32_t id = GetWeaponId();
    if (v.x * v.x + v.y * v.y + v.z * v.z < kStoppedSpeedSq && !creatures.IsPlobSpeechPlaying() && id != kClusterBomb &&
        id != kBananaBomb) {
      if (CollidableEntity* pNearest = creatures.GetNearestPlob(GetPosition())) {
        const bool bCurrent = pNearest == creatures.GetCurrentPlob();
        creatures.PlayPlobRandomSound(pNearest, bCurrent ? uAggressorSounds : uVictimSounds, 2);
        m_uSpeechSaid = 1;
      }
    }
  }

  Round::LogicUpdate(time);

  if (!IsSimulation()) {
    if (m_pWeaponData) UpdateRoundOrientation();
  } else if (m_pSimData) {
    const XVector3& p = GetPosition();
    const XVector3& q = GetPrevPosition();
    const float d = std::fabs(p.x - q.x) + std::fabs(p.y - q.y);
    m_pSimData->m_fDistanceTravelled += d;
    m_pSimData->m_fDistanceSinceBounce += d;
  } else {
    std::printf("ProjectileRound::LogicUpdate(): m_pSimData is NULL!!!!!!!!!!!\n");
  }
  return 16;
}

bool ProjectileRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  return (m_uRoundFlags & kSimulationEnded) != 0;
}

void ProjectileRound::TimerExpired(uint32_t time) {
  Round::TimerExpired(time);
  Explode();
  DeactivateRound(kResultFuse);
}

// ---- Bounces ----------------------------------------------------------------------

void ProjectileRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                     const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Round::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);

  if (m_pWeaponData && !(m_uRoundFlags & kSubRound) && DamageBlock().impactMode != 1) {
    // How far the bounce turned the flight: the flight after it against
    // the impact, both as unit vectors.
    const XVector3& v = GetVelocity();
    const double vx = v.x, vy = v.y, vz = v.z;
    const double ux = velocityBefore.x, uy = velocityBefore.y, uz = velocityBefore.z;
    const double lv = std::sqrt(vx * vx + vy * vy + vz * vz);
    const double lu = std::sqrt(ux * ux + uy * uy + uz * uz);
    if (lv != 0.0 && lu != 0.0) {
      const double c = (vx / lv) * (ux / lu) + (vy / lv) * (uy / lu) + (vz / lv) * (uz / lu);
      if (c < kFirmCosine && lu > kFirmImpact) {
        float volume = lu > kLoudImpact ? 1.0f : (float)((lu - kFirmImpact) / kVolumeRange);
        if (volume < kLeastVolume) volume = kLeastVolume;
        if (!IsSimulation()) {
          RandomSound* pSound = m_pBounceSound.Get();
          if (pSound && !pSound->IsPlaying() && pSound->m_uCount > 0) {
            // The volume reaches the sound when it starts.
            pSound->SetVolume(volume);
            pSound->Play(false);
          }
          StatsService::Instance().CountBallBounce();
        }
        // A restored count at the top stays there rather than wrap to 0.
        if (m_uBounceCount != UINT32_MAX) ++m_uBounceCount;
        const float s = g_CurrentPlob->GetCurrentPlobSpinPower() / (float)m_uBounceCount;
        ApplyImpulse(XVector3{s * ms_vSpinVector.x, s * ms_vSpinVector.y, s * ms_vSpinVector.z});
      }
    }
  }

  if (IsSimulation() && m_pSimData && m_pSimData->m_fDistanceSinceBounce > kSimulatedBounceDistance) {
    ++m_pSimData->m_uNumBounces;
    m_pSimData->m_fDistanceSinceBounce = 0.0f;
  }
}

void ProjectileRound::SetBounceSound(const XVector3&, const RuvaCourseCatalogue::CollisionTypes* pSurface,
                                     eBallTypes ballType) {
  RandomSound* pSound = m_pBounceSound.Get();
  if (!pSurface || !pSound || pSound->IsPlaying()) return;
  if (m_iForcedBounceSound == kNoForcedSound) {
    const int32_t id = (int32_t)pSurface->m_nIndex;
    if (id == m_iLastSurface) return;
    m_iLastSurface = id;
    // The course data gives the count; the record holds five per ball type.
    uint32_t count = pSurface->m_CollisionNumSounds;
    if (count > kNumBounceSounds) count = kNumBounceSounds;
    const uint32_t type = (uint32_t)ballType < RuvaCourseCatalogue::kNumBallTypes ? (uint32_t)ballType : 0;
    pSound->ChangeRandomSound(count, pSurface->m_SoundIds[type]);
  } else {
    const uint32_t id = (uint32_t)m_iForcedBounceSound;
    pSound->ChangeRandomSound(1, &id);
  }
}

void ProjectileRound::SetUpSubround(uint32_t time, Round* pSubRound) {
  if (!m_pWeaponData || m_pWeaponData->m_numSubRounds == 0 || !pSubRound) return;
  XVector3 start = GetPosition();
  pSubRound->ResetRound(time, start, false, true);
  const float r1 = XApp::SSRLogicalRandFloat();
  const float r2 = XApp::SSRLogicalRandFloat();
  const WeaponData& w = *m_pWeaponData;
  const float speed = w.m_fSubRoundMinSpeed + r1 * (w.m_fSubRoundMaxSpeed - w.m_fSubRoundMinSpeed);
  const float direction = kThirdOfPi + r2 * kThirdOfPi;
  const XVector3 velocity = {speed * std::cos(direction), speed * std::sin(direction), 0.0f};
  pSubRound->SetVelocity(velocity, true);
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t ProjectileRound::GetDataSize() { return kRecordSize + Round::GetDataSize(); }

uint32_t ProjectileRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uBounceCount);
  n += out.PutU32(m_uSpeechSaid);
  n += out.PutS32(m_iLastSurface);
  n += out.PutS32(m_iForcedBounceSound);
  return n + Round::SnapshotTo(out);
}

uint32_t ProjectileRound::RestoreFrom(SnapshotReader& in) {
  uint32_t bounces, said;
  int32_t surface, forced;
  uint32_t n = in.GetU32(bounces);
  n += in.GetU32(said);
  n += in.GetS32(surface);
  n += in.GetS32(forced);
  // The speech flag is one bit; a forced sound is a sound id or none.
  if (said > 1 || forced < kNoForcedSound) {
    g_PlobsVAZ_LogContext.Error().PrintF("ProjectileRound: snapshot refused (speech said %u, forced sound %d)\n",
                                         (unsigned)said, (int)forced);
    in.Fail();
  }
  n += Round::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uBounceCount = bounces;
  m_uSpeechSaid = said;
  m_iLastSurface = surface;
  m_iForcedBounceSound = forced;
  return n;
}
