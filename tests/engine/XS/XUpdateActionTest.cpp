// The update action: transform cores rebuild their matrices, nothing else
// is touched or walked.
#include <gtest/gtest.h>

#include "GraphActionTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XS/XMatrix.h"
#include "XS/XPivotTransform.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"
#include "XS/XUpdateAction.h"

using namespace gatest;

namespace {

class UpdateActionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartActionEngine(); }
  void SetUp() override {
    m_pUpdate = CreateByClass<IXUpdateAction, &IID_IXUpdateAction>(CLSID_XUpdateAction);
    ASSERT_NE(m_pUpdate.Get(), nullptr);
  }
  ZymIfPtr<IXUpdateAction, &IID_IXUpdateAction> m_pUpdate;
};

TEST_F(UpdateActionTest, RebuildsAChangedTransform) {
  ZymPtr<XTransform> t = New<XTransform>();
  t->SetTranslate({1.0f, 2.0f, 3.0f});
  t->SetScale({2.0f, 3.0f, 4.0f});
  ASSERT_TRUE(sgcore::IsChanged(t.Get()));
  EXPECT_EQ(m_pUpdate->Apply(t.Get()), 0);
  EXPECT_FALSE(sgcore::IsChanged(t.Get()));
  const XMatrix43& m = t->GetMatrix();
  // No rotation: the diagonal is the scale, the last row the translation.
  EXPECT_EQ(m.m11, 2.0f);
  EXPECT_EQ(m.m22, 3.0f);
  EXPECT_EQ(m.m33, 4.0f);
  EXPECT_EQ(m.m12, 0.0f);
  EXPECT_EQ(m.m41, 1.0f);
  EXPECT_EQ(m.m42, 2.0f);
  EXPECT_EQ(m.m43, 3.0f);

  // A clear changed bit keeps a matrix set directly.
  XMatrix43 direct = XMatrix43::Identity;
  direct.m41 = 9.0f;
  t->SetMatrix(direct);
  EXPECT_EQ(m_pUpdate->Apply(t.Get()), 0);
  EXPECT_EQ(t->GetMatrix().m41, 9.0f);

  // Derived transforms keep their own rule.
  ZymPtr<XPivotTransform> pivot = New<XPivotTransform>();
  pivot->SetTranslate({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(m_pUpdate->Apply(pivot.Get()), 0);
  EXPECT_FALSE(sgcore::IsChanged(pivot.Get()));
  EXPECT_EQ(pivot->GetMatrix().m41, 5.0f);
}

TEST_F(UpdateActionTest, LeavesEverythingButTheTransformAlone) {
  // A group with a transform core and a child group with another: applied
  // to the group, neither transform is rebuilt.
  ZymPtr<XGroup> group = New<XGroup>();
  ZymPtr<XTransform> outer = New<XTransform>();
  outer->SetTranslate({1.0f, 0.0f, 0.0f});
  group->SetCore(outer);
  ZymPtr<XGroup> child = New<XGroup>();
  ZymPtr<XTransform> inner = New<XTransform>();
  inner->SetTranslate({0.0f, 1.0f, 0.0f});
  child->SetCore(inner);
  group->GetChildren().Append(child);
  group->GetChildren().Append(New<XShape>());
  EXPECT_EQ(m_pUpdate->Apply(group.Get()), 0);
  EXPECT_TRUE(sgcore::IsChanged(outer.Get()));
  EXPECT_TRUE(sgcore::IsChanged(inner.Get()));
  EXPECT_EQ(outer->GetMatrix().m41, 0.0f);
  EXPECT_EQ(inner->GetMatrix().m42, 0.0f);

  // Applied to the outer transform, only that one is rebuilt: the walk
  // does not go on to the group's children.
  EXPECT_EQ(m_pUpdate->Apply(outer.Get()), 0);
  EXPECT_EQ(outer->GetMatrix().m41, 1.0f);
  EXPECT_TRUE(sgcore::IsChanged(inner.Get()));

  // A plain matrix core is left as it is.
  ZymPtr<XMatrix> plain = New<XMatrix>();
  XMatrix43 m = XMatrix43::Identity;
  m.m43 = 7.0f;
  plain->SetMatrix(m);
  EXPECT_EQ(m_pUpdate->Apply(plain.Get()), 0);
  EXPECT_EQ(plain->GetMatrix().m43, 7.0f);
}

}  // namespace
