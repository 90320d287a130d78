// RuvaCamera: the camera of every game. It keeps the game camera's data,
// zoom levels, sounds and snapshot, and frames by the stage of the golf
// shot: the level intro, aiming, the ball in flight, putting and the replay,
// where it closes in on the moments the live shot hit something.
#pragma once

#include <cstdint>

#include "camera/Camera.h"

ZYM_DECLARE_CLASS(RuvaCamera);

class RuvaCamera : public Camera {
  ZYM_CLASS_EX(RuvaCamera, XEntityClass);

 public:
  enum GC_STAGE : uint32_t {
    kStage_Start = 0,
    kStage_LevelIntro = 1,
    kStage_Aim = 2,
    kStage_BallFlying = 3,
    kStage_Putting = 4,
    kStage_Replay = 5
  };
  static constexpr uint32_t kMaxZoomEvents = 31;
  static constexpr uint32_t kZoomEventSlots = 32;
  static constexpr uint32_t kReplayEventLead = 600;
  static constexpr float kMinBoundsDistance = 160.0f;

  struct ZoomEvent {
    uint32_t m_uTime = 0;
    float m_fPercent = 0.0f;
  };

  RuvaCamera();
  ~RuvaCamera() override;

  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void ProcessInput(uint32_t time, uint32_t inputFlags, uint32_t playerId) override;
  void Initialize() override;
  void SetZoomLevelIndex(uint32_t level) override;
  void SetBoundsToLandscape() override;

  // The aim offset in x of a club: 0 driver to 3 putter; no club (4) or
  // any other value gives 0.
  static float AimOffset(uint32_t club);

  void SetStage(uint32_t stage);
  void UpdateStage();
  void SetIntroBegin() { SetStage(kStage_LevelIntro); }
  void SetAimNewPreview();
  void SetBallFlying();
  void SetInteractiveObjectActivated(uint32_t facing, bool bWarp);
  void SetInteractiveObjectDeactivated();
  void SetReplayCamBegin() { SetStage(kStage_Replay); }

  uint32_t GetStage() const { return m_uStage; }
  bool IsBallFlying() const { return m_bBallFlying != 0; }
  uint32_t GetZoomEventCount() const { return m_uEventCount; }
  const ZoomEvent& GetZoomEvent(uint32_t i) const { return m_Events[i < kZoomEventSlots ? i : 0]; }

  XVector3 m_vLastBall{0.0f, 0.0f, 0.0f};
  float m_fReplayZoomPercent = 0.3f;

 private:
  static bool IsReplayPlaying();
  bool IsOnGreen();

  uint32_t m_uStage = kStage_Start;
  uint8_t m_bBallFlying = 0;
  uint8_t m_bObjectActive = 0;
  uint32_t m_uObjectFacing = 0;
  uint8_t m_bObjectIsWarp = 0;
  ZoomEvent m_Events[kZoomEventSlots];
  uint32_t m_uEventCount = 0;
  uint32_t m_uEventIndex = 0;
  uint32_t m_uZoomReturnTime = 0;
};
