// The cull-sort action: the display list of a multi-scene frame under the
// engine's bin layout (bins, sort modes, hidden groups, bin selectors and
// modifiers, shared projections, scene functions), the matrix and
// projection pools, the steady state without heap allocations, skins and
// bones, detail switches, view-plane alignment, plane extraction and the
// violated preconditions; also the method records of the cull-sort and of
// the transparency, multi-index and gathering actions.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "SceneClassTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XComponentRegistry.h"
#include "XCtr/XContainerEvents.h"
#include "XS/XBinModifier.h"
#include "XS/XBinSelector.h"
#include "XS/XBone.h"
#include "XS/XCamera.h"
#include "XS/XChildSelector.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCullSortAction.h"
#include "XS/XDetailSwitch.h"
#include "XS/XDisplayList.h"
#include "XS/XGatherSceneAction.h"
#include "XS/XGeometry.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XInitTransparencyAction.h"
#include "XS/XMatrixEntry.h"
#include "XS/XMultiIndexSetAction.h"
#include "XS/XNormal3fSet.h"
#include "XS/XPlatformSelector.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XS/XProxy.h"
#include "XS/XSceneCamera.h"
#include "XS/XSceneFunc.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkin.h"
#include "XS/XSwitch.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTransform.h"
#include "XS/XUnfilteredDisplayList.h"
#include "XS/XViewPlaneAlignTransform.h"
#include "XS/ZymActionMethods.h"

using namespace sgtest;

namespace {

// ---- Building graphs

ZymPtr<XCullSortAction> NewCullSort() {
  IUnknown* p = XCullSortAction::c_class._CreateInstance();
  return ZymPtr<XCullSortAction>(ZymFromPrimaryInterface<XCullSortAction>(p));
}

ZymPtr<XCamera> NewCamera(const XVector3& position, const XVector3& lookAt, float back = 100.0f) {
  ZymPtr<XCamera> camera(ZymFromPrimaryInterface<XCamera>(XCamera::c_class._CreateInstance()));
  XFrustum frustum = {-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, back, false};
  camera->SetFrustum(&frustum);
  camera->SetPosition(position);
  camera->SetLookAt(lookAt);
  return camera;
}

// A shape of the transparency mode (0 to 3) with its bound centre.
ZymPtr<XShape> Shape(const char* pName, uint32_t mode, XVector3 centre = {0.0f, 0.0f, 0.0f}) {
  ZymPtr<XShape> shape = Create<XShape>();
  shape->SetName(pName);
  shape->SetFlags(mode << 1);
  shape->SetBounds(XBoundSphere{centre.x, centre.y, centre.z, 1.0f});
  return shape;
}

template <class G = XGroup>
ZymPtr<G> CullGroup(std::initializer_list<XNode*> children, XCore* pCore = nullptr) {
  ZymPtr<G> group = Create<G>();
  for (XNode* p : children) group->GetChildren().Append(p);
  group->SetCore(pCore);
  return group;
}

ZymPtr<XTransform> Translate(float x, float y, float z) {
  ZymPtr<XTransform> t = Create<XTransform>();
  t->SetTranslate(XVector3{x, y, z});
  return t;
}

ZymPtr<XBinSelector> Selector(uint8_t opaque, uint8_t transparent, std::initializer_list<XNode*> children) {
  ZymPtr<XBinSelector> s = CullGroup<XBinSelector>(children);
  s->SetOpaqueBin(opaque);
  s->SetTransparentBin(transparent);
  return s;
}

ZymPtr<XBinModifier> Modifier(int8_t opaque, int8_t transparent, std::initializer_list<XNode*> children) {
  ZymPtr<XBinModifier> m = CullGroup<XBinModifier>(children);
  m->SetOpaqueModifier(opaque);
  m->SetTransparentModifier(transparent);
  return m;
}

// The bin layout that the graphical resource manager gives the action.
void EngineLayout(XCullSortAction* a) {
  a->SetBinCount(141);
  a->SetDefaultBin(kGeomClassOpaque, 0);
  a->SetDefaultBin(kGeomClassTransparent, 1);
  for (unsigned i = 0; i < 140; ++i) a->SetBinSortMode(i, (i & 1) ? kBinSortBackToFront : kBinSortKey);
  a->SetBinSortMode(140, kBinSortDropped);
}

// ---- Reading display lists

std::vector<XContainer*> Items(XContainer* pList) {
  XDisplayList* p = static_cast<XDisplayList*>(pList);
  std::vector<XContainer*> items;
  for (uint32_t i = 0; i < p->GetChildren().GetCount(); ++i)
    items.push_back(static_cast<XContainer*>(p->GetChildren()[i]));
  return items;
}

std::string Format(float v) {
  char text[32];
  // -0 and 0 read alike.
  std::snprintf(text, sizeof(text), "%g", v + 0.0f);
  return text;
}

// One label per element: scene functions by the names given, projection
// entries "P<n>" numbered in order of first appearance, matrix entries
// "M<z>" by the z of their translation, shapes by name.
std::vector<std::string> Describe(XContainer* pList, const std::map<XContainer*, std::string>& functions) {
  std::vector<std::string> labels;
  std::vector<XContainer*> projections;
  for (XContainer* p : Items(pList)) {
    ZymClass* c = p->GetClass();
    if (c == &XSceneFunc::c_class) {
      auto it = functions.find(p);
      labels.push_back(it == functions.end() ? "F?" : it->second);
    } else if (c == &XProjectionMatrixEntry::c_class) {
      size_t n = 0;
      while (n < projections.size() && projections[n] != p) ++n;
      if (n == projections.size()) projections.push_back(p);
      labels.push_back("P" + std::to_string(n));
    } else if (c == &XMatrixEntry::c_class) {
      labels.push_back("M" + Format(static_cast<XMatrixEntry*>(p)->GetMatrix().m43));
    } else {
      labels.push_back(static_cast<XNode*>(p)->GetName().c_str());
    }
  }
  return labels;
}

bool SameMatrix(const XMatrix4& a, const XMatrix4& b) {
  const float* pa = &a.m11;
  const float* pb = &b.m11;
  for (int i = 0; i < 16; ++i)
    if (std::fabs(pa[i] - pb[i]) > 1e-5f) return false;
  return true;
}

class CullSortTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine({&XCullSortAction::c_class, &XCamera::c_class}); }
};

// ---- The frame of several scenes

// Three scenes under the engine's bin layout: scene A holds shapes of every
// transparency mode under transforms, a hidden group, two bin selectors
// (one choosing the dropped bin) and bin modifiers; scene B shares A's
// projection with another view; scene C has a projection of its own.
class CullSortFrame : public CullSortTest {
 protected:
  void SetUp() override {
    a = NewCullSort();
    EngineLayout(a.Get());

    // Scene A, camera at the origin looking down -z (identity view).
    rootA = CullGroup(
        {Shape("pass", 3).Get(), CullGroup({Shape("far", 1).Get()}, Translate(0, 0, -10).Get()).Get(),
         CullGroup({Shape("near", 1).Get()}, Translate(0, 0, -2).Get()).Get(), hidden.Get(),
         Selector(4, 5, {Shape("sel_op", 2).Get(), Shape("sel_tr", 1).Get()}).Get(),
         Selector(140, 7, {Modifier(2, 2, {Shape("drop_op", 0).Get(), Shape("drop_tr", 1).Get()}).Get()}).Get(),
         Modifier(2, 2, {Shape("mod_op", 0).Get()}).Get()});
    hidden->GetChildren().Append(CullGroup({Shape("hidden", 0).Get()}, Translate(0, 0, -50).Get()).Get());
    hidden->SetContainerFlags((uint8_t)(hidden->GetContainerFlags() | kContainerFlag_Inactive));
    cameraA = NewCamera({0, 0, 0}, {0, 0, -1});

    // Scene B: the same frustum, the eye 20 units back.
    rootB = Shape("b_tr", 1);
    cameraB = NewCamera({0, 0, 20}, {0, 0, 0});

    // Scene C: another far distance, so another projection.
    rootC = Selector(6, 7, {Shape("c_op", 0).Get()});
    cameraC = NewCamera({0, 0, 0}, {0, 0, -1}, 50.0f);

    prep1 = Create<XSceneFunc>();
    clean1 = Create<XSceneFunc>();
    prep6 = Create<XSceneFunc>();
    clean140 = Create<XSceneFunc>();
    functions = {
        {prep1.Get(), "prep1"}, {clean1.Get(), "clean1"}, {prep6.Get(), "prep6"}, {clean140.Get(), "clean140"}};
    a->SetScenePrepCallback(1, prep1);
    a->SetSceneCleanupCallback(1, clean1);
    a->SetScenePrepCallback(6, prep6);
    a->SetSceneCleanupCallback(140, clean140);
  }

  XContainer* RunFrame() {
    a->SetTime(1.5f);
    a->Reset();
    const struct {
      XContainer* m_pRoot;
      XCamera* m_pCamera;
    } scenes[] = {{rootA.Get(), cameraA.Get()}, {rootB.Get(), cameraB.Get()}, {rootC.Get(), cameraC.Get()}};
    for (const auto& s : scenes) {
      a->SetCullMode(true);
      a->SetCamera(s.m_pCamera, 0);
      EXPECT_EQ(0, a->Apply(s.m_pRoot));
    }
    return a->GetResult();
  }

  ZymPtr<XCullSortAction> a;
  ZymPtr<XGroup> hidden = Create<XGroup>();
  ZymPtr<XGroup> rootA;
  ZymPtr<XShape> rootB;
  ZymPtr<XBinSelector> rootC;
  ZymPtr<XCamera> cameraA, cameraB, cameraC;
  ZymPtr<XSceneFunc> prep1, clean1, prep6, clean140;
  std::map<XContainer*, std::string> functions;
};

const std::vector<std::string> kFrame = {
    // bin 0: the pass-through shape
    "P0", "M0", "pass",
    // bin 1, back to front across scenes A and B
    "prep1", "M-20", "b_tr", "M-10", "far", "M-2", "near", "clean1",
    // bin 2: the opaque shape moved up by a modifier; bins 4 and 5: the
    // first selector's shapes, all under one matrix
    "M0", "mod_op", "sel_op", "sel_tr",
    // bin 6: scene C with its own projection and view
    "prep6", "P1", "M0", "c_op",
    // bin 7: the transparent shape of the dropping selector, the modifier
    // below it passed through
    "P0", "M0", "drop_tr",
    // bin 140 drops its shapes but keeps its scene functions
    "clean140"};

TEST_F(CullSortFrame, WritesTheBinsInOrderWithEntriesWhereTheyChange) {
  XContainer* pList = RunFrame();
  ASSERT_NE(nullptr, pList);
  EXPECT_EQ(&XDisplayList::c_class, pList->GetClass());
  EXPECT_EQ(kFrame, Describe(pList, functions));

  std::vector<XContainer*> items = Items(pList);
  ASSERT_EQ(kFrame.size(), items.size());
  // Scene A's shapes after its transforms share one entry (written before
  // mod_op and again before drop_tr); pass, mod_op and c_op each have their
  // own identity entry.
  EXPECT_EQ(items[11], items[20]);
  EXPECT_NE(items[1], items[11]);
  EXPECT_NE(items[11], items[17]);
  // Scenes A and B share projection 0; scene C's is its camera's.
  EXPECT_EQ(items[0], items[19]);
  EXPECT_TRUE(SameMatrix(static_cast<XMatrixEntry*>(items[0])->GetMatrix(), cameraA->GetProjection()));
  EXPECT_TRUE(SameMatrix(static_cast<XMatrixEntry*>(items[16])->GetMatrix(), cameraC->GetProjection()));
  EXPECT_FALSE(SameMatrix(cameraA->GetProjection(), cameraC->GetProjection()));
  EXPECT_EQ(2u, a->GetProjectionEntryCount());
  // Scene B's entry is its view.
  EXPECT_TRUE(SameMatrix(static_cast<XMatrixEntry*>(items[4])->GetMatrix(), cameraB->GetView()));
  // Six matrix entries: pass, far, near, the selectors, scene B, scene C;
  // the hidden group's transform made none.
  EXPECT_EQ(6u, a->GetMatrixEntryCount());
  // Below a group the plane mask is off (the group's test passed); scene
  // B's shape is its root and was filed while the mask was still on.
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->GetClass() == &XMatrixEntry::c_class) {
      EXPECT_EQ(i == 4 ? 0x3F : 0, static_cast<XMatrixEntry*>(items[i])->GetFrustumIntersectionMask()) << i;
    }
  }
  EXPECT_FLOAT_EQ(1.5f, a->GetTime());
  // The default bins are back after the selectors and modifiers.
  EXPECT_EQ(0u, a->GetDefaultBin(kGeomClassOpaque));
  EXPECT_EQ(1u, a->GetDefaultBin(kGeomClassTransparent));
}

TEST_F(CullSortFrame, LaterFramesAllocateNothingAndRepeatTheList) {
  ASSERT_TRUE(AllocationCountingAvailable());
  // Warm-up: pools, bins and the list grow to the frame's size.
  RunFrame();
  RunFrame();
  std::vector<XContainer*> first = Items(a->GetResult());

  AllocationCounter counter;
  counter.Start();
  XContainer* pList = nullptr;
  for (int i = 0; i < 5; ++i) pList = RunFrame();
  counter.Stop();

  EXPECT_EQ(0u, counter.GetCount());
  EXPECT_EQ(first, Items(pList));
  EXPECT_EQ(kFrame, Describe(pList, functions));
}

TEST_F(CullSortFrame, CounterSeesTheGrowthOfABusierFrame) {
  ASSERT_TRUE(AllocationCountingAvailable());
  RunFrame();
  RunFrame();
  // A busier scene A: the list and the bin need more room once.
  for (int i = 0; i < 40; ++i) rootA->GetChildren().Append(Shape("more", 1).Get());
  AllocationCounter counter;
  counter.Start();
  RunFrame();
  counter.Stop();
  EXPECT_GT(counter.GetCount(), 0u);
}

TEST_F(CullSortFrame, ASecondGetResultNeitherSortsNorRebuilds) {
  XContainer* pList = RunFrame();
  XDisplayList* p = static_cast<XDisplayList*>(pList);
  uint16_t edits = p->GetChildren().GetArray()->GetEditCounter();
  std::vector<XContainer*> before = Items(pList);
  EXPECT_EQ(pList, a->GetResult());
  EXPECT_EQ(edits, p->GetChildren().GetArray()->GetEditCounter());
  EXPECT_EQ(before, Items(pList));
}

TEST_F(CullSortFrame, AFrameWithoutShapesHoldsOnlyTheSceneFunctions) {
  a->Reset();
  a->SetCamera(cameraA, 0);
  ZymPtr<XGroup> empty = CullGroup({});
  EXPECT_EQ(0, a->Apply(empty));
  EXPECT_EQ((std::vector<std::string>{"prep1", "clean1", "prep6", "clean140"}), Describe(a->GetResult(), functions));
  EXPECT_EQ(0u, a->GetMatrixEntryCount());
}

// ---- Defaults and configuration

TEST_F(CullSortTest, CreatedByGuidWithTheDefaultConfiguration) {
  ZymPtr<IUnknown> p(ZymInternalCreateInstance(CLSID_XCullSortAction));
  ASSERT_NE(nullptr, p.Get());
  IXCullSortAction* pAction = nullptr;
  ASSERT_EQ(ZYM_OK, p->QueryInterface(IID_IXCullSortAction, reinterpret_cast<void**>(&pAction)));
  ZymPtr<IXCullSortAction> action;
  action.Attach(pAction);
  EXPECT_EQ(&XCullSortAction::c_class, action->GetClass());
  EXPECT_EQ(&XAction::c_class, XCullSortAction::c_class.GetBase());

  ASSERT_EQ(3u, action->GetBinCount());
  EXPECT_EQ(kBinSortFrontToBack, action->GetBinSortMode(0));
  EXPECT_EQ(kBinSortKey, action->GetBinSortMode(1));
  EXPECT_EQ(kBinSortBackToFront, action->GetBinSortMode(2));
  EXPECT_EQ(1u, action->GetDefaultBin(kGeomClassOpaque));
  EXPECT_EQ(2u, action->GetDefaultBin(kGeomClassTransparent));
  EXPECT_TRUE(action->GetCullMode());
  EXPECT_EQ(kDisplayListFiltered, action->GetDisplayListType());
  EXPECT_EQ(0.0f, action->GetTime());
  EXPECT_EQ(nullptr, action->GetCamera(0));
  XContainer* pList = action->GetResult();
  ASSERT_NE(nullptr, pList);
  EXPECT_EQ(&XDisplayList::c_class, pList->GetClass());
  EXPECT_EQ(0u, static_cast<XDisplayList*>(pList)->GetChildren().GetCount());

  XCullSortAction* a = static_cast<XCullSortAction*>(action.Get());
  EXPECT_EQ(1u, a->GetMatrixPool().GetChunkCount());
  EXPECT_EQ(1u, a->GetProjectionPool().GetChunkCount());
}

TEST_F(CullSortTest, BinCountResizesBinsAndCallbackSlots) {
  ZymPtr<XCullSortAction> a = NewCullSort();
  a->SetBinSortMode(2, kBinSortNone);
  a->SetBinCount(5);
  EXPECT_EQ(5u, a->GetBinCount());
  EXPECT_EQ(kBinSortNone, a->GetBinSortMode(2));
  EXPECT_EQ(kBinSortKey, a->GetBinSortMode(3));
  EXPECT_EQ(kBinSortKey, a->GetBinSortMode(4));
  ZymPtr<XSceneFunc> f = Create<XSceneFunc>();
  a->SetScenePrepCallback(4, f);
  EXPECT_EQ(2u, f->GetRefCount());
  a->SetBinCount(2);
  // The dropped slot released its reference.
  EXPECT_EQ(1u, f->GetRefCount());
}

TEST_F(CullSortTest, DisplayListTypeReplacesTheList) {
  ZymPtr<XCullSortAction> a = NewCullSort();
  ZymPtr<XContainer> filtered(a->GetResult());
  XContainer* pFiltered = filtered.Get();
  a->SetDisplayListType(kDisplayListFiltered);
  EXPECT_EQ(pFiltered, a->GetResult());
  a->SetDisplayListType(kDisplayListUnfiltered);
  EXPECT_EQ(&XUnfilteredDisplayList::c_class, a->GetResult()->GetClass());
  // Only the filtered type is ever reported.
  EXPECT_EQ(kDisplayListFiltered, a->GetDisplayListType());
  EXPECT_EQ(ZYM_OK, a->Initialize(10));
  a->SetDisplayListType(kDisplayListFiltered);
  EXPECT_EQ(&XDisplayList::c_class, a->GetResult()->GetClass());
  EXPECT_NE(pFiltered, a->GetResult());
  EXPECT_EQ(ZYM_OK, a->Initialize(10));
  EXPECT_EQ(20u, static_cast<XDisplayList*>(a->GetResult())->GetChildren().GetCount());
}

// The method records of the preparation and cull-sort actions: class GUID,
// record name and rows in order, every row with the ordinary binding.
TEST_F(CullSortTest, MethodTableRecords) {
  struct Expected {
    const _GUID* m_pAction;
    const char* m_pName;
    std::vector<std::pair<const _GUID*, ZymActionMethod>> m_rows;
  };
  const Expected expected[] = {
      {&CLSID_XCullSortAction,
       "XCullSortAction_Methods",
       {{&CLSID_XCore, &ZymActionCore},
        {&CLSID_XChildSelector, &ZymActionChildSelector},
        {&CLSID_XSwitch, &ZymActionSwitch},
        {&CLSID_XDetail, &ZymActionDetail},
        {&CLSID_XNode, &ZymActionContinue},
        {&CLSID_XGeometry, &ZymActionContinue},
        {&CLSID_XPlatformSelector, &ZymActionPlatformSelector},
        {&CLSID_XDetailSwitch, &ZymCullSortDetailSwitch},
        {&CLSID_XMatrix, &ZymCullSortMatrix},
        {&CLSID_XInteriorNode, &ZymCullSortInteriorNode},
        {&CLSID_XGroup, &ZymCullSortGroup},
        {&CLSID_XShape, &ZymCullSortShape},
        {&CLSID_XBone, &ZymCullSortBone},
        {&CLSID_XBinSelector, &ZymCullSortBinSelector},
        {&CLSID_XBinModifier, &ZymCullSortBinModifier},
        {&CLSID_XSkin, &ZymCullSortSkin}}},
      {&CLSID_XInitTransparencyAction,
       "XInitTransparencyAction_Methods",
       {{&CLSID_XCore, &ZymActionCore},
        {&CLSID_XSimpleShader, &ZymInitTransparencySimpleShader},
        {&CLSID_XImage, &ZymInitTransparencyImage}}},
      {&CLSID_XMultiIndexSetAction,
       "XMultiIndexSetAction_Methods",
       {{&CLSID_XIndexedGeoSet, &ZymMultiIndexSetIndexedGeoSet},
        {&CLSID_XIndexedTriangleFanSet, &ZymMultiIndexSetIndexedTriangleFanSet},
        {&CLSID_XIndexedTriangleStripSet, &ZymMultiIndexSetIndexedTriangleStripSet},
        {&CLSID_XCoord3fSet, &ZymMultiIndexSetCoord3fSet},
        {&CLSID_XNormal3fSet, &ZymMultiIndexSetNormal3fSet},
        {&CLSID_XColor4ubSet, &ZymMultiIndexSetColor4ubSet},
        {&CLSID_XTexCoord2fSet, &ZymMultiIndexSetTexCoord2fSet},
        {&CLSID_XCore, &ZymActionCore}}},
      {&CLSID_XGatherSceneAction,
       "XGatherSceneAction_Methods",
       {{&CLSID_XMatrix, &ZymGatherSceneMatrix},
        {&CLSID_XSceneCamera, &ZymGatherSceneCamera},
        {&CLSID_XProxy, &ZymGatherSceneProxy},
        {&CLSID_XShape, &ZymActionContinue}}},
  };
  for (const Expected& e : expected) {
    std::vector<XComponentData*> records;
    for (uint32_t i = 0; i < XComponentRegistry::GetComponentCount(kCategory_ActionMethods); ++i) {
      XComponentData* p = XComponentRegistry::GetComponent(kCategory_ActionMethods, i);
      if (*p->m_pGuid == *e.m_pAction && std::string(p->m_pName) == e.m_pName) records.push_back(p);
    }
    ASSERT_EQ(1u, records.size()) << e.m_pName;
    const XActionMethodEntry* pRow = static_cast<const XActionMethodEntry*>(records[0]->m_pData);
    for (const auto& row : e.m_rows) {
      EXPECT_EQ(*row.first, *pRow->m_pClsid) << e.m_pName;
      EXPECT_EQ(row.second, pRow->m_pMethod) << e.m_pName;
      EXPECT_EQ((uint32_t)kActionBinding_Ordinary, pRow->m_nBinding) << e.m_pName;
      ++pRow;
    }
    EXPECT_EQ(nullptr, pRow->m_pClsid) << e.m_pName;
  }
  for (ZymClass* c : {(ZymClass*)&XCullSortAction::c_class, (ZymClass*)&XInitTransparencyAction::c_class,
                      (ZymClass*)&XMultiIndexSetAction::c_class, (ZymClass*)&XGatherSceneAction::c_class}) {
    EXPECT_EQ(kCategory_Action, c->GetCategory()) << c->GetName();
    EXPECT_EQ(&XAction::c_class, c->GetBase()) << c->GetName();
  }
}

// ---- Bins and sort modes

// Shapes at several depths in one bin of each mode.
TEST_F(CullSortTest, BinsSortByTheirModes) {
  struct Case {
    BinSortEnum m_eMode;
    std::vector<std::string> m_expected;
  };
  const Case cases[] = {
      {kBinSortBackToFront, {"z-30", "z-20", "z-5", "z0"}},
      {kBinSortFrontToBack, {"z0", "z-5", "z-20", "z-30"}},
      {kBinSortNone, {"z-20", "z-5", "z-30", "z0"}},
      {kBinSortDropped, {}},
  };
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  for (const Case& c : cases) {
    ZymPtr<XCullSortAction> a = NewCullSort();
    a->SetBinCount(1);
    a->SetDefaultBin(kGeomClassOpaque, 0);
    a->SetBinSortMode(0, c.m_eMode);
    ZymPtr<XGroup> root = CullGroup({Shape("z-20", 0, {0, 0, -20}).Get(), Shape("z-5", 0, {1, 0, -5}).Get(),
                                     Shape("z-30", 0, {0, 2, -30}).Get(), Shape("z0", 0, {0, 0, 0}).Get()});
    a->Reset();
    a->SetCamera(camera, 0);
    a->Apply(root);
    std::vector<std::string> shapes;
    for (const std::string& s : Describe(a->GetResult(), {}))
      if (s[0] == 'z') shapes.push_back(s);
    EXPECT_EQ(c.m_expected, shapes) << "mode " << c.m_eMode;
  }
}

// Shapes of equal depth, or of equal key, come out in the order they were
// filed, however many share it: a flat scene is drawn as it is built.
// Sixty shapes alternate between two depths (many more than a sort
// handles by insertion).
TEST_F(CullSortTest, EqualDepthsAndKeysKeepTheFilingOrder) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  std::vector<ZymPtr<XShape>> shapes;
  std::vector<std::string> nearer, farther, filed;
  for (int i = 0; i < 60; ++i) {
    const bool bFar = i % 2 == 1;
    const std::string name = (bFar ? "f" : "n") + std::to_string(i);
    shapes.push_back(Shape(name.c_str(), 0, {float(i % 7), 0, bFar ? -10.0f : -5.0f}));
    (bFar ? farther : nearer).push_back(name);
    filed.push_back(name);
  }
  std::vector<std::string> backToFront = farther, frontToBack = nearer;
  backToFront.insert(backToFront.end(), nearer.begin(), nearer.end());
  frontToBack.insert(frontToBack.end(), farther.begin(), farther.end());
  const struct {
    BinSortEnum m_eMode;
    const std::vector<std::string>& m_expected;
  } cases[] = {{kBinSortBackToFront, backToFront}, {kBinSortFrontToBack, frontToBack}, {kBinSortKey, filed}};
  for (const auto& c : cases) {
    ZymPtr<XCullSortAction> a = NewCullSort();
    a->SetBinCount(1);
    a->SetDefaultBin(kGeomClassOpaque, 0);
    a->SetBinSortMode(0, c.m_eMode);
    ZymPtr<XGroup> root = Create<XGroup>();
    for (const ZymPtr<XShape>& p : shapes) root->GetChildren().Append(p.Get());
    a->Reset();
    a->SetCamera(camera, 0);
    a->Apply(root);
    std::vector<std::string> got;
    for (const std::string& s : Describe(a->GetResult(), {}))
      if (s[0] == 'n' || s[0] == 'f') got.push_back(s);
    EXPECT_EQ(c.m_expected, got) << "mode " << c.m_eMode;
  }
}

// A broken bound (NaN centre) must not upset the depth sort: such shapes
// come last in either direction.
TEST_F(CullSortTest, ShapesWithoutADepthSortLast) {
  const float nan = std::nanf("");
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  const struct {
    BinSortEnum m_eMode;
    std::vector<std::string> m_expected;
  } cases[] = {{kBinSortBackToFront, {"z-20", "z-5", "z-1", "nan", "nan"}},
               {kBinSortFrontToBack, {"z-1", "z-5", "z-20", "nan", "nan"}}};
  for (const auto& c : cases) {
    ZymPtr<XCullSortAction> a = NewCullSort();
    a->SetBinCount(1);
    a->SetDefaultBin(kGeomClassOpaque, 0);
    a->SetBinSortMode(0, c.m_eMode);
    ZymPtr<XGroup> root = CullGroup({Shape("z-5", 0, {0, 0, -5}).Get(), Shape("nan", 0, {0, 0, nan}).Get(),
                                     Shape("z-20", 0, {0, 0, -20}).Get(), Shape("nan", 0, {nan, nan, nan}).Get(),
                                     Shape("z-1", 0, {0, 0, -1}).Get()});
    a->Reset();
    a->SetCamera(camera, 0);
    a->Apply(root);
    std::vector<std::string> shapes;
    for (const std::string& s : Describe(a->GetResult(), {}))
      if (s[0] != 'P' && s[0] != 'M') shapes.push_back(s);
    EXPECT_EQ(c.m_expected, shapes) << "mode " << c.m_eMode;
  }
}

TEST_F(CullSortTest, DepthIsTheBoundCentreUnderTheCurrentMatrix) {
  // The camera 10 units up the z axis; the shape 4 units further along -z
  // under a transform: eye-space z = -14, in front of one at -12.
  ZymPtr<XCamera> camera = NewCamera({0, 0, 10}, {0, 0, 0});
  ZymPtr<XCullSortAction> a = NewCullSort();
  a->SetBinCount(1);
  a->SetDefaultBin(kGeomClassTransparent, 0);
  a->SetBinSortMode(0, kBinSortFrontToBack);
  ZymPtr<XGroup> root = CullGroup(
      {CullGroup({Shape("far", 1, {0, 0, -2}).Get()}, Translate(0, 0, -2).Get()).Get(), Shape("near", 1, {0, 0, -2})});
  a->Reset();
  a->SetCamera(camera, 0);
  a->Apply(root);
  EXPECT_EQ((std::vector<std::string>{"P0", "M-10", "near", "M-12", "far"}), Describe(a->GetResult(), {}));
}

TEST_F(CullSortTest, BinModifierSumsWrapAtEightBits) {
  struct Case {
    uint8_t m_nOpaque, m_nTransparent;
    int8_t m_nOpaqueModifier, m_nTransparentModifier;
    uint32_t m_nShapeMode;
    uint32_t m_nExpectedBin;
  };
  const Case cases[] = {
      {6, 7, -2, 2, 0, 4},   // opaque 6 - 2
      {6, 7, -2, 2, 1, 9},   // transparent 7 + 2
      {6, 7, -2, 2, 2, 4},   // alpha-tested shapes are opaque
      {6, 7, -2, 2, 3, 0},   // passed-through shapes go to bin 0 whatever
      {0, 1, -1, 0, 0, 255}  // 0 - 1 wraps to 255
  };
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  for (const Case& c : cases) {
    ZymPtr<XCullSortAction> a = NewCullSort();
    a->SetBinCount(256);
    for (unsigned b = 0; b < 256; ++b) {
      ZymPtr<XSceneFunc> marker = Create<XSceneFunc>();
      marker->SetFlags(b);
      a->SetScenePrepCallback(b, marker);
    }
    ZymPtr<XShape> shape = Shape("s", c.m_nShapeMode);
    ZymPtr<XBinSelector> root = Selector(
        c.m_nOpaque, c.m_nTransparent, {Modifier(c.m_nOpaqueModifier, c.m_nTransparentModifier, {shape.Get()}).Get()});
    a->Reset();
    a->SetCamera(camera, 0);
    a->Apply(root);
    // The bin is the last scene function written before the shape.
    uint32_t bin = 0xFFFFFFFF;
    for (XContainer* p : Items(a->GetResult())) {
      if (p->GetClass() == &XSceneFunc::c_class) bin = static_cast<XSceneFunc*>(p)->GetFlags();
      if (p == shape.Get()) break;
    }
    EXPECT_EQ(c.m_nExpectedBin, bin) << "mode " << c.m_nShapeMode;
  }
}

TEST_F(CullSortTest, BinsBeyondTheCountLeaveTheShapeOut) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  ZymPtr<XCullSortAction> a = NewCullSort();
  ZymPtr<XBinSelector> root = Selector(200, 201, {Shape("lost", 0).Get(), Shape("lost_tr", 1).Get()});
  a->Reset();
  a->SetCamera(camera, 0);
  EXPECT_EQ(0, a->Apply(root));
  EXPECT_EQ(0u, Items(a->GetResult()).size());
}

// ---- Pools

TEST_F(CullSortTest, MatrixPoolMovesToASecondChunkAndKeepsIt) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  ZymPtr<XCullSortAction> a = NewCullSort();
  a->SetBinSortMode(1, kBinSortNone);
  ZymPtr<XGroup> root = CullGroup({});
  for (int i = 0; i < 513; ++i)
    root->GetChildren().Append(CullGroup({Shape("s", 0).Get()}, Translate(0, 0, -(float)i).Get()).Get());

  for (int frame = 0; frame < 2; ++frame) {
    a->Reset();
    EXPECT_EQ(0u, a->GetMatrixPool().GetCurrentChunkIndex());
    EXPECT_EQ(0u, a->GetMatrixPool().GetUsedInChunk());
    a->SetCamera(camera, 0);
    a->Apply(root);
    EXPECT_EQ(513u, a->GetMatrixEntryCount());
    EXPECT_EQ(2u, a->GetMatrixPool().GetChunkCount());
    EXPECT_EQ(1u, a->GetMatrixPool().GetCurrentChunkIndex());
    EXPECT_EQ(1u, a->GetMatrixPool().GetUsedInChunk());
    std::vector<XContainer*> items = Items(a->GetResult());
    // P, then a matrix entry and a shape per transform, in walk order.
    ASSERT_EQ(1u + 2 * 513, items.size());
    EXPECT_FLOAT_EQ(-512.0f, static_cast<XMatrixEntry*>(items[1 + 2 * 512])->GetMatrix().m43);
    EXPECT_EQ(XMatrixEntry::c_class.GetId(), items[1 + 2 * 512]->GetContainerId());
  }
}

TEST_F(CullSortTest, ProjectionsAreSharedByExactMatrix) {
  ZymPtr<XCullSortAction> a = NewCullSort();
  ZymPtr<XCamera> c1 = NewCamera({0, 0, 0}, {0, 0, -1});
  ZymPtr<XCamera> c2 = NewCamera({5, 0, 0}, {5, 0, -1});
  ZymPtr<XCamera> c3 = NewCamera({0, 0, 0}, {0, 0, -1}, 60.0f);
  ZymPtr<XShape> s = Shape("s", 0);
  a->Reset();
  for (XCamera* c : {c1.Get(), c2.Get(), c3.Get(), c1.Get()}) {
    a->SetCamera(c, 0);
    a->Apply(s);
  }
  EXPECT_EQ(2u, a->GetProjectionEntryCount());
  // Bin 1 by key: all keys are 0, so only the projections that occur are
  // checked.
  std::vector<std::string> labels = Describe(a->GetResult(), {});
  EXPECT_EQ(4, std::count(labels.begin(), labels.end(), "s"));
  EXPECT_EQ(4, std::count(labels.begin(), labels.end(), "M0"));
  EXPECT_EQ(1, std::count(labels.begin(), labels.end(), "P1"));
}

TEST_F(CullSortTest, ContainerIdsOfPoolEntriesFollowTheClass) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  ZymPtr<XCullSortAction> a = NewCullSort();
  ZymPtr<XShape> s = Shape("s", 0);
  a->Reset();
  a->SetCamera(camera, 0);
  a->Apply(s);
  std::vector<XContainer*> items = Items(a->GetResult());
  ASSERT_EQ(3u, items.size());
  // Pretend the classes were renumbered: the first entry of each pool
  // carries a stale id until the container events are raised.
  items[0]->SetContainerId(1000);
  items[1]->SetContainerId(1001);
  XContainerEvents::GetInstance().NewContainerSignal(XShape::c_class.GetId());
  EXPECT_EQ(XProjectionMatrixEntry::c_class.GetId(), items[0]->GetContainerId());
  EXPECT_EQ(XMatrixEntry::c_class.GetId(), items[1]->GetContainerId());
}

// ---- Cull mode, matrices, skins, detail

TEST_F(CullSortTest, FrustumMaskMarksShapesFiledWhileStillTested) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  for (bool bCull : {true, false}) {
    ZymPtr<XCullSortAction> a = NewCullSort();
    ZymPtr<XShape> s = Shape("s", 0);
    a->Reset();
    a->SetCullMode(bCull);
    a->SetCamera(camera, 0);
    a->Apply(s);
    std::vector<XContainer*> items = Items(a->GetResult());
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(bCull ? 0x3F : 0, static_cast<XMatrixEntry*>(items[1])->GetFrustumIntersectionMask());
  }
}

TEST_F(CullSortTest, ViewPlaneAlignKeepsPositionAndDropsRotation) {
  // A camera looking along x, so the view rotates.
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {1, 0, 0});
  ZymPtr<XViewPlaneAlignTransform> align = Create<XViewPlaneAlignTransform>();
  align->SetScale(XVector3{2, 3, 1});
  align->SetTranslate(XVector3{7, 0, 0});
  ZymPtr<XGroup> root = CullGroup({CullGroup({Shape("s", 0).Get()}, align.Get()).Get()});
  ZymPtr<XCullSortAction> a = NewCullSort();
  a->Reset();
  a->SetCamera(camera, 0);
  a->Apply(root);
  std::vector<XContainer*> items = Items(a->GetResult());
  ASSERT_EQ(3u, items.size());
  const XMatrix4& m = static_cast<XMatrixEntry*>(items[1])->GetMatrix();
  const float expected3x3[9] = {2, 0, 0, 0, 3, 0, 0, 0, 1};
  const float got3x3[9] = {m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(expected3x3[i], got3x3[i]) << i;
  // The point 7 units along x is 7 units in front of the eye.
  EXPECT_NEAR(0.0f, m.m41, 1e-5f);
  EXPECT_NEAR(0.0f, m.m42, 1e-5f);
  EXPECT_NEAR(-7.0f, m.m43, 1e-5f);
}

TEST_F(CullSortTest, SkinsUpdateTheirBonesUnlessTheGroupSaysNot) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  for (bool bSuppress : {false, true}) {
    ZymPtr<XBone> bone = Create<XBone>();
    XMatrix4 pose = XMatrix4::Identity;
    pose.m41 = 1.0f;
    bone->SetPoseMatrix(pose);
    bone->GetChildren().Append(Shape("on_bone", 0).Get());
    ZymPtr<XSkin> skin = Create<XSkin>();
    skin->SetSkeleton(bone);
    skin->GetChildren().Append(Shape("skinned", 0).Get());
    ZymPtr<XGroup> inner = CullGroup({skin.Get()});
    if (bSuppress) inner->SetContainerFlags((uint8_t)(inner->GetContainerFlags() | 0x20));
    ZymPtr<XGroup> root = CullGroup({inner.Get()}, Translate(0, 0, -5).Get());

    ZymPtr<XCullSortAction> a = NewCullSort();
    a->SetBinSortMode(1, kBinSortNone);
    a->Reset();
    a->SetCamera(camera, 0);
    a->Apply(root);
    std::vector<std::string> labels = Describe(a->GetResult(), {});
    if (bSuppress) {
      EXPECT_EQ((std::vector<std::string>{"P0", "M-5", "skinned"}), labels);
      EXPECT_TRUE(SameMatrix(XMatrix4::Identity, bone->GetTransform()));
    } else {
      // The skeleton's shapes come first; the bone leaves the matrix alone.
      EXPECT_EQ((std::vector<std::string>{"P0", "M-5", "on_bone", "skinned"}), labels);
      XMatrix4 expected = XMatrix4::Identity;
      expected.m41 = 1.0f;
      expected.m43 = -5.0f;
      EXPECT_TRUE(SameMatrix(expected, bone->GetTransform()));
    }
  }
}

// The selecting cores and nodes keep their standard rules in the walk.
TEST_F(CullSortTest, SwitchesAndSelectorsChooseTheChildrenFiled) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  ZymPtr<XSwitch> noMask = Create<XSwitch>();
  noMask->SetChildMask(0);
  ZymPtr<XChildSelector> second = Create<XChildSelector>();
  second->SetSelectedChild(1);
  ZymPtr<XChildSelector> beyond = Create<XChildSelector>();
  beyond->SetSelectedChild(2);
  ZymPtr<XPlatformSelector> marked = Create<XPlatformSelector>();
  marked->SetPlatform((PlatformEnum)0x10);
  ZymPtr<XPlatformSelector> unmarked = Create<XPlatformSelector>();
  unmarked->SetPlatform(kPlatformAll);
  struct Case {
    const char* m_pName;
    ZymPtr<XNode> m_pRoot;
    std::vector<std::string> m_expected;
  };
  auto two = [](XInteriorNode* p) {
    p->GetChildren().Append(Shape("a", 0).Get());
    p->GetChildren().Append(Shape("b", 0).Get());
    return ZymPtr<XNode>(p);
  };
  const Case cases[] = {
      {"switch with no mask bits", two(CullGroup({}, noMask).Get()), {"a", "b"}},
      {"child selector 1", two(CullGroup({}, second).Get()), {"b"}},
      {"child selector past the end", two(CullGroup({}, beyond).Get()), {}},
      {"platform selector with bit 0x10", two(marked.Get()), {"a", "b"}},
      {"platform selector without it", two(unmarked.Get()), {}},
  };
  for (const Case& c : cases) {
    ZymPtr<XCullSortAction> a = NewCullSort();
    a->SetBinSortMode(1, kBinSortNone);
    a->Reset();
    a->SetCamera(camera, 0);
    EXPECT_EQ(0, a->Apply(c.m_pRoot)) << c.m_pName;
    std::vector<std::string> shapes;
    for (const std::string& s : Describe(a->GetResult(), {}))
      if (s[0] != 'P' && s[0] != 'M') shapes.push_back(s);
    EXPECT_EQ(c.m_expected, shapes) << c.m_pName;
  }
}

TEST_F(CullSortTest, DetailSwitchChoosesByEyeDepth) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 10}, {0, 0, 0});
  ZymPtr<XDetailSwitch> lod = Create<XDetailSwitch>();
  float* pRange = lod->GetRange().Edit(2);
  pRange[0] = 5.0f;
  pRange[1] = 20.0f;
  ZymPtr<XGroup> root = CullGroup({Shape("fine", 0).Get(), Shape("coarse", 0).Get()}, lod.Get());
  ZymPtr<XCullSortAction> a = NewCullSort();
  a->Reset();
  a->SetCamera(camera, 0);
  a->Apply(root);
  EXPECT_EQ((std::vector<std::string>{"P0", "M-10", "coarse"}), Describe(a->GetResult(), {}));
  EXPECT_FLOAT_EQ(1.0f, lod->GetDetail());
}

// ---- Frustum planes

TEST_F(CullSortTest, PlanesBoundTheCameraFrustum) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  // An asymmetric frustum: extents at unit distance, near 2, far 40.
  XFrustum f = {-0.5f, 1.0f, -0.25f, 0.75f, 2.0f, 40.0f, false};
  camera->SetFrustum(&f);
  ZymPtr<XCullSortAction> a = NewCullSort();
  a->SetCamera(camera, 0);
  a->Apply(Shape("s", 0));
  const XPlane* p = a->GetFrustumPlanes();
  auto distance = [](const XPlane& plane, float x, float y, float z) {
    return plane.a * x + plane.b * y + plane.c * z + plane.d;
  };
  // The third plane (from the fourth column minus the second) keeps
  // normalised y at most +1, where Bottom lies; the fourth keeps it at least
  // -1, where Top lies.
  const float depths[] = {2.0f, 10.0f, 40.0f};
  for (float d : depths) {
    EXPECT_NEAR(0.0f, distance(p[0], f.Left * d, 0, -d), 1e-3f * d);
    EXPECT_NEAR(0.0f, distance(p[1], f.Right * d, 0, -d), 1e-3f * d);
    EXPECT_NEAR(0.0f, distance(p[2], 0, f.Bottom * d, -d), 1e-3f * d);
    EXPECT_NEAR(0.0f, distance(p[3], 0, f.Top * d, -d), 1e-3f * d);
  }
  EXPECT_NEAR(0.0f, distance(p[4], 0, 0, -2.0f), 1e-3f);
  EXPECT_NEAR(0.0f, distance(p[5], 0, 0, -40.0f), 1e-2f);
  for (int i = 0; i < 6; ++i) {
    // Unit normals, the inside positive.
    EXPECT_NEAR(1.0f, std::sqrt(p[i].a * p[i].a + p[i].b * p[i].b + p[i].c * p[i].c), 1e-3f) << i;
    EXPECT_GT(distance(p[i], 0.1f, 0.1f, -10.0f), 0.0f) << i;
  }
  // Contains reports every bound inside and stops further tests.
  XBoundSphere outside = {1000, 0, 0, 1};
  EXPECT_EQ(2, a->Contains(&outside));
  EXPECT_EQ(0u, a->m_nPlaneMask);
}

// ---- Violated preconditions

using CullSortDeathTest = CullSortTest;

TEST_F(CullSortDeathTest, PreconditionsStopTheProgram) {
  ZymPtr<XCullSortAction> a = NewCullSort();
  ZymPtr<XShape> s = Shape("s", 0);
  EXPECT_DEATH(a->Apply(s), "m_pCamera.Get\\(\\) != nullptr");
  EXPECT_DEATH(a->SetCamera(nullptr, 1), "index == 0");
  EXPECT_DEATH(a->GetCamera(1), "index == 0");
  EXPECT_DEATH(a->SetDefaultBin((GeomClassEnum)2, 0), "geomClass <= kGeomClassTransparent");
  EXPECT_DEATH(a->GetDefaultBin((GeomClassEnum)2), "geomClass <= kGeomClassTransparent");
  EXPECT_DEATH(a->SetDefaultBin(kGeomClassOpaque, 3), "bin < m_bins.size");
  EXPECT_DEATH(a->SetBinSortMode(3, kBinSortKey), "bin < m_bins.size");
  EXPECT_DEATH(a->GetBinSortMode(3), "bin < m_bins.size");
  EXPECT_DEATH(a->SetScenePrepCallback(3, nullptr), "bin < m_scenePrepCallbacks");
  EXPECT_DEATH(a->SetSceneCleanupCallback(3, nullptr), "bin < m_sceneCleanupCallbacks");
}

TEST_F(CullSortDeathTest, BadStateAtResultStopsTheProgram) {
  ZymPtr<XCamera> camera = NewCamera({0, 0, 0}, {0, 0, -1});
  ZymPtr<XShape> s = Shape("s", 0);
  {
    ZymPtr<XCullSortAction> a = NewCullSort();
    a->SetBinSortMode(1, (BinSortEnum)5);
    a->SetCamera(camera, 0);
    a->Apply(s);
    EXPECT_DEATH(a->GetResult(), "unknown bin sort mode");
  }
  {
    ZymPtr<XCullSortAction> a = NewCullSort();
    a->SetDisplayListType(kDisplayListUnfiltered);
    a->SetCamera(camera, 0);
    a->Apply(s);
    EXPECT_DEATH(a->GetResult(), "m_eDisplayListType == kDisplayListFiltered");
  }
  {
    // The 65th distinct projection of a frame has no index.
    ZymPtr<XCullSortAction> a = NewCullSort();
    std::vector<ZymPtr<XCamera>> cameras;
    for (int i = 0; i < 65; ++i) cameras.push_back(NewCamera({0, 0, 0}, {0, 0, -1}, 50.0f + (float)i));
    for (int i = 0; i < 64; ++i) {
      a->SetCamera(cameras[i], 0);
      a->Apply(s);
    }
    EXPECT_EQ(64u, a->GetProjectionEntryCount());
    a->SetCamera(cameras[64], 0);
    EXPECT_DEATH(a->Apply(s), "index < kMaxProjections");
  }
}

}  // namespace
