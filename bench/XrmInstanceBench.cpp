// Graphical resource instances created by name and released, per resource
// type (the null type is the one built): the name lookup, the pool take and
// the subtree the instance hangs under its scene's bin node, and the way
// back. Reported as instances per second.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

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
#include "XS/XSUnit.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XrmUnit.h"

namespace {

constexpr unsigned kBatch = 256;

const ZymConfigVar kSettings[] = {{"GRM.MaxNulls", "600"}, {nullptr, nullptr}};
const ZymConfigVar* Settings(int) { return kSettings; }

// The names of the bundle's resources.
const char* const kNames[] = {"Tee_Marker", "Flag.Pin", "Hole_1_Cup", "Ball_Shadow", "Camera_Anchor"};

std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  pWriter->WriteObject(pRoot, nullptr);
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

// The manager, initialised once with a bundle of null resources loaded.
XGraphicalResourceManager* Manager() {
  static XGraphicalResourceManager* s_pManager = nullptr;
  if (s_pManager) return s_pManager;
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XrmStartup();
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  ZymSetConfigVarsOverride(&Settings);
  s_pManager = ZymGetGrm();
  static ZymPtr<XCullSortAction> s_pCullSort(ZymCreate<XCullSortAction>());
  s_pManager->Initialise(s_pCullSort.Get());
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  for (const char* pName : kNames) {
    ZymPtr<XNullDescriptor> p(ZymCreate<XNullDescriptor>());
    p->SetResourceId(pName);
    pSet->AddItem(GUID_GraphicalResource, p.Get(), pName);
  }
  std::string bytes = Archive(pSet);
  if (s_pManager->LoadBundle("bundles:/Bench.bdl", reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()) <
      0)
    std::fprintf(stderr, "the bench bundle did not load\n");
  return s_pManager;
}

// One instance created and released at a time: the pool's top entry is
// taken and given straight back.
void BM_CreateReleaseOne(benchmark::State& state, const char* pType) {
  XGraphicalResourceManager* p = Manager();
  ZymPtr<IXResourceInstance> instance;
  unsigned i = 0;
  for (auto _ : state) {
    if (p->CreateInstance(kNames[i++ % 5], instance, 3, false) < 0) {
      state.SkipWithError("create failed");
      break;
    }
    instance = nullptr;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(pType);
}

// Batches of instances alive together, spread over eight scenes: the
// creations alone are timed, then the releases alone.
void BM_CreateBatch(benchmark::State& state, const char* pType) {
  XGraphicalResourceManager* p = Manager();
  std::vector<ZymPtr<IXResourceInstance>> held(kBatch);
  for (auto _ : state) {
    for (unsigned i = 0; i < kBatch; ++i)
      if (p->CreateInstance(kNames[i % 5], held[i], (unsigned char)(i % 8), false) < 0) state.SkipWithError("create");
    state.PauseTiming();
    for (ZymPtr<IXResourceInstance>& h : held) h = nullptr;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetLabel(pType);
}

void BM_ReleaseBatch(benchmark::State& state, const char* pType) {
  XGraphicalResourceManager* p = Manager();
  std::vector<ZymPtr<IXResourceInstance>> held(kBatch);
  for (auto _ : state) {
    state.PauseTiming();
    for (unsigned i = 0; i < kBatch; ++i)
      if (p->CreateInstance(kNames[i % 5], held[i], (unsigned char)(i % 8), false) < 0) state.SkipWithError("create");
    state.ResumeTiming();
    for (ZymPtr<IXResourceInstance>& h : held) h = nullptr;
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetLabel(pType);
}

BENCHMARK_CAPTURE(BM_CreateReleaseOne, Null, "Null");
BENCHMARK_CAPTURE(BM_CreateBatch, Null, "Null");
BENCHMARK_CAPTURE(BM_ReleaseBatch, Null, "Null");

}  // namespace
