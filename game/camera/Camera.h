// Camera: the game-side camera task. It owns the engine's scene camera and
// moves it every 16 ms logic step: it frames a box of points of interest,
// keeps the view inside bounds taken from the landscape, lets the player
// zoom between three distance levels and scroll the view away from the
// framed point, smooths every movement and shakes on demand. The golf
// camera (RuvaCamera) derives from it.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "input/GamePad.h"
#include "tasks/BaseEntity.h"

class BaseSound;
class IXCamera;

ZYM_DECLARE_CLASS(Camera);

class Camera : public BaseEntity {
  ZYM_CLASS_EX(Camera, XEntityClass);

 public:
  enum eMode : uint32_t { kMode_Static = 0, kMode_Follow = 1, kMode_StaticCentred = 2 };
  static constexpr uint32_t kFlag_Track = 0x1;
  static constexpr uint32_t kFlag_Scrolled = 0x4;
  static constexpr uint32_t kPad_ZoomIn = 0x80;
  static constexpr uint32_t kPad_ZoomOut = 0x100;
  static constexpr uint32_t kTapTime = 350;
  static constexpr uint32_t kNumZoomLevels = 3;
  static constexpr float kMaxShake = 10.0f;
  // Bytes of the camera's own snapshot block (the task byte follows).
  static constexpr uint32_t kRecordSize = 108;
  static constexpr uint32_t kScrollLeft = 1, kScrollRight = 2, kScrollDown = 4, kScrollUp = 8, kScrollAll = 15;

  Camera();
  ~Camera() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void ProcessInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) override;
  int32_t GetUpdateType() override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  virtual void SetZoomLevelIndex(uint32_t level);
  virtual void SetBoundsToLandscape();

  // The distance of a zoom level. Levels 3 to 9 (asked for by a set-up
  // screen) read as level 2 instead of past the three-entry table.
  static float LevelDistance(uint32_t level);

  void SetZoomLevelPercent(float p);
  void SetGraphicalZoomLevelPercent(float p);
  void UpdateZoom(uint32_t time);
  void SetCameraMode(uint32_t mode);
  void ResetOffset();
  // A tracking camera stops tracking and is re-centred; one not tracking
  // stays as it is.
  void StopTracking();
  void ApplyShake(float amount);
  void SetAllowCameraScroll(const XVector3& hudPoint);
  XVector3 GetCurrentPosition() const;
  // The part of the world the view shows: its centre and half-sizes at the
  // engine camera's distance; without an engine camera (or with a flat
  // frustum) the bounds the view is kept in. False only when neither is
  // set (no bounds yet).
  bool GetViewRectangle(float& cx, float& cy, float& halfWidth, float& halfHeight) const;
  // Attaches the engine camera (must not be null) and places it at the
  // desired position.
  void InitScene(IXCamera* pCamera);
  IXCamera* GetEngineCamera() const { return m_pCamera.Get(); }
  BaseSound* GetZoomInSound() const { return m_pZoomInSound.Get(); }
  BaseSound* GetZoomOutSound() const { return m_pZoomOutSound.Get(); }

  // ---- What the areas above set on the camera: the turn logic, the golf
  // shots, the battle rounds, the creatures' strokes, the course's objects,
  // the lessons, the level intro and the landscape screen ------------------
  // A camera not tracking starts tracking and is re-centred; one tracking
  // stays as it is.
  void StartTracking() {
    if (m_uFlags & kFlag_Track) return;
    m_uFlags |= kFlag_Track;
    ResetOffset();
  }
  // Tracking switched on or off, the offset kept.
  void SetTracking(bool bOn) {
    if (bOn)
      m_uFlags |= kFlag_Track;
    else
      m_uFlags &= ~kFlag_Track;
  }
  // Follow mode; a camera that was not following is re-centred first.
  void StartFollowing() {
    if (m_uMode != kMode_Follow) ResetOffset();
    m_uMode = kMode_Follow;
  }
  // The point a tracking camera frames.
  void SetTarget(const XVector3& at) { m_vTarget = at; }
  // The point the golf camera frames while aiming or putting untracked.
  void SetAnchor(const XVector3& at) { m_vAnchor = at; }
  // The view's offset from the framed point, as a scroll leaves it.
  void SetOffset(const XVector3& offset) { m_vOffset = offset; }
  // The next update puts the view on its goal at once instead of easing.
  void SnapNextUpdate() { m_bSnap = 1; }
  // The easing factor; each update moves it back within its bounds.
  void SetSmoothing(float smoothing) { m_fSmoothing = smoothing; }
  // Every side may be scrolled to again (SetAllowCameraScroll narrows it).
  void AllowScrollEverywhere() { m_uAllowedScroll = kScrollAll; }
  // The position the view goes to, until the next update computes one.
  void SetDesiredPosition(const XVector3& position) { m_vDesired = position; }
  // The zoom level the golf camera goes back to when aiming starts, as if
  // the player had chosen it.
  void SetChosenZoomLevel(uint32_t level) { m_uChosenZoomLevel = level; }
  // The point the level intro's fly-over shows.
  void SetIntroPoint(const XVector3& point) { m_vIntroPoint = point; }

  // The camera's state; the areas above read it and set it through the
  // functions above.
  uint32_t m_uLogicTime = 0;
  XVector3 m_vTarget{0.0f, 0.0f, 0.0f};
  XVector3 m_vDesired{0.0f, 1.0f, 0.0f};
  XVector3 m_vAnchor{0.0f, 0.0f, 0.0f};
  XVector3 m_vOffset{0.0f, 0.0f, 0.0f};
  float m_fMarginX = 0.0f, m_fMarginY = 0.0f;
  uint32_t m_uChosenZoomLevel = 0;
  uint32_t m_uZoomLevel = 0;
  uint32_t m_uMode = kMode_Static;
  float m_fFitDistance = 0.0f;
  uint32_t m_uZoomInPressTime = 0;
  uint32_t m_uZoomOutPressTime = 0;
  float m_fZoomDistance = 0.0f;
  int32_t m_nTrackedId = -1;
  uint32_t m_uFlags = 0;
  float m_fGolfMarginX = 0.0f, m_fGolfMarginY = 0.0f;
  XVector3 m_vIntroPoint{0.0f, 0.0f, 0.0f};
  float m_fGraphicalZoom = 0.0f;
  GamePad m_Pad;
  uint8_t m_bSnap = 0;
  float m_fBoundsCentreX = 0.0f, m_fBoundsCentreY = 0.0f;
  float m_fBoundsHalfWidth = 0.0f, m_fBoundsHalfHeight = 0.0f;
  float m_fSmoothing = 0.09f;
  float m_fShake = 0.0f;
  uint32_t m_uAllowedScroll = kScrollAll;

  // Set by the battle mode's raising water and the firing range: the base
  // step keeps the view at least at the farthest level.
  static bool g_bCameraZoomHack;
  static void SetCameraZoomHack(bool bOn) { g_bCameraZoomHack = bOn; }

 protected:
  // A tap of a zoom button (released within 350 ms of its press) moves the
  // level by one with its sound; bAllowed false keeps the level. Either way
  // a tap resets the distance to the level's. Returns whether a tap was
  // seen.
  bool ApplyZoomTaps(uint32_t time, bool bAllowed);
  // Moves the scroll offset by a stick deflection (0.04 units a unit a
  // step), raising or lowering it to the bounds on the side it moves to.
  void ScrollBy(float sx, float sy);
  // Places the engine camera at the point, looking one unit further in.
  void PlaceEngineCamera(const XVector3& position);
  // Frustum extents fw, fh (the sizes, whichever way round the frustum's
  // sides are); false without an engine camera or with a flat frustum.
  bool GetFrustumExtents(float& fw, float& fh) const;

  ZymPtr<IXCamera> m_pCamera;
  ZymPtr<BaseSound> m_pZoomInSound;
  ZymPtr<BaseSound> m_pZoomOutSound;
};
