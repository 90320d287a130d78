// HudNumber: a number of one or two digits drawn on the HUD over a point of
// the world, from the digit frames of the "HUD3D" sprite set; the creatures'
// damage numbers and the weapons' countdown both show one. The owner keeps
// it shown or hidden, sets its value and world position, calls Update every
// step and writes the three fields into its own snapshot.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"

class HudNumber {
 public:
  // Where the tens and units sprites of a value go around a HUD point,
  // their frames and their colour.
  struct Layout {
    bool m_bVisible[2];
    XVector3 m_Position[2];
    uint8_t m_Frame[2];
    XColor4ub m_Colour;
  };
  static constexpr uint32_t kNumFrames = 12;
  // Each frame's corner and size in pixels of the 512-pixel digit texture:
  // the small dash, the digits 0 to 9 and the minus sign.
  static const uint16_t kFrames[kNumFrames][4];

  // Digit centres lie the spacing either side of the point for two digits.
  explicit HudNumber(float digitSpacing) : m_fDigitSpacing(digitSpacing) {}

  // Takes a two-sprite instance of "HUD3D" in the scene, both hidden, with
  // the digit frames; without one (logged under the owner's name) the
  // number is never drawn. Resets the value, position and shown flag.
  void Create(const char* pOwner, uint8_t scene);
  void Release() { m_pSprites = nullptr; }

  void SetValue(uint32_t value) { m_uValue = value; }
  void SetPosition(const XVector3& position) { m_vPosition = position; }
  void Show() { m_bShown = 1; }
  void Hide() { m_bShown = 0; }
  // The snapshot's view of the number.
  void Restore(bool bShown, uint32_t value, const XVector3& position);
  bool IsShown() const { return m_bShown != 0; }
  uint32_t GetValue() const { return m_uValue; }
  const XVector3& GetPosition() const { return m_vPosition; }
  XSpriteSetInstance* GetSprites() const { return m_pSprites.Get(); }

  // The sprites of a value at the HUD point (hx, hy): two digits the
  // spacing either side above 9, one centred digit otherwise; light red up
  // to 49, green above.
  static Layout LayoutDigits(uint32_t value, float hx, float hy, float spacing);
  // Places the sprites over the world position, or hides them.
  void Update();

 private:
  float m_fDigitSpacing;
  ZymPtr<XSpriteSetInstance> m_pSprites;
  uint8_t m_bShown = 0;
  uint32_t m_uValue = 0;
  XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
};
