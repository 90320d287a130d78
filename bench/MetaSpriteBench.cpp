// The HUD's sprite batcher pumping a full HUD's worth of meta sprites (the
// 650 the HUD makes room for, in 12 sets over four sheets) into their
// sprite sets: the plain pump of every HUD logic step, and the pump after
// an owner changed a sprite's resource, which recounts first. Reported as
// meta sprites per second.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XCullSortAction.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "Xrm/XrmUnit.h"
#include "hud/MetaSpriteMan.h"

namespace {

// Pumps a fixed population of HUD sprites through the batcher, with and without a forced recount.
// Both benchmarks go through SetUpHud, which does its work once: it builds one scene graph per
// sheet, has Archive turn the bundle into bytes in memory, loads those into the resource manager,
// then allocates and fills the meta sprite sets. The sets live in the batcher's static state and
// stay unchanged afterwards, so either benchmark may run first. Set-up ends before the timed loops
// begin.
constexpr int kSets = 12;
constexpr int kSprites = 650;
const char* const kSheets[] = {"HUD3D", "Dot", "FEgfx", "WeaponIcons3HD"};

const ZymConfigVar kSettings[] = {{"GRM.MaxSpriteSets", "16"}, {nullptr, nullptr}};
const ZymConfigVar* Settings(int) { return kSettings; }

std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  pWriter->WriteObject(pRoot, nullptr);
  uint32_t size = 0;
  // Seeking by 0 from the current position moves nothing and yields the offset where writing
  // ended, which is the archive's length.
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  // The explicit length keeps zero bytes in the archive, and the copy outlives the stream, which
  // is released on return.
  return std::string(static_cast<const char*>(map.m_pData), size);
}

// The resource manager with the four sheets loaded, and the batcher set up
// as the HUD sets it up: every set shown, three of every four sprites shown.
bool SetUpHud() {
  // 0 means not tried, -1 failed and 1 ready. It becomes -1 before the work starts, so an early
  // return is remembered and a later call does not start the engine again.
  static int s_state = 0;
  if (s_state != 0) return s_state > 0;
  s_state = -1;
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XrmStartup();
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  ZymSetConfigVarsOverride(&Settings);
  XGraphicalResourceManager* pManager = ZymGetGrm();
  // Static, so that the action outlives this function; the resource manager goes on being used by
  // later pumps.
  static ZymPtr<XCullSortAction> s_pCullSort(ZymCreate<XCullSortAction>());
  pManager->Initialise(s_pCullSort.Get());
  ZymPtr<XGraphSet> pBundle(ZymCreate<XGraphSet>());
  for (const char* pName : kSheets) {
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    ZymPtr<XSpriteSet> pSprites(ZymCreate<XSpriteSet>());
    pShape->SetShader(pFont.Get());
    pShape->SetGeometry(pSprites.Get());
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    pGroup->GetChildren().Append(pShape.Get());
    ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
    // This id is the name that SetResource is given below, so the two must match.
    p->SetResourceId(pName);
    p->SetSectionId(1);
    p->SetGroup(pGroup.Get());
    p->SetShape(pShape.Get());
    pBundle->AddItem(GUID_GraphicalResource, p.Get(), pName);
  }
  std::string bytes = Archive(pBundle);
  if (pManager->LoadBundle("bundles:/Bench.bdl", reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()) <
      0) {
    std::fprintf(stderr, "the bench bundle did not load\n");
    return false;
  }

  MetaSpriteMan::Init(kSets, kSprites);
  // Paired by index with kSheets: 13 is "HUD3D", 0 "Dot", 17 "FEgfx" and 4 "WeaponIcons3HD".
  // Sprites name their sheet by these numbers.
  const int resources[] = {13, 0, 17, 4};
  for (int i = 0; i < 4; ++i)
    if (!MetaSpriteMan::SetResource(resources[i], kSheets[i], 18, 2, 16)) return false;
  int left = kSprites;
  for (int s = 0; s < kSets; ++s) {
    // Half of what is left, rounded down: 325, 162, 81, 41, 20, 10, 5, 3, 1, 1, 0. The last set
    // takes the remaining 1, so the sum is exactly kSprites.
    const int n = s == kSets - 1 ? left : left / 2;
    MetaSpriteSet* pSet = MetaSpriteMan::Alloc(n);
    if (!pSet) return false;
    left -= n;
    pSet->m_bVisible = 1;
    pSet->m_fXOffset = (float)s;
    for (int i = 0; i < n; ++i) {
      MetaSprite& m = pSet->m_pFirst[i];
      // Neighbouring sprites of a set use different sheets, and the set number shifts the pattern:
      // the hidden fourth sprite uses resource 4 in set 0 but 13 in set 1.
      m.m_uResource = (uint8_t)resources[(s + i) % 4];
      m.m_uFrame = (uint8_t)(i % 32);
      m.m_bVisible = i % 4 != 3;
      m.m_fX = (float)i;
      m.m_fY = (float)(i / 7);
      m.m_fWidth = m.m_fHeight = 4.0f;
      m.m_Colour = XColor4ub{255, 255, 255, 255};
    }
  }
  // The first pump after allocation happens here, outside the timed loops.
  MetaSpriteMan::Pump();
  s_state = 1;
  return true;
}

void BM_Pump(benchmark::State& state) {
  if (!SetUpHud()) {
    state.SkipWithError("the HUD's sprites could not be set up");
    return;
  }
  for (auto _ : state) MetaSpriteMan::Pump();
  // Counts the hidden sprites too.
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_PumpAfterRecount(benchmark::State& state) {
  if (!SetUpHud()) {
    state.SkipWithError("the HUD's sprites could not be set up");
    return;
  }
  for (auto _ : state) {
    // Raised again in each iteration, so that no timed pump runs without a signal before it.
    MetaSpriteMan::SignalRebuild();
    MetaSpriteMan::Pump();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(BM_Pump);
BENCHMARK(BM_PumpAfterRecount);

}  // namespace
