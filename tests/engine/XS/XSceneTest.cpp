// The scene of proxies and cameras: registration, replacement, order,
// removal, the accumulated matrices of the registered paths and the
// references the scene holds.
#include <gtest/gtest.h>

#include "GraphActionTestSupport.h"
#include "XMath/XMatrix43.h"
#include "XS/XMatrix.h"
#include "XS/XProxy.h"
#include "XS/XScene.h"
#include "XS/XSceneCamera.h"
#include "XS/XTransform.h"

using namespace gatest;

namespace {

class SceneTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartActionEngine(); }
  void SetUp() override {
    m_pScene = CreateByClass<IXScene, &IID_IXScene>(CLSID_XScene);
    ASSERT_NE(m_pScene.Get(), nullptr);
  }

  static ZymPtr<XTransform> Translate(float x, float y, float z) {
    ZymPtr<XTransform> t = New<XTransform>();
    t->SetTranslate({x, y, z});
    return t;
  }

  ZymIfPtr<IXScene, &IID_IXScene> m_pScene;
};

TEST_F(SceneTest, AccumulatesThePathDeepestCoreFirst) {
  ZymPtr<XGroup> root = New<XGroup>();
  ZymPtr<XProxy> proxy = New<XProxy>();
  // Root end: a translation by (10, 0, 0); below it a scale by 2 about
  // the origin; below that a rotation of 90 degrees about z.
  ZymPtr<XTransform> outer = Translate(10.0f, 0.0f, 0.0f);
  ZymPtr<XTransform> middle = New<XTransform>();
  middle->SetScale({2.0f, 2.0f, 2.0f});
  ZymPtr<XTransform> inner = New<XTransform>();
  inner->SetRotate({0.0f, 0.0f, 1.5707963f});
  XMatrix* path[] = {outer.Get(), middle.Get(), inner.Get()};
  ASSERT_EQ(m_pScene->AddProxy(proxy, root, path, 3), 0);

  XMatrix43* pMatrix = nullptr;
  ASSERT_EQ(m_pScene->UpdateProxy(proxy, root, &pMatrix), 0);
  ASSERT_NE(pMatrix, nullptr);
  // The point (1, 0, 0): rotated to (0, 1, 0), scaled to (0, 2, 0), moved
  // to (10, 2, 0). Row vectors: p' = p * M.
  const XMatrix43& m = *pMatrix;
  float x = 1.0f * m.m11 + m.m41;
  float y = 1.0f * m.m12 + m.m42;
  float z = 1.0f * m.m13 + m.m43;
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_NEAR(y, 2.0f, 1e-3f);
  EXPECT_NEAR(z, 0.0f, 1e-3f);
  // The translation of the root's core is not scaled.
  EXPECT_NEAR(m.m41, 10.0f, 1e-6f);
  EXPECT_NEAR(m.m42, 0.0f, 1e-6f);
}

TEST_F(SceneTest, SeesTransformChangesWithoutAnyOtherCall) {
  ZymPtr<XGroup> root = New<XGroup>();
  ZymPtr<XSceneCamera> camera = New<XSceneCamera>();
  ZymPtr<XTransform> t = Translate(1.0f, 2.0f, 3.0f);
  XMatrix* path[] = {t.Get()};
  ASSERT_EQ(m_pScene->AddCamera(camera, root, path, 1), 0);
  XMatrix43* pMatrix = nullptr;
  ASSERT_EQ(m_pScene->UpdateCamera(camera, root, &pMatrix), 0);
  EXPECT_EQ(pMatrix->m41, 1.0f);
  EXPECT_EQ(pMatrix->m43, 3.0f);
  t->SetTranslate({4.0f, 5.0f, 6.0f});
  XMatrix43* pAgain = nullptr;
  ASSERT_EQ(m_pScene->UpdateCamera(camera, root, &pAgain), 0);
  EXPECT_EQ(pAgain, pMatrix);
  EXPECT_EQ(pAgain->m41, 4.0f);
  EXPECT_EQ(pAgain->m42, 5.0f);
  EXPECT_EQ(pAgain->m43, 6.0f);

  // A plain matrix core is used as it is.
  ZymPtr<XMatrix> fixed = New<XMatrix>();
  XMatrix43 m = XMatrix43::Identity;
  m.m42 = -1.0f;
  fixed->SetMatrix(m);
  XMatrix* two[] = {fixed.Get(), t.Get()};
  ASSERT_EQ(m_pScene->AddCamera(camera, root, two, 2), 0);
  ASSERT_EQ(m_pScene->UpdateCamera(camera, root, &pMatrix), 0);
  EXPECT_EQ(pMatrix->m41, 4.0f);
  EXPECT_EQ(pMatrix->m42, 4.0f);
}

TEST_F(SceneTest, EmptyPathGivesTheIdentity) {
  ZymPtr<XGroup> root = New<XGroup>();
  ZymPtr<XProxy> proxy = New<XProxy>();
  ASSERT_EQ(m_pScene->AddProxy(proxy, root, nullptr, 0), 0);
  XMatrix43* pMatrix = nullptr;
  ASSERT_EQ(m_pScene->UpdateProxy(proxy, root, &pMatrix), 0);
  ASSERT_NE(pMatrix, nullptr);
  const float* a = &pMatrix->m11;
  const float* b = &XMatrix43::Identity.m11;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST_F(SceneTest, OneEntryPerRootAndObjectInAddressOrder) {
  ZymPtr<XGroup> rootA = New<XGroup>();
  ZymPtr<XGroup> rootB = New<XGroup>();
  ZymPtr<XProxy> proxy = New<XProxy>();
  ZymPtr<XTransform> first = Translate(1.0f, 0.0f, 0.0f);
  ZymPtr<XTransform> second = Translate(2.0f, 0.0f, 0.0f);
  XMatrix* path1[] = {first.Get()};
  XMatrix* path2[] = {second.Get()};

  // The same proxy twice under one root keeps one entry, with the second
  // path.
  ASSERT_EQ(m_pScene->AddProxy(proxy, rootA, path1, 1), 0);
  ASSERT_EQ(m_pScene->AddProxy(proxy, rootA, path2, 1), 0);
  EXPECT_EQ(m_pScene->GetProxyCount(), 1u);
  XMatrix43* pMatrix = nullptr;
  ASSERT_EQ(m_pScene->UpdateProxy(proxy, rootA, &pMatrix), 0);
  EXPECT_EQ(pMatrix->m41, 2.0f);
  // The replaced path's core is no longer held.
  EXPECT_EQ(first->GetRefCount(), 1u);
  EXPECT_EQ(second->GetRefCount(), 2u);

  // Under a second root it is a second entry; entries are ordered by the
  // roots' addresses.
  ASSERT_EQ(m_pScene->AddProxy(proxy, rootB, path1, 1), 0);
  ASSERT_EQ(m_pScene->GetProxyCount(), 2u);
  XContainer* pLow = rootA.Get() < rootB.Get() ? rootA.Get() : rootB.Get();
  XContainer* pHigh = pLow == rootA.Get() ? rootB.Get() : rootA.Get();
  XProxy* pProxy = nullptr;
  XContainer* pRoot = nullptr;
  ASSERT_EQ(m_pScene->GetProxyAtIndex(0, &pProxy, &pRoot), 0);
  EXPECT_EQ(pProxy, proxy.Get());
  EXPECT_EQ(pRoot, pLow);
  ASSERT_EQ(m_pScene->GetProxyAtIndex(1, &pProxy, &pRoot), 0);
  EXPECT_EQ(pRoot, pHigh);
  ASSERT_EQ(m_pScene->UpdateProxy(proxy, rootB, &pMatrix), 0);
  EXPECT_EQ(pMatrix->m41, 1.0f);

  // Under one root, entries are ordered by the objects' addresses.
  ZymPtr<XProxy> other = New<XProxy>();
  ASSERT_EQ(m_pScene->AddProxy(other, pLow, nullptr, 0), 0);
  XProxy* pFirst = nullptr;
  XProxy* pSecond = nullptr;
  m_pScene->GetProxyAtIndex(0, &pFirst, &pRoot);
  m_pScene->GetProxyAtIndex(1, &pSecond, &pRoot);
  EXPECT_EQ(pRoot, pLow);
  EXPECT_LT(pFirst, pSecond);
  // Cameras are kept apart.
  EXPECT_EQ(m_pScene->GetCameraCount(), 0u);
}

TEST_F(SceneTest, RemovesSinglyByRootAndAll) {
  ZymPtr<XGroup> rootA = New<XGroup>();
  ZymPtr<XGroup> rootB = New<XGroup>();
  ZymPtr<XGroup> empty = New<XGroup>();
  ZymPtr<XProxy> p1 = New<XProxy>();
  ZymPtr<XProxy> p2 = New<XProxy>();
  ZymPtr<XSceneCamera> camera = New<XSceneCamera>();
  m_pScene->AddProxy(p1, rootA, nullptr, 0);
  m_pScene->AddProxy(p2, rootA, nullptr, 0);
  m_pScene->AddProxy(p1, rootB, nullptr, 0);
  m_pScene->AddCamera(camera, rootA, nullptr, 0);
  ASSERT_EQ(m_pScene->GetProxyCount(), 3u);

  // A null object with a root that has no entries changes nothing.
  EXPECT_EQ(m_pScene->RemoveProxy(nullptr, empty), 0);
  EXPECT_EQ(m_pScene->GetProxyCount(), 3u);
  // A missing entry.
  EXPECT_EQ(m_pScene->RemoveProxy(p2, rootB), (ZRESULT)0x80004005u);
  XMatrix43* pMatrix = reinterpret_cast<XMatrix43*>(&pMatrix);
  EXPECT_EQ(m_pScene->UpdateProxy(p2, rootB, &pMatrix), (ZRESULT)0x80004005u);
  EXPECT_EQ(pMatrix, nullptr);
  // One entry.
  EXPECT_EQ(m_pScene->RemoveProxy(p1, rootB), 0);
  EXPECT_EQ(m_pScene->GetProxyCount(), 2u);
  EXPECT_EQ(m_pScene->RemoveProxy(p1, rootB), (ZRESULT)0x80004005u);
  // Every proxy of a root; the camera of that root stays.
  EXPECT_EQ(p2->GetRefCount(), 2u);
  EXPECT_EQ(m_pScene->RemoveProxy(nullptr, rootA), 0);
  EXPECT_EQ(m_pScene->GetProxyCount(), 0u);
  EXPECT_EQ(p2->GetRefCount(), 1u);
  EXPECT_EQ(m_pScene->GetCameraCount(), 1u);
  EXPECT_EQ(m_pScene->RemoveCamera(nullptr, rootA), 0);
  EXPECT_EQ(m_pScene->GetCameraCount(), 0u);
}

TEST_F(SceneTest, HoldsReferencesUntilClearedOrDestroyed) {
  ZymPtr<XGroup> root = New<XGroup>();
  ZymPtr<XProxy> proxy = New<XProxy>();
  ZymPtr<XSceneCamera> camera = New<XSceneCamera>();
  ZymPtr<XTransform> t = Translate(0.0f, 0.0f, 0.0f);
  XMatrix* path[] = {t.Get(), t.Get()};
  m_pScene->AddProxy(proxy, root, path, 2);
  m_pScene->AddCamera(camera, root, path, 1);
  // The root is not held.
  EXPECT_EQ(root->GetRefCount(), 1u);
  EXPECT_EQ(proxy->GetRefCount(), 2u);
  EXPECT_EQ(camera->GetRefCount(), 2u);
  EXPECT_EQ(t->GetRefCount(), 4u);
  EXPECT_EQ(m_pScene->Clear(), 0);
  EXPECT_EQ(m_pScene->GetProxyCount(), 0u);
  EXPECT_EQ(m_pScene->GetCameraCount(), 0u);
  EXPECT_EQ(proxy->GetRefCount(), 1u);
  EXPECT_EQ(camera->GetRefCount(), 1u);
  EXPECT_EQ(t->GetRefCount(), 1u);

  m_pScene->AddProxy(proxy, root, path, 2);
  m_pScene.Attach(nullptr);
  EXPECT_EQ(proxy->GetRefCount(), 1u);
  EXPECT_EQ(t->GetRefCount(), 1u);
}

TEST_F(SceneTest, IsAPlainObjectAnsweringItsInterface) {
  EXPECT_EQ(m_pScene->GetClass(), &XScene::c_class);
  EXPECT_EQ(XScene::c_class.GetBase(), &XScene::c_class);
  void* pv = nullptr;
  EXPECT_LT(m_pScene->QueryInterface(IID_IXAction, &pv), 0);
}

TEST(SceneDeathTest, IndexMustBeBelowTheCount) {
  StartActionEngine();
  ZymPtr<XScene> scene = New<XScene>();
  ZymPtr<XProxy> proxy = New<XProxy>();
  ZymPtr<XGroup> root = New<XGroup>();
  scene->AddProxy(proxy, root, nullptr, 0);
  XProxy* pProxy = nullptr;
  XContainer* pRoot = nullptr;
  EXPECT_EQ(scene->GetProxyAtIndex(0, &pProxy, &pRoot), 0);
  EXPECT_DEATH(scene->GetProxyAtIndex(1, &pProxy, &pRoot), "index < map.size");
  XSceneCamera* pCamera = nullptr;
  EXPECT_DEATH(scene->GetCameraAtIndex(0, &pCamera, &pRoot), "index < map.size");
}

}  // namespace
