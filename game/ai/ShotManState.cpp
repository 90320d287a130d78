// ShotMan: its state in the computer player manager's snapshot record, and
// the remaking of a simulation or relocation search that a restore found
// running.

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "ai/AIMan.h"
#include "ai/AIPathPlanner.h"
#include "ai/PlannerStateIO.h"
#include "ai/ShotMan.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/CreaturesService.h"
#include "golf/WeaponsService.h"

namespace {

// The generators' cursors never pass these: pairs of 64 nodes with 26
// targets or two facings, and the crate slots of the relocations.
constexpr int32_t kStateTestIndexLimit = 1 << 16;
constexpr uint32_t kStateNodeIndexLimit = 3 * 32;

uint32_t StatePutRandom(SnapshotWriter& out, const XRandom::State_t& r) {
  uint32_t n = out.PutS16(r.m_nIndex) + out.PutS16(r.m_nBudget);
  for (uint32_t w : r.m_s) n += out.PutU32(w);
  return n;
}

uint32_t StateGetRandom(SnapshotReader& in, XRandom::State_t& r) {
  uint32_t n = in.GetS16(r.m_nIndex) + in.GetS16(r.m_nBudget);
  for (uint32_t& w : r.m_s) n += in.GetU32(w);
  // The stream hands out word m_s[index - 1] and remixes after its budget.
  if (r.m_nIndex < 0 || r.m_nIndex > 3 || r.m_nBudget < 0 || r.m_nBudget > 64) in.Fail();
  return n;
}

bool StateSameRandom(const XRandom::State_t& a, const XRandom::State_t& b) {
  return a.m_nIndex == b.m_nIndex && a.m_nBudget == b.m_nBudget && a.m_s[0] == b.m_s[0] && a.m_s[1] == b.m_s[1] &&
         a.m_s[2] == b.m_s[2] && a.m_s[3] == b.m_s[3];
}

// Work made again after a restore is no work of this step.
struct StateReplayScope {
  StateReplayScope() {
    if (AIMan::c_pTheInstance) AIMan::c_pTheInstance->SetReplaying(true);
  }
  ~StateReplayScope() {
    if (AIMan::c_pTheInstance) AIMan::c_pTheInstance->SetReplaying(false);
  }
};

}  // namespace

uint32_t ShotMan::WriteState(SnapshotWriter& out) const {
  uint32_t n = out.PutU32(m_uNumTargets);
  for (uint32_t i = 0; i < kMaxTargets; ++i) {
    const Target& t = m_Targets[i];
    const bool bLive = i < m_uNumTargets;
    n += out.PutS32(bLive ? PlannerStateIO::PlobIndexOf(t.m_pPlob) : -1);
    n += out.PutFloat(bLive ? t.m_fX : 0.0f) + out.PutFloat(bLive ? t.m_fY : 0.0f);
  }
  n += out.PutS32(m_iTestIndex) + out.PutU32(m_uNodeIndex) + out.PutU32(m_uStrikeFlag);
  n += m_BestShot.WriteTo(out) + m_TestShot.WriteTo(out);
  n += out.PutU32(m_uTestsRun) + out.PutU32((uint32_t)m_uStartTime) + out.PutU32((uint32_t)(m_uStartTime >> 32));
  n += out.PutS32(m_iSimPhase) + out.PutU8(m_bPhantomTest) + out.PutU8(m_bLuckyShot) + out.PutU8(m_bInstant);
  n += out.PutU8(m_bPlannerStarted);
  n += out.PutS32(PlannerStateIO::PlobIndexOf(m_pBlastPlob));
  n += out.PutFloat(m_vBlastEnd.x) + out.PutFloat(m_vBlastEnd.y) + out.PutFloat(m_vBlastEnd.z);
  n += out.PutU32(m_uFlightSteps) + out.PutU32(m_uBlastSteps);
  n += StatePutRandom(out, m_LogicRandomAtStart);
  n += out.PutU32(Shot::c_uNextId);
  return n;
}

uint32_t ShotMan::ReadState(SnapshotReader& in) {
  using PlannerStateIO::GetFinite;
  const bool bWasFailed = in.IsFailed();
  uint32_t numTargets = 0;
  uint32_t n = in.GetU32(numTargets);
  Target targets[kMaxTargets] = {};
  bool bTargets = numTargets <= kMaxTargets;
  for (uint32_t i = 0; i < kMaxTargets; ++i) {
    int32_t index = -1;
    n += in.GetS32(index) + GetFinite(in, targets[i].m_fX) + GetFinite(in, targets[i].m_fY);
    // A live entry names a creature of the game, or none when its creature
    // is gone (a list left from an earlier game); the others none.
    if (i < numTargets ? !PlannerStateIO::PlobFromIndex(index, targets[i].m_pPlob) : index != -1) bTargets = false;
  }
  int32_t testIndex = -1;
  uint32_t nodeIndex = 0, strikeFlag = 0;
  n += in.GetS32(testIndex) + in.GetU32(nodeIndex) + in.GetU32(strikeFlag);
  const bool bCursors =
      testIndex >= -1 && testIndex < kStateTestIndexLimit && nodeIndex <= kStateNodeIndexLimit && strikeFlag <= 1;
  Shot best, test;
  n += best.ReadFrom(in);
  n += test.ReadFrom(in);
  uint32_t testsRun = 0, startLow = 0, startHigh = 0;
  n += in.GetU32(testsRun) + in.GetU32(startLow) + in.GetU32(startHigh);
  int32_t phase = -1;
  uint8_t phantomTest = 0, lucky = 0, instant = 0, plannerStarted = 0;
  n += in.GetS32(phase) + in.GetU8(phantomTest) + in.GetU8(lucky) + in.GetU8(instant) + in.GetU8(plannerStarted);
  int32_t blastIndex = -1;
  n += in.GetS32(blastIndex);
  XVector3 blastEnd = {0.0f, 0.0f, 0.0f};
  n += GetFinite(in, blastEnd.x) + GetFinite(in, blastEnd.y) + GetFinite(in, blastEnd.z);
  uint32_t flightSteps = 0, blastSteps = 0;
  n += in.GetU32(flightSteps) + in.GetU32(blastSteps);
  XRandom::State_t logicAtStart = {};
  n += StateGetRandom(in, logicAtStart);
  uint32_t nextId = 0;
  n += in.GetU32(nextId);
  Plob* pBlast = nullptr;
  const bool bBlast = PlannerStateIO::PlobFromIndex(blastIndex, pBlast);
  // A simulation made again runs at most as long as one may run at all.
  const bool bPhase = phase >= -1 && phase <= 1 && flightSteps <= kMaxSimulationSteps &&
                      blastSteps <= kMaxSimulationSteps && (phase != 1 || pBlast) && phantomTest <= 1 && instant <= 1 &&
                      plannerStarted <= 1 && lucky <= 1 &&
                      (!plannerStarted || test.m_uPlannerSteps <= kMaxSimulationSteps);
  if (!in.IsFailed() && (!bTargets || !bCursors || !bPhase || !bBlast)) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "ShotMan: snapshot refused (%u targets%s, test index %d, node index %u, strike flag %u, phase %d, "
        "%u flight and %u blast steps%s)\n",
        (unsigned)numTargets, bTargets ? "" : " or a target that is no creature", (int)testIndex, (unsigned)nodeIndex,
        (unsigned)strikeFlag, (int)phase, (unsigned)flightSteps, (unsigned)blastSteps,
        bBlast ? "" : ", a blast test creature that is none");
    in.Fail();
  } else if (in.IsFailed() && !bWasFailed) {
    g_PlobsVAZ_LogContext.Error().PrintF("ShotMan: snapshot refused (a shot record or value out of range)\n");
  }
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uNumTargets = numTargets;
  for (uint32_t i = 0; i < kMaxTargets; ++i) m_Targets[i] = targets[i];
  m_iTestIndex = testIndex;
  m_uNodeIndex = nodeIndex;
  m_uStrikeFlag = strikeFlag;
  m_BestShot = best;
  m_TestShot = test;
  m_uTestsRun = testsRun;
  m_uStartTime = (uint64_t)startLow | ((uint64_t)startHigh << 32);
  m_iSimPhase = phase;
  m_bPhantomTest = phantomTest;
  m_bLuckyShot = lucky;
  m_bInstant = instant;
  m_bPlannerStarted = plannerStarted;
  m_pBlastPlob = pBlast;
  m_vBlastEnd = blastEnd;
  m_uFlightSteps = flightSteps;
  m_uBlastSteps = blastSteps;
  m_LogicRandomAtStart = logicAtStart;
  Shot::c_uNextId = nextId;
  m_bRestored = 1;
  m_bResumeSimulation = phase >= 0 ? 1 : 0;
  m_bResumePlanner = phase < 0 && plannerStarted ? 1 : 0;
  return n;
}

void ShotMan::DropStaleSimulation() {
  if (!m_bRestored) return;
  m_bRestored = 0;
  // Whatever simulation the world ran before the restore is no longer the
  // planner's.
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->AbortSimulation();
  if (CreaturesService* pMan = CreaturesService::Running()) pMan->EndPhantomPlobTest();
}

void ShotMan::ResumeSimulation() {
  m_bResumeSimulation = 0;
  const int32_t phase = m_iSimPhase;
  const uint32_t flight = m_uFlightSteps, blast = m_uBlastSteps;
  DropStaleSimulation();
  m_bPhantomTest = 0;
  // The flight is made again with the logic stream as it began, so a round
  // that draws from it draws what it drew then.
  const XRandom::State_t now = XApp::SSRGetLogicalState();
  XApp::SSRSetLogicalState(m_LogicRandomAtStart);
  StartWeaponSimulation();
  bool bEnded = false;
  {
    StateReplayScope replay;
    for (uint32_t i = 0; i < flight + blast && !bEnded; ++i) bEnded = StepSimulation();
  }
  if (bEnded || m_iSimPhase != phase || m_uFlightSteps != flight || m_uBlastSteps != blast)
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "ShotMan: the restored simulation of weapon %d came out otherwise (phase %d after %u and %u steps)\n",
        (int)m_TestShot.m_iWeapon, (int)m_iSimPhase, (unsigned)m_uFlightSteps, (unsigned)m_uBlastSteps);
  if (!StateSameRandom(XApp::SSRGetLogicalState(), now)) {
    // Something else drew from the stream meanwhile: the game's stream is
    // what the snapshot holds.
    g_PlobsVAZ_LogContext.Detail().PrintF("ShotMan: the logic stream moved while the simulation ran\n");
    XApp::SSRSetLogicalState(now);
  }
}

void ShotMan::ResumePlanner(AIPathPlanner* pPlanner) {
  m_bResumePlanner = 0;
  DropStaleSimulation();
  const Shot& T = m_TestShot;
  if (!pPlanner || !m_bPlannerStarted || T.m_uPlannerSteps == 0) return;
  // The first update scored the candidate and, unless that ended it,
  // started the search; every update stepped it once.
  if (pPlanner->StartSearch(T.m_fOriginX, T.m_fOriginY, T.m_fTargetX, T.m_fTargetY)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("ShotMan: the restored relocation search could not start again\n");
    return;
  }
  StateReplayScope replay;
  for (uint32_t i = 0; i < T.m_uPlannerSteps; ++i) {
    bool bFound = false;
    if (pPlanner->UpdateSearch(bFound)) {
      g_PlobsVAZ_LogContext.Warning().PrintF("ShotMan: the restored relocation search ended early\n");
      return;
    }
  }
}
