#include "HoleDriverApp.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "HoleLaunchTask.h"
#include "XApp/KeyboardMessage.h"
#include "XApp/MouseEventMessage.h"
#include "XBase/ZymClock.h"
#include "XS/IXCamera.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "golf/Round.h"
#include "golf/ScoreCardMan.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "input/RawInputTranslator.h"
#include "scoring/RuvaScoringMan.h"
#include "shell/PlobsVAZMain.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"

const HoleDriverApp::Options* HoleDriverApp::c_pOptions = nullptr;
uint32_t HoleDriverApp::c_uNow = 0;
int HoleDriverApp::c_nStatus = HoleDriverApp::kStatus_Done;
double HoleDriverApp::c_dPlaySeconds = 0.0;
uint32_t HoleDriverApp::c_uPlaySteps = 0;

namespace {

// The game keyboard's default keys (Mac virtual key codes).
constexpr int32_t kKeyFire = 49;
constexpr int32_t kKeyClub = 36;
constexpr int32_t kKeyLeft = 123;
constexpr int32_t kKeyRight = 124;
constexpr int32_t kKeyUp = 126;
constexpr int32_t kKeyDown = 125;

// Steps the game may take to quit after the run is over.
constexpr uint32_t kQuitSteps = 2000;

bool HoleOver(const TurnLogic* pTurn) {
  return pTurn && pTurn->m_eMainState >= TurnLogic::EndingGame1 && pTurn->m_eMainState <= TurnLogic::ExitingRound;
}

}  // namespace

void HoleDriverApp::Configure(const Options* pOptions) { c_pOptions = pOptions; }

int HoleDriverApp::Play(const Options* pOptions, const char* pGamePath) {
  Configure(pOptions);
  c_nStatus = kStatus_Done;
  c_uNow = 0;
  // Every clock the game reads follows the logic steps, from the start.
  ZymSetClockSource(&HoleDriverApp::Clock);
  // No window and no sound device, whether drawing or not.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
    std::fprintf(stderr, "HoleDriver: no video: %s\n", SDL_GetError());
    ZymSetClockSource(nullptr);
    return kStatus_Failed;
  }
  if (pGamePath) {
    // The game's own entry, with the data folder in place of the program's.
    ProcessPaths();
    std::snprintf(g_GamePath, sizeof(g_GamePath), "%s", pGamePath);
    PlobsVAZAppMaker pMake = &HoleDriverApp::Make;
    std::thread game(&GameThreadEntry, &pMake);
    game.join();
  } else {
    PlobsVAZProcessMain(&HoleDriverApp::Make);
  }
  SDL_Quit();
  ZymSetClockSource(nullptr);
  return c_nStatus;
}

uint32_t HoleDriverApp::Clock() { return c_uNow; }

PlobsVAZApp* HoleDriverApp::Make() { return new HoleDriverApp(); }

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

bool HoleDriverApp::PlayStep() {
  const HoleScript::Stroke& stroke = c_pOptions->m_Script.GetStroke(m_uStroke);
  while (m_uAction < stroke.size()) {
    const HoleScript::Action& action = stroke[m_uAction];
    // A press is one step down and one step up; fire holds for its count.
    const uint32_t length = action.m_eKind == HoleScript::kFire   ? action.m_uCount + 1
                            : action.m_eKind == HoleScript::kWait ? action.m_uCount
                                                                  : 2 * action.m_uCount;
    if (m_uActionStep >= length) {
      ++m_uAction;
      m_uActionStep = 0;
      continue;
    }
    const uint32_t at = m_uActionStep++;
    switch (action.m_eKind) {
      case HoleScript::kLeft:
      case HoleScript::kRight:
      case HoleScript::kClub:
      case HoleScript::kUp:
      case HoleScript::kDown: {
        const int32_t key = action.m_eKind == HoleScript::kLeft    ? kKeyLeft
                            : action.m_eKind == HoleScript::kRight ? kKeyRight
                            : action.m_eKind == HoleScript::kClub  ? kKeyClub
                            : action.m_eKind == HoleScript::kUp    ? kKeyUp
                                                                   : kKeyDown;
        Press(key, (at & 1) == 0);
        break;
      }
      case HoleScript::kClick:
        Click((at & 1) == 0);
        break;
      case HoleScript::kFire:
        if (at == 0) Press(kKeyFire, true);
        if (at == action.m_uCount) {
          // The club and the power level the shot leaves with: the creature
          // hands its bar level to the held weapon every update (a golf
          // shot never charges the weapon's own battle power).
          if (WeaponMan* pWeapons = WeaponMan::c_pTheInstance) {
            m_uClub = pWeapons->GetCurrentClub();
            const Weapon* pHeld = pWeapons->GetWeapon();
            m_fPower = pHeld ? pHeld->GetPowerLevel() : 0.0f;
          }
          Press(kKeyFire, false);
          std::printf("stroke %u: club %u power %.6f released at step %u\n", m_uStroke + 1, m_uClub, double(m_fPower),
                      m_uSteps + 1);
        }
        break;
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
  if (m_eStroke != kHoleOver && m_bSeenGame && (!pTurn || HoleOver(pTurn))) {
    if (m_eStroke == kAwaitResult || m_eStroke == kPlaying) PrintStroke();
    m_eStroke = kHoleOver;
    return;
  }
  if (!pTurn) return;
  const bool bInTurn = pTurn->m_eMainState == TurnLogic::InTurn;
  switch (m_eStroke) {
    case kAwaitTurn:
      if (bInTurn) {
        m_eStroke = kPlaying;
        m_uAction = m_uActionStep = 0;
        m_bLeftTurn = false;
      }
      break;
    case kAwaitResult:
      if (!bInTurn) m_bLeftTurn = true;
      if (bInTurn && m_bLeftTurn) {
        PrintStroke();
        ++m_uStroke;
        if (m_uStroke >= c_pOptions->m_Script.GetLimit()) {
          std::printf("HoleDriver: stroke limit %u reached\n", c_pOptions->m_Script.GetLimit());
          m_eStroke = kHoleOver;
        } else {
          m_eStroke = kPlaying;
          m_uAction = m_uActionStep = 0;
          m_bLeftTurn = false;
        }
      }
      break;
    default:
      break;
  }
}

void HoleDriverApp::PrintStroke() {
  std::printf("stroke %u: ball", m_uStroke + 1);
  Round* pBall = WeaponMan::c_pTheInstance ? WeaponMan::c_pTheInstance->GetCurrentActiveRound() : nullptr;
  if (pBall) {
    const XVector3& at = pBall->GetPosition();
    std::printf(" at %.3f %.3f result %d flags %#x", double(at.x), double(at.y), int(pBall->m_eShotResult),
                pBall->m_uRoundFlags);
  } else {
    std::printf(" none");
  }
  std::printf(", turn over at step %u\n", m_uSteps);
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
    std::printf("camera: step %u ball %.3f %.3f, the game camera does not steer the drawn one\n", m_uSteps + 1,
                double(at.x), double(at.y));
    return;
  }
  // The view never leaves the camera's bounds: a ball beyond them (on its
  // way out of the level) cannot be kept in view and is not counted.
  if (std::fabs(at.x - pGame->m_fBoundsCentreX) > pGame->m_fBoundsHalfWidth ||
      std::fabs(at.y - pGame->m_fBoundsCentreY) > pGame->m_fBoundsHalfHeight) {
    --m_uCameraChecks;
    std::printf("camera: step %u ball %.3f %.3f beyond the camera's bounds\n", m_uSteps + 1, double(at.x),
                double(at.y));
    return;
  }
  // World to eye to clip space, row vectors as the engine's matrices are
  // laid out; inside the view when the normalised x and y are within 1.
  const XMatrix4& v = pDrawn->GetView();
  const XMatrix4& p = pDrawn->GetProjection();
  const float ex = at.x * v.m11 + at.y * v.m21 + at.z * v.m31 + v.m41;
  const float ey = at.x * v.m12 + at.y * v.m22 + at.z * v.m32 + v.m42;
  const float ez = at.x * v.m13 + at.y * v.m23 + at.z * v.m33 + v.m43;
  const float ew = at.x * v.m14 + at.y * v.m24 + at.z * v.m34 + v.m44;
  const float cx = ex * p.m11 + ey * p.m21 + ez * p.m31 + ew * p.m41;
  const float cy = ex * p.m12 + ey * p.m22 + ez * p.m32 + ew * p.m42;
  const float cw = ex * p.m14 + ey * p.m24 + ez * p.m34 + ew * p.m44;
  const bool bInside = cw > 0.0f && cx >= -cw && cx <= cw && cy >= -cw && cy <= cw;
  const float sx = cw != 0.0f ? cx / cw : 0.0f, sy = cw != 0.0f ? cy / cw : 0.0f;
  if (!bInside) ++m_uCameraMisses;
  const XVector3& eye = pDrawn->GetPosition();
  std::printf("camera: step %u stage %u mode %u ball %.3f %.3f eye %.3f %.3f %.3f on screen %.3f %.3f%s\n",
              m_uSteps + 1, pGame->GetStage(), pGame->m_uMode, double(at.x), double(at.y), double(eye.x), double(eye.y),
              double(eye.z), double(sx), double(sy), bInside ? "" : " outside the view");
}

void HoleDriverApp::PrintCamera() {
  // Networked peers compare the snapshots of kind 2; the camera, which
  // each peer steers for itself, must not be part of them.
  const RuvaCamera* pGame = CameraMan::GetTheCamera();
  const char* pShared = !pGame ? "no camera" : (pGame->GetSnapshotMask() & TaskObject::kSnapshotKind2) ? "yes" : "no";
  std::printf(
      "camera: %u flight frames drawn, %u looked at within the bounds, %u with the ball outside the view; "
      "in the networked snapshot: %s\n",
      m_uFlightFrames, m_uCameraChecks, m_uCameraMisses, pShared);
}

void HoleDriverApp::RequestSnapshot() {
  m_Snapshot.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 0);
}

void HoleDriverApp::StepOnce() {
  c_uNow += TaskMan::kLogicStep;
  LogicFrame(TaskMan::kLogicStep);
  if (c_pOptions->m_bDraw) {
    GraphicsFrame(TaskMan::kLogicStep);
    if (c_pOptions->m_uCameraEvery) CheckCamera();
  }
}

void HoleDriverApp::PrintEnd() {
  // The score of the hole as the game keeps it: the card of the game being
  // played (the team is its player 0), the team's points, the par result.
  const uint32_t course = HoleLaunchTask::GetCourse() - 1, hole = HoleLaunchTask::GetHole() - 1;
  const uint32_t par = CommonGameData::c_pTheInstance ? CommonGameData::c_pTheInstance->GetHolePar(course, hole) : 0;
  const uint32_t strokes = ScoreCardMan::c_pTheInstance
                               ? ScoreCardMan::c_pTheInstance->GetStrokes(ScoreCardMan::kScoreCard_CurrentGame, 0, hole)
                               : 0;
  const int32_t points =
      RuvaScoringMan::c_pTheInstance ? RuvaScoringMan::c_pTheInstance->TeamHoleDataRead().m_iHolePoints : 0;
  std::printf("card strokes %u, team hole points %d, par %u, par result %u\n", strokes, points, par,
              strokes ? ScoreCardMan::GetParResult(strokes, par) : uint32_t(ScoreCardMan::kPar_None));
  std::printf("steps %u\n", m_uSteps);
  if (!m_Snapshot.IsProcessed() || m_Snapshot.GetResult() < 0) {
    std::printf("snapshot none\n");
    return;
  }
  std::printf("snapshot task %u bytes crc %08x, landscape %u bytes crc %08x\n", m_Snapshot.GetSnapSize(),
              m_Snapshot.GetSnapCrc(), m_Snapshot.GetLandSize(), m_Snapshot.GetLandCrc());
  if (!c_pOptions->m_FinalPath.empty() && !DataSnapshotFile::Save(c_pOptions->m_FinalPath.c_str(), m_Snapshot)) {
    std::fprintf(stderr, "HoleDriver: cannot write %s\n", c_pOptions->m_FinalPath.c_str());
    c_nStatus = kStatus_Failed;
  }
}

void HoleDriverApp::PrintStuck() {
  const TurnLogic* pTurn = TurnLogic::c_pTheInstance;
  static const char* const kStroke[] = {"waiting for the turn", "playing its pads", "waiting for its result",
                                        "hole over"};
  std::printf("HoleDriver: stuck after %u steps at stroke %u (%s)", m_uSteps, m_uStroke + 1, kStroke[m_eStroke]);
  if (pTurn) {
    std::printf(", turn logic state %u sub-state %u", pTurn->m_eMainState, pTurn->m_uSubState);
  } else {
    std::printf(", no turn logic");
  }
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) std::printf(", game flow state %u", pFlow->m_nState);
  std::printf("\n");
}

void HoleDriverApp::QuitGame() {
  if (GameFlow* pFlow = GameFlow::c_pTheInstance) pFlow->ChangeStateRequest(GameFlow::kRequest_Quit);
  for (uint32_t i = 0; i < kQuitSteps && IsRunning(); ++i) StepOnce();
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
  bool bFinal = false;
  std::chrono::steady_clock::time_point started;
  while (IsRunning()) {
    const uint32_t step = m_uSteps + 1;
    if (m_eStroke == kPlaying && !PlayStep()) m_eStroke = kAwaitResult;
    if (step == options.m_uSaveAt) m_Saved.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 0);
    if (step == options.m_uRestoreAt) m_Restore.Restore(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 0);
    if (step == options.m_uStopAt) RequestSnapshot();
    StepOnce();
    m_uSteps = step;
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
    if (!m_uFirstTurnStep && m_eStroke != kAwaitTurn) {
      m_uFirstTurnStep = step;
      started = std::chrono::steady_clock::now();
    }
    if (m_eStroke == kHoleOver) {
      RequestSnapshot();
      StepOnce();
      ++m_uSteps;
      bFinal = true;
      break;
    }
    if (step >= options.m_uBudget) {
      PrintStuck();
      c_nStatus = kStatus_Stuck;
      break;
    }
  }
  if (m_uFirstTurnStep) {
    c_uPlaySteps = m_uSteps - m_uFirstTurnStep;
    c_dPlaySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  if (bFinal) PrintEnd();
  if (options.m_bDraw && options.m_uCameraEvery) PrintCamera();
  std::fflush(stdout);
  QuitGame();
  return ZYM_OK;
}
