// RuvaBackgroundMan: the golf menus' backdrop. One animated mesh that the
// screens exchange (SetBackgroundMesh) and animate with up to six queued
// one-shot transition clips and a looping focus clip that waits for an
// empty queue, placed deeper on wider screens; and a hidden game logo mesh
// that screens show or hide. Lives as long as the front-end manager.
//
// Snapshot record (5 bytes): a 4-byte word standing for the backdrop's name
// (its length; the front end takes no snapshots), the task's byte.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "tasks/BaseManager.h"

class BaseMesh;

ZYM_DECLARE_CLASS(RuvaBackgroundMan);

class RuvaBackgroundMan : public BaseManager {
  ZYM_CLASS_EX(RuvaBackgroundMan, XEntityClass);

 public:
  static constexpr uint32_t kQueueSize = 6;
  static constexpr int32_t kNoClip = -1;
  static constexpr uint32_t kDataSize = 5;

  static RuvaBackgroundMan* c_pTheInstance;

  RuvaBackgroundMan();
  ~RuvaBackgroundMan() override;

  // The backdrop's depth for a screen of the aspect (width / height).
  static float BackdropDepth(float aspect);

  // An empty backdrop mesh and the hidden logo.
  void Initialize() override;
  // Starts the next transition, or the pending focus clip once the queue is
  // empty; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  // Loads another backdrop when the name differs from the current one.
  void SetBackgroundMesh(XString name);
  // Queues a one-shot clip of the backdrop: the playing clip empties the
  // queue, a queued one drops those behind it, a seventh is dropped.
  void PlayTransitionAnim(XString name);
  // A looping clip played once the queue is empty.
  void PlayFocusAnim(XString name);
  void ShowLogo();
  void HideLogo();
  // Places the backdrop for the application's screen shape.
  void PositionBackgroundMesh();
  // Places the backdrop for a screen of the aspect.
  void PositionBackgroundMeshForAspect(float aspect);
  void DestroyBackgroundMesh();
  void CreateLogoMesh();

  const XString& GetBackgroundName() const { return m_Name; }
  BaseMesh* GetBackground() const { return m_pBackground.Get(); }
  BaseMesh* GetLogo() const { return m_pLogo.Get(); }
  int32_t GetQueued(uint32_t i) const { return i < kQueueSize ? m_aQueue[i] : kNoClip; }
  int32_t GetPendingFocus() const { return m_iPendingFocus; }
  bool IsFocusPlaying() const { return m_bFocusPlaying; }

 private:
  bool HasBackdrop() const;
  void ResetQueue();

  XString m_Name;
  ZymPtr<BaseMesh> m_pLogo;
  ZymPtr<BaseMesh> m_pBackground;
  int32_t m_aQueue[kQueueSize] = {kNoClip, kNoClip, kNoClip, kNoClip, kNoClip, kNoClip};
  int32_t m_iPendingFocus = kNoClip;
  bool m_bFocusPlaying = false;
  uint32_t m_uReserved = 0;
};
