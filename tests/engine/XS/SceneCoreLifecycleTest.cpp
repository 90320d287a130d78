// Lifecycle of the scene-graph core classes: references held by reference
// and array fields, destruction of whole graphs, the changed bit kept by
// the transform setters (and left alone by the others), and the
// quaternion-changed flag.
#include <functional>
#include <gtest/gtest.h>

#include "SceneCoreTestSupport.h"
#include "XCtr/XSFDescriptor.h"
#include "XS/XBinSelector.h"
#include "XS/XBone.h"
#include "XS/XContainerSelector.h"
#include "XS/XDetailSwitch.h"
#include "XS/XJointTransform.h"
#include "XS/XPivotTransform.h"
#include "XS/XPlatformSelector.h"
#include "XS/XQuatTransform.h"
#include "XS/XSceneFunc.h"
#include "XS/XSkeleton.h"
#include "XS/XSkin.h"
#include "XS/XSkinShape.h"
#include "XS/XSwitch.h"

namespace {

using namespace sgcore;

class SceneCoreLifecycle : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine(); }
};

// Setting a reference field to what it holds keeps the object alive (the
// new reference comes before the old one goes); null releases it.
TEST_F(SceneCoreLifecycle, ReferenceFieldsHoldOneReference) {
  ZymPtr<XGroup> group(ZymCreate<XGroup>());
  XCore* pCore = ZymCreate<XSwitch>();
  const uint32_t live = XSwitch::c_class.GetLiveCount();
  group->SetCore(pCore);
  EXPECT_EQ(pCore->GetRefCount(), 1u);
  group->SetCore(pCore);
  EXPECT_EQ(pCore->GetRefCount(), 1u);
  EXPECT_EQ(group->GetCore(), pCore);
  group->SetCore(nullptr);
  EXPECT_EQ(XSwitch::c_class.GetLiveCount(), live - 1);

  ZymPtr<XSkin> skin(ZymCreate<XSkin>());
  XNode* pSkeleton = ZymCreate<XSkeleton>();
  skin->SetSkeleton(pSkeleton);
  skin->SetSkeleton(pSkeleton);
  EXPECT_EQ(pSkeleton->GetRefCount(), 1u);
  EXPECT_EQ(skin->GetSkeleton(), pSkeleton);

  ZymPtr<XShape> shape(ZymCreate<XShape>());
  ZymPtr<XGeometry> a(ZymCreate<XGeometry>());
  ZymPtr<XGeometry> b(ZymCreate<XGeometry>());
  shape->SetGeometry(a);
  EXPECT_EQ(a->GetRefCount(), 2u);
  shape->SetGeometry(b);
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(b->GetRefCount(), 2u);
  ZymPtr<XShader> shader(ZymCreate<XShader>());
  shape->SetShader(shader);
  EXPECT_EQ(shader->GetRefCount(), 2u);
}

// The last release of a root takes every object that only the graph
// references with it; an object referenced from elsewhere too survives
// with one reference less.
TEST_F(SceneCoreLifecycle, ReleasingTheRootDestroysTheGraph) {
  const uint32_t nodes = XNode::c_class.GetLiveCount();
  const uint32_t groups = XGroup::c_class.GetLiveCount();
  const uint32_t shapes = XShape::c_class.GetLiveCount();
  const uint32_t transforms = XTransform::c_class.GetLiveCount();
  const uint32_t chunks = XParameterChunk::c_class.GetLiveCount();
  const uint32_t geometries = XGeometry::c_class.GetLiveCount();
  const uint32_t bones = XBone::c_class.GetLiveCount();
  const uint32_t skeletons = XSkeleton::c_class.GetLiveCount();
  const uint32_t choices = XContainerSelector::c_class.GetLiveCount();

  ZymPtr<XNode> kept(ZymCreate<XNode>());
  {
    ZymPtr<XGroup> root(ZymCreate<XGroup>());
    ZymPtr<XTransform> core(ZymCreate<XTransform>());
    root->SetCore(core);
    ZymPtr<XShape> shape(ZymCreate<XShape>());
    ZymPtr<XGeometry> geometry(ZymCreate<XGeometry>());
    shape->SetGeometry(geometry);
    ZymPtr<XParameterChunk> chunk(ZymCreate<XParameterChunk>());
    shape->GetParameters().Append(chunk);
    ZymPtr<XSkin> skin(ZymCreate<XSkin>());
    ZymPtr<XSkeleton> skeleton(ZymCreate<XSkeleton>());
    skin->SetSkeleton(skeleton);
    ZymPtr<XBone> bone(ZymCreate<XBone>());
    skin->GetChildren().Append(bone);
    ZymPtr<XSkinShape> skinShape(ZymCreate<XSkinShape>());
    skinShape->GetBones().Append(bone);
    ZymPtr<XContainerSelector> selector(ZymCreate<XContainerSelector>());
    selector->GetChoices().Append(skeleton);
    root->GetChildren().Append(shape);
    root->GetChildren().Append(skin);
    root->GetChildren().Append(skinShape);
    root->GetChildren().Append(kept);
    // The shape releases whatever its shader field holds: the selector is
    // stored there through the field's address (the typed setter takes
    // shaders only).
    const XFieldDescriptor* d = XShape::c_class.GetEnumField(4);
    ASSERT_STREQ(d->GetName(), "Shader");
    *static_cast<XContainer**>(static_cast<const XSFDescriptor*>(d)->EditField(shape)) = selector;
    selector->AddRef();
    // The graph holds the one reference of each object from here on.
    EXPECT_EQ(kept->GetRefCount(), 2u);
  }
  EXPECT_EQ(kept->GetRefCount(), 1u);
  EXPECT_EQ(XNode::c_class.GetLiveCount(), nodes + 1);
  kept = nullptr;
  EXPECT_EQ(XNode::c_class.GetLiveCount(), nodes);
  EXPECT_EQ(XGroup::c_class.GetLiveCount(), groups);
  EXPECT_EQ(XShape::c_class.GetLiveCount(), shapes);
  EXPECT_EQ(XTransform::c_class.GetLiveCount(), transforms);
  EXPECT_EQ(XParameterChunk::c_class.GetLiveCount(), chunks);
  EXPECT_EQ(XGeometry::c_class.GetLiveCount(), geometries);
  EXPECT_EQ(XBone::c_class.GetLiveCount(), bones);
  EXPECT_EQ(XSkeleton::c_class.GetLiveCount(), skeletons);
  EXPECT_EQ(XContainerSelector::c_class.GetLiveCount(), choices);
}

TEST_F(SceneCoreLifecycle, ArrayEditsKeepOneReferencePerEntry) {
  ZymPtr<XInteriorNode> parent(ZymCreate<XInteriorNode>());
  ZymPtr<XNode> child(ZymCreate<XNode>());
  parent->GetChildren().Append(child);
  parent->GetChildren().Append(child);
  EXPECT_EQ(child->GetRefCount(), 3u);
  ZymPtr<XNode> other(ZymCreate<XNode>());
  parent->GetChildren().Set(0, other);
  EXPECT_EQ(child->GetRefCount(), 2u);
  EXPECT_EQ(parent->GetChildren()[0], other.Get());
  parent->GetChildren().Remove(1, 1);
  EXPECT_EQ(child->GetRefCount(), 1u);
  EXPECT_EQ(parent->GetChildren().GetCount(), 1u);
}

TEST_F(SceneCoreLifecycle, ReleaseOfAnUnreferencedObjectTraps) {
  XNode* p = ZymCreate<XNode>();
  EXPECT_DEATH(p->Release(), "");
  p->AddRef();
  p->Release();
}

// The transform setters of the parts set the changed bit; the matrix
// setter and the setters of the other classes do not.
TEST_F(SceneCoreLifecycle, OnlyTransformPartSettersMarkTheChange) {
  ZymPtr<XJointTransform> joint(ZymCreate<XJointTransform>());
  ZymPtr<XPivotTransform> pivot(ZymCreate<XPivotTransform>());
  const XVector3 v = {1.0f, 2.0f, 3.0f};
  const std::function<void()> marking[] = {
      [&] { joint->SetTranslate(v); },   [&] { joint->SetRotate(v); },
      [&] { joint->SetScale(v); },       [&] { joint->SetRotateOrder(kRotateOrderZYX); },
      [&] { joint->SetRotateAxis(v); },  [&] { joint->SetJointOrientation(v); },
      [&] { pivot->SetRotatePivot(v); }, [&] { pivot->SetScalePivot(v); },
  };
  for (const auto& set : marking) {
    ClearChanged(joint);
    ClearChanged(pivot);
    set();
    EXPECT_TRUE(IsChanged(joint) || IsChanged(pivot));
  }

  ZymPtr<XBone> bone(ZymCreate<XBone>());
  ZymPtr<XShape> shape(ZymCreate<XShape>());
  ZymPtr<XDetailSwitch> detail(ZymCreate<XDetailSwitch>());
  ZymPtr<XQuatTransform> quat(ZymCreate<XQuatTransform>());
  const std::function<void()> quiet[] = {
      [&] { joint->SetMatrix(XMatrix43::Identity); },
      [&] { joint->SetFlags(4); },
      [&] { bone->SetPoseMatrix(XMatrix4::Identity); },
      [&] { bone->SetTransform(XMatrix4::Identity); },
      [&] { bone->SetAffine(true); },
      [&] { bone->SetName("bone"); },
      [&] {
        bone->SetBounds({0, 0, 0, 1});
      },
      [&] { shape->SetFlags(2); },
      [&] { shape->SetSortKey(2); },
      [&] { detail->SetCenter(v); },
      [&] { detail->SetDetail(1.0f); },
      [&] {
        quat->SetQuat({0, 0, 0, 1});
      },
  };
  for (XContainer* p : {(XContainer*)joint.Get(), (XContainer*)bone.Get(), (XContainer*)shape.Get(),
                        (XContainer*)detail.Get(), (XContainer*)quat.Get()})
    ClearChanged(p);
  for (const auto& set : quiet) set();
  for (XContainer* p : {(XContainer*)joint.Get(), (XContainer*)bone.Get(), (XContainer*)shape.Get(),
                        (XContainer*)detail.Get(), (XContainer*)quat.Get()})
    EXPECT_FALSE(IsChanged(p)) << p->GetClass()->GetName();
}

// Animation channels set single components through the field's setter, so
// the transform notices the change.
TEST_F(SceneCoreLifecycle, ComponentWritesGoThroughTheSetters) {
  ZymPtr<XTransform> t(ZymCreate<XTransform>());
  ZymUpdateTransform(t);
  ASSERT_FALSE(IsChanged(t));
  const XFieldDescriptor* d = XTransform::c_class.GetEnumField(2);
  ASSERT_STREQ(d->GetName(), "Translate");
  float values[3] = {0.0f, 7.0f, 0.0f};
  d->SetFieldComponents(t, 0x2, values);
  EXPECT_TRUE(IsChanged(t));
  EXPECT_EQ(t->GetTranslate().y, 7.0f);
  ZymUpdateTransform(t);
  EXPECT_EQ(t->GetMatrix().m42, 7.0f);
}

TEST_F(SceneCoreLifecycle, QuaternionChangedFlag) {
  ZymPtr<XQuatTransform> q(ZymCreate<XQuatTransform>());
  EXPECT_TRUE(q->IsQuatChanged());
  EXPECT_EQ(q->GetQuat().z, 1.0f);
  EXPECT_EQ(q->GetQuat().w, 0.0f);
  ZymPtr<XContainer> read = ReadBinary(WriteBinary(q));
  ASSERT_NE(read.Get(), nullptr);
  EXPECT_TRUE(static_cast<XQuatTransform*>(read.Get())->IsQuatChanged());
  const XQuat r = {0.5f, 0.5f, 0.5f, 0.5f};
  q->SetQuat(r);
  EXPECT_TRUE(q->IsQuatChanged());
  EXPECT_EQ(q->GetQuat().x, 0.5f);
}

// The platform bit of this system is in the default and in no named item.
TEST_F(SceneCoreLifecycle, PlatformDefaultIncludesThisSystem) {
  ZymPtr<XPlatformSelector> p(ZymCreate<XPlatformSelector>());
  EXPECT_NE(p->GetPlatform() & XPlatformSelector::kThisPlatform, 0u);
  for (uint32_t item = kPlatformNone; item <= kPlatformAll; ++item)
    EXPECT_EQ(item & XPlatformSelector::kThisPlatform, 0u);
}

TEST_F(SceneCoreLifecycle, SceneFunctionStoresItsCallback) {
  ZymPtr<XSceneFunc> f(ZymCreate<XSceneFunc>());
  static int s_nCalls = 0;
  XSceneFunction fn = [](XActionBase*, XSceneFunc* p) -> int32_t {
    ++s_nCalls;
    return (int32_t)p->GetFlags();
  };
  f->SetFunction(fn);
  f->SetFlags(9);
  EXPECT_EQ(f->GetFunction()(nullptr, f), 9);
  EXPECT_EQ(s_nCalls, 1);
}

}  // namespace
