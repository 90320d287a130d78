// Bundle files from outside: the input is loaded as a bundle from memory
// into a registry whose string tables name a few scenes, then every name the
// bundle holds is looked up and the bundle unloaded. A load that fails must
// leave no bundle entry and no name in the trie; after the unload of a
// loaded bundle every trie node must be free again.
//
// With the environment variable ZYM_RESOURCEBUNDLE_SEEDS set to a folder,
// the program writes its seed bundles there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzResourceDescriptor.h"
#include "FuzzSupport.h"
#include "XS/XGraphSet.h"
#include "Xrm/XBundleStringTables.h"

namespace ResourceBundleFuzz {

namespace {

XBundleRegistry* g_pRegistry = nullptr;

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  {
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    const char* names[] = {"Flag_Red", "Tree", "Treehouse", "ball.1", "Ball_1"};
    for (int i = 0; i < 5; ++i) {
      ZymPtr<FuzzDescriptor> p(ZymCreate<FuzzDescriptor>(names[i], (uint8_t)i, (uint8_t)(i % 3)));
      pSet->AddItem(GUID_GraphicalResource, p, names[i]);
    }
    seeds.push_back({"five.bdl", Fuzz::Archive(pSet)});
  }
  {
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    ZymPtr<FuzzDescriptor> a(ZymCreate<FuzzDescriptor>("Good", 0, 0));
    ZymPtr<FuzzDescriptor> b(ZymCreate<FuzzDescriptor>("fail_here", 0, 0));
    pSet->AddItem(GUID_GraphicalResource, a, "Good");
    pSet->AddItem(GUID_GraphicalResource, b, "fail_here");
    seeds.push_back({"failing.bdl", Fuzz::Archive(pSet)});
  }
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartResourceUnits();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_RESOURCEBUNDLE_SEEDS", &MakeSeeds);
  g_pRegistry = new XBundleRegistry();
  FuzzDescriptor::s_pRegistry = g_pRegistry;
  ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
  XString* pScenes = pTables->GetSceneNames().Edit(3);
  pScenes[0] = "kSceneBackground";
  pScenes[1] = "kSceneBall";
  pScenes[2] = "kSceneHud";
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  pSet->AddItem(GUID_BundleStringTables, pTables, "Strings");
  std::string bytes = Fuzz::Archive(pSet);
  if (g_pRegistry->LoadStringTables(nullptr, reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()) < 0)
    std::abort();
  g_pRegistry->RegisterScene("kSceneBall", 5);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  std::string copy(reinterpret_cast<const char*>(pData), size);
  ZRESULT r = g_pRegistry->LoadBundle("bundles:/Fuzz.bdl", reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)size);
  const BundleListEntry* pEntry = g_pRegistry->GetFirstBundle();
  Fuzz::CountTaken(r >= 0);
  if (r < 0) {
    if (pEntry || g_pRegistry->GetTrie().FreeNodeCount() != 2499) std::abort();
    return 0;
  }
  if (!pEntry) std::abort();
  for (uint32_t i = 0; i < pEntry->m_nCount; ++i) {
    IXBaseResourceDescriptor* pDescriptor = pEntry->m_pDescriptors[i];
    if (!pDescriptor->IsLoaded()) std::abort();
    XBaseResourceDescriptor* pFound = nullptr;
    g_pRegistry->GetTrie().FindEntry(pDescriptor->GetName(), pFound);
  }
  if (g_pRegistry->UnloadBundle("bundles:/Fuzz.bdl") < 0) std::abort();
  if (g_pRegistry->GetFirstBundle() || g_pRegistry->GetTrie().FreeNodeCount() != 2499) std::abort();
  return 0;
}

}  // namespace ResourceBundleFuzz

ZYM_FUZZ_TARGET(ResourceBundle, ResourceBundleFuzz::TestOneInput, ResourceBundleFuzz::Initialize);
