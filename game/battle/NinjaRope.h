// NinjaRope: the rope utility. A line the creature shoots out at its aim,
// that hooks into the land it meets and on which the creature then swings
// as a pendulum, climbing up and down and wrapping the rope around corners
// of the land. The creature manager owns two: the real rope and the phantom
// rope, which the computer player's planner swings on in trials, on its own
// 16 ms clock and without graphics. The creature drives the rope through
// g_NinjaRope (NinjaRopeService); the explosion service cuts it.
//
// Nodes form a stack in m_aNodes: the anchor at index 63, wrap points
// (kinks) below it, the end (the creature's hand) at the lowest used index;
// segment k joins node k + 1 to node k.
//
// Snapshot record (649 bytes, little-endian): state, anchor and end node
// indices, rope, swing and change lengths, two reserved words, the end's
// last move (x, y, z), the 64 nodes (x, y), the 64 side bytes, the swing
// velocity (x, y), the swing angle, the kicked flag (one byte and three
// reserved), the release direction, the phantom clock, the phantom flag
// (one byte and three reserved); then TaskObject's byte. A record whose
// state is not 0 to 2, whose node indices are neither "none" nor below 64
// (or do not form a stack while the rope is in use), whose sides are not 0
// to 2, whose flags are not 0 or 1, whose phantom flag differs from the
// rope's own, or that holds a value that is not a finite number is refused
// (logged, reader failed).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(NinjaRope);

class IXResourceInstance;
class XSpriteSetInstance;
class Plob;

// While true (the default) the rope's values are scaled by the current
// scheme's rope tweaks; while false their base values apply.
extern bool g_bApplyRopeTweaks;

class NinjaRope : public BaseEntity {
  ZYM_CLASS_EX(NinjaRope, XEntityClass);

 public:
  // m_State.
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kFlying = 1;
  static constexpr int32_t kHooked = 2;
  static constexpr int32_t kLastState = kHooked;

  static constexpr uint32_t kNumNodes = 64;
  static constexpr uint32_t kAnchorIndex = 63;
  static constexpr uint32_t kFirstEndIndex = 62;
  static constexpr uint32_t kNoNode = 0xFFFFFFFFu;
  // m_aNodeSide of a kink: the side the rope swung to when it wrapped.
  static constexpr uint8_t kSideNone = 0;
  static constexpr uint8_t kSideOne = 1;
  static constexpr uint8_t kSideTwo = 2;
  static constexpr uint32_t kNumSections = 220;
  static constexpr uint32_t kRecordSize = 648;
  static constexpr uint32_t kDataSize = 649;
  // The shortest last segment and the shortest rope.
  static constexpr float kMinLength = 5.0f;
  // The first patch tweak entry of the rope's values.
  static constexpr uint32_t kFirstTweakEntry = 52;
  // The hook's scene (the weapons') and the sections' scene.
  static constexpr uint8_t kHookScene = 10;
  static constexpr uint8_t kSectionScene = 255;
  // The most sweep steps one wrap test takes.
  static constexpr int32_t kMaxSweepSteps = 4096;

  // The tweakable values.
  enum RopeTweakEnum : uint32_t {
    kTweakKick = 0,
    kTweakShotStep = 1,
    kTweakClimbStep = 2,
    kTweakMaxSpeed = 3,
    kTweakUnused = 4,
    kTweakReleaseRange = 5,
    kTweakGravity = 6,
    kTweakDamping = 7,
    kTweakBounce = 8,
    kTweakMaxLength = 9,
    kNumTweaks = 10
  };

  struct Node {
    float x, y;
  };

  NinjaRope();
  ~NinjaRope() override;

  // ---- Task operations -------------------------------------------------
  // Flies the rope out, hooks it, notices a lost hold and draws it (see the
  // .cpp). Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Everything cleared; the real rope makes its hook and 220 sections.
  void Initialize() override;
  void CleanUp() override {}
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  // Hides the sections and the hook; the next update shows them again.
  void PostRestoreSnapshot() override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- The creature's calls ---------------------------------------------
  // Shoots the rope from the start point in the direction (radians).
  void ResetRope(const XVector3& start, float angle);
  // Lets go: a hooked rope leaves its release direction; idle, nothing
  // drawn.
  void CancelRope();
  // 0 swing left, 1 swing right, 2 lengthen, 3 shorten.
  void HandleInput(uint32_t input);
  // One pendulum step of the hooked rope.
  void CalculateRopePosition();
  // Wraps the rope round land the last segment swept into, or unwraps
  // kinks no longer needed.
  void CheckForLandscapeIntersection();
  // Forces the end point; with bounce the swing bounces back.
  void SetRopeEndPosition(const XVector3& position, bool bBounce);
  // The current creature lets go when the circle touches a segment.
  void CheckForRopeCut(const XVector3& centre, float radius);

  // ---- Queries ------------------------------------------------------------
  void GetRopeAnchorPosition(float& x, float& y) const;
  void GetRopeEndPosition(float& x, float& y) const;
  void GetRopeVelocity(float& x, float& y) const;
  static float GetMaxRopeLength() { return GetRopeTweak(kTweakMaxLength); }
  // A value scaled by the current scheme's patch tweak while
  // g_bApplyRopeTweaks holds.
  static float GetRopeTweak(RopeTweakEnum tweak);
  // The release direction for an angle: a direction in the lower half
  // plane, at most the release range from straight down.
  static float CalculateTarzanAngle(float angle);

  // ---- The phantom rope's trials ------------------------------------------
  void StartPlobRopeTest();
  void UpdatePlobRopeTest();
  void SetPhantom(bool bPhantom) { m_bPhantom = bPhantom; }

  XSpriteSetInstance* GetSections() const { return m_pSections.Get(); }
  IXResourceInstance* GetHook() const { return m_pHook.Get(); }

  int32_t m_State = kIdle;
  uint32_t m_AnchorNode = kNoNode;
  uint32_t m_EndNode = kNoNode;
  float m_RopeLength = 0.0f;
  float m_SwingLength = 0.0f;
  float m_LengthChange = 0.0f;
  uint32_t m_Reserved[2] = {};
  XVector3 m_EndMove{0.0f, 0.0f, 0.0f};
  Node m_aNodes[kNumNodes] = {};
  uint8_t m_aNodeSide[kNumNodes] = {};
  float m_SwingVelocity[2] = {};
  float m_SwingAngle = 0.0f;
  bool m_bKicked = false;
  float m_TarzanAngle = 0.0f;
  uint32_t m_TestTime = 0;
  bool m_bPhantom = false;

 private:
  struct Sweep {
    Node contact;
    Node before;
  };
  bool InUse() const;
  // Traces from the start (plus 1 to n + 1 increments of the move) to the
  // pivot; true at the first trace that meets land.
  bool ScanSectorForLand(const Node& pivot, const Node& start, float moveX, float moveY, Sweep& out) const;
  bool AddKinkNode(const Node& contact);
  void RemoveKinks();
  void FlyOut(Plob* pCurrent);
  void Hook(const Node& origin, const XVector3& hit, Plob* pCurrent);
  void LetGo();
  void HideGraphics();
  void Draw(Plob* pCurrent);
  bool IsRopeState(const Plob* pCurrent) const;

  ZymPtr<XSpriteSetInstance> m_pSections;
  ZymPtr<IXResourceInstance> m_pHook;
};
