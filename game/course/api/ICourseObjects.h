// ICourseObjects: what the creatures ask of the course objects that
// sit above them: the crate manager's crates a creature touches and
// collects, the gravestone a dead creature leaves, and the spectators an
// explosion throws; whether an interactive object holds the ball; and what
// a lightning strike finds: gravestones that bring their creature back and
// sentry guns that change sides.
//
// Reached through g_CourseObjects; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;

class ICourseObjects {
 public:
  // The crate manager's three lists (weapon, utility and health crates)
  // of this many slots each.
  static constexpr uint32_t kNumCrateLists = 3;
  static constexpr uint32_t kCratesPerList = 32;
  // A crate's state flags: present; taken; destroyed.
  static constexpr uint32_t kCratePresent = 0x1;
  static constexpr uint32_t kCrateTaken = 0x4;
  static constexpr uint32_t kCrateDestroyed = 0x8;
  // Crate kinds: weapon, utility, health, and the kind a creature does not
  // pass through.
  static constexpr uint32_t kCrateWeapon = 0;
  static constexpr uint32_t kCrateUtility = 1;
  static constexpr uint32_t kCrateHealth = 2;
  static constexpr uint32_t kCrateSolid = 3;
  // What the creature reads of a crate.
  struct CrateInfo {
    uint32_t m_uStateFlags = 0;
    uint32_t m_uKind = 0;
    uint32_t m_uContents = 0;
    uint32_t m_uAmount = 0;
    uint32_t m_uSlot = 0;
  };

  // Whether a crate manager exists. Unregistered: false, no crates exist.
  virtual bool HasCrateManager() = 0;
  // CrateMan::GetCrate: the crate of a list in a slot, null for an empty
  // slot. Unregistered: null.
  virtual CollidableEntity* GetCrate(uint32_t list, uint32_t slot) = 0;
  // The crate's record when the body is a crate. Unregistered: false.
  virtual bool GetCrateInfo(CollidableEntity* pBody, CrateInfo& info) = 0;
  // CrateMan::RemoveCrate. Unregistered: nothing.
  virtual void RemoveCrate(uint32_t kind, uint32_t slot) = 0;
  // The position of the crate of a list in a slot when it is in use and
  // neither gone nor dying (one the computer player may aim at).
  // Unregistered, or without such a crate: false, the position unchanged.
  virtual bool GetLiveCratePosition(uint32_t list, uint32_t slot, XVector3& position) = 0;
  // The hole's first cannon that holds a ball and waits for the action
  // button (ready or charging): whether it is ready (else charging), its
  // power and whether taps work it. Unregistered, or without one: false.
  virtual bool GetWaitingCannon(bool& bReady, float& power, bool& bTapTap) = 0;
  // A cable car of the hole carries the ball and waits for the action
  // button to drop it. Unregistered, or without one: false.
  virtual bool IsBallCarried() = 0;
  // The creature's gravestone of the grave type created and placed at
  // the point (Gravestone::SetGraveType, CreateGravestone). Unregistered:
  // nothing, no gravestone stands.
  virtual void RaiseGravestone(uint32_t plob, uint32_t graveType, const XVector3& position) = 0;
  // An explosion's push on a spectator body blasts it upwards
  // (CivilianPlob::BlastCivilian((0, 150.75, 0), true)). Unregistered:
  // nothing, no spectator exists.
  virtual void BlastCivilian(CollidableEntity* pCivilian) = 0;
  // An interactive course object holds the ball
  // (InteractiveObjMan::IsAnObjectActive). Unregistered: false, no course
  // objects.
  virtual bool IsCourseObjectActive() = 0;
  // The creature manager index of a gravestone's creature; false when the
  // body is no gravestone or names none. Unregistered: false.
  virtual bool GetGravestonePlob(CollidableEntity* pGravestone, uint32_t& plob) = 0;
  // Gravestone::RemoveGravestone. Unregistered: nothing.
  virtual void RemoveGravestone(CollidableEntity* pGravestone) = 0;
  // A lightning bolt on a body of the collision class: a sentry gun (512)
  // of another allied group than the striker's is taken over by it.
  // Unregistered: nothing, no sentry gun exists.
  virtual void ZapSentryGun(CollidableEntity* pObject, uint32_t collisionClass, uint32_t strikerAlliedGroup) = 0;

 protected:
  ~ICourseObjects() = default;
};

extern GameInterfaceSlot<ICourseObjects> g_CourseObjects;
