// ShotMan: the golf aim preview, the golf-ball candidates and the replay of
// recorded golf shots. The preview runs the real physics of the ball (or
// golf mine) ahead through the weapon manager's simulated shot, whose golf
// rounds lay the path dots as they fly; whatever the flight changes in the
// game's logic state is put back, so that a peer that draws the preview
// and one that does not stay in step.

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "ai/AIMan.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PowerBarRise.h"
#include "golf/ClubRecord.h"
#include "golf/Round.h"
#include "golf/RuvaClubs.h"
#include "golf/RuvaFlagMan.h"
#include "golf/WeaponsService.h"
#include "tasks/LogicRecordGuard.h"

namespace {

constexpr int32_t kPreviewRuvaMine = 12;
constexpr int32_t kPreviewRuvaBall = 13;
// The landscape type of a bunker's sand in the landing report.
constexpr uint32_t kSandLandscape = 3;
constexpr float kPreviewBallMaxPower = 0.7f;
constexpr uint32_t kPreviewBallFuses = 5;
// The fuse of a preview's shot, as of any test shot without its own.
constexpr uint32_t kPreviewFuse = 3;

}  // namespace

void ShotMan::StartPreviewTest(int32_t weapon, float x, float y, uint32_t facing, float aim, float power) {
  NewTestShot(weapon);
  m_TestShot.m_uFacing = facing;
  m_TestShot.m_fAim = aim;
  m_TestShot.m_fPower = power;
  m_TestShot.m_iFuse = 0;
  m_TestShot.m_fOriginX = x;
  m_TestShot.m_fOriginY = y + Plob::kShotOffset;
  m_TestShot.m_uNode = 0;
  StartWeaponSimulation();
}

void ShotMan::StartPreviewRuvaBallTest(float x, float y, uint32_t facing, float aim, float power) {
  StartPreviewTest(kPreviewRuvaBall, x, y, facing, aim, power);
}

void ShotMan::StartPreviewRuvaMineTest(float x, float y, uint32_t facing, float aim, float power) {
  StartPreviewTest(kPreviewRuvaMine, x, y, facing, aim, power);
}

bool ShotMan::c_bPreviewFlights = true;

void ShotMan::PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) {
  m_bPowerBarReleased = 0;
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetAimNewPreview();
  if (weapon != (uint32_t)kPreviewRuvaBall && weapon != (uint32_t)kPreviewRuvaMine) return;
  if (!c_bPreviewFlights) return;
  RunPreviewFlight((int32_t)weapon, x, y, facing, aim, power);
}

void ShotMan::RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) {
  if (weapon != (uint32_t)kPreviewRuvaBall && weapon != (uint32_t)kPreviewRuvaMine) return;
  if (!c_bPreviewFlights) return;
  RunPreviewFlight((int32_t)weapon, x, y, facing, aim, power);
}

bool ShotMan::RunPreviewFlight(int32_t weapon, float x, float y, uint32_t facing, float aim, float power) {
  return FlyPutBack(m_PreviewSim, weapon, x, y, facing, aim, power, nullptr, true);
}

bool ShotMan::FlyPutBack(SimulationData& sim, int32_t weapon, float x, float y, uint32_t facing, float aim, float power,
                         SimulationData::ShotRecord* pResult, bool bPreview) {
  WeaponsService* pWeapons = WeaponsService::Running();
  // The computer player's simulation owns the rounds until it ends.
  if (!pWeapons || pWeapons->GetSimulatedRound()) return false;
  sim = SimulationData{};
  sim.m_iWeapon = weapon;
  sim.m_vStartPosition = XVector3{x, y + Plob::kShotOffset, 0.0f};
  sim.m_uFacing = facing;
  sim.m_fAimAngle = aim;
  sim.m_fPower = power;
  sim.m_uFuse = kPreviewFuse;
  sim.m_pShotUnderTest = pResult;
  // The preview draws the path to the first bounce; the computer golfer's
  // candidates are measured where they stop.
  sim.m_bToRest = !bPreview;
  // Everything the flight does to the game is put back after it; the path
  // dots it lays are not the game's logic and stay.
  LogicRecordGuard& guard = m_PreviewGuard;
  if (!guard.Capture()) {
    // Without the records kept nothing could be put back: no flight.
    guard.PutBack();
    g_PlobsVAZ_LogContext.Error().PrintF("ShotMan: the game's records could not be kept, the %s flies not\n",
                                         bPreview ? "aim preview" : "golf shot candidate");
    sim.m_pShotUnderTest = nullptr;
    return false;
  }
  const IWeapons::SimulationFields fields = pWeapons->GetSimulationFields();
  if (bPreview) ++m_uPreviewFlights;
  bool bEnded = false;
  AIMan* pMan = bPreview ? nullptr : AIMan::c_pTheInstance;
  for (uint32_t step = 0; step < kPreviewStepBudget && !bEnded; ++step) {
    bEnded = pWeapons->SimulateWeapon(&sim, false);
    // A candidate's steps are the computer player's work of this step.
    if (pMan) pMan->AddSimulationStep();
  }
  if (!bEnded) pWeapons->EndSimulation();
  pWeapons->PutSimulationFields(fields);
  const int32_t putBack = guard.PutBack();
  if (bPreview) m_iPreviewPutBack = putBack;
  if (putBack < 0)
    g_PlobsVAZ_LogContext.Error().PrintF("ShotMan: the %s's flight could not be wholly undone\n",
                                         bPreview ? "aim preview" : "golf shot candidate");
  sim.m_pShotUnderTest = nullptr;
  return bEnded && putBack >= 0;
}

void ShotMan::StartRuvaShotSearch() {
  ResetBestShot();
  m_uTestsRun = 0;
}

bool ShotMan::UpdateRuvaShotSearch(float x, float y, uint32_t facing, float aimNow) {
  const uint32_t total = kRuvaShotCandidates + kRuvaShotRefinements;
  if (m_uTestsRun >= total) return FinishRuvaShotSearch(facing, aimNow);
  const uint32_t test = m_uTestsRun++;
  float minAim = 0.0f, maxAim = 0.0f;
  const ClubMeterInfo* pMeter = nullptr;
  if (WeaponsService* pWeapons = WeaponsService::Running())
    if (ClubRecord* pClub = pWeapons->GetClubs()->GetCurrentClubRecord()) {
      minAim = pClub->m_fMinAimAngle;
      maxAim = pClub->m_fMaxAimAngle;
      pMeter = &pClub->m_Meter;
    }
  uint32_t candidateFacing = 0;
  float aim = 0.0f, power = 0.0f;
  if (test < kRuvaShotCandidates || m_BestShot.m_iWeapon < 0) {
    // Spread over the club's whole range, as the golf-ball candidates: the
    // facing and the power from the logic stream, the aim from the
    // computer player's own. Most candidates face the flag; the others
    // face away from it, so that a flag behind a wall or a slope that
    // carries the ball back still finds its shot.
    const uint32_t draw = XApp::SSRLogicalRand();
    XVector3 flag;
    const bool bFlag = RuvaFlagMan::GetRunningFlagPosition(flag);
    const uint32_t towards = bFlag ? (flag.x > x ? 1u : 0u) : (draw >> 2) & 1u;
    candidateFacing = (draw & 3u) != 0 ? towards : 1u - towards;
    // The draw may leave a narrow range (the putter's is 0 to 0): the
    // club cannot aim outside it.
    aim = GetRandomAimAngle(minAim, maxAim);
    power = kRuvaShotMinPower + XApp::SSRLogicalRandFloat() * (1.0f - kRuvaShotMinPower);
  } else {
    // Refinement: the best shot so far varied by less and less, so that a
    // putt's power and an approach's aim close in on the flag.
    const float spread = (float)(total - test) / (float)kRuvaShotRefinements;
    candidateFacing = m_BestShot.m_uFacing;
    aim = m_BestShot.m_fAim + (2.0f * Draw() - 1.0f) * kRuvaRefineAim * spread;
    power = m_BestShot.m_fPower + (2.0f * XApp::SSRLogicalRandFloat() - 1.0f) * kRuvaRefinePower * spread;
    power = power < 0.0f ? 0.0f : (power > 1.0f ? 1.0f : power);
  }
  aim = aim < minAim ? minAim : (aim > maxAim ? maxAim : aim);
  // The stroke lets go of fire at the first level of the power bar that
  // reaches the planned power: that level is the power that flies.
  power = PowerBarRise(pMeter).LevelReaching(power);
  SimulationData::ShotRecord result{};
  const bool bFlown = FlyPutBack(m_CandidateSim, kPreviewRuvaBall, x, y, candidateFacing, aim, power, &result, false);
  // Only a ball that stays on the course counts: in the hole, or at rest
  // where no hazard reaches it, measured where it stops. A rest inside a
  // hazard's danger zone is as lost as the water: the flight sees a sheep
  // only where it stands now, but the sheep walks up to a ball that stops
  // on its ground and eats it, or knocks it back as it runs into its way.
  const bool bHoled = result.m_uResult == (uint32_t)Round::kResultHoled;
  const bool bOnCourse = bHoled || (result.m_uResult == (uint32_t)Round::kResultAtRest &&
                                    result.m_uOutcome != SimulationData::ShotRecord::kOutcomeLost);
  float score = bHoled ? 0.0f : result.m_fDistanceToFlag;
  if (!bHoled && result.m_uLandscapeType == kSandLandscape) score += kRuvaSandPenalty;
  if (bFlown && bOnCourse && (m_BestShot.m_iWeapon < 0 || score < m_BestShot.m_fScore)) {
    SetRuvaBestShot(candidateFacing, aim, power);
    m_BestShot.m_fOriginX = x;
    m_BestShot.m_fOriginY = y + Plob::kShotOffset;
    m_BestShot.m_fEndX = result.m_vLandingPosition.x;
    m_BestShot.m_fEndY = result.m_vLandingPosition.y;
    m_BestShot.m_fEndZ = result.m_vLandingPosition.z;
    m_BestShot.m_uResult = result.m_uResult;
    m_BestShot.m_fScore = score;
  }
  if (m_uTestsRun < total) return false;
  return FinishRuvaShotSearch(facing, aimNow);
}

void ShotMan::SetRuvaBestShot(uint32_t facing, float aim, float power) {
  m_BestShot.Reset();
  m_BestShot.Id();
  m_BestShot.m_iWeapon = kPreviewRuvaBall;
  m_BestShot.m_uFacing = facing;
  m_BestShot.m_fAim = aim;
  m_BestShot.m_fPower = power;
}

bool ShotMan::FinishRuvaShotSearch(uint32_t facing, float aimNow) {
  if (m_BestShot.m_iWeapon >= 0) return true;
  // No candidate stayed on the course: the creature swings at its own aim
  // with half the bar.
  SetRuvaBestShot(facing, aimNow, kRuvaShotFallbackPower);
  m_BestShot.m_fScore = 9999.0f;
  return true;
}

bool ShotMan::StartNextRuvaBallTest() {
  if (m_uTestsRun >= kMaxRuvaBallTests) return true;
  NewTestShot(kPreviewRuvaBall);
  NodeMan* pNodes = NodeMan::GetInstance();
  const uint32_t nodes = pNodes->GetNumNodes();
  // Node, facing, power and fuse come from the logic stream; the aim from
  // the computer player's own.
  const uint32_t node = nodes ? XApp::SSRLogicalRand() % nodes : 0;
  m_TestShot.m_uFacing = XApp::SSRLogicalRand() & 1u;
  float minAim = 0.0f, maxAim = 0.0f;
  if (WeaponsService* pWeapons = WeaponsService::Running())
    if (const ClubRecord* pClub = pWeapons->GetClubs()->GetCurrentClubRecord()) {
      minAim = pClub->m_fMinAimAngle;
      maxAim = pClub->m_fMaxAimAngle;
    }
  m_TestShot.m_fAim = GetRandomAimAngle(minAim, maxAim);
  m_TestShot.m_fPower = XApp::SSRLogicalRandFloat() * kPreviewBallMaxPower;
  m_TestShot.m_iFuse = (int32_t)(XApp::SSRLogicalRand() % kPreviewBallFuses) + 1;
  float x = 0.0f, y = 0.0f;
  pNodes->GetNodePosition(node, x, y);
  m_TestShot.m_fOriginX = x;
  m_TestShot.m_fOriginY = y + Plob::kShotOffset;
  m_TestShot.m_uNode = node;
  StartWeaponSimulation();
  return false;
}

bool ShotMan::AddRecordedShot(uint32_t weapon, uint32_t facing, float aim, float power, float x, float y) {
  if (m_uNumRecordedShots >= kMaxRecordedShots) return false;
  RecordedShot& r = m_RecordedShots[m_uNumRecordedShots++];
  r = RecordedShot{};
  r.m_uWeapon = weapon;
  r.m_uFacing = facing;
  r.m_fAim = aim;
  r.m_fPower = power;
  r.m_fX = x;
  r.m_fY = y;
  return true;
}

bool ShotMan::UpdateShot() {
  if (m_iRecordedShotCursor + 1 >= (int32_t)m_uNumRecordedShots) {
    m_iRecordedShotCursor = (int32_t)m_uNumRecordedShots;
    return true;
  }
  RecordedShot& r = m_RecordedShots[++m_iRecordedShotCursor];
  g_PlobsVAZ_LogContext.Message().PrintF("Simulate shot - %d\n", (int)m_iRecordedShotCursor);
  WeaponsService* pWeapons = WeaponsService::Running();
  const bool bGolf = r.m_uWeapon == (uint32_t)kPreviewRuvaBall || r.m_uWeapon == (uint32_t)kPreviewRuvaMine;
  if (!bGolf || !pWeapons) return r.m_uShotResult == kReplayStopResult;
  m_bRecordedShotSimulating = 1;
  StartPreviewTest((int32_t)r.m_uWeapon, r.m_fX, r.m_fY, r.m_uFacing, r.m_fAim, r.m_fPower);
  m_ReplayResult = SimulationData::ShotRecord{};
  m_Sim.m_pShotUnderTest = &m_ReplayResult;
  CreaturesService* pPlobs = CreaturesService::Running();
  if (pPlobs) pPlobs->ActivatePhantomPlob();
  for (uint32_t step = 0; step < kReplayStepLimit; ++step)
    if (pWeapons->SimulateWeapon(&m_Sim, false)) break;
  if (pPlobs) pPlobs->SuspendPhantomPlob();
  m_Sim.m_pShotUnderTest = nullptr;
  m_bRecordedShotSimulating = 0;
  r.m_uShotResult = m_ReplayResult.m_uResult;
  r.m_uOutcome = m_ReplayResult.m_uOutcome;
  r.m_uSurfaceKind = m_ReplayResult.m_uLandscapeType;
  r.m_uAreaKind = m_ReplayResult.m_uLieValue;
  r.m_fDistanceToFlag = m_ReplayResult.m_fDistanceToFlag;
  r.m_fEndX = m_ReplayResult.m_vLandingPosition.x;
  r.m_fEndY = m_ReplayResult.m_vLandingPosition.y;
  r.m_fEndZ = m_ReplayResult.m_vLandingPosition.z;
  return r.m_uShotResult == kReplayStopResult;
}
