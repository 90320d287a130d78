// MagnetHazard: a fixed magnet on a golf hole that pulls (kind 0) or pushes
// (kind 1) the golf ball and every body with a magnetic response within its
// scan range, while the hole's power is on. With a timer it switches its
// field on and off every timer period (each switch marks the hazard changed
// for the aiming preview); without one it stays on. The field shows as the
// "mag_attract" or "mag_repell" effect sized by the scan range. The shot
// planner steps the magnets along a simulated flight: the real switching
// state is kept aside during the simulation and put back at the next real
// step.
//
// Snapshot record (229 bytes, little-endian): kind, next toggle; the on byte
// and three zero bytes; saved next toggle; the saved-on byte and three zero
// bytes; simulation base; the saved byte, the powered byte and two zero
// bytes; then the hazard block and the body's record.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "course/Hazard.h"

ZYM_DECLARE_CLASS(MagnetHazard);

class BaseParticleEffect;

class MagnetHazard : public Hazard {
  ZYM_CLASS_EX(MagnetHazard, XEntityClass);

 public:
  enum eKind : uint32_t { kAttracting = 0, kRepelling = 1 };
  static constexpr uint32_t kOwnDataSize = 28;
  static constexpr uint32_t kDataSize = kOwnDataSize + Hazard::kDataSize;
  // The largest push (the signed force is capped, so the pull of an
  // attracting magnet is not).
  static constexpr float ms_fMaxMagnetForce = 1000.0f;
  // Nearer than this the force is none.
  static constexpr float kMinDistance = 0.00001f;
  // The collision volume: a box 6.9 wide and 7.36 high each side of the
  // magnet, meeting the land, the golf ball and the golf mine.
  static constexpr uint32_t kCollisionClass = 0x40000;
  static constexpr uint32_t kMaskOff = 0x3FF9FFF;
  static constexpr uint32_t kMaskOn = 0x85;
  static constexpr float kHalfWidth = 6.9f;
  static constexpr float kHalfHeight = 7.36f;
  static constexpr float kScale = 2.3f;

  MagnetHazard();
  ~MagnetHazard() override;

  // The kind, chosen by the hazards manager before Initialize; a kind
  // other than 0 or 1 counts as repelling.
  void SetKind(uint32_t kind) { m_uKind = kind == kAttracting ? kAttracting : kRepelling; }
  uint32_t GetKind() const { return m_uKind; }

  // ---- Task operations -------------------------------------------------
  // The hazard's step; then, while powered, the switching and the field's
  // look (see the file comment). Returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The hazard's start, the mesh of the kind, the field effect, the
  // collision volume; unpowered and off.
  void Initialize() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  // A kind other than 0 or 1, or flag bytes other than 0 or 1 and padding
  // other than 0, fail the reader.
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override {}
  void CustomRestore() override {}
  uint32_t GetDataSize() override { return kDataSize; }

  // ---- Power ---------------------------------------------------------------
  // Powered, off, switching on at the next step.
  void PowerOn();
  // Unpowered and off; the field's emitters go.
  void PowerOff();

  // The magnet's force at the point: none while off, at the magnet itself
  // or beyond the scan range; else scan range / distance x strength (capped
  // at ms_fMaxMagnetForce) along the set direction, or away from the magnet
  // (towards it for a negative value).
  XVector3 GetForceAtPoint(const XVector3& point) const;

  bool IsOn() const { return m_bOn != 0; }
  bool IsPowered() const { return m_bPowered != 0; }
  BaseParticleEffect* GetFieldEffect() const { return m_pFieldEffect.Get(); }

  // ---- Fields (snapshot order) -------------------------------------------
  uint32_t m_uKind = kRepelling;
  uint32_t m_uNextToggle = 0;
  uint8_t m_bOn = 0;
  uint32_t m_uSavedNextToggle = 0;
  uint8_t m_bSavedOn = 0;
  uint32_t m_uSimulationBase = 0;
  uint8_t m_bSaved = 0;
  uint8_t m_bPowered = 0;

 private:
  // The field shown while on: loaded, started at the magnet and sized.
  void ShowField();

  ZymPtr<BaseParticleEffect> m_pFieldEffect;
};
