// CollisionVolume: one record of the collision manager's table, a body's
// axis-aligned box with its bounding circle, its collision class (one bit
// per kind of body) and mask (the classes it collides with; 0x1 stands for
// the landscape). A body builds one, CollidableEntity::AddCollisionVolume
// completes it and the manager copies it into its table.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"

struct CollisionVolume {
  // Flag bits: the owner wants collisions; the owner's task is suspended;
  // cleared with them and never set.
  static constexpr uint32_t kEnabled = 0x1;
  static constexpr uint32_t kSuspended = 0x2;
  static constexpr uint32_t kReserved = 0x4;

  // Index into the manager's owner table; -1 in an empty record.
  int32_t m_iOwner = -1;
  uint32_t m_uClass = 0;
  uint32_t m_uMask = 0;
  // The owner's position plus the offset.
  XVector3 m_vCentre = {0.0f, 0.0f, 0.0f};
  XVector3 m_vOffset = {0.0f, 0.0f, 0.0f};
  // sqrt(w^2 + h^2), set by the manager when the record is added.
  float m_fRadius = 0.0f;
  float m_fHalfWidth = 0.0f;
  float m_fHalfHeight = 0.0f;
  uint32_t m_uFlags = 0;

  // Enabled and not suspended.
  bool IsLive() const { return (m_uFlags & (kEnabled | kSuspended)) == kEnabled; }
};
