// The compile action: created by class GUID with its defaults, it walks a
// graph by the standard rules and hands shapes' geometry to the geometry
// method, which this platform does not provide.
#include <gtest/gtest.h>

#include "OglTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/ZymPtr.h"
#include "XCtr/ZymArray.h"
#include "XS/XCore.h"
#include "XS/XGeometry.h"
#include "XS/XGraphFilterContext.h"
#include "XS/XGroup.h"
#include "XS/XShape.h"
#include "XS/XSkinShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTriangleSet.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XOglCompileAction.h"

namespace {

// A draw action as far as the compile action sees one: an object that
// answers the draw-action interface.
class FakeDrawAction : public IXDrawAction {
 public:
  // The three accepted ids all yield the same object pointer with one reference added. Any other
  // id clears the output pointer, so a caller that ignores the error code does not keep a stale
  // one.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    if (iid == IID_IUnknown || iid == IID_IXAction || iid == IID_IXDrawAction) {
      *ppv = this;
      AddRef();
      return ZYM_OK;
    }
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  // Reaching zero deletes nothing, because the fixture holds this object by value. The count
  // exists only to be read by the tests.
  uint32_t Release() override { return --m_nRefs; }
  // From here on the methods are inert: they answer success, zero or null and record nothing. The
  // tests depend on this object's identity and reference count, not on any drawing behaviour.
  ZymClass* GetClass() override { return nullptr; }
  int32_t Apply(XContainer*) override { return 0; }
  int32_t Start(XContainer*) override { return 0; }
  int32_t Finish(XContainer*) override { return 0; }
  ZRESULT SetMaskBit(uint32_t, bool) override { return ZYM_OK; }
  bool GetMaskBit(uint32_t) override { return false; }
  IXActionDispatchTable* GetDispatchTable() override { return nullptr; }
  ZRESULT SetContext(IXRenderContext*) override { return ZYM_OK; }
  IXRenderContext* GetContext() override { return nullptr; }
  ZRESULT SetStreamBufferCapacity(unsigned int) override { return ZYM_OK; }
  const XMatrix4* GetTransform() override { return nullptr; }
  ZRESULT SetTransform(const XMatrix4*) override { return ZYM_OK; }
  ZRESULT SetFont(XShader*) override { return ZYM_OK; }
  XShader* GetFont() override { return nullptr; }
  ZRESULT AddDefaultAttribute(XAttribute*) override { return ZYM_OK; }
  ZRESULT RemoveDefaultAttribute(const ZymClass*) override { return ZYM_OK; }
  // The count is set to zero along with the null result, so a caller that loops up to the count
  // never reads the null array.
  XAttribute* const* GetDefaultAttributes(unsigned int& count) override {
    count = 0;
    return nullptr;
  }
  XAttribute* const* GetAllDefaultAttributes(unsigned int& count) override {
    count = 0;
    return nullptr;
  }
  ZRESULT SetTime(float) override { return ZYM_OK; }
  float GetTime() override { return 0.0f; }
  XStateManager* GetStateManager() override { return nullptr; }

  // Starts at zero rather than one, so the value is exactly the number of references taken by
  // others: 1 while the compile action holds the object, 0 once it lets go.
  uint32_t m_nRefs = 0;
};

class XOglCompileActionTest : public ::testing::Test {
 protected:
  // The engine has to be started before the class can be created by its GUID. Each test then gets
  // a fresh action with its defaults and no draw action set.
  void SetUp() override {
    ogltest::StartEngine();
    IUnknown* pUnknown = ZymInternalCreateInstance(CLSID_XOglCompileAction);
    ASSERT_NE(pUnknown, nullptr);
    IXOglCompileAction* pAction = nullptr;
    ASSERT_EQ(pUnknown->QueryInterface(IID_IXOglCompileAction, reinterpret_cast<void**>(&pAction)), ZYM_OK);
    // Attach adopts the reference that came with QueryInterface instead of adding another.
    m_pAction.Attach(pAction);
  }

  // A shape drawing the geometry, inside a group.
  static ZymPtr<XGroup> GroupWithShape(XShape* pShape, XGeometry* pGeometry) {
    // Only the group is returned, so callers reach the shape and its geometry through the group's
    // children.
    ZymPtr<XGroup> group(ZymCreate<XGroup>());
    pShape->SetGeometry(pGeometry);
    group->GetChildren().Append(pShape);
    return group;
  }

  // Declared before m_pAction on purpose of order: members are destroyed in reverse, so an action
  // still holding this object releases it while it is alive. Tests that never reset the draw
  // action rely on this.
  FakeDrawAction m_Draw;
  ZymPtr<IXOglCompileAction> m_pAction;
};

TEST_F(XOglCompileActionTest, DefaultsAndSettings) {
  EXPECT_EQ(XOglCompileAction::c_class.GetCategory(), kCategory_Action);
  EXPECT_TRUE(m_pAction->GetCompileGeometry());
  EXPECT_FALSE(m_pAction->GetCompileShaders());
  EXPECT_EQ(m_pAction->GetDrawAction(), nullptr);
  EXPECT_EQ(m_pAction->GetContext(), nullptr);
  EXPECT_EQ(m_pAction->SetCompileShaders(true), ZYM_OK);
  EXPECT_TRUE(m_pAction->GetCompileShaders());
  EXPECT_EQ(m_pAction->SetCompileGeometry(false), ZYM_OK);
  EXPECT_FALSE(m_pAction->GetCompileGeometry());
  EXPECT_EQ(m_pAction->SetDrawAction(&m_Draw), ZYM_OK);
  EXPECT_EQ(m_pAction->GetDrawAction(), &m_Draw);
  // Setting the draw action takes exactly one reference, and setting null below gives it back.
  EXPECT_EQ(m_Draw.m_nRefs, 1u);
  m_pAction->SetDrawAction(nullptr);
  EXPECT_EQ(m_Draw.m_nRefs, 0u);
  ZymPtr<XGraphFilterContext> context(ZymCreate<XGraphFilterContext>());
  EXPECT_EQ(m_pAction->SetContext(context), ZYM_OK);
  EXPECT_EQ(m_pAction->GetContext(), static_cast<IXGraphFilterContext*>(context.Get()));
  // Mask bits are taken modulo 32.
  EXPECT_TRUE(m_pAction->GetMaskBit(0));
  // 37 modulo 32 is 5, so bit 37 set here reads back as bit 5, and clearing bit 5 clears what bit
  // 37 reports.
  EXPECT_EQ(m_pAction->SetMaskBit(37, true), ZYM_OK);
  EXPECT_TRUE(m_pAction->GetMaskBit(5));
  m_pAction->SetMaskBit(5, false);
  EXPECT_FALSE(m_pAction->GetMaskBit(37));
}

// Groups, cores, sprite sets and skinned shapes are walked and nothing is
// compiled; the resource manager is taken at the start.
TEST_F(XOglCompileActionTest, WalksAGraphWithoutCompilingWhatItPassesOver) {
  m_pAction->SetDrawAction(&m_Draw);
  ZymPtr<XGroup> root(ZymCreate<XGroup>());
  // Geometry compilation is still on by default here, so a return of 0 shows that a sprite set
  // under a plain shape does not reach the geometry method.
  ZymPtr<XGroup> inner = GroupWithShape(ZymCreate<XShape>(), ZymCreate<XSpriteSet>());
  ZymPtr<XSkinShape> skin(ZymCreate<XSkinShape>());
  // The same kind of triangle set under a plain shape would end the process; under a skinned shape
  // it is passed over.
  skin->SetGeometry(ZymCreate<XTriangleSet>());
  inner->GetChildren().Append(skin);
  // A shape with no geometry at all must also be walked without failing.
  inner->GetChildren().Append(ZymCreate<XShape>());
  inner->SetCore(ZymCreate<XCore>());
  root->GetChildren().Append(inner);
  EXPECT_EQ(m_pAction->Apply(root), 0);
  EXPECT_EQ(static_cast<XOglCompileAction*>(m_pAction.Get())->GetResourceManager(),
            static_cast<IXOglApiResourceManager*>(ZymGetSingleton<XOglApiResourceManager>()));
  // With geometry compilation off a shape's geometry is not visited.
  m_pAction->SetCompileGeometry(false);
  // This is the combination that dies in the last test when geometry compilation is on, so
  // returning 0 depends on the switch alone.
  ZymPtr<XGroup> withGeometry = GroupWithShape(ZymCreate<XShape>(), ZymCreate<XTriangleSet>());
  EXPECT_EQ(m_pAction->Apply(withGeometry), 0);
}

using XOglCompileActionDeathTest = XOglCompileActionTest;

TEST_F(XOglCompileActionDeathTest, ApplyingWithoutADrawActionIsAnInvariantViolation) {
  ZymPtr<XGroup> root(ZymCreate<XGroup>());
  // An empty group is enough: the check on the draw action does not depend on finding geometry.
  EXPECT_DEATH(m_pAction->Apply(root), "m_pDrawAction");
}

// A shape's geometry reaches the geometry method, however deep, through a
// core too.
TEST_F(XOglCompileActionDeathTest, GeometryReachesTheUnprovidedGeometryMethod) {
  m_pAction->SetDrawAction(&m_Draw);
  ZymPtr<XGroup> root(ZymCreate<XGroup>());
  ZymPtr<XGroup> inner = GroupWithShape(ZymCreate<XShape>(), ZymCreate<XTriangleSet>());
  inner->SetCore(ZymCreate<XCore>());
  // The empty group comes first, so the walk has to go past a childless sibling before it finds
  // the geometry.
  root->GetChildren().Append(ZymCreate<XGroup>());
  root->GetChildren().Append(inner);
  // The death happens in a child process, so this process and its action remain usable for the
  // second check.
  EXPECT_DEATH(m_pAction->Apply(root), "bGeometryCompilationProvided");
  ZymPtr<XGeometry> geometry(ZymCreate<XGeometry>());
  // Geometry applied directly as the root, with no shape or group around it, ends in the same
  // method.
  EXPECT_DEATH(m_pAction->Apply(geometry), "bGeometryCompilationProvided");
}

}  // namespace
