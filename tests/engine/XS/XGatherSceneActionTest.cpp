// Scene gathering: every scene camera and proxy of a graph reaches the
// scene with its root and the matrix cores above it, outermost first.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SceneClassTestSupport.h"
#include "XS/IXScene.h"
#include "XS/XGatherSceneAction.h"
#include "XS/XGroup.h"
#include "XS/XMatrix.h"
#include "XS/XProxy.h"
#include "XS/XSceneCamera.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"

using namespace sgtest;

namespace {

// A scene that records what it is told.
class RecordingScene : public IXScene {
 public:
  // One recorded call. The object, root and path pointers carry no reference, so the nodes must
  // outlive the checks made on them.
  struct Entry {
    std::string m_kind;
    XContainer* m_pObject;
    XContainer* m_pRoot;
    std::vector<XMatrix*> m_path;
  };

  // Answers for the scene interface and IUnknown, adding a reference for the caller; any other id
  // clears the out pointer.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    if (iid == IID_IXScene || iid == IID_IUnknown) {
      *ppv = static_cast<IXScene*>(this);
      AddRef();
      return ZYM_OK;
    }
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  // Counts down without ever deleting, because the scene lives on the test's stack.
  uint32_t Release() override { return --m_nRefs; }
  // The path array is copied, so the record does not depend on the caller's array after the call.
  // A count of 0 gives an empty path, as for a proxy directly under the root.
  ZRESULT AddCamera(XSceneCamera* pCamera, XContainer* pRoot, XMatrix** ppPath, unsigned int count) override {
    m_entries.push_back({"camera", pCamera, pRoot, std::vector<XMatrix*>(ppPath, ppPath + count)});
    return ZYM_OK;
  }
  // Only AddCamera and AddProxy record anything; the remaining scene calls answer with fixed
  // values.
  ZRESULT RemoveCamera(XSceneCamera*, XContainer*) override { return ZYM_E_NOTIMPL; }
  unsigned int GetCameraCount() override { return 0; }
  ZRESULT GetCameraAtIndex(unsigned int, XSceneCamera**, XContainer**) override { return ZYM_E_NOTIMPL; }
  ZRESULT UpdateCamera(XSceneCamera*, XContainer*, XMatrix43**) override { return ZYM_E_NOTIMPL; }
  ZRESULT AddProxy(XProxy* pProxy, XContainer* pRoot, XMatrix** ppPath, unsigned int count) override {
    m_entries.push_back({"proxy", pProxy, pRoot, std::vector<XMatrix*>(ppPath, ppPath + count)});
    return ZYM_OK;
  }
  ZRESULT RemoveProxy(XProxy*, XContainer*) override { return ZYM_E_NOTIMPL; }
  unsigned int GetProxyCount() override { return 0; }
  ZRESULT GetProxyAtIndex(unsigned int, XProxy**, XContainer**) override { return ZYM_E_NOTIMPL; }
  ZRESULT UpdateProxy(XProxy*, XContainer*, XMatrix43**) override { return ZYM_E_NOTIMPL; }
  ZRESULT Clear() override { return ZYM_E_NOTIMPL; }
  ZymClass* GetClass() override { return nullptr; }

  std::vector<Entry> m_entries;
  // Starts at 0, so the count shows just the references taken from outside, here by the action.
  uint32_t m_nRefs = 0;
};

// Callers pass raw pointers taken from temporaries, so a nested group lives on only through the
// reference its parent's child list takes. A null core adds no matrix to the path.
template <class G = XGroup>
ZymPtr<G> GatherGroup(std::initializer_list<XNode*> children, XCore* pCore = nullptr) {
  ZymPtr<G> group = Create<G>();
  for (XNode* p : children) group->GetChildren().Append(p);
  group->SetCore(pCore);
  return group;
}

ZymPtr<XGatherSceneAction> NewGather() {
  return ZymPtr<XGatherSceneAction>(
      ZymFromPrimaryInterface<XGatherSceneAction>(XGatherSceneAction::c_class._CreateInstance()));
}

class GatherSceneTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine({&XGatherSceneAction::c_class}); }
};

TEST_F(GatherSceneTest, CamerasAndProxiesComeWithTheirMatrixPaths) {
  ZymPtr<XMatrix> outer = Create<XMatrix>();
  ZymPtr<XTransform> inner = Create<XTransform>();
  // The z translation of 3 is what the check on m43 looks for after the walk.
  inner->SetTranslate(XVector3{1, 2, 3});
  ZymPtr<XMatrix> side = Create<XMatrix>();
  ZymPtr<XSceneCamera> camera = Create<XSceneCamera>();
  ZymPtr<XProxy> nested = Create<XProxy>();
  ZymPtr<XProxy> beside = Create<XProxy>();
  ZymPtr<XProxy> top = Create<XProxy>();
  ZymPtr<XShape> shape = Create<XShape>();
  // root
  // +- group [outer]
  // |  +- group [inner]: camera, nested proxy
  // |  +- shape
  // +- group [side]: proxy
  // +- proxy
  ZymPtr<XGroup> root = GatherGroup(
      {GatherGroup({GatherGroup({camera.Get(), nested.Get()}, inner.Get()).Get(), shape.Get()}, outer.Get()).Get(),
       GatherGroup({beside.Get()}, side.Get()).Get(), top.Get()});

  RecordingScene scene;
  ZymPtr<XGatherSceneAction> a = NewGather();
  EXPECT_EQ(ZYM_OK, a->SetScene(&scene));
  EXPECT_EQ(&scene, a->GetScene());
  EXPECT_EQ(0, a->Apply(root));

  // One camera and three proxies make four entries; the shape is visited but reported nowhere. The
  // count must hold before the loop indexes the entries.
  ASSERT_EQ(4u, scene.m_entries.size());
  const struct {
    const char* m_pKind;
    XContainer* m_pObject;
    // Depth first, in child order: what lies under both groups has outer before inner, while the
    // proxy beside them has side alone, so each group's matrix leaves the path when its children
    // are done.
    std::vector<XMatrix*> m_path;
  } expected[] = {{"camera", camera.Get(), {outer.Get(), inner.Get()}},
                  {"proxy", nested.Get(), {outer.Get(), inner.Get()}},
                  {"proxy", beside.Get(), {side.Get()}},
                  {"proxy", top.Get(), {}}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(expected[i].m_pKind, scene.m_entries[i].m_kind) << i;
    EXPECT_EQ(expected[i].m_pObject, scene.m_entries[i].m_pObject) << i;
    EXPECT_EQ(root.Get(), scene.m_entries[i].m_pRoot) << i;
    EXPECT_EQ(expected[i].m_path, scene.m_entries[i].m_path) << i;
  }
  // The transform on the path was brought up to date on the way.
  EXPECT_FLOAT_EQ(3.0f, inner->GetMatrix().m43);

  // A second walk from another root starts with an empty path.
  scene.m_entries.clear();
  // The same camera and transform now hang under a new root as well. The expected path is inner
  // alone, so nothing of outer remains from the first walk.
  ZymPtr<XGroup> subtree = GatherGroup({camera.Get()}, inner.Get());
  EXPECT_EQ(0, a->Apply(subtree));
  ASSERT_EQ(1u, scene.m_entries.size());
  EXPECT_EQ(subtree.Get(), scene.m_entries[0].m_pRoot);
  EXPECT_EQ(std::vector<XMatrix*>{inner.Get()}, scene.m_entries[0].m_path);

  // The action holds the scene while it is set.
  EXPECT_EQ(1u, scene.m_nRefs);
  a->SetScene(nullptr);
  EXPECT_EQ(0u, scene.m_nRefs);
}

using GatherSceneDeathTest = GatherSceneTest;

// The suite name ends in DeathTest, which makes googletest run it before the ordinary suites.
TEST_F(GatherSceneDeathTest, ACameraWithoutASceneStopsTheProgram) {
  ZymPtr<XGatherSceneAction> a = NewGather();
  ZymPtr<XGroup> root = GatherGroup({Create<XSceneCamera>().Get()});
  // The pattern is a regular expression, hence the escaped parentheses. The statement runs in a
  // child process, so this program goes on after the stop.
  EXPECT_DEATH(a->Apply(root), "m_pScene.Get\\(\\) != nullptr");
}

}  // namespace
