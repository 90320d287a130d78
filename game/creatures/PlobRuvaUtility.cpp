// The golf utilities of the creature: its team's utility, the allowance it
// has left of each for the whole game, switching the chosen one on and off
// while the ball flies (with its effect on the ball's physics, trails,
// bounce sound, game speed and pitch), and spending the running one.
#include <cmath>
#include <cstdint>

#include "XApp/SSRandom.h"
#include "XSound/IXAudioManager.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "golf/ProjectileRound.h"
#include "golf/Round.h"
#include "golf/RuvaBallRound.h"
#include "golf/RuvaClubs.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "turns/api/IGameLogic.h"

namespace {

// The creature's reverse-gravity loop among its sounds.
constexpr uint32_t kReverseGravityLoopSound = 7;
// The match statistics' turn counter of golf utility uses.
constexpr uint32_t kStatRuvaUtilityUses = 27;
// Pi / 180 in single precision, for turning the blast angle from degrees into the radians that
// std::sin and std::cos take.
constexpr float kBlastDegreesToRadians = 0.01745329238474369f;
// The slowed game's audio pitch.
constexpr float kWatchAudioPitch = 0.25f;

// Sounds of the golf bank.
constexpr uint32_t kWatchOnSound = 139;
constexpr uint32_t kWatchOffSound = 140;
constexpr uint32_t kReverseGravityOnSound = 141;
constexpr uint32_t kReverseGravityOffSound = 142;
constexpr uint32_t kHeavyBallOnSound = 144;
constexpr uint32_t kHeavyBallOffSound = 145;
constexpr uint32_t kHeavyBallBounceSound = 146;  // or the next
constexpr uint32_t kRubberBallOnSound = 149;
constexpr uint32_t kRubberBallBounceSound = 150;
constexpr uint32_t kRubberBallOffSound = 151;
constexpr uint32_t kBlastShotSound = 152;  // or one of the next two

void PlayUtilitySound(uint32_t index) { SoundMan::PlaySound(SoundMan::kBank_RuvaGame, index); }

void SetUtilityPitch(float pitch) {
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->SetGlobalPitchAdjust(pitch);
}

// Without a running weapons service the caller gets default tunables, so the methods below can use
// the result without a check. It is returned by value and stays the same through one call.
RuvaClubs::Tunables UtilityTunables() {
  WeaponsService* pWeapons = WeaponsService::Running();
  return pWeapons ? pWeapons->GetClubs()->GetTunables() : RuvaClubs::Tunables();
}

// Seconds of a tunable as whole milliseconds: below zero (or not a number)
// nothing, beyond the unsigned range the largest value, else truncated.
uint32_t UtilitySecondsToMs(float seconds) {
  // The test below is written as a negated "greater than" because a NaN fails every comparison and
  // so ends as 0. The upper limit is 2 to the power 32, since converting a float that large to
  // uint32_t is undefined. As an example, 12.5 seconds give 12500.
  const float ms = seconds * 1000.0f;
  if (!(ms > 0.0f)) return 0;
  if (ms >= 4294967296.0f) return UINT32_MAX;
  return (uint32_t)ms;
}

// The restitution the round flies with when no utility changes it: its
// weapon record's (the value its reset gave it).
float RoundOwnRestitution(const Round* pRound) {
  // The weapon record holds one restitution for the main round and one for its sub-rounds, and the
  // round's flag picks between them. A round without a record gets 1.
  const WeaponData* pData = pRound->GetWeaponData();
  if (!pData) return 1.0f;
  return (pRound->m_uRoundFlags & Round::kSubRound) ? pData->m_subRound.fRestitution : pData->m_round.fRestitution;
}

// The three factors are written together, so switching a utility on or off also replaces whatever
// another one left in any of them.
void SetRoundFactors(Round* pRound, float gravity, float restitution, float airResistance) {
  pRound->m_fGravityFactor = gravity;
  pRound->m_fRestitution = restitution;
  pRound->m_fAirResistanceFactor = airResistance;
}

}  // namespace

void Plob::SetNormalFactors(Round* pRound) { SetRoundFactors(pRound, 1.0f, RoundOwnRestitution(pRound), 1.0f); }

// The allowances share one array but not one unit: the blast shot's entry is a number of shots,
// the others are milliseconds. SetRuvaUtilityActivity takes one off the blast shot's entry, while
// UpdateRuvaUtilityState takes elapsed time off the entry of a running utility.
void Plob::SetupRuvaUtilityTimers() {
  const RuvaClubs::Tunables t = UtilityTunables();
  m_uRuvaUtilityLeft[Watch] = UtilitySecondsToMs(t.m_fUtilityTimeWatch);
  m_uRuvaUtilityLeft[BlastShot] = t.m_uUtilityShotsBlastShot;
  m_uRuvaUtilityLeft[Parachute] = UtilitySecondsToMs(t.m_fUtilityTimeParachute);
  m_uRuvaUtilityLeft[ReverseGravity] = UtilitySecondsToMs(t.m_fUtilityTimeReverseGravity);
  m_uRuvaUtilityLeft[HeavyBall] = UtilitySecondsToMs(t.m_fUtilityTimeHeavyBall);
  m_uRuvaUtilityLeft[RubberBall] = UtilitySecondsToMs(t.m_fUtilityTimeRubberBall);
}

// Sets the utility for both the team and the creature and returns what was really set, which can
// differ from the request: an index out of range, or a missing game data instance, gives
// NoRuvaUtility, and the rest goes through the unlock check. The physics of the ball are not
// touched here.
uint32_t Plob::SetCurrentRuvaUtility(uint32_t utility) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (utility < kNumRuvaUtilities)
    utility = pData ? pData->ValidateRuvaUtilityUnlocked(utility) : (uint32_t)NoRuvaUtility;
  else
    utility = NoRuvaUtility;
  if (pData) CommonGameData::SetCurrentTeamUtility((uint8_t)utility);
  m_eRuvaUtility = utility;
  return utility;
}

// Asking has a side effect: it moves the status on. The first call after switching on turns
// SwitchedOn into Running but still answers NoRuvaUtility, and the utility is named from the next
// call. A call during Ending answers NoRuvaUtility and clears the status. An extra call therefore
// changes what the next caller sees.
uint32_t Plob::GetCurrentActiveRuvaUtility() {
  switch (m_uRuvaUtilityStatus) {
    case kUtilityStatusSwitchedOn:
      m_uRuvaUtilityStatus = kUtilityStatusRunning;
      return NoRuvaUtility;
    case kUtilityStatusRunning:
      return m_eRuvaUtility;
    case kUtilityStatusEnding:
      m_uRuvaUtilityStatus = kUtilityStatusNone;
      return NoRuvaUtility;
    default:
      return NoRuvaUtility;
  }
}

// Switches the chosen utility on or off. The step and the use counter change even when no round is
// active, but sounds, trails and factors need one. UpdateRuvaUtilityState follows the step
// afterwards and spends the allowance. bQuick matters only to the closing of the parachute.
void Plob::SetRuvaUtilityActivity(bool bOn, bool bQuick) {
  if (m_eRuvaUtility >= kNumRuvaUtilities) return;
  // Read before the step is overwritten: switching off a utility that was not running must restore
  // the factors without playing its off sound.
  const bool bWasRunning = m_uStateStep == kUtilityStepRunning;
  if (bOn) {
    m_uStateStep = kUtilityStepRunning;
    StatsService::Instance().AddTurnStat(kStatRuvaUtilityUses, 1);
  } else {
    m_uStateStep = kUtilityStepOff;
    if (m_pSounds[kReverseGravityLoopSound]) m_pSounds[kReverseGravityLoopSound]->Stop();
  }
  Round* pRound = ActiveRound();
  if (!pRound) return;
  const RuvaClubs::Tunables t = UtilityTunables();
  // Handed on by the utilities that leave the bounce alone, and used by each off case to restore
  // it.
  const float own = RoundOwnRestitution(pRound);
  // Stays at this value unless the heavy or the rubber ball is switched on, so any other call
  // removes a bounce sound forced earlier.
  int32_t forcedSound = ProjectileRound::kNoForcedSound;
  switch (m_eRuvaUtility) {
    case Watch:
      if (bOn) {
        g_InGame->SetSlowMo(true);
        PlayUtilitySound(kWatchOnSound);
        SetUtilityPitch(kWatchAudioPitch);
        SetRoundFactors(pRound, 1.0f, own, 1.0f);
        pRound->StartTrailEffect(Round::kTrailWatch, false, 0);
      } else {
        g_InGame->SetSlowMo(false);
        if (bWasRunning) PlayUtilitySound(kWatchOffSound);
        SetUtilityPitch(1.0f);
        SetRoundFactors(pRound, 1.0f, own, 1.0f);
        pRound->StopTrailEffect(Round::kTrailWatch, 0, false);
      }
      break;
    case BlastShot:
      if (bOn) {
        // The angle is measured from straight up, so the sine goes to x and the cosine to y. With
        // 30 degrees and a power of 10 the impulse is about (5, 8.66).
        const float a = t.m_fUtilityBlastShotAngle * kBlastDegreesToRadians;
        const float power = t.m_fUtilityBlastShotPower;
        XVector3 impulse = {std::sin(a) * power, std::cos(a) * power, 0.0f};
        // The blast pushes the way the ball travels. A ball with no sideways speed is pushed
        // towards positive x.
        if (pRound->GetVelocity().x < 0.0f) impulse.x = -impulse.x;
        pRound->ApplyImpulse(impulse);
        // The count is unsigned, so taking one from 0 would wrap to the largest value.
        if (m_uRuvaUtilityLeft[BlastShot] > 0) --m_uRuvaUtilityLeft[BlastShot];
        // The blast is one push: the utility does not stay on.
        m_uStateStep = kUtilityStepOff;
        PlayUtilitySound(kBlastShotSound + XApp::SSRLogicalRandUInt(3));
        SetRoundFactors(pRound, 1.0f, own, 1.0f);
        pRound->StartTrailEffect(Round::kTrailBlastShot, false, 0);
      } else {
        SetRoundFactors(pRound, 1.0f, own, 1.0f);
      }
      break;
    case Parachute:
      if (bOn) {
        // Only a RuvaBallRound has a parachute to open; another kind of round still gets the
        // changed factors.
        if (RuvaBallRound* pBall = dynamic_cast<RuvaBallRound*>(pRound)) pBall->UtilityParachuteOpen();
        SetRoundFactors(pRound, t.m_fUtilityParachuteGravity, t.m_fUtilityParachuteRestitution,
                        t.m_fUtilityParachuteAirResistence);
        pRound->StopAllTrailEffects(0);
      } else {
        if (RuvaBallRound* pBall = dynamic_cast<RuvaBallRound*>(pRound)) pBall->UtilityParachuteClose(bQuick);
        SetRoundFactors(pRound, 1.0f, own, 1.0f);
      }
      break;
    case ReverseGravity:
      if (bOn) {
        PlayUtilitySound(kReverseGravityOnSound);
        if (m_pSounds[kReverseGravityLoopSound]) m_pSounds[kReverseGravityLoopSound]->Play(false);
        SetRoundFactors(pRound, t.m_fUtilityReverseGravity, own, 1.0f);
        pRound->StartTrailEffect(Round::kTrailReverseGravityPull, false, 0);
      } else {
        if (bWasRunning) PlayUtilitySound(kReverseGravityOffSound);
        SetRoundFactors(pRound, 1.0f, own, 1.0f);
        pRound->StopTrailEffect(Round::kTrailReverseGravityPull, 0, false);
      }
      break;
    case HeavyBall:
      if (bOn) {
        PlayUtilitySound(kHeavyBallOnSound);
        SetRoundFactors(pRound, t.m_fUtilityHeavyBall, own, t.m_fUtilityHeavyBallAirResistence);
        pRound->StartTrailEffect(Round::kTrailHeavyBall, false, 0);
        // Picks 146 or 147 once per switching on, so the ball keeps the same bounce sound until
        // the utility changes.
        forcedSound = (int32_t)(kHeavyBallBounceSound + XApp::SSRLogicalRandUInt(2));
      } else {
        if (bWasRunning) PlayUtilitySound(kHeavyBallOffSound);
        SetRoundFactors(pRound, 1.0f, own, 1.0f);
        pRound->StopTrailEffect(Round::kTrailHeavyBall, 0, false);
      }
      break;
    case RubberBall:
      if (bOn) {
        // The ball starts a fresh stationary count, so the time it has already lain still does not
        // count against the new bounce.
        pRound->ForceStationaryCounterReset();
        PlayUtilitySound(kRubberBallOnSound);
        SetRoundFactors(pRound, 1.0f, t.m_fUtilityRubberBallRestitution, 1.0f);
        pRound->StartTrailEffect(Round::kTrailRubberBall, false, 0);
        forcedSound = (int32_t)kRubberBallBounceSound;
      } else {
        if (bWasRunning) PlayUtilitySound(kRubberBallOffSound);
        SetRoundFactors(pRound, 1.0f, own, 1.0f);
        pRound->StopTrailEffect(Round::kTrailRubberBall, 0, false);
      }
      break;
    default:
      break;
  }
  // Reached by on and off alike. Forgetting the last surface goes with the change of sound, so no
  // surface remembered from before the switch is kept.
  if (ProjectileRound* pProjectile = dynamic_cast<ProjectileRound*>(pRound)) {
    pProjectile->m_iForcedBounceSound = forcedSound;
    pProjectile->m_iLastSurface = ProjectileRound::kNoSurface;
  }
}

// Moves the status after the step: None becomes SwitchedOn and starts the clock, later calls
// charge the time since the last one, and Ending becomes None. The change from SwitchedOn to
// Running is made by GetCurrentActiveRuvaUtility. When the allowance runs out only the status
// changes here; the step and the ball's factors belong to SetRuvaUtilityActivity.
void Plob::UpdateRuvaUtilityState(uint32_t time) {
  const ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
  const float scale = pApp ? pApp->GetTimeScale() : 1.0f;
  if (m_uStateStep != kUtilityStepRunning) {
    // A utility switched off passes through Ending first. While the step is off, it is
    // GetCurrentActiveRuvaUtility that brings Ending to None.
    if (m_uRuvaUtilityStatus == kUtilityStatusSwitchedOn || m_uRuvaUtilityStatus == kUtilityStatusRunning)
      m_uRuvaUtilityStatus = kUtilityStatusEnding;
    return;
  }
  switch (m_uRuvaUtilityStatus) {
    case kUtilityStatusNone:
      m_uRuvaUtilityStatus = kUtilityStatusSwitchedOn;
      m_uRuvaUtilityStartTime = time;
      break;
    case kUtilityStatusSwitchedOn:
    case kUtilityStatusRunning: {
      // Unsigned subtraction gives the right span even when the clock has wrapped in between.
      uint32_t elapsed = time - m_uRuvaUtilityStartTime;
      // The watch spends real time, not the slowed game's. A scale of 0 or
      // less (a paused game) spends the game time.
      if (m_eRuvaUtility == Watch && scale > 0.0f) {
        // At a time scale of 0.25, 50 ms of game time cost 200 ms of the allowance. The result is
        // capped because a tiny scale can push it past the unsigned range.
        const float real = (float)elapsed / scale;
        elapsed = real >= 4294967296.0f ? UINT32_MAX : (uint32_t)real;
      }
      if (m_eRuvaUtility >= kNumRuvaUtilities) break;
      uint32_t& left = m_uRuvaUtilityLeft[m_eRuvaUtility];
      // Spending exactly what is left does not end the utility yet: 100 ms spent of 100 leave 0,
      // and the next call with any time elapsed ends it.
      if (elapsed > left) {
        left = 0;
        m_uRuvaUtilityStatus = kUtilityStatusEnding;
      } else {
        left -= elapsed;
        // The start time moves up to now, so the next call charges only the new span.
        m_uRuvaUtilityStartTime = time;
      }
      break;
    }
    case kUtilityStatusEnding:
      m_uRuvaUtilityStatus = kUtilityStatusNone;
      break;
    default:
      break;
  }
  // Reversed gravity never lets the ball be taken as resting.
  if (m_eRuvaUtility == ReverseGravity)
    if (Round* pRound = ActiveRound()) pRound->ForceStationaryCounterReset();
}
