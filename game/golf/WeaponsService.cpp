/*
 * Forwards golf play's interface to whichever managers are running at the moment of the call. Each
 * method looks its manager or flag up afresh and keeps no pointer, so managers may start and stop
 * between calls while callers hold the same service. With a manager the arguments go through
 * unchanged; without one a query gives a neutral answer, mostly by calling the base class, and a
 * command is dropped, not queued. Running(), Checkpoints() and ScoreCards() let a caller test for
 * a manager first, which the neutral answers alone can't always reveal.
 */
#include "golf/WeaponsService.h"

#include "golf/CheckpointMan.h"
#include "golf/Round.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/ScoreCardMan.h"
#include "golf/WeaponMan.h"

// A function-local static is built on the first call, so other start-up code may call this without
// depending on the order in which globals are initialised.
WeaponsService& WeaponsService::Instance() {
  static WeaponsService s_instance;
  return s_instance;
}

uint32_t WeaponsService::GetCurrentClub() {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  // The qualified name calls the base class's method directly. An unqualified call would dispatch
  // back to this override and recurse without end. The methods below use the same form.
  return pMan ? pMan->GetCurrentClub() : WeaponsFallback::GetCurrentClub();
}

// A missing manager and a manager without a round both end as a null pRound, so one test covers
// the two cases and both give the fallback's id. The id is cast to signed because the result must
// also be able to hold -1.
int32_t WeaponsService::GetGolfBallTrackableId() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  const Round* pRound = pMan ? pMan->GetRuvaRound() : nullptr;
  return pRound ? (int32_t)pRound->m_Trackable.GetID() : WeaponsFallback::GetGolfBallTrackableId();
}

// Copies one round's values into state, which is written just when the result is true. On success
// all six fields are assigned, so a RoundState can be reused between calls. The copy doesn't
// follow the round: call again after the round has moved.
bool WeaponsService::GetShotRound(eShotRound which, RoundState& state) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (!pMan) return false;
  // Stays null for a value of which that matches no case, so such a value ends as false, as a
  // missing round does. For example, kShotRound_GolfMine with no mine round gives null from
  // GetRuvaMineRound and then false.
  Round* pRound = nullptr;
  switch (which) {
    case kShotRound_Active:
      pRound = pMan->GetCurrentActiveRound();
      break;
    case kShotRound_GolfBall:
      pRound = pMan->GetRuvaBallRound();
      break;
    case kShotRound_GolfMine:
      pRound = pMan->GetRuvaMineRound();
      break;
  }
  if (!pRound) return false;
  state.position = pRound->GetPosition();
  state.launchPosition = pRound->m_vLaunchPosition;
  state.numBounces = pRound->GetNumBounces();
  // Masks out one bit, so other bits set in m_uRoundFlags have no effect on the answer.
  state.enteredInteractiveObject = (pRound->m_uRoundFlags & Round::kInCourseObject) != 0;
  state.atRest = pRound->IsAtRest();
  state.simulation = pRound->IsSimulation();
  return true;
}

// The lookup is a static method of the flag manager and reports a missing flag through its result,
// so no instance is tested here.
bool WeaponsService::GetFlagPosition(XVector3& position) { return RuvaFlagMan::GetRunningFlagPosition(position); }

// False means either no running flag or a flag without the ball in its hole. A caller that must
// tell them apart can use the result of GetFlagPosition.
bool WeaponsService::IsFlagBallInHole() {
  const RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag();
  return pFlag && pFlag->IsBallInHole();
}

// The mark lives in the running flag. Set while there is none, it is lost and a flag that starts
// later doesn't receive it.
void WeaponsService::SetFlagBallInHole(bool inHole) {
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->SetBallInHole(inHole);
}

XVector3 WeaponsService::GetElectromagneticForce(const XVector3& point) {
  // Zeroed before the call because it is passed by reference and is also the answer when no
  // manager runs.
  XVector3 force = {0.0f, 0.0f, 0.0f};
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->GetCombinedElectromagneticForceAtPoint(point, force);
  return force;
}

// Reaches the mines alone. Totems, electromagnets, sentry guns and weapon targets each have their
// own call below, so an event that should wake all five kinds needs five calls with the same point
// and radius.
void WeaponsService::ProdNearbyMines(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyMines(point, radius);
}

void WeaponsService::ProdNearbyTotems(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyTotems(point, radius);
}

void WeaponsService::ProdNearbyElectromagnets(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyElectromagnets(point, radius);
}

void WeaponsService::ProdNearbySentryGuns(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbySentryGuns(point, radius);
}

void WeaponsService::ProdNearbyWeaponTargets(const XVector3& point, float radius) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProdNearbyWeaponTargets(point, radius);
}

bool WeaponsService::IsMineRound(CollidableEntity* pBody) {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  // Without a manager this is a plain false. The fallback's method isn't called, so its log
  // message doesn't appear in that case.
  return pMan && pMan->IsPoolMine(pBody);
}

uint32_t WeaponsService::GetDropObstacleFlames(float* pX, uint32_t max) {
  const WeaponMan* pMan = WeaponMan::c_pTheInstance;
  // With no manager, 0 is returned and pX is left unwritten. Callers must read only as many
  // entries as the returned count.
  return pMan ? pMan->GetFlamesInUse(pX, max) : 0;
}

// Steps the same flag object that IsFlagBallInHole and SetFlagBallInHole use, so a step made for a
// simulated flight acts on the real flag's state.
void WeaponsService::UpdateFlag(uint32_t time) {
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->LogicUpdate(time);
}

// This and the two methods below return the same object and differ just in the manager they test.
// With a WeaponMan but no CheckpointMan, Running() gives the service and Checkpoints() gives null.
// A kept pointer stays valid after the manager stops but no longer proves that one runs, so ask
// again at each use.
WeaponsService* WeaponsService::Running() { return WeaponMan::c_pTheInstance ? &Instance() : nullptr; }

WeaponsService* WeaponsService::Checkpoints() { return CheckpointMan::c_pTheInstance ? &Instance() : nullptr; }

WeaponsService* WeaponsService::ScoreCards() { return ScoreCardMan::c_pTheInstance ? &Instance() : nullptr; }

// Passes on the manager's own pointer, so the result can be null and must be tested before use.
Weapon* WeaponsService::GetWeapon() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetWeapon() : WeaponsFallback::GetWeapon();
}

WeaponData* WeaponsService::GetWeaponData(int32_t id) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetWeaponData(id) : WeaponsFallback::GetWeaponData(id);
}

void WeaponsService::SelectWeapon(uint32_t id) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->SelectWeapon(id);
}

void WeaponsService::DeselectWeapon() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->DeselectWeapon();
}

// A query that pays for nothing here; ammunition is taken by a separate ReduceAmmo call.
bool WeaponsService::CurrentPlobCanFire(uint32_t id) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->CurrentPlobCanFire(id) : WeaponsFallback::CurrentPlobCanFire(id);
}

// Doesn't consult CurrentPlobCanFire first, so the order of asking, firing and paying rests with
// the caller.
void WeaponsService::ReduceAmmo(uint32_t id) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ReduceAmmo(id);
}

bool WeaponsService::GetWeaponHasFired() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetWeaponHasFired() : WeaponsFallback::GetWeaponHasFired();
}

// False without a manager, so a wait for firing to finish ends. A wait for GetWeaponHasFired to
// become true would not end in that case.
bool WeaponsService::IsWeaponStillFiring() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->IsWeaponStillFiring() : WeaponsFallback::IsWeaponStillFiring();
}

uint32_t WeaponsService::GetWeaponFeedback() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetWeaponFeedback() : WeaponsFallback::GetWeaponFeedback();
}

float WeaponsService::GetCurrentPower() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentPower() : WeaponsFallback::GetCurrentPower();
}

float WeaponsService::GetCurrentAimAngle() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentAimAngle() : WeaponsFallback::GetCurrentAimAngle();
}

void WeaponsService::SetWeaponFired(bool bFired) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->SetWeaponFired(bFired);
}

void WeaponsService::SetTargetPosition(const XVector3& position) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->SetTargetPosition(position);
}

// Has no result to show whether position was written. Without a manager it keeps the caller's
// value, so ask IsTargetPositionValid first, which is false then.
void WeaponsService::GetTargetPosition(XVector3& position) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->GetTargetPosition(position);
}

bool WeaponsService::IsTargetPositionValid() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->IsTargetPositionValid() : WeaponsFallback::IsTargetPositionValid();
}

void WeaponsService::InvalidateTarget() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->InvalidateTarget();
}

uint32_t WeaponsService::GetStrikeDirection() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetStrikeDirection() : WeaponsFallback::GetStrikeDirection();
}

void WeaponsService::ToggleStrikeDirection() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ToggleStrikeDirection();
}

void WeaponsService::SetFuseTime(uint32_t seconds) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->SetFuseTime(seconds);
}

uint32_t WeaponsService::GetMagnetMode() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetMagnetMode() : WeaponsFallback::GetMagnetMode();
}

bool WeaponsService::CycleFuseTimeOrMagnetMode() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->CycleFuseTimeOrMagnetMode() : WeaponsFallback::CycleFuseTimeOrMagnetMode();
}

void WeaponsService::ResetMagnetAndAirstrikeSettings() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ResetMagnetAndAirstrikeSettings();
}

// Reads the same manager entry as GetShotRound with kShotRound_Active. Use that one when a copy of
// the state is enough, and this one when the round itself is needed.
Round* WeaponsService::GetCurrentActiveRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetCurrentActiveRound() : WeaponsFallback::GetCurrentActiveRound();
}

void WeaponsService::SetCurrentActiveRound(Round* pRound) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->SetCurrentActiveRound(pRound);
}

Round* WeaponsService::GetRuvaBallRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetRuvaBallRound() : WeaponsFallback::GetRuvaBallRound();
}

Round* WeaponsService::GetRuvaMineRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetRuvaMineRound() : WeaponsFallback::GetRuvaMineRound();
}

// GetGolfBallTrackableId takes its id from this same lookup, so a change in which round it returns
// also changes the id reported there.
Round* WeaponsService::GetRuvaRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetRuvaRound() : WeaponsFallback::GetRuvaRound();
}

Round* WeaponsService::GetSingleRound(int32_t weapon) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetSingleRound(weapon) : WeaponsFallback::GetSingleRound(weapon);
}

Round* WeaponsService::GetSimulatedRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetSimulatedRound() : WeaponsFallback::GetSimulatedRound();
}

// The index is eight bits wide, so a larger argument is cut before it arrives: 256 becomes 0 and
// would ask for the first entry. No range test is made here.
Round* WeaponsService::GetTotemRound(uint8_t i) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetTotemRound(i) : WeaponsFallback::GetTotemRound(i);
}

Round* WeaponsService::GetMineRound(uint32_t i) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetMineRound(i) : WeaponsFallback::GetMineRound(i);
}

Round* WeaponsService::GetClusterRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetClusterRound() : WeaponsFallback::GetClusterRound();
}

Round* WeaponsService::GetBananaRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetBananaRound() : WeaponsFallback::GetBananaRound();
}

CollidableEntity* WeaponsService::GetSentryGun(uint32_t i) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetSentryGun(i) : WeaponsFallback::GetSentryGun(i);
}

uint32_t WeaponsService::GetNumActiveWeaponTargets() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetNumActiveWeaponTargets() : WeaponsFallback::GetNumActiveWeaponTargets();
}

void WeaponsService::RemoveAllTargets() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->RemoveAllTargets();
}

// position is a non-const reference, so callers must pass a variable and not count on it being
// unchanged after the manager has run. Without a manager it is untouched and no mine is placed.
void WeaponsService::PlaceMine(XVector3& position, uint32_t dud, bool bFlag) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->PlaceMine(position, dud, bFlag);
}

void WeaponsService::PlaceTarget(XVector3& position) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->PlaceTarget(position);
}

void WeaponsService::SpawnFlames(uint32_t count, const XVector3& position, const XVector3& velocity, int32_t kind) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->SpawnFlames(count, position, velocity, kind);
}

void WeaponsService::PlaceLandscapeWeapons(uint32_t mines) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->PlaceLandscapeWeapons(mines);
}

// Returns a reference, not a copy. One obtained while no manager runs refers to the fallback's
// defaults and doesn't switch over when a manager starts, so fetch it again instead of storing it.
const IWeapons::BattleOptions& WeaponsService::GetOptions() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetOptions() : WeaponsFallback::GetOptions();
}

RuvaClubs* WeaponsService::GetClubs() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  // The manager hands out a reference; taking its address lets null stand for a missing manager.
  return pMan ? &pMan->GetClubs() : WeaponsFallback::GetClubs();
}

void WeaponsService::SetCurrentClub(uint32_t club, bool bAnnounce) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->SetCurrentClub(club, bAnnounce);
}

void WeaponsService::ApplyRuvaTeamModifiers(uint32_t slot) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ApplyRuvaTeamModifiers(slot);
}

// The result means finished, not successful. A caller that repeats this until it gets true leaves
// after one call when no manager runs, because the fallback answers true; false there would keep
// it looping for ever.
bool WeaponsService::SimulateWeapon(SimulationData* pData, bool bBestPower) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->SimulateWeapon(pData, bBestPower) : WeaponsFallback::SimulateWeapon(pData, bBestPower);
}

void WeaponsService::EndSimulation() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->EndSimulation();
}

void WeaponsService::AbortSimulation() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->AbortSimulation();
}

// Returned by value, so what a simulation writes afterwards doesn't alter the caller's copy. The
// round inside is copied as a bare pointer, which doesn't keep that round alive.
IWeapons::SimulationFields WeaponsService::GetSimulationFields() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  return pMan ? pMan->GetSimulationFields() : WeaponsFallback::GetSimulationFields();
}

// Give it just what GetSimulationFields returned while the same manager was running. Fields taken
// without a manager are defaults, and putting them into one that has started since would hand it
// fuse 0, an invalid target and weapon -1.
void WeaponsService::PutSimulationFields(const SimulationFields& fields) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->PutSimulationFields(fields);
}

// Tells the weapon manager alone. The checkpoint manager learns of the turn through
// CheckpointsTurnStarted, and the two ends are separate in the same way, so a caller that needs
// both makes both calls.
void WeaponsService::TurnStarted() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->TurnStarted();
}

void WeaponsService::TurnEnded() {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->TurnEnded();
}

void WeaponsService::ProcessInput(uint32_t time, uint32_t mask, uint32_t player) {
  if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->ProcessInput(time, mask, player);
}

// Tests CheckpointMan, not WeaponMan, so it works even when no weapon manager runs.
void WeaponsService::CheckpointsTurnStarted() {
  if (CheckpointMan* pMan = CheckpointMan::c_pTheInstance) pMan->TurnStarted();
}

void WeaponsService::CheckpointsTurnEnded() {
  if (CheckpointMan* pMan = CheckpointMan::c_pTheInstance) pMan->TurnEnded();
}

void WeaponsService::InvalidateCheckpointRegion(float x, float y, float radius) {
  if (CheckpointMan* pMan = CheckpointMan::c_pTheInstance) pMan->InvalidateRegion(x, y, radius);
}

// Read pOut only after a true result. The pointer is passed on without a null test here.
bool WeaponsService::GetCheckpointGroundPosition(XVector3* pOut) {
  const CheckpointMan* pMan = CheckpointMan::c_pTheInstance;
  return pMan ? pMan->GetCheckpointGroundPosition(pOut) : WeaponsFallback::GetCheckpointGroundPosition(pOut);
}

uint32_t WeaponsService::GetNumPlayersInScoreCard(uint32_t card) {
  const ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance;
  return pMan ? pMan->GetNumPlayersInScoreCard(card) : WeaponsFallback::GetNumPlayersInScoreCard(card);
}

// Returned by value, so the caller's string stays usable after the card is reset or the manager is
// gone.
XString WeaponsService::GetScoreCardPlayerName(uint32_t card, uint32_t player) {
  const ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance;
  return pMan ? pMan->GetPlayerName(card, player) : WeaponsFallback::GetScoreCardPlayerName(card, player);
}

void WeaponsService::SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) {
  if (ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance) pMan->SetPlayerName(card, player, name);
}

// A 0 may be a stored value or the answer without a manager; ScoreCards() tells the two apart. The
// card, player and hole aren't range-checked here.
uint32_t WeaponsService::GetScoreCardStrokes(uint32_t card, uint32_t player, uint32_t hole) {
  const ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance;
  return pMan ? pMan->GetStrokes(card, player, hole) : WeaponsFallback::GetScoreCardStrokes(card, player, hole);
}

// Writes strokes alone. The time of the same hole goes in through SetScoreCardTime, so recording
// both takes two calls with the same card, player and hole.
void WeaponsService::SetScoreCardStrokes(uint32_t card, uint32_t player, uint32_t hole, uint32_t strokes) {
  if (ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance) pMan->SetStrokes(card, player, hole, strokes);
}

void WeaponsService::SetScoreCardTime(uint32_t card, uint32_t player, uint32_t hole, uint32_t time) {
  if (ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance) pMan->SetTime(card, player, hole, time);
}

void WeaponsService::ResetScoreCard(uint32_t card, bool bClearNames) {
  if (ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance) pMan->ResetScoreCard(card, bClearNames);
}

// Without a manager no card is made and nothing reports it, so test ScoreCards() first where the
// card is required.
void WeaponsService::CreateCustomGameScoreCard(uint32_t teams) {
  if (ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance) pMan->CreateCustomGameScoreCard(teams);
}

// The caller supplies par, which must belong to the given hole; the service looks nothing up and
// passes the three values on as they are.
void WeaponsService::CalculateScoreCardAIStats(uint32_t card, uint32_t hole, uint32_t par) {
  if (ScoreCardMan* pMan = ScoreCardMan::c_pTheInstance) pMan->CalculateAIStats(card, hole, par);
}
