// BaseMesh: one mesh resource instance driven by the game. A task hung under
// its owner: it names a mesh resource, creates and destroys the instance
// through the graphical resource manager, and advances the instance's clips
// itself every 16 ms logic step (the engine only poses clips at the times it
// is given): one current clip advanced by the elapsed clock time times a
// speed, looping or ending, a base pose ("Breathe", else "Base") held under
// it, and the previous clip, whose weight is cleared at the next step. Owners
// place, turn and show the instance through the public instance reference.
//
// Snapshot record (105 bytes, little-endian): mesh state, animation flags,
// current clip, time, speed, length, last update time (4 each), looped and
// clock selector (1 each), the name (64, NUL-padded), two padding bytes that
// the entity never writes (the task allocator's fill), base clip and overall
// scale (4 each), then the task's byte.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/XMeshInstance.h"
#include "tasks/BaseEntity.h"

class XSimpleShader;

ZYM_DECLARE_CLASS(BaseMesh);

class BaseMesh : public BaseEntity {
  ZYM_CLASS_EX(BaseMesh, XEntityClass);

 public:
  // The name field, terminator included.
  static constexpr uint32_t kNameSize = 64;
  // Bytes of the record before the task's byte, and the whole record.
  static constexpr uint32_t kOwnDataSize = 104;
  static constexpr uint32_t kDataSize = 105;
  // Mesh state bits.
  enum : uint32_t { kMeshNamed = 0x1, kMeshCreated = 0x2 };
  // Animation flag bits: the current clip loops; restart the base pose when
  // the current clip is removed; restart the base pose at the next step.
  enum : uint32_t { kAnimLoop = 0x1, kAnimRestoreBase = 0x2, kAnimBaseNext = 0x4 };
  // Clip index values: none; base pose not looked up yet; the mesh has none.
  static constexpr int32_t kNoAnim = -1;
  static constexpr int32_t kBaseUnknown = -1;
  static constexpr int32_t kBaseNone = -2;
  // Scene 255: the scene the resource names.
  static constexpr unsigned char kOwnScene = 255;

  BaseMesh();
  ~BaseMesh() override;

  // Names the resource (at most 63 bytes are kept), with base pose not yet
  // looked up, game clock and scale 1; destroys an existing instance first
  // and suspends the task until CreateMesh.
  void InitialiseMesh(const char* pName);
  void PemblesExtraSpecialSecretInitialiseMesh(const char* pName);
  // Creates the instance in the scene unless it exists, at the origin,
  // unturned, at the overall scale, posed in its base pose; the task then
  // takes logic steps. Without an instance from the resource manager the
  // entity stays without one (suspended) and the name is logged.
  void CreateMesh(unsigned char scene);
  // Releases the instance and stops the current clip; the task is suspended.
  void DestroyMesh();

  // Starts the clip (posed from the next step); nothing without an instance
  // or for -1 or an index beyond the mesh's clips.
  void PlayAnim(uint32_t anim, float speed, bool bLoop, bool bRestoreBase, float startTime, bool bWithBase);
  // Poses the base clip at time 0 with weight 1 when the mesh has one.
  void PlayBaseAnim();
  void StopAnim(bool bPlayBase);
  // With bFreeze the speed becomes 0, holding the clip at the time.
  void SetAnimTime(float time, bool bFreeze);
  // The clip index of the name, or -1 without an instance or such a clip.
  int32_t GetAnimID(const char* pName);
  // The clip's length in seconds (0 without an instance or such a clip).
  float GetAnimLength(uint32_t anim);
  int32_t GetCurrentAnim() const { return m_nCurrentAnim; }
  float GetCurrentAnimLength() const { return m_fCurrentLength; }
  float GetAnimTimeLeft() const { return m_fCurrentLength - m_fAnimTime; }
  float GetAnimTime() const { return m_fAnimTime; }
  float GetAnimSpeed() const { return m_fSpeed; }
  // Changes the playing clip's speed only.
  void SetAnimSpeed(float speed) { m_fSpeed = speed; }
  // For a looping clip: whether it wrapped since the last call (the flag is
  // cleared); false for any other.
  bool HasLooped();
  void SetOverallScale(float scale);
  float GetOverallScale() const { return m_fOverallScale; }
  // The x and y of the named node's placement (z 0), else the instance's
  // position; the origin without an instance.
  XVector3 GetLocatorPosition(const XString& name);
  // The shader of the paper-clip figure (null without an instance).
  XSimpleShader* GetPaperShader();
  void SetPaperShader(XSimpleShader* pShader);

  uint32_t GetMeshState() const { return m_uMeshState; }
  uint32_t GetAnimFlags() const { return m_uAnimFlags; }
  int32_t GetPreviousAnim() const { return m_nPreviousAnim; }
  int32_t GetBaseAnim() const { return m_nBaseAnim; }
  uint32_t GetLastUpdateTime() const { return m_uLastUpdateTime; }
  const char* GetName() const { return m_Name; }

  // Task operations.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void Initialize() override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) override;
  void PreRestoreSnapshot() override;
  // Creates or destroys the instance to match the restored mesh state.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;

  // Clock selector: 0, the game clock (still while paused); non-zero, the
  // task manager's step clock. Owners that animate while paused set it
  // right after CreateMesh.
  uint8_t m_bUseStepClock = 0;
  // The instance; empty while none exists.
  ZymPtr<XMeshInstance> m_pMesh;

 private:
  // The clock value the selector chooses (the given game time for the game
  // clock).
  uint32_t ClockNow(uint32_t gameTime) const;
  void AnimationStep(uint32_t time);
  // Ends the current clip: it becomes the previous one.
  void ClearCurrent();
  // Poses a clip of the instance; clips beyond the mesh's are skipped.
  void Pose(int32_t anim, float time, float weight);
  void ClearWeight(int32_t anim);

  uint32_t m_uMeshState = 0;
  uint32_t m_uAnimFlags = 0;
  int32_t m_nCurrentAnim = kNoAnim;
  float m_fAnimTime = 0.0f;
  float m_fSpeed = 0.0f;
  float m_fCurrentLength = 0.0f;
  uint32_t m_uLastUpdateTime = 0;
  uint8_t m_bLooped = 0;
  char m_Name[kNameSize] = {};
  // Never written by the entity: carried in the record as it lies in memory.
  uint8_t m_Padding[2];
  int32_t m_nBaseAnim = 0;
  float m_fOverallScale = 1.0f;
  int32_t m_nPreviousAnim = kNoAnim;
  uint8_t m_bExistedBeforeRestore = 0;
};
