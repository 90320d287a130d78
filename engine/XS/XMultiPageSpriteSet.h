// The characters of a text drawn from a multi-page font (XMultiTexFont):
// one textured quad per character. A FrameNumber entry names the font page
// in its high byte and the frame on that page in its low byte; each page is
// drawn in turn with its characters. Position has one entry per character;
// Size and Color none, one shared by all or one per character; Enable none
// or one per character; Rotation none or one per character (text
// animation writes it; the draw doesn't rotate characters). GetCharacterCount
// checks these lengths.
//
// Characters from FirstGradientCharacter on get the colour gradient that
// GradientSettings selects: TopColor on one edge of the quad, BottomColor
// on the other, or both; the other vertices keep the character's colour.
// The gradient setters also set a gradient-changed byte, which is 1 when
// the set is made; nothing here clears it.
//
// Archive versions: the four gradient fields exist from version 2; older
// records leave them at their defaults (no gradient).
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XS/XGeometry.h"

// Which edges of a character's quad take a gradient colour.
enum GradientFlags : uint32_t {
  kGradientNone = 0,
  kGradientTop = 1,
  kGradientBottom = 2,
  kGradientBoth = 3,
};

ZYM_DECLARE_CLASS(XMultiPageSpriteSet);

class XMultiPageSpriteSet : public XGeometry {
  ZYM_CONTAINER(XMultiPageSpriteSet);

 public:
  explicit XMultiPageSpriteSet(uint32_t id = c_class.GetId()) : XGeometry(id) {}

  ZymMF<uint16_t>& GetFrameNumber() { return m_FrameNumber; }
  const ZymMF<uint16_t>& GetFrameNumber() const { return m_FrameNumber; }
  ZymMF<XCoord3f>& GetPosition() { return m_Position; }
  const ZymMF<XCoord3f>& GetPosition() const { return m_Position; }
  ZymMF<float>& GetRotation() { return m_Rotation; }
  const ZymMF<float>& GetRotation() const { return m_Rotation; }
  ZymMF<XVector2f>& GetSize() { return m_Size; }
  const ZymMF<XVector2f>& GetSize() const { return m_Size; }
  ZymMF<XColor4ub>& GetColor() { return m_Color; }
  const ZymMF<XColor4ub>& GetColor() const { return m_Color; }
  ZymMF<uint8_t>& GetEnable() { return m_Enable; }
  const ZymMF<uint8_t>& GetEnable() const { return m_Enable; }

  uint8_t GetRenderHints() const { return m_nRenderHints; }
  void SetRenderHints(uint8_t value) { m_nRenderHints = value; }
  GradientFlags GetGradientSettings() const { return m_eGradientSettings; }
  void SetGradientSettings(GradientFlags value) {
    m_eGradientSettings = value;
    m_bGradientChanged = 1;
  }
  const XColor4ub& GetTopColor() const { return m_TopColor; }
  void SetTopColor(const XColor4ub& value) {
    m_TopColor = value;
    m_bGradientChanged = 1;
  }
  const XColor4ub& GetBottomColor() const { return m_BottomColor; }
  void SetBottomColor(const XColor4ub& value) {
    m_BottomColor = value;
    m_bGradientChanged = 1;
  }
  uint32_t GetFirstGradientCharacter() const { return m_nFirstGradientCharacter; }
  void SetFirstGradientCharacter(uint32_t value) {
    m_nFirstGradientCharacter = value;
    m_bGradientChanged = 1;
  }

  uint8_t GetGradientChanged() const { return m_bGradientChanged; }
  void SetGradientChanged(uint8_t value) { m_bGradientChanged = value; }

  // The font page and the frame on that page of a FrameNumber entry.
  static uint32_t PageOf(uint16_t frameNumber) { return frameNumber >> 8; }
  static uint32_t FrameOf(uint16_t frameNumber) { return frameNumber & 0xFF; }

  // The number of characters (the length of FrameNumber), after checking
  // that the other arrays have lengths the drawing accepts; any other
  // length, or any rotation, is an invariant violation.
  uint32_t GetCharacterCount() const;

  // The gradient that character i gets: none below FirstGradientCharacter,
  // GradientSettings from there on.
  GradientFlags GetCharacterGradient(uint32_t i) const {
    return i < m_nFirstGradientCharacter ? kGradientNone : m_eGradientSettings;
  }

 private:
  ZymMF<uint16_t> m_FrameNumber;
  ZymMF<XCoord3f> m_Position;
  ZymMF<float> m_Rotation;
  ZymMF<XVector2f> m_Size;
  ZymMF<XColor4ub> m_Color;
  ZymMF<uint8_t> m_Enable;
  uint8_t m_nRenderHints = 0;
  GradientFlags m_eGradientSettings = kGradientNone;
  XColor4ub m_TopColor = {0, 0, 0, 0};
  XColor4ub m_BottomColor = {0, 0, 0, 0};
  uint32_t m_nFirstGradientCharacter = 0;
  uint8_t m_bGradientChanged = 1;
};
