#include "HoleDriverApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "HeadlessGame.h"
#include "HoleLaunchTask.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MouseEventMessage.h"
#include "XApp/TaskManager.h"
#include "XMath/XColor4f.h"
#include "XRender/IXRenderManager.h"
#include "XS/IXCamera.h"
#include "XS/XSpriteSet.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "ai/AICommands.h"
#include "ai/AIMan.h"
#include "ai/ShotMan.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/InteractiveObjCannon.h"
#include "course/InteractiveObjMan.h"
#include "course/InteractiveObjTransport.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontendMan.h"
#include "golf/ClubMeterInfo.h"
#include "golf/Round.h"
#include "golf/RuvaClubs.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "golf/ScoreCardMan.h"
#include "golf/WeaponMan.h"
#include "golfhud/PowerHudRuva3.h"
#include "hud/HudMan2.h"
#include "hud/IntroCameraMan.h"
#include "hud/ReticleHud.h"
#include "input/RawInputTranslator.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/RuvaScoringMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/TaskMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "visuals/BaseMesh.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"

const HoleDriverApp::Options* HoleDriverApp::c_pOptions = nullptr;
uint32_t HoleDriverApp::c_uNow = 0;
int HoleDriverApp::c_nStatus = HoleDriverApp::kStatus_Done;
double HoleDriverApp::c_dPlaySeconds = 0.0;
uint32_t HoleDriverApp::c_uPlaySteps = 0;
FILE* HoleDriverApp::c_pOut = stdout;

namespace {

// The game keyboard's default keys (Mac virtual key codes).
constexpr int32_t kKeyFire = 49;
constexpr int32_t kKeyClub = 36;
constexpr int32_t kKeyLeft = 123;
constexpr int32_t kKeyRight = 124;
constexpr int32_t kKeyUp = 126;
constexpr int32_t kKeyDown = 125;
// The Return key: the front end's select (in play the club key).
constexpr int32_t kKeyReturn = 36;
// The game keyboard's replay request.
constexpr int32_t kKeyReplay = 15;
// The look keys: keypad 4 and keypad 6.
constexpr int32_t kKeyLookLeft = 86;
constexpr int32_t kKeyLookRight = 88;

// Steps the creature may take to take up a let-go fire key.
constexpr uint32_t kReleaseSteps = 4;

// Steps a power mark holds the fire key at most: far more than the slowest
// club's bar takes to fill.
constexpr uint32_t kPowerMostSteps = 1000;

// Steps the windows are given to show a change of visibility.
constexpr uint32_t kPortraitSettleSteps = 2;

// Steps the actions after the hole may take at most (their waits included).
constexpr uint32_t kAfterSteps = 20000;

// Steps the game may take to quit after the run is over.
constexpr uint32_t kQuitSteps = 2000;

// The hole has ended once the turn logic has written the card and waits for
// the scorecard (state 21), or leaves the round (22).
bool HoleEnded(const TurnLogic* pTurn) {
  return pTurn && (pTurn->m_eMainState == TurnLogic::EndingGame2 || pTurn->m_eMainState == TurnLogic::ExitingRound);
}

// The surface kinds by name: the collision type's landscape type.
const char* SurfaceName(uint32_t kind) {
  static const char* const kNames[] = {"fairway", "green", "rough", "sand", "stone", "water or out of play"};
  return kind < 6 ? kNames[kind] : "unknown";
}

// The surface kind at a point, as the game reads the lie of a stroke: the
// collision type found there (5, out of play, for none).
uint32_t SurfaceAt(const XVector3& at) {
  CollisionMan* pCollisions = CollisionMan::c_pTheInstance;
  const CollisionMan::CollisionTypes* pType = pCollisions ? pCollisions->GetCollisionType(at, 0.0f) : nullptr;
  return pType ? pType->m_LandscapeType : 5u;
}

// How far above the land under it a point is: the landscape's own first
// land below the point, whatever bodies stand there (-1 for no land within
// reach).
float HeightAboveLand(const XVector3& at) {
  constexpr float kReach = 200.0f;
  LandscapeMan* pLand = LandscapeMan::c_pTheInstance;
  const float y = pLand ? pLand->GetLandscape().GetYCastDown(at.x, at.y, kReach) : -1.0f;
  return y < 0.0f ? -1.0f : at.y - y;
}

}  // namespace

void HoleDriverApp::Configure(const Options* pOptions) { c_pOptions = pOptions; }

int HoleDriverApp::Play(const Options* pOptions, const char* pGamePath) {
  Configure(pOptions);
  c_nStatus = kStatus_Done;
  c_uNow = 0;
  // Every clock the game reads follows the logic steps, from the start.
  // The driver's lines keep the standard output to themselves; the game's
  // own prints go to the standard error for the run. No window and no
  // sound device, whether drawing or not. Even OpenAL's null device plays
  // in real time, and a sound task's end (which the whole-game snapshot
  // records) would then follow the wall clock and differ from run to run;
  // without a device every sound ends at once.
  if (!HeadlessGame::Begin(&HoleDriverApp::Clock, "none", STDERR_FILENO)) return kStatus_Failed;
  c_pOut = HeadlessGame::Out();
  HeadlessGame::RunGame(&HoleDriverApp::Make, pGamePath);
  HeadlessGame::End();
  c_pOut = stdout;
  return c_nStatus;
}

uint32_t HoleDriverApp::Clock() { return c_uNow; }

PlobsVAZApp* HoleDriverApp::Make() { return new HoleDriverApp(); }

ZRESULT HoleDriverApp::InitCommandLine() {
  const ZRESULT result = HoleLaunchApp::InitCommandLine();
  // Read before the display opens: the window is made at this size.
  if (c_pOptions && c_pOptions->m_uWindowWidth && c_pOptions->m_uWindowHeight) {
    m_uWidth = c_pOptions->m_uWindowWidth;
    m_uHeight = c_pOptions->m_uWindowHeight;
  }
  return result;
}

void HoleDriverApp::Press(int32_t key, bool bDown) {
  if (RawInputTranslator* pInput = RawInputTranslator::GetInstance()) {
    KeyboardMessage message(key, 0, bDown ? 1 : 0);
    pInput->HandleMessage(&message);
  }
}

void HoleDriverApp::Click(bool bDown) {
  if (RawInputTranslator* pInput = RawInputTranslator::GetInstance()) {
    MouseEventMessage message(bDown ? MouseEventMessage::kEventButtonPress : MouseEventMessage::kEventButtonRelease, 0,
                              0, 0, 0.0f, 0.0f, 0.0f);
    pInput->HandleMessage(&message);
  }
}

void HoleDriverApp::NoteComputerStroke() {
  m_bComputerStroke = IsComputerTurn();
  const Plob* pPlob = PlobMan::c_pTheInstance ? PlobMan::c_pTheInstance->GetRealPlob() : nullptr;
  if (pPlob) m_vStrokeFrom = pPlob->GetPosition();
  // The computer's search before this stroke; what happens from here on
  // (the golfer sent to the ball) is the stroke's own.
  m_StrokeThought = m_bComputerStroke ? m_Thought : ComputerThought{};
  m_Thought = ComputerThought{};
}

void HoleDriverApp::WatchComputer() {
  const Plob* pPlob = PlobMan::c_pTheInstance ? PlobMan::c_pTheInstance->GetRealPlob() : nullptr;
  if (!pPlob || !pPlob->IsAI()) return;
  if (AIMan* pMan = AIMan::c_pTheInstance) {
    const AIStack& stack = pMan->GetProcessor().m_Stack;
    if (!stack.empty() && stack.top() == (uint32_t)THINK_RUVA_SHOT_SEARCH) {
      if (!m_Thought.m_uFirstStep) m_Thought.m_uFirstStep = m_uSteps;
      m_Thought.m_uLastStep = m_uSteps;
    }
  }
  // The turn's end sends the golfer to its ball: on foot where the
  // computer's node graph finds the way, by teleport otherwise.
  if (pPlob->m_uFlags2 & (Plob::kFlag2WalkLeft | Plob::kFlag2WalkRight)) m_Thought.m_bWalked = true;
  if (pPlob->m_eState == Plob::EmergencyTeleport) m_Thought.m_bTeleported = true;
}

void HoleDriverApp::WatchCars() {
  const InteractiveObjMan* pObjects = InteractiveObjMan::c_pTheInstance;
  if (!pObjects) return;
  for (uint32_t i = 0; i < pObjects->GetObjectCount() && i < InteractiveObjMan::kMaxObjects; ++i) {
    InteractiveObj* pObject = pObjects->GetObject(i);
    if (!pObject || pObject->GetType() != InteractiveObj::kType_Transport) continue;
    const uint32_t state = static_cast<const InteractiveObjTransport*>(pObject)->GetCarState();
    const bool bDropped = state == InteractiveObjTransport::kState_CoolingDown &&
                          m_CarStates[i] == InteractiveObjTransport::kState_Dropping;
    m_CarStates[i] = state;
    if (!bDropped) continue;
    Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetRuvaBallRound() : nullptr;
    const XVector3 at = pBall ? pBall->GetPosition() : XVector3{0.0f, 0.0f, 0.0f};
    const XVector3 v = pBall ? pBall->GetVelocity() : XVector3{0.0f, 0.0f, 0.0f};
    std::fprintf(c_pOut, "stroke %u: a cable car dropped %sball at step %u at %.3f %.3f at speed %.6f %.6f\n",
                 m_uStroke + 1, IsComputerTurn() ? "the computer's " : "the ", m_uSteps, double(at.x), double(at.y),
                 double(v.x), double(v.y));
  }
}

void HoleDriverApp::WatchCannons() {
  const InteractiveObjMan* pObjects = InteractiveObjMan::c_pTheInstance;
  if (!pObjects) return;
  for (uint32_t i = 0; i < pObjects->GetObjectCount() && i < InteractiveObjMan::kMaxObjects; ++i) {
    InteractiveObj* pObject = pObjects->GetObject(i);
    if (!pObject || pObject->GetType() != InteractiveObj::kType_Cannon) continue;
    const InteractiveObjCannon* pCannon = static_cast<const InteractiveObjCannon*>(pObject);
    const uint32_t state = pCannon->GetCannonState();
    const bool bFired =
        state == InteractiveObjCannon::kState_Fired && m_CannonStates[i] == InteractiveObjCannon::kState_Charging;
    m_CannonStates[i] = state;
    if (!bFired) continue;
    Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetRuvaBallRound() : nullptr;
    const XVector3 v = pBall ? pBall->GetVelocity() : XVector3{0.0f, 0.0f, 0.0f};
    std::fprintf(c_pOut, "stroke %u: a cannon fired %sball at power %.6f at step %u at speed %.6f %.6f\n",
                 m_uStroke + 1, IsComputerTurn() ? "the computer's " : "the ", double(pCannon->GetPower()), m_uSteps,
                 double(v.x), double(v.y));
  }
}

bool HoleDriverApp::IsComputerTurn() {
  const Plob* pPlob = PlobMan::c_pTheInstance ? PlobMan::c_pTheInstance->GetRealPlob() : nullptr;
  return pPlob && pPlob->IsAI();
}

bool HoleDriverApp::PlayStep() {
  return PlayActions(c_pOptions->m_Script.GetStroke(m_uStroke), m_uAction, m_uActionStep);
}

bool HoleDriverApp::PlayIntroStep() {
  return PlayActions(c_pOptions->m_Script.GetIntro(), m_uIntroAction, m_uIntroStep);
}

bool HoleDriverApp::PlayActions(const HoleScript::Stroke& actions, uint32_t& index, uint32_t& actionStep) {
  while (index < actions.size()) {
    const HoleScript::Action& action = actions[index];
    // A press is one step down and one step up; fire holds for its count.
    const uint32_t length = action.m_eKind == HoleScript::kFire || action.m_eKind == HoleScript::kObject ||
                                    action.m_eKind == HoleScript::kLookLeft || action.m_eKind == HoleScript::kLookRight
                                ? action.m_uCount + 1
                            : action.m_eKind == HoleScript::kWait ? action.m_uCount
                            : action.m_eKind == HoleScript::kHelp || action.m_eKind == HoleScript::kHelpReturn ? 3
                            : action.m_eKind == HoleScript::kHeld                                              ? 1
                            : action.m_eKind == HoleScript::kPower ? kPowerMostSteps + 1
                                                                   : 2 * action.m_uCount;
    if (actionStep >= length) {
      ++index;
      actionStep = 0;
      continue;
    }
    const uint32_t at = actionStep++;
    switch (action.m_eKind) {
      case HoleScript::kLeft:
      case HoleScript::kRight:
      case HoleScript::kClub:
      case HoleScript::kReturn:
      case HoleScript::kUp:
      case HoleScript::kDown:
      case HoleScript::kReplay: {
        const int32_t key = action.m_eKind == HoleScript::kLeft     ? kKeyLeft
                            : action.m_eKind == HoleScript::kRight  ? kKeyRight
                            : action.m_eKind == HoleScript::kClub   ? kKeyClub
                            : action.m_eKind == HoleScript::kReturn ? kKeyReturn
                            : action.m_eKind == HoleScript::kUp     ? kKeyUp
                            : action.m_eKind == HoleScript::kReplay ? kKeyReplay
                                                                    : kKeyDown;
        Press(key, (at & 1) == 0);
        break;
      }
      case HoleScript::kClick:
        Click((at & 1) == 0);
        break;
      case HoleScript::kHelp:
      case HoleScript::kHelpReturn: {
        // Waits until a help text of the hole's intro is up and not yet
        // dismissed, clicks (or presses Return), then waits until the intro
        // has taken the press (the pads reach it a step after they are
        // entered).
        const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
        const bool bShown = pIntro && pIntro->GetState() == IntroCameraMan::kState_HelpText && !pIntro->m_bDismissed;
        if (at == 0 && !bShown) {
          actionStep = 0;
        } else if (at == 2) {
          if (bShown) actionStep = 2;
        } else if (action.m_eKind == HoleScript::kHelpReturn) {
          Press(kKeyReturn, at == 0);
        } else {
          Click(at == 0);
        }
        break;
      }
      case HoleScript::kFire:
        if (at == 0) {
          Press(kKeyFire, true);
          m_bFireHeld = true;
        }
        if (at == action.m_uCount) {
          m_bFireHeld = false;
          // The creature freezes its bar level in the update that reads
          // the let-go key: the level is printed after that step.
          Press(kKeyFire, false);
          m_bReleasePending = true;
          m_uReleaseStep = m_uSteps + 1;
        }
        break;
      case HoleScript::kFace: {
        // The press and its let-go, towards the flag, only when the golfer
        // faces away from it.
        const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
        XVector3 flag;
        if (!pPlob || !RuvaFlagMan::GetRunningFlagPosition(flag)) break;
        const bool bRight = flag.x > pPlob->GetPosition().x;
        if (at == 0 && (pPlob->m_eFacing != 0) == bRight) {
          actionStep = length;
          break;
        }
        Press(bRight ? kKeyRight : kKeyLeft, at == 0);
        break;
      }
      case HoleScript::kPower: {
        // Held from the first step; let go on the step that finds the bar
        // at the mark, or gone from the power bar (a full bar strikes by
        // itself), or at the action's end should neither come.
        if (at == 0) {
          Press(kKeyFire, true);
          m_bFireHeld = true;
          m_bPowerBarSeen = false;
          break;
        }
        const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
        const bool bBar =
            pPlob && pPlob->m_eState == Plob::RuvaPowerBar && pPlob->m_uStateStep == Plob::kStrokePowerBar;
        if (bBar) m_bPowerBarSeen = true;
        const bool bMark = bBar && pPlob->m_fPowerBarLevel * 100.0f >= float(action.m_uCount);
        if (!bMark && !(m_bPowerBarSeen && !bBar) && at < kPowerMostSteps) break;
        m_bFireHeld = false;
        Press(kKeyFire, false);
        m_bReleasePending = true;
        m_uReleaseStep = m_uSteps + 1;
        // This step is the action's last.
        actionStep = length;
        break;
      }
      case HoleScript::kLookLeft:
      case HoleScript::kLookRight: {
        const bool bLeft = action.m_eKind == HoleScript::kLookLeft;
        if (at == 0) Press(bLeft ? kKeyLookLeft : kKeyLookRight, true);
        if (at == action.m_uCount) {
          Press(bLeft ? kKeyLookLeft : kKeyLookRight, false);
          // What the look brought into view: the flag's foot in the view of
          // the camera the game scenes are drawn with, or not.
          XVector3 flagAt;
          float nx = 0.0f, ny = 0.0f;
          IXCamera* pCamera = GetCamera();
          const char* pSeen =
              !pCamera || !RuvaFlagMan::GetRunningFlagPosition(flagAt) ? "not looked for"
              : HeadlessGame::Project(pCamera, flagAt, nx, ny) && std::fabs(nx) <= 1.0f && std::fabs(ny) <= 1.0f
                  ? "in view"
                  : "out of view";
          std::fprintf(c_pOut, "stroke %u: looked %s for %u steps to step %u: the flag's foot %s\n", m_uStroke + 1,
                       bLeft ? "left" : "right", action.m_uCount, m_uSteps, pSeen);
        }
        break;
      }
      case HoleScript::kHeld: {
        const InteractiveObjMan* pObjects = InteractiveObjMan::c_pTheInstance;
        if (!pObjects || !pObjects->IsAnObjectActive()) {
          actionStep = 0;
          break;
        }
        std::fprintf(c_pOut, "stroke %u: an object holds the ball at step %u\n", m_uStroke + 1, m_uSteps);
        break;
      }
      case HoleScript::kObject: {
        // Nothing is pressed until an object holds the ball; the hold
        // starts on the step that sees it held.
        const InteractiveObjMan* pObjects = InteractiveObjMan::c_pTheInstance;
        if (at == 0) {
          if (!pObjects || !pObjects->IsAnObjectActive()) {
            actionStep = 0;
            break;
          }
          std::fprintf(c_pOut, "stroke %u: fire held in the object from step %u\n", m_uStroke + 1, m_uSteps);
          Press(kKeyFire, true);
        }
        if (at == action.m_uCount) {
          Press(kKeyFire, false);
          std::fprintf(c_pOut, "stroke %u: fire let go in the object at step %u\n", m_uStroke + 1, m_uSteps);
          m_bObjectWatch = true;
        }
        break;
      }
      case HoleScript::kWait:
        break;
    }
    return true;
  }
  return false;
}

void HoleDriverApp::Observe() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  if (pTurn) m_bSeenGame = true;
  if (c_pOptions->m_bFixedWind && pTurn && pTurn->GetWind() != c_pOptions->m_fWind)
    TurnLogic::c_pTheInstance->SetWind(c_pOptions->m_fWind);
  if (c_pOptions->m_bRange && m_uRange == 1 && pTurn && LayRange()) m_uRange = 2;
  WatchComputer();
  WatchCannons();
  WatchCars();
  if (c_pOptions->m_bFlights) WatchFlight();
  if (m_bObjectWatch) {
    const InteractiveObjMan* pObjects = InteractiveObjMan::c_pTheInstance;
    if (!pObjects || !pObjects->IsAnObjectActive()) {
      m_bObjectWatch = false;
      Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetRuvaBallRound() : nullptr;
      const XVector3 v = pBall ? pBall->GetVelocity() : XVector3{0.0f, 0.0f, 0.0f};
      std::fprintf(c_pOut, "stroke %u: the object let the ball go at step %u at speed %.6f %.6f\n", m_uStroke + 1,
                   m_uSteps, double(v.x), double(v.y));
    }
  }
  PrintRelease();
  if (m_eStroke != kHoleOver && m_bSeenGame && (!pTurn || HoleEnded(pTurn))) {
    if (m_eStroke == kAwaitResult || m_eStroke == kPlaying) {
      NoteBallRest();
      PrintStroke();
    }
    m_bEnded = pTurn != nullptr;
    m_eStroke = kHoleOver;
    return;
  }
  if (!pTurn) return;
  // A replayed stroke is no new stroke.
  if (ObserveReplay(pTurn)) return;
  const bool bInTurn = pTurn->m_eMainState == TurnLogic::InTurn;
  switch (m_eStroke) {
    case kAwaitTurn:
      if (bInTurn) {
        m_eStroke = kPlaying;
        m_uAction = m_uActionStep = 0;
        m_bLeftTurn = false;
        NoteComputerStroke();
        m_Ball = BallRest();
        m_Flight = Flight();
      }
      break;
    case kAwaitResult:
      if (!bInTurn) m_bLeftTurn = true;
      // The ball is where the turn's end found it before the golfer moves
      // to it and the next stroke takes it up again.
      if (pTurn->m_eMainState >= TurnLogic::PostTurn && !m_Ball.m_bSeen) NoteBallRest();
      if (bInTurn && m_bLeftTurn) {
        PrintStroke();
        ++m_uStroke;
        m_Ball = BallRest();
        if (m_uStroke >= c_pOptions->m_Script.GetLimit()) {
          std::fprintf(c_pOut, "HoleDriver: stroke limit %u reached\n", c_pOptions->m_Script.GetLimit());
          m_eStroke = kHoleOver;
        } else {
          m_eStroke = kPlaying;
          m_uAction = m_uActionStep = 0;
          m_bLeftTurn = false;
          NoteComputerStroke();
          m_Flight = Flight();
        }
      }
      break;
    default:
      break;
  }
}

void HoleDriverApp::PrintRelease() {
  if (!m_bReleasePending) return;
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  const bool bStroke = pPlob && pPlob->m_eState == Plob::RuvaPowerBar;
  // The pads reach the creature a step after they are entered: until its
  // bar has let go the level is not yet frozen.
  if (bStroke && pPlob->m_uStateStep == Plob::kStrokePowerBar && m_uSteps < m_uReleaseStep + kReleaseSteps) return;
  m_bReleasePending = false;
  if (!bStroke) {
    // The fire key never reached a stroke: with the golf bag open the turn
    // hands the pads to the bag alone, which picks a club and closes.
    std::fprintf(c_pOut, "stroke %u: fire let go at step %u started no stroke%s\n", m_uStroke + 1, m_uReleaseStep,
                 pTurn && pTurn->IsWeaponsPanelOpen() ? " (the golf bag is open)" : "");
    return;
  }
  const uint32_t club = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetCurrentClub() : TurnLogic::kClubNone;
  std::fprintf(c_pOut, "stroke %u: club %u power %.6f released at step %u\n", m_uStroke + 1, club,
               double(pPlob->m_fFingerPowerLevel), m_uReleaseStep);
  m_Flight.m_bReleased = true;
  m_Flight.m_uClub = club;
  m_Flight.m_fPower = pPlob->m_fFingerPowerLevel;
  m_Flight.m_fAim = pPlob->m_fAimAngle;
}

void HoleDriverApp::NoteBallRest() {
  m_Ball = BallRest();
  m_Ball.m_bSeen = true;
  Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetRuvaBallRound() : nullptr;
  if (!pBall) return;
  const XVector3& at = pBall->GetPosition();
  m_Ball.m_bInPlay = pBall->IsInFlight() && !(pBall->m_uRoundFlags & Round::kInWater);
  m_Ball.m_fX = at.x;
  m_Ball.m_fY = at.y;
  m_Ball.m_uResult = uint32_t(pBall->m_eShotResult);
  m_Ball.m_uFlags = pBall->m_uRoundFlags;
  m_Ball.m_uSurface = SurfaceAt(at);
}

namespace {

// The bits of the golf ball's x and y.
void BallBits(uint32_t bits[2]) {
  bits[0] = bits[1] = 0;
  Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetRuvaBallRound() : nullptr;
  if (!pBall) return;
  std::memcpy(&bits[0], &pBall->GetPosition().x, 4);
  std::memcpy(&bits[1], &pBall->GetPosition().y, 4);
}

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace

bool HoleDriverApp::ObserveReplay(const TurnLogic* pTurn) {
  const uint32_t step = pTurn->GetReplayStep();
  const uint32_t was = m_uReplayStepSeen;
  m_uReplayStepSeen = step;
  if (step == 0 && was == 0) return false;
  if (was == 0) {
    // The decision has just been taken: the ball is where the stroke left
    // it.
    BallBits(m_ReplayBall[0]);
    m_ReplayBall[1][0] = m_ReplayBall[1][1] = 0;
    m_bReplayReturned = m_bReplayCompared = false;
    m_ReplayCompare = "never restored";
  }
  if (was < 6 && step >= 6) {
    // The replay's end: the replayed turn is back in state 13 when it
    // came to its end, else the playback ran out or was skipped.
    m_bReplayReturned = pTurn->m_eMainState == TurnLogic::Replay;
    BallBits(m_ReplayBall[1]);
  }
  if (step == 8 && !m_bReplayCompared && pTurn->GetReplaySave().IsProcessed()) CompareReplaySave(pTurn);
  if (step != 0) return true;
  ++m_uReplayCount;
  const bool bSame = m_ReplayBall[0][0] == m_ReplayBall[1][0] && m_ReplayBall[0][1] == m_ReplayBall[1][1];
  std::fprintf(c_pOut,
               "replay %u of stroke %u: ball %.3f %.3f (%08x %08x), replayed %s at %.3f %.3f (%08x %08x): %s; "
               "restored game %s\n",
               m_uReplayCount, m_uStroke + 1, double(FromBits(m_ReplayBall[0][0])),
               double(FromBits(m_ReplayBall[0][1])), m_ReplayBall[0][0], m_ReplayBall[0][1],
               m_bReplayReturned ? "to its end" : "cut short", double(FromBits(m_ReplayBall[1][0])),
               double(FromBits(m_ReplayBall[1][1])), m_ReplayBall[1][0], m_ReplayBall[1][1],
               bSame ? "same bits" : "different bits", m_ReplayCompare.c_str());
  return false;
}

void HoleDriverApp::CompareReplaySave(const TurnLogic* pTurn) {
  m_bReplayCompared = true;
  const DataSnapshot& save = pTurn->GetReplaySave();
  TaskMan* pTasks = TaskMan::c_pTheInstance;
  if (!pTasks || save.GetResult() < 0 || !save.GetSnapData()) {
    m_ReplayCompare = "not restored";
    return;
  }
  const uint8_t kind = save.GetKind();
  const uint32_t size = pTasks->GetSnapshotDataSize(kind);
  std::vector<uint8_t> now(size);
  // The game as the restore left it, before any step runs on it; the
  // logic stream's state is read as the logic phase reads it.
  TaskManager* pManager = TaskManager::c_pInstance;
  const uint32_t phase = pManager ? pManager->GetPhase() : 0;
  if (pManager) pManager->SetPhase(TaskManager::kPhaseTimedUpdate);
  const bool bTaken =
      pTasks->Snapshot(kind, now.data(), size, nullptr, nullptr) && pTasks->CreateDataSnapshot() == size;
  if (pManager) pManager->SetPhase(phase);
  if (!bTaken) {
    m_ReplayCompare = "not compared (a snapshot was pending)";
    return;
  }
  if (size != save.GetSnapSize()) {
    m_ReplayCompare =
        "differs in size (" + std::to_string(size) + " bytes, saved " + std::to_string(save.GetSnapSize()) + ")";
    return;
  }
  for (uint32_t i = 0; i < size; ++i) {
    if (now[i] == save.GetSnapData()[i]) continue;
    m_ReplayCompare = "differs at byte " + std::to_string(i) + " of " + std::to_string(size);
    return;
  }
  m_ReplayCompare = "identical (" + std::to_string(size) + " bytes)";
}

void HoleDriverApp::PrintStroke() {
  std::fprintf(c_pOut, "stroke %u: %sball", m_uStroke + 1, m_bComputerStroke ? "the computer's " : "");
  if (!m_Ball.m_bSeen) {
    std::fprintf(c_pOut, " not seen at rest");
  } else if (m_Ball.m_uResult == Round::kResultHoled) {
    // A holed ball is parked off the course at once.
    std::fprintf(c_pOut, " holed");
  } else if (!m_Ball.m_bInPlay) {
    std::fprintf(c_pOut, " out of play at %.3f %.3f result %u", double(m_Ball.m_fX), double(m_Ball.m_fY),
                 m_Ball.m_uResult);
  } else {
    std::fprintf(c_pOut, " at rest at %.3f %.3f on %s", double(m_Ball.m_fX), double(m_Ball.m_fY),
                 SurfaceName(m_Ball.m_uSurface));
  }
  // Where the next stroke is played from and its lie, as the game reads it
  // under the golfer.
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (pTurn && pTurn->m_eMainState == TurnLogic::InTurn && pPlob) {
    const XVector3& at = pPlob->GetPosition();
    std::fprintf(c_pOut, "; golfer at %.3f %.3f, lie %s", double(at.x), double(at.y), SurfaceName(SurfaceAt(at)));
  }
  // A computer's stroke: how far from the flag it was played and how far
  // the ball came to rest (0 when holed).
  XVector3 flag;
  if (m_bComputerStroke && m_Ball.m_bSeen && RuvaFlagMan::GetRunningFlagPosition(flag)) {
    const bool bHoled = m_Ball.m_uResult == Round::kResultHoled;
    const float fromX = m_vStrokeFrom.x - flag.x, fromY = m_vStrokeFrom.y - flag.y;
    const float toX = m_Ball.m_fX - flag.x, toY = m_Ball.m_fY - flag.y;
    std::fprintf(c_pOut, ", flag distance %.3f to %.3f", double(std::sqrt(fromX * fromX + fromY * fromY)),
                 bHoled ? 0.0 : double(std::sqrt(toX * toX + toY * toY)));
  }
  if (m_bComputerStroke) {
    // Where the golfer stood to play it: on the ground, not on a body.
    std::fprintf(c_pOut, ", played standing %.3f above the land", double(HeightAboveLand(m_vStrokeFrom)));
    if (m_StrokeThought.m_uFirstStep)
      std::fprintf(c_pOut, ", searched at steps %u to %u", m_StrokeThought.m_uFirstStep, m_StrokeThought.m_uLastStep);
    // After the stroke, the turn's end sent the golfer to its ball.
    if (m_Thought.m_bWalked) std::fprintf(c_pOut, ", then walked to the ball");
    if (m_Thought.m_bTeleported) std::fprintf(c_pOut, ", then teleported to the ball");
  }
  std::fprintf(c_pOut, ", turn over at step %u\n", m_uSteps);
  if (c_pOptions->m_bFlights) PrintFlight();
}

bool HoleDriverApp::StripRangeHole() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const uint32_t course = HoleLaunchTask::GetCourse() - 1, hole = HoleLaunchTask::GetHole() - 1;
  RuvaCourseCatalogue::CourseInfo* pCourse =
      pData && course < RuvaCourseCatalogue::kNumCourses ? pData->GetCourseInfo(course) : nullptr;
  if (!pCourse || hole >= RuvaCourseCatalogue::kNumHoleSlots || pCourse->m_NumCollisionTypes == 0) return false;
  pCourse->m_WindStrength[hole] = 0;
  pCourse->m_NumHazards[hole] = 0;
  pCourse->m_NumObjects[hole] = 0;
  pCourse->m_NumIncidentals[hole] = 0;
  pCourse->m_NumCollisionAreas[hole] = 0;
  pCourse->m_NumMolePoints[hole] = 0;
  pCourse->m_NumPowerSwitches[hole] = 0;
  pCourse->m_NumCheckpoints[hole] = 0;
  // Outside every area the ground is the course's first surface; for a
  // green range the green's record takes its place.
  if (c_pOptions->m_bRangeGreen) {
    const uint32_t types = std::min(pCourse->m_NumCollisionTypes, RuvaCourseCatalogue::kMaxCollisionTypes);
    uint32_t k = 0;
    while (k < types && pCourse->m_CollisionTypes[k].m_LandscapeType != 1) ++k;
    if (k == types) {
      std::fprintf(stderr, "HoleDriver: course %u has no green for the range\n", course + 1);
      return false;
    }
    pCourse->m_CollisionTypes[0] = pCourse->m_CollisionTypes[k];
  }
  return true;
}

bool HoleDriverApp::LayRange() {
  LandscapeMan* pLandMan = LandscapeMan::c_pTheInstance;
  RuvaFlagMan* pFlags = RuvaFlagMan::c_pTheInstance;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pLandMan || !pFlags || !RuvaFlagMan::GetRunningFlag() || !pData) return false;
  BaseLandscape& land = pLandMan->GetLandscape();
  const int32_t width = land.GetImageWidth(), height = land.GetImageHeight();
  if (width <= 0 || height <= 0) return false;
  const uint32_t course = HoleLaunchTask::GetCourse() - 1, hole = HoleLaunchTask::GetHole() - 1;
  RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course);
  // The tee's ground: the first land at or below the golfer's place.
  const int32_t teeX = int32_t(std::min<uint32_t>(pCourse->m_GolferX[hole], uint32_t(width - 1)));
  const int32_t teeRow = int32_t(std::min<uint32_t>(pCourse->m_GolferY[hole], uint32_t(height - 1)));
  const int32_t ground = land.GetGroundLevel(teeX, teeRow, uint32_t(height));
  if (ground <= 0 || ground >= height) {
    std::fprintf(stderr, "HoleDriver: no ground under the tee for the range\n");
    return true;
  }
  const std::vector<XColor4ub> air(size_t(width), XColor4ub{0, 0, 0, 0});
  const std::vector<XColor4ub> turf(size_t(width), XColor4ub{70, 140, 60, 255});
  for (int32_t row = 0; row < height; ++row) land.SetPixels(0, row, row < ground ? air.data() : turf.data(), width);
  // The flag at the far end, out of the way of the strokes measured.
  pCourse->m_TargetX[hole] = uint32_t(width - BaseLandscape::kTileSize);
  pCourse->m_TargetY[hole] = uint32_t(ground - 1);
  pFlags->PlaceFlagOnLandscape();
  std::fprintf(c_pOut, "range: %d x %d pixels, flat at row %d (y %.3f), %.3f units long\n", width, height, ground,
               double(land.PixelToWorldY(ground)), double(land.PixelToWorldX(width)));
  return true;
}

void HoleDriverApp::WatchFlight() {
  Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetRuvaBallRound() : nullptr;
  if (!pBall || !m_Flight.m_bReleased || !pBall->IsInFlight()) return;
  const XVector3& at = pBall->GetPosition();
  if (!m_Flight.m_bLaunched) {
    if (pBall->IsAtRest()) return;
    m_Flight.m_bLaunched = true;
    const XVector3& v = pBall->GetVelocity();
    m_Flight.m_vLaunch = at;
    m_Flight.m_fSpeed = std::sqrt(v.x * v.x + v.y * v.y);
    m_Flight.m_fHighest = at.y;
    m_Flight.m_uLandTime = pBall->m_uLastLandHitTime;
    m_Flight.m_uObjectTime = pBall->m_uLastObjectHitTime;
    return;
  }
  if (m_Flight.m_bTouched) return;
  m_Flight.m_fHighest = std::max(m_Flight.m_fHighest, at.y);
  if (pBall->m_uLastLandHitTime != m_Flight.m_uLandTime || pBall->m_uLastObjectHitTime != m_Flight.m_uObjectTime) {
    m_Flight.m_bTouched = true;
    m_Flight.m_vTouch = at;
  }
}

void HoleDriverApp::PrintFlight() {
  if (!m_Flight.m_bReleased) return;
  std::fprintf(c_pOut, "flight: stroke %u club %u power %.6f aim %.1f from %.3f %.3f", m_uStroke + 1, m_Flight.m_uClub,
               double(m_Flight.m_fPower), double(m_Flight.m_fAim), double(m_vStrokeFrom.x), double(m_vStrokeFrom.y));
  if (!m_Flight.m_bLaunched) {
    std::fprintf(c_pOut, ", never launched\n");
    return;
  }
  std::fprintf(c_pOut, ": launched at %.3f a second, %.3f high", double(m_Flight.m_fSpeed),
               double(m_Flight.m_fHighest - m_Flight.m_vLaunch.y));
  if (m_Flight.m_bTouched)
    std::fprintf(c_pOut, ", first touch at %.3f %.3f, carry %.3f", double(m_Flight.m_vTouch.x),
                 double(m_Flight.m_vTouch.y), double(std::fabs(m_Flight.m_vTouch.x - m_vStrokeFrom.x)));
  else
    std::fprintf(c_pOut, ", no touch");
  if (m_Ball.m_bSeen && m_Ball.m_uResult == Round::kResultHoled)
    std::fprintf(c_pOut, ", holed\n");
  else if (m_Ball.m_bSeen && m_Ball.m_bInPlay)
    std::fprintf(c_pOut, ", at rest at %.3f %.3f, total %.3f\n", double(m_Ball.m_fX), double(m_Ball.m_fY),
                 double(std::fabs(m_Ball.m_fX - m_vStrokeFrom.x)));
  else
    std::fprintf(c_pOut, ", out of play at %.3f %.3f\n", double(m_Ball.m_fX), double(m_Ball.m_fY));
}

void HoleDriverApp::CheckCamera() {
  const WeaponMan* pWeapons = WeaponMan::c_pTheInstance;
  Round* pBall = pWeapons ? const_cast<WeaponMan*>(pWeapons)->GetCurrentActiveRound() : nullptr;
  if (!pBall || !pBall->IsInFlight() || pBall->IsAtRest()) return;
  if (m_uFlightFrames++ % c_pOptions->m_uCameraEvery != 0) return;
  ++m_uCameraChecks;
  // The game scenes are drawn through the application's camera; the game
  // camera must be steering that one.
  IXCamera* pDrawn = GetCamera();
  const RuvaCamera* pGame = CameraMan::GetTheCamera();
  const XVector3 at = pBall->GetPosition();
  if (!pDrawn || !pGame || pGame->GetEngineCamera() != pDrawn) {
    ++m_uCameraMisses;
    std::fprintf(c_pOut, "camera: step %u ball %.3f %.3f, the game camera does not steer the drawn one\n", m_uSteps + 1,
                 double(at.x), double(at.y));
    return;
  }
  // The view never leaves the camera's bounds: a ball beyond them (on its
  // way out of the level) cannot be kept in view and is not counted.
  if (std::fabs(at.x - pGame->m_fBoundsCentreX) > pGame->m_fBoundsHalfWidth ||
      std::fabs(at.y - pGame->m_fBoundsCentreY) > pGame->m_fBoundsHalfHeight) {
    --m_uCameraChecks;
    std::fprintf(c_pOut, "camera: step %u ball %.3f %.3f beyond the camera's bounds\n", m_uSteps + 1, double(at.x),
                 double(at.y));
    return;
  }
  // World to eye to clip space, row vectors as the engine's matrices are
  // laid out; inside the view when the normalised x and y are within 1.
  float cx = 0.0f, cy = 0.0f, cw = 0.0f;
  HeadlessGame::ToClip(pDrawn, at, cx, cy, cw);
  const bool bInside = cw > 0.0f && cx >= -cw && cx <= cw && cy >= -cw && cy <= cw;
  const float sx = cw != 0.0f ? cx / cw : 0.0f, sy = cw != 0.0f ? cy / cw : 0.0f;
  if (!bInside) ++m_uCameraMisses;
  const XVector3& eye = pDrawn->GetPosition();
  std::fprintf(c_pOut, "camera: step %u stage %u mode %u ball %.3f %.3f eye %.3f %.3f %.3f on screen %.3f %.3f%s\n",
               m_uSteps + 1, pGame->GetStage(), pGame->m_uMode, double(at.x), double(at.y), double(eye.x),
               double(eye.y), double(eye.z), double(sx), double(sy), bInside ? "" : " outside the view");
}

void HoleDriverApp::PrintCamera() {
  // Networked peers compare the snapshots of kind 2; the camera, which
  // each peer steers for itself, must not be part of them.
  const RuvaCamera* pGame = CameraMan::GetTheCamera();
  const char* pShared = !pGame ? "no camera" : (pGame->GetSnapshotMask() & TaskObject::kSnapshotKind2) ? "yes" : "no";
  std::fprintf(c_pOut,
               "camera: %u flight frames drawn, %u looked at within the bounds, %u with the ball outside the view; "
               "in the networked snapshot: %s\n",
               m_uFlightFrames, m_uCameraChecks, m_uCameraMisses, pShared);
}

HoleDriverApp::SizesLook HoleDriverApp::SizesDue() {
  const WeaponMan* pWeapons = WeaponMan::c_pTheInstance;
  Round* pBall = pWeapons ? const_cast<WeaponMan*>(pWeapons)->GetCurrentActiveRound() : nullptr;
  if (pBall && pBall->IsInFlight() && !pBall->IsAtRest()) {
    // A stroke is struck: the next one is looked at while it aims.
    m_bSizesAimLooked = false;
    m_uSizesAimSteps = 0;
    return ++m_uSizesFlightSteps % c_pOptions->m_uSizesEvery == 0 ? kFlightSizes : kNoSizes;
  }
  m_uSizesFlightSteps = 0;
  // Aiming, the script's golfer's or the computer's: once the golfer has
  // stood with its club drawn, or the script has held fire, for two thirds
  // of a second, by when the camera has come to it.
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  if (m_bSizesAimLooked || !pPlob || m_eStroke == kHoleOver) return kNoSizes;
  if (m_bFireHeld || (pPlob->m_eState == Plob::Idle && (pPlob->m_uFlags & Plob::kFlagWeaponPose))) ++m_uSizesAimSteps;
  if (m_uSizesAimSteps < kSizesAimSteps) return kNoSizes;
  m_uSizesAimSteps = 0;
  m_bSizesAimLooked = true;
  return kAimSizes;
}

HoleDriverApp::DrawnExtent HoleDriverApp::DrawnWithout(const std::vector<uint8_t>& with, uint32_t width,
                                                       uint32_t height, std::initializer_list<XMeshInstance*> meshes) {
  DrawnExtent extent;
  std::vector<XMeshInstance*> hidden;
  for (XMeshInstance* pMesh : meshes)
    if (pMesh && pMesh->GetVisibility()) {
      pMesh->SetVisibility(false);
      hidden.push_back(pMesh);
    }
  if (hidden.empty()) return extent;
  GraphicsFrame(0);
  for (XMeshInstance* pMesh : hidden) pMesh->SetVisibility(true);
  uint32_t w = 0, h = 0;
  std::vector<uint8_t> without;
  if (!HeadlessGame::ReadBack(w, h, without) || w != width || h != height || without.size() != with.size())
    return extent;
  uint32_t x0 = width, y0 = height, x1 = 0, y1 = 0;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const size_t i = (size_t(y) * width + x) * 4;
      if (with[i] == without[i] && with[i + 1] == without[i + 1] && with[i + 2] == without[i + 2]) continue;
      ++extent.m_uPixels;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (extent.m_uPixels) {
    extent.m_uWidth = x1 - x0 + 1;
    extent.m_uHeight = y1 - y0 + 1;
  }
  return extent;
}

void HoleDriverApp::CheckSizes(SizesLook look) {
  const uint32_t step = m_uSteps + 1;
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  const WeaponMan* pWeapons = WeaponMan::c_pTheInstance;
  Round* pBall = pWeapons ? const_cast<WeaponMan*>(pWeapons)->GetCurrentActiveRound() : nullptr;
  const RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag();
  auto instance = [](const BaseMesh* pMesh) { return pMesh ? pMesh->m_pMesh.Get() : nullptr; };
  // The ball: the one the golfer shows at its feet before its first
  // stroke, or the struck one, at rest or in flight.
  XMeshInstance* pDummyBall = instance(pPlob ? pPlob->GetDummyRoundMesh() : nullptr);
  XMeshInstance* pBallMesh = instance(pBall ? pBall->ShownMesh() : nullptr);
  // The HUD is left out of these frames: drawn over the course, it would
  // hide parts of what is measured, and some of its pictures move from one
  // frame to the next even when no time passes.
  IXCamera* pHudCamera = GetHudCamera();
  const bool bHudShown = pHudCamera && pHudCamera->GetPosition().x != kfHideHudOffset;
  if (bHudShown) HideHudCam(true);
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> with;
  // The frame drawn again as the others are, so that only what is left out
  // tells them apart.
  GraphicsFrame(0);
  DrawnExtent golfer, ball, flag;
  const bool bRead = HeadlessGame::ReadBack(width, height, with) && width && height;
  if (bRead) {
    golfer = DrawnWithout(with, width, height, {instance(pPlob ? pPlob->GetMesh() : nullptr)});
    ball = DrawnWithout(with, width, height, {pDummyBall, pBallMesh});
    flag = DrawnWithout(with, width, height, {instance(pFlag ? pFlag->GetMesh() : nullptr)});
  }
  if (bHudShown) HideHudCam(false);
  if (!bRead) {
    std::fprintf(c_pOut, "sizes: step %u, the frame could not be read back\n", step);
    return;
  }
  // The flag is looked for where the camera shows its foot; elsewhere it
  // cannot be drawn.
  bool bFlagInView = false;
  XVector3 flagAt;
  if (IXCamera* pCamera = GetCamera(); pCamera && RuvaFlagMan::GetRunningFlagPosition(flagAt)) {
    float nx = 0.0f, ny = 0.0f;
    bFlagInView = HeadlessGame::Project(pCamera, flagAt, nx, ny) && std::fabs(nx) <= 1.0f && std::fabs(ny) <= 1.0f;
  }
  // The state the frame was in before the looks, for the looks after.
  GraphicsFrame(0);
  const char* pWhere = "flight";
  if (look == kAimSizes) pWhere = pPlob ? SurfaceName(SurfaceAt(pPlob->GetPosition())) : "no golfer";
  auto size = [](const DrawnExtent& e) {
    return e.m_uPixels ? std::to_string(e.m_uWidth) + "x" + std::to_string(e.m_uHeight) : std::string("none");
  };
  std::fprintf(c_pOut, "sizes: step %u %s %s: golfer %s, ball %s, flag %s%s px of %ux%u\n", step,
               look == kAimSizes ? "aiming on the" : "ball in", pWhere, size(golfer).c_str(), size(ball).c_str(),
               size(flag).c_str(), bFlagInView ? "" : " (its foot out of view)", width, height);
  if (look == kAimSizes) {
    ++m_uAimLooks;
    m_uLeastGolfer = std::min(m_uLeastGolfer, golfer.m_uHeight);
    m_uLeastAimBall = std::min(m_uLeastAimBall, std::min(ball.m_uWidth, ball.m_uHeight));
  } else {
    ++m_uFlightLooks;
    if (ball.m_uPixels) ++m_uFlightBallsDrawn;
    m_uLeastFlightBall = std::min(m_uLeastFlightBall, std::min(ball.m_uWidth, ball.m_uHeight));
  }
  if (bFlagInView) {
    ++m_uFlagLooks;
    m_uLeastFlag = std::min(m_uLeastFlag, flag.m_uHeight);
  }
}

void HoleDriverApp::PrintSizes() {
  auto least = [](uint32_t v) { return v == ~0u ? 0u : v; };
  std::fprintf(c_pOut,
               "sizes: %u aiming looks, the golfer at least %u px tall, the ball at its feet at least %u px; "
               "%u flight looks, the ball drawn in %u, at least %u px; %u looks with the flag's foot in view, the "
               "flag at least %u px tall\n",
               m_uAimLooks, least(m_uLeastGolfer), least(m_uLeastAimBall), m_uFlightLooks, m_uFlightBallsDrawn,
               least(m_uLeastFlightBall), m_uFlagLooks, least(m_uLeastFlag));
}

bool HoleDriverApp::IsReticleDue() {
  if (m_bReticleLooked || m_uStroke != 0 || m_eStroke != kPlaying) return false;
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  const HudMan2* pHud = HudMan2::c_pTheInstance;
  // Aiming: the golfer stands, before the power bar, with its club drawn.
  if (!pPlob || !pHud || pPlob->m_eState != Plob::Idle) return false;
  ++m_uAimFrames;
  if (!(pPlob->m_uFlags & Plob::kFlagWeaponPose)) return false;
  ++m_uDrawnClubFrames;
  const ReticleHud* pReticle = dynamic_cast<const ReticleHud*>(pHud->GetElement(HudMan2::kComponent_Reticle));
  // Looked for once it has grown in: full size, not turned.
  return pReticle && pHud->IsHudEnabled() && pHud->IsEnabled(HudMan2::kComponent_Reticle) &&
         pReticle->GetLevel() == ReticleHud::kSteps;
}

void HoleDriverApp::CheckReticle() {
  m_bReticleLooked = true;
  const uint32_t step = m_uSteps + 1;
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  const HudMan2* pHud = HudMan2::c_pTheInstance;
  const ReticleHud* pReticle =
      pHud ? dynamic_cast<const ReticleHud*>(pHud->GetElement(HudMan2::kComponent_Reticle)) : nullptr;
  IXCamera* pHudCamera = GetHudCamera();
  IXRenderManager* pRender = GetRenderManager();
  const XRender::DisplaySettings* pDisplay = pRender ? pRender->GetDisplaySettings() : nullptr;
  if (!pPlob || !pReticle || !pHudCamera || !pDisplay || !pDisplay->m_nWidth || !pDisplay->m_nHeight ||
      pDisplay->m_nWidth > 0xFFFFu || pDisplay->m_nHeight > 0xFFFFu) {
    std::fprintf(c_pOut, "reticle: step %u, no HUD camera or display to look through\n", step);
    return;
  }
  const uint32_t width = pDisplay->m_nWidth, height = pDisplay->m_nHeight;

  // Where the reticle belongs: on the circle of the reticle's length (world
  // units, scaled to the HUD, at least the reticle's width) around the
  // creature's aim origin, at its aim angle, mirrored when the creature
  // faces left.
  const XVector3& position = pPlob->GetPosition();
  XVector2f hud[3] = {{position.x, position.y}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  WorldToHUD(hud, 3, false);
  const XVector2f scale{hud[2].x - hud[1].x, hud[2].y - hud[1].y};
  XVector3 origin;
  pPlob->GetAimOrigin(origin);
  const XVector2f centre{hud[0].x + (origin.x - position.x), hud[0].y + (origin.y - position.y)};
  const float a = pPlob->m_fAimAngle * ReticleHud::kDegreesToRadians;
  const float side = pPlob->m_eFacing == 1 ? 1.0f : -1.0f;
  const XVector2f circleRadius = ReticleHud::CircleRadius(pReticle->GetLength(), scale, pReticle->GetSize());
  const XVector3 expected{centre.x + side * std::cos(a) * circleRadius.x, centre.y + std::sin(a) * circleRadius.y,
                          0.0f};

  // Its colour: the colour of the creature's team, by the team logic's
  // colour index for the team.
  uint32_t colourIndex = pPlob->m_uTeam;
  if (const TeamLogic* pTeams = TeamLogic::c_pTheInstance)
    colourIndex = pPlob->m_uTeam < TeamLogic::kMaxTeams ? pTeams->m_Teams[pPlob->m_uTeam].m_uAlliedGroup
                                                        : CommonGameData::kNumGameSlots;
  if (colourIndex >= CommonGameData::kNumGameSlots) {
    std::fprintf(c_pOut, "reticle: step %u, the creature's team has no colour\n", step);
    return;
  }
  const uint8_t* colour = CommonGameData::GetTeamColours()[colourIndex];

  uint32_t readWidth = 0, readHeight = 0;
  std::vector<uint8_t> frame;
  if (!HeadlessGame::ReadBack(readWidth, readHeight, frame) || readWidth != width || readHeight != height) {
    std::fprintf(c_pOut, "reticle: step %u, the frame could not be read back\n", step);
    return;
  }
  const uint8_t* pPixels = frame.data();

  // The expected point and the circle's centre in pixels (rows from the
  // bottom), and the sprite's half-size there (the sprite sets take a
  // sprite's size as its half-size).
  float ex = 0.0f, ey = 0.0f, cx = 0.0f, cy = 0.0f, hx = 0.0f, hy = 0.0f;
  const XVector2f& half = pReticle->GetSize();
  if (!HeadlessGame::Project(pHudCamera, expected, ex, ey) ||
      !HeadlessGame::Project(pHudCamera, XVector3{centre.x, centre.y, 0.0f}, cx, cy) ||
      !HeadlessGame::Project(pHudCamera, XVector3{expected.x + half.x, expected.y + half.y, 0.0f}, hx, hy)) {
    std::fprintf(c_pOut, "reticle: step %u, the HUD camera does not see the HUD\n", step);
    return;
  }
  auto column = [&](float nx) { return (nx + 1.0f) * 0.5f * float(width); };
  auto row = [&](float ny) { return (ny + 1.0f) * 0.5f * float(height); };
  const float px = column(ex), py = row(ey), ox = column(cx), oy = row(cy);
  const float sx = std::fabs(column(hx) - px), sy = std::fabs(row(hy) - py);
  std::fprintf(c_pOut, "reticle: step %u aim %.3f facing %s, expected at HUD %.3f %.3f, pixel %.1f %.1f of %u x %u\n",
               step, double(pPlob->m_fAimAngle), pPlob->m_eFacing == 1 ? "right" : "left", double(expected.x),
               double(expected.y), double(px), double(py), width, height);

  // The pixels of the colour within reach of the sprite turned any way
  // around the expected point: how many, where their middle lies and the
  // one nearest to the point.
  const float reachX = sx * 1.5f, reachY = sy * 1.5f;
  const int x0 = std::max(0, int(std::floor(px - reachX))), x1 = std::min(int(width) - 1, int(px + reachX));
  const int y0 = std::max(0, int(std::floor(py - reachY))), y1 = std::min(int(height) - 1, int(py + reachY));
  uint32_t count = 0;
  double sumX = 0.0, sumY = 0.0;
  float nearest = -1.0f;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const uint8_t* p = pPixels + (size_t(y) * width + size_t(x)) * 4;
      if (p[0] != colour[0] || p[1] != colour[1] || p[2] != colour[2]) continue;
      const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      ++count;
      sumX += fx;
      sumY += fy;
      const float d = std::hypot(fx - px, fy - py);
      if (nearest < 0.0f || d < nearest) nearest = d;
    }
  if (!count) {
    std::fprintf(c_pOut, "reticle: no pixel of its colour %02x%02x%02x there\n", colour[0], colour[1], colour[2]);
    return;
  }
  const float mx = float(sumX / count), my = float(sumY / count);
  const float off = std::hypot(mx - px, my - py);
  // The middle seen from the aim origin: the angle on screen (measured
  // from the way the creature faces) and the distance, against the circle.
  const float seen = std::atan2(my - oy, side * (mx - ox)) / ReticleHud::kDegreesToRadians;
  const float radius = std::hypot(mx - ox, my - oy), circle = std::hypot(px - ox, py - oy);
  std::fprintf(c_pOut,
               "reticle: colour %02x%02x%02x, %u pixels of it there, the nearest %.1f from the point, their middle "
               "%.1f from it, at %.1f degrees and %.1f pixels from the aim origin (the circle's radius %.1f)\n",
               colour[0], colour[1], colour[2], count, double(nearest), double(off), double(seen), double(radius),
               double(circle));
  // Found: a pixel of the colour at the point, and the colour's pixels
  // around it centred on it (a reticle on the wrong side, at another angle
  // or off the circle moves their middle away), within a quarter of the
  // sprite's half-size.
  const float slack = 0.25f * std::min(sx, sy);
  if (!(nearest <= std::max(2.0f, slack * 0.5f)) || !(off <= std::max(2.0f, slack))) {
    std::fprintf(c_pOut, "reticle: not shown at the aim angle\n");
    return;
  }
  std::fprintf(c_pOut, "reticle: shown at the aim angle\n");
}

namespace {

// The marker the buffer is filled with before a frame is drawn again: a
// colour no theme draws.
constexpr uint8_t kMarker[3] = {255, 0, 255};
// The top strip of the frame the sky is read from: this part of the rows.
constexpr uint32_t kSkyStripDivisor = 12;

}  // namespace

void HoleDriverApp::CheckFrames() {
  const uint32_t step = m_uSteps + 1;
  ++m_uFrameLooks;
  uint32_t width = 0, height = 0, againWidth = 0, againHeight = 0;
  std::vector<uint8_t> drawn, again;
  if (!HeadlessGame::ReadBack(width, height, drawn) || width == 0 || height < kSkyStripDivisor) {
    std::fprintf(c_pOut, "frames: step %u, the frame could not be read back\n", step);
    return;
  }
  // The same moment drawn again, no time passing: nothing moves, so every
  // pixel should come back as it was.
  HeadlessGame::FillBackBuffer(kMarker[0], kMarker[1], kMarker[2]);
  GraphicsFrame(0);
  if (!HeadlessGame::ReadBack(againWidth, againHeight, again) || againWidth != width || againHeight != height) {
    std::fprintf(c_pOut, "frames: step %u, the frame drawn again could not be read back\n", step);
    return;
  }
  uint32_t undrawn = 0, changed = 0;
  for (size_t i = 0; i + 3 < drawn.size(); i += 4) {
    const bool bMarker = again[i] == kMarker[0] && again[i + 1] == kMarker[1] && again[i + 2] == kMarker[2];
    const bool bSame = again[i] == drawn[i] && again[i + 1] == drawn[i + 1] && again[i + 2] == drawn[i + 2];
    if (bMarker && !bSame) ++undrawn;
    if (!bSame) ++changed;
  }
  m_uMostUndrawn = std::max(m_uMostUndrawn, undrawn);
  m_uMostChanged = std::max(m_uMostChanged, changed);

  // The sky: the colour of most pixels of the top strip (rows are read
  // from the bottom).
  std::map<uint32_t, uint32_t> colours;
  const uint32_t strip = height / kSkyStripDivisor;
  for (uint32_t row = height - strip; row < height; ++row)
    for (uint32_t column = 0; column < width; ++column) {
      const uint8_t* p = &drawn[(size_t(row) * width + column) * 4];
      ++colours[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
    }
  uint32_t sky = 0, skyPixels = 0;
  for (const auto& [colour, count] : colours)
    if (count > skyPixels) sky = colour, skyPixels = count;
  const uint32_t flow = GameFlow::c_pTheInstance ? GameFlow::c_pTheInstance->m_nState : 0;
  std::fprintf(c_pOut, "frames: step %u, %u undrawn pixels, %u changed, sky %06X on %u%% of the top strip, flow %u\n",
               step, undrawn, changed, sky, unsigned(100ull * skyPixels / (uint64_t(strip) * width)), flow);

  // The probes: each level pixel's middle in the world (the landscape's
  // pixel scales, rows counted up from its bottom) through the drawn
  // camera to a pixel of the frame.
  LandscapeMan* pLandMan = LandscapeMan::c_pTheInstance;
  IXCamera* pDrawn = GetCamera();
  for (uint32_t i = 0; i < c_pOptions->m_uNumProbes; ++i) {
    const uint32_t x = c_pOptions->m_aProbes[i][0], row = c_pOptions->m_aProbes[i][1];
    if (!pLandMan || !pDrawn) {
      std::fprintf(c_pOut, "probe: step %u, level %u %u, no landscape or camera\n", step, x, row);
      continue;
    }
    const BaseLandscape& land = pLandMan->GetLandscape();
    const float ux = land.GetWorldUnitsPerPixelAcross(), uy = land.GetWorldUnitsPerPixelDown();
    const XVector3 at{((float)x + 0.5f) * ux, ((float)land.GetImageHeight() - (float)row - 0.5f) * uy, 0.0f};
    float nx = 0.0f, ny = 0.0f;
    const bool bShown = HeadlessGame::Project(pDrawn, at, nx, ny) && nx > -1.0f && nx < 1.0f && ny > -1.0f && ny < 1.0f;
    if (!bShown) {
      std::fprintf(c_pOut, "probe: step %u, level %u %u, not in the view\n", step, x, row);
      continue;
    }
    // Rows are read from the bottom.
    const uint32_t column = std::min(width - 1, (uint32_t)((nx + 1.0f) * 0.5f * (float)width));
    const uint32_t up = std::min(height - 1, (uint32_t)((ny + 1.0f) * 0.5f * (float)height));
    const uint8_t* p = &drawn[(size_t(up) * width + column) * 4];
    std::fprintf(c_pOut, "probe: step %u, level %u %u, screen %u %u, colour %02X%02X%02X\n", step, x, row, column,
                 height - 1 - up, p[0], p[1], p[2]);
  }
}

void HoleDriverApp::PrintFrames() {
  std::fprintf(c_pOut, "frames: %u looked at, at most %u undrawn pixels and %u changed\n", m_uFrameLooks,
               m_uMostUndrawn, m_uMostChanged);
}

void HoleDriverApp::PrintReticle() {
  if (m_bReticleLooked) return;
  std::fprintf(c_pOut,
               "reticle: %u frames of the first stroke's aiming drawn (%u with the club drawn), the reticle never up "
               "in them\n",
               m_uAimFrames, m_uDrawnClubFrames);
}

bool HoleDriverApp::IsPowerDue() {
  if (m_uStroke != 0 || m_eStroke != kPlaying || !m_bFireHeld) return false;
  return ++m_uHeldFrames % c_pOptions->m_uPowerEvery == 0;
}

namespace {

// How far a drawn channel may stray from the colour it is matched with (the
// rasteriser's rounding of the tint times the art).
constexpr int kChannelSlack = 3;

}  // namespace

void HoleDriverApp::CheckPower() {
  const uint32_t step = m_uSteps + 1;
  ++m_uPowerReads;
  auto fail = [&](const char* pWhy) {
    ++m_uPowerFailures;
    std::fprintf(c_pOut, "power: step %u, %s\n", step, pWhy);
  };
  const HudMan2* pHud = HudMan2::c_pTheInstance;
  PowerHudRuva3* pBar = pHud ? dynamic_cast<PowerHudRuva3*>(pHud->GetElement(HudMan2::kComponent_Power)) : nullptr;
  XSpriteSetInstance* pSprites = pBar ? pBar->GetBarSprites() : nullptr;
  const XSpriteSet* pSet = pSprites ? pSprites->GetSpriteSet() : nullptr;
  IXCamera* pHudCamera = GetHudCamera();
  IXRenderManager* pRender = GetRenderManager();
  const XRender::DisplaySettings* pDisplay = pRender ? pRender->GetDisplaySettings() : nullptr;
  if (!pBar || !pSet || !pHudCamera || !pDisplay || !pDisplay->m_nWidth || !pDisplay->m_nHeight ||
      pDisplay->m_nWidth > 0xFFFFu || pDisplay->m_nHeight > 0xFFFFu) {
    fail("no power bar, HUD camera or display to look through");
    return;
  }
  const uint32_t width = pDisplay->m_nWidth, height = pDisplay->m_nHeight;

  // The meter the bar shows: the club in hand's.
  WeaponMan* pWeapons = WeaponMan::c_pTheInstance;
  const uint32_t club = pWeapons ? pWeapons->GetCurrentClub() : RuvaClubs::kNumClubs;
  if (club >= RuvaClubs::kNumClubs) {
    fail("no club in hand");
    return;
  }
  ClubMeterInfo& meter = pWeapons->GetClubs().GetClub(club).m_Meter;
  const uint32_t n = std::min(meter.m_uNumElems, ClubMeterInfo::kMaxElems);
  // The sprites: the plate, a segment per element, the partial segment and
  // the needle.
  const uint32_t count = pSet->GetSpriteCount();
  if (n == 0 || count != n + 3 || pSet->GetPosition().GetCount() != count) {
    fail("the bar's sprites do not match the club's meter");
    return;
  }

  uint32_t readWidth = 0, readHeight = 0;
  std::vector<uint8_t> frame;
  if (!HeadlessGame::ReadBack(readWidth, readHeight, frame) || readWidth != width || readHeight != height ||
      frame.size() < size_t(width) * height * 4) {
    fail("the frame could not be read back");
    return;
  }

  // HUD points of the bar's sprite set to pixels (rows from the bottom):
  // through the set's own transform (the element's node places and scales
  // it), then the HUD camera.
  XMatrix43 world;
  pSprites->GetAccumulatedMatrix(world);
  auto toPixel = [&](float lx, float ly, float& px, float& py) {
    const XVector3 at{lx * world.m11 + ly * world.m21 + world.m41, lx * world.m12 + ly * world.m22 + world.m42,
                      lx * world.m13 + ly * world.m23 + world.m43};
    float nx = 0.0f, ny = 0.0f;
    if (!HeadlessGame::Project(pHudCamera, at, nx, ny)) return false;
    px = (nx + 1.0f) * 0.5f * float(width);
    py = (ny + 1.0f) * 0.5f * float(height);
    return true;
  };

  // The bar's region: the plate sprite's rectangle.
  const XCoord3f plate = pSet->GetPosition()[0];
  const XVector2f half = pSet->GetSpriteSize(0);
  float left = float(width), right = 0.0f, bottom = float(height), top = 0.0f;
  for (uint32_t corner = 0; corner < 4; ++corner) {
    float px = 0.0f, py = 0.0f;
    if (!toPixel(plate.x + ((corner & 1) ? half.x : -half.x), plate.y + ((corner & 2) ? half.y : -half.y), px, py)) {
      fail("the HUD camera does not see the bar");
      return;
    }
    left = std::min(left, px);
    right = std::max(right, px);
    bottom = std::min(bottom, py);
    top = std::max(top, py);
  }
  // Clamped to the frame in floats first: a far-off projection must not
  // overflow the conversion.
  auto inside = [](float v, uint32_t most) { return std::clamp(v, 0.0f, float(most)); };
  const int x0 = int(std::ceil(inside(left, width))), x1 = int(std::floor(inside(right, width)));
  const int y0 = int(std::ceil(inside(bottom, height))), y1 = int(std::floor(inside(top, height)));
  if (x1 <= x0 || y1 <= y0) {
    fail("the bar is off the frame");
    return;
  }

  // The art's own colour: the plate is drawn untinted, and shows alone
  // between its left edge and the first segment's.
  const XCoord3f first = pSet->GetPosition()[1];
  const float margin = 0.5f * ((plate.x - half.x) + (first.x - pSet->GetSpriteSize(1).x));
  float mx = 0.0f, my = 0.0f;
  if (!toPixel(margin, plate.y, mx, my) || !(mx >= 0.0f && mx < float(width) && my >= 0.0f && my < float(height))) {
    fail("the plate's margin is off the frame");
    return;
  }
  const uint8_t* art = frame.data() + (size_t(my) * width + size_t(mx)) * 4;

  // The colours the element gives its segments, lit (brightened) and not,
  // for each element of the meter, as the art tints them. A pixel is lit
  // when it is near a lit colour and near no unlit one.
  std::vector<XColor4ub> lit, dim;
  for (uint32_t k = 0; k < n; ++k) {
    const float v = meter.AdjustPowerFromZero(meter.m_Elems[k].GetShotAdjustmentLive());
    XColor4ub c{};
    ClubMeterInfo::CalcElementColor(v, c, PowerHudRuva3::kBright);
    lit.push_back(c);
    ClubMeterInfo::CalcElementColor(v, c, PowerHudRuva3::kDim);
    dim.push_back(c);
  }
  auto near = [&](const uint8_t* p, const XColor4ub& c) {
    const uint8_t channel[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
      if (std::abs(int(p[i]) - int(channel[i]) * int(art[i]) / 255) > kChannelSlack) return false;
    return true;
  };
  auto nearAny = [&](const uint8_t* p, const std::vector<XColor4ub>& colours) {
    return std::any_of(colours.begin(), colours.end(), [&](const XColor4ub& c) { return near(p, c); });
  };
  uint32_t litPixels = 0, dimPixels = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = frame.data() + (size_t(y) * width + size_t(x)) * 4;
      const bool bLit = nearAny(p, lit), bDim = nearAny(p, dim);
      if (bLit && !bDim) ++litPixels;
      if (bDim && !bLit) ++dimPixels;
    }

  const bool bRose = litPixels > m_uLastLit;
  std::fprintf(c_pOut,
               "power: step %u, %u frames of fire held, level %.3f, bar at pixels %d..%d x %d..%d, art %02x%02x%02x, "
               "%u lit pixels, %u unlit%s\n",
               step, m_uHeldFrames, double(pBar->GetLevel()), x0, x1, y0, y1, art[0], art[1], art[2], litPixels,
               dimPixels, bRose ? "" : ", no more lit than at the read-back before");
  if (!bRose) ++m_uPowerFailures;
  m_uLastLit = litPixels;
}

void HoleDriverApp::PrintPower() {
  if (m_uPowerReads < 2) {
    std::fprintf(c_pOut, "power: %u read-backs while the first stroke held fire, too few to compare\n", m_uPowerReads);
  } else if (m_uPowerFailures) {
    std::fprintf(c_pOut,
                 "power: %u read-backs while the first stroke held fire, %u of them not lit further or not looked at\n",
                 m_uPowerReads, m_uPowerFailures);
  } else {
    std::fprintf(c_pOut, "power: %u read-backs while the first stroke held fire, more lit at each\n", m_uPowerReads);
  }
}

void HoleDriverApp::RequestSnapshot() {
  m_Snapshot.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 0);
}

void HoleDriverApp::StepOnce() {
  c_uNow += TaskMan::kLogicStep;
  LogicFrame(TaskMan::kLogicStep);
  if (c_pOptions->m_bDraw) {
    // The frames read back are drawn on a cleared buffer, so that nothing
    // of an earlier frame shows in them whatever the game's clearing;
    // asked to, the run draws those frames alone.
    const bool bReticle = c_pOptions->m_bReticleCheck && IsReticleDue();
    const bool bPower = c_pOptions->m_uPowerEvery && IsPowerDue();
    const SizesLook sizes = c_pOptions->m_uSizesEvery ? SizesDue() : kNoSizes;
    const bool bShot = (c_pOptions->m_uShotEvery && (m_uSteps + 1) % c_pOptions->m_uShotEvery == 0) ||
                       (c_pOptions->m_bShotLooks && sizes != kNoSizes);
    if (c_pOptions->m_bDrawLookedOnly && !bReticle && !bPower && !bShot && sizes == kNoSizes) return;
    IXRenderManager* pRender = GetRenderManager();
    const bool bClear =
        (bReticle || bPower || bShot || sizes != kNoSizes) && pRender && !pRender->GetClearColorBuffer();
    if (bClear) {
      const XColor4f black{0.0f, 0.0f, 0.0f, 1.0f};
      pRender->SetClearColorBuffer(true, &black);
    }
    GraphicsFrame(TaskMan::kLogicStep);
    if (bClear) ResetClearColour();
    if (c_pOptions->m_uCameraEvery) CheckCamera();
    if (bReticle) CheckReticle();
    if (bPower) CheckPower();
    if (sizes != kNoSizes) CheckSizes(sizes);
    if (c_pOptions->m_uFramesEvery && ++m_uDrawnSteps % c_pOptions->m_uFramesEvery == 0) CheckFrames();
    if (bShot && pRender) {
      const std::string path = c_pOptions->m_ShotFolder + "/step" + std::to_string(m_uSteps + 1) + ".bmp";
      if (ZYM_SUCCEEDED(pRender->SaveScreenShot(path.c_str(), nullptr)))
        std::fprintf(c_pOut, "shot %s\n", path.c_str());
      else
        std::fprintf(c_pOut, "shot %s not written\n", path.c_str());
    }
  }
}

void HoleDriverApp::PrintEnd() {
  const uint32_t course = HoleLaunchTask::GetCourse() - 1, hole = HoleLaunchTask::GetHole() - 1;
  if (m_bEnded) {
    // The score of the hole as the game keeps it: the card of the game
    // being played (the team is its player 0), the team's turns, its
    // points, the par result, and the games of the profile's team.
    const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
    const uint32_t par = CommonGameData::c_pTheInstance ? CommonGameData::c_pTheInstance->GetHolePar(course, hole) : 0;
    const uint32_t strokes = ScoreCardMan::c_pTheInstance ? ScoreCardMan::c_pTheInstance->GetStrokes(
                                                                ScoreCardMan::kScoreCard_CurrentGame, 0, hole)
                                                          : 0;
    const uint32_t turns = TeamLogic::c_pTheInstance ? TeamLogic::c_pTheInstance->GetNumTurns(0) : 0;
    const int32_t points =
        RuvaScoringMan::c_pTheInstance ? RuvaScoringMan::c_pTheInstance->TeamHoleDataRead().m_iHolePoints : 0;
    std::fprintf(c_pOut, "HoleDriver: the hole ended in turn state %u after %u strokes\n",
                 pTurn ? pTurn->m_eMainState : 0u, m_uStroke + 1);
    std::fprintf(c_pOut, "card strokes %u, team turns %u, team hole points %d, par %u, par result %u\n", strokes, turns,
                 points, par, strokes ? ScoreCardMan::GetParResult(strokes, par) : uint32_t(ScoreCardMan::kPar_None));
  }
  if (m_bEnded) {
    // The profile's team that the game's end updates: the human team of
    // the playing slot's ident.
    const TeamData* pSlot = CommonGameData::c_pTheInstance && CommonGameData::GetGameSlotCount() != 0
                                ? CommonGameData::GetGameSlotTeam(0)
                                : nullptr;
    const TeamData* pTeam = nullptr;
    if (pSlot && UserProfileMan::GetCurrent()) {
      UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
      while ((pTeam = it.Next()) != nullptr)
        if (pTeam->GetIdent() == pSlot->GetIdent() && pTeam->GetControl() == 0) break;
    }
    if (pTeam)
      std::fprintf(c_pOut, "profile team games played %u\n", pTeam->GetGamesPlayed());
    else
      std::fprintf(c_pOut, "profile team none\n");
    // What the hole left in the profile: the progress of its objectives,
    // the trophies, and whether the profile's save has been carried out.
    if (const HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance) {
      std::fprintf(c_pOut, "profile hole progress: par %u%s, finished %s, course %u%%\n",
                   pProgress->GetProgressScore(HoleProgressHelper::kTypeProgress_Par, course, hole),
                   pProgress->IsUnlockedPar(course, hole) ? " (objective met)" : "",
                   pProgress->IsHoleFinished(course, hole) ? "yes" : "no",
                   pProgress->GetCourseCompletionPercentage(course));
    }
    std::fprintf(c_pOut, "profile trophies %#x, save %s\n",
                 UserProfileMan::GetCurrent() ? UserProfileMan::GetRuvaTrophiesAwarded() : 0u,
                 UserProfileWiz::IsBusy() ? "still waiting" : "done");
  }
  std::fprintf(c_pOut, "steps %u\n", m_uSteps);
  // Outside the transcript: a run with the aim preview and one without
  // print the same transcript.
  std::fprintf(stderr, "HoleDriver: %u aim preview flights\n",
               ShotMan::c_pTheInstance ? ShotMan::c_pTheInstance->GetPreviewFlights() : 0u);
  if (!m_Snapshot.IsProcessed() || m_Snapshot.GetResult() < 0) {
    std::fprintf(c_pOut, "snapshot none\n");
    return;
  }
  std::fprintf(c_pOut, "snapshot task %u bytes crc %08x, landscape %u bytes crc %08x\n", m_Snapshot.GetSnapSize(),
               m_Snapshot.GetSnapCrc(), m_Snapshot.GetLandSize(), m_Snapshot.GetLandCrc());
  if (!c_pOptions->m_FinalPath.empty() && !DataSnapshotFile::Save(c_pOptions->m_FinalPath.c_str(), m_Snapshot)) {
    std::fprintf(stderr, "HoleDriver: cannot write %s\n", c_pOptions->m_FinalPath.c_str());
    c_nStatus = kStatus_Failed;
  }
}

void HoleDriverApp::PrintStartProgress() {
  // What the profile read before the hole holds for it (a profile saved by
  // an earlier run shows here), in the game's log beside the transcript.
  const HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  if (!pProgress) return;
  const uint32_t course = HoleLaunchTask::GetCourse() - 1, hole = HoleLaunchTask::GetHole() - 1;
  std::fprintf(stderr, "HoleDriver: at the first stroke the profile's hole progress: par %u%s, finished %s\n",
               pProgress->GetProgressScore(HoleProgressHelper::kTypeProgress_Par, course, hole),
               pProgress->IsUnlockedPar(course, hole) ? " (objective met)" : "",
               pProgress->IsHoleFinished(course, hole) ? "yes" : "no");
}

void HoleDriverApp::PrintStuck() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  static const char* const kStroke[] = {"waiting for the turn", "playing its pads", "waiting for its result",
                                        "out of strokes"};
  std::fprintf(c_pOut, "HoleDriver: stuck after %u steps at stroke %u (%s)", m_uSteps, m_uStroke + 1,
               kStroke[m_eStroke]);
  if (pTurn) {
    std::fprintf(c_pOut, ", turn logic state %u sub-state %u", pTurn->m_eMainState, pTurn->m_uSubState);
  } else {
    std::fprintf(c_pOut, ", no turn logic");
  }
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) std::fprintf(c_pOut, ", game flow state %u", pFlow->m_nState);
  if (const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance)
    std::fprintf(c_pOut, ", intro state %u", pIntro->GetState());
  std::fprintf(c_pOut, "\n");
  // What a turn waiting at its end waits for: the live activities (their
  // level and the trackable each follows) and the ball.
  if (const ActivityMan* pActivities = ActivityMan::c_pTheInstance; pActivities && pActivities->GetCount()) {
    std::fprintf(c_pOut, "HoleDriver: %u activities live:", pActivities->GetCount());
    for (uint32_t i = 0; i < pActivities->GetCount() && i < ActivityMan::kMaxActivities; ++i)
      std::fprintf(c_pOut, " level %u following %d;", pActivities->GetActivity(i).m_uLevel,
                   pActivities->GetActivity(i).m_nTrackedObject);
    Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetRuvaBallRound() : nullptr;
    if (pBall)
      std::fprintf(c_pOut, " the ball (trackable %d) at %.3f %.3f moving at %.3f %.3f%s%s\n",
                   int32_t(pBall->m_Trackable.GetID()), double(pBall->GetPosition().x), double(pBall->GetPosition().y),
                   double(pBall->GetVelocity().x), double(pBall->GetVelocity().y), pBall->IsAtRest() ? ", at rest" : "",
                   pBall->IsInFlight() ? ", in flight" : "");
    else
      std::fprintf(c_pOut, " no ball\n");
  }
}

void HoleDriverApp::LeaveHotSeat() {
  // A hot-seat hole hands the next golfer the turn with a banner that asks
  // for Cross (the fire key): pressed for one step, then let go, once the
  // intro is over. The computer answers its own banner.
  if (m_bHotSeatPress) {
    Press(kKeyFire, false);
    m_bHotSeatPress = false;
    return;
  }
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
  // Only a hot-seat game waits there for the banner's answer; the other
  // games pass through on their own.
  if (!pTurn || pTurn->m_eMainState != TurnLogic::HotSeat || (pIntro && pIntro->IsSequenceInProgress()) ||
      CommonGameData::GetRuvaGameType() != CommonGameData::kRuvaGameType_HotSeat || IsComputerTurn())
    return;
  Press(kKeyFire, true);
  m_bHotSeatPress = true;
}

void HoleDriverApp::PlayAfter() {
  const HoleScript::Stroke& actions = c_pOptions->m_Script.GetAfter();
  if (actions.empty()) return;
  uint32_t index = 0, actionStep = 0, played = 0;
  // The return screen the game left for the front end: the front end reads
  // it and sets it back to 0 when it rebuilds its stack, so the last one
  // set is noted as the steps go.
  uint32_t returnScreen = 0;
  while (IsRunning() && played < kAfterSteps && PlayActions(actions, index, actionStep)) {
    StepOnce();
    m_StepCrcs.Note(++m_uSteps);
    ++played;
    if (const CommonGameData* pData = CommonGameData::c_pTheInstance; pData && pData->GetReturnScreen() != 0)
      returnScreen = pData->GetReturnScreen();
  }
  m_StepCrcs.Note(m_uSteps, true);
  // Where the game stands: still in the game, or back in the front end;
  // and the return screen the game left for the front end to rebuild.
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  const FrontendMan* pFrontend = FrontendMan::c_pTheInstance;
  std::fprintf(c_pOut, "after the hole: %u steps, %s%s, return screen %u\n", played,
               pTurn ? "in the game" : "out of the game",
               pFrontend && !pFrontend->IsInGame() ? ", the front end up" : "", returnScreen);
  // The hole the game plays now (a next hole started from the front end).
  if (pTurn)
    std::fprintf(c_pOut, "playing course %u hole %u\n", CommonGameData::GetCurrentCourse() + 1,
                 CommonGameData::GetCurrentHole() + 1);
  if (played >= kAfterSteps) {
    std::fprintf(c_pOut, "HoleDriver: the actions after the hole took more than %u steps\n", kAfterSteps);
    c_nStatus = kStatus_Stuck;
  }
  if (c_pOptions->m_bPortraits && IsRunning()) CheckPortraits();
}

void HoleDriverApp::CheckPortraits() {
  // The standings' grid of golfer cells on the screen up now.
  const FrontendMan* pManager = FrontendMan::c_pTheInstance;
  const BaseScreen* pScreen = pManager ? pManager->GetActiveScreen() : nullptr;
  const BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  GridList* pGrid = pRoot ? dynamic_cast<GridList*>(pRoot->FindChild("PlayersList")) : nullptr;
  IXCamera* pCamera = GetFrontendCamera();
  IXRenderManager* pRender = GetRenderManager();
  const XRender::DisplaySettings* pDisplay = pRender ? pRender->GetDisplaySettings() : nullptr;
  if (!pGrid || !pCamera || !pDisplay || !pDisplay->m_nWidth || !pDisplay->m_nHeight || pDisplay->m_nWidth > 0xFFFFu ||
      pDisplay->m_nHeight > 0xFFFFu) {
    std::fprintf(c_pOut, "portraits: no standings grid, front-end camera or display to look through\n");
    return;
  }
  const uint32_t width = pDisplay->m_nWidth, height = pDisplay->m_nHeight;
  // A frame with the cells and one without them, both on a cleared buffer:
  // the pixels a cell's rectangle changes between the two are the ones it
  // draws.
  const auto drawn = [&](std::vector<uint8_t>& frame) {
    const bool bClear = !pRender->GetClearColorBuffer();
    if (bClear) {
      const XColor4f black{0.0f, 0.0f, 0.0f, 1.0f};
      pRender->SetClearColorBuffer(true, &black);
    }
    GraphicsFrame(TaskMan::kLogicStep);
    if (bClear) ResetClearColour();
    uint32_t w = 0, h = 0;
    return HeadlessGame::ReadBack(w, h, frame) && w == width && h == height &&
           frame.size() >= size_t(width) * height * 4;
  };
  const uint32_t count = pGrid->GetItemCount();
  struct Box {
    int32_t x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (uint32_t i = 0; i < count; ++i) {
    BaseGridItem* pCell = pGrid->GetItem(i);
    if (!pCell) continue;
    Box box{int32_t(width), int32_t(height), -1, -1};
    for (const XVector3& corner : pCell->GetCorners()) {
      float nx = 0.0f, ny = 0.0f;
      if (!HeadlessGame::Project(pCamera, corner, nx, ny)) continue;
      const int32_t px = int32_t((nx + 1.0f) * 0.5f * float(width));
      const int32_t py = int32_t((ny + 1.0f) * 0.5f * float(height));
      box = {std::min(box.x0, px), std::min(box.y0, py), std::max(box.x1, px), std::max(box.y1, py)};
    }
    box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, int32_t(width) - 1),
           std::min(box.y1, int32_t(height) - 1)};
    boxes.push_back(box);
  }
  std::vector<uint8_t> with, without;
  if (!drawn(with)) {
    std::fprintf(c_pOut, "portraits: the frame could not be read back\n");
    return;
  }
  for (uint32_t i = 0; i < count; ++i)
    if (BaseGridItem* pCell = pGrid->GetItem(i)) pCell->HideTree();
  // The windows hand their visibility to the scene in their updates.
  for (uint32_t i = 0; i < kPortraitSettleSteps && IsRunning(); ++i) {
    c_uNow += TaskMan::kLogicStep;
    LogicFrame(TaskMan::kLogicStep);
    GraphicsFrame(TaskMan::kLogicStep);
  }
  if (!drawn(without)) {
    std::fprintf(c_pOut, "portraits: the frame without the cells could not be read back\n");
    return;
  }
  std::fprintf(c_pOut, "portraits: %u cells\n", uint32_t(boxes.size()));
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& box = boxes[i];
    uint32_t area = 0, changed = 0;
    for (int32_t y = box.y0; y <= box.y1; ++y) {
      for (int32_t x = box.x0; x <= box.x1; ++x) {
        const size_t at = (size_t(y) * width + size_t(x)) * 4;
        ++area;
        if (std::memcmp(&with[at], &without[at], 3) != 0) ++changed;
      }
    }
    std::fprintf(c_pOut, "portraits: cell %u draws %u of its %u pixels\n", uint32_t(i + 1), changed, area);
  }
}

void HoleDriverApp::QuitGame() {
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) pFlow->ChangeStateRequest(GameFlow::kRequest_Quit);
  for (uint32_t i = 0; i < kQuitSteps && IsRunning(); ++i) StepOnce();
}

void HoleDriverApp::PlayHoles() {
  while (IsRunning() && !HoleLaunchTask::IsHoleRunOver()) {
    if (m_uSteps >= c_pOptions->m_uBudget) {
      std::fprintf(c_pOut, "HoleDriver: the holes were not all played in %u steps\n", m_uSteps);
      c_nStatus = kStatus_Stuck;
      break;
    }
    StepOnce();
    m_StepCrcs.Note(++m_uSteps);
  }
  m_StepCrcs.Note(m_uSteps, true);
  if (!IsRunning()) c_nStatus = kStatus_Failed;
  std::fprintf(c_pOut, "steps %u\n", m_uSteps);
  if (!m_StepCrcs.Close()) c_nStatus = kStatus_Failed;
  std::fflush(c_pOut);
  QuitGame();
}

ZRESULT HoleDriverApp::Run() {
  InitScene();
  if (!c_pOptions) return ZYM_E_FAIL;
  const Options& options = *c_pOptions;
  if (options.m_uRestoreAt && !DataSnapshotFile::Load(options.m_RestorePath.c_str(), m_Restore)) {
    c_nStatus = kStatus_Failed;
    QuitGame();
    return ZYM_OK;
  }
  if (!options.m_StepCrcPath.empty() && !m_StepCrcs.Open(options.m_StepCrcPath.c_str(), options.m_uStepCrcEvery)) {
    std::fprintf(stderr, "HoleDriver: cannot write %s\n", options.m_StepCrcPath.c_str());
    c_nStatus = kStatus_Failed;
    QuitGame();
    return ZYM_OK;
  }
  if (options.m_uLastHole) {
    PlayHoles();
    return ZYM_OK;
  }
  bool bFinal = false;
  std::chrono::steady_clock::time_point started;
  while (IsRunning()) {
    const uint32_t step = m_uSteps + 1;
    // The computer plays its own strokes: the script waits out its turn.
    if (m_eStroke == kPlaying && (IsComputerTurn() || !PlayStep())) m_eStroke = kAwaitResult;
    if (m_eStroke == kAwaitTurn && m_uStroke == 0) PlayIntroStep();
    if (m_eStroke == kAwaitTurn || m_eStroke == kAwaitResult) LeaveHotSeat();
    if (options.m_bRange && m_uRange == 0) {
      if (TurnLogic::c_pTheInstance) {
        std::fprintf(stderr, "HoleDriver: the hole was set up before the range could be laid\n");
        c_nStatus = kStatus_Failed;
        break;
      }
      if (StripRangeHole()) m_uRange = 1;
    }
    if (step == options.m_uSaveAt) m_Saved.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 0);
    if (step == options.m_uRestoreAt) m_Restore.Restore(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 0);
    if (step == options.m_uStopAt) RequestSnapshot();
    StepOnce();
    m_uSteps = step;
    m_StepCrcs.Note(step);
    if (step == options.m_uSaveAt) {
      if (!m_Saved.IsProcessed() || m_Saved.GetResult() < 0 ||
          !DataSnapshotFile::Save(options.m_SavePath.c_str(), m_Saved)) {
        std::fprintf(stderr, "HoleDriver: the snapshot of step %u could not be saved\n", step);
        c_nStatus = kStatus_Failed;
        break;
      }
    }
    if (step == options.m_uRestoreAt && (!m_Restore.IsProcessed() || m_Restore.GetResult() < 0)) {
      std::fprintf(stderr, "HoleDriver: the snapshot was refused at step %u\n", step);
      c_nStatus = kStatus_Failed;
      break;
    }
    if (step == options.m_uStopAt) {
      bFinal = true;
      break;
    }
    Observe();
    if (options.m_bRange && m_uRange != 2 && m_eStroke != kAwaitTurn) {
      std::fprintf(stderr, "HoleDriver: the first turn came before the range could be laid\n");
      c_nStatus = kStatus_Failed;
      break;
    }
    if (!m_uFirstTurnStep && m_eStroke != kAwaitTurn) {
      m_uFirstTurnStep = step;
      PrintStartProgress();
      started = std::chrono::steady_clock::now();
    }
    if (m_eStroke == kHoleOver) {
      // Out of strokes before the hole ended: the run is stuck there.
      if (!m_bEnded) {
        PrintStuck();
        c_nStatus = kStatus_Stuck;
      }
      RequestSnapshot();
      StepOnce();
      m_StepCrcs.Note(++m_uSteps);
      bFinal = true;
      break;
    }
    if (step >= options.m_uBudget) {
      PrintStuck();
      c_nStatus = kStatus_Stuck;
      break;
    }
  }
  m_StepCrcs.Note(m_uSteps, true);
  if (m_uFirstTurnStep) {
    c_uPlaySteps = m_uSteps - m_uFirstTurnStep;
    c_dPlaySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  if (bFinal) PrintEnd();
  if (bFinal && m_bEnded) PlayAfter();
  if (options.m_bDraw && options.m_uCameraEvery) PrintCamera();
  if (options.m_bDraw && options.m_uSizesEvery) PrintSizes();
  if (options.m_bDraw && options.m_bReticleCheck) PrintReticle();
  if (options.m_bDraw && options.m_uPowerEvery) PrintPower();
  if (options.m_bDraw && options.m_uFramesEvery) PrintFrames();
  if (!m_StepCrcs.Close()) {
    std::fprintf(stderr, "HoleDriver: the step CRCs could not all be written to %s\n", options.m_StepCrcPath.c_str());
    c_nStatus = kStatus_Failed;
  }
  std::fflush(c_pOut);
  QuitGame();
  return ZYM_OK;
}
