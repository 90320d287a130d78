// The instance of a text resource: a graph-based instance whose root group
// holds a clone of the resource's shape drawing a multi-page sprite set of
// its own with the resource's font. A string (UTF-8, 8-bit or 16-bit) is
// laid out on one line as one sprite per character, one layout unit tall
// and as wide as its glyph's aspect; with shadowing every character also
// has a shadow sprite, drawn first. Justification places the line around
// the instance's origin; widths are measured for callers that flow text
// over several instances. Optionally every character follows the clips of
// an animation resource.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymRefArray.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"
#include "XSAnim/IXAnimClipLibrary.h"
#include "XSAnim/XAnimInstance.h"
#include "XSAnim/XAnimScheduler.h"
#include "Xrm/XGraphBasedInstance.h"

class XTextDescriptor;

// Where the line sits around the origin: bits 0-1 the vertical placement
// (0 centred, 1 top edge at the origin, 2 bottom edge at the origin), bits
// 2-3 the horizontal one (0 centred, 4 starting at the origin, 8 ending at
// the origin).
enum TextJustificationEnum : uint32_t {
  kTextJustification_Centre = 0,
  kTextJustification_Top = 1,
  kTextJustification_Bottom = 2,
  kTextJustification_Left = 4,
  kTextJustification_Right = 8,
};

class XTextInstance : public XGraphBasedInstance {
 public:
  // Constructed text instances, and those currently created.
  static uint32_t g_uInstanceCount;
  static uint32_t g_uActiveInstanceCount;

  XTextInstance() { ++g_uInstanceCount; }
  // The instance must be free.
  ~XTextInstance() override;

  uint32_t GetResourceType() override { return kResourceDescriptorType_Text; }
  const char* GetResourceTypeName() override { return "XTextInstance"; }
  // Builds the root with its transform, clones the resource's shape with a
  // new multi-page sprite set and hangs the root in the scene's node.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  // Advances the per-character animation; leaves the update list once no
  // scheduler has time left.
  ZRESULT Update(float dt) override;
  // Takes the subtree out of its scene, gives the instance back to the
  // descriptor's pool, leaves the update list and drops the graph and the
  // animation.
  ZRESULT OnFinalRelease() override;
  virtual TextJustificationEnum GetJustification() { return m_eJustification; }

  // Set the string and lay it out; 0, or 0x80004005 (the old string kept)
  // for text that is not valid UTF-8 of 16-bit characters. The converted
  // text goes into the caller's buffer when one is given (room for the
  // byte length + 1 values), else into a block of its own.
  ZRESULT SetUTF8String(const char* pText, uint16_t* pBuffer);
  ZRESULT SetAsciiString(const char* pText);
  ZRESULT SetUnicodeString(const uint16_t* pText);

  // Relay the text; nothing happens when the value is unchanged.
  void SetJustification(TextJustificationEnum justification);
  void SetShadowing(bool bShadowing);
  bool GetShadowing() const { return m_bShadowing != 0; }

  // The text colour; the shadow colour (0x80004005 without shadowing).
  ZRESULT SetColor(const XColor4ub& colour);
  ZRESULT SetBackColor(const XColor4ub& colour);
  // The characters' colours, writable; count receives the character count.
  XColor4ub* EditColors(uint32_t& count);

  // The width of the laid-out string in scene units.
  float GetWidth();
  // The width of the UTF-8 text [begin, end) (end null: up to its 0) in
  // layout units; invalid bytes add nothing.
  float GetWidth(const char* pBegin, const char* pEnd);
  // How many leading sprites fit in the width (scene units).
  uint32_t GetNumCharsInWidth(float width);
  uint32_t GetTextLength() const { return (uint32_t)m_glyphs.size(); }

  // Drives every character with the clips of the named mesh resource; an
  // empty name removes the animation. 0x80004005 (animation removed) when
  // the resource cannot be instanced or has no clip library of 6
  // attributes, or an attach's failure.
  ZRESULT SetAnimResource(const char* const& pName);
  const char* GetAnimResource() const { return m_AnimResourceName.c_str(); }
  bool IsAnimating() const { return m_bAnimating != 0; }
  float GetAnimTime() const { return m_fAnimTime; }
  uint32_t GetNumAnimatedCharacters() const { return m_transforms.GetCount(); }
  XTransform* GetCharacterTransform(uint32_t i) const { return m_transforms[i]; }
  XAnimScheduler* GetCharacterScheduler(uint32_t i) const { return m_schedulers[i]; }

  const std::vector<uint16_t>& GetGlyphCodes() const { return m_glyphs; }
  const std::vector<XVector2f>& GetBasePositions() const { return m_basePositions; }
  const std::vector<XVector2f>& GetBaseSizes() const { return m_baseSizes; }
  XShape* GetShape() const { return m_pShape.Get(); }
  XMultiTexFont* GetFont() const { return m_pFont.Get(); }
  XMultiPageSpriteSet* GetSpriteSet() const { return m_pSpriteSet.Get(); }

 private:
  XTextDescriptor* TextDescriptor();
  // Lays the glyph codes out into the sprite set.
  void CalculateImages();
  void UpdateAnimPositions();
  void ClearAnimation();
  // The sprite set, its changed byte set before an array edit.
  XMultiPageSpriteSet* EditSet();

  ZymPtr<XMultiTexFont> m_pFont;
  ZymPtr<XMultiPageSpriteSet> m_pSpriteSet;
  ZymPtr<XShape> m_pShape;
  std::vector<uint16_t> m_glyphs;
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  ZymPtr<IXAnimClipLibrary> m_pClipLibrary;
  ZymRefArray<XTransform> m_transforms;
  ZymRefArray<XAnimInstance> m_animInstances;
  ZymRefArray<XAnimScheduler> m_schedulers;
  uint8_t m_bAnimating = 0;
  uint8_t m_bShadowing = 0;
  float m_fAnimTime = 0.0f;
  XString m_AnimResourceName;
  std::vector<XVector2f> m_basePositions;
  std::vector<XVector2f> m_baseSizes;
};
