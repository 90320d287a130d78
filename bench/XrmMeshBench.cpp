// Animated mesh instances per frame: a crowd of skinned models (Hips >
// Spine > Hand with a skinned shape) each plays a looping clip that moves
// the hand's transform. Every iteration is one frame: each instance's
// Update (clock, scheduler, clip evaluation onto its own copy of the
// graph) and the hand's world matrix gathered (QueryNodeTransform), as the
// game does for a held club. Reported as
// microseconds per mesh per frame ("us_per_mesh").
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XFieldDescriptor.h"
#include "XS/XCullSortAction.h"
#include "XS/XGraphSet.h"
#include "XS/XMatrix.h"
#include "XS/XSUnit.h"
#include "XS/XSkinShape.h"
#include "XS/XTransform.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XrmUnit.h"

namespace {

// The mesh limit equals the largest crowd registered at the end, Arg(256), so a bigger crowd needs
// a look at this number too. The null pair ends the table.
const ZymConfigVar kSettings[] = {{"GRM.MaxMeshes", "256"}, {nullptr, nullptr}};
const ZymConfigVar* Settings(int) { return kSettings; }

// Builds a named group whose core is a fixed matrix: identity rotation, with the offset from the
// parent in the fourth row. The returned pointer keeps the group alive until the caller has
// appended it to a parent.
ZymPtr<XGroup> Joint(const char* pName, float x, float y, float z) {
  ZymPtr<XGroup> p(ZymCreate<XGroup>());
  p->SetName(XString(pName));
  ZymPtr<XMatrix> pCore(ZymCreate<XMatrix>());
  XMatrix43 m = XMatrix43::Identity;
  m.m41 = x, m.m42 = y, m.m43 = z;
  pCore->SetMatrix(m);
  p->SetCore(pCore.Get());
  return p;
}

// Searches the class's enumerated fields in order and returns the index of the first name that
// matches, or 0xFF when none does. The index is narrowed to a byte, so it has to stay below 255 to
// differ from a miss.
uint8_t FieldId(XContainer* pContainer, const char* pName) {
  XContainerClass* pClass = pContainer->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
    if (std::strcmp(pClass->GetEnumField(i)->GetName(), pName) == 0) return (uint8_t)i;
  return 0xFF;
}

// A line from a to b over one second on the attribute.
AnimChannel Line(uint16_t attribute, float a, float b) {
  AnimChannel c;
  c.m_bContributes = 1;
  c.m_ePreInfinity = kInfinityConstant;
  c.m_ePostInfinity = kInfinityConstant;
  c.m_nAttributeIndex = attribute;
  // The first pass makes the key at time 0 with value a, the second the key at time 1 with value
  // b.
  for (int k = 0; k < 2; ++k) {
    AnimKey key;
    key.m_time = float16::FromFloat(k ? 1.0f : 0.0f);
    key.m_value = float16::FromFloat(k ? b : a);
    // Both tangents follow the chord between the keys, which keeps the curve straight: for a = 0.2
    // and b = 0.6 the tangent is (1, 0.4).
    key.m_inTangentX = key.m_outTangentX = float16::FromFloat(1.0f);
    key.m_inTangentY = key.m_outTangentY = float16::FromFloat(b - a);
    c.m_keys.push_back(key);
  }
  return c;
}

// The manager, initialised once, and the animated mesh, loaded.
XMeshDescriptor* Mesh() {
  // The static pointer keeps the mesh for the whole run, so the setup below happens once although
  // each crowd size calls this function.
  static ZymPtr<XMeshDescriptor> s_pMesh;
  if (s_pMesh) return s_pMesh.Get();
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSAnimStartup();
  XrmStartup();
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  // The override is in place before the manager is initialised, so the mesh limit can take effect
  // there.
  ZymSetConfigVarsOverride(&Settings);
  XGraphicalResourceManager* pManager = ZymGetGrm();
  // Static as well, because the manager gets it as a raw pointer and is used long after this call
  // returns.
  static ZymPtr<XCullSortAction> s_pCullSort(ZymCreate<XCullSortAction>());
  pManager->Initialise(s_pCullSort.Get());

  // The offsets add up down the chain: Hips at y 1 and Spine 0.5 above it put the hand's parent at
  // y 1.5. The clip moves the hand from y 0.2 to 0.6, so its world y runs from 1.7 to 2.1.
  ZymPtr<XGroup> pHips = Joint("Hips", 0, 1, 0);
  ZymPtr<XGroup> pSpine = Joint("Spine", 0, 0.5f, 0);
  ZymPtr<XGroup> pHand(ZymCreate<XGroup>());
  pHand->SetName(XString("Hand"));
  // The hand gets a transform rather than a fixed matrix as its core, since the clip needs a
  // Translate field to write to.
  ZymPtr<XTransform> pHandTransform(ZymCreate<XTransform>());
  pHand->SetCore(pHandTransform.Get());
  ZymPtr<XSkinShape> pSkin(ZymCreate<XSkinShape>());
  pHand->GetChildren().Append(pSkin.Get());
  pSpine->GetChildren().Append(pHand.Get());
  pHips->GetChildren().Append(pSpine.Get());

  ZymPtr<XAnimClipLibrary> pClips(ZymCreate<XAnimClipLibrary>());
  pClips->SetAttributeCount(3);
  uint8_t translate = FieldId(pHandTransform.Get(), "Translate");
  // Attribute i drives component i of the hand's Translate field, so the three channels below are
  // x, y and z in that order.
  for (uint8_t i = 0; i < 3; ++i) {
    AttributeMapEntry& e = pClips->GetAttributeMapEntry(i);
    e.m_nodePath = "Hand";
    e.m_nField = translate;
    e.m_nSubEntry = i;
    e.m_nFlags = 0x01;
  }
  AnimClipInfo info{XString("Swing"), 1.0f};
  std::vector<AnimChannel>* pChannels = nullptr;
  // AddClip hands back the clip's channel list through pChannels, and the channels are filled in
  // afterwards.
  pClips->AddClip(&info, &pChannels, 0);
  pChannels->push_back(Line(0, 0.0f, 0.3f));
  pChannels->push_back(Line(1, 0.2f, 0.6f));
  pChannels->push_back(Line(2, -0.1f, 0.1f));

  ZymPtr<XGraphSet> pModelSet(ZymCreate<XGraphSet>());
  pModelSet->AddItem(GUID_GeometryGraph, pHips.Get(), XString("Geometry"));
  pModelSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
  s_pMesh = ZymCreate<XMeshDescriptor>();
  s_pMesh->SetResourceId("Plob");
  // Load is tried only when the graph set was accepted. A failure is just printed here; the
  // benchmark checks its instances itself.
  if (s_pMesh->SetGraphSet(pModelSet.Get()) < 0 || s_pMesh->Load() < 0)
    std::fprintf(stderr, "the bench mesh did not load\n");
  return s_pMesh.Get();
}

void BM_MeshFrame(benchmark::State& state) {
  XMeshDescriptor* pMesh = Mesh();
  const unsigned count = (unsigned)state.range(0);
  std::vector<ZymPtr<IXResourceInstance>> instances(count);
  // Instances are created, started and spaced one unit apart before the timed loop, so only the
  // per-frame work is measured.
  for (unsigned i = 0; i < count; ++i) {
    unsigned int id = 0;
    if (pMesh->CreateInstance(instances[i], 255, false) < 0 ||
        static_cast<XMeshInstance*>(instances[i].Get())->PlayAnim(0u, id, 1.0f, 0.0f, 0.0f, true, false) < 0) {
      state.SkipWithError("no mesh instance");
      return;
    }
    instances[i]->SetPosition({(float)i, 0.0f, 0.0f}, true);
  }
  XMatrix43 m;
  for (auto _ : state) {
    for (unsigned i = 0; i < count; ++i) {
      XMeshInstance* pInstance = static_cast<XMeshInstance*>(instances[i].Get());
      // A fixed step of a sixtieth of a second makes the work independent of the machine's speed;
      // 60 iterations play the one-second clip once.
      pInstance->Update(1.0f / 60.0f);
      pInstance->QueryNodeTransform("Hand", m);
      benchmark::DoNotOptimize(m);
    }
  }
  const double meshes = (double)state.iterations() * count;
  state.SetItemsProcessed((int64_t)meshes);
  // The rate is millions of meshes per second, and inverting it gives microseconds per mesh. For
  // 6400 mesh frames in 0.032 s: 0.0064 / 0.032 = 0.2, inverted 5.
  state.counters["us_per_mesh"] =
      benchmark::Counter(meshes * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  instances.clear();
}
BENCHMARK(BM_MeshFrame)->Arg(1)->Arg(64)->Arg(256);

}  // namespace
