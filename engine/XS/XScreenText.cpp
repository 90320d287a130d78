/*
 * Registers the text geometry and appends to or empties its parallel arrays. Print takes the
 * current length as the new item's index; Clear brings the lengths back to zero, so the next Print
 * returns 0. Code that edits the arrays through their getters must keep the lengths equal before
 * calling Print.
 */
#include "XS/XScreenText.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XScreenText, XGeometry, XS, 0, 0xE6FDA4DD, 0xAB56, 0x4539, 0x9528, 0x900F611FCBC5);
ZYM_CONTAINER_FIELDS(XScreenText,
                     ZYM_FIELD(Font, m_pFont, XSFCtrDescriptor, 0x08, nullptr, GetFont, SetFont, &g_SubType_XTexFont),
                     ZYM_ARRAY_FIELD(Text, m_Text, XMFStringDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Color, m_Color, XMFColor4fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(FontSize, m_FontSize, XMFUint16Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Position, m_Position, XMFCoord2fDescriptor, 0x09, nullptr));

XScreenText::~XScreenText() {
  if (m_pFont) m_pFont->Release();
}

uint32_t XScreenText::Print(const XString& text, const XCoord2f& position, uint16_t fontSize, const XColor4f& color) {
  const uint32_t n = m_Text.GetCount();
  ZYM_ASSERT(m_Position.GetCount() == n && m_FontSize.GetCount() == n && m_Color.GetCount() == n);
  // Each edit makes the array private and one longer, keeping the items
  // already there.
  m_Text.Edit(n + 1)[n] = text;
  // With three items present n is 3: each array grows to four and slot 3 is filled.
  m_Position.Edit(n + 1)[n] = position;
  m_FontSize.Edit(n + 1)[n] = fontSize;
  m_Color.Edit(n + 1)[n] = color;
  return n;
}

void XScreenText::Clear() {
  // All four are emptied together, since one left at its old length would trip the check in Print.
  m_Text.Edit(0, kZymEditMF_Discard | kZymEditMF_EmptyToShared);
  m_Color.Edit(0, kZymEditMF_Discard | kZymEditMF_EmptyToShared);
  m_FontSize.Edit(0, kZymEditMF_Discard | kZymEditMF_EmptyToShared);
  m_Position.Edit(0, kZymEditMF_Discard | kZymEditMF_EmptyToShared);
}
