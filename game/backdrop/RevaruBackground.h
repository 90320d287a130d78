// RevaruBackground: the background entity the background manager makes.
// Beside the backdrop of BaseBackground it sets up the theme's ambient mini
// emitters, the firework effects of a backdrop with a firework locator and poses the London theme's clock at
// the local time.
//
// Snapshot record (373 bytes, little-endian): three special-event words
// (u32, f32, u32), the background's 360-byte state block, the task's byte.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "backdrop/BaseBackground.h"

class BaseParticleEffect;

ZYM_DECLARE_CLASS(RevaruBackground);

class RevaruBackground : public BaseBackground {
  ZYM_CLASS_EX(RevaruBackground, XEntityClass);

 public:
  static constexpr uint32_t kDataSize = 373;
  static constexpr uint32_t kLondonTheme = 11;

  // The clip time of the London clock at the local hour and minute.
  static float ClockTime(uint32_t hour, uint32_t minute);

  RevaruBackground();
  ~RevaruBackground() override;

  void Initialize() override;
  // The background's step, then the London clock; returns 16.
  int32_t LogicUpdate(uint32_t now) override;
  void CleanUp() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  void CustomSnapshot() override;
  void CustomRestore() override;
  uint32_t GetDataSize() override;
  // Act only on special event 9, which nothing sets.
  void StartSpecialEvent() override;
  void EndSpecialEvent() override;
  void UpdateSpecialEvent() override;
  // Outside the front end: the theme's mini emitters (none at graphics
  // level 0) and the fireworks of a backdrop with "fireworklocator1".
  void InitBackgroundParticles() override;

  // Poses the clock clip at the local time (London only).
  void UpdateClock(uint32_t hour, uint32_t minute);

  uint32_t GetSpecialEventWord(uint32_t i) const { return i == 0 ? m_uSpecialEvent0 : m_uSpecialEvent2; }
  float GetSpecialEventTime() const { return m_fSpecialEvent1; }
  int32_t GetEarthquakeClip() const { return m_iEarthquake; }
  BaseParticleEffect* GetFirework() const { return m_pCurrentFirework.Get(); }

 private:
  void CreateThemeEmitters();
  ZymPtr<BaseParticleEffect> MakeFirework(const char* pName, bool bCreateEmitters);

  uint32_t m_uSpecialEvent0 = 0;
  float m_fSpecialEvent1 = 10.0f;
  uint32_t m_uSpecialEvent2 = 0;
  int32_t m_iEarthquake = kNoClip;
  ZymPtr<BaseParticleEffect> m_pFireworkWhite;
  ZymPtr<BaseParticleEffect> m_pFireworkRed;
  ZymPtr<BaseParticleEffect> m_pFireworkBlue;
  ZymPtr<BaseParticleEffect> m_pCurrentFirework;
};
