// One frame of the cull-sort: Reset, one Apply per scene and GetResult
// over the engine's 141-bin layout. Each scene is a group of transformed
// groups holding opaque and blended shapes, so that every frame files the
// shapes into key-sorted and depth-sorted bins, makes a matrix entry per
// transform and builds the display list. Reported as shapes per second.
#include <benchmark/benchmark.h>
#include <vector>

#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XCamera.h"
#include "XS/XCullSortAction.h"
#include "XS/XDisplayList.h"
#include "XS/XGroup.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"

namespace {

void StartEngine() {
  static bool s_bStarted = false;
  if (s_bStarted) return;
  s_bStarted = true;
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  ZymInitialize(0);
  ZymSetDebugOutEnableMask(0);
}

// A new container of an initialised class (the id comes from the class).
template <class T>
ZymPtr<T> New() {
  ZymClassManager::InitClass(&T::c_class);
  return ZymPtr<T>(ZymCreate<T>());
}

// A scene of `count` shapes, eight to a transformed group; every third is
// blended.
ZymPtr<XGroup> BuildScene(uint32_t count) {
  ZymPtr<XGroup> root = New<XGroup>();
  ZymPtr<XGroup> group;
  for (uint32_t i = 0; i < count; ++i) {
    if (i % 8 == 0) {
      group = New<XGroup>();
      ZymPtr<XTransform> t = New<XTransform>();
      t->SetTranslate(XVector3{(float)(i % 13), (float)(i % 7), -1.0f - (float)(i % 97)});
      group->SetCore(t);
      root->GetChildren().Append(group.Get());
    }
    ZymPtr<XShape> shape = New<XShape>();
    shape->SetFlags(i % 3 == 0 ? 0x2 : 0x0);
    shape->SetBounds(XBoundSphere{0.0f, 0.0f, -(float)(i % 5), 1.0f});
    group->GetChildren().Append(shape.Get());
  }
  return root;
}

void BM_CullSortFrame(benchmark::State& state) {
  StartEngine();
  const uint32_t shapes = (uint32_t)state.range(0);
  ZymPtr<XCullSortAction> action(ZymFromPrimaryInterface<XCullSortAction>(XCullSortAction::c_class._CreateInstance()));
  action->SetBinCount(141);
  action->SetDefaultBin(kGeomClassOpaque, 0);
  action->SetDefaultBin(kGeomClassTransparent, 1);
  for (unsigned i = 0; i < 140; ++i) action->SetBinSortMode(i, (i & 1) ? kBinSortBackToFront : kBinSortKey);
  action->SetBinSortMode(140, kBinSortDropped);

  ZymPtr<XCamera> camera(ZymFromPrimaryInterface<XCamera>(XCamera::c_class._CreateInstance()));
  std::vector<ZymPtr<XGroup>> scenes;
  for (int i = 0; i < 4; ++i) scenes.push_back(BuildScene(shapes / 4));

  for (auto _ : state) {
    action->Reset();
    for (const ZymPtr<XGroup>& scene : scenes) {
      action->SetCullMode(true);
      action->SetCamera(camera, 0);
      action->Apply(scene);
    }
    benchmark::DoNotOptimize(action->GetResult());
  }
  state.SetItemsProcessed((int64_t)state.iterations() * shapes);
  state.counters["entries"] = (double)static_cast<XDisplayList*>(action->GetResult())->GetChildren().GetCount();
}

}  // namespace

BENCHMARK(BM_CullSortFrame)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
