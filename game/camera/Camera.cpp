/*
 * Frames the play area. ProcessInput turns the pad into a zoom level and a scroll offset; each
 * LogicUpdate then builds a box round what must be seen, derives from it a centre and a distance,
 * adds the offset and moves the engine camera part of the way there within the landscape's bounds.
 * The wanted position, the offset and the margins are the state these two share. InitScene must
 * attach an engine camera before anything is placed; until then LogicUpdate only tracks zoom.
 * Snapshots carry the framing state.
 */
#include "camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/IXCamera.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "golf/api/IWeapons.h"
#include "hud/api/IHud.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "landscape/RandomLandscape.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "shell/api/IApplication.h"
#include "sound/BaseSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/Trackable.h"
#include "turns/api/ITurns.h"
#include "tutorials/api/ITutorials.h"

ZYM_DEFINE_CLASS_FULL(Camera, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5E3A0C71, 0x2B94,
                      0x4D1F, 0x9A6E, 0x71C2D8F0B345);
ZYM_INTERFACE_MAP(Camera, ZYM_INTERFACE(IXSerializable));

// While set, LogicUpdate uses level 2's distance in place of the chosen zoom; the fit to the box
// and the limit of the bounds still apply.
bool Camera::g_bCameraZoomHack = false;

namespace {
// Sound bank "Misc" and its "Zoom_In" and "Zoom_Out" sounds.
constexpr uint32_t kSoundBankMisc = 16;
constexpr uint32_t kSoundZoomIn = 54;
constexpr uint32_t kSoundZoomOut = 53;
// An empty box starts inside out, so the first point added replaces all four sides, and a minimum
// above its maximum later tells that nothing was added.
constexpr float kEmptyMin = 9999999.0f;
constexpr float kEmptyMax = -9999999.0f;
constexpr float kHudWidth = 480.0f;
constexpr float kHudHeight = 272.0f;
// World units per unit of stick axis: an axis value of 100 scrolls 4 units per call.
constexpr float kScrollPerUnit = 0.04f;
// Going from the slowest to the fastest following takes 31 updates, as 0.31 / 0.01008 is about
// 30.8.
constexpr float kSmoothingStep = 0.01008f;
constexpr float kSmoothingMin = 0.09f;
constexpr float kSmoothingMax = 0.4f;

float CamClamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Grows the box to hold a square of half side m round the point, so what is followed keeps a
// border round it.
void CamExtend(float& minX, float& minY, float& maxX, float& maxY, float x, float y, float m) {
  minX = std::min(minX, x - m);
  maxX = std::max(maxX, x + m);
  minY = std::min(minY, y - m);
  maxY = std::max(maxY, y + m);
}
}  // namespace

Camera::Camera() {
  // The camera is presentation: replays save it, networked peers' compared
  // snapshots leave it out.
  SetSnapshotMask(GetSnapshotMask() & (uint8_t)~kSnapshotKind2);
  m_Pad.Clear();
}

Camera::~Camera() {
  m_pZoomOutSound = nullptr;
  m_pZoomInSound = nullptr;
  m_pCamera = nullptr;
}

// A level past the last one gets the last one's distance.
float Camera::LevelDistance(uint32_t level) { return GameOptions::GetCameraZoom(std::min(level, kNumZoomLevels - 1)); }

void Camera::Initialize() {
  m_fShake = 0.0f;
  m_uZoomLevel = 0;
  m_fZoomDistance = LevelDistance(0);
  m_uMode = kMode_Static;
  m_vOffset = XVector3{0.0f, 0.0f, 0.0f};
  m_vTarget = XVector3{0.0f, 0.0f, 0.0f};
  m_vDesired = XVector3{0.0f, 1.0f, 0.0f};
  m_uFlags = 0;
  m_bSnap = 0;
  m_pZoomInSound = BaseSound::Create(kSoundZoomIn, kSoundBankMisc, false, this);
  m_pZoomOutSound = BaseSound::Create(kSoundZoomOut, kSoundBankMisc, false, this);
  m_fSmoothing = kSmoothingMin;
  // With -1 LogicUpdate follows all the trackables it is given; an id limits it to that one.
  m_nTrackedId = -1;
  // Must come after the wanted position is set above: it replaces x and y by the centre of the
  // bounds.
  SetBoundsToLandscape();
  m_uAllowedScroll = kScrollAll;
}

void Camera::CleanUp() {}
int32_t Camera::GraphicUpdate(uint32_t) { return 0; }
int32_t Camera::GetUpdateType() { return 6; }
void Camera::CustomSnapshot() {}
void Camera::CustomRestore() {}

// Sets the distance only. m_uZoomLevel catches up in the next UpdateZoom, which picks the level
// nearest to it.
void Camera::SetZoomLevelIndex(uint32_t level) { m_fZoomDistance = LevelDistance(level); }

// Blends from the nearest (0) to the farthest (1) distance: with 100 and 300, 0.25 gives 150. A
// value outside that range is brought back by the next UpdateZoom.
void Camera::SetZoomLevelPercent(float p) { m_fZoomDistance = (1.0f - p) * LevelDistance(0) + p * LevelDistance(2); }

void Camera::SetGraphicalZoomLevelPercent(float p) {
  m_fGraphicalZoom = (1.0f - p) * LevelDistance(0) + p * LevelDistance(2);
}

// Choosing the current mode again does nothing, so it does not recentre. Moving the wanted
// position is enough for the centred mode, because LogicUpdate frames that position when it has
// nothing to follow.
void Camera::SetCameraMode(uint32_t mode) {
  if (mode == m_uMode) return;
  m_uMode = mode;
  if (mode == kMode_StaticCentred) {
    m_vDesired.x = m_fBoundsCentreX;
    m_vDesired.y = m_fBoundsCentreY;
  }
}

// Keeps the offset while the stick is pushed, so the view does not jump away under a player who is
// scrolling.
void Camera::ResetOffset() {
  if (m_Pad.m_Axes[0] == 0 && m_Pad.m_Axes[1] == 0) m_vOffset = XVector3{0.0f, 0.0f, 0.0f};
}

void Camera::StopTracking() {
  if (!(m_uFlags & kFlag_Track)) return;
  m_uFlags &= ~kFlag_Track;
  ResetOffset();
}

// Shakes add up to a ceiling; LogicUpdate wears them off.
void Camera::ApplyShake(float amount) { m_fShake = std::min(m_fShake + amount, kMaxShake); }

// Allows scrolling only towards the screen edge the point is near. At x 50, y 136 that is left
// alone; x from 105 to 375 with y from 60 to 212 allows none. Low y is the bottom.
void Camera::SetAllowCameraScroll(const XVector3& p) {
  uint32_t allowed = 0;
  if (p.x < 105.0f)
    allowed = kScrollLeft;
  else if (p.x > kHudWidth - 105.0f)
    allowed = kScrollRight;
  if (p.y < 60.0f)
    allowed |= kScrollDown;
  else if (p.y > kHudHeight - 60.0f)
    allowed |= kScrollUp;
  m_uAllowedScroll = allowed;
}

XVector3 Camera::GetCurrentPosition() const {
  return m_pCamera ? m_pCamera->GetPosition() : XVector3{0.0f, 0.0f, 0.0f};
}

// The look-at point moves with the camera, one unit along negative z, so the view direction stays
// fixed. Does nothing before InitScene, since the bounds may be set earlier.
void Camera::PlaceEngineCamera(const XVector3& position) {
  if (!m_pCamera) return;
  m_pCamera->SetPosition(position);
  m_pCamera->SetLookAt(XVector3{position.x, position.y, position.z - 1.0f});
}

// A null camera is logged and leaves an already attached one in place. The up vector is set here
// alone; PlaceEngineCamera relies on it.
void Camera::InitScene(IXCamera* pCamera) {
  if (!pCamera) {
    g_PlobsVAZ_LogContext.Error().PrintF("Camera: no engine camera to attach\n");
    return;
  }
  m_pCamera = pCamera;
  m_pCamera->SetPosition(m_vDesired);
  m_pCamera->SetLookAt(XVector3{m_vDesired.x, m_vDesired.y, m_vDesired.z - 1.0f});
  m_pCamera->SetViewUp(XVector3{0.0f, 1.0f, 0.0f});
}

bool Camera::GetFrustumExtents(float& fw, float& fh) const {
  if (!m_pCamera) return false;
  const XFrustum& f = m_pCamera->GetFrustum();
  // The view's width and height at unit distance, whichever way round the
  // frustum's sides are given: the engine maps Top to the lower edge of
  // normalised y, and the game's own frustum has Top = -Bottom below 0,
  // which as top - bottom would give no height at all and keep the camera
  // where it is for the whole game.
  fw = std::fabs(f.Right - f.Left);
  fh = std::fabs(f.Top - f.Bottom);
  // Callers divide by both extents, so a flat frustum counts as a failure just like a missing
  // camera.
  return fw > 0.0f && fh > 0.0f;
}

bool Camera::GetViewRectangle(float& cx, float& cy, float& halfWidth, float& halfHeight) const {
  float fw = 0.0f, fh = 0.0f;
  if (GetFrustumExtents(fw, fh)) {
    const XVector3 p = m_pCamera->GetPosition();
    const float z = std::fabs(p.z);
    cx = p.x;
    cy = p.y;
    // Extents at unit distance grow with the distance: a width of 1.2 seen from 200 away covers
    // 240 units, half of it 120.
    halfWidth = fw * z * 0.5f;
    halfHeight = fh * z * 0.5f;
    return true;
  }
  // Without a usable engine camera the whole bounds stand in for the view.
  if (m_fBoundsHalfWidth <= 0.0f && m_fBoundsHalfHeight <= 0.0f) return false;
  cx = m_fBoundsCentreX;
  cy = m_fBoundsCentreY;
  halfWidth = m_fBoundsHalfWidth;
  halfHeight = m_fBoundsHalfHeight;
  return true;
}

void Camera::SetBoundsToLandscape() {
  float w = 0.0f, h = 0.0f;
  if (LandscapeService* pMan = LandscapeService::Running()) {
    w = pMan->GetLandscape()->GetWorldWidth();
    h = pMan->GetLandscape()->GetWorldHeight();
  }
  m_fBoundsHalfWidth = w * 0.5f;
  // The bounds reach 60 below the world's zero and 40 above twice its height. With h 400 the half
  // height is 450 and the centre 390, which spans -60 to 840.
  m_fBoundsHalfHeight = (2.0f * h + 100.0f) * 0.5f;
  m_fBoundsCentreX = w * 0.5f;
  m_fBoundsCentreY = m_fBoundsHalfHeight - 60.0f;
  m_vDesired.x = m_fBoundsCentreX;
  m_vDesired.y = m_fBoundsCentreY;
  m_vOffset = XVector3{0.0f, 0.0f, 0.0f};
  // The margins say how far the view's centre may stray from the bounds' centre; at zero it is
  // pinned there until LogicUpdate works them out for the current distance.
  m_fMarginX = m_fMarginY = 0.0f;
  PlaceEngineCamera(m_vDesired);
}

// A tap is a release no later than kTapTime after the press time; UpdateZoom takes over for
// buttons held longer. Zoom in is tested first and ends the call, so one call steps one level at
// most.
bool Camera::ApplyZoomTaps(uint32_t time, bool bAllowed) {
  if ((m_Pad.m_uReleased & kPad_ZoomIn) && m_uZoomInPressTime + kTapTime >= time) {
    if (m_uZoomLevel > 0 && bAllowed) {
      --m_uZoomLevel;
      if (m_pZoomInSound) m_pZoomInSound->Play(false);
    }
    // Done even when the step was refused or the level is already the last: the tap then drops any
    // in-between distance left by holding the button.
    m_fZoomDistance = LevelDistance(m_uZoomLevel);
    return true;
  }
  if ((m_Pad.m_uReleased & kPad_ZoomOut) && m_uZoomOutPressTime + kTapTime >= time) {
    if (m_uZoomLevel < kNumZoomLevels - 1 && bAllowed) {
      ++m_uZoomLevel;
      if (m_pZoomOutSound) m_pZoomOutSound->Play(false);
    }
    m_fZoomDistance = LevelDistance(m_uZoomLevel);
    return true;
  }
  return false;
}

void Camera::ScrollBy(float sx, float sy) {
  float x = m_vDesired.x + m_vOffset.x + kScrollPerUnit * sx;
  // The stick's vertical axis runs against the world's: a positive sy lowers the view.
  float y = m_vDesired.y + m_vOffset.y - kScrollPerUnit * sy;
  if (sx > 0.0f) {
    x = std::max(x, m_fBoundsCentreX - m_fMarginX);
    m_uFlags |= kFlag_Scrolled;
  } else if (sx < 0.0f) {
    x = std::min(x, m_fBoundsCentreX + m_fMarginX);
    m_uFlags |= kFlag_Scrolled;
  }
  if (sy > 0.0f) {
    y = std::max(y, m_fBoundsCentreY - m_fMarginY);
    m_uFlags |= kFlag_Scrolled;
  } else if (sy < 0.0f) {
    y = std::min(y, m_fBoundsCentreY + m_fMarginY);
    m_uFlags |= kFlag_Scrolled;
  }
  // Kept relative to the wanted position, so the scroll travels along when the followed objects
  // move.
  m_vOffset.x = x - m_vDesired.x;
  m_vOffset.y = y - m_vDesired.y;
}

void Camera::ProcessInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) {
  if (g_Turns->IsCameraInputBlocked()) return;
  m_Pad.GetPhysicalInput(inputFlags, playerId, nullptr);
  // Has to run between reading the pad and using it, or input the tutorial masks would still zoom
  // and scroll.
  g_Tutorials->MaskTutorialInput(m_Pad);
  if (CommonGameData::c_pTheInstance && CommonGameData::GetLogicType() == CommonGameData::kLogicType_Golf) {
    const uint32_t state = g_Turns->GetTurnState();
    // In these turn states the level is chosen afresh on every call, so a tap's step lasts only
    // until the next one.
    if (state == 4 || state == 7 || state == 9) {
      m_uZoomLevel = 2;
      XVector3 position;
      uint32_t facing = 0;
      uint32_t kind = 0;
      // Without a current creature or a surface under it the far level 2 stands, even with club 3.
      if (g_Creatures->GetCurrentPlobFacing(position, facing) &&
          CollisionsService::Instance().GetSurfaceKindAt(position, kind)) {
        if (kind == CollisionMan::kGreen || g_Weapons->GetCurrentClub() == 3) m_uZoomLevel = 0;
      }
      m_fZoomDistance = LevelDistance(m_uZoomLevel);
    }
  }
  ApplyZoomTaps(time, RandomLandscape::AllowsZoomTaps());
  ScrollBy((float)m_Pad.m_Axes[0], (float)m_Pad.m_Axes[1]);
}

void Camera::UpdateZoom(uint32_t time) {
  if ((m_Pad.m_uHeld & kPad_ZoomIn) && time > m_uZoomInPressTime + kTapTime)
    m_fZoomDistance -= 5.0f;
  else if ((m_Pad.m_uHeld & kPad_ZoomOut) && time > m_uZoomOutPressTime + kTapTime)
    m_fZoomDistance += 5.0f;
  // Level 0 must be the shortest distance and level 2 the longest for this range to hold.
  m_fZoomDistance = CamClamp(m_fZoomDistance, LevelDistance(0), LevelDistance(2));
  uint32_t best = 0;
  float bestGap = std::fabs(m_fZoomDistance - LevelDistance(0));
  for (uint32_t level = 1; level < kNumZoomLevels; ++level) {
    const float gap = std::fabs(m_fZoomDistance - LevelDistance(level));
    // A tie keeps the lower level: with 100, 200 and 300, a distance of 150 gives level 0. The
    // next tap thus steps from about what the player sees.
    if (gap < bestGap) {
      best = level;
      bestGap = gap;
    }
  }
  m_uZoomLevel = best;
}

// Works in a fixed order: box, following speed, distance, margins, wanted position, then the
// smoothed and shaken one. Each step uses the results before it, and the margins in particular
// depend on the final distance.
int32_t Camera::LogicUpdate(uint32_t time) {
  const float m = GameOptions::GetOverView();
  float minX = kEmptyMin, minY = kEmptyMin, maxX = kEmptyMax, maxY = kEmptyMax;
  bool bIntro = false;
  uint32_t introState = 0;
  if (g_Hud->IsIntroSequenceInProgress(introState)) {
    // Late in the intro each update jumps straight to the wanted position instead of gliding.
    if (introState > 12) m_bSnap = 1;
    bIntro = true;
  }
  if (!bIntro && m_uMode == kMode_Follow) {
    if (ActivityMan* pActivities = ActivityMan::c_pTheInstance) {
      uint32_t count = 0;
      Trackable** ppObjects = pActivities->GetTrackableObjects(3, count);
      for (uint32_t i = 0; ppObjects && i < count; ++i) {
        const Trackable* p = ppObjects[i];
        if (!p) continue;
        const XVector3& pos = p->m_Position;
        // An object exactly at the origin is left out; counting it would stretch the box to the
        // world's corner.
        if (pos.x == 0.0f && pos.y == 0.0f && pos.z == 0.0f) continue;
        if (m_nTrackedId != -1 && (int32_t)p->GetID() != m_nTrackedId) continue;
        CamExtend(minX, minY, maxX, maxY, pos.x, pos.y, m);
      }
    }
    // Initialize leaves the target at zero, so a target with either coordinate within 0.001 of
    // zero counts as none.
    if ((m_uFlags & kFlag_Track) && std::fabs(m_vTarget.x) > 0.001f && std::fabs(m_vTarget.y) > 0.001f)
      CamExtend(minX, minY, maxX, maxY, m_vTarget.x, m_vTarget.y, m);
    XVector3 plob;
    uint32_t facing = 0;
    if (g_Creatures->GetCurrentPlobFacing(plob, facing) && CollisionsService::Instance().IsRunning() &&
        LandscapeService::Instance().IsRunning() && CommonGameData::c_pTheInstance) {
      uint32_t kind = 0;
      const bool bSurface = CollisionsService::Instance().GetSurfaceKindAt(plob, kind);
      const uint32_t hole = CommonGameData::GetCurrentHole();
      const auto* pCourse = CommonGameData::c_pTheInstance->GetCourseInfo(CommonGameData::GetCurrentCourse());
      if (bSurface && kind == CollisionMan::kGreen && pCourse && hole < RuvaCourseCatalogue::kNumHoleSlots) {
        const BaseLandscape& land = *LandscapeService::Instance().GetLandscape();
        const float tx = (float)pCourse->m_TargetX[hole] * land.GetWorldUnitsPerPixelAcross();
        // Image rows count downwards and world y upwards, hence the subtraction from the image
        // height.
        const float ty =
            (float)(land.GetImageHeight() - (int32_t)pCourse->m_TargetY[hole]) * land.GetWorldUnitsPerPixelDown();
        const float d = std::fabs(tx - plob.x);
        float x = tx;
        const bool bRightOfTarget = plob.x > tx;
        // Frames a point on the target's side, 80 to 130 units across from the creature. With the
        // creature at 500, a target at 460 gives 420 and one at 300 gives 370, so the view neither
        // closes in too far nor opens too wide.
        if (d < 80.0f) x = bRightOfTarget ? plob.x - 80.0f : plob.x + 80.0f;
        if (d > 130.0f) x = bRightOfTarget ? plob.x - 130.0f : plob.x + 130.0f;
        CamExtend(minX, minY, maxX, maxY, x, ty, m);
      }
    }
  }
  // Nothing to follow on this axis: frame the last wanted position, so the camera stays where it
  // is.
  if (minX > maxX) {
    minX = m_vDesired.x - m;
    maxX = m_vDesired.x + m;
  }
  if (minY > maxY) {
    minY = m_vDesired.y - m;
    maxY = m_vDesired.y + m;
  }
  // Follow gently while both corners of the box are visible, and faster with each update in which
  // one is not.
  const bool bOnScreen =
      g_App->IsOnScreen(XVector3{minX, minY, 0.0f}, false) && g_App->IsOnScreen(XVector3{maxX, maxY, 0.0f}, false);
  m_fSmoothing = bOnScreen ? std::max(m_fSmoothing - kSmoothingStep, kSmoothingMin)
                           : std::min(m_fSmoothing + kSmoothingStep, kSmoothingMax);
  float fw = 1.0f, fh = 1.0f;
  // Past this point both extents are above zero and m_pCamera is set, which the divisions and
  // GetPosition below rely on.
  if (!GetFrustumExtents(fw, fh)) {
    UpdateZoom(time);
    return 16;
  }
  const float bw = 2.0f * m_fBoundsHalfWidth, bh = 2.0f * m_fBoundsHalfHeight;
  // The distance at which the box just fits both ways: 240 by 90 with extents 1.2 and 0.6 needs
  // 200 and 150, so 200.
  m_fFitDistance = std::max((maxX - minX) / fw, (maxY - minY) / fh);
  float z = std::max(m_fFitDistance, m_fZoomDistance);
  if (g_bCameraZoomHack) z = std::max(m_fFitDistance, LevelDistance(2));
  // From here the view just fills the bounds in one direction. This limit beats the fit, so a box
  // too large for it is cropped rather than the outside shown.
  const float zmax = std::min(bw / fw, bh / fh);
  z = std::min(z, zmax);
  // What is left on each side of the view: bounds 1000 wide, seen at 1.2 from 200 away, leave
  // (1000 - 240) / 2 = 380.
  m_fMarginX = std::max(0.0f, (bw - fw * z) * 0.5f);
  m_fMarginY = std::max(0.0f, (bh - fh * z) * 0.5f);
  float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
  if (!bIntro) {
    cx = CamClamp(cx, m_fBoundsCentreX - m_fMarginX, m_fBoundsCentreX + m_fMarginX);
    cy = CamClamp(cy, m_fBoundsCentreY - m_fMarginY, m_fBoundsCentreY + m_fMarginY);
  }
  // Stored without the offset, because the next update may build its box from it and would
  // otherwise add the scroll again and again.
  m_vDesired = XVector3{cx, cy, z};
  XVector3 g{CamClamp(cx + m_vOffset.x, m_fBoundsCentreX - m_fMarginX, m_fBoundsCentreX + m_fMarginX),
             CamClamp(cy + m_vOffset.y, m_fBoundsCentreY - m_fMarginY, m_fBoundsCentreY + m_fMarginY), z};
  const XVector3 p = m_pCamera->GetPosition();
  XVector3 n;
  if (m_bSnap) {
    m_bSnap = 0;
    n = g;
  } else {
    const float f = m_fSmoothing;
    // Covers a fixed share of the remaining gap: at 0.09 the camera moves 9 of 100 units, then
    // 8.19.
    n = XVector3{f * g.x + (1.0f - f) * p.x, f * g.y + (1.0f - f) * p.y, f * g.z + (1.0f - f) * p.z};
  }
  if (m_fShake > 0.0f) {
    // The swing shrinks with distance: a shake of 10 moves up to 10 units at z 250 and 5 at 500.
    const float a = m_fShake * 250.0f / z;
    const float r1 = XApp::SSRGraphicalRandFloat();
    const float r2 = XApp::SSRGraphicalRandFloat();
    n.x += (2.0f * r1 - 1.0f) * a;
    n.y += (2.0f * r2 - 1.0f) * a;
    // Ten less 25 steps of 0.4 leaves a rounding residue in floats; a
    // residue below a thousandth counts as calm so that a full shake ends
    // after 25 steps.
    m_fShake = m_fShake - 0.4f;
    if (m_fShake < 0.001f) m_fShake = 0.0f;
  }
  n.z = std::min(n.z, zmax);
  // The smoothed distance differs from z and the shake has moved the centre, so the margins are
  // worked out again; the earlier ones could let the view cross the bounds.
  const float mx = std::max(0.0f, (bw - fw * n.z) * 0.5f);
  const float my = std::max(0.0f, (bh - fh * n.z) * 0.5f);
  n.x = CamClamp(n.x, m_fBoundsCentreX - mx, m_fBoundsCentreX + mx);
  n.y = CamClamp(n.y, m_fBoundsCentreY - my, m_fBoundsCentreY + my);
  PlaceEngineCamera(n);
  // Runs after placing, so a held zoom button shows in the next update.
  UpdateZoom(time);
  return 16;
}

// Writes 27 values, then the base's record. RestoreFrom reads them in the same order, so a change
// here needs the same change there and in kRecordSize. Smoothing, shake, snap and bounds are not
// recorded and keep their current values on a restore.
uint32_t Camera::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uLogicTime);
  for (const XVector3* v : {&m_vTarget, &m_vDesired, &m_vAnchor}) {
    n += out.PutFloat(v->x);
    n += out.PutFloat(v->y);
    n += out.PutFloat(v->z);
  }
  // Three zero words hold their place in the record; RestoreFrom reads and drops them.
  for (int i = 0; i < 3; ++i) n += out.PutU32(0);
  n += out.PutFloat(m_vOffset.x);
  n += out.PutFloat(m_vOffset.y);
  n += out.PutFloat(m_vOffset.z);
  n += out.PutFloat(m_fMarginX);
  n += out.PutFloat(m_fMarginY);
  n += out.PutU32(m_uChosenZoomLevel);
  n += out.PutU32(m_uZoomLevel);
  n += out.PutU32(m_uMode);
  n += out.PutFloat(m_fFitDistance);
  n += out.PutU32(m_uZoomInPressTime);
  n += out.PutU32(m_uZoomOutPressTime);
  n += out.PutFloat(m_fZoomDistance);
  n += out.PutS32(m_nTrackedId);
  n += out.PutU32(m_uFlags);
  return n + TaskObject::SnapshotTo(out);
}

// Reads everything into locals and checks it before touching a member, so a bad record leaves the
// camera as it was. When the reader is not applying, the record is only checked.
uint32_t Camera::RestoreFrom(SnapshotReader& in) {
  uint32_t logicTime = 0, reserved = 0, chosen = 0, level = 0, mode = 0, zoomInTime = 0, zoomOutTime = 0, flags = 0;
  int32_t tracked = 0;
  float fl[17] = {};
  // Floats in record order: target, desired, anchor, offset, margins.
  uint32_t n = in.GetU32(logicTime);
  for (int i = 0; i < 9; ++i) n += in.GetFloat(fl[i]);
  for (int i = 0; i < 3; ++i) n += in.GetU32(reserved);
  for (int i = 9; i < 14; ++i) n += in.GetFloat(fl[i]);
  n += in.GetU32(chosen);
  n += in.GetU32(level);
  n += in.GetU32(mode);
  n += in.GetFloat(fl[14]);
  n += in.GetU32(zoomInTime);
  n += in.GetU32(zoomOutTime);
  n += in.GetFloat(fl[15]);
  n += in.GetS32(tracked);
  n += in.GetU32(flags);
  bool bBad = chosen >= kNumZoomLevels || level >= kNumZoomLevels || mode > kMode_StaticCentred || tracked < -1 ||
              tracked >= (int32_t)Trackable::kMaxTrackables;
  // A NaN would pass through CamClamp's comparisons unchanged and stay in the camera's position
  // from then on.
  for (int i = 0; i < 16; ++i) bBad = bBad || !std::isfinite(fl[i]);
  // A reader that has already failed is not reported again as a range error.
  if (bBad && !in.IsFailed()) {
    g_PlobsVAZ_LogContext.Error().PrintF("Camera: snapshot record out of range (level %u, mode %u, tracked %d)\n",
                                         (unsigned)level, (unsigned)mode, (int)tracked);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_uLogicTime = logicTime;
    m_vTarget = XVector3{fl[0], fl[1], fl[2]};
    m_vDesired = XVector3{fl[3], fl[4], fl[5]};
    m_vAnchor = XVector3{fl[6], fl[7], fl[8]};
    m_vOffset = XVector3{fl[9], fl[10], fl[11]};
    m_fMarginX = fl[12];
    m_fMarginY = fl[13];
    m_uChosenZoomLevel = chosen;
    m_uZoomLevel = level;
    m_uMode = mode;
    m_fFitDistance = fl[14];
    m_uZoomInPressTime = zoomInTime;
    m_uZoomOutPressTime = zoomOutTime;
    m_fZoomDistance = fl[15];
    m_nTrackedId = tracked;
    m_uFlags = flags;
  }
  return n + TaskObject::RestoreFrom(in);
}

uint32_t Camera::GetDataSize() { return kRecordSize + TaskObject::GetDataSize(); }
