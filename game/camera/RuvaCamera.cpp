/*
 * Each logic step takes a point and an extent to show from the current stage, works out a viewing
 * distance for them, keeps both inside the landscape bounds and moves the engine camera part of
 * the way there. Game events raise flags or call SetStage; UpdateStage, run early in LogicUpdate,
 * turns the flags into stage changes. ProcessInput changes the zoom and adds a scroll offset that
 * is kept apart from the framed point. While the level intro runs, GraphicUpdate places the camera
 * as well.
 */
#include "camera/RuvaCamera.h"

#include <algorithm>
#include <cmath>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/IXCamera.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "frontend/api/IWindows.h"
#include "golf/api/IWeapons.h"
#include "hud/api/IHud.h"
#include "input/GameInputService.h"
#include "input/RawInputTranslator.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/api/IStats.h"
#include "tasks/ActivityMan.h"
#include "tasks/Trackable.h"
#include "turns/api/ITurns.h"
#include "tutorials/api/ITutorials.h"

ZYM_DEFINE_CLASS_FULL(RuvaCamera, XEntityClass, Camera, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9C41E2B7, 0x63A5,
                      0x4F08, 0xB1D4, 0x2E7A90C35F16);
ZYM_INTERFACE_MAP(RuvaCamera, ZYM_INTERFACE(IXSerializable));

namespace {
constexpr uint32_t kPad_SecondaryMouse = 0x20000;
// Aiming up or down, and the fire that starts the stroke.
constexpr uint32_t kPad_Aim = 0x8 | 0x20;
constexpr uint32_t kPad_Fire = 0x800;
// So far below zero that the fitted distance always loses to m_fZoomDistance in LogicUpdate, which
// leaves the chosen zoom in charge while aiming and putting.
constexpr float kNoExtent = -19999998.0f;
constexpr float kAimRaise = 20.0f;
constexpr float kPuttAhead = 50.0f;
constexpr float kObjectSide = 90.0f;
constexpr float kObjectUp = 80.0f;
constexpr float kWarpDown = 30.0f;

// The upper limit is applied last, so it wins if lo is above hi.
float RuvaClamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
}  // namespace

RuvaCamera::RuvaCamera() = default;
RuvaCamera::~RuvaCamera() = default;

float RuvaCamera::AimOffset(uint32_t club) {
  static constexpr float kOffsets[4] = {100.0f, 90.0f, 60.0f, 50.0f};
  return club < 4 ? kOffsets[club] : 0.0f;
}

bool RuvaCamera::IsReplayPlaying() { return GameInputService::Instance()->IsReplaying(); }

// False also when there is no current plob or no surface is found at its position.
bool RuvaCamera::IsOnGreen() {
  XVector3 position;
  uint32_t facing = 0;
  uint32_t kind = 0;
  if (!g_Creatures->GetCurrentPlobFacing(position, facing)) return false;
  return CollisionsService::Instance().GetSurfaceKindAt(position, kind) && kind == CollisionMan::kGreen;
}

void RuvaCamera::Initialize() {
  Camera::Initialize();
  m_bBallFlying = 0;
  m_bObjectActive = 0;
  // Written directly first, so that SetStage has no earlier stage to leave.
  m_uStage = kStage_Start;
  SetStage(kStage_Start);
}

// Levels 0 to 9 take their distance from LevelDistance. Anything higher runs the base class's
// level 0 and halves the distance that leaves, for a closer view.
void RuvaCamera::SetZoomLevelIndex(uint32_t level) {
  if (level <= 9) {
    m_fZoomDistance = LevelDistance(level);
    return;
  }
  Camera::SetZoomLevelIndex(0);
  m_fZoomDistance *= 0.5f;
}

void RuvaCamera::SetBoundsToLandscape() {
  float w = 0.0f, h = 0.0f;
  if (LandscapeService* pMan = LandscapeService::Running()) {
    w = pMan->GetLandscape()->GetWorldWidth();
    h = pMan->GetLandscape()->GetWorldHeight();
  }
  // The bounds run from -150 to w + 150 in x and from -80 to 2h + 120 in y. With w = 1000 and h =
  // 500 the half sizes are 650 and 600 and the centre is (500, 520). Without a running landscape
  // service w and h stay 0.
  m_fBoundsHalfWidth = w * 0.5f + 150.0f;
  m_fBoundsHalfHeight = (2.0f * h + 200.0f) * 0.5f;
  m_fBoundsCentreX = w * 0.5f;
  m_fBoundsCentreY = m_fBoundsHalfHeight - 80.0f;
  m_vDesired = XVector3{m_fBoundsCentreX, m_fBoundsCentreY, std::max(m_vDesired.z, kMinBoundsDistance)};
  m_vOffset = XVector3{0.0f, 0.0f, 0.0f};
  // Zero margins leave the centre as the only allowed position until LogicUpdate works them out
  // again.
  m_fMarginX = m_fMarginY = 0.0f;
  m_fGolfMarginX = m_fGolfMarginY = 0.0f;
  PlaceEngineCamera(m_vDesired);
}

// Loops only when a request to aim becomes one to putt, because the ball is to be played from the
// green and no object is active; the second pass then runs the putting branch.
void RuvaCamera::SetStage(uint32_t stage) {
  for (;;) {
    // Cleared whenever a stage is requested during flight; otherwise UpdateStage would go straight
    // from the next aim back to flight.
    if (m_uStage == kStage_BallFlying) m_bBallFlying = 0;
    if (stage == kStage_Aim) {
      if (!m_bObjectActive && IsOnGreen()) {
        stage = kStage_Putting;
        continue;
      }
      // Coming from another stage brings back the level ProcessInput last remembered; a repeated
      // request to aim leaves the distance alone.
      if (m_uStage != kStage_Aim) SetZoomLevelIndex(m_uChosenZoomLevel);
    } else if (stage == kStage_BallFlying) {
      ResetOffset();
    } else if (stage == kStage_Putting) {
      // A repeated request must not throw away the scroll and zoom the player has set since
      // putting began.
      if (m_uStage == kStage_Putting) return;
      ResetOffset();
      SetZoomLevelIndex(0);
    } else if (stage == kStage_Replay) {
      ResetOffset();
      SetZoomLevelPercent(m_fReplayZoomPercent);
      m_fZoomDistance *= 0.5f;
    }
    m_uStage = stage;
    return;
  }
}

void RuvaCamera::SetAimNewPreview() {
  m_bObjectActive = 0;
  // A replay still has to read the recorded events, so only live play empties the list for the
  // next shot.
  if (IsReplayPlaying()) return;
  m_uEventCount = 0;
  m_uEventIndex = 0;
  SetStage(kStage_Aim);
}

// Only raises the flag; the stage changes in the next UpdateStage that finds a current plob.
void RuvaCamera::SetBallFlying() {
  if (!m_bObjectActive) m_bBallFlying = 1;
}

void RuvaCamera::SetInteractiveObjectActivated(uint32_t facing, bool bWarp) {
  ResetOffset();
  SetZoomLevelIndex(1);
  // Must be set before SetStage, which would otherwise turn aiming into putting on the green.
  m_bObjectActive = 1;
  m_uObjectFacing = facing;
  m_bObjectIsWarp = bWarp ? 1 : 0;
  SetStage(kStage_Aim);
}

void RuvaCamera::SetInteractiveObjectDeactivated() {
  m_bObjectActive = 0;
  // With the object no longer active, this flag lets the next UpdateStage leave aiming for flight.
  m_bBallFlying = 1;
}

// The start stage has no case here, so only a direct SetStage call leaves it.
void RuvaCamera::UpdateStage() {
  XVector3 position;
  uint32_t facing = 0;
  switch (m_uStage) {
    case kStage_LevelIntro: {
      uint32_t state = 0;
      // Without CommonGameData the type counts as 0, which allows aiming once the intro sequence
      // is over.
      const uint32_t gameType = CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0;
      if (!g_Hud->IsIntroSequenceInProgress(state) && gameType <= 2) SetStage(kStage_Aim);
      break;
    }
    case kStage_Aim:
    case kStage_Putting:
      if (g_Creatures->GetCurrentPlobFacing(position, facing) && m_bBallFlying && !m_bObjectActive)
        SetStage(kStage_BallFlying);
      break;
    case kStage_Replay:
      if (g_Creatures->GetCurrentPlobFacing(position, facing) && m_bBallFlying) SetStage(kStage_BallFlying);
      break;
    case kStage_BallFlying:
      if (IsReplayPlaying()) {
        // An event at 5000 closes in from 4400 and sets the return to 5600, so the replay zoom
        // comes back on the first step after that. Each step takes at most one event, and an event
        // that starts before the return is due pushes the return back.
        if (m_uEventIndex < m_uEventCount && m_uLogicTime + kReplayEventLead >= m_Events[m_uEventIndex].m_uTime) {
          SetZoomLevelPercent(m_Events[m_uEventIndex].m_fPercent);
          m_uZoomReturnTime = m_Events[m_uEventIndex].m_uTime + kReplayEventLead;
          ++m_uEventIndex;
        }
        // Zero means that no return is pending.
        if (m_uZoomReturnTime != 0 && m_uZoomReturnTime < m_uLogicTime) {
          m_uZoomReturnTime = 0;
          SetZoomLevelPercent(m_fReplayZoomPercent);
        }
      } else if (g_Stats->GetSheepHitCount() > m_uEventCount && m_uEventCount + 1 <= kMaxZoomEvents) {
        m_Events[m_uEventCount].m_uTime = m_uLogicTime;
        m_Events[m_uEventCount].m_fPercent = 0.0f;
        ++m_uEventCount;
      }
      break;
    default:
      break;
  }
}

void RuvaCamera::ProcessInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) {
  g_Windows->SetPointerFrame(0);
  // Cleared before the early returns, as is the pointer frame, so that blocked input does not
  // leave either one standing.
  m_uFlags &= ~kFlag_Scrolled;
  if (g_Turns->IsCameraInputBlocked()) return;
  m_Pad.GetPhysicalInput(inputFlags, playerId, nullptr);
  // Has to come between reading the pad and the first button test, so that masked buttons have no
  // effect below.
  g_Tutorials->MaskTutorialInput(m_Pad);
  if (m_uStage != kStage_Aim && m_uStage != kStage_Putting && m_uStage != kStage_BallFlying) return;
  // Zoom in wins when both are pressed in the same call.
  if (m_Pad.m_uPressed & kPad_ZoomIn)
    m_uZoomInPressTime = time;
  else if (m_Pad.m_uPressed & kPad_ZoomOut)
    m_uZoomOutPressTime = time;
  ApplyZoomTaps(time, true);
  // Kept for SetStage, which returns to this level when aiming starts again. Zooming works in
  // flight too; the return below stops only looking around.
  m_uChosenZoomLevel = m_uZoomLevel;
  if (m_uStage == kStage_BallFlying) return;
  // The player who looked around and now aims, or starts the stroke, sees
  // the golfer again: the view leaves the place looked at (unless the look
  // keys are still held, which ResetOffset respects).
  if ((m_Pad.m_uHeld & kPad_Aim) || (m_Pad.m_uPressed & kPad_Fire)) ResetOffset();
  float sx = (float)m_Pad.m_Axes[0];
  float sy = (float)m_Pad.m_Axes[1];
  float mx = 0.0f, my = 0.0f;
  const RawInputTranslator* pTranslator = RawInputTranslator::GetInstance();
  if ((m_Pad.m_uHeld & kPad_SecondaryMouse) || (pTranslator && pTranslator->m_bCtrlClickHeld)) {
    // Negative, so the view moves against the mouse, and further per count at higher levels. At
    // level 3, a m_nMouseDX of 4 gives mx = -20, which adds -140 to sx if scrolling left is
    // allowed.
    const float k = -(float)(m_uZoomLevel + 2);
    mx = k * (float)m_Pad.m_nMouseDX;
    my = k * (float)m_Pad.m_nMouseDY;
    g_Windows->SetPointerFrame(1);
  }
  // The allowed directions are tested here for the mouse part alone; the pad axes go to ScrollBy
  // as they are. The y sign is turned round when my is added.
  if ((m_uAllowedScroll & kScrollLeft) && mx < 0.0f) sx += 7.0f * mx;
  if ((m_uAllowedScroll & kScrollRight) && mx > 0.0f) sx += 7.0f * mx;
  if ((m_uAllowedScroll & kScrollDown) && my < 0.0f) sy -= 7.0f * my;
  if ((m_uAllowedScroll & kScrollUp) && my > 0.0f) sy -= 7.0f * my;
  ScrollBy(sx, sy);
}

int32_t RuvaCamera::LogicUpdate(uint32_t time) {
  const float m = GameOptions::GetOverView();
  // Set before UpdateStage, which stamps and compares zoom events with it.
  m_uLogicTime = time;
  UpdateStage();
  float fw = 1.0f, fh = 1.0f;
  // Without extents the stage has still been updated, but the camera stays where it is.
  if (!GetFrustumExtents(fw, fh)) return 16;
  const XVector3 p = m_pCamera->GetPosition();
  // The share of the remaining way covered per step. It falls by 0.01 a step to 0.09, where a gap
  // of 100 closes by 9. Scrolling sets it to 0.4, and it then takes about 31 steps to settle
  // again.
  float f = std::max(m_fSmoothing - 0.01f, 0.09f);
  if (m_uFlags & kFlag_Scrolled) f = 0.4f;
  m_fSmoothing = f;

  float cx = m_vDesired.x, cy = m_vDesired.y, w = 2.0f * m, h = 2.0f * m;
  XVector3 plob;
  uint32_t facing = 0;
  const bool bPlob = g_Creatures->GetCurrentPlobFacing(plob, facing);
  // Stages 3 and 5 follow the first kind-3 trackable, or the golf ball
  // among several; without any the last ball position stays.
  auto followBall = [&]() {
    uint32_t count = 0;
    Trackable** ppObjects =
        ActivityMan::c_pTheInstance ? ActivityMan::c_pTheInstance->GetTrackableObjects(3, count) : nullptr;
    const Trackable* pFollowed = nullptr;
    if (ppObjects && count > 0) {
      pFollowed = ppObjects[0];
      // The first object stays the choice when the id is negative or matches none of them.
      const int32_t ball = g_Weapons->GetGolfBallTrackableId();
      if (count >= 2 && ball >= 0)
        for (uint32_t i = 0; i < count; ++i)
          if (ppObjects[i] && (int32_t)ppObjects[i]->GetID() == ball) {
            pFollowed = ppObjects[i];
            break;
          }
    }
    if (pFollowed) m_vLastBall = pFollowed->m_Position;
    cx = m_vLastBall.x;
    cy = m_vLastBall.y;
    w = h = 2.0f * m;
  };
  switch (m_uStage) {
    case kStage_LevelIntro:
      break;
    case kStage_Aim:
      if (m_uFlags & kFlag_Track) {
        cx = m_vTarget.x;
        cy = m_vTarget.y;
      } else {
        cx = m_vAnchor.x;
        cy = m_vAnchor.y;
      }
      if (m_bObjectActive) {
        if (m_bObjectIsWarp) {
          cy -= kWarpDown;
        } else {
          cx += m_uObjectFacing == 1 ? kObjectSide : -kObjectSide;
          cy += kObjectUp;
        }
      } else if (bPlob) {
        const float aim = AimOffset(g_Weapons->GetCurrentClub());
        cx += facing == 1 ? aim : -aim;
        cy += kAimRaise;
      }
      w = h = kNoExtent;
      break;
    case kStage_BallFlying:
      followBall();
      break;
    case kStage_Putting:
      // Framed from the anchor when not tracking, as while aiming: the
      // desired position is the previous step's frame, and 50 ahead of
      // that each step would slide the view off the green to the edge.
      if (m_uFlags & kFlag_Track) {
        cx = m_vTarget.x;
        cy = m_vTarget.y;
      } else {
        cx = m_vAnchor.x;
        cy = m_vAnchor.y;
      }
      if (bPlob) cx += facing == 1 ? kPuttAhead : -kPuttAhead;
      w = h = kNoExtent;
      break;
    case kStage_Replay:
      // Set before followBall, which overwrites it only when it finds something to follow;
      // otherwise the view holds this point.
      m_vLastBall.x = (m_uFlags & kFlag_Track) ? m_vTarget.x : m_vDesired.x;
      m_vLastBall.y = (m_uFlags & kFlag_Track) ? m_vTarget.y : m_vDesired.y;
      followBall();
      break;
    // Reached in the start stage. Outside follow mode no box is built, and the view stays on the
    // last desired point.
    default: {
      float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
      bool bBox = false;
      if (m_uMode == kMode_Follow) {
        uint32_t count = 0;
        Trackable** ppObjects =
            ActivityMan::c_pTheInstance ? ActivityMan::c_pTheInstance->GetTrackableObjects(3, count) : nullptr;
        if (ppObjects && count > 0 && ppObjects[0]) {
          const XVector3& q = ppObjects[0]->m_Position;
          minX = q.x - m, maxX = q.x + m, minY = q.y - m, maxY = q.y + m;
          bBox = true;
        }
        // The target joins the box only if both its coordinates are more than 0.001 away from
        // zero. With m = 50, a ball at (100, 100) and a target at (300, 100) give a box 300 wide
        // and 100 high around (200, 100).
        if ((m_uFlags & kFlag_Track) && std::fabs(m_vTarget.x) > 0.001f && std::fabs(m_vTarget.y) > 0.001f) {
          if (!bBox) {
            minX = maxX = m_vTarget.x;
            minY = maxY = m_vTarget.y;
          }
          minX = std::min(minX, m_vTarget.x - m), maxX = std::max(maxX, m_vTarget.x + m);
          minY = std::min(minY, m_vTarget.y - m), maxY = std::max(maxY, m_vTarget.y + m);
          bBox = true;
        }
      }
      if (bBox) {
        cx = (minX + maxX) * 0.5f;
        cy = (minY + maxY) * 0.5f;
        w = maxX - minX;
        h = maxY - minY;
      }
      break;
    }
  }
  const float bw = 2.0f * m_fBoundsHalfWidth, bh = 2.0f * m_fBoundsHalfHeight;
  // fw and fh act as the width and height seen per unit of distance. With bounds of 1300 by 1200,
  // fw = 1, fh = 0.5 and w = h = 200, fit is 400 and zmax 1300. A zoom distance of 600 is then
  // used as it is, and the margins become 350 and 450.
  const float fit = std::max(w / fw, h / fh);
  const float zmax = std::min(bw / fw, bh / fh);
  const float z = std::min(std::max(fit, m_fZoomDistance), zmax);
  // A replay covers a tenth of the change in distance per step, live play nearly all of it.
  const float zBlend = IsReplayPlaying() ? 0.1f * z + 0.9f * m_vDesired.z : 0.99f * z + 0.01f * m_vDesired.z;
  m_fMarginX = m_fGolfMarginX = std::max(0.0f, (bw - fw * z) * 0.5f);
  m_fMarginY = m_fGolfMarginY = std::max(0.0f, (bh - fh * z) * 0.5f);
  cx = RuvaClamp(cx, m_fBoundsCentreX - m_fMarginX, m_fBoundsCentreX + m_fMarginX);
  cy = RuvaClamp(cy, m_fBoundsCentreY - m_fMarginY, m_fBoundsCentreY + m_fMarginY);
  // Stored without the scroll offset. Stages that start from the desired point would otherwise add
  // the offset again every step.
  m_vDesired = XVector3{cx, cy, zBlend};
  // Clamped a second time, because the offset can push a point that was inside the bounds past the
  // edge.
  const XVector3 goal{RuvaClamp(cx + m_vOffset.x, m_fBoundsCentreX - m_fMarginX, m_fBoundsCentreX + m_fMarginX),
                      RuvaClamp(cy + m_vOffset.y, m_fBoundsCentreY - m_fMarginY, m_fBoundsCentreY + m_fMarginY),
                      zBlend};
  XVector3 n = goal;
  // The intro takes the goal at once; the other stages blend from the engine camera's present
  // position.
  if (m_uStage != kStage_LevelIntro)
    n = XVector3{f * goal.x + (1.0f - f) * p.x, f * goal.y + (1.0f - f) * p.y, f * goal.z + (1.0f - f) * p.z};
  PlaceEngineCamera(n);
  if (m_uStage == kStage_Aim || m_uStage == kStage_BallFlying || m_uStage == kStage_Putting) UpdateZoom(time);
  return 16;
}

// Works in the intro alone, and uses m_vIntroPoint and m_fGraphicalZoom in place of the desired
// point and the player's zoom.
int32_t RuvaCamera::GraphicUpdate(uint32_t) {
  if (m_uStage != kStage_LevelIntro) return 0;
  float fw = 1.0f, fh = 1.0f;
  if (!GetFrustumExtents(fw, fh)) return 0;
  m_fSmoothing = std::max(m_fSmoothing - 0.01f, 0.09f);
  const float m = GameOptions::GetOverView();
  const float bw = 2.0f * m_fBoundsHalfWidth, bh = 2.0f * m_fBoundsHalfHeight;
  const float zmax = std::min(bw / fw, bh / fh);
  const float z = std::min(std::max(std::max(2.0f * m / fw, 2.0f * m / fh), m_fGraphicalZoom), zmax);
  // Only the golf margins are written; m_fMarginX and m_fMarginY keep the values from LogicUpdate.
  m_fGolfMarginX = std::max(0.0f, (bw - fw * z) * 0.5f);
  m_fGolfMarginY = std::max(0.0f, (bh - fh * z) * 0.5f);
  PlaceEngineCamera(
      XVector3{RuvaClamp(m_vIntroPoint.x, m_fBoundsCentreX - m_fGolfMarginX, m_fBoundsCentreX + m_fGolfMarginX),
               RuvaClamp(m_vIntroPoint.y, m_fBoundsCentreY - m_fGolfMarginY, m_fBoundsCentreY + m_fGolfMarginY), z});
  return 0;
}
