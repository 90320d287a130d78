// Whole-game snapshots received from outside, restored into golf scoring
// and the shot events: the first byte of an input chooses the snapshot kind
// (bit 0: kind 2, else kind 1); the rest is the task part of a tree holding
// the scoring manager (two awards queued) and the events manager (a rated
// swing, a landing, an event name, a holing). A restore either takes or
// leaves the whole input; after it the queue is emptied, every team's
// record is read and worked (landings, bits, new land, shot ends), the turn
// hooks run in a targets challenge, and the tree is written again. The tree
// is brought back as built for the next input.
//
// With the environment variable ZYM_SCORING_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "data/CommonGameData.h"
#include "scoring/EventsManager.h"
#include "scoring/RuvaScoringMan.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace ScoringSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
CommonGameData* s_pGameData = nullptr;

void BuildTree() {
  if (!s_pGameData) s_pGameData = new CommonGameData();
  s_pGameData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  RuvaScoringMan* pScoring = ZymCreate<RuvaScoringMan>();
  pScoring->Initialize();
  s_pTaskMan->AddChild(pRoot, pScoring);
  EventsManager* pEvents = ZymCreate<EventsManager>();
  pEvents->Initialize();
  s_pTaskMan->AddChild(pRoot, pEvents);
  pEvents->ResetHoleData();
  pEvents->SetShotQuality(0, 1.2f);
  pEvents->RoundLandedOn(0, 1, 3);
  pEvents->SetGameEventZymName(1, "EventWindmill");
  pEvents->SetParInformation(2, 3, 4, 5);
  const XVector3 at{3.0f, 4.0f, 0.0f};
  pScoring->PushNotification(RuvaScoringMan::kCollectedCoin, &at);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

void Exercise(RuvaScoringMan* pScoring, EventsManager* pEvents) {
  if (pScoring) {
    RuvaScoringMan::sNotification out;
    while (pScoring->PopNotification(out)) {
      if (out.m_pName) (void)std::strlen(out.m_pName);
    }
    for (uint32_t team = 0; team < RuvaScoringMan::kMaxTeams + 1; ++team) pScoring->GetTeamHoleData(team);
    pScoring->TeamHoleDataRead();
    s_pGameData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Targets;
    pScoring->TurnLogicBallTravelling();
    pScoring->TurnLogicPostTurn();
    pScoring->PushNotification(RuvaScoringMan::kShotTakenMishitShot);
    pScoring->TurnLogicPostHole();
    pScoring->TurnLogicPreTurn();
    s_pGameData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
  }
  if (pEvents) {
    for (uint32_t team = 0; team < EventsManager::kMaxTeams + 1; ++team) {
      (void)std::strlen(pEvents->GetRecord(team).m_GameEventName);
      pEvents->GetShotQuality(team);
      pEvents->GetParResult(team);
      pEvents->RoundLandedOn(team, team, team + 1);
      pEvents->GetNewLandShotStartedOn(team, true);
      pEvents->GetNewLandShotStartedOn(team, false);
      pEvents->ShotFinished(team);
      pEvents->ResetShotData(team);
    }
    pEvents->GetPredictedPar();
    pEvents->ResetHoleData();
  }
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_SCORING_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 2; ++step) s_pTaskMan->LogicUpdate(0);
    Exercise(RuvaScoringMan::c_pTheInstance, EventsManager::c_pTheInstance);
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  }
  return 0;
}

}  // namespace ScoringSnapshotFuzz

ZYM_FUZZ_TARGET(ScoringSnapshot, ScoringSnapshotFuzz::TestOneInput, ScoringSnapshotFuzz::Initialize);
