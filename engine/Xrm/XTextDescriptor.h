// The text resource: a named bitmap font read from a bundle, held as a
// shape (multi-page font shader) in a group, with the shadow offset, the
// text and shadow colours, and the sorted map from 16-bit characters to
// entries of the font's CharacterMap. Its instances each lay one line of
// text out as glyph sprites. The depth and blending attributes of the font
// are switched between attributes shared by every text descriptor.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XS/XAttribute.h"
#include "XS/XGroup.h"
#include "XS/XMultiTexFont.h"
#include "XS/XShape.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XInstancePool.h"
#include "Xrm/XTextInstance.h"

ZYM_DECLARE_CLASS(XTextDescriptor);

class XTextDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(XTextDescriptor);

 public:
  static constexpr uint16_t kFlag_DepthWrite = 0x0001;
  static constexpr uint16_t kFlag_DepthCheck = 0x0002;
  static constexpr uint16_t kFlag_Additive = 0x0010;
  static constexpr uint16_t kFlag_Shadowing = 0x0200;
  static constexpr uint16_t kFlag_RenderHint = 0x0400;

  // The glyph code standing for "no cell": nothing drawn, no width.
  static constexpr uint16_t kNoGlyph = XMultiTexFont::kNoCell;

  // One record of the character map.
  struct UnicodeMapEntry {
    uint16_t Unicode = 0;
    uint16_t MappedVal = 0;
    uint16_t Index = 0;
  };

  // Live descriptors; the first creates the shared attributes, the last
  // releases them.
  static uint32_t c_uDescriptorCount;
  static ZymPtr<XAttribute> c_pDepthTestLess;
  static ZymPtr<XAttribute> c_pDepthTestAll;
  static ZymPtr<XAttribute> c_pBlendModeAA;
  static ZymPtr<XAttribute> c_pBlendModeAdd;
  static ZymPtr<XAttribute> c_pZWriteDisable;
  static ZymPtr<XAttribute> c_pZWriteEnable;
  static XInstancePool<XTextInstance> c_pool;

  XTextDescriptor();
  ~XTextDescriptor() override;

  // After the base fields: "TextGroup", "TextShape", "TextFont" (objects of
  // those classes or nothing), "NumChars" (u32), "SceneIndex" (u8),
  // "Flags" (u16), "ShadowX", "ShadowY" (float), "ForegroundColour",
  // "BackgroundColour" (u32, red in the top byte, alpha in the bottom), then
  // NumChars records of "Index", "MappedVal", "Unicode" (u16).
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_Text; }
  const char* GetTypeName() override { return "Text"; }
  // 0x80004005 when loaded; otherwise maps the scene and marks it loaded.
  ZRESULT Load() override;
  // Trims the height of every cell of the font's pages by 1/256 so that a
  // glyph never samples the texel row below it. A descriptor that has not
  // loaded reports itself and fails.
  ZRESULT PostLoad() override;
  // Drops the shape, the font and the group; the descriptor must be loaded.
  ZRESULT UnLoad() override;
  // Takes over the scene, flags and debug name of the descriptor already
  // known under the name; the group's one child becomes the shape and its
  // shader the font. 0x80004005 (not loaded) when the group is missing,
  // does not hold exactly one shape, or the shape's shader is no
  // multi-page font.
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  int GetFirstInstance() override;
  IXResourceInstance* GetNextInstance(int& index) override;

  // Replace the attribute on the font and set or clear the flag.
  ZRESULT SetDepthWrite(bool bOn);
  ZRESULT SetDepthCheck(bool bOn);
  ZRESULT SetAdditive(bool bOn);

  // The map's Index for the character (bisection by Unicode), 0 when the
  // character is not in the map.
  uint16_t UnicodeToIndex(uint16_t code) const;
  // The glyph code of a 16-bit character: the AsciiMap entry for 0 to 255,
  // the CharacterMap entry at UnicodeToIndex above. A character the font
  // cannot map (beyond AsciiMap, or a map Index beyond CharacterMap) falls
  // back to CharacterMap entry 0, as an unmapped character does; kNoGlyph
  // when the font has no CharacterMap either.
  static uint16_t GlyphCode(const XMultiTexFont* pFont, const XTextDescriptor* pDescriptor, uint16_t c);
  // The glyph code of a 16-bit character through the CharacterMap only.
  static uint16_t MappedGlyphCode(const XMultiTexFont* pFont, const XTextDescriptor* pDescriptor, uint16_t c);
  // The cell size of a glyph code on its page; false (size untouched) when
  // the code is kNoGlyph or above or names a page or cell the font lacks.
  static bool GlyphSize(const XMultiTexFont* pFont, uint16_t glyph, XVector2f& size);

  // Widths in units of the height of cell 0 of page 0; glyphs without a
  // cell add nothing. 0 without such a cell (or with a zero height), and
  // GetUTF8Width gives 0 for text that is not valid UTF-8.
  float GetUnicodeWidth(const uint16_t* pText) const;
  float GetUTF8Width(const char* pText) const;

  // The byte length (1 to 3) of the well-formed UTF-8 sequence at p that
  // ends at or before pEnd (null: the text's terminating 0), or 0: a stray
  // continuation byte, a lead byte without its continuation bytes, an
  // overlong form, a surrogate, or a 4-byte (or longer) sequence, which
  // 16-bit characters cannot hold.
  static uint32_t UTF8SequenceLength(const char* p, const char* pEnd);
  // Whether the whole zero-terminated text is such sequences.
  static bool IsValidUTF8(const char* pText);

  XGroup* GetTextGroup() const { return m_pTextGroup.Get(); }
  void SetTextGroup(XGroup* p) { m_pTextGroup = p; }
  XShape* GetTextShape() const { return m_pTextShape.Get(); }
  void SetTextShape(XShape* p) { m_pTextShape = p; }
  XMultiTexFont* GetTextFont() const { return m_pTextFont.Get(); }
  void SetTextFont(XMultiTexFont* p) { m_pTextFont = p; }
  float GetShadowX() const { return m_fShadowX; }
  float GetShadowY() const { return m_fShadowY; }
  void SetShadowOffset(float x, float y) {
    m_fShadowX = x;
    m_fShadowY = y;
  }
  const XColor4ub& GetForegroundColour() const { return m_ForegroundColour; }
  void SetForegroundColour(const XColor4ub& c) { m_ForegroundColour = c; }
  const XColor4ub& GetBackgroundColour() const { return m_BackgroundColour; }
  void SetBackgroundColour(const XColor4ub& c) { m_BackgroundColour = c; }
  uint16_t GetFlags() const { return m_Flags; }
  void SetFlags(uint16_t flags) { m_Flags = flags; }
  bool GetDepthWrite() const { return (m_Flags & kFlag_DepthWrite) != 0; }
  bool GetDepthCheck() const { return (m_Flags & kFlag_DepthCheck) != 0; }
  bool GetAdditive() const { return (m_Flags & kFlag_Additive) != 0; }
  const char* GetDebugName() const { return m_DebugName.c_str(); }
  void SetDebugName(const char* pName) { m_DebugName = pName; }
  const std::vector<UnicodeMapEntry>& GetUnicodeMap() const { return m_UnicodeMap; }
  void SetUnicodeMap(const std::vector<UnicodeMapEntry>& map) { m_UnicodeMap = map; }
  uint32_t GetNumChars() const { return (uint32_t)m_UnicodeMap.size(); }
  // The position in the bundle string tables' scene names before Load.
  void SetStoredSceneIndex(uint8_t scene) { SetSceneIndex(scene); }

  static ZRESULT SetMaxInstances(unsigned short count);
  static unsigned short GetMaxInstances() { return c_pool.GetSize(); }
  static unsigned short GetNumAllocatedInstances() { return c_pool.GetNumAllocated(); }
  // Adds one to the counter of the resource of every instance in use
  // (counters beyond count are not touched).
  static void UpdateUsageArray(uint32_t* pCounters, uint32_t count);

 private:
  ZRESULT Switch(uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff);

  ZymPtr<XGroup> m_pTextGroup;
  ZymPtr<XMultiTexFont> m_pTextFont;
  ZymPtr<XShape> m_pTextShape;
  float m_fShadowX = 0.1f;
  float m_fShadowY = -0.1f;
  XColor4ub m_ForegroundColour = {255, 255, 255, 255};
  XColor4ub m_BackgroundColour = {0, 0, 0, 255};
  uint16_t m_Flags = 0;
  XString m_DebugName;
  std::vector<UnicodeMapEntry> m_UnicodeMap;
};
