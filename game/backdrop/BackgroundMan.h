// BackgroundMan: the game's background manager, one per game under the
// in-game root. It owns the current theme's background entity and, outside
// the front end, the water manager and the bubble manager, builds them anew
// whenever the theme changes (setting the collision manager's gravity and
// the land's friction and restitution to their defaults), forwards the game
// logic's background requests to the entity and keeps the sky's lightning
// record.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "backdrop/BaseBackground.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(BackgroundMan);

class BackgroundMan : public BaseManager {
  ZYM_CLASS_EX(BackgroundMan, XEntityClass);

 public:
  // No theme: the first SetTheme always builds a background.
  static constexpr uint32_t kNoTheme = 19;
  // The sky's lightning record: an on flag and six numbers, which a
  // creature's lightning strike sets to (0, 0, its flash level, 1500, 0.5,
  // 2500) as it switches the lightning on.
  struct Lightning {
    bool m_bOn = false;
    float m_fValues[6] = {};
  };

  static BackgroundMan* c_pTheInstance;

  BackgroundMan();
  ~BackgroundMan() override;

  // The live manager's background offset, or the default one.
  static XVector3 GetCurrentBackgroundOffset();

  // Resets the manager's own fields and sets the theme up.
  void Initialize() override;
  void CleanUp() override;
  int32_t LogicUpdate(uint32_t time) override;

  // Rebuilds the background (and, outside the front end, the water) when
  // the game's theme differs from the one stored.
  void SetTheme();
  XVector3 GetBackgroundOffset() const { return m_vOffset; }
  void TriggerBackgroundEvent(BaseBackground::BackgroundEvent event);
  void UpdateSpecialEvent();
  void ResetBackgroundAnims();
  // The lightning switched on with the flash level (the whole record
  // written), or switched off (its numbers kept).
  void SetLightning(bool bOn, float flash);
  const Lightning& GetLightning() const { return m_Lightning; }

  BaseBackground* GetBackground() const { return m_pBackground.Get(); }
  uint32_t GetStoredTheme() const { return m_uTheme; }

 private:
  ZymPtr<BaseBackground> m_pBackground;
  uint32_t m_uTheme = kNoTheme;
  XVector3 m_vOffset{100.0f, -200.0f, 0.0f};
  Lightning m_Lightning;
};
