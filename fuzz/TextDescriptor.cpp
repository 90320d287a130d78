// Text resource descriptors from outside: the input is loaded as a binary
// archive; a text descriptor read from it must hold a group, a shape and a
// font of those classes (or none) and a character map of the count it
// read, write back and read again to the same fields, measure text through
// its map and font without reading outside them, and survive a take-over,
// which inspects the group, and a post-load, which trims the font's cells.
//
// With the environment variable ZYM_TEXTDESCRIPTOR_SEEDS set to a folder,
// the program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzResourceDescriptor.h"
#include "FuzzSupport.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexFontPage.h"
#include "Xrm/XTextDescriptor.h"

namespace TextDescriptorFuzz {

namespace {

ZymPtr<XTextDescriptor> MakeDescriptor(const char* pName, uint16_t flags, bool bMap) {
  ZymPtr<XMultiTexFont> pFont(ZymCreate<XMultiTexFont>());
  ZymPtr<XMultiTexFontPage> pPage(ZymCreate<XMultiTexFontPage>());
  XCoord2f* pCoords = pPage->GetCharCoords().Edit(3);
  XVector2f* pSizes = pPage->GetCharSizes().Edit(3);
  for (int i = 0; i < 3; ++i) {
    pCoords[i] = {0.25f * (float)i, 0.0f};
    pSizes[i] = {0.125f, 0.25f};
  }
  pFont->GetFontPages().Append(pPage.Get());
  uint16_t* pAscii = pFont->GetAsciiMap().Edit(128);
  for (int c = 0; c < 128; ++c) pAscii[c] = (uint16_t)(c % 3);
  uint16_t* pMap = pFont->GetCharacterMap().Edit(3);
  pMap[0] = 0x0000;
  pMap[1] = 0x0002;
  pMap[2] = 0xF000;
  ZymPtr<XMultiPageSpriteSet> pSet(ZymCreate<XMultiPageSpriteSet>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pSet.Get());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());
  ZymPtr<XTextDescriptor> p(ZymCreate<XTextDescriptor>());
  p->SetResourceId(pName);
  p->SetFlags(flags);
  p->SetTextGroup(pGroup.Get());
  p->SetTextShape(pShape.Get());
  p->SetTextFont(pFont.Get());
  if (bMap) p->SetUnicodeMap({{0x00E9, 0, 1}, {0x20AC, 7, 2}, {0x4E2D, 0, 9}});
  return p;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"font.zym", Fuzz::Archive(MakeDescriptor("Font", 0x0613, true))});
  seeds.push_back({"plain.zym", Fuzz::Archive(MakeDescriptor("Plain", 0, false))});
  return seeds;
}

bool SameFields(XTextDescriptor* a, XTextDescriptor* b) {
  if (std::strcmp(a->GetName(), b->GetName()) != 0 || a->GetSectionID() != b->GetSectionID() ||
      a->GetSceneIndex() != b->GetSceneIndex() || a->GetFlags() != b->GetFlags() ||
      std::memcmp(&a->GetForegroundColour(), &b->GetForegroundColour(), 4) != 0 ||
      std::memcmp(&a->GetBackgroundColour(), &b->GetBackgroundColour(), 4) != 0 ||
      (a->GetTextGroup() == nullptr) != (b->GetTextGroup() == nullptr) ||
      (a->GetTextShape() == nullptr) != (b->GetTextShape() == nullptr) ||
      (a->GetTextFont() == nullptr) != (b->GetTextFont() == nullptr) || a->GetNumChars() != b->GetNumChars())
    return false;
  // The shadow offsets compare bit for bit (NaN included).
  float ax = a->GetShadowX(), bx = b->GetShadowX(), ay = a->GetShadowY(), by = b->GetShadowY();
  if (std::memcmp(&ax, &bx, 4) != 0 || std::memcmp(&ay, &by, 4) != 0) return false;
  for (uint32_t i = 0; i < a->GetNumChars(); ++i) {
    const XTextDescriptor::UnicodeMapEntry& x = a->GetUnicodeMap()[i];
    const XTextDescriptor::UnicodeMapEntry& y = b->GetUnicodeMap()[i];
    if (x.Unicode != y.Unicode || x.MappedVal != y.MappedVal || x.Index != y.Index) return false;
  }
  return true;
}

// The descriptor interface of a loaded root (null when it has none); the
// root's own reference is given back.
ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> Descriptor(IXSerializable* pRoot) {
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> p(pRoot);
  if (pRoot) pRoot->Release();
  return p;
}

// Held for the whole run and never released: releasing it during static
// destruction would come after the class's shared attributes are gone.
XTextDescriptor* g_pExisting = nullptr;

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartResourceUnits();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_TEXTDESCRIPTOR_SEEDS", &MakeSeeds);
  ZymPtr<XTextDescriptor> pExisting = MakeDescriptor("Existing", 0, false);
  g_pExisting = pExisting.Get();
  g_pExisting->AddRef();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x10000) return 0;
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pRoot = Descriptor(Fuzz::LoadArchive(pData, size));
  // Only the text descriptor answers the text type.
  if (!pRoot || pRoot->GetType() != kResourceDescriptorType_Text) return 0;
  XTextDescriptor* pRead = static_cast<XTextDescriptor*>(pRoot.Get());
  if (pRead->IsLoaded()) std::abort();
  if (pRead->GetTextGroup() && !pRead->GetTextGroup()->GetClass()->IsA(XGroup_GetRegistrationClass())) std::abort();
  if (pRead->GetTextShape() && !pRead->GetTextShape()->GetClass()->IsA(XShape_GetRegistrationClass())) std::abort();
  if (pRead->GetTextFont() && !pRead->GetTextFont()->GetClass()->IsA(XMultiTexFont_GetRegistrationClass()))
    std::abort();
  if (pRead->GetNumChars() != pRead->GetUnicodeMap().size()) std::abort();
  std::string again = Fuzz::Archive(pRead);
  if (again.empty()) std::abort();
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pAgain = Descriptor(
      Fuzz::LoadArchive(reinterpret_cast<const uint8_t*>(again.data()), again.size(), Fuzz::Count::kRoundTrip));
  if (!pAgain || pAgain->GetType() != kResourceDescriptorType_Text) std::abort();
  if (!SameFields(pRead, static_cast<XTextDescriptor*>(pAgain.Get()))) std::abort();
  pAgain.Attach(nullptr);

  // Every mapped character, and some that are not, measured through the
  // map and the font as read.
  if (pRead->GetTextFont()) {
    uint16_t text[8] = {'A', 0x00E9, 0x20AC, 0x4E2D, 0xFFFF, 0, 0, 0};
    (void)pRead->GetUnicodeWidth(text);
    for (const XTextDescriptor::UnicodeMapEntry& e : pRead->GetUnicodeMap()) {
      (void)pRead->UnicodeToIndex(e.Unicode);
      text[0] = e.Unicode ? e.Unicode : 1;
      text[1] = 0;
      (void)pRead->GetUnicodeWidth(text);
      (void)XTextDescriptor::GlyphCode(pRead->GetTextFont(), pRead, e.Unicode);
    }
    (void)pRead->GetUTF8Width("A\xC3\xA9\xE2\x82\xAC");
  }

  ZRESULT r = pRead->Initialize(g_pExisting);
  if (r >= 0) {
    if (!pRead->IsLoaded() || !pRead->GetTextShape() || !pRead->GetTextFont()) std::abort();
    if (pRead->PostLoad() < 0) std::abort();
    if (pRead->UnLoad() < 0 || pRead->GetTextGroup() || pRead->GetTextFont()) std::abort();
  } else if (pRead->IsLoaded()) {
    std::abort();
  }
  return 0;
}

}  // namespace TextDescriptorFuzz

ZYM_FUZZ_TARGET(TextDescriptor, TextDescriptorFuzz::TestOneInput, TextDescriptorFuzz::Initialize);
