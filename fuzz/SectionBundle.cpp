// Section bundles from outside: the input is loaded as a binary archive
// from memory and read as a section bundle by a resource table that knows
// a few names in section 3 (one of them loaded, one in another section, one
// of another type); then every table entry must still be a descriptor whose
// name the table finds where it stands.
//
// With the environment variable ZYM_SECTIONBUNDLE_SEEDS set to a folder,
// the program writes its seed bundles there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzResourceDescriptor.h"
#include "FuzzSupport.h"
#include "XS/XGraphSet.h"
#include "Xrm/XResourceTable.h"

namespace SectionBundleFuzz {

namespace {

const char* const kNames[] = {"Alpha", "Bravo", "Charlie", "Delta"};

Fuzz::SeedList MakeSeeds() {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  for (const char* pName : kNames) {
    ZymPtr<FuzzDescriptor> p(ZymCreate<FuzzDescriptor>(pName, 3, 0));
    pSet->AddItem(GUID_GraphicalResource, p, pName);
  }
  ZymPtr<FuzzDescriptor> pStranger(ZymCreate<FuzzDescriptor>("Stranger", 3, 0));
  pSet->AddItem(GUID_GraphicalResource, pStranger, "Stranger");
  return {{"section3.zym", Fuzz::Archive(pSet)}};
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartResourceUnits();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_SECTIONBUNDLE_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (!pRoot) return 0;
  auto pTable = std::make_unique<XResourceTable>();
  pTable->SetInitialised(true);
  for (int i = 0; i < 4; ++i) {
    ZymPtr<FuzzDescriptor> p(ZymCreate<FuzzDescriptor>(kNames[i], (uint8_t)(i == 1 ? 4 : 3), 0));
    if (i == 2) p->Load();
    pTable->AddResource(p);
  }
  XResourceTable::ClearSections();
  pTable->LoadSectionBundleFrom(pRoot, 3, "fuzz");
  unsigned cursor = 0;
  IXBaseResourceDescriptor* p = nullptr;
  while (pTable->GetNextResource(cursor, p)) {
    uint16_t index = 0;
    if (pTable->FindResource(p->GetResourceID(), index) != ZYM_OK || index != cursor - 1) std::abort();
  }
  pRoot->Release();
  return 0;
}

}  // namespace SectionBundleFuzz

ZYM_FUZZ_TARGET(SectionBundle, SectionBundleFuzz::TestOneInput, SectionBundleFuzz::Initialize);
