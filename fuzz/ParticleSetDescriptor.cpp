// Particle-set resource descriptors from outside: the input is loaded as a
// binary archive. A particle-set descriptor read from it must hold a group
// of that class (or none) and usable frame settings, write back and read
// again to the same fields, and survive a take-over, which inspects the
// group. When its image name names the cached test image, it is loaded too:
// the frame grid it builds must fit its frame table.
//
// With the environment variable ZYM_PARTICLESETDESCRIPTOR_SEEDS set to a
// folder, the program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzResourceDescriptor.h"
#include "FuzzSupport.h"
#include "XS/XResourceManager.h"
#include "Xrm/XParticleSetDescriptor.h"

namespace ParticleSetDescriptorFuzz {

namespace {

// The image inputs may name: 64 x 32 pixels.
const char kImageName[] = "fuzz.tga";

void CacheImage() {
  XResourceManager* pCache = ZymGetSingleton<XResourceManager>();
  if (!pCache || pCache->FindImage(kImageName) >= 0) return;
  ZymPtr<XImage> pImage = Fuzz::SeedImage(kImageFormat_A8R8G8B8, 64, 32, 1, 7);
  pCache->AddImage(kImageName, pImage.Get());
}

ZymPtr<XParticleSetDescriptor> MakeDescriptor(const char* pName, uint16_t width, uint16_t height, uint16_t flags) {
  ZymPtr<XParticleSetDescriptor> p(ZymCreate<XParticleSetDescriptor>());
  p->SetResourceId(pName);
  p->SetImageName(kImageName);
  p->SetFrameWidth(width);
  p->SetFrameHeight(height);
  p->SetFlags(flags);
  return p;
}

Fuzz::SeedList MakeSeeds() {
  CacheImage();
  Fuzz::SeedList seeds;
  seeds.push_back({"grid.zym", Fuzz::Archive(MakeDescriptor("Grid", 4, 2, 0x0033))});
  seeds.push_back({"pixels.zym", Fuzz::Archive(MakeDescriptor("Pixels", 16, 16, 0x0001))});
  ZymPtr<XParticleSetDescriptor> pLoaded = MakeDescriptor("Built", 8, 8, 0x0012);
  if (pLoaded->Load() >= 0) seeds.push_back({"built.zym", Fuzz::Archive(pLoaded)});
  return seeds;
}

bool SameFields(XParticleSetDescriptor* a, XParticleSetDescriptor* b) {
  return std::strcmp(a->GetName(), b->GetName()) == 0 && a->GetSectionID() == b->GetSectionID() &&
         a->GetSceneIndex() == b->GetSceneIndex() && std::strcmp(a->GetImageName(), b->GetImageName()) == 0 &&
         a->GetFrameWidth() == b->GetFrameWidth() && a->GetFrameHeight() == b->GetFrameHeight() &&
         a->GetFlags() == b->GetFlags() && (a->GetGroup() == nullptr) == (b->GetGroup() == nullptr);
}

// The descriptor interface of a loaded root (null when it has none); the
// root's own reference is given back.
ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> Descriptor(IXSerializable* pRoot) {
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> p(pRoot);
  if (pRoot) pRoot->Release();
  return p;
}

// The grid a load built must be whole and inside the texture.
void CheckBuilt(XParticleSetDescriptor* p) {
  const uint32_t frames = p->GetFrameCount();
  if (frames == 0 || frames > XParticleSetDescriptor::kMaxFrames) std::abort();
  if (p->GetFlags() & XParticleSetDescriptor::kFlag_GridSize) std::abort();
  XTexFont* pFont = p->GetFont();
  if (!pFont || pFont->GetCharCoords().GetCount() != frames || pFont->GetCharSizes().GetCount() != frames) std::abort();
  for (uint32_t i = 0; i < frames; ++i) {
    const XCoord2f c = pFont->GetCharCoords()[i];
    const XVector2f s = pFont->GetCharSizes()[i];
    if (!(c.x >= 0.0f && c.x + s.x <= 1.0001f && c.y >= -0.0001f && c.y + s.y <= 1.0001f)) std::abort();
  }
  if (!p->GetGroup() || p->GetGroup()->GetChildren().GetCount() != 1) std::abort();
}

// Held for the whole run and never released: releasing it during static
// destruction would come after the class's shared attributes are gone.
XParticleSetDescriptor* g_pExisting = nullptr;

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartResourceUnits();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_PARTICLESETDESCRIPTOR_SEEDS", &MakeSeeds);
  CacheImage();
  ZymPtr<XParticleSetDescriptor> pExisting = MakeDescriptor("Existing", 2, 2, 0x0020);
  g_pExisting = pExisting.Get();
  g_pExisting->AddRef();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x10000) return 0;
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pRoot = Descriptor(Fuzz::LoadArchive(pData, size));
  // Only the particle-set descriptor answers the particle-set type.
  if (!pRoot || pRoot->GetType() != kResourceDescriptorType_ParticleSet) return 0;
  XParticleSetDescriptor* pRead = static_cast<XParticleSetDescriptor*>(pRoot.Get());
  if (pRead->IsLoaded()) std::abort();
  if (pRead->GetGroup() && !pRead->GetGroup()->GetClass()->IsA(XGroup_GetRegistrationClass())) std::abort();
  if (pRead->GetFrameWidth() == 0 || pRead->GetFrameHeight() == 0) std::abort();
  std::string again = Fuzz::Archive(pRead);
  if (again.empty()) std::abort();
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pAgain = Descriptor(
      Fuzz::LoadArchive(reinterpret_cast<const uint8_t*>(again.data()), again.size(), Fuzz::Count::kRoundTrip));
  if (!pAgain || pAgain->GetType() != kResourceDescriptorType_ParticleSet) std::abort();
  if (!SameFields(pRead, static_cast<XParticleSetDescriptor*>(pAgain.Get()))) std::abort();

  // The settings against the cached image, through the copy read back with
  // its image name pointed at that image.
  XParticleSetDescriptor* pCopy = static_cast<XParticleSetDescriptor*>(pAgain.Get());
  pCopy->SetImageName(kImageName);
  const uint16_t width = pCopy->GetFrameWidth(), height = pCopy->GetFrameHeight(), flags = pCopy->GetFlags();
  if (pCopy->Load() >= 0) {
    CheckBuilt(pCopy);
    if (pCopy->UnLoad() < 0 || pCopy->GetShape() || pCopy->GetGroup()) std::abort();
  } else if (pCopy->IsLoaded() || pCopy->GetShape() || pCopy->GetFrameWidth() != width ||
             pCopy->GetFrameHeight() != height || pCopy->GetFlags() != flags) {
    std::abort();
  }
  pAgain.Attach(nullptr);

  ZRESULT r = pRead->Initialize(g_pExisting);
  if (r >= 0) {
    if (!pRead->IsLoaded() || !pRead->GetShape() || !pRead->GetFont()) std::abort();
    pRead->SetDepthCheck(true);
    pRead->SetAdditive(true);
    if (pRead->UnLoad() < 0 || pRead->GetGroup()) std::abort();
  } else if (pRead->IsLoaded()) {
    std::abort();
  }
  return 0;
}

}  // namespace ParticleSetDescriptorFuzz

ZYM_FUZZ_TARGET(ParticleSetDescriptor, ParticleSetDescriptorFuzz::TestOneInput, ParticleSetDescriptorFuzz::Initialize);
