// Lines of text drawn over the screen with a texture font, filled and
// emptied by the render manager's text overlay. The four arrays are
// parallel: entry n of Text, Color, FontSize and Position describes text
// item n. Print appends an item; Clear removes them all.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XCtr/ZymArray.h"
#include "XMath/XColor4f.h"
#include "XMath/XVector2.h"
#include "XS/XGeometry.h"
#include "XS/XTexFont.h"

ZYM_DECLARE_CLASS(XScreenText);

class XScreenText : public XGeometry {
  ZYM_CONTAINER(XScreenText);

 public:
  explicit XScreenText(uint32_t id = c_class.GetId()) : XGeometry(id) {}
  ~XScreenText() override;

  // The font: archives accept only XTexFont objects here. The setter adds
  // a reference to the new font, then releases the old one.
  XTexFont* GetFont() const { return m_pFont; }
  void SetFont(XTexFont* pFont) { ZymSet(m_pFont, pFont); }
  ZymMF<XString>& GetText() { return m_Text; }
  const ZymMF<XString>& GetText() const { return m_Text; }
  ZymMF<XColor4f>& GetColor() { return m_Color; }
  const ZymMF<XColor4f>& GetColor() const { return m_Color; }
  ZymMF<uint16_t>& GetFontSize() { return m_FontSize; }
  const ZymMF<uint16_t>& GetFontSize() const { return m_FontSize; }
  ZymMF<XCoord2f>& GetPosition() { return m_Position; }
  const ZymMF<XCoord2f>& GetPosition() const { return m_Position; }

  // Appends one item (Text, Position, FontSize, Color in that order) and
  // returns its index. The four arrays must have equal lengths (an
  // invariant violation otherwise).
  uint32_t Print(const XString& text, const XCoord2f& position, uint16_t fontSize, const XColor4f& color);
  // Empties the four arrays.
  void Clear();

 private:
  XTexFont* m_pFont = nullptr;
  ZymMF<XString> m_Text;
  ZymMF<XColor4f> m_Color;
  ZymMF<uint16_t> m_FontSize;
  ZymMF<XCoord2f> m_Position;
};
