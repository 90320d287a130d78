// A small scene graph built in code for the clone, compare and graph-filter
// tests:
//
//   root XGroup "root" (core: XTransform)
//   +- XGroup "left" (core: XSwitch) with XShape "a"
//   +- XShape "b"
//
// Shapes a and b share one XTriangleSet (with an XCoord3fSet) and one
// XSimpleShader holding an XAlphaTest and an XDepthTest. Every value is set
// away from its default so that a lost field shows. The transform's matrix
// is brought up to date, as a traversal would have done: transform methods
// of every action rebuild a stale matrix before anything else.
#pragma once

#include "SceneCoreTestSupport.h"
#include "XCtr/XAction.h"
#include "XS/XAlphaTest.h"
#include "XS/XCloneAction.h"
#include "XS/XCompareGraphsAction.h"
#include "XS/XCoord3fSet.h"
#include "XS/XDepthTest.h"
#include "XS/XGraphFilter.h"
#include "XS/XGraphFilterContext.h"
#include "XS/XGroup.h"
#include "XS/XIndexSet.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XStencilTest.h"
#include "XS/XSwitch.h"
#include "XS/XTransform.h"
#include "XS/XTriangleSet.h"

namespace graphbuild {

// Starts the engine with the classes these tests use.
inline void Start() {
  sgcore::StartEngine({&XCloneAction::c_class, &XCompareGraphsAction::c_class, &XGraphFilter::c_class,
                       &XGraphFilterContext::c_class, &XTriangleSet::c_class, &XCoord3fSet::c_class,
                       &XSimpleShader::c_class, &XAlphaTest::c_class, &XDepthTest::c_class, &XStencilTest::c_class,
                       &XSwitch::c_class, &XIndexSet::c_class});
}

struct Graph {
  ZymPtr<XGroup> root, left;
  ZymPtr<XTransform> transform;
  ZymPtr<XSwitch> switchCore;
  ZymPtr<XShape> a, b;
  ZymPtr<XTriangleSet> geometry;
  ZymPtr<XCoord3fSet> coords;
  ZymPtr<XSimpleShader> shader;
  ZymPtr<XAlphaTest> alpha;
  ZymPtr<XDepthTest> depth;
};

inline Graph Build() {
  Start();
  Graph g;
  g.root = ZymCreate<XGroup>();
  g.left = ZymCreate<XGroup>();
  g.transform = ZymCreate<XTransform>();
  g.switchCore = ZymCreate<XSwitch>();
  g.a = ZymCreate<XShape>();
  g.b = ZymCreate<XShape>();
  g.geometry = ZymCreate<XTriangleSet>();
  g.coords = ZymCreate<XCoord3fSet>();
  g.shader = ZymCreate<XSimpleShader>();
  g.alpha = ZymCreate<XAlphaTest>();
  g.depth = ZymCreate<XDepthTest>();

  g.root->SetName("root");
  g.left->SetName("left");
  g.a->SetName("a");
  g.b->SetName("b");
  g.transform->SetTranslate(XVector3{1.5f, -2.0f, 3.25f});
  g.transform->SetScale(XVector3{2.0f, 2.0f, 0.5f});
  ZymUpdateTransform(g.transform.Get());
  g.a->SetSortKey(7);
  g.b->SetFlags(0x10);

  XCoord3f* pCoords = g.coords->GetCoord().Edit(3);
  pCoords[0] = XVector3{0, 0, 0};
  pCoords[1] = XVector3{1, 0, 0};
  pCoords[2] = XVector3{0, 1, -1};
  g.geometry->SetPrimitiveCount(1);
  g.geometry->SetCoordSet(g.coords.Get());

  g.alpha->SetEnable(true);
  g.alpha->SetRefValue(0.5f);
  g.depth->SetNearZ(0.25f);
  g.shader->GetAttributes().Append(g.alpha.Get());
  g.shader->GetAttributes().Append(g.depth.Get());

  for (XShape* s : {g.a.Get(), g.b.Get()}) {
    s->SetGeometry(g.geometry.Get());
    s->SetShader(g.shader.Get());
  }
  g.left->SetCore(g.switchCore.Get());
  g.left->GetChildren().Append(g.a.Get());
  g.root->SetCore(g.transform.Get());
  g.root->GetChildren().Append(g.left.Get());
  g.root->GetChildren().Append(g.b.Get());
  return g;
}

// The children of an interior node as shapes or groups.
inline XNode* Child(XInteriorNode* pNode, uint32_t index) { return pNode->GetChildren()[index]; }

}  // namespace graphbuild
