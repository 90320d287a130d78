// DamageNumbersHud: the damage a creature takes, shown as a number of one to
// three digits that pops out of the creature, flies up with a random
// sideways spread and falls back under its gravity and drag. Fifty numbers
// fly at once in a ring of slots; a new one takes the oldest slot. Each
// spawn draws exactly two numbers from the logic random stream, whether or
// not anything is drawn. The digits are meta sprites of the "HUD3D" sheet.
// The element ignores the HUD's show and hide rules.
#pragma once

#include <cstdint>

#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "hud/BaseHud.h"

struct MetaSprite;
struct MetaSpriteSet;

class DamageNumbersHud : public BaseHud {
 public:
  static constexpr uint32_t kNumSlots = 50;
  // Hundreds, tens and units.
  static constexpr uint32_t kDigitsPerSlot = 3;
  static constexpr uint32_t kNumSprites = kNumSlots * kDigitsPerSlot;
  // The meta-sprite resource of the digits ("HUD3D"): digit d is frame d + 1.
  static constexpr uint8_t kDigitResource = 13;
  // The largest amount three digits show; larger amounts show it.
  static constexpr uint32_t kMaxShown = 999;
  // A number at or below this world height no longer moves.
  static constexpr float kFloor = -1000.0f;

  static constexpr XColor4ub kCriticalColour = {255, 240, 30, 255};
  static constexpr XColor4ub kNormalColour = {255, 0, 0, 255};
  static constexpr XColor4ub kNegativeColour = {0, 255, 0, 255};

  DamageNumbersHud();
  ~DamageNumbersHud() override;

  // ---- Element operations ------------------------------------------------
  // Every slot's number moved one step.
  void LogicUpdate() override;
  // 150 meta sprites, the set visible and every sprite hidden; all slots
  // idle.
  void Initialize() override;
  void CleanUp() override {}
  // The numbers ignore the HUD's show and hide rules.
  void Show(TransitionMethodEnum) override {}
  void Hide(TransitionMethodEnum) override {}
  // The nine "DamageNumbers..." tweaks.
  void InitTweaks(ParserMan* pParser) override;
  void DoneTweaks() override {}

  // Starts a number at the world position in the next slot: two logic
  // draws (upward, then sideways), size and colour by the marks (critical
  // before maxed; a negative amount shows its size in green), and up to
  // three digits centred on the projected point.
  void SpawnDamage(const XVector3& position, int amount, bool bCritical, bool bMaxed);

  // ---- State, for the tests ----------------------------------------------
  int32_t GetNextSlot() const { return m_iNextSlot; }
  const XVector3& GetPosition(uint32_t slot) const { return m_Positions[slot]; }
  const XVector3& GetSpeed(uint32_t slot) const { return m_Speeds[slot]; }
  float GetDigitPitch(uint32_t slot) const { return m_fDigitPitch[slot]; }
  float GetFirstDigitOffset(uint32_t slot) const { return m_fFirstDigitOffset[slot]; }
  // Whether the slot's number still moves.
  bool IsActive(uint32_t slot) const { return m_Positions[slot].y > kFloor; }
  MetaSpriteSet* GetSpriteSet() const { return m_pSpriteSet; }
  // Slot i's sprites are 3i (hundreds), 3i + 1 and 3i + 2; null without a
  // sprite set.
  MetaSprite* GetSprites() const { return m_pSprites; }

  // ---- Tweaks (the values below stand while the tweak file lacks them) ---
  // Sprite sizes (width, height): the width is also half the digit pitch.
  XVector2f m_NormalSize = {7.0f, 9.0f};
  XVector2f m_CritSize = {10.0f, 13.0f};
  XVector2f m_MaxedSize = {8.5f, 11.0f};
  // Least initial upward speed and its random extra, world units a step.
  float m_fMinHeight = 0.3f;
  float m_fHeightVar = 0.2f;
  // Range of the random sideways speed, world units a step.
  float m_fSpread = 0.3f;
  // Taken off the upward speed every step.
  float m_fGravity = 0.02f;
  // Factor on the speed every step.
  float m_fDrag = 0.98f;

 private:
  MetaSpriteSet* m_pSpriteSet = nullptr;
  MetaSprite* m_pSprites = nullptr;
  int32_t m_iNextSlot = 0;
  XVector3 m_Positions[kNumSlots];
  XVector3 m_Speeds[kNumSlots];
  float m_fDigitPitch[kNumSlots];
  float m_fFirstDigitOffset[kNumSlots];
};
