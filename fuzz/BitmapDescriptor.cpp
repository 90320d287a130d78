// Bitmap resource descriptors from outside: the input is loaded as a binary
// archive; a bitmap descriptor read from it must hold a texture font as its
// sprite shader, write back and read again to the same fields, and survive
// a take-over (which derives the frame grid from the image size with
// whatever divisors the input holds and builds the scene slot), instances
// with their sprite edits, and unloading.
//
// With the environment variable ZYM_BITMAPDESCRIPTOR_SEEDS set to a folder,
// the program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzResourceDescriptor.h"
#include "FuzzSupport.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceTable.h"

namespace BitmapDescriptorFuzz {

namespace {

ZymPtr<XBitmapDescriptor> MakeDescriptor(const char* pName, uint16_t flags, bool bStage) {
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  XCoord2f* pCoords = pFont->GetCharCoords().Edit(2);
  XVector2f* pSizes = pFont->GetCharSizes().Edit(2);
  pCoords[0] = {0.0f, 0.0f};
  pCoords[1] = {0.5f, 0.0f};
  pSizes[0] = pSizes[1] = {0.5f, 1.0f};
  if (bStage) {
    ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
    pFont->GetTextureStages().Append(pStage.Get());
  }
  ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
  p->SetResourceId(pName);
  p->SetFlags(flags);
  p->SetImageSize(32, 16);
  p->SetFrameGrid(2, 1, 16, 16, 2);
  p->SetStoredSceneIndex(3);
  p->SetSpriteShader(pFont.Get());
  return p;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"icons.zym", Fuzz::Archive(MakeDescriptor("Icons", 0x0C33, true))});
  seeds.push_back({"plain.zym", Fuzz::Archive(MakeDescriptor("Plain", 0, false))});
  seeds.push_back({"board.zym", Fuzz::Archive(MakeDescriptor("Board", 0x0004, true))});
  return seeds;
}

bool SameFields(XBitmapDescriptor* a, XBitmapDescriptor* b) {
  return std::strcmp(a->GetName(), b->GetName()) == 0 && a->GetSectionID() == b->GetSectionID() &&
         a->GetSceneIndex() == b->GetSceneIndex() && a->GetFlags() == b->GetFlags() &&
         a->GetImageWidth() == b->GetImageWidth() && a->GetImageHeight() == b->GetImageHeight() &&
         a->GetFramesAcross() == b->GetFramesAcross() && a->GetFramesUp() == b->GetFramesUp() &&
         a->GetFrameWidth() == b->GetFrameWidth() && a->GetFrameHeight() == b->GetFrameHeight() &&
         a->GetNumFrames() == b->GetNumFrames() &&
         a->GetSpriteShader()->GetCharCoords().GetCount() == b->GetSpriteShader()->GetCharCoords().GetCount();
}

// The descriptor interface of a loaded root (null when it has none); the
// root's own reference is given back.
ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> Descriptor(IXSerializable* pRoot) {
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> p(pRoot);
  if (pRoot) pRoot->Release();
  return p;
}

// Held for the whole run and never released: releasing them during static
// destruction would come after the class's shared attributes are gone.
XBitmapDescriptor* g_pExisting = nullptr;

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartResourceUnits();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_BITMAPDESCRIPTOR_SEEDS", &MakeSeeds);
  // The manager owns the scenes the slots hang in; two pooled instances.
  XGraphicalResourceManager* pManager = ZymGetGrm();
  if (!pManager) std::abort();
  pManager->AddRef();
  // Only the bitmap pool is wanted: the others, sized from the settings,
  // would outlive what their instances release at exit.
  for (unsigned type = 0; type < kResourceDescriptorType_Base; ++type)
    pManager->SetMaxInstances((ResourceDescriptorTypeEnum)type, 0);
  if (XBitmapDescriptor::SetMaxInstances(2) < 0) std::abort();
  ZymPtr<XBitmapDescriptor> pExisting = MakeDescriptor("Existing", 0x0011, true);
  g_pExisting = pExisting.Get();
  g_pExisting->AddRef();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x10000) return 0;
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pRoot = Descriptor(Fuzz::LoadArchive(pData, size));
  // Only the bitmap descriptor answers the bitmap type.
  if (!pRoot || pRoot->GetType() != kResourceDescriptorType_Bitmap) return 0;
  XBitmapDescriptor* pRead = static_cast<XBitmapDescriptor*>(pRoot.Get());
  if (pRead->IsLoaded() || pRead->GetNumSceneSlots() != 0) std::abort();
  XTexFont* pFont = pRead->GetSpriteShader();
  if (!pFont || !pFont->GetClass()->IsA(XTexFont_GetRegistrationClass())) std::abort();
  std::string again = Fuzz::Archive(pRead);
  if (again.empty()) std::abort();
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pAgain = Descriptor(
      Fuzz::LoadArchive(reinterpret_cast<const uint8_t*>(again.data()), again.size(), Fuzz::Count::kRoundTrip));
  if (!pAgain || pAgain->GetType() != kResourceDescriptorType_Bitmap) std::abort();
  if (!SameFields(pRead, static_cast<XBitmapDescriptor*>(pAgain.Get()))) std::abort();
  pAgain.Attach(nullptr);

  // The take-over keeps the existing descriptor's grid and derives the
  // rest from the input's image size.
  if (pRead->Initialize(g_pExisting) < 0) std::abort();
  if (!pRead->IsLoaded() || pRead->GetNumSceneSlots() != 1) std::abort();
  pRead->GetImage();
  ZymPtr<IXResourceInstance> pRefused;
  if (pRead->GetSectionID() >= XResourceTable::kMaxSections) {
    // No instance of a section out of range.
    if (pRead->CreateInstance(pRefused, 255, false) >= 0 || pRefused) std::abort();
  } else {
    ZymPtr<IXResourceInstance> a, b;
    if (pRead->CreateInstance(a, 255, false) < 0 || pRead->CreateInstance(b, 7, true) < 0) std::abort();
    XBitmapInstance* pA = static_cast<XBitmapInstance*>(a.Get());
    XBitmapInstance* pB = static_cast<XBitmapInstance*>(b.Get());
    const uint8_t frame = (uint8_t)(size & 0xFF);
    pA->SetFrame(frame);
    pB->SetColor({1, 2, 3, 4});
    pA->SetOrientation({0.0f, 0.0f, 1.0f}, false);
    pB->SetScale({(float)pRead->GetFrameWidth(), -(float)pRead->GetFrameHeight(), 0.0f}, false);
    pA->SetVisibility(false);
    pA->GetTexture();
    a = nullptr;
    // The freed sprite is the next one taken.
    if (pRead->CreateInstance(a, 255, false) < 0 || static_cast<XBitmapInstance*>(a.Get())->GetSpriteIndex() != 0)
      std::abort();
  }
  if (pRead->GetInstanceCount() != 0 || XBitmapDescriptor::GetNumAllocatedInstances() != 0) std::abort();
  if (pRead->UnLoad() < 0 || pRead->GetNumSceneSlots() != 0) std::abort();
  return 0;
}

}  // namespace BitmapDescriptorFuzz

ZYM_FUZZ_TARGET(BitmapDescriptor, BitmapDescriptorFuzz::TestOneInput, BitmapDescriptorFuzz::Initialize);
