// Custom resource descriptors from outside: the input is loaded as a binary
// archive; a custom descriptor read from it must write back and read again
// to the same fields, unloaded and without callbacks, data or graph.
//
// With the environment variable ZYM_CUSTOMDESCRIPTOR_SEEDS set to a folder,
// the program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzResourceDescriptor.h"
#include "FuzzSupport.h"
#include "Xrm/XCustomDescriptor.h"

namespace CustomDescriptorFuzz {

namespace {

ZymPtr<XCustomDescriptor> MakeDescriptor(const char* pName, uint16_t flags, int32_t init, int32_t inst, int32_t data) {
  ZymPtr<XCustomDescriptor> p(ZymCreate<XCustomDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(2);
  p->SetFlags(flags);
  p->SetStoredSceneIndex(1);
  p->SetInitCallbackIndex(init);
  p->SetInitInstCallbackIndex(inst);
  p->SetCustomDataIndex(data);
  return p;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"water.zym", Fuzz::Archive(MakeDescriptor("Water", 0, 0, 1, 0))});
  seeds.push_back({"lava.zym", Fuzz::Archive(MakeDescriptor("Lava", 1, -1, -1, -1))});
  return seeds;
}

bool SameFields(XCustomDescriptor* a, XCustomDescriptor* b) {
  return std::strcmp(a->GetName(), b->GetName()) == 0 && a->GetSectionID() == b->GetSectionID() &&
         a->GetSceneIndex() == b->GetSceneIndex() && a->GetFlags() == b->GetFlags() &&
         a->GetInitCallbackIndex() == b->GetInitCallbackIndex() &&
         a->GetInitInstCallbackIndex() == b->GetInitInstCallbackIndex() &&
         a->GetCustomDataIndex() == b->GetCustomDataIndex();
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartResourceUnits();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_CUSTOMDESCRIPTOR_SEEDS", &MakeSeeds);
  return 0;
}

// The descriptor interface of a loaded root (null when it has none); the
// root's own reference is given back.
ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> Descriptor(IXSerializable* pRoot) {
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> p(pRoot);
  if (pRoot) pRoot->Release();
  return p;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x10000) return 0;
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pRoot = Descriptor(Fuzz::LoadArchive(pData, size));
  // Only the custom descriptor answers the custom type.
  if (!pRoot || pRoot->GetType() != kResourceDescriptorType_Custom) return 0;
  XCustomDescriptor* pRead = static_cast<XCustomDescriptor*>(pRoot.Get());
  if (pRead->IsLoaded() || pRead->GetCustomGraph() || pRead->GetInitCallback() || pRead->GetInitInstanceCallback() ||
      pRead->GetCustomData())
    std::abort();
  std::string again = Fuzz::Archive(pRead);
  if (again.empty()) std::abort();
  ZymIfPtr<IXBaseResourceDescriptor, &IID_IXBaseResourceDescriptor> pAgain = Descriptor(
      Fuzz::LoadArchive(reinterpret_cast<const uint8_t*>(again.data()), again.size(), Fuzz::Count::kRoundTrip));
  if (!pAgain || pAgain->GetType() != kResourceDescriptorType_Custom) std::abort();
  if (!SameFields(pRead, static_cast<XCustomDescriptor*>(pAgain.Get()))) std::abort();
  return 0;
}

}  // namespace CustomDescriptorFuzz

ZYM_FUZZ_TARGET(CustomDescriptor, CustomDescriptorFuzz::TestOneInput, CustomDescriptorFuzz::Initialize);
