// WeaponMan: the simulated shot of the aim preview and the computer player.
// A pooled round is marked as a simulation copy, launched as the held
// weapon would launch it and run one 16 ms step per call until the round
// reports the end of the simulated flight.

#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/api/ICreatures.h"
#include "golf/Round.h"
#include "golf/SimulationData.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "turns/api/IGameLogic.h"
#include "turns/api/ITurns.h"

namespace {

constexpr float kSimDegToRad = 0.017453292f;
constexpr float kSimPi = 3.14159265f;
// The simulated time moves by this much per call of SimulateWeapon, whatever the real time between
// calls.
constexpr uint32_t kStepMs = 16;

// These strikes take start, velocity and orientation from the weapon's airstrike functions; the
// simple ones below take just a start position and begin with no velocity.
bool IsStrike(int32_t id) { return id == 6 || id == 25 || id == 36; }
bool IsSimpleStrike(int32_t id) { return id == 19 || id == 24; }

}  // namespace

// Lets go of the round without stopping it, so a round still flying must be deactivated first. The
// best-power mark is cleared because the round goes back to being an ordinary pool entry.
void WeaponMan::ReleaseSimulatedRound() {
  if (m_pSimulatedRound) m_pSimulatedRound->m_uPhysicsFlags &= ~CollidableEntity::kBestPowerShot;
  m_pSimulatedRound = nullptr;
  m_iSimulatedWeapon = -1;
}

// Together with PutSimulationFields this lets a caller save the manager's state and restore it
// later. Both must cover the same fields, so one added here needs its line there too.
WeaponMan::SimulationFields WeaponMan::GetSimulationFields() const {
  SimulationFields f;
  f.m_uFuseTime = m_uFuseTime;
  f.m_vTargetPosition = m_vTargetPosition;
  f.m_bTargetValid = m_bTargetValid;
  f.m_iSimulatedWeapon = m_iSimulatedWeapon;
  f.m_pSimulatedRound = m_pSimulatedRound;
  f.m_iActiveWeapon = m_iActiveWeapon;
  f.m_iActiveIndex = m_iActiveIndex;
  return f;
}

void WeaponMan::PutSimulationFields(const SimulationFields& f) {
  m_uFuseTime = f.m_uFuseTime;
  m_vTargetPosition = f.m_vTargetPosition;
  m_bTargetValid = f.m_bTargetValid;
  m_iSimulatedWeapon = f.m_iSimulatedWeapon;
  m_pSimulatedRound = f.m_pSimulatedRound;
  m_iActiveWeapon = f.m_iActiveWeapon;
  m_iActiveIndex = f.m_iActiveIndex;
}

// Stops a flight before its end. The round is deactivated first because the release clears the
// pointer to it.
void WeaponMan::EndSimulation() {
  if (!m_pSimulatedRound) return;
  m_pSimulatedRound->DeactivateRound(Round::kResultSimAborted);
  ReleaseSimulatedRound();
}

// For a flight that is already over: the round is released but not deactivated.
void WeaponMan::CompleteSimulation() {
  if (!m_pSimulatedRound) return;
  ReleaseSimulatedRound();
}

// Leaves the stopping to the round's own AbortSimulation, then forgets it.
void WeaponMan::AbortSimulation() {
  if (!m_pSimulatedRound) return;
  m_pSimulatedRound->AbortSimulation();
  m_pSimulatedRound = nullptr;
  m_iSimulatedWeapon = -1;
}

// Gives the weapon's minimum plus its maximum scaled by club, lie and power: a minimum of 10, a
// maximum of 100, club 1, lie 0.5 and power 0.8 make 50. The weapon id must be in range and a club
// in hand; SimulateWeapon checks both first.
float WeaponMan::SimulatedLaunchSpeed(const SimulationData& data, bool bBestPower) {
  const WeaponData* pRecord = GetWeaponData(data.m_iWeapon);
  ClubRecord* pClub = m_Clubs.GetCurrentClubRecord();
  const uint32_t club = m_Clubs.GetCurrentClub();
  float P = data.m_fPower;
  // A weapon without a power-up time gets its power from the club's meter at this aim angle;
  // otherwise the record's power is used as it is.
  if (pRecord->m_fPowerUpTime == 0.0f)
    P = bBestPower ? pClub->m_Meter.GetMaxGoodOutputPower(data.m_fAimAngle)
                   : pClub->m_Meter.GetOutputPowerAngle(data.m_fPower, data.m_fAimAngle);
  float S = pClub->m_fShotPowerScaler;
  if (club == RuvaClubs::kClubDriver) {
    // Subtracted in signed 64 bits, so more forfeits than turns gives a negative number and not a
    // huge one. Five turns with four forfeits count as 1, and the driver keeps its full scaler.
    const int64_t played = (int64_t)g_InGame->GetNumTurns(GetCurrentPlobTeam()) -
                           (int64_t)g_Turns->GetTeamNumShotsEndedAsForfeit(GetCurrentPlobTeam());
    if (played >= 2) S *= m_Clubs.GetTunables().m_fDriverOffTee;
  }
  uint32_t lie = 0;
  CollidableEntity* pPlob = g_Creatures->GetCurrentPlob();
  if (pPlob) CollisionsService::Instance().GetSurfaceKindAt(pPlob->GetPosition(), lie);
  // A surface kind beyond the table falls back to entry 0, which is also used when there is no
  // current creature.
  const float L = lie < ClubMeterInfo::kNumLies ? pClub->m_Meter.m_fLieScalers[lie] : pClub->m_Meter.m_fLieScalers[0];
  // The putter has no minimum, so zero power leaves the ball where it is.
  const float M = club == kClubPutter ? 0.0f : pRecord->m_fMinShotPower;
  const float SL = S * L;
  const float SLP = SL * P;
  return M + SLP * pRecord->m_fMaxShotPower;
}

// The first call picks and launches a round, and that call and later ones run one step each. True
// means the flight is over or could not start. The round keeps using pData between calls, so the
// caller passes the same record until then.
bool WeaponMan::SimulateWeapon(SimulationData* pData, bool bBestPower) {
  if (!pData) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WeaponMan: a simulation step without a record\n");
    return true;
  }
  Weapon* pHeld = m_pHeldWeapon.Get();
  XVector3 savedPosition = {0.0f, 0.0f, 0.0f};
  uint32_t savedFacing = 0;
  if (pHeld) {
    // The held weapon stands in at the simulated start during the step and is put back afterwards,
    // so the real one doesn't appear to move.
    savedPosition = pHeld->GetPosition();
    savedFacing = pHeld->GetFacing();
    pHeld->SetPosition(pData->m_vStartPosition);
    pHeld->SetFacing(pData->m_uFacing == 1 ? 1 : 0);
  }
  // From here on, each way out must call this, or the held weapon stays at the simulated position.
  auto restoreHeld = [&] {
    if (!pHeld) return;
    pHeld->SetPosition(savedPosition);
    pHeld->SetFacing(savedFacing);
  };

  if (m_pSimulatedRound && !m_pSimulatedRound->CheckSimluationDataExists()) {
    // The record went away under the round: the simulation ends, and the
    // manager is free for the next one.
    m_pSimulatedRound->DeactivateRound(Round::kResultSimDataLost);
    ReleaseSimulatedRound();
    restoreHeld();
    return true;
  }

  if (!m_pSimulatedRound) {
    const int32_t id = pData->m_iWeapon;
    // Checked before the id is used to look up weapon data further down.
    if (id < 0 || id >= (int32_t)kNumWeaponRecords) {
      g_PlobsVAZ_LogContext.Warning().PrintF("WeaponMan: no simulation for weapon %d\n", (int)id);
      restoreHeld();
      return true;
    }
    SetSimulatedWeapon(id);
    m_uFuseTime = pData->m_uFuse;
    Round* pRound = m_pSimulatedRound;
    if (!pRound) {
      // A weapon without a round, or a pool that is all in use: nothing
      // can fly.
      g_PlobsVAZ_LogContext.Warning().PrintF("WeaponMan: no round to simulate weapon %d\n", (int)id);
      m_iSimulatedWeapon = -1;
      restoreHeld();
      return true;
    }
    // Strikes don't depend on a club, so they can be simulated without one in hand.
    const bool bStrike = IsStrike(id) || IsSimpleStrike(id);
    if (!bStrike && !m_Clubs.GetCurrentClubRecord()) {
      // Without a club in hand there is no meter, scaler or lie scaler to
      // launch with: the simulation ends before it starts.
      pRound->DeactivateRound(Round::kResultSimDataLost);
      ReleaseSimulatedRound();
      restoreHeld();
      return true;
    }

    // Clears out the round's previous use before the simulation marks are set on it.
    pRound->DeactivateRound(Round::kResultSimClean);
    pRound->m_uRoundFlags |= Round::kSimulation;
    if (bBestPower)
      pRound->m_uPhysicsFlags |= CollidableEntity::kBestPowerShot;
    else
      pRound->m_uPhysicsFlags &= ~CollidableEntity::kBestPowerShot;
    pRound->SetRandSeed(pData->m_uRandomSeed);

    XVector3 start = pData->m_vStartPosition;
    XVector3 velocity = {0.0f, 0.0f, 0.0f};
    XVector3 orientation = {0.0f, 0.0f, 0.0f};
    if (IsStrike(id)) {
      XVector3 release;
      Weapon::CalculateAirStrikeReleasePosition(pData->m_vTargetPosition, GetWeaponData(id), release,
                                                pData->m_uStrikeDirection);
      // The number of finished rounds selects which round of the strike is launched, so repeated
      // simulations with one record go through the strike in turn.
      Weapon::GetAirstrikeRoundInitialProperties(pData->m_uRoundsDone, pData->m_uStrikeDirection, release, start,
                                                 velocity, orientation);
    } else if (IsSimpleStrike(id)) {
      Weapon::CalculateSimpleStrikeReleasePosition(pData->m_vTargetPosition, start);
    } else {
      float theta = -(pData->m_fAimAngle * kSimDegToRad);
      // Facing 1 mirrors the shot: an aim of 30 degrees is -30 one way and 210 the other.
      if (pData->m_uFacing == 1) theta = kSimPi - theta;
      orientation = XVector3{0.0f, 0.0f, theta};
      const float V = SimulatedLaunchSpeed(*pData, bBestPower);
      velocity = Weapon::LaunchVelocity(V, theta);
    }

    pData->m_uTime = 0;
    m_vTargetPosition = pData->m_vTargetPosition;
    m_bTargetValid = 1;
    // The reset comes before orientation, velocity and record, which would otherwise be set on a
    // round about to be reset.
    pRound->ResetRound(pData->m_uTime, start, true, false);
    pRound->SetOrientation(orientation, true, false);
    pRound->SetVelocity(velocity, true);
    pRound->SetSimulationData(pData, "WeaponMan::SimulateWeapon");
  }

  Round* pRound = m_pSimulatedRound;
  // The round is active just for the length of its step and suspended again below, so it doesn't
  // move between calls.
  pRound->Activate();
  // Set before the step, so that code reading the time there sees the simulated time of this step.
  if (pData->m_pTimeSink) pData->m_pTimeSink->m_uTime = pData->m_uTime;
  const bool bDone = pRound->RunSimulation(pData->m_uTime);
  pRound->Suspend();
  m_bTargetValid = 0;
  restoreHeld();
  // Advanced after the step, so the first one runs at time 0 and the second at 16.
  pData->m_uTime += kStepMs;
  if (bDone) {
    ReleaseSimulatedRound();
    ++pData->m_uRoundsDone;
  }
  return bDone;
}
