// WeaponIconHud: the icon of the current creature's weapon or utility next
// to the creature, a HUD element. The icon's meta-sprite resource and frame
// come from a fixed table by weapon or utility id. The element hides itself
// while the creature may not fire what it holds, while the creature is
// hidden by invisibility, and for an id whose resource the HUD has not
// registered (there is nothing to draw it from).
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "hud/BaseHud.h"

struct MetaSpriteSet;
class PlobTracker;

class WeaponIconHud : public BaseHud {
 public:
  // One row of the icon table.
  struct Mapping {
    int32_t m_iId;
    uint8_t m_uResource;
    // Rows give frames above 255 too; the meta sprite keeps the low byte.
    uint16_t m_uFrame;
  };
  static constexpr uint32_t kNumMappings = 36;
  static const Mapping g_mapping[kNumMappings];
  // The creature states in which the icon shows the pending or selected
  // weapon: on the jet pack, on the ninja rope, on the parachute.
  static constexpr uint32_t kPendingStates = 0x40000 | 0x80000 | 0x800000;
  // The icon sits this many HUD-scaled world units above the creature.
  static constexpr float kRaise = 14.0f;
  static constexpr XColor4ub kOpaqueWhite = {255, 255, 255, 255};

  // The row for the id, searched from the last row to the first; null when
  // no row has it.
  static const Mapping* FindMapping(int32_t id);

  // Keeps the tracker whose class-wide tables give the creatures' HUD
  // positions and the HUD scale.
  explicit WeaponIconHud(PlobTracker* pTracker);

  void LogicUpdate() override;
  // One meta sprite, in a visible set.
  void Initialize() override;
  void CleanUp() override {}
  // The sprite visible or invisible.
  void Show(TransitionMethodEnum method) override;
  void Hide(TransitionMethodEnum method) override;
  // "WeaponIconShow" (the icon's offset from the creature) and
  // "WeaponIconSize".
  void InitTweaks(ParserMan* pParser) override;
  // The sprite's size, opaque white.
  void DoneTweaks() override;

  PlobTracker* GetTracker() const { return m_pTracker; }
  MetaSpriteSet* GetSprites() const { return m_pSprites; }
  const XVector2f& GetShowOffset() const { return m_vShowOffset; }
  const XVector2f& GetSize() const { return m_vSize; }

 private:
  MetaSpriteSet* m_pSprites = nullptr;
  XVector2f m_vShowOffset = {0.0f, 0.0f};
  XVector2f m_vSize = {0.0f, 0.0f};
  PlobTracker* m_pTracker;
  // The last id refused for want of its resource (logged once per id).
  int32_t m_iRefusedId = -1;
};
