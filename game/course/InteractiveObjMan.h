// InteractiveObjMan: the owner of the interactive objects of the golf hole
// being played (general objects, cable cars, teleports, warps, cannons).
// The golf game start makes it under the in-game root; its Initialize reads
// the hole's object placements and the course's object definitions from the
// course catalogue and builds up to 10 objects by class, with their sounds
// from the manager's table, their collision boxes, ground-snapped positions
// and waypoints, then pairs neighbouring teleports of one definition. During
// play it holds the pad the objects read (its action button) and the
// cannons' power-up meter, and answers whether an object is active or
// powering up; a simulated golf ball steps the objects through
// SimulateObjects.
//
// Snapshot record (5 bytes, little-endian): the object count, then the
// task's byte. The objects record themselves as the manager's children.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/InteractiveObj.h"
#include "golf/ClubRecord.h"
#include "input/GamePad.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(InteractiveObjMan);

class InteractiveObjMan : public BaseManager {
  ZYM_CLASS_EX(InteractiveObjMan, XEntityClass);

 public:
  // The course data's object types (ObjType).
  enum eObjType : uint32_t {
    kObj_General = 0,
    kObj_Transport = 1,
    kObj_Teleport = 2,
    kObj_Warp = 3,
    kObj_Cannon = 4,
    kObj_Last = kObj_Cannon
  };
  static constexpr uint32_t kMaxObjects = 10;
  static constexpr uint32_t kDataSize = 5;
  // Every object's capture radius.
  static constexpr float kCaptureRadius = 16.0f;
  // The pad's action button.
  static constexpr uint32_t kActionButton = 0x800;
  // Ground searches of the placements, in landscape rows.
  static constexpr uint32_t kGroundSearchRows = 200;
  // Exit speeds and angles by kind.
  static constexpr float kTransportExitSpeed = 60.0f;
  static constexpr float kTransportExitAngle = 90.0f;
  static constexpr float kTeleportExitSpeed = 75.0f;
  static constexpr float kTeleportExitAngleFlipped = 45.0f;
  static constexpr float kTeleportExitAngle = 135.0f;
  // The power-up club.
  static constexpr float kPowerUpMinPower = 0.3f;
  static constexpr float kPowerUpShotPowerScaler = 1.25f;
  static constexpr float kPowerUpMaxAimAngle = 90.0f;
  static constexpr uint32_t kPowerUpSegments = 32;
  static constexpr float kPowerUpRate = 0.013f;
  static constexpr float kPowerUpAcceleration = 1.0f;
  static constexpr float kPowerUpRoughScaler = 0.6f;

  // One row of the sound table.
  struct SoundEffectLookup {
    const char* m_pName;
    uint32_t m_uBank;
    uint32_t m_uSound;
  };
  static constexpr uint32_t kNumSoundEffects = 39;
  static const SoundEffectLookup ms_SoundEffectLookup[kNumSoundEffects];

  static InteractiveObjMan* c_pTheInstance;

  InteractiveObjMan();
  ~InteractiveObjMan() override;

  // ---- Task operations -------------------------------------------------
  // Builds the hole's objects and sets up the power-up club.
  void Initialize() override;
  void CleanUp() override {}
  // Reads pad 0's virtual input of the player given third into the pad.
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;
  int32_t GetUpdateType() override { return 6; }
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A count above the objects the manager holds fails the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Questions of golf play ----------------------------------------------
  // Whether any object is active; the kind of the first active one in
  // creation order. False without objects.
  bool IsAnObjectActive(InteractiveObj::eInteractiveObjType& type) const;
  bool IsAnObjectActive() const;
  // Whether any object powers up (only cannons can).
  bool IsAnObjectPoweringUp() const;
  // One simulated step of every object, each with its simulating flag set.
  void SimulateObjects(uint32_t now);

  // ---- Tables --------------------------------------------------------------
  // The bank and number of a sound name; both all bits set for a name the
  // table does not hold (the empty name included). A name that is not
  // empty and not in the table gives an error line, once per name.
  static void LookUpSound(const XString& name, uint32_t& bank, uint32_t& sound);
  // The collision box of a definition's resource name (without "Flipped"):
  // half extents and the centre's offset, its x mirrored when flipped.
  static void GetCollisionAttributes(const XString& name, bool bFlipped, float* pHalfWidth, float* pHalfHeight,
                                     XVector3* pOffset);

  // ---- Objects and shared state --------------------------------------------
  uint32_t GetObjectCount() const { return m_uObjectCount; }
  InteractiveObj* GetObject(uint32_t i) const { return i < kMaxObjects ? m_Objects[i].Get() : nullptr; }
  // The created object paired with object i as a teleport, or -1.
  int32_t GetTeleportPartnerIndex(uint32_t i) const { return i < kMaxObjects ? m_TeleportPartner[i] : -1; }
  // The cannons' power-up meter.
  ClubRecord& GetPowerUpClub() { return m_PowerUpClub; }
  const ClubRecord& GetPowerUpClub() const { return m_PowerUpClub; }
  GamePad& GetPad() { return m_Pad; }
  const GamePad& GetPad() const { return m_Pad; }
  // The pad holds the action button.
  bool IsActionHeld() const { return (m_Pad.m_uHeld & kActionButton) != 0; }

 private:
  // One placement of the hole: builds, names, places and sets up its
  // object; false when the placement is skipped.
  bool BuildObject(uint32_t course, uint32_t hole, uint32_t placement);
  // Pairs neighbouring created teleports of one definition.
  void PairTeleports();
  void SetUpPowerUpClub();

  uint32_t m_uObjectCount = 0;
  ZymPtr<InteractiveObj> m_Objects[kMaxObjects];
  // The definition index of each created object, and each object's
  // teleport partner (-1 none).
  uint32_t m_ObjectDefinition[kMaxObjects] = {};
  int32_t m_TeleportPartner[kMaxObjects] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  ClubRecord m_PowerUpClub;
  GamePad m_Pad;
};
