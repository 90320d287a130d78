// Paper-clip libraries from outside: the input is loaded as a binary object
// archive from memory, and a paper-clip library that comes out is played
// the way a mesh plays it: an instance is built under a group (which checks
// the library first), then every clip is run through its frames, past its
// end and back, looping and not, with modifiers and node matrices asked for
// along the way.
//
// With the environment variable ZYM_PAPERCLIPLIBRARY_SEEDS set to a folder,
// the program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XMath/XMatrix43.h"
#include "XS/XGroup.h"
#include "XS/XSUnit.h"
#include "XSAnim/XPaperClipInstance.h"
#include "XSAnim/XPaperClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"

namespace PaperClipLibraryFuzz {

namespace {

// A figure of nodes triangles, each clip giving the nodes' frames every
// element the bits of active say.
ZymPtr<XPaperClipLibrary> MakeFigure(PaperAxis axis, uint32_t nodes, uint32_t frames, uint32_t active) {
  ZymPtr<XPaperClipLibrary> p(ZymCreate<XPaperClipLibrary>());
  p->SetName("fig");
  p->SetAxis(axis);
  p->SetFrameTimeLength(0.05f);
  XCoord4f* pUVs = p->GetFrameUVs().Edit(2);
  pUVs[0] = {0, 0, 1, 1};
  pUVs[1] = {0.5f, 0.5f, 0.5f, 0.5f};
  for (uint32_t n = 0; n < nodes; ++n) {
    ZymPtr<XPaperNode> pNode(ZymCreate<XPaperNode>());
    pNode->SetName(n ? "arm" : "body");
    XCoord3f* pPositions = pNode->GetPositions().Edit(3);
    XCoord2f* pNodeUVs = pNode->GetUVs().Edit(3);
    for (uint32_t i = 0; i < 3; ++i) {
      pPositions[i] = {(float)i, (float)n, 0.0f};
      pNodeUVs[i] = {0.5f * i, 0.25f * n};
    }
    p->GetPaperNodes().Append(pNode.Get());
  }
  uint32_t perNode = (active & 2 ? 4 : 0) + (active & 1 ? 3 : 0) + (active & 4 ? 1 : 0);
  ZymPtr<XPaperClip> pClip(ZymCreate<XPaperClip>());
  pClip->SetName("move");
  pClip->SetNumFrames(frames);
  pClip->SetFrameNodeSize(perNode * nodes);
  uint32_t* pActive = pClip->GetActiveNodeElements().Edit(nodes);
  uint32_t* pOffsets = pClip->GetNodeOffsets().Edit(nodes);
  uint8_t* pOrder = pClip->GetNodeOrder().Edit(nodes);
  for (uint32_t n = 0; n < nodes; ++n) {
    pActive[n] = active;
    pOffsets[n] = perNode * n;
    pOrder[n] = (uint8_t)(nodes - 1 - n);
  }
  uint32_t size = 8 * nodes + (frames - 1) * perNode * nodes;
  int16_t* pData = pClip->GetFrameData().Edit(size);
  for (uint32_t i = 0; i < size; ++i) pData[i] = (int16_t)((i * 37) % 200 - 64);
  for (uint32_t n = 0; n < nodes; ++n) pData[8 * n + 7] = (int16_t)(n % 2);
  if (active & 4)
    for (uint32_t f = 1; f < frames; ++f)
      for (uint32_t n = 0; n < nodes; ++n)
        pData[8 * nodes + (f - 1) * perNode * nodes + perNode * n + perNode - 1] = (int16_t)(f % 2);
  p->GetPaperClips().Append(pClip.Get());
  return p;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"two-nodes.moik", Fuzz::Archive(MakeFigure(kPaperAxis_Z, 2, 6, 7))});
  seeds.push_back({"axis-x.moik", Fuzz::Archive(MakeFigure(kPaperAxis_X, 3, 4, 3))});
  seeds.push_back({"still.moik", Fuzz::Archive(MakeFigure(kPaperAxis_Z, 1, 1, 0))});
  return seeds;
}

void Play(XPaperClipLibrary* pLibrary) {
  ZymPtr<XGroup> pParent(ZymCreate<XGroup>());
  ZymPtr<XPaperClipInstance> pInstance(ZymCreate<XPaperClipInstance>());
  if (pInstance->Initialize(pLibrary, pParent.Get()) < 0) return;
  const uint32_t nodes = pLibrary->GetPaperNodes().GetCount();
  const uint32_t clips = pLibrary->GetPaperClips().GetCount();
  for (uint32_t n = 0; n < nodes; ++n) (void)pInstance->GetPaperNodeID(pLibrary->GetPaperNodes()[n]->GetName().c_str());
  for (uint32_t c = 0; c < clips && c < 16; ++c) {
    for (bool bLoop : {false, true}) {
      pInstance->SetCurrentAnim(c, bLoop);
      pInstance->SetCurrentTime(-1.0f);
      if (nodes) pInstance->SetNodeModifier((int)(c % nodes), c % 8, 1.0f, -2.0f, 0.5f, 0x80FF00FFu);
      float now = 0.0f;
      for (float step : {0.0f, 0.02f, 0.07f, 1.5f, 0.01f, 1e6f, 3.0e38f, 0.3f}) {
        now += step;
        pInstance->Update(now);
        XMatrix43 m;
        for (uint32_t n = 0; n < nodes; ++n) pInstance->GetPaperNodeMatrix((int)n, m);
      }
      pInstance->RemoveAllModifiers();
      pInstance->StopAnim();
    }
  }
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSAnimStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_PAPERCLIPLIBRARY_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (!pRoot) return 0;
  if (pRoot->GetClass() == &XPaperClipLibrary::c_class) Play(static_cast<XPaperClipLibrary*>(pRoot));
  pRoot->Release();
  return 0;
}

}  // namespace PaperClipLibraryFuzz

ZYM_FUZZ_TARGET(PaperClipLibrary, PaperClipLibraryFuzz::TestOneInput, PaperClipLibraryFuzz::Initialize);
