// Animation clip libraries from outside: the input is loaded as a binary
// object archive from memory, and a clip library that comes out is walked
// the way the animation code walks it: every clip's channels evaluated at
// times inside and outside their keys.
//
// With the environment variable ZYM_CLIPLIBRARY_SEEDS set to a folder, the
// program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XSUnit.h"
#include "XSAnim/CurveEvaluationCache.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"

namespace ClipLibraryFuzz {

namespace {

// Builds one key whose in and out tangents are equal, with Y the negative of X. All the numbers
// pass through float16, so a key holds them at half precision.
AnimKey Key(float time, float value, float tangent) {
  AnimKey k;
  k.m_time = float16::FromFloat(time);
  k.m_value = float16::FromFloat(value);
  k.m_inTangentX = k.m_outTangentX = float16::FromFloat(tangent);
  k.m_inTangentY = k.m_outTangentY = float16::FromFloat(-tangent);
  return k;
}

// Builds one library with two clips over two attributes and one with neither, and archives each in
// memory under its seed name.
Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  {
    ZymPtr<XAnimClipLibrary> p(ZymCreate<XAnimClipLibrary>());
    p->SetLibraryName("Walk");
    p->SetAttributeCount(2);
    p->GetAttributeMapEntry(0).m_nodePath = "root|arm";
    p->GetAttributeMapEntry(1).m_nodePath = "leg";
    p->GetAttributeMapEntry(1).m_nFlags = 0x18;
    for (int c = 0; c < 2; ++c) {
      AnimClipInfo info;
      info.m_name = c ? "Run" : "Idle";
      info.m_fDuration = 1.0f;
      std::vector<AnimChannel>* pChannels = nullptr;
      p->AddClip(&info, &pChannels);
      // AddClip points pChannels at the new clip's channels, and this loop fills one for each of
      // the two attributes set above, so the two counts must change together.
      for (int k = 0; k < 2; ++k) {
        AnimChannel& ch = (*pChannels)[k];
        ch.m_bContributes = 1;
        ch.m_bWeighted = k;
        // The sum c + k runs from 0 to 2, so the pre-infinity mode covers 1 to 3 and the
        // post-infinity mode 4 down to 2; clip 1, channel 1 gets 3 and 2.
        ch.m_ePreInfinity = (uint16_t)(1 + c + k);
        ch.m_ePostInfinity = (uint16_t)(4 - c - k);
        // Keys fall at 0, 0.5 and 1, spanning the clip's duration of 1; their values are 0, 1, 2
        // in the first clip and 0, 2, 4 in the second.
        for (int n = 0; n < 3; ++n) ch.m_keys.push_back(Key(0.5f * n, (float)(n * (c + 1)), 0.25f + k));
      }
    }
    p->Optimize();
    seeds.push_back({"two-clips.moik", Fuzz::Archive(p)});
  }
  {
    ZymPtr<XAnimClipLibrary> p(ZymCreate<XAnimClipLibrary>());
    p->Optimize();
    seeds.push_back({"empty.moik", Fuzz::Archive(p)});
  }
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSAnimStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed, "ZYM_CLIPLIBRARY_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (!pRoot) return 0;
  void* pv = nullptr;
  // A negative result means the root is some other class, which is only released. The void pointer
  // must go back to the interface type before the downcast, so that any base offset is applied.
  if (pRoot->QueryInterface(IID_IXAnimClipLibrary, &pv) >= 0) {
    IXAnimClipLibrary* pInterface = static_cast<IXAnimClipLibrary*>(pv);
    XAnimClipLibrary* pLibrary = static_cast<XAnimClipLibrary*>(pInterface);
    const AnimLibraryInfo& info = pLibrary->GetLibraryInfo();
    for (unsigned i = 0; i < info.m_nAttributeCount; ++i) (void)pLibrary->GetAttributeMapEntry(i).m_nodePath.c_str();
    for (unsigned c = 0; c < info.m_nClipCount; ++c) {
      (void)pLibrary->GetClipInfo(c);
      for (AnimChannel& channel : pLibrary->GetClipChannels(c)) {
        // An index past the attribute map aborts, so that the fuzzer records the input as a crash.
        if (channel.m_nAttributeIndex >= info.m_nAttributeCount) std::abort();
        float first = channel.m_keys.front().m_time;
        float last = channel.m_keys.back().m_time;
        // With keys from 0 to 1 the times are -3.7, 0, 0.5, 1, 3.3 and 1001, which reach both
        // infinity modes as well as the keys.
        for (float t : {first - 3.7f, first, (first + last) * 0.5f, last, last + 2.3f, last + 1000.0f})
          (void)CurveEvaluationCache::EvaluateAt(&channel, t);
      }
    }
    pInterface->Release();
  }
  pRoot->Release();
  return 0;
}

}  // namespace ClipLibraryFuzz

ZYM_FUZZ_TARGET(ClipLibrary, ClipLibraryFuzz::TestOneInput, ClipLibraryFuzz::Initialize);
