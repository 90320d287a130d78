// The standard methods by which every action walks a scene graph: which
// containers a plain XAction reaches, in which order, and what stops it.
// Each test binds a recording method to the leaf classes it watches on its
// own action instance; the recorder notes the container and answers with
// the result the test chose for it (0 unless set).
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "SceneCoreTestSupport.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XAction.h"
#include "XS/XAlphaTest.h"
#include "XS/XBinModifier.h"
#include "XS/XBinSelector.h"
#include "XS/XBone.h"
#include "XS/XChildSelector.h"
#include "XS/XColor4ubSet.h"
#include "XS/XContainerSelector.h"
#include "XS/XCoord3fSet.h"
#include "XS/XDetailSwitch.h"
#include "XS/XDisplayList.h"
#include "XS/XExternalReference.h"
#include "XS/XImage.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XJointTransform.h"
#include "XS/XMaterial.h"
#include "XS/XMultiShader.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XMultiTexShader.h"
#include "XS/XMultiTextureStage.h"
#include "XS/XNormal3fSet.h"
#include "XS/XPivotTransform.h"
#include "XS/XPlatformSelector.h"
#include "XS/XSceneFunc.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkin.h"
#include "XS/XSwitch.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureMatrix.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/XTraversalMask.h"
#include "XS/XTriangleSet.h"
#include "XS/XViewPlaneAlignTransform.h"
#include "XS/XWeightSet.h"
#include "XS/ZymActionMethods.h"

namespace {

// What the recorder saw and what it answers.
std::vector<XContainer*> l_visits;
std::map<const XContainer*, int32_t> l_results;
std::map<const XContainer*, std::string> l_labels;
// The model-view matrix handed to ZymDoDetailSwitch by the detail-switch
// recorder.
XMatrix4 l_modelView = XMatrix4::Identity;

int32_t RecordMethod(XActionBase*, XContainer* p) {
  l_visits.push_back(p);
  auto it = l_results.find(p);
  return it == l_results.end() ? 0 : it->second;
}

int32_t DetailSwitchMethod(XActionBase* pAction, XContainer* p) {
  return ZymDoDetailSwitch(pAction, static_cast<XDetailSwitch*>(p), l_modelView);
}

// Scene functions note the action and the function they were called with.
XActionBase* l_pSceneFuncAction = nullptr;
XSceneFunc* l_pSceneFuncSelf = nullptr;
int32_t SceneFunction(XActionBase* pAction, XSceneFunc* pSelf) {
  l_pSceneFuncAction = pAction;
  l_pSceneFuncSelf = pSelf;
  l_visits.push_back(pSelf);
  return -9;
}

class StandardMethods : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sgcore::StartEngine({&XExternalReference::c_class,
                         &XDisplayList::c_class,
                         &XSkin::c_class,
                         &XBone::c_class,
                         &XContainerSelector::c_class,
                         &XPlatformSelector::c_class,
                         &XAttribute::c_class,
                         &XMaterial::c_class,
                         &XAlphaTest::c_class,
                         &XImage::c_class,
                         &XTextureStage::c_class,
                         &XTextureMap::c_class,
                         &XTextureGen::c_class,
                         &XTextureMatrix::c_class,
                         &XTexturePlacement2D::c_class,
                         &XSimpleShader::c_class,
                         &XMultiShader::c_class,
                         &XMultiTexShader::c_class,
                         &XMultiTexFont::c_class,
                         &XMultiTexFontPage::c_class,
                         &XMultiTextureStage::c_class,
                         &XIndexedTriangleSet::c_class,
                         &XTriangleSet::c_class,
                         &XIndexSet::c_class,
                         &XCoord3fSet::c_class,
                         &XColor4ubSet::c_class,
                         &XNormal3fSet::c_class,
                         &XTexCoord2fSet::c_class,
                         &XMultiTexCoordSet::c_class,
                         &XWeightSet::c_class});
  }

  void SetUp() override {
    l_visits.clear();
    l_results.clear();
    l_labels.clear();
    l_modelView = XMatrix4::Identity;
    m_action = ZymCreate<XAction>();
  }
  void TearDown() override { l_labels.clear(); }

  // A new container noted under the label.
  template <class T>
  ZymPtr<T> Make(const char* pLabel) {
    ZymPtr<T> p(ZymCreate<T>());
    l_labels[p.Get()] = pLabel;
    return p;
  }
  // A recorded shape (its class is bound to the recorder by the tests that
  // use it).
  ZymPtr<XShape> Shape(const char* pLabel) { return Make<XShape>(pLabel); }
  template <class G = XGroup>
  ZymPtr<G> Group(const char* pLabel, XCore* pCore, std::initializer_list<XNode*> children) {
    ZymPtr<G> g = Make<G>(pLabel);
    g->SetCore(pCore);
    for (XNode* c : children) g->GetChildren().Append(c);
    return g;
  }

  // Sends the containers of the class (and its subclasses) to the recorder.
  void Record(ZymClass* pClass) { Bind(pClass, &RecordMethod); }
  void Bind(ZymClass* pClass, ZymActionMethod pMethod) {
    ASSERT_EQ(m_action->GetDispatchTable()->BindMethod(pClass, pMethod, DispatchTable::kBindingInherited), ZYM_OK);
  }

  // The labels of the containers recorded, in order.
  static std::vector<std::string> Visits() {
    std::vector<std::string> names;
    for (XContainer* p : l_visits) {
      auto it = l_labels.find(p);
      names.push_back(it == l_labels.end() ? std::string("?") + p->GetClass()->GetName() : it->second);
    }
    return names;
  }
  using Names = std::vector<std::string>;

  ZymPtr<XAction> m_action;
};

TEST_F(StandardMethods, GroupsAndCoresWalkEveryChildInOrder) {
  Record(&XShape::c_class);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b"), c = Shape("c"), d = Shape("d");
  ZymPtr<XGroup> inner = Group("inner", nullptr, {c});
  // Cores of the base action that visit all children: a plain core, a
  // switch whose mask selects nothing, a matrix, and a child selector (the
  // base table leaves child selectors to the core rule).
  ZymPtr<XSwitch> noneSelected = Make<XSwitch>("switch");
  noneSelected->SetChildMask(0);
  ZymPtr<XChildSelector> selector = Make<XChildSelector>("selector");
  selector->SetSelectedChild(3);
  ZymPtr<XCore> core = Make<XCore>("core");
  ZymPtr<XMatrix> matrix = Make<XMatrix>("matrix");
  XCore* cores[] = {nullptr, core, noneSelected, matrix, selector};
  for (XCore* pCore : cores) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(std::string(pCore ? l_labels[pCore] : "no core") + " kind " + std::to_string(kind));
      ZymPtr<XGroup> g = kind == 0   ? Group("g", pCore, {a, b, inner, d})
                         : kind == 1 ? ZymPtr<XGroup>(Group<XBinSelector>("g", pCore, {a, b, inner, d}))
                                     : ZymPtr<XGroup>(Group<XBinModifier>("g", pCore, {a, b, inner, d}));
      l_visits.clear();
      EXPECT_EQ(m_action->Apply(g), 0);
      EXPECT_EQ(Visits(), (Names{"a", "b", "c", "d"}));
    }
  }
  // A plain interior node and a null child slot, which is passed over.
  ZymPtr<XInteriorNode> node = Make<XInteriorNode>("node");
  node->GetChildren().Append(a);
  node->GetChildren().Edit(3)[2] = nullptr;
  node->GetChildren().Set(1, b);
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(node), 0);
  EXPECT_EQ(Visits(), (Names{"a", "b"}));
}

TEST_F(StandardMethods, NegativeResultStopsTheSiblingsAndIsPassedUp) {
  Record(&XShape::c_class);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b"), c = Shape("c"), d = Shape("d");
  ZymPtr<XGroup> inner = Group("inner", Make<XCore>("core"), {b, c});
  ZymPtr<XGroup> root = Group("root", nullptr, {a, inner, d});
  // Positive results go on.
  l_results[a.Get()] = 5;
  l_results[c.Get()] = 1;
  EXPECT_EQ(m_action->Apply(root), 0);
  EXPECT_EQ(Visits(), (Names{"a", "b", "c", "d"}));
  // A negative result inside the core's walk ends the inner walk and the
  // outer one.
  l_visits.clear();
  l_results[b.Get()] = -7;
  EXPECT_EQ(m_action->Apply(root), -7);
  EXPECT_EQ(Visits(), (Names{"a", "b"}));
  // ZymActionDispatchChildren itself during a walk: the first negative
  // result, or 0.
  l_visits.clear();
  l_results.clear();
  l_results[d.Get()] = -2;
  EXPECT_EQ(m_action->Apply(root), -2);
  EXPECT_EQ(Visits(), (Names{"a", "b", "c", "d"}));
}

TEST_F(StandardMethods, TraversalMaskVisitsTheChildrenWhenItSharesABitWithTheAction) {
  Record(&XShape::c_class);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b");
  ZymPtr<XTraversalMask> mask = Make<XTraversalMask>("mask");
  ZymPtr<XGroup> g = Group("g", mask, {a, b});
  struct Case {
    uint32_t m_nMask;
    uint32_t m_nActionBits;
    bool m_bVisited;
  };
  const Case cases[] = {
      {0x7FFFFFFF, 0x1, true},         // the defaults of both
      {0x2, 0x1, false},               // no common bit
      {0x2, 0x3, true},                //
      {0x80000000, 0x80000001, true},  // the top bit
      {0x0, 0xFFFFFFFF, false},        //
      {0xFFFFFFFF, 0x0, false},        // an action with every bit off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.m_nMask << " & " << c.m_nActionBits);
    mask->SetMask(c.m_nMask);
    for (uint32_t bit = 0; bit < 32; ++bit) m_action->SetMaskBit(bit, (c.m_nActionBits >> bit) & 1);
    l_visits.clear();
    EXPECT_EQ(m_action->Apply(g), 0);
    EXPECT_EQ(Visits(), c.m_bVisited ? (Names{"a", "b"}) : Names{});
  }
}

TEST_F(StandardMethods, DetailVisitsTheChildNumberedByDetail) {
  Record(&XShape::c_class);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b"), c = Shape("c");
  ZymPtr<XDetail> detail = Make<XDetail>("detail");
  ZymPtr<XGroup> g = Group("g", detail, {a, b, c});
  struct Case {
    float m_fDetail;
    const char* m_pVisited;
  };
  const Case cases[] = {{0.0f, "a"},  {0.99f, "a"},  {1.0f, "b"},  {1.5f, "b"}, {2.0f, "c"},     {7.9f, "c"},
                        {-0.5f, "a"}, {-1e30f, "a"}, {1e30f, "c"}, {NAN, "a"},  {INFINITY, "c"}, {-INFINITY, "a"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.m_fDetail);
    detail->SetDetail(k.m_fDetail);
    l_visits.clear();
    EXPECT_EQ(m_action->Apply(g), 0);
    EXPECT_EQ(Visits(), Names{k.m_pVisited});
  }
  // The child's result is passed up.
  detail->SetDetail(1.0f);
  l_results[b.Get()] = -4;
  EXPECT_EQ(m_action->Apply(g), -4);
  // No children: nothing.
  ZymPtr<XGroup> empty = Group("empty", detail, {});
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(empty), 0);
  EXPECT_TRUE(l_visits.empty());
  // A detail switch without a method of its own is a detail for the base
  // action: it goes by the stored Detail, whatever the distance.
  ZymPtr<XDetailSwitch> sw = Make<XDetailSwitch>("switch");
  sw->SetDetail(2.0f);
  sw->GetRange().Edit(1)[0] = 1.0f;
  ZymPtr<XGroup> g2 = Group("g2", sw, {a, b, c});
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(g2), 0);
  EXPECT_EQ(Visits(), Names{"c"});
}

TEST_F(StandardMethods, DetailSwitchPicksTheChildByEyeDepth) {
  Record(&XShape::c_class);
  Bind(&XDetailSwitch::c_class, &DetailSwitchMethod);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b"), c = Shape("c");
  ZymPtr<XDetailSwitch> sw = Make<XDetailSwitch>("switch");
  ZymPtr<XGroup> g = Group("g", sw, {a, b, c});

  // A model-view matrix with a rotation-like 3 x 3 part and a translation:
  // the eye-space z of (x, y, z) is x*m13 + y*m23 + z*m33 + m43.
  XMatrix4 tilted = XMatrix4::Identity;
  tilted.m13 = 0.5f, tilted.m23 = -1.0f, tilted.m33 = 2.0f, tilted.m43 = -20.0f;
  // Centre (1, 2, 3): z = 0.5 - 2 + 6 - 20 = -15.5, so 15.5 in front.
  XMatrix4 pushed = XMatrix4::Identity;
  pushed.m43 = -10.0f;

  struct Case {
    const char* m_pName;
    DetailMode m_eMode;
    XVector3 m_Center;
    XMatrix4 m_Matrix;
    std::vector<float> m_Range;
    float m_fDetailBefore;
    const char* m_pVisited;  // null: nothing
    float m_fDetailAfter;
  };
  const Case cases[] = {
      {"ten in front", kDetailModeDynamic, {0, 0, -10}, XMatrix4::Identity, {5, 20}, 0.0f, "b", 1.0f},
      {"pushed by the matrix", kDetailModeDynamic, {0, 0, 0}, pushed, {5, 20}, 0.0f, "b", 1.0f},
      {"on a range boundary", kDetailModeDynamic, {0, 0, 0}, pushed, {10, 20}, 2.0f, "a", 0.0f},
      {"tilted", kDetailModeDynamic, {1, 2, 3}, tilted, {5, 15.5f, 30}, 0.0f, "b", 1.0f},
      {"near", kDetailModeDynamic, {0, 0, -1}, XMatrix4::Identity, {5, 20}, 2.0f, "a", 0.0f},
      {"beyond every range", kDetailModeDynamic, {0, 0, -10}, XMatrix4::Identity, {5}, 2.0f, nullptr, 2.0f},
      {"no range", kDetailModeDynamic, {0, 0, -10}, XMatrix4::Identity, {}, 2.0f, nullptr, 2.0f},
      {"behind the eye counts as 0", kDetailModeDynamic, {0, 0, 10}, XMatrix4::Identity, {0, 5}, 2.0f, "a", 0.0f},
      {"behind the eye, ranges below 0", kDetailModeDynamic, {0, 0, 10}, XMatrix4::Identity, {-1}, 1.0f, nullptr, 1.0f},
      {"more ranges than children",
       kDetailModeDynamic,
       {0, 0, -50},
       XMatrix4::Identity,
       {1, 2, 3, 4, 100},
       0.0f,
       "c",
       4.0f},
      {"static keeps Detail", kDetailModeStatic, {0, 0, -10}, XMatrix4::Identity, {5, 20}, 2.0f, "c", 2.0f},
      {"static without range", kDetailModeStatic, {0, 0, -10}, XMatrix4::Identity, {}, 0.0f, "a", 0.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.m_pName);
    sw->SetDetailMode(k.m_eMode);
    sw->SetCenter(k.m_Center);
    float* pRange = sw->GetRange().Edit((uint32_t)k.m_Range.size());
    for (size_t i = 0; i < k.m_Range.size(); ++i) pRange[i] = k.m_Range[i];
    sw->SetDetail(k.m_fDetailBefore);
    l_modelView = k.m_Matrix;
    l_visits.clear();
    EXPECT_EQ(m_action->Apply(g), 0);
    EXPECT_EQ(Visits(), k.m_pVisited ? Names{k.m_pVisited} : Names{});
    EXPECT_EQ(sw->GetDetail(), k.m_fDetailAfter);
  }
}

TEST_F(StandardMethods, ChildSelectorVisitsOneChildWhereAnActionBindsIt) {
  Record(&XShape::c_class);
  Bind(&XChildSelector::c_class, &ZymActionChildSelector);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b"), c = Shape("c");
  ZymPtr<XChildSelector> selector = Make<XChildSelector>("selector");
  ZymPtr<XGroup> g = Group("g", selector, {a, b, c});
  const std::pair<uint32_t, Names> cases[] = {{0, {"a"}}, {1, {"b"}}, {2, {"c"}}, {3, {}}, {5, {}}, {0xFFFFFFFF, {}}};
  for (const auto& [index, visited] : cases) {
    SCOPED_TRACE(index);
    selector->SetSelectedChild(index);
    l_visits.clear();
    EXPECT_EQ(m_action->Apply(g), 0);
    EXPECT_EQ(Visits(), visited);
  }
  selector->SetSelectedChild(2);
  l_results[c.Get()] = -3;
  EXPECT_EQ(m_action->Apply(g), -3);
}

TEST_F(StandardMethods, PlatformSelectorWalksItsChildrenOnlyWithThisSystemsBit) {
  Record(&XShape::c_class);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b");
  ZymPtr<XPlatformSelector> selector = Make<XPlatformSelector>("selector");
  selector->GetChildren().Append(a);
  selector->GetChildren().Append(b);
  const std::pair<uint32_t, bool> cases[] = {{0x1F, true},           {0x10, true},         {kPlatformAll, false},
                                             {kPlatformNone, false}, {kPlatformPC, false}, {0x11, true}};
  for (const auto& [platform, visited] : cases) {
    SCOPED_TRACE(platform);
    selector->SetPlatform((PlatformEnum)platform);
    l_visits.clear();
    EXPECT_EQ(m_action->Apply(selector), 0);
    EXPECT_EQ(Visits(), visited ? (Names{"a", "b"}) : Names{});
  }
  // A new selector carries the bit.
  l_visits.clear();
  ZymPtr<XPlatformSelector> fresh = Make<XPlatformSelector>("fresh");
  fresh->GetChildren().Append(a);
  EXPECT_EQ(m_action->Apply(fresh), 0);
  EXPECT_EQ(Visits(), Names{"a"});
}

TEST_F(StandardMethods, ContainerSelectorDispatchesTheCurrentChoice) {
  Record(&XShape::c_class);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b");
  ZymPtr<XContainerSelector> selector = Make<XContainerSelector>("selector");
  selector->GetChoices().Append(a);
  selector->GetChoices().Append(b);
  selector->SetCurrentChoice(1);
  l_results[b.Get()] = -6;
  EXPECT_EQ(m_action->Apply(selector), -6);
  EXPECT_EQ(Visits(), Names{"b"});
}

TEST_F(StandardMethods, ContainerSelectorOutOfRangeOrNullIsAnInvariantViolation) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  ZymPtr<XContainerSelector> selector = Make<XContainerSelector>("selector");
  selector->GetChoices().Append(Shape("a"));
  selector->SetCurrentChoice(1);
  EXPECT_DEATH(m_action->Apply(selector), "");
  selector->GetChoices().Edit(2);  // a null second choice
  EXPECT_DEATH(m_action->Apply(selector), "");
  EXPECT_DEATH(ZymActionDispatchChildren(m_action.Get(), nullptr), "");
}

TEST_F(StandardMethods, ShapeVisitsItsShaderThenItsGeometry) {
  for (ZymClass* c :
       {&XAttribute::c_class, &XImage::c_class, &XTextureGen::c_class, &XIndexArray::c_class, &XCoordSet::c_class,
        &XColorSet::c_class, &XNormalSet::c_class, &XTexCoord2fSet::c_class, &XWeightSet::c_class})
    Record(c);
  ZymPtr<XSimpleShader> shader = Make<XSimpleShader>("shader");
  ZymPtr<XMaterial> material = Make<XMaterial>("material");
  ZymPtr<XAlphaTest> alpha = Make<XAlphaTest>("alpha");
  shader->GetAttributes().Append(material);
  shader->GetAttributes().Append(alpha);
  ZymPtr<XTextureMap> stage0 = Make<XTextureMap>("stage0"), stage1 = Make<XTextureMap>("stage1");
  stage0->SetTexture(Make<XImage>("image0"));
  stage0->SetTextureGen(Make<XTextureMatrix>("gen0"));  // a texture map visits its image only
  stage1->SetTexture(Make<XImage>("image1"));
  shader->GetTextureStages().Append(stage0);
  shader->GetTextureStages().Append(stage1);

  ZymPtr<XIndexedTriangleSet> geometry = Make<XIndexedTriangleSet>("geometry");
  ZymPtr<XIndexSet> indices = Make<XIndexSet>("indices");
  ZymPtr<XMultiTexCoordSet> layers = Make<XMultiTexCoordSet>("layers");
  layers->GetTexCoordSets().Append(Make<XTexCoord2fSet>("uv0"));
  layers->GetTexCoordSets().Append(Make<XTexCoord2fSet>("uv1"));
  geometry->SetIndexSet(indices);
  // Set in another order than the walk's.
  geometry->SetWeightSet(Make<XWeightSet>("weights"));
  geometry->SetTexCoordSet(layers);
  geometry->SetNormalSet(Make<XNormal3fSet>("normals"));
  geometry->SetColorSet(Make<XColor4ubSet>("colours"));
  geometry->SetCoordSet(Make<XCoord3fSet>("coords"));

  ZymPtr<XShape> shape = Make<XShape>("shape");
  shape->SetShader(shader);
  shape->SetGeometry(geometry);
  EXPECT_EQ(m_action->Apply(shape), 0);
  EXPECT_EQ(Visits(),
            (Names{"material", "alpha", "image0", "indices", "coords", "colours", "normals", "uv0", "uv1", "weights"}));

  // A negative attribute stops the shader, whose result the shape ignores;
  // the geometry's result is the shape's. The vertex sets' results are
  // ignored, the index set's is not.
  l_visits.clear();
  l_results[material.Get()] = -1;
  l_results[geometry->GetCoordSet()] = -2;
  EXPECT_EQ(m_action->Apply(shape), 0);
  EXPECT_EQ(Visits(), (Names{"material", "indices", "coords", "colours", "normals", "uv0", "uv1", "weights"}));
  l_visits.clear();
  l_results[indices.Get()] = -5;
  EXPECT_EQ(m_action->Apply(shape), -5);
  EXPECT_EQ(Visits(), (Names{"material", "indices"}));
  // The shader's own result when it stops.
  EXPECT_EQ(m_action->Apply(shader), -1);

  // An indexed set without indices visits none of its vertex sets; a plain
  // geo-set visits them in the same order; a shape without geometry
  // returns 0 after its shader.
  l_visits.clear();
  l_results.clear();
  geometry->SetIndexSet(nullptr);
  EXPECT_EQ(m_action->Apply(shape), 0);
  EXPECT_EQ(Visits(), (Names{"material", "alpha", "image0"}));
  ZymPtr<XTriangleSet> plain = Make<XTriangleSet>("plain");
  plain->SetCoordSet(geometry->GetCoordSet());
  plain->SetWeightSet(geometry->GetWeightSet());
  plain->SetColorSet(geometry->GetColorSet());
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(plain), 0);
  EXPECT_EQ(Visits(), (Names{"coords", "colours", "weights"}));
  shape->SetGeometry(nullptr);
  l_visits.clear();
  l_results[alpha.Get()] = -8;
  EXPECT_EQ(m_action->Apply(shape), 0);
  EXPECT_EQ(Visits(), (Names{"material", "alpha"}));
}

TEST_F(StandardMethods, ShaderKindsVisitTheirParts) {
  for (ZymClass* c : {&XAttribute::c_class, &XImage::c_class, &XTextureGen::c_class}) Record(c);
  auto simple = [&](const char* pLabel, const char* pAttribute) {
    ZymPtr<XSimpleShader> s = Make<XSimpleShader>(pLabel);
    s->GetAttributes().Append(Make<XMaterial>(pAttribute));
    return s;
  };
  auto stage = [&](const char* pLabel, const char* pGen) {
    ZymPtr<XTextureStage> s = Make<XTextureStage>(pLabel);
    s->SetTextureGen(Make<XTextureMatrix>(pGen));
    return s;
  };
  // A multi-shader: the first shader only.
  ZymPtr<XMultiShader> multi = Make<XMultiShader>("multi");
  multi->GetShaders().Append(simple("s0", "attr0"));
  multi->GetShaders().Append(simple("s1", "attr1"));
  EXPECT_EQ(m_action->Apply(multi), 0);
  EXPECT_EQ(Visits(), Names{"attr0"});

  // A multi-texture shader: attributes, Layer1, Layer2.
  ZymPtr<XMultiTexShader> multiTex = Make<XMultiTexShader>("multiTex");
  multiTex->GetAttributes().Append(Make<XMaterial>("m0"));
  multiTex->GetAttributes().Append(Make<XAlphaTest>("m1"));
  multiTex->SetLayer2(stage("layer2", "gen2"));
  multiTex->SetLayer1(stage("layer1", "gen1"));
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(multiTex), 0);
  EXPECT_EQ(Visits(), (Names{"m0", "m1", "gen1", "gen2"}));
  l_visits.clear();
  l_results[multiTex->GetLayer1()->GetTextureGen()] = -3;
  EXPECT_EQ(m_action->Apply(multiTex), -3);
  EXPECT_EQ(Visits(), (Names{"m0", "m1", "gen1"}));

  // A multi-page font: attributes, then each page's texture stage.
  ZymPtr<XMultiTexFont> font = Make<XMultiTexFont>("font");
  font->GetAttributes().Append(Make<XMaterial>("fontAttr"));
  for (const char* pName : {"page0", "page1"}) {
    ZymPtr<XMultiTexFontPage> page = Make<XMultiTexFontPage>(pName);
    ZymPtr<XTextureMap> map = Make<XTextureMap>("map");
    map->SetTexture(Make<XImage>(pName[4] == '0' ? "pageImage0" : "pageImage1"));
    page->SetTexture(map);
    font->GetFontPages().Append(page);
  }
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(font), 0);
  EXPECT_EQ(Visits(), (Names{"fontAttr", "pageImage0", "pageImage1"}));

  // A multi-texture stage: every stage, results ignored.
  ZymPtr<XMultiTextureStage> stages = Make<XMultiTextureStage>("stages");
  stages->GetTextureStages().Append(stage("st0", "g0"));
  stages->GetTextureStages().Append(stage("st1", "g1"));
  l_results[stages->GetTextureStages()[0]->GetTextureGen()] = -1;
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(stages), 0);
  EXPECT_EQ(Visits(), (Names{"g0", "g1"}));
}

TEST_F(StandardMethods, ReferencesListsSceneFunctionsAndSkins) {
  Record(&XShape::c_class);
  ZymPtr<XShape> a = Shape("a"), b = Shape("b"), c = Shape("c");

  // An external reference stands for its resolved target.
  ZymPtr<XExternalReference> ref = Make<XExternalReference>("ref");
  EXPECT_EQ(m_action->Apply(ref), 0);
  EXPECT_TRUE(l_visits.empty());
  ref->SetResolvedTarget(a);
  l_results[a.Get()] = -4;
  EXPECT_EQ(m_action->Apply(ref), -4);
  EXPECT_EQ(Visits(), Names{"a"});

  // A display list: its entries in order, stopping at a negative result;
  // scene functions are called with the action and themselves, and their
  // result is dropped.
  ZymPtr<XSceneFunc> func = Make<XSceneFunc>("func");
  func->SetFunction(&SceneFunction);
  ZymPtr<XSceneFunc> empty = Make<XSceneFunc>("empty");  // no function: nothing happens
  ZymPtr<XDisplayList> list = Make<XDisplayList>("list");
  void** ppEntries = list->GetChildren().Edit(5);
  ppEntries[0] = static_cast<XContainer*>(func.Get());
  ppEntries[1] = static_cast<XContainer*>(empty.Get());
  ppEntries[2] = static_cast<XContainer*>(b.Get());
  ppEntries[3] = static_cast<XContainer*>(a.Get());
  ppEntries[4] = static_cast<XContainer*>(c.Get());
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(list), -4);
  EXPECT_EQ(Visits(), (Names{"func", "b", "a"}));
  EXPECT_EQ(l_pSceneFuncAction, static_cast<XActionBase*>(m_action.Get()));
  EXPECT_EQ(l_pSceneFuncSelf, func.Get());
  l_results.clear();
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(list), 0);
  EXPECT_EQ(Visits(), (Names{"func", "b", "a", "c"}));

  // A skin: its skeleton, then its children; a negative skeleton result
  // stops it.
  ZymPtr<XBone> bone = Make<XBone>("bone");
  bone->GetChildren().Append(c);
  ZymPtr<XSkin> skin = Make<XSkin>("skin");
  skin->GetChildren().Append(a);
  skin->GetChildren().Append(b);
  skin->SetSkeleton(bone);
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(skin), 0);
  EXPECT_EQ(Visits(), (Names{"c", "a", "b"}));
  l_results[c.Get()] = -1;
  l_visits.clear();
  EXPECT_EQ(m_action->Apply(skin), -1);
  EXPECT_EQ(Visits(), (Names{"c"}));
}

constexpr float kQuarterTurn = 1.57079633f;

// The matrix of a transform maps row vectors: p' = p * M.
XVector3 Map(const XMatrix43& m, const XVector3& p) {
  XVector3 r;
  r.Transform(p, m);
  return r;
}

TEST_F(StandardMethods, TransformsRebuildTheirMatrixOnceChangedThenWalkTheGroup) {
  Record(&XShape::c_class);
  ZymPtr<XShape> a = Shape("a");
  ZymPtr<XTransform> t = Make<XTransform>("t");
  t->SetRotate({0.0f, kQuarterTurn, 0.0f});
  t->SetRotateOrder(kRotateOrderXYZ);
  t->SetTranslate({1.0f, 2.0f, 3.0f});
  ZymPtr<XGroup> g = Group("g", t, {a});
  ASSERT_TRUE(sgcore::IsChanged(t));
  EXPECT_EQ(m_action->Apply(g), 0);
  EXPECT_EQ(Visits(), Names{"a"});
  EXPECT_FALSE(sgcore::IsChanged(t));
  // A quarter turn about y takes x to -z.
  XVector3 x = Map(t->GetMatrix(), {1, 0, 0});
  EXPECT_NEAR(x.x, 1.0f, 1e-3f);
  EXPECT_NEAR(x.y, 2.0f, 1e-3f);
  EXPECT_NEAR(x.z, 2.0f, 1e-3f);
  XVector3 z = Map(t->GetMatrix(), {0, 0, 1});
  EXPECT_NEAR(z.x, 2.0f, 1e-3f);
  EXPECT_NEAR(z.y, 2.0f, 1e-3f);
  EXPECT_NEAR(z.z, 3.0f, 1e-3f);

  // While the changed bit is clear the matrix is left as it is.
  XMatrix43 fixed = XMatrix43::Identity;
  fixed.m41 = 42.0f;
  t->SetMatrix(fixed);
  EXPECT_EQ(m_action->Apply(g), 0);
  EXPECT_EQ(t->GetMatrix().m41, 42.0f);
  EXPECT_EQ(t->GetMatrix().m11, 1.0f);

  // Each transform kind is rebuilt by its own rule during the walk: the
  // walked matrix equals the one ZymUpdateTransform builds for a twin.
  ZymPtr<XPivotTransform> pivot = Make<XPivotTransform>("pivot"), pivotTwin = Make<XPivotTransform>("twin");
  ZymPtr<XJointTransform> joint = Make<XJointTransform>("joint"), jointTwin = Make<XJointTransform>("twin");
  ZymPtr<XViewPlaneAlignTransform> plane = Make<XViewPlaneAlignTransform>("plane"),
                                   planeTwin = Make<XViewPlaneAlignTransform>("twin");
  XTransform* pairs[][2] = {{pivot, pivotTwin}, {joint, jointTwin}, {plane, planeTwin}};
  for (auto& pair : pairs) {
    for (XTransform* p : pair) {
      p->SetRotate({0.3f, -1.2f, 2.0f});
      p->SetScale({2.0f, 0.5f, 3.0f});
      p->SetTranslate({-4.0f, 5.0f, 6.0f});
      p->SetRotateOrder(kRotateOrderZXY);
    }
    pivot->SetRotatePivot({1.0f, 2.0f, 3.0f});
    pivotTwin->SetRotatePivot({1.0f, 2.0f, 3.0f});
    joint->SetJointOrientation({0.5f, 0.0f, -0.5f});
    jointTwin->SetJointOrientation({0.5f, 0.0f, -0.5f});
    joint->SetRotateAxis({0.0f, 0.25f, 0.0f});
    jointTwin->SetRotateAxis({0.0f, 0.25f, 0.0f});
    ZymUpdateTransform(pair[1]);
    l_visits.clear();
    EXPECT_EQ(m_action->Apply(Group("g", pair[0], {a})), 0);
    EXPECT_EQ(Visits(), Names{"a"});
    EXPECT_FALSE(sgcore::IsChanged(pair[0]));
    EXPECT_EQ(std::memcmp(&pair[0]->GetMatrix(), &pair[1]->GetMatrix(), sizeof(XMatrix43)), 0)
        << pair[0]->GetClass()->GetName();
  }
}

// The rotation of the angles applied about x, y and z one after the other
// in the order's sequence (right-handed, double precision), for checking
// the walked matrices against.
XVector3 RotateInOrder(XVector3 p, const XVector3& angles, const char* pAxes) {
  double v[3] = {p.x, p.y, p.z};
  for (const char* q = pAxes; *q; ++q) {
    int axis = *q - 'x';
    double a = axis == 0 ? angles.x : axis == 1 ? angles.y : angles.z;
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    double vi = v[i] * std::cos(a) - v[j] * std::sin(a);
    double vj = v[i] * std::sin(a) + v[j] * std::cos(a);
    v[i] = vi, v[j] = vj;
  }
  return {(float)v[0], (float)v[1], (float)v[2]};
}

TEST_F(StandardMethods, WalkedTransformsFollowEveryRotationOrder) {
  const char* const kAxes[] = {"xyz", "yzx", "zxy", "xzy", "yxz", "zyx"};
  const XVector3 angles = {0.4f, -0.9f, 1.3f};
  const XVector3 scale = {1.5f, -2.0f, 0.75f};
  const XVector3 translate = {10.0f, -20.0f, 5.0f};
  const XVector3 points[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, -2.5f, 4.0f}};
  for (uint32_t order = 0; order < 6; ++order) {
    SCOPED_TRACE(kAxes[order]);
    ZymPtr<XTransform> t = Make<XTransform>("t");
    t->SetRotate(angles);
    t->SetScale(scale);
    t->SetTranslate(translate);
    t->SetRotateOrder((RotateOrder)order);
    EXPECT_EQ(m_action->Apply(Group("g", t, {})), 0);
    for (const XVector3& p : points) {
      // Scaled, rotated, then translated.
      XVector3 e = RotateInOrder({p.x * scale.x, p.y * scale.y, p.z * scale.z}, angles, kAxes[order]);
      XVector3 got = Map(t->GetMatrix(), p);
      // The fast sine and cosine are good to about 10^-3; a wrong order
      // is off by whole units.
      EXPECT_NEAR(got.x, e.x + translate.x, 2e-2f);
      EXPECT_NEAR(got.y, e.y + translate.y, 2e-2f);
      EXPECT_NEAR(got.z, e.z + translate.z, 2e-2f);
    }
  }
}

TEST_F(StandardMethods, TexturePlacementRebuildsOnlyWhenChanged) {
  ZymPtr<XTexturePlacement2D> placement = Make<XTexturePlacement2D>("placement");
  placement->SetRepeatUV({2.0f, 4.0f});
  placement->SetOffset({0.25f, 0.0f});
  placement->SetRotateUV(0.0f);
  ASSERT_TRUE(sgcore::IsChanged(placement));
  EXPECT_EQ(ZymActionTexturePlacement2D(m_action.Get(), placement), 0);
  EXPECT_FALSE(sgcore::IsChanged(placement));
  // Without rotation: u' = ((u * 2 + 0.25) - 0.5) + 0.5, v' = v * 4; z is
  // flattened.
  const XMatrix4& m = placement->GetMatrix();
  EXPECT_FLOAT_EQ(m.m11, 2.0f);
  EXPECT_FLOAT_EQ(m.m22, 4.0f);
  EXPECT_FLOAT_EQ(m.m33, 0.0f);
  EXPECT_FLOAT_EQ(m.m41, 0.25f);
  EXPECT_FLOAT_EQ(m.m42, 0.0f);

  // Unchanged: 1, and the matrix stays.
  XMatrix4 before = placement->GetMatrix();
  XMatrix4 marked = before;
  marked.m44 = 7.0f;
  placement->SetMatrix(&marked);
  sgcore::ClearChanged(placement);
  EXPECT_EQ(ZymActionTexturePlacement2D(m_action.Get(), placement), 1);
  EXPECT_EQ(placement->GetMatrix().m44, 7.0f);
}

}  // namespace
