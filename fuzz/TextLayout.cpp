// Text laid out by the front end, of any bytes and with any width, height
// and size: TextFlow over ten line instances, FirstLine, and a multi-line
// text's layout and roll. An input is three little-endian floats (maximum
// width, maximum height, size), a flags byte (bit 0: roll for ever, bit 1:
// add the separator lines, bits 2-3: the horizontal justification) and the
// text, cut at 1024 bytes. Every call must end within its line limits,
// and what TextFlow fits and leaves over must make the converted text
// again. The lines are measured on a "Font" whose characters have
// different widths, held by a resource manager started once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "XBase/ZymConfig.h"
#include "XS/XCullSortAction.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XShape.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XTextDescriptor.h"
#include "Xrm/XrmUnit.h"
#include "frontend/MultiLineText.h"
#include "frontend/TextFlow.h"

namespace TextLayoutFuzz {

namespace {

constexpr size_t kHeader = 13;
constexpr size_t kMaxText = 1024;
constexpr uint32_t kLines = 10;
constexpr uint8_t kScene = 22;

// Room for the 400 lines of a multi-line text besides the ten of the flow
// and FirstLine's one.
const ZymConfigVar kSettings[] = {{"GRM.MaxText", "420"}, {nullptr, nullptr}};
const ZymConfigVar* Settings(int) { return kSettings; }

// A font of one page whose cells are 1 to 4 units wide by character, and
// whose map sends U+4E2D to a cell of its own.
ZymPtr<XTextDescriptor> Font() {
  const float extra = 1.0f / 256.0f;
  ZymPtr<XMultiTexFontPage> pPage(ZymCreate<XMultiTexFontPage>());
  XCoord2f* pCoords = pPage->GetCharCoords().Edit(256);
  XVector2f* pSizes = pPage->GetCharSizes().Edit(256);
  for (int i = 0; i < 256; ++i) {
    pCoords[i] = {(float)(i % 16) / 16.0f, (float)(i / 16) / 16.0f};
    pSizes[i] = {0.125f * (float)(1 + i % 4), 0.125f + extra};
  }
  ZymPtr<XMultiTexFont> pFont(ZymCreate<XMultiTexFont>());
  pFont->GetFontPages().Append(pPage.Get());
  uint16_t* pAscii = pFont->GetAsciiMap().Edit(256);
  for (int c = 0; c < 256; ++c) pAscii[c] = (uint16_t)c;
  uint16_t* pMap = pFont->GetCharacterMap().Edit(2);
  pMap[0] = (uint16_t)'?';
  pMap[1] = 0;
  ZymPtr<XMultiPageSpriteSet> pSet(ZymCreate<XMultiPageSpriteSet>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pSet.Get());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());
  ZymPtr<XTextDescriptor> p(ZymCreate<XTextDescriptor>());
  p->SetResourceId("Font");
  p->SetSectionId(3);
  p->SetStoredSceneIndex(kScene);
  p->SetTextGroup(pGroup.Get());
  p->SetTextShape(pShape.Get());
  p->SetTextFont(pFont.Get());
  p->SetUnicodeMap({{0x4E2D, 0, 1}});
  return p;
}

int Initialize(int*, char***) {
  ZymSetConfigVarsOverride(&Settings);
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, nullptr, nullptr, Fuzz::SnapshotUnits::kAllEngine);
  Fuzz::StartGraphicsOnce();
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pGrm) std::abort();

  ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
  XString* pScenes = pTables->GetSceneNames().Edit(kScene + 1);
  char name[16];
  for (unsigned i = 0; i <= kScene; ++i) {
    std::snprintf(name, sizeof(name), "Scene%u", i);
    pScenes[i] = name;
  }
  pTables->GetBundleNames().Edit(1)[0] = "bundles:/Font.bdl";
  ZymPtr<XGraphSet> pTableSet(ZymCreate<XGraphSet>());
  pTableSet->AddItem(GUID_BundleStringTables, pTables.Get(), "Strings");
  std::string tables = Fuzz::Archive(pTableSet.Get());
  if (pGrm->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()), (uint32_t)tables.size()) <
      0)
    std::abort();
  for (unsigned i = 0; i <= kScene; ++i) {
    std::snprintf(name, sizeof(name), "Scene%u", i);
    if (pGrm->RegisterScene(XString(name), (unsigned char)i) < 0) std::abort();
  }

  ZymPtr<XTextDescriptor> pFont = Font();
  ZymPtr<XGraphSet> pBundle(ZymCreate<XGraphSet>());
  pBundle->AddItem(GUID_GraphicalResource, pFont.Get(), XString("Font"));
  std::string bytes = Fuzz::Archive(pBundle.Get());
  if (pGrm->LoadBundle("bundles:/Font.bdl", reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()) < 0)
    std::abort();
  // A target whose lines could not be made would test nothing.
  if (pGrm->GetMaxInstances(kResourceDescriptorType_Text) < MultiLineText::kMaxLines + kLines + 1) std::abort();
  if (!CreateFontInstance(kScene, "TextLayout")) std::abort();
  return 0;
}

float FloatAt(const uint8_t* p) {
  uint32_t bits = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < kHeader) return 0;
  const float width = FloatAt(pData);
  const float height = FloatAt(pData + 4);
  const float scale = FloatAt(pData + 8);
  const uint8_t flags = pData[12];
  const TextJustificationEnum justification = (TextJustificationEnum)(flags & 0x0C);
  size_t length = size - kHeader;
  if (length > kMaxText) length = kMaxText;
  // The text ends at its first NUL, as a C string does.
  const std::string text(reinterpret_cast<const char*>(pData + kHeader), length);
  const XString input(text.c_str());
  const std::string converted = ConvertibleUTF8(input.c_str()).c_str();

  {
    ZymPtr<XTextInstance> lines[kLines];
    XString fitted, rest;
    const uint32_t count = TextFlow(input, fitted, rest, XVector2f{width, height}, XVector3{0.0f, 0.0f, 0.0f}, scale,
                                    kScene, justification, true, lines, kLines);
    if (count > kLines) std::abort();
    if (std::string(fitted.c_str()) + rest.c_str() != converted) std::abort();
    for (uint32_t i = count; i < kLines; ++i)
      if (lines[i]) std::abort();
    // Taken: the box took a line of the text.
    Fuzz::CountTaken(count != 0 && fitted.c_str()[0] != 0);
  }
  {
    XString first, rest;
    FirstLine(input, first, rest, XVector2f{width, height}, scale);
    const std::string f = first.c_str(), r = rest.c_str();
    if (converted.compare(0, f.size(), f) != 0) std::abort();
    if (r.size() > converted.size() || converted.compare(converted.size() - r.size(), r.size(), r) != 0) std::abort();
  }
  {
    MultiLineText lines;
    lines.Initialise(scale, 2.0f, XVector2f{0.0f, 0.0f}, kScene, true, height, justification, (flags & 1) != 0);
    lines.SetText(input.c_str(), width, 0.0f, (flags & 2) != 0);
    if (lines.GetLineCount() > MultiLineText::kMaxLines || lines.GetCreatedCount() > MultiLineText::kMaxLines)
      std::abort();
    // Past the roll's start, so that the lines move.
    for (int k = 0; k < 210; ++k) lines.Update();
  }
  return 0;
}

}  // namespace

}  // namespace TextLayoutFuzz

ZYM_FUZZ_TARGET(TextLayout, TextLayoutFuzz::TestOneInput, TextLayoutFuzz::Initialize);
