// One frame of the particle service at the full particle budget: sixteen
// emitters whose particle arrays together take exactly the 1048576 bytes
// the service allows (16384 particles, all alive), each particle moving
// under gravity and wind, fading, changing colour and spinning. Reported as
// milliseconds per frame (the time column) with the live particle count.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

#include "XApp/TaskBirthMessage.h"
#include "XApp/XAppUnit.h"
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
#include "XSAnim/XSAnimUnit.h"
#include "XSPx/ParticleEmission.h"
#include "XSPx/ParticleService.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XEmitterEntity.h"
#include "XSPx/XSPxUnit.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XrmUnit.h"

namespace {

constexpr unsigned kEmitters = 16;
constexpr unsigned kParticlesEach = 1024;
constexpr uint32_t kFrameMs = 16;

const ZymConfigVar kSettings[] = {{"GRM.MaxCustom", "32"}, {nullptr, nullptr}};
const ZymConfigVar* Settings(int) { return kSettings; }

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

// The particle resource: a group holding the shape that draws the set.
int BuildGraph(XCustomDescriptor* pDescriptor) {
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pGroup->GetChildren().Append(pShape.Get());
  pDescriptor->SetCustomGraph(pGroup.Get());
  return 0;
}

// The engine, the resource manager with the particle resource loaded, and
// the particle service, made once.
ParticleService* Service() {
  // Kept for the whole run: the service lives as long as the program.
  static ParticleService* s_pService = nullptr;
  if (s_pService) return s_pService;
  XBaseStartup();
  XCtrStartup();
  XAppStartup();
  XSStartup();
  XSAnimStartup();
  XrmStartup();
  XSPxStartup();
  ZymSetDebugOutEnableMask(0);
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetConfigVarsOverride(&Settings);
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  static ZymPtr<XCullSortAction> s_pCullSort(ZymCreate<XCullSortAction>());
  pGrm->Initialise(s_pCullSort.Get());

  ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
  pTables->GetSceneNames().Edit(1)[0] = "kSceneFx";
  pTables->GetCallbackFunctions().Edit(1)[0] = "BuildGraph";
  pTables->GetCustomData().Edit(1)[0] = "none";
  pTables->GetBundleNames().Edit(1)[0] = "bundles:/Bench.bdl";
  ZymPtr<XGraphSet> pTableSet(ZymCreate<XGraphSet>());
  pTableSet->AddItem(GUID_BundleStringTables, pTables.Get(), "Strings");
  std::string tables = Archive(pTableSet);
  pGrm->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()), (uint32_t)tables.size());
  pGrm->RegisterScene("kSceneFx", 5);
  pGrm->RegisterCustomInitCallback("BuildGraph", &BuildGraph);

  ZymPtr<XCustomDescriptor> pDescriptor(ZymCreate<XCustomDescriptor>());
  pDescriptor->SetResourceId("Sparks");
  pDescriptor->SetFlags(XCustomDescriptor::kFlag_OwnCopy);
  pDescriptor->SetInitCallbackIndex(0);
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  pSet->AddItem(GUID_GraphicalResource, pDescriptor.Get(), "Sparks");
  std::string bundle = Archive(pSet);
  if (pGrm->LoadBundle("bundles:/Bench.bdl", reinterpret_cast<uint8_t*>(bundle.data()), (uint32_t)bundle.size()) < 0)
    std::fprintf(stderr, "the bench bundle did not load\n");

  s_pService = ZymCreate<ParticleService>();
  s_pService->AddRef();
  TaskBirthMessage birth(1);
  s_pService->HandleMessage(&birth);
  return s_pService;
}

// An emitter of 64 bytes per particle (rotation rates and rotations,
// colours), 1024 particles living 2 s at 512 per second: all alive.
ZymPtr<XBasicEmitter> Definition(unsigned index) {
  ZymPtr<XBasicEmitter> p(ZymCreate<XBasicEmitter>());
  p->SetName(XString("Bench fountain"));
  p->SetGraphicalResource(XString("Sparks"));
  p->SetMaxParticles(kParticlesEach);
  p->SetLifeSpan(-1.0f);
  p->SetRate(512.0f);
  p->SetInitialEnergy(2.0f);
  p->SetInitialSize(0.5f);
  p->SetInitialAlpha(1.0f);
  p->SetFinalAlpha(0.0f);
  p->SetFadeMode(kFadeModeFadeOut);
  p->SetFadeOutEnergy(1.0f);
  p->SetColourChange(kColourChangeSingleStage);
  const XColor4f from = {1.0f, 0.8f, 0.2f, 1.0f}, to = {0.2f, 0.2f, 0.8f, 1.0f};
  p->SetInitialColour(&from);
  p->SetFinalColour(&to);
  p->SetRotationDirection(kRotationDirectionAny);
  p->SetMinRotationRate(10.0f);
  p->SetMaxRotationRate(90.0f);
  p->SetMaxSpreadAngle(60.0f);
  p->SetInitialSpeed(5.0f);
  p->SetInitialSpeedDeviation(1.0f);
  p->SetGravity(9.8f);
  p->SetFinalSpeedFactor(0.5f);
  p->SetEmitterUsesWorldSpace(true);
  XMatrix43 m = XMatrix43::Identity;
  m.m41 = (float)index * 3.0f;
  p->SetEmitterXForm(&m);
  const XVector3 wind = {0.01f, 0.0f, 0.0f};
  p->SetWindVector(&wind);
  return p;
}

void BM_ParticleFrameAtFullBudget(benchmark::State& state) {
  ParticleService* pService = Service();
  std::vector<ZymPtr<XEmitterEntity>> entities;
  for (unsigned i = 0; i < kEmitters; ++i) {
    ZymPtr<XBasicEmitter> pDefinition = Definition(i);
    entities.push_back(pService->CreateEmitter(pDefinition.Get(), nullptr, nullptr, 5));
    if (!entities.back()) {
      state.SkipWithError("an emitter could not be made");
      return;
    }
    entities.back()->SetActive(true);
  }
  if (pService->GetParticleBytes() != ParticleService::kMaxParticleBytes) {
    state.SkipWithError("the emitters do not fill the particle budget");
    return;
  }
  // Three seconds of frames: every particle slot in use.
  for (int i = 0; i < 3000 / (int)kFrameMs; ++i) pService->DeltaUpdate(kFrameMs);

  for (auto _ : state) pService->DeltaUpdate(kFrameMs);

  state.counters["particles"] = (double)pService->GetActiveParticleCount();
  state.counters["bytes"] = (double)pService->GetParticleBytes();
  pService->KillAllEmitters();
  pService->DeltaUpdate(kFrameMs);
  pService->DeltaUpdate(kFrameMs);
}

BENCHMARK(BM_ParticleFrameAtFullBudget)->Unit(benchmark::kMillisecond);

}  // namespace
