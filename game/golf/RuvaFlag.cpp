/*
 * Runs the hole of the course: on each logic step the golf ball in flight is fetched from the
 * weapon manager and, when close to the flag, judged by its horizontal speed and position.
 * CheckGoingInHole only decides and changes nothing; LogicUpdate acts on the answer, either by
 * kicking the ball up or by passing it to BallHoled. A live ball sets the ball-in-hole bit and
 * drives statistics, sound and scoring, while a simulated one is merely stopped and ended, so
 * previews leave no trace in the game. The mesh is only decoration, and the hole test works
 * without it.
 */
#include "golf/RuvaFlag.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "input/GameInputService.h"
#include "physics/CollisionMan.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsService.h"
#include "sound/RandomSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/IGameLogic.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(RuvaFlag, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4E7A12C9,
                      0x35B1, 0x4F62, 0x8D0E, 0x9C41A7B3E256);
ZYM_INTERFACE_MAP(RuvaFlag, ZYM_INTERFACE(IXSerializable));

const char* const RuvaFlag::kWindAnims[5] = {"Flag01", "Flag02", "Flag03", "Flag04", "Flag05"};

namespace {

// The cup sound: one of three entries, each sound 9 of the golf bank.
constexpr uint32_t kCupSounds = 3;
constexpr uint32_t kCupSoundIds[kCupSounds] = {9, 9, 9};
constexpr uint32_t kCupSoundBanks[kCupSounds] = {19, 19, 19};
// The standard game takes a holed ball off the course.
constexpr uint32_t kGolfTypeStandard = 2;

bool IsReplayPlaying() { return GameInputService::Instance()->IsReplaying(); }

}  // namespace

RuvaFlag::RuvaFlag() = default;

RuvaFlag::~RuvaFlag() {
  m_pCupSound = nullptr;
  m_pMesh = nullptr;
}

void RuvaFlag::Initialize() {
  CollidableEntity::Initialize();
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  // A mesh that could not be created leaves this null; the rest of the class checks for that and
  // goes on without a picture.
  m_pMesh = ZymPtr<BaseMesh>(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (m_pMesh) {
    m_pMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pMesh.Get());
    m_pMesh->InitialiseMesh("EnglandFlag");
    m_pMesh->CreateMesh(kMeshScene);
    if (XMeshInstance* pInstance = m_pMesh->m_pMesh.Get()) {
      pInstance->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
      pInstance->SetScale(XVector3{kMeshScale, kMeshScale, kMeshScale}, true);
      pInstance->SetVisibility(true);
    }
    PlayAnim(kWindAnims[0]);
  }

  CollisionVolume volume;
  // The centre is 12 up with a half height of 11, so the box spans 1 to 23 above the foot and does
  // not reach the ground itself.
  volume.m_vOffset = XVector3{0.0f, 12.0f, 0.0f};
  volume.m_fHalfWidth = 3.0f;
  volume.m_fHalfHeight = 11.0f;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, CollisionMan::kClassLandscape);
  m_uPhysicsFlags |= kSubclassOwn;
  // Far from any normal ball position, so the range test in LogicUpdate keeps the hole out of play
  // until the flag is placed.
  SetPosition(-999.0f, -999.0f, true);
  SetAtRest(true);
  m_uFlags &= ~kBallInHole;
  m_pCupSound = RandomSound::Create(kCupSounds, kCupSoundIds, kCupSoundBanks, false, this);
}

void RuvaFlag::CleanUp() {
  CollidableEntity::CleanUp();
  m_pCupSound = nullptr;
}

void RuvaFlag::SetBallInHole(bool bInHole) {
  if (bInHole)
    m_uFlags |= kBallInHole;
  else
    m_uFlags &= ~kBallInHole;
}

void RuvaFlag::PlayAnim(const char* pName) {
  if (!m_pMesh) return;
  const int32_t anim = m_pMesh->GetAnimID(pName);
  // A name the mesh does not know gives a negative id; nothing is played then and the current
  // animation carries on.
  if (anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, 0.0f, false);
}

const char* RuvaFlag::WindAnimFor(float wind) {
  // The thresholds are compared in double precision.
  const double w = wind;
  // A float 0.33 widens to about 0.33000001 and so already counts as wind, not calm.
  if (std::fabs(w) <= 0.33) return kWindAnims[0];
  // Calm air has been dealt with, so this test only separates right from left. A wind of 0.5 gives
  // "Flag02", 0.9 "Flag04", -0.5 "Flag03" and -0.9 "Flag05".
  if (w >= -0.00001) return std::fabs(w) <= 0.75 ? kWindAnims[1] : kWindAnims[3];
  return std::fabs(w) <= 0.75 ? kWindAnims[2] : kWindAnims[4];
}

void RuvaFlag::UpdateWindAnim() { PlayAnim(WindAnimFor(g_InGame->GetWindSpeed())); }

// Only the x part of the velocity counts, so a ball falling steeply onto the cup is slow by this
// measure and drops in.
RuvaFlag::eHoleResult RuvaFlag::CheckGoingInHole(const XVector3& position, const XVector3& velocity,
                                                 bool bCheckDistance) const {
  const XVector3& flag = GetPosition();
  // LogicUpdate passes false here because it has already made the same range check.
  if (bCheckDistance) {
    const float dx = position.x - flag.x, dy = position.y - flag.y, dz = position.z - flag.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kHoleRange) return kHoleNothing;
  }
  const float speed = std::fabs(velocity.x);
  if (speed >= kPassOverSpeed) return kHoleNothing;
  if (speed < kDropSpeed) return kHoleIn;
  // In between, only a ball that has rolled past the cup and moves away
  // from it hops out.
  const double x = position.x, fx = flag.x;
  // The ball must be beyond the cup in its own direction of travel. With the flag at x = 100 and a
  // velocity of +100, a ball at 103 hops out; one at 101 gives kHoleNothing and may be judged
  // again on the next step.
  if ((velocity.x > 0.0f && x > fx + kLipOutDistance) || (velocity.x < 0.0f && x < fx - kLipOutDistance))
    return kHoleLipOut;
  return kHoleNothing;
}

int32_t RuvaFlag::LogicUpdate(uint32_t time) {
  CollidableEntity::LogicUpdate(time);
  Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetRuvaBallRound() : nullptr;
  if (!pBall || !pBall->IsInFlight()) return 16;
  // Position and velocity are copied, so the values judged and used below stay those from before
  // the ball is kicked or stopped.
  const XVector3 position = pBall->GetPosition();
  const XVector3 velocity = pBall->GetVelocity();
  const XVector3& flag = GetPosition();
  const float dx = position.x - flag.x, dy = position.y - flag.y, dz = position.z - flag.z;
  // Compares squares, 4 * 4 = 16, which spares a square root on each step of the flight.
  if (dx * dx + dy * dy + dz * dz > kHoleRange * kHoleRange) return 16;
  switch (CheckGoingInHole(position, velocity, false)) {
    case kHoleLipOut:
      // The kick is straight up at half the horizontal speed: 100 gives 50. Given the speed limits
      // of the lip-out it lies between 15 and just under 190.
      pBall->ApplyImpulse(XVector3{0.0f, 0.5f * std::fabs(velocity.x), 0.0f});
      // A simulated flight changes no statistic.
      if (!pBall->IsSimulation()) StatsService::Instance().AddTurnStat(kStatNotableMoments, 1);
      break;
    case kHoleIn:
      BallHoled(pBall, time);
      break;
    default:
      break;
  }
  return 16;
}

// Called for live and simulated balls alike, so whatever touches the game outside the ball has to
// stay behind a bSim test.
void RuvaFlag::BallHoled(Round* pBall, uint32_t time) {
  const bool bSim = pBall->IsSimulation();
  XVector3 golfer = {0.0f, 0.0f, 0.0f};
  uint32_t team = 0;
  const bool bGolfer = g_Creatures->GetCurrentPlobPlace(golfer, team);
  // Without game data the type is 0, which is not the standard game, so a live ball takes the
  // scoring branch below.
  const uint32_t golfType = CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0;
  if (!bSim) {
    m_uFlags |= kBallInHole;
    const uint32_t par = CommonGameData::GetCurrentHolePar();
    const uint32_t club =
        WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetCurrentClub() : WeaponMan::kClubNone;
    // Par, club and turn count are handed over before ShotFinished, so they are in place when the
    // shot is reported and the end events are checked.
    if (StatsService* pEvents = StatsService::Events())
      pEvents->SetParInformation(team, club, g_InGame->GetNumTurns(team), par);
    // Outside the replay test below, so the cup is heard in replays too.
    if (m_pCupSound) m_pCupSound->Play(false);
    // A replayed shot was reported when it was played.
    if (!IsReplayPlaying()) {
      StatsService::Instance().ShotFinished(team);
      StatsService::Instance().CheckForEndEvents();
    }
    g_Creatures->SwitchOffRuvaUtility(true);
  }
  // Done for a simulated ball as well, so neither kind keeps its speed when the flight ends.
  pBall->SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  if (!bSim) {
    if (golfType == kGolfTypeStandard) {
      // The holed ball leaves the play area.
      pBall->DisableCollisions(kMaskOff);
      XVector3 origin = {0.0f, 0.0f, 0.0f};
      pBall->ResetRound(time, origin, false, false);
      pBall->SetAtRest(true);
    } else if (StatsService* pScoring = StatsService::Scoring()) {
      // By the golfer's distance from the flag (always the far holing in
      // the chip-in and targets challenges); without a golfer the distance
      // is unknown and counts as none.
      float d = 0.0f;
      if (bGolfer) {
        const XVector3& flag = GetPosition();
        const float dx = golfer.x - flag.x, dy = golfer.y - flag.y, dz = golfer.z - flag.z;
        // Measured from the golfer, not the ball, which lies at the cup by now; this is the length
        // of the shot being rewarded.
        d = std::sqrt(dx * dx + dy * dy + dz * dz);
      }
      const XVector3 at = GetPosition();
      pScoring->PushScoreNotification(RuvaScoringMan::GetPuttingDistanceNotification(d), &at);
    }
  }
  pBall->DeactivateRound(Round::kResultHoled);
}

int32_t RuvaFlag::GraphicUpdate(uint32_t time) {
  CollidableEntity::GraphicUpdate(time);
  // Set on every graphic step, so the mesh needs no notice when the flag is moved. Both the mesh
  // object and its instance may be absent.
  if (m_pMesh && m_pMesh->m_pMesh) m_pMesh->m_pMesh->SetPosition(GetPosition(), true);
  return 0;
}

uint32_t RuvaFlag::SnapshotTo(SnapshotWriter& out) {
  // The flag word goes first and RestoreFrom reads in the same order. Its 4 bytes and the base's
  // 137 make up kDataSize, which must change with any field added here.
  const uint32_t n = out.PutU32(m_uFlags);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t RuvaFlag::RestoreFrom(SnapshotReader& in) {
  uint32_t flags = 0;
  const uint32_t n = in.GetU32(flags);
  // Any bit other than kBallInHole marks the data as bad: a word of 0x3 leaves 0x2 after masking
  // and is refused.
  if (!in.IsFailed() && (flags & ~kBallInHole)) {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaFlag: snapshot refused (flags 0x%x)\n", (unsigned)flags);
    in.Fail();
  }
  // A pass that only reads, or one that has failed, leaves the current flags as they were.
  if (in.IsApplying() && !in.IsFailed()) m_uFlags = flags;
  return n + CollidableEntity::RestoreFrom(in);
}
