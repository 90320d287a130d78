// TurnLogic: the end of a turn (states 10 to 19 and 25): the wait for
// nothing to move, damage and deaths one creature at a time, the creatures'
// reactions, the water and half time, where the next stroke is played from,
// and the win conditions.
#include <cmath>

#include "XApp/SSRandom.h"
#include "XSound/IXAudioManager.h"
#include "ZymHelp/ZymAppBase.h"
#include "ai/api/IComputerPlayer.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "battle/api/IBattleObjects.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/RuvaCamera.h"
#include "course/api/IHazards.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "golf/Round.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "online/api/INetwork.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "profile/UserProfileMan.h"
#include "scoring/EventsSFX.h"
#include "scoring/StatsService.h"
#include "tasks/ActivityMan.h"
#include "tasks/TaskMan.h"
#include "turns/GameKind.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

namespace {

using K = GameKind;

void ShowHud(uint32_t component, bool bOn) { g_Hud->EnableHudComponent(component, bOn); }

bool BallInHole() { return WeaponsService::Instance().IsFlagBallInHole(); }

// False when there is no activity manager, so the waits built on it fall through instead of
// holding the turn for good.
bool ActivityLive() { return ActivityMan::c_pTheInstance && ActivityMan::c_pTheInstance->GetCount() != 0; }

// Reads 0 without a task manager; deadlines of the turn's end are set relative to this clock.
uint32_t EndClock() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

// Spectators applaud a ball on the green that travelled at least this far.
constexpr float kApplauseDistance = 150.0f;
// Achievements of the golf win conditions.
constexpr uint32_t kAchievementBallHoled = 3;
constexpr uint32_t kAchievementChallengeGoal = 4;
constexpr uint32_t kAchievementAllHoledOut = 5;
// The creature's win mark.
constexpr uint32_t kFlagWinMark = 0x20000000;

// One factor drives both the game speed and the global sound pitch, so 1.0 puts both back to
// normal. Either part is skipped when its object does not exist.
void SetTimeScaleAndPitch(float scale) {
  if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->SetTimeScale(scale);
  if (IXAudioManager* pAudio = ZymGetAudioManager()) pAudio->SetGlobalPitchAdjust(scale);
}

}  // namespace

// ---- Helpers ------------------------------------------------------------------

void TurnLogic::RunChallengeTimers() {
  // Timed challenges do not advance the team's timer in UpdateCurrentTimer.
  if (!IsUntimed() && K::RuvaGameType() != K::kKeepieUppies && TeamLogic::c_pTheInstance)
    TeamLogic::c_pTheInstance->UpdateCurrentTeamTimer();
  UpdateCurrentTimer();
  PlayCountdownTimerSounds();
}

void TurnLogic::EnemySpeech(uint32_t speech) {
  const Plob* p = CurrentPlob();
  if (!p || !TeamLogic::c_pTheInstance) return;
  Say(TeamLogic::c_pTheInstance->GetAnEnemy(p), speech);
}

// The teleport call takes no position, so the target has to be stored on the creature first.
void TurnLogic::TeleportGolfer(Plob* pPlob, const XVector3& target) {
  if (!pPlob) return;
  pPlob->SetTargetPos(target);
  pPlob->StartEmergencyTeleport();
}

// Turns a waypoint of the current hole, counted from 0, into a world position. On false, out is
// left untouched, so callers must test the result before using it.
bool TurnLogic::GetWaypointPosition(uint32_t waypoint, XVector3& out) {
  uint32_t hole = 0;
  const RuvaCourseCatalogue::CourseInfo* pCourse = K::HoleCourse(hole);
  LandscapeService* pLand = LandscapeService::Running();
  // The index is checked against both the table's capacity and the number of waypoints this hole
  // has, because it goes straight into the array below.
  if (!pCourse || !pLand || waypoint >= RuvaCourseCatalogue::kMaxWaypoints || waypoint >= pCourse->m_NumWaypoints[hole])
    return false;
  const BaseLandscape& land = *pLand->GetLandscape();
  const RuvaCourseCatalogue::HolePoint& at = pCourse->m_Waypoints[hole][waypoint];
  // Waypoints are stored in image pixels with y counted downwards, while world y grows upwards, so
  // y is flipped before scaling. In an image 600 pixels high, a waypoint at y 100 lies 500 pixels
  // above the bottom, times the world units per pixel.
  out = XVector3{(float)at.m_nX * land.GetWorldUnitsPerPixelAcross(),
                 (float)(land.GetImageHeight() - (int32_t)at.m_nY) * land.GetWorldUnitsPerPixelDown(), 0.0f};
  return true;
}

// ---- State 10: the turn ends ----------------------------------------------------

void TurnLogic::StartMain_EndingTurn() {
  StopFollowing(true);
  g_BattleObjects->EndTargeting();
  CloseWeaponsPanel();
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->TurnEnded();
  m_eMainState = EndingTurn;
  m_uSubState = 2;
  Plob* p = CurrentPlob();
  if (p && p->IsAI()) g_ComputerPlayer->EndComputerPlayerTurn(p);
  // Single-player mode 7 leaves out the creature's own end of turn; everything else here still
  // runs.
  if (p && K::SinglePlayerMode() != 7) p->EndTurn();
  // Golf schemes keep these components on screen. The second loop walks a range of ids, so it
  // relies on the ids from kHudBallControl to kHudReplayPrompt being consecutive.
  if (K::SchemeGameType() != K::kGolfSchemeType) {
    for (uint32_t c : {kHudTimer, kHudPowerBar, kHudWind}) ShowHud(c, false);
    for (uint32_t c = kHudBallControl; c <= kHudReplayPrompt; ++c) ShowHud(c, false);
  }
  // Both death flags start clear each turn. UpdateSub_ApplyingDamage sets the first when a
  // creature starts dying, and StartMain_RaisingWater uses the second to send the background event
  // once.
  m_uFlags &= ~(kFlagDeathStarted | kFlagDeathEventSent);
  Round* pBall = WeaponsService::Instance().GetRuvaRound();
  if (pBall && CollisionsService::Instance().IsRunning()) {
    // The starting value draws no reaction from the spectators, so a lookup that leaves it
    // unchanged stays silent.
    uint32_t kind = CollisionMan::kFairway;
    CollisionsService::Instance().GetSurfaceKindAt(pBall->GetPosition(), kind);
    // Rough and sand disappoint at any distance, but a ball on the green needs a long enough shot.
    // The ball stores its distance squared, hence the root: a stored 22500 is exactly 150 and
    // earns applause.
    if (kind == CollisionMan::kRough || kind == CollisionMan::kSand)
      g_Hazards->TriggerCivilianDisappointment();
    else if (kind == CollisionMan::kGreen && std::sqrt(pBall->m_fFlightDistanceSq) >= kApplauseDistance)
      g_Hazards->TriggerCivilianApplause();
  }
}

void TurnLogic::UpdateMain_EndingTurn() {
  const uint32_t golfType = K::RuvaGameType();
  const bool bChallenge = K::IsChallenge();
  // The chip-in game counts down in the float round time, the other games in the integer turn
  // timer, so the test has to pick the one in use.
  const bool bSecondsLeft = golfType == K::kChipIn ? m_fRoundTime > 0.0f : m_uTurnTimer > 0;
  // The challenge timers below keep the countdown going while seconds are
  // left.
  if (!bChallenge || !bSecondsLeft) StopCountdownTimerSounds();
  StatsService::Instance().ScoringBallTravelling();
  // Keepie-uppies pauses its timers while an interactive object runs; the other challenges keep
  // counting while the ball moves.
  if (bChallenge && (golfType != K::kKeepieUppies || !g_Hazards->IsInteractiveObjectRunning())) RunChallengeTimers();
  if (K::LogicType() == K::kLogicGolf)
    if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetBallFlying();
  const bool bSkillShotDone = golfType == K::kSkillShot && !g_Hazards->AreSkillShotTargetsLeft();
  const bool bTimeAttackDone = golfType == K::kTimeAttack && g_Hazards->AreAllTargetHazardsDestroyed(false);
  // Once the last target is gone the shot has nothing left to decide, so the ball is put at rest
  // and hidden even if activities are still running.
  if (bSkillShotDone || bTimeAttackDone) {
    WeaponsService* pWeapons = WeaponsService::Running();
    if (Round* pRound = pWeapons ? pWeapons->GetCurrentActiveRound() : nullptr) {
      pRound->SetAtRest(true);
      pRound->SetVisibility(false);
    }
  }
  // Runs on each update until no activity is left, and only then picks the next state. Totem
  // effects and poison are added before ApplyingDamage1, so that the damage pass deals with them
  // together with the turn's hits. Challenges skip damage, reactions and replay, and go straight
  // to EndEvents.
  if (!ActivityLive()) {
    Plob* p = CurrentPlob();
    if (!bChallenge) {
      if (CreaturesService* pPlobs = CreaturesService::Running()) {
        pPlobs->ApplyTotemEffects();
        pPlobs->AppendPoisonDamage();
      }
      m_eMainState = ApplyingDamage1;
    } else {
      // The challenge path never passes through EndReplay, which reports a finished shot for the
      // other golf games, so a shot that missed the hole is reported here.
      if (!BallInHole() && p) {
        StatsService::Instance().ShotFinished(p->m_uTeam);
        StatsService::Instance().CheckForEndEvents();
      }
      m_eMainState = EndEvents;
    }
    SetTimeScaleAndPitch(1.0f);
    if (p) p->SetRuvaUtilityActivity(false, false);
  }
  m_uTicksPlayed = 0;
}

// ---- Damage and reactions ---------------------------------------------------------

bool TurnLogic::UpdateSub_ApplyingDamage() {
  CreaturesService* pPlobs = CreaturesService::Running();
  // A small step machine, called once per update until it returns true. Step 3 applies the pending
  // damage, step 2 waits for activities to end, and step 5 plays one creature's death. With one
  // death the steps run 3, 2, 5, back to 3 to apply what that death may have caused, then 2, which
  // finds nobody newly killed and returns true. It leaves step 3 behind, ready for the next damage
  // state.
  switch (m_uDamageStep) {
    case 3:
      if (pPlobs) pPlobs->ApplyPendingDamage();
      // A negative index means that nobody was newly killed, which is also the result when no
      // creatures are running.
      m_iFirstNewlyKilled = pPlobs ? pPlobs->GetFirstNewlyKilledPlobIndex() : -1;
      m_uDamageStep = 2;
      return false;
    case 2:
      if (ActivityLive()) return false;
      if (m_iFirstNewlyKilled < 0) {
        m_uDamageStep = 3;
        return true;
      }
      m_uDamageStep = 5;
      return false;
    case 5: {
      Plob* p = pPlobs && m_iFirstNewlyKilled >= 0 ? pPlobs->GetPlob((uint32_t)m_iFirstNewlyKilled) : nullptr;
      // The creature turning inactive marks the end of its death. Going back to step 3 rather than
      // finishing lets further damage and further deaths be handled, one creature at a time.
      if (!p || !p->IsActive()) {
        m_uDamageStep = 3;
        return false;
      }
      // The death sequence is started once; later updates find the creature in Dying and just
      // wait.
      if (p->m_eState != Plob::Dying) {
        p->StartPlobDeathSequence();
        m_uFlags |= kFlagDeathStarted;
      }
      return false;
    }
    default:
      // Only 2, 3 and 5 are written; anything else starts the step again.
      m_uDamageStep = 3;
      return false;
  }
}

void TurnLogic::UpdateMain_ApplyingDamage1() {
  if (K::IsChallenge()) RunChallengeTimers();
  if (!UpdateSub_ApplyingDamage()) return;
  // The counters are copied before CountDrowned raises them, so that the comparison sees this
  // turn's drownings alone. If the enemy count goes from 0 to 1 and the own count stays, the
  // current creature is marked; if its own side lost one too, it is not.
  const uint32_t other = m_uDrownedOther, own = m_uDrownedOwn;
  CountDrowned();
  if (m_uDrownedOther > other && m_uDrownedOwn == own)
    if (Plob* p = CurrentPlob()) p->MarkDrownedEnemy();
  m_eMainState = WaitReactions;
}

void TurnLogic::UpdateMain_WaitReactions() {
  if (ActivityLive()) return;
  // Reactions can leave new damage behind, so the machine goes back to ApplyingDamage1 and takes
  // the first damage step at once. The replay is reached only when neither activity nor pending
  // damage remains.
  if (AnyPlobHasPendingDamage()) {
    m_eMainState = ApplyingDamage1;
    UpdateSub_ApplyingDamage();
    return;
  }
  g_Network->LeaveTurn();
  m_eMainState = Replay;
  m_uSubState = 0;
}

// ---- States 14 to 18 ------------------------------------------------------------

void TurnLogic::StartMain_RaisingWater() {
  const SchemeData* pScheme = K::Scheme();
  const uint32_t suddenDeathType = pScheme ? pScheme->GetSuddenDeathType() : 0;
  // Types 0 and 2 raise the water, and then only in sudden death. A missing scheme counts as type
  // 0.
  if ((suddenDeathType == 0 || suddenDeathType == 2) && IsSuddenDeath()) {
    g_Backdrop->RaiseWater();
    Camera::SetCameraZoomHack(true);
  }
  CheckForHalfTime();
  // However many creatures died this turn, the background hears of it once. The sent flag holds
  // until the next StartMain_EndingTurn.
  if ((m_uFlags & kFlagDeathStarted) && !(m_uFlags & kFlagDeathEventSent)) {
    g_Backdrop->TriggerBackgroundEvent(1);
    m_uFlags |= kFlagDeathEventSent;
  }
  m_eMainState = RaisingWater;
}

void TurnLogic::CheckForHalfTime() {
  // The flag keeps the event from being sent again while it stays set, and sudden death suppresses
  // it altogether.
  if ((m_uFlags & kFlagHalfTime) || IsSuddenDeath()) return;
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  CreaturesService* pPlobs = CreaturesService::Running();
  const SchemeData* pScheme = K::Scheme();
  if (!pTeams || !pPlobs || !pScheme || !CommonGameData::c_pTheInstance || !g_Backdrop->HasBackground()) return;
  uint32_t starting = 0;
  for (uint32_t slot = 0; slot < CommonGameData::GetGameSlotCount(); ++slot)
    if (const TeamData* pTeam = CommonGameData::GetGameSlotTeam(slot))
      starting += (uint32_t)pScheme->GetPlobHealth() * pTeam->GetNumPlobs();
  int32_t current = 0;
  for (uint32_t i = 0; i < pPlobs->GetNumPlobs(); ++i)
    if (const Plob* p = pPlobs->GetPlob(i)) current += p->m_iHitPoints;
  // Compares the hit points left on the field with half of what the teams began with. Two teams of
  // four at 100 health start with 800, so the event comes at a total of 400 or less.
  if (current <= (int32_t)(starting / 2)) {
    m_uFlags |= kFlagHalfTime;
    g_Backdrop->TriggerBackgroundEvent(2);
  }
}

void TurnLogic::UpdateMain_ApplyingDamage2() {
  // When the win conditions end the game, ProcessWinCondition has already started the ending, so
  // this must return without writing its own next state. The same holds for the other callers in
  // the turn's end.
  if (!UpdateSub_ApplyingDamage() || ProcessWinCondition(true)) return;
  // Zero means no deadline. Background events 1, 11 and 12 set one 3000 clock units ahead for the
  // state that follows.
  m_uSettleDeadline = 0;
  if (!IsUntimed() && !IsSuddenDeath()) {
    g_Backdrop->UpdateBackgroundSpecialEvent();
    const uint32_t event = g_Backdrop->GetBackgroundEvent();
    if (event == 1 || event == 11 || event == 12) m_uSettleDeadline = EndClock() + 3000;
  }
  m_eMainState = SpecialEvent;
}

void TurnLogic::UpdateMain_ApplyingDamage3() {
  // Challenges deal no creature damage, so for them the step counts as done immediately.
  const bool bDone = K::IsChallenge() || UpdateSub_ApplyingDamage();
  if (bDone && !ProcessWinCondition(true)) StartMain_PostTurn();
}

void TurnLogic::UpdateMain_EndEvents() {
  // Stays in EndEvents until the banners are idle. Win condition 13 is met only in this state, so
  // the test has to be made before the machine moves on.
  if (EventsSFX::AreBannersIdle() && !ProcessWinCondition(true)) StartMain_RaisingWater();
}

// ---- State 19: after the turn ---------------------------------------------------

void TurnLogic::StartMain_PostTurn() {
  m_eMainState = PostTurn;
  // UpdateMain_PostTurn uses this value to remember whether the dead computer creatures were
  // already brought back, so each turn has to start from 0.
  m_uSubState = 0;
  StatsService::Instance().EndTurnStats();
  WeaponsService::Instance().CheckpointsTurnEnded();
  g_Hazards->HazardsTurnEnded();
  // A turn that hurt nobody gets a remark, with even odds from the player's creature or from an
  // enemy. The test must come before the two damage counters are cleared further down.
  if (m_iOwnDamage == 0 && m_iOtherDamage == 0) {
    if (XApp::SSRLogicalRandFloat() < 0.5f)
      Say(CurrentPlob(), 36);
    else
      EnemySpeech(1);
  }
  const uint32_t golfType = K::RuvaGameType();
  if (golfType == K::kChipIn)
    UpdatePlobGolferPositionSurvival();
  else if (golfType == K::kTargets)
    UpdatePlobGolferPositionTarget();
  else
    UpdatePlobGolferPosition();
  if (golfType == K::kSkillShot) g_Hazards->UpdateSkillShotTargets();
  CamerasService::Instance().ClearTurnsPathDots();
  m_iOwnDamage = 0;
  m_iOtherDamage = 0;
  ShowHud(kHudWeaponIcon, false);
  if (Plob* pPlob = CurrentPlob()) pPlob->StopFlightArrowAnims();
}

// Picks where the next stroke is played from, in order of preference: the ball unless it is in
// water, then the mine, then the checkpoint. It returns false with out unwritten when none of them
// serves. A ball in water with a checkpoint reached therefore gives the checkpoint.
bool TurnLogic::ChooseGolferTarget(const Round* pBall, const Round* pMine, const XVector3* pCheckpoint, XVector3& out) {
  if (pBall && pBall->IsInFlight() && !(pBall->m_uRoundFlags & Round::kInWater))
    out = pBall->GetPosition();
  else if (pMine && pMine->IsInFlight())
    out = pMine->GetPosition();
  else if (pCheckpoint)
    out = *pCheckpoint;
  else
    return false;
  return true;
}

void TurnLogic::UpdatePlobGolferPosition() {
  const uint32_t golfType = K::RuvaGameType();
  // Skill shot and time attack never move the golfer here, nor does any game without the golf
  // logic.
  if (golfType == K::kSkillShot || golfType == K::kTimeAttack || K::LogicType() != K::kLogicGolf) return;
  Plob* p = CurrentPlob();
  if (!p) return;
  WeaponsService* pWeapons = WeaponsService::Running();
  XVector3 checkpoint;
  const bool bCheckpoint = WeaponsService::Instance().GetCheckpointGroundPosition(&checkpoint);
  XVector3 target;
  if (!ChooseGolferTarget(pWeapons ? pWeapons->GetRuvaBallRound() : nullptr,
                          pWeapons ? pWeapons->GetRuvaMineRound() : nullptr, bCheckpoint ? &checkpoint : nullptr,
                          target)) {
    // A lost ball with no checkpoint to drop at: the golfer plays again from
    // where it stands. Nothing else takes it out of the lost shot's wait, and
    // a creature left there ignores the fire button for the rest of the game.
    if (p->m_eState == Plob::InShot) p->ChangePlobState(Plob::Idle);
    return;
  }
  // Must be set before the reachability test, which is given only the creature and no destination.
  p->SetTargetPos(target);
  // The creature walks there by itself when the computer player's node
  // graph finds the way; otherwise it teleports.
  if (g_ComputerPlayer->CanPlobReachBall(p))
    p->StartAutoWalkingToBall();
  else
    TeleportGolfer(p, target);
}

void TurnLogic::UpdatePlobGolferPositionTarget() {
  uint32_t hole = 0;
  const RuvaCourseCatalogue::CourseInfo* pCourse = K::HoleCourse(hole);
  // The turn counter is one ahead of the waypoint index: turn 1 uses waypoint 0. Zero is ruled out
  // first because the unsigned subtraction would wrap. With 3 waypoints, counter 4 gives index 3
  // and the golfer stays where it is.
  if (!pCourse || m_uTurnCounter == 0 || m_uTurnCounter - 1 >= pCourse->m_NumWaypoints[hole]) return;
  XVector3 at;
  if (GetWaypointPosition(m_uTurnCounter - 1, at)) TeleportGolfer(CurrentPlob(), at);
}

float TurnLogic::ChipInExtraTime(bool bGreen) {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return 0.0f;
  // The result is in seconds; the callers multiply by 1000 before adding it to the round time.
  // Without game data no time is added.
  return (float)(bGreen ? pData->m_ChipIn_AdditionalGreenTime : pData->m_ChipIn_AdditionalHoleTime);
}

void TurnLogic::UpdatePlobGolferPositionSurvival() {
  if (BallInHole()) {
    // The float round time is the master value and the integer turn timer is a copy of it, so both
    // are updated together. Holing the ball adds the hole bonus; 20 seconds would add 20000.
    m_fRoundTime += ChipInExtraTime(false) * 1000.0f;
    m_uTurnTimer = (uint32_t)m_fRoundTime;
    if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->SetBallInHole(false);
  } else {
    WeaponsService* pWeapons = WeaponsService::Running();
    Round* pBall = pWeapons ? pWeapons->GetRuvaBallRound() : nullptr;
    uint32_t kind = CollisionMan::kNoSurface;
    const bool bSurface = pBall && CollisionsService::Instance().GetSurfaceKindAt(pBall->GetPosition(), kind);
    // Only a ball found on the green earns the smaller step's time. Any other outcome falls back
    // to the usual positioning, with no added time and no new stage.
    if (!pBall || !pBall->IsInFlight() || !bSurface || kind != CollisionMan::kGreen) {
      UpdatePlobGolferPosition();
      return;
    }
    m_fRoundTime += ChipInExtraTime(true) * 1000.0f;
    m_uTurnTimer = (uint32_t)m_fRoundTime;
  }
  // A negative stage means that none has been reached yet, so the first success gives stage 1 and
  // later ones count up.
  m_iChallengeStage = m_iChallengeStage < 0 ? 1 : m_iChallengeStage + 1;
  uint32_t hole = 0;
  const RuvaCourseCatalogue::CourseInfo* pCourse = K::HoleCourse(hole);
  const uint32_t count = pCourse ? pCourse->m_NumWaypoints[hole] : 0;
  XVector3 at;
  // A hole without waypoints keeps the golfer where it is.
  if (count != 0 && GetWaypointPosition((uint32_t)(m_iChallengeStage - 1) % count, at))
    TeleportGolfer(CurrentPlob(), at);
  PlayEvents::ChipInTimeAdded();
  StopCountdownTimerSounds();
  // With time added, the warnings may be due again, so their flags are cleared after the running
  // sounds are stopped and before the sounds are chosen anew.
  m_uFlags &= ~(kFlag15SecondSpeech | kFlag5SecondSpeech | kFlagCountdownLoop | kFlagCountdownTick);
  m_uTicksPlayed = 0;
  PlayCountdownTimerSounds();
}

void TurnLogic::UpdateMain_PostTurn() {
  if (ProcessWinCondition(true)) return;
  StatsService::Instance().ScoringPostTurn();
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  const bool bDeadComputers = K::LogicType() == K::kLogicSurvival && pTeams && pTeams->GetNumDeadPlobs(1) != 0;
  // The substate limits the respawn to once per turn. DoSurvivalUpdate leaves a creature dead at a
  // kill milestone, so the count of dead ones can stay above zero; without the substate test the
  // respawn would repeat on every update and the next turn would never start.
  if (bDeadComputers && m_uSubState != 1) {
    RespawnAIPlobs();
    m_uSubState = 1;
  } else if (!ActivityLive()) {
    // Reached only when respawns and other activities have finished, so the next turn does not
    // begin while creatures are still arriving.
    m_uSubState = 0;
    StartMain_PreTurn();
    if (TeamLogic::c_pTheInstance) TeamLogic::c_pTheInstance->UpdateMedalsPostTurn();
  }
  if (K::IsChallenge()) RunChallengeTimers();
  PlayEvents::PowerLevel(0.0f);
}

// ---- The win conditions -----------------------------------------------------------

bool TurnLogic::TestWinCondition(uint32_t condition, bool& bGoal) {
  // Tests one numbered condition and returns whether it ends the game. bGoal tells a challenge
  // that was completed from one that merely ran out of time. Conditions 7 and 8 also award
  // achievements, and 8 changes the ball and the creature, so calling this is not a pure query.
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  bGoal = false;
  switch (condition) {
    case 1: {
      if (!pTeams || pTeams->m_iExitResult < 0 || pTeams->m_iExitResult >= (int32_t)TeamLogic::kMaxTeams) return false;
      // The race is decided once no other team can still beat the best exit time. A rival with
      // strength left blocks the end until its own time has passed that mark: with a best of 42, a
      // rival at 40 or exactly 42 blocks, one at 43 does not.
      for (uint32_t t = 0; t < pTeams->m_uNumTeams && t < TeamLogic::kMaxTeams; ++t)
        if ((int32_t)t != pTeams->m_iExitResult && pTeams->GetTeamStrength(t) != 0 &&
            !(pTeams->m_fBestExitTime < pTeams->GetTeamTime(t)))
          return false;
      return true;
    }
    case 2:
      return !g_Hazards->AreCratesLeft();
    case 5:
    case 6:
      // The round time is in milliseconds, so these conditions are met with up to one second still
      // on the clock.
      return m_fRoundTime <= 1000.0f;
    case 7:
      if (!BallInHole()) return false;
      g_Network->AwardAchievement(kAchievementBallHoled);
      return true;
    case 8: {
      if (!pTeams) return false;
      const Plob* p = CurrentPlob();
      // A team that holes out is taken out of play and its creature deactivated, and the flag's
      // mark is cleared for the next ball. Asking for the ball in play first keeps this from being
      // done twice for the same team.
      if (p && BallInHole() && TeamLogic::c_pTheInstance->GetBallInPlay(p->m_uTeam)) {
        TeamLogic::c_pTheInstance->SetBallInPlay(p->m_uTeam, false);
        if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->SetBallInHole(false);
        if (Plob* pPlob = CurrentPlob()) pPlob->SetActive(false);
      }
      // One team still playing its ball keeps the game going. The achievement further on needs
      // more than one team.
      for (uint32_t t = 0; t < pTeams->m_uNumTeams && t < TeamLogic::kMaxTeams; ++t)
        if (pTeams->GetBallInPlay(t)) return false;
      if (pTeams->m_uNumTeams > 1) g_Network->AwardAchievement(kAchievementAllHoledOut);
      return true;
    }
    case 9:
    case 10:
      // Conditions 9 and 10 differ only in the argument passed to the target test. Either ends on
      // success or when the turn timer runs out, and bGoal keeps the two apart.
      bGoal = g_Hazards->AreAllTargetHazardsDestroyed(condition == 10);
      return bGoal || HasTurnTimerRunOut();
    case 11:
      return m_fRoundTime == 0.0f;
    case 12: {
      uint32_t hole = 0;
      const RuvaCourseCatalogue::CourseInfo* pCourse = K::HoleCourse(hole);
      const uint32_t waypoints = pCourse ? pCourse->m_NumWaypoints[hole] : 0;
      // With 3 waypoints the goal is reached when the turn counter gets to 5, since 4 is not yet
      // greater than 3 + 1.
      bGoal = m_uTurnCounter > waypoints + 1;
      return bGoal || HasTurnTimerRunOut();
    }
    case 13:
      bGoal = m_eMainState == EndEvents;
      return bGoal;
    default:
      return false;
  }
}

// Returns true when the game is over. With bEnd it also starts the ending or the restart, so the
// caller must then leave the main state alone. Without bEnd neither is started, but the
// condition's side effects, the awards and the single-player result still happen.
bool TurnLogic::ProcessWinCondition(bool bEnd) {
  const SchemeData* pScheme = K::Scheme();
  uint32_t c = pScheme ? pScheme->GetWinCondition() : 0;
  bool bOver = m_iCurrentPlob == -1;
  const uint32_t schemeType = K::SchemeGameType();
  const uint32_t mode = K::SinglePlayerMode();
  bool bLastSideTest = true;
  // Some scheme types override the scheme's own condition: type 2 is always the race, and types 1
  // and 4 always use condition 0. In the remaining types, any condition other than 0 and 6 turns
  // off the last-side test, so the condition alone has to end the game.
  if (schemeType == 2) {
    c = 1;
    if (mode == 5) bLastSideTest = false;
  } else if (schemeType == 1 || schemeType == 4) {
    c = 0;
  } else if (c != 0 && c != 6) {
    bLastSideTest = false;
  }
  TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  if (bLastSideTest && pTeams) {
    // What counts as the last side depends on the game. Survival ends when no human team lives,
    // career golf plays on with a single group and ends at none, and the others end when one group
    // is left.
    if (K::LogicType() == K::kLogicSurvival)
      bOver = bOver || pTeams->m_uNumLiveHumanTeams == 0;
    else if (K::LogicType() == K::kLogicGolf && K::RuvaGameType() == K::kCareer)
      bOver = bOver || pTeams->m_uNumLiveGroups == 0;
    else
      bOver = bOver || pTeams->m_uNumLiveGroups == 1;
  }
  bool bGoal = false;
  if (TestWinCondition(c, bGoal)) {
    bOver = true;
    // Running out of time also ends conditions 9, 10 and 12, so the goal flag is needed to reward
    // only real success.
    if (c >= 9 && c <= 13 && bGoal) g_Network->AwardAchievement(kAchievementChallengeGoal);
  }
  const bool bHumansLeft = !pTeams || pTeams->m_uNumLiveHumanTeams != 0;
  // Under human death type 1, losing the last human team restarts the game instead of ending it,
  // which is why this comes before the normal ending. Modes 3 and 4 are exempt and end below.
  // Without team logic humans count as alive.
  if (CommonGameData::GetHumanTeamDeathType() == 1 && !bHumansLeft && mode != 3 && mode != 4) {
    if (bEnd) StartMain_RestartGame();
    if (mode != 0 && CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetSinglePlayerWon(false);
    return true;
  }
  if ((mode == 3 || mode == 4) && !bHumansLeft) bOver = true;
  if (!bOver) return false;
  if (Plob* pPlob = CurrentPlob()) pPlob->TurnLogicGameHasEnded();
  if (bEnd) {
    StatsService::Instance().EndTurnStats();
    StartMain_EndingGame1();
  }
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // Outside single player there is nothing to award. A game already marked as won returns here
  // too, so credits and the next level are not given again if the conditions are processed once
  // more.
  if (mode == 0 || !pData || pData->GetSinglePlayerWon()) return true;
  bool bWon = false;
  // The winner's index is checked for being set before it is used to ask whether that team is a
  // computer team.
  const bool bHumanWinner = pTeams && pTeams->m_iWinner >= 0 && !pTeams->IsAITeam((uint32_t)pTeams->m_iWinner);
  const Plob* p = CurrentPlob();
  // In this mode the win depends on what the submitted time returns, not on who is left, and a
  // time is submitted only while humans live.
  if (mode == 5) {
    if (bHumansLeft && p)
      bWon = UserProfileMan::SubmitFastTimeAttack((uint8_t)p->m_uTeam, pTeams ? pTeams->GetTeamTime(p->m_uTeam) : 0.0f);
  } else if (c == 0 || c == 6) {
    bWon = bHumanWinner;
  } else if (c == 1 || c == 5) {
    bWon = bHumanWinner || (p && (p->m_uFlags & kFlagWinMark));
  } else if (c == 2) {
    bWon = bHumanWinner || (bHumansLeft && !g_Hazards->AreCratesLeft());
  } else if (c == 7) {
    bWon = true;
  }
  if (bWon) {
    pData->SetSinglePlayerWon(true);
    AwardSinglePlayerCredits();
    UnlockNextSinglePlayerLevel();
  }
  return true;
}
