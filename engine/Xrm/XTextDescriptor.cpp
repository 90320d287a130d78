/*
 * Holds a bitmap font as a serializable resource and answers how characters map to its glyphs and
 * how wide they are. Load or Initialize marks a descriptor loaded; PostLoad and CreateInstance
 * fail before that, and UnLoad drops the graph objects again. Instances come from one pool that
 * all text descriptors share. A character becomes a glyph code through AsciiMap, or through
 * UnicodeToIndex and CharacterMap, and GlyphSize splits that code into page and cell;
 * XTextInstance uses the same static lookups for its layout.
 */
#include "Xrm/XTextDescriptor.h"

#include <algorithm>
#include <cstring>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XZBufferWriteEnable.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceAttributes.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(XTextDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0xA6953B5D, 0x3893, 0x48F6, 0x94F1,
                 0xB5FBEFA1C372);
ZYM_INTERFACE_MAP(XTextDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

uint32_t XTextDescriptor::c_uDescriptorCount = 0;
ZymPtr<XAttribute> XTextDescriptor::c_pDepthTestLess;
ZymPtr<XAttribute> XTextDescriptor::c_pDepthTestAll;
ZymPtr<XAttribute> XTextDescriptor::c_pBlendModeAA;
ZymPtr<XAttribute> XTextDescriptor::c_pBlendModeAdd;
ZymPtr<XAttribute> XTextDescriptor::c_pZWriteDisable;
ZymPtr<XAttribute> XTextDescriptor::c_pZWriteEnable;
XInstancePool<XTextInstance> XTextDescriptor::c_pool(kResourceDescriptorType_Text);

namespace {

// The casts come before the shifts because a uint8_t promotes to signed int, where a red of 128 or
// more shifted by 24 would overflow. Red 255, green 128, blue 0, alpha 255 packs to 0xFF8000FF.
uint32_t PackColour(const XColor4ub& c) {
  return ((uint32_t)c.r << 24) | ((uint32_t)c.g << 16) | ((uint32_t)c.b << 8) | (uint32_t)c.a;
}

// The narrowing casts keep the low eight bits, which makes this the exact inverse of PackColour:
// 0xFF8000FF >> 16 is 0xFF80, and the cast leaves green 0x80.
XColor4ub UnpackColour(uint32_t v) {
  return XColor4ub{(uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v};
}

}  // namespace

XTextDescriptor::XTextDescriptor() {
  if (c_uDescriptorCount++ == 0) {
    c_pDepthTestLess = XResourceAttributes::DepthTest(kCompareFunctionLessEqual);
    c_pDepthTestAll = XResourceAttributes::DepthTest(kCompareFunctionAlways);
    c_pBlendModeAA = XResourceAttributes::BlendMode(kBlendFactorSrcAlpha, kBlendFactorOneMinusSrcAlpha);
    c_pBlendModeAdd = XResourceAttributes::BlendMode(kBlendFactorSrcAlpha, kBlendFactorOne);
    c_pZWriteDisable = XResourceAttributes::ZWrite(false);
    c_pZWriteEnable = XResourceAttributes::ZWrite(true);
  }
}

XTextDescriptor::~XTextDescriptor() {
  m_pTextShape = nullptr;
  m_pTextFont = nullptr;
  m_pTextGroup = nullptr;
  // Emptying the static pointers with the last descriptor keeps them from holding attributes until
  // static destruction at program exit.
  if (--c_uDescriptorCount == 0) {
    c_pDepthTestLess = nullptr;
    c_pDepthTestAll = nullptr;
    c_pBlendModeAA = nullptr;
    c_pBlendModeAdd = nullptr;
    c_pZWriteDisable = nullptr;
    c_pZWriteEnable = nullptr;
  }
}

// Read takes the fields back in this same order, so a field added or moved here needs the same
// change there. The first failing write ends the method and leaves a partial record in the stream.
ZRESULT XTextDescriptor::Write(IXObjectOutputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Write(pStream);
  if (r < 0) return r;
  if ((r = pStream->WriteObject(m_pTextGroup.Get(), "TextGroup")) < 0) return r;
  if ((r = pStream->WriteObject(m_pTextShape.Get(), "TextShape")) < 0) return r;
  if ((r = pStream->WriteObject(m_pTextFont.Get(), "TextFont")) < 0) return r;
  if ((r = pStream->Write(GetNumChars(), "NumChars", false)) < 0) return r;
  if ((r = pStream->Write(XBaseResourceDescriptor::GetSceneIndex(), "SceneIndex", false)) < 0) return r;
  if ((r = pStream->Write(m_Flags, "Flags", false)) < 0) return r;
  if ((r = pStream->Write(m_fShadowX, "ShadowX", false)) < 0) return r;
  if ((r = pStream->Write(m_fShadowY, "ShadowY", false)) < 0) return r;
  if ((r = pStream->Write(PackColour(m_ForegroundColour), "ForegroundColour", false)) < 0) return r;
  if ((r = pStream->Write(PackColour(m_BackgroundColour), "BackgroundColour", false)) < 0) return r;
  for (const UnicodeMapEntry& e : m_UnicodeMap) {
    if ((r = pStream->Write(e.Index, "Index", false)) < 0) return r;
    if ((r = pStream->Write(e.MappedVal, "MappedVal", false)) < 0) return r;
    if ((r = pStream->Write(e.Unicode, "Unicode", false)) < 0) return r;
  }
  return ZYM_OK;
}

// Fields are stored as they arrive, so after a failure the descriptor holds a mix of new and old
// values. Records keep the order of the stream; UnicodeToIndex needs them ascending by Unicode.
ZRESULT XTextDescriptor::Read(IXObjectInputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Read(pStream);
  if (r < 0) return r;
  if ((r = ReadReference(pStream, "TextGroup", XGroup_GetRegistrationClass(), m_pTextGroup)) < 0) return r;
  if ((r = ReadReference(pStream, "TextShape", XShape_GetRegistrationClass(), m_pTextShape)) < 0) return r;
  if ((r = ReadReference(pStream, "TextFont", XMultiTexFont_GetRegistrationClass(), m_pTextFont)) < 0) return r;
  uint32_t count = 0;
  if ((r = pStream->Read(count, "NumChars")) < 0) return r;
  uint8_t scene = 0;
  if ((r = pStream->Read(scene, "SceneIndex")) < 0) return r;
  SetSceneIndex(scene);
  if ((r = pStream->Read(m_Flags, "Flags")) < 0) return r;
  if ((r = pStream->Read(m_fShadowX, "ShadowX")) < 0) return r;
  if ((r = pStream->Read(m_fShadowY, "ShadowY")) < 0) return r;
  uint32_t colour = 0;
  if ((r = pStream->Read(colour, "ForegroundColour")) < 0) return r;
  m_ForegroundColour = UnpackColour(colour);
  if ((r = pStream->Read(colour, "BackgroundColour")) < 0) return r;
  m_BackgroundColour = UnpackColour(colour);
  // The count comes from outside: the map grows record by record, so that a
  // count the stream cannot back ends at the stream's end, not in a huge
  // allocation.
  m_UnicodeMap.clear();
  // 4096 caps only the advance reservation: a count of 10,000 is still read in full, with the
  // vector growing as records arrive.
  m_UnicodeMap.reserve(std::min<uint32_t>(count, 4096));
  for (uint32_t i = 0; i < count; ++i) {
    UnicodeMapEntry e;
    if ((r = pStream->Read(e.Index, "Index")) < 0) return r;
    if ((r = pStream->Read(e.MappedVal, "MappedVal")) < 0) return r;
    if ((r = pStream->Read(e.Unicode, "Unicode")) < 0) return r;
    m_UnicodeMap.push_back(e);
  }
  return ZYM_OK;
}

// Loading replaces the stored scene index with the manager's own, so a second run would map an
// index that is already mapped; the loaded check at the top rules that out.
ZRESULT XTextDescriptor::Load() {
  if (IsLoaded()) return ZYM_E_FAIL;
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  ZYM_ASSERT(pManager != nullptr);
  SetSceneIndex(pManager->GetSceneIndex(XBaseResourceDescriptor::GetSceneIndex()));
  SetLoaded(true);
  return ZYM_OK;
}

ZRESULT XTextDescriptor::PostLoad() {
  if (!IsLoaded()) {
    // A section bundle whose copy could not take over reaches here; the
    // data is at fault, so the load reports it instead of stopping.
    g_Global_LogContext.Error() << "Failed to load text '" << m_DebugName << "'\n";
    return ZYM_E_FAIL;
  }
  if (!m_pTextFont) return ZYM_OK;
  // Each run subtracts again from the same arrays, so PostLoad belongs once after a load. A cell
  // height of 0.125 becomes 0.12109375, and the width methods measure with these trimmed heights.
  ZymMF<XMultiTexFontPage*>& pages = m_pTextFont->GetFontPages();
  for (uint32_t p = 0; p < pages.GetCount(); ++p) {
    XMultiTexFontPage* pPage = pages[p];
    if (!pPage) continue;
    // A page listed twice is trimmed once.
    bool bSeen = false;
    for (uint32_t q = 0; q < p && !bSeen; ++q) bSeen = pages[q] == pPage;
    if (bSeen) continue;
    ZymMF<XVector2f>& sizes = pPage->GetCharSizes();
    XVector2f* pSizes = sizes.Edit(sizes.GetCount());
    for (uint32_t c = 0; c < sizes.GetCount(); ++c) pSizes[c].y -= 0.00390625f;
  }
  return ZYM_OK;
}

ZRESULT XTextDescriptor::UnLoad() {
  ZYM_ASSERT(IsLoaded());
  SetLoaded(false);
  m_pTextShape = nullptr;
  m_pTextFont = nullptr;
  m_pTextGroup = nullptr;
  return ZYM_OK;
}

// The group must have been set beforehand. Scene, flags and debug name are copied before the
// checks, so a refused descriptor has them too, while its shape, font and loaded state are left as
// they were.
ZRESULT XTextDescriptor::Initialize(IXBaseResourceDescriptor* pExisting) {
  ZYM_ASSERT(pExisting != nullptr);
  ZYM_ASSERT(pExisting->GetType() == kResourceDescriptorType_Text);
  XTextDescriptor* pOld = static_cast<XTextDescriptor*>(pExisting);
  SetSceneIndex(pOld->GetSceneIndex());
  m_Flags = pOld->m_Flags;
  m_DebugName = pOld->m_DebugName;
  // The group comes from outside: one that does not hold exactly one shape
  // drawing with a multi-page font is refused rather than trusted.
  if (!m_pTextGroup || m_pTextGroup->GetChildren().GetCount() != 1) return ZYM_E_FAIL;
  XShape* pShape = AsClass<XShape>(m_pTextGroup->GetChildren()[0], XShape_GetRegistrationClass());
  if (!pShape) return ZYM_E_FAIL;
  XMultiTexFont* pFont = AsClass<XMultiTexFont>(pShape->GetShader(), XMultiTexFont_GetRegistrationClass());
  if (!pFont) return ZYM_E_FAIL;
  m_pTextShape = pShape;
  m_pTextFont = pFont;
  SetLoaded(true);
  return ZYM_OK;
}

ZRESULT XTextDescriptor::Switch(uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff) {
  return XResourceAttributes::Switch(m_pTextFont.Get(), m_Flags, flag, bOn, pOn, pOff);
}

ZRESULT XTextDescriptor::SetDepthWrite(bool bOn) {
  ZYM_ASSERT(m_pTextShape);
  return Switch(kFlag_DepthWrite, bOn, c_pZWriteEnable.Get(), c_pZWriteDisable.Get());
}

ZRESULT XTextDescriptor::SetDepthCheck(bool bOn) {
  ZYM_ASSERT(m_pTextShape);
  // Switched off, the check is a comparison that passes for any depth rather than no attribute at
  // all, so one attribute simply replaces the other.
  return Switch(kFlag_DepthCheck, bOn, c_pDepthTestLess.Get(), c_pDepthTestAll.Get());
}

ZRESULT XTextDescriptor::SetAdditive(bool bOn) {
  // Additive adds the source, weighted by its alpha, to what is already there; otherwise the two
  // are mixed. Source 1.0 with alpha 0.5 over 0.6 gives 1.1 when added, but 0.8 when mixed.
  return Switch(kFlag_Additive, bOn, c_pBlendModeAdd.Get(), c_pBlendModeAA.Get());
}

ZRESULT XTextDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  // A descriptor read from a bundle may name a shape that draws with no
  // multi-page font; an instance of it could show nothing.
  if (!IsLoaded() || !m_pTextShape ||
      !AsClass<XMultiTexFont>(m_pTextShape->GetShader(), XMultiTexFont_GetRegistrationClass())) {
    g_Global_LogContext.Error() << "Cannot create " << GetName() << ": the text has no font\n";
    return ZYM_E_FAIL;
  }
  const int slot = TakeFromPool(c_pool, "text", scene);
  if (slot < 0) return ZYM_E_FAIL;
  XTextInstance* pInstance = c_pool.Get((uint16_t)slot);
  out = pInstance;
  ZRESULT r = pInstance->Create(this, scene, bRealtime);
  if (r < 0) return r;
  return CountCreated(out, scene, bRealtime);
}

// The pooled object is not destroyed, only made available again; XTextInstance::OnFinalRelease
// makes this call.
ZRESULT XTextDescriptor::DeleteInstance(IXResourceInstance* pInstance) {
  ReturnToPool(c_pool, pInstance);
  return ZYM_OK;
}

int XTextDescriptor::GetFirstInstance() { return c_pool.FindLive(this, 0); }

IXResourceInstance* XTextDescriptor::GetNextInstance(int& index) { return c_pool.NextLive(this, index); }

ZRESULT XTextDescriptor::SetMaxInstances(unsigned short count) {
  // The size may change only while no instance is out, because callers hold references to objects
  // in the pool.
  if (c_pool.GetNumAllocated() != 0) return ZYM_E_FAIL;
  c_pool.SetSize(count);
  return ZYM_OK;
}

// The counters are added to and not cleared first, so the caller zeroes them. The walk covers the
// instances of all text descriptors: three in use for resource 7 raise pCounters[7] by three.
void XTextDescriptor::UpdateUsageArray(uint32_t* pCounters, uint32_t count) {
  for (uint16_t i = 0; i < c_pool.GetSize(); ++i) {
    XTextInstance* p = c_pool.Get(i);
    if (!p->IsUsed()) continue;
    uint16_t resource = p->GetResourceIndex();
    if (resource < count) ++pCounters[resource];
  }
}

// Bisects the half-open range from low to high, which needs the map sorted ascending by Unicode.
// With 0x100, 0x150 and 0x200 stored, 0x120 is compared with 0x150, then 0x100, and the range is
// empty: the result is 0. A stored Index may be 0 as well, so 0 does not prove a character
// missing.
uint16_t XTextDescriptor::UnicodeToIndex(uint16_t code) const {
  size_t low = 0;
  size_t high = m_UnicodeMap.size();
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    uint16_t value = m_UnicodeMap[mid].Unicode;
    if (value == code) return m_UnicodeMap[mid].Index;
    if (value < code)
      low = mid + 1;
    else
      high = mid;
  }
  return 0;
}

uint16_t XTextDescriptor::MappedGlyphCode(const XMultiTexFont* pFont, const XTextDescriptor* pDescriptor, uint16_t c) {
  const ZymMF<uint16_t>& map = pFont->GetCharacterMap();
  if (map.GetCount() == 0) return kNoGlyph;
  uint16_t index = pDescriptor ? pDescriptor->UnicodeToIndex(c) : 0;
  return index < map.GetCount() ? map[index] : map[0];
}

uint16_t XTextDescriptor::GlyphCode(const XMultiTexFont* pFont, const XTextDescriptor* pDescriptor, uint16_t c) {
  // AsciiMap may be shorter than 256 entries. With 128 entries, 65 reads entry 65, but 233 falls
  // through to CharacterMap entry 0 without a look at the Unicode map.
  if (c > 255) return MappedGlyphCode(pFont, pDescriptor, c);
  const ZymMF<uint16_t>& ascii = pFont->GetAsciiMap();
  if (c < ascii.GetCount()) return ascii[c];
  const ZymMF<uint16_t>& map = pFont->GetCharacterMap();
  return map.GetCount() != 0 ? map[0] : kNoGlyph;
}

bool XTextDescriptor::GlyphSize(const XMultiTexFont* pFont, uint16_t glyph, XVector2f& size) {
  if (!pFont || glyph >= kNoGlyph) return false;
  const ZymMF<XMultiTexFontPage*>& pages = pFont->GetFontPages();
  // The high byte is the page and the low byte the cell, so 0x0203 is cell 3 of page 2.
  uint32_t page = glyph >> 8;
  uint32_t cell = glyph & 0xFF;
  if (page >= pages.GetCount() || !pages[page]) return false;
  const ZymMF<XVector2f>& sizes = pages[page]->GetCharSizes();
  if (cell >= sizes.GetCount()) return false;
  size = sizes[cell];
  return true;
}

float XTextDescriptor::GetUnicodeWidth(const uint16_t* pText) const {
  ZYM_ASSERT(m_pTextFont);
  XVector2f reference;
  if (!pText || !GlyphSize(m_pTextFont.Get(), 0, reference) || reference.y == 0.0f) return 0.0f;
  float width = 0.0f;
  for (; *pText; ++pText) {
    XVector2f size;
    // Characters below 256 go through CharacterMap here too. Glyph widths 0.05 and 0.03 with a
    // reference height of 0.1 give 0.8.
    if (GlyphSize(m_pTextFont.Get(), MappedGlyphCode(m_pTextFont.Get(), this, *pText), size))
      width += size.x / reference.y;
  }
  return width;
}

float XTextDescriptor::GetUTF8Width(const char* pText) const {
  if (!IsValidUTF8(pText)) return 0.0f;
  // Given no buffer, the converter allocates the text, so it is this method's to free.
  uint16_t* pUnicode = XString::UTF8ToUnicode(pText, nullptr);
  if (!pUnicode) return 0.0f;
  float width = GetUnicodeWidth(pUnicode);
  zyMemFree(pUnicode);
  return width;
}

uint32_t XTextDescriptor::UTF8SequenceLength(const char* p, const char* pEnd) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
  const unsigned char* e = reinterpret_cast<const unsigned char*>(pEnd);
  // Whether byte k of the sequence lies inside the text (the terminating 0
  // is never part of a sequence).
  auto inside = [&](uint32_t k) { return (!e || s + k < e) && s[k] != 0; };
  // The callers chain these tests with && from byte 1 on, so a terminator at byte 1 ends the check
  // before byte 2, beyond the text, is read.
  auto between = [&](uint32_t k, unsigned char low, unsigned char high) {
    return inside(k) && s[k] >= low && s[k] <= high;
  };
  if (!inside(0)) return 0;
  unsigned char b = s[0];
  if (b < 0x80) return 1;
  // 0xC3 0xA9 gives 2. Leads 0xC0 and 0xC1 are left out because they could only encode values
  // below 0x80, which one byte already covers.
  if (b >= 0xC2 && b <= 0xDF) return between(1, 0x80, 0xBF) ? 2 : 0;
  // The second byte starts at 0xA0 because a lower one would make the form overlong; the smallest
  // value here is 0xE0 0xA0 0x80, U+0800.
  if (b == 0xE0) return between(1, 0xA0, 0xBF) && between(2, 0x80, 0xBF) ? 3 : 0;
  if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
    return between(1, 0x80, 0xBF) && between(2, 0x80, 0xBF) ? 3 : 0;
  // The second byte stops at 0x9F because 0xED 0xA0 0x80 would be U+D800, the first surrogate.
  if (b == 0xED) return between(1, 0x80, 0x9F) && between(2, 0x80, 0xBF) ? 3 : 0;
  // 0x80 to 0xC1 (continuation bytes and overlong leads) and 0xF0 up.
  return 0;
}

bool XTextDescriptor::IsValidUTF8(const char* pText) {
  if (!pText) return true;
  while (*pText) {
    // A length never reaches past the terminating 0, so adding it lands on the next sequence or on
    // that 0. Null and empty text count as valid.
    uint32_t length = UTF8SequenceLength(pText, nullptr);
    if (length == 0) return false;
    pText += length;
  }
  return true;
}
