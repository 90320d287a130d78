#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/ZymLogging.h"
#include "XS/XConstColorSet.h"
#include "XS/XSearchAction.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"
#include "XS/XTriangleSet.h"
#include "XSAnim/XAnimInstance.h"
#include "XSAnim/XSAnimUnit.h"

// A search action that records the names it is asked to find and lets a
// real search action find them.
ZYM_DECLARE_CLASS(RecordingSearch);
class RecordingSearch : public IXSearchAction, public ZymObjectBase {
  ZYM_CLASS(RecordingSearch);

 public:
  RecordingSearch() : m_pInner(ZymInternalCreateInstance(CLSID_XSearchAction)) {}
  int32_t Apply(XContainer* p) override { return m_pInner->Apply(p); }
  int32_t Start(XContainer* p) override { return m_pInner->Start(p); }
  int32_t Finish(XContainer* p) override { return m_pInner->Finish(p); }
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override { return m_pInner->SetMaskBit(bit, bOn); }
  bool GetMaskBit(uint32_t bit) override { return m_pInner->GetMaskBit(bit); }
  IXActionDispatchTable* GetDispatchTable() override { return m_pInner->GetDispatchTable(); }
  ZRESULT SetName(const char* pName) override {
    m_names.push_back(pName);
    return m_pInner->SetName(pName);
  }
  XNode* GetNode() override { return m_pInner->GetNode(); }
  XNode** GetNodePath(unsigned int& count) override { return m_pInner->GetNodePath(count); }
  ZRESULT GetNodePathName(XString& name) override { return m_pInner->GetNodePathName(name); }

  std::vector<std::string> m_names;

 private:
  ZymIfPtr<IXSearchAction, &IID_IXSearchAction> m_pInner;
};
ZYM_DEFINE_CLASS(RecordingSearch, RecordingSearch, XSAnim, kCategory_Object, 0x3C1F7A52, 0x90D4, 0x4B6E, 0xA217,
                 0x5E08C4B9D3F1);
ZYM_INTERFACE_MAP(RecordingSearch, ZYM_INTERFACE(IXSearchAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

namespace {

constexpr float kUnset = -777.0f;

// root
//   arm (group, core: a transform)
//     hand
//   body (shape: a triangle set with a constant colour set)
//   leg
class AnimInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    InitAllClasses();
    m_pRoot = MakeGroup("root");
    m_pArm = MakeGroup("arm", m_pRoot.Get());
    m_pHand = MakeGroup("hand", m_pArm.Get());
    m_pLeg = MakeGroup("leg", m_pRoot.Get());
    m_pTransform = ZymCreate<XTransform>();
    m_pArm->SetCore(m_pTransform.Get());
    m_pBody = ZymCreate<XShape>();
    m_pBody->SetName("body");
    m_pRoot->GetChildren().Append(m_pBody.Get());
    m_pColors = ZymCreate<XConstColorSet>();
    ZymPtr<XTriangleSet> pTriangles(ZymCreate<XTriangleSet>());
    pTriangles->SetColorSet(m_pColors.Get());
    m_pBody->SetGeometry(pTriangles.Get());
    m_nBounds = FieldId(m_pLeg.Get(), "Bounds");
    for (XGroup* p : {m_pRoot.Get(), m_pArm.Get(), m_pHand.Get(), m_pLeg.Get()}) SetBounds(p, kUnset);
  }

  static void SetBounds(XNode* p, float v) {
    XBoundSphere b;
    b.x = b.y = b.z = b.Radius = v;
    p->SetBounds(b);
  }

  ZymPtr<XAnimInstance> Make(const ZymPtr<XAnimClipLibrary>& pLibrary) {
    ZymPtr<XAnimInstance> p(ZymCreate<XAnimInstance>());
    EXPECT_EQ(ZYM_OK, p->Initialize(pLibrary.Get()));
    return p;
  }

  ZymPtr<XGroup> m_pRoot, m_pArm, m_pHand, m_pLeg;
  ZymPtr<XTransform> m_pTransform;
  ZymPtr<XShape> m_pBody;
  ZymPtr<XConstColorSet> m_pColors;
  uint8_t m_nBounds = 0;
};

TEST_F(AnimInstanceTest, BlendsClipsPerAttribute) {
  // Two clips on leg's Bounds.x: p(t) rises 2 -> 10 over 2 s, q(t) falls
  // 6 -> -2 over 2 s. Each case gives the attribute flags, the clip weights
  // and the value expected from p and q at the time.
  struct Case {
    uint16_t flags;
    float wp, wq, time;
    float expected;
  };
  const float t = 0.75f;
  const float p = LineValue(2, 10, 2, t), q = LineValue(6, -2, 2, t);
  const Case cases[] = {
      {0x00, 0.25f, 0.75f, t, 0.25f * p + 0.75f * q},
      {0x00, 0.5f, 0.0f, t, 0.5f * p},
      {0x08, 0.5f, 0.0f, t, p},
      {0x08, 0.25f, 0.25f, t, (0.25f * p + 0.25f * q) / 0.5f},
      {0x10, 1.0f, 1.0f, t, std::max(p, q)},
      {0x10, 1.0f, 0.0f, 2.0f, 10.0f},
  };
  ASSERT_NE(p, q);
  for (const Case& c : cases) {
    ZymPtr<XAnimClipLibrary> pLibrary =
        MakeLibrary({{"leg", m_nBounds, 0, c.flags}},
                    {{"p", 2.0f, {LineChannel(0, 2, 10, 2)}}, {"q", 2.0f, {LineChannel(0, 6, -2, 2)}}});
    ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
    ASSERT_EQ(ZYM_OK, pInstance->Attach(m_pRoot.Get()));
    pInstance->SetClipWeight(0, c.wp);
    pInstance->SetClipWeight(1, c.wq);
    pInstance->SetTime(c.time);
    ASSERT_EQ(ZYM_OK, pInstance->Evaluate());
    EXPECT_NEAR(m_pLeg->GetBounds().x, c.expected, 1e-4) << c.flags << " " << c.wp << " " << c.wq;
    EXPECT_EQ(m_pLeg->GetBounds().y, kUnset);
  }
}

TEST_F(AnimInstanceTest, MaximumNeverFallsBelowZero) {
  // Flag 0x10: clips giving 3 and 5 write 5; a single clip giving -2
  // writes 0 (the first clip's base).
  ZymPtr<XAnimClipLibrary> pLibrary =
      MakeLibrary({{"leg", m_nBounds, 1, 0x10}}, {{"three", 1.0f, {LineChannel(0, 3, 3, 1)}},
                                                  {"five", 1.0f, {LineChannel(0, 5, 5, 1)}},
                                                  {"minus", 1.0f, {LineChannel(0, -2, -2, 1)}}});
  ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
  ASSERT_EQ(ZYM_OK, pInstance->Attach(m_pRoot.Get()));
  pInstance->SetClipWeight(0, 1.0f);
  pInstance->SetClipWeight(1, 1.0f);
  pInstance->Evaluate();
  EXPECT_EQ(m_pLeg->GetBounds().y, 5.0f);
  pInstance->SetClipWeight(0, 0.0f);
  pInstance->SetClipWeight(1, 0.0f);
  pInstance->SetClipWeight(2, 1.0f);
  pInstance->Evaluate();
  EXPECT_EQ(m_pLeg->GetBounds().y, 0.0f);
}

TEST_F(AnimInstanceTest, OnlyWeightedClipsWriteTheirAttributes) {
  // Clip 0 animates x, clip 1 animates y; z belongs to no clip.
  ZymPtr<XAnimClipLibrary> pLibrary =
      MakeLibrary({{"leg", m_nBounds, 0, 0x08}, {"leg", m_nBounds, 1, 0x08}, {"leg", m_nBounds, 2, 0x08}},
                  {{"x", 1.0f, {LineChannel(0, 4, 4, 1)}}, {"y", 1.0f, {LineChannel(1, 8, 8, 1)}}});
  ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
  ASSERT_EQ(ZYM_OK, pInstance->Attach(m_pRoot.Get()));
  pInstance->SetClipWeight(0, 1.0f);
  pInstance->Evaluate();
  EXPECT_EQ(m_pLeg->GetBounds().x, 4.0f);
  EXPECT_EQ(m_pLeg->GetBounds().y, kUnset);
  // From 0 to 0.3: clip 1 starts writing at the next Evaluate.
  pInstance->SetClipWeight(1, 0.3f);
  pInstance->Evaluate();
  EXPECT_EQ(m_pLeg->GetBounds().x, 4.0f);
  EXPECT_NEAR(m_pLeg->GetBounds().y, 8.0f, 1e-5);
  EXPECT_EQ(m_pLeg->GetBounds().z, kUnset);
  EXPECT_EQ(m_pLeg->GetBounds().Radius, kUnset);
  // Back to 0: its attribute keeps the last value written.
  pInstance->SetClipWeight(1, 0.0f);
  SetBounds(m_pLeg.Get(), kUnset);
  pInstance->Evaluate();
  EXPECT_EQ(m_pLeg->GetBounds().x, 4.0f);
  EXPECT_EQ(m_pLeg->GetBounds().y, kUnset);
}

TEST_F(AnimInstanceTest, WritesComponentsOfOneFieldTogether) {
  // x, y and z of one field, then x of another node between two runs of
  // the same field: each run is one write of its components.
  ZymPtr<XAnimClipLibrary> pLibrary =
      MakeLibrary({{"leg", m_nBounds, 0, 0},
                   {"leg", m_nBounds, 1, 0},
                   {"leg", m_nBounds, 2, 0},
                   {"hand", m_nBounds, 3, 0},
                   {"leg", m_nBounds, 3, 0}},
                  {{"all",
                    1.0f,
                    {LineChannel(0, 1, 1, 1), LineChannel(1, 2, 2, 1), LineChannel(2, 3, 3, 1), LineChannel(3, 4, 4, 1),
                     LineChannel(4, 5, 5, 1)}}});
  ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
  ASSERT_EQ(ZYM_OK, pInstance->Attach(m_pRoot.Get()));
  pInstance->SetClipWeight(0, 1.0f);
  pInstance->Evaluate();
  const XBoundSphere& leg = m_pLeg->GetBounds();
  EXPECT_EQ(leg.x, 1.0f);
  EXPECT_EQ(leg.y, 2.0f);
  EXPECT_EQ(leg.z, 3.0f);
  EXPECT_EQ(leg.Radius, 5.0f);
  EXPECT_EQ(m_pHand->GetBounds().Radius, 4.0f);
  EXPECT_EQ(m_pHand->GetBounds().x, kUnset);
}

TEST_F(AnimInstanceTest, AttachFindsTargetsByPathAndFlags) {
  uint8_t translate = FieldId(m_pTransform.Get(), "Translate");
  uint8_t color = FieldId(m_pColors.Get(), "Color");
  ZymPtr<XAnimClipLibrary> pLibrary = MakeLibrary(
      {{"arm", translate, 1, 0x01},
       {"arm|hand", m_nBounds, 0, 0},
       {"arm|hand", m_nBounds, 1, 0},
       {"body", color, 2, 0x02},
       {"leg", m_nBounds, 0, 0}},
      {{"c",
        1.0f,
        {LineChannel(0, 7, 7, 1), LineChannel(1, 8, 8, 1), LineChannel(3, 0.5f, 0.5f, 1), LineChannel(4, 9, 9, 1)}}});
  ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
  ZymPtr<RecordingSearch> pSearch(ZymCreate<RecordingSearch>());
  pInstance->SetSearchAction(pSearch.Get());
  m_pTransform->SetContainerFlags(0x01);
  ASSERT_EQ(ZYM_OK, pInstance->Attach(m_pRoot.Get()));
  // One search for a plain path, two for a path with '|', none for a path
  // equal to the one before.
  const std::vector<std::string> searched = {"arm", "arm", "arm|hand", "body", "leg"};
  EXPECT_EQ(pSearch->m_names, searched);
  EXPECT_EQ(pInstance->GetRoot(), m_pRoot.Get());
  EXPECT_EQ(pInstance->GetAttributeContainer(0), m_pTransform.Get());
  EXPECT_EQ(pInstance->GetAttributeContainer(1), m_pHand.Get());
  EXPECT_EQ(pInstance->GetAttributeContainer(3), m_pColors.Get());
  EXPECT_EQ(pInstance->GetAttributeContainer(4), m_pLeg.Get());
  // Targets are marked animated and lose their constant mark.
  EXPECT_EQ(m_pTransform->GetContainerFlags() & 0x09, 0x08);
  EXPECT_EQ(pInstance->GetAttributeEntries()[0].m_nFlags, 0x01);

  pInstance->SetClipWeight(0, 1.0f);
  ASSERT_EQ(ZYM_OK, pInstance->Evaluate());
  EXPECT_EQ(m_pTransform->GetTranslate().y, 7.0f);
  EXPECT_EQ(m_pHand->GetBounds().x, 8.0f);
  EXPECT_EQ(m_pHand->GetBounds().y, kUnset);
  EXPECT_EQ(m_pColors->GetColor().b, 0.5f);
  EXPECT_EQ(m_pLeg->GetBounds().x, 9.0f);
}

TEST_F(AnimInstanceTest, AttachRefusesWhatDoesNotFit) {
  uint8_t children = FieldId(m_pRoot.Get(), "Children");
  uint8_t name = FieldId(m_pRoot.Get(), "Name");
  uint8_t boundMode = FieldId(m_pRoot.Get(), "BoundMode");
  uint8_t translate = FieldId(m_pTransform.Get(), "Translate");
  const std::vector<TestAttribute> bad[] = {
      {{"nobody", m_nBounds, 0, 0}},                        // no such node
      {{"leg|hand", m_nBounds, 0, 0}},                      // hand is not under leg
      {{"leg", m_nBounds, 0, 0}, {"arm", children, 0, 0}},  // an array field
      {{"leg", name, 0, 0}},                                // a string has no float components
      {{"leg", boundMode, 1, 0}},                           // a single value has one component
      {{"leg", m_nBounds, 4, 0}},                           // a bounding sphere has four
      {{"leg", 200, 0, 0}},                                 // no such field
      {{"leg", translate, 0, 0x01}},                        // leg has no core
      {{"body", translate, 0, 0x01}},                       // body is no group
      {{"leg", m_nBounds, 0, 0x02}},                        // leg is no shape
      {{"body", m_nBounds, 0, 0x04}},                       // body's shader is missing
  };
  ZymSetDebugOutEnableMask(0);
  for (size_t i = 0; i < sizeof(bad) / sizeof(bad[0]); ++i) {
    ZymPtr<XAnimClipLibrary> pLibrary = MakeLibrary(bad[i], {{"c", 1.0f, {LineChannel(0, 1, 1, 1)}}});
    ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
    EXPECT_EQ(ZYM_E_FAIL, pInstance->Attach(m_pRoot.Get())) << i;
    pInstance->SetClipWeight(0, 1.0f);
    // Nothing is bound: evaluating fails and writes nothing.
    EXPECT_EQ(ZYM_E_FAIL, pInstance->Evaluate()) << i;
    EXPECT_EQ(nullptr, pInstance->GetRoot()) << i;
  }
  EXPECT_EQ(m_pLeg->GetBounds().x, kUnset);

  ZymPtr<XAnimInstance> pEmpty(ZymCreate<XAnimInstance>());
  EXPECT_EQ(ZYM_E_FAIL, pEmpty->Attach(m_pRoot.Get()));
  EXPECT_EQ(ZYM_E_FAIL, pEmpty->AttachToNode(m_pRoot.Get()));
  EXPECT_EQ(ZYM_E_FAIL, pEmpty->Evaluate());
}

TEST_F(AnimInstanceTest, AttachToNodeTargetsTheNodeItself) {
  uint8_t translate = FieldId(m_pTransform.Get(), "Translate");
  // Paths are ignored; flag 0x01 still takes the core.
  ZymPtr<XAnimClipLibrary> pLibrary = MakeLibrary({{"whatever", m_nBounds, 2, 0x18}, {"", translate, 0, 0x01}},
                                                  {{"c", 1.0f, {LineChannel(0, 3, 3, 1), LineChannel(1, 6, 6, 1)}}});
  ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
  m_pArm->SetContainerFlags(0x01);
  ASSERT_EQ(ZYM_OK, pInstance->AttachToNode(m_pArm.Get()));
  EXPECT_EQ(pInstance->GetRoot(), m_pArm.Get());
  EXPECT_EQ(pInstance->GetAttributeContainer(0), m_pArm.Get());
  EXPECT_EQ(pInstance->GetAttributeContainer(1), m_pTransform.Get());
  // The entries carry no flags and the targets' marks are left alone.
  EXPECT_EQ(pInstance->GetAttributeEntries()[0].m_nFlags, 0);
  EXPECT_EQ(m_pArm->GetContainerFlags() & 0x09, 0x01);
  // Without flag 0x08 at weight 0.5 the weighted value is written.
  pInstance->SetClipWeight(0, 0.5f);
  pInstance->Evaluate();
  EXPECT_EQ(m_pArm->GetBounds().z, 1.5f);
  EXPECT_EQ(m_pTransform->GetTranslate().x, 3.0f);
}

TEST_F(AnimInstanceTest, EvaluateAtEndWritesTheLastKeys) {
  ZymPtr<XAnimClipLibrary> pLibrary =
      MakeLibrary({{"leg", m_nBounds, 0, 0}, {"leg", m_nBounds, 1, 0}},
                  {{"a", 2.0f, {LineChannel(0, 1, 6, 2)}}, {"b", 1.0f, {LineChannel(1, 2, 4, 1)}}});
  ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
  EXPECT_EQ(ZYM_E_FAIL, pInstance->EvaluateAtEnd(0));
  ASSERT_EQ(ZYM_OK, pInstance->Attach(m_pRoot.Get()));
  pInstance->SetClipWeight(0, 0.25f);
  pInstance->SetTime(0.0f);
  ASSERT_EQ(ZYM_OK, pInstance->EvaluateAtEnd(0));
  EXPECT_EQ(m_pLeg->GetBounds().x, 6.0f);
  EXPECT_EQ(m_pLeg->GetBounds().y, kUnset);
  EXPECT_EQ(pInstance->GetClipState(0).m_fWeight, 0.25f);
  // A clip of weight 0 writes its end pose too, and stays at weight 0.
  ASSERT_EQ(ZYM_OK, pInstance->EvaluateAtEnd(1));
  EXPECT_EQ(m_pLeg->GetBounds().y, 4.0f);
  EXPECT_EQ(pInstance->GetClipState(1).m_fWeight, 0.0f);
  // The next Evaluate again writes only the weighted clip's attribute.
  SetBounds(m_pLeg.Get(), kUnset);
  pInstance->Evaluate();
  EXPECT_EQ(m_pLeg->GetBounds().x, 0.25f * 1.0f);
  EXPECT_EQ(m_pLeg->GetBounds().y, kUnset);
}

TEST_F(AnimInstanceTest, ClipTimesFollowOffsetAndScale) {
  ZymPtr<XAnimClipLibrary> pLibrary =
      MakeLibrary({{"leg", m_nBounds, 0, 0x08}}, {{"a", 4.0f, {LineChannel(0, 0, 8, 4)}}});
  ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
  ASSERT_EQ(ZYM_OK, pInstance->Attach(m_pRoot.Get()));
  pInstance->SetClipWeight(0, 1.0f);
  pInstance->SetClipOffsetScale(0, -1.0f, 0.5f);
  pInstance->SetTime(5.0f);
  EXPECT_EQ(pInstance->GetTime(), 5.0f);
  pInstance->Evaluate();
  // Local time 5 * 0.5 - 1 = 1.5.
  EXPECT_NEAR(m_pLeg->GetBounds().x, LineValue(0, 8, 4, 1.5f), 1e-4);
}

TEST_F(AnimInstanceTest, AttachToNodeWithoutNodeIsATrap) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ZymPtr<XAnimClipLibrary> pLibrary = MakeLibrary({{"leg", m_nBounds, 0, 0}}, {});
  ZymPtr<XAnimInstance> pInstance = Make(pLibrary);
  EXPECT_DEATH(pInstance->AttachToNode(nullptr), "");
  EXPECT_DEATH(pInstance->SetClipWeight(0, 1.0f), "");
}

}  // namespace
