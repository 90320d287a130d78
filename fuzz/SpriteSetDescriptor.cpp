// Sprite-set resource descriptors from outside: the input is loaded as a
// binary archive; a sprite-set descriptor read from it must hold a group
// and a shape of those classes (or none), write back and read again to the
// same fields, and survive a take-over, which inspects the group and
// switches the attributes of the shape's shader.
//
// With the environment variable ZYM_SPRITESETDESCRIPTOR_SEEDS set to a
// folder, the program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzResourceDescriptor.h"
#include "FuzzSupport.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XTexFont.h"
#include "XS/XTextureMap.h"
#include "Xrm/XSpriteSetDescriptor.h"

namespace SpriteSetDescriptorFuzz {

namespace {

// The font's texture stages: none, one texture map, or one null entry.
enum class Stage { kNone, kMap, kNull };

ZymPtr<XSpriteSetDescriptor> MakeDescriptor(const char* pName, uint16_t flags, Stage stage) {
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  pFont->GetCharCoords().Edit(2);
  pFont->GetCharSizes().Edit(2);
  if (stage == Stage::kMap) {
    ZymPtr<XTextureMap> pStage(ZymCreate<XTextureMap>());
    pFont->GetTextureStages().Append(pStage.Get());
  } else if (stage == Stage::kNull) {
    pFont->GetTextureStages().Edit(1);
  }
  ZymPtr<XBillboardSpriteSet> pSet(ZymCreate<XBillboardSpriteSet>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pSet.Get());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());
  ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
  p->SetResourceId(pName);
  p->SetFlags(flags);
  p->SetFrameGrid(2, 1, 16, 16, 2);
  p->SetGroup(pGroup.Get());
  p->SetShape(pShape.Get());
  return p;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"arrows.zym", Fuzz::Archive(MakeDescriptor("Arrows", 0x0093, Stage::kMap))});
  seeds.push_back({"plain.zym", Fuzz::Archive(MakeDescriptor("Plain", 0, Stage::kNone))});
  // Repeating a texture whose first stage is a null reference: refused.
  seeds.push_back({"null-stage.zym", Fuzz::Archive(MakeDescriptor("Tiles", 0x0080, Stage::kNull))});
  return seeds;
}

bool SameFields(XSpriteSetDescriptor* a, XSpriteSetDescriptor* b) {
  return std::strcmp(a->GetName(), b->GetName()) == 0 && a->GetSectionID() == b->GetSectionID() &&
         a->GetSceneIndex() == b->GetSceneIndex() && a->GetFlags() == b->GetFlags() &&
         a->GetFramesAcross() == b->GetFramesAcross() && a->GetFramesUp() == b->GetFramesUp() &&
         a->GetFrameWidth() == b->GetFrameWidth() && a->GetFrameHeight() == b->GetFrameHeight() &&
         a->GetNumFrames() == b->GetNumFrames() && (a->GetGroup() == nullptr) == (b->GetGroup() == nullptr) &&
         (a->GetShape() == nullptr) == (b->GetShape() == nullptr);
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
XSpriteSetDescriptor* g_pExisting = nullptr;

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartResourceUnits();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_SPRITESETDESCRIPTOR_SEEDS", &MakeSeeds);
  ZymPtr<XSpriteSetDescriptor> pExisting = MakeDescriptor("Existing", 0, Stage::kNone);
  g_pExisting = pExisting.Get();
  g_pExisting->AddRef();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x10000) return 0;
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pRoot = Descriptor(Fuzz::LoadArchive(pData, size));
  // Only the sprite-set descriptor answers the sprite-set type.
  if (!pRoot || pRoot->GetType() != kResourceDescriptorType_SpriteSet) return 0;
  XSpriteSetDescriptor* pRead = static_cast<XSpriteSetDescriptor*>(pRoot.Get());
  if (pRead->IsLoaded()) std::abort();
  if (pRead->GetGroup() && !pRead->GetGroup()->GetClass()->IsA(XGroup_GetRegistrationClass())) std::abort();
  if (pRead->GetShape() && !pRead->GetShape()->GetClass()->IsA(XShape_GetRegistrationClass())) std::abort();
  std::string again = Fuzz::Archive(pRead);
  if (again.empty()) std::abort();
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pAgain = Descriptor(
      Fuzz::LoadArchive(reinterpret_cast<const uint8_t*>(again.data()), again.size(), Fuzz::Count::kRoundTrip));
  if (!pAgain || pAgain->GetType() != kResourceDescriptorType_SpriteSet) std::abort();
  if (!SameFields(pRead, static_cast<XSpriteSetDescriptor*>(pAgain.Get()))) std::abort();
  pAgain.Attach(nullptr);

  ZRESULT r = pRead->Initialize(g_pExisting);
  if (r >= 0) {
    if (!pRead->IsLoaded() || !pRead->GetShape()) std::abort();
    if (pRead->UnLoad() < 0 || pRead->GetGroup()) std::abort();
  } else if (pRead->IsLoaded()) {
    std::abort();
  }
  return 0;
}

}  // namespace SpriteSetDescriptorFuzz

ZYM_FUZZ_TARGET(SpriteSetDescriptor, SpriteSetDescriptorFuzz::TestOneInput, SpriteSetDescriptorFuzz::Initialize);
