// Bundle string tables from outside: the input is loaded as the string
// tables file from memory, and whatever tables come out are used the way
// the game and the descriptors use them: every scene and callback name
// registered, and every position read back, including positions past the
// ends.
//
// With the environment variable ZYM_BUNDLESTRINGS_SEEDS set to a folder,
// the program writes its seed files there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzResourceDescriptor.h"
#include "FuzzSupport.h"
#include "XS/XGraphSet.h"
#include "Xrm/XBundleStringTables.h"

namespace BundleStringTablesFuzz {

namespace {

Fuzz::SeedList MakeSeeds() {
  ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
  XString* p = pTables->GetBundleNames().Edit(1);
  p[0] = "bundles:/Startup.bdl";
  p = pTables->GetSceneNames().Edit(2);
  p[0] = "kSceneBackground";
  p[1] = "kSceneBall";
  p = pTables->GetCallbackFunctions().Edit(2);
  p[0] = "InitFlag";
  p[1] = "InitHole";
  p = pTables->GetCustomData().Edit(3);
  p[0] = "12";
  p[1] = "abc";
  p[2] = "0";
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  pSet->AddItem(GUID_BundleStringTables, pTables, "Strings");
  return {{"strings.zym", Fuzz::Archive(pSet)}};
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartResourceUnits();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_BUNDLESTRINGS_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  std::string copy(reinterpret_cast<const char*>(pData), size);
  // One registry for the run: loading string tables drops those loaded
  // before, and the registry's name trie is large to make.
  static XBundleRegistry* s_pRegistry = new XBundleRegistry;
  XBundleRegistry& registry = *s_pRegistry;
  const bool bLoaded = registry.LoadStringTables(nullptr, reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)size) >= 0;
  Fuzz::CountTaken(bLoaded);
  if (!bLoaded) return 0;
  XBundleStringTables* pTables = registry.GetStringTables();
  if (!pTables) std::abort();
  const ZymMF<XString>& scenes = pTables->GetSceneNames();
  for (uint32_t i = 0; i < scenes.GetCount(); ++i) registry.RegisterScene(scenes[i], (uint8_t)i);
  for (unsigned i = 0; i <= registry.GetSceneCount(); ++i) (void)registry.GetSceneIndex(i);
  const ZymMF<XString>& callbacks = pTables->GetCallbackFunctions();
  for (uint32_t i = 0; i < callbacks.GetCount(); ++i) registry.RegisterCallback(callbacks[i], (void*)&std::abort);
  void* pv = nullptr;
  for (unsigned i = 0; i <= registry.GetCallbackCount(); ++i) registry.GetCallbackFunctionPtr(i, &pv);
  for (unsigned i = 0; i <= registry.GetCustomDataCount(); ++i) {
    // A word that is not a number points at the entry's text.
    if (registry.GetCustomData(i, &pv) >= 0 && pv && (uintptr_t)pv > 0x10000)
      (void)std::strlen(static_cast<const char*>(pv));
  }
  return 0;
}

}  // namespace BundleStringTablesFuzz

ZYM_FUZZ_TARGET(BundleStringTables, BundleStringTablesFuzz::TestOneInput, BundleStringTablesFuzz::Initialize);
