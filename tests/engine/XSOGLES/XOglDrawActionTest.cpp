// The draw actions: their classes, tables and container ids; the drawing
// context (context, transform, font, time, mask bits, default attributes);
// the temporary buffer; and, against a headless OpenGL context, whole
// frames: scenes of opaque, blended and alpha-tested quads go through the
// cull-sort action and the OpenGL draw action, the frame buffer is read
// back, and the OpenGL calls of repeated frames are counted.
#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "DrawActionTestSupport.h"
#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XComponentRegistry.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XContainerClass.h"
#include "XMath/XBoundSphere.h"
#include "XS/XAlphaTest.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XBlendModeGL.h"
#include "XS/XBone.h"
#include "XS/XCamera.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCore.h"
#include "XS/XCullFace.h"
#include "XS/XCullSortAction.h"
#include "XS/XDepthTest.h"
#include "XS/XDisplayList.h"
#include "XS/XFillMode.h"
#include "XS/XGroup.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XMaterial.h"
#include "XS/XMatrixEntry.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XMultiTexShader.h"
#include "XS/XParticleSet.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XS/XScreenCopy.h"
#include "XS/XScreenText.h"
#include "XS/XShadeMode.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkinShape.h"
#include "XS/XTexFont.h"
#include "XS/XTextureStage.h"
#include "XS/XTriangleSet.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSOGLES/XDrawAction.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglDrawAction.h"
#include "XSOGLES/XStateManager.h"
#include "XSOGLES/XStateManagerSingleton.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawTextures.h"

namespace {

using drawactiontest::New;
using drawactiontest::NewDrawAction;

// ---- Classes, tables and container ids

TEST(XDrawAction, ClassesInterfacesAndMethodRecords) {
  ogltest::StartEngine();
  EXPECT_EQ(XDrawAction::c_class.GetBase(), &XAction::c_class);
  EXPECT_EQ(XOglDrawAction::c_class.GetBase(), &XDrawAction::c_class);
  EXPECT_EQ(XDrawAction::c_class.GetCategory(), kCategory_Action);
  EXPECT_EQ(XOglDrawAction::c_class.GetCategory(), kCategory_Action);
  const _GUID drawAction = {0xB58EC014, 0x7B7E, 0x43B3, {0x9E, 0xA8, 0x8F, 0x84, 0xF7, 0x03, 0xF5, 0xF4}};
  const _GUID oglDrawAction = {0x685BF5C0, 0x9CEE, 0x4912, {0xB9, 0x1C, 0x75, 0x3C, 0x3D, 0x9E, 0x40, 0xCC}};
  const _GUID iidOgl = {0x5CE9FB72, 0xBEE9, 0x480A, {0xB6, 0xE3, 0x31, 0xBC, 0x44, 0x45, 0xD7, 0x91}};
  EXPECT_EQ(CLSID_XDrawAction, drawAction);
  EXPECT_EQ(CLSID_XOglDrawAction, oglDrawAction);
  EXPECT_EQ(IID_IXOglDrawAction, iidOgl);
  EXPECT_EQ(ZymGetVezed()->FindClass(CLSID_XOglDrawAction), &XOglDrawAction::c_class);

  // Created by class GUID, each answers its interfaces.
  for (const _GUID* pClsid : {&CLSID_XDrawAction, &CLSID_XOglDrawAction}) {
    ZymPtr<IUnknown> object(ZymInternalCreateInstance(*pClsid));
    ASSERT_TRUE(object);
    for (const _GUID* pIid : {&IID_IXDrawAction, &IID_IXAction}) {
      IUnknown* p = nullptr;
      ASSERT_EQ(object->QueryInterface(*pIid, reinterpret_cast<void**>(&p)), ZYM_OK);
      p->Release();
    }
    IUnknown* p = nullptr;
    const ZRESULT hr = object->QueryInterface(IID_IXOglDrawAction, reinterpret_cast<void**>(&p));
    EXPECT_EQ(hr == ZYM_OK, pClsid == &CLSID_XOglDrawAction);
    if (p) p->Release();
  }

  // The method records under their names.
  std::vector<std::string> drawRecords, oglRecords;
  for (XComponentRegistry::DerivedComponentIterator it(kCategory_ActionMethods, CLSID_XDrawAction); !it.IsEnd(); ++it)
    drawRecords.push_back(it->m_pName);
  for (XComponentRegistry::DerivedComponentIterator it(kCategory_ActionMethods, CLSID_XOglDrawAction); !it.IsEnd();
       ++it)
    oglRecords.push_back(it->m_pName);
  EXPECT_EQ(drawRecords, std::vector<std::string>{"XDrawAction_Methods"});
  EXPECT_EQ(oglRecords, std::vector<std::string>{"XOglDrawAction_Methods"});
  // The binding record of the container ids.
  bool bBindings = false;
  for (uint32_t i = 0; i < XComponentRegistry::GetComponentCount(kCategory_ContainerBinding); ++i)
    if (std::string(XComponentRegistry::GetComponent(kCategory_ContainerBinding, i)->m_pName) ==
        "XOglDrawAction_Bindings")
      bBindings = true;
  EXPECT_TRUE(bBindings);
}

TEST(XDrawAction, ThePlatformNeutralActionDrawsNothing) {
  ogltest::StartEngine();
  ZymPtr<XDrawAction> action(ZymFromPrimaryInterface<XDrawAction>(XDrawAction::c_class._CreateInstance()));
  ZymPtr<XShape> shape = New<XShape>();
  EXPECT_EQ(action->Apply(shape), ZYM_E_NOTIMPL);
  EXPECT_EQ(action->Start(shape), ZYM_E_NOTIMPL);
  EXPECT_EQ(action->Finish(shape), ZYM_E_NOTIMPL);
  EXPECT_EQ(action->SetStreamBufferCapacity(16), ZYM_E_NOTIMPL);
  EXPECT_EQ(action->GetStateManager(), nullptr);
}

TEST(XOglDrawAction, FixesTheContainerIdsOfTheClassesItDrawsMost) {
  ogltest::StartEngine();
  const std::pair<const _GUID*, uint32_t> bindings[] = {
      {&CLSID_XMatrixEntry, 0},
      {&CLSID_XShape, 1},
      {&CLSID_XSkinShape, 2},
      {&CLSID_XIndexedTriangleSet, 3},
      {&CLSID_XIndexedTriangleStripSet, 4},
      {&CLSID_XParticleSet, 5},
      {&CLSID_XBillboardSpriteSet, 6},
      {&CLSID_XCullFace, 7},
      {&CLSID_XAlphaTest, 8},
      {&CLSID_XZBufferWriteEnable, 9},
      {&CLSID_XDepthTest, 10},
      {&CLSID_XMaterial, 11},
      {&CLSID_XShadeMode, 12},
      {&CLSID_XBlendModeGL, 14},
      {&CLSID_XScreenCopy, 15},
  };
  for (const auto& [pGuid, id] : bindings) {
    uint32_t actual = 0xFFFF;
    ASSERT_EQ(XContainerClass::GetContainerIdFromClsId(*pGuid, actual), ZYM_OK);
    EXPECT_EQ(actual, id) << ZymGetVezed()->FindClass(*pGuid)->GetName();
  }
  // Instances carry the fixed id.
  EXPECT_EQ(New<XShape>()->GetContainerId(), 1u);
  EXPECT_EQ(New<XBlendModeGL>()->GetContainerId(), 14u);
}

// ---- The drawing context

// A render context that is not an OpenGL one: it answers the base context
// interface only.
class PlainContext : public IXRenderContext {
 public:
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    if (iid == IID_IUnknown || iid == IID_IXRenderContext) {
      *ppv = this;
      AddRef();
      return ZYM_OK;
    }
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++m_nRefs; }
  uint32_t Release() override { return --m_nRefs; }
  ZRESULT Initialize(IXRenderTarget*) override { return ZYM_OK; }
  ZRESULT MakeCurrent() override { return ZYM_OK; }
  ZRESULT ReleaseCurrent() override { return ZYM_OK; }
  ZRESULT SetSwapBuffers(bool) override { return ZYM_OK; }
  IXRenderTarget* GetRenderTarget() override { return nullptr; }
  ZRESULT StartRendering() override { return ZYM_OK; }
  ZRESULT FinishRendering() override { return ZYM_OK; }
  bool IsRendering() override { return false; }
  ZRESULT Clear(unsigned int) override { return ZYM_OK; }
  ZRESULT SetClearColor(const XColor4f*) override { return ZYM_OK; }
  XColor4f* GetClearColor(XColor4f* p) override { return p; }
  ZRESULT SetClearDepth(float) override { return ZYM_OK; }
  float GetClearDepth() override { return 0.0f; }
  ZRESULT SetClearStencil(unsigned int) override { return ZYM_OK; }
  unsigned int GetClearStencil() override { return 0; }
  ZRESULT SetViewport(int, int, unsigned int, unsigned int) override { return ZYM_OK; }
  ZRESULT GetViewport(int*, int*, unsigned int*, unsigned int*) override { return ZYM_OK; }
  ZRESULT SetProjection(const XMatrix4* pMatrix) override {
    m_Projections.push_back(*pMatrix);
    return ZYM_OK;
  }
  XMatrix4* GetProjection(XMatrix4* p) override { return p; }
  ZRESULT SetView(const XMatrix4*) override { return ZYM_OK; }
  XMatrix4* GetView(XMatrix4* p) override { return p; }
  uint32_t GetFrameBuffer() override { return 0; }
  ZRESULT Reset() override { return ZYM_OK; }

  uint32_t m_nRefs = 0;
  std::vector<XMatrix4> m_Projections;
};

TEST(XDrawAction, EachActionTakesTheContextInterfaceOfItsKind) {
  ogltest::StartEngine();
  PlainContext plain;
  ZymPtr<XOglContext> ogl = New<XOglContext>();
  // The neutral action takes any render context.
  ZymPtr<XDrawAction> neutral(ZymFromPrimaryInterface<XDrawAction>(XDrawAction::c_class._CreateInstance()));
  EXPECT_EQ(neutral->SetContext(&plain), ZYM_OK);
  EXPECT_EQ(neutral->GetContext(), &plain);
  EXPECT_EQ(plain.m_nRefs, 1u);
  // Its projection entries go to that context.
  ZymPtr<XProjectionMatrixEntry> entry = New<XProjectionMatrixEntry>();
  XMatrix4 m = XMatrix4::Identity;
  m.m34 = -1.0f;
  entry->SetMatrix(m);
  EXPECT_EQ(ZymDrawProjectionMatrixEntry(neutral.Get(), entry), 0);
  ASSERT_EQ(plain.m_Projections.size(), 1u);
  EXPECT_EQ(plain.m_Projections[0].m34, -1.0f);
  // A new context replaces the old one, whose reference goes.
  EXPECT_EQ(neutral->SetContext(ogl), ZYM_OK);
  EXPECT_EQ(plain.m_nRefs, 0u);

  // The OpenGL action refuses a context that is not an OpenGL one and then
  // holds none.
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  const uint32_t refs = ogl->GetRefCount();
  EXPECT_EQ(action->SetContext(ogl), ZYM_OK);
  EXPECT_EQ(action->GetContext(), static_cast<IXRenderContext*>(ogl.Get()));
  EXPECT_EQ(action->GetTypedContext(), static_cast<IXOglRenderContext*>(ogl.Get()));
  EXPECT_EQ(ogl->GetRefCount(), refs + 1);
  EXPECT_EQ(action->SetContext(&plain), ZYM_E_INVALIDARG);
  EXPECT_EQ(action->GetContext(), nullptr);
  EXPECT_EQ(ogl->GetRefCount(), refs);
  EXPECT_EQ(plain.m_nRefs, 0u);
  EXPECT_EQ(action->SetContext(nullptr), ZYM_E_INVALIDARG);
  // Without a context a projection entry is passed over.
  EXPECT_EQ(ZymDrawProjectionMatrixEntry(action.Get(), entry), 0);
}

TEST(XOglDrawAction, TransformFontTimeAndMaskBits) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  // Initial state.
  EXPECT_EQ(std::memcmp(action->GetTransform(), &XMatrix4::Identity, sizeof(XMatrix4)), 0);
  EXPECT_TRUE(action->IsTransformDirty());
  EXPECT_EQ(action->GetFont(), nullptr);
  EXPECT_EQ(action->GetTime(), 0.0f);
  EXPECT_EQ(action->GetContext(), nullptr);
  EXPECT_NE(action->GetStateManager(), nullptr);
  EXPECT_EQ(action->GetPolyCount(), 0u);
  EXPECT_EQ(action->GetNumDrawCalls(), 0u);
  EXPECT_FALSE(action->GetDisplayBounds() || action->GetDisplayFakeMips() || action->GetDisplayShaders() ||
               action->GetDisplayDrawCalls() || action->GetForceLineDraw() || action->GetForceNoCull());

  XMatrix4 m = XMatrix4::Identity;
  m.m41 = 5.0f;
  action->ClearTransformDirty();
  EXPECT_EQ(action->SetTransform(&m), ZYM_OK);
  EXPECT_EQ(action->GetTransform()->m41, 5.0f);
  EXPECT_TRUE(action->IsTransformDirty());

  ZymPtr<XTexFont> font = New<XTexFont>();
  EXPECT_EQ(action->SetFont(font), ZYM_OK);
  EXPECT_EQ(action->GetFont(), font.Get());
  EXPECT_EQ(action->SetTime(2.5f), ZYM_OK);
  EXPECT_EQ(action->GetTime(), 2.5f);

  EXPECT_TRUE(action->GetMaskBit(0));
  EXPECT_EQ(action->SetMaskBit(33, true), ZYM_OK);  // bit 1
  EXPECT_TRUE(action->GetMaskBit(1));
  EXPECT_EQ(action->SetMaskBit(0, false), ZYM_OK);
  EXPECT_FALSE(action->GetMaskBit(32));
  EXPECT_NE(action->GetDispatchTable(), nullptr);
}

TEST(XOglDrawAction, DefaultAttributesReplaceByIdAndReachTheStateManager) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  ZymPtr<XBlendModeGL> blend1 = New<XBlendModeGL>();
  ZymPtr<XBlendModeGL> blend2 = New<XBlendModeGL>();
  ZymPtr<XAlphaTest> alpha = New<XAlphaTest>();
  EXPECT_EQ(action->AddDefaultAttribute(blend1), ZYM_OK);
  EXPECT_EQ(action->AddDefaultAttribute(alpha), ZYM_OK);
  EXPECT_EQ(action->AddDefaultAttribute(blend2), ZYM_OK);
  unsigned count = 0;
  XAttribute* const* p = action->GetDefaultAttributes(count);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(p[0], blend2.Get());
  EXPECT_EQ(p[1], alpha.Get());
  // The state manager's defaults by id hold them, the rest its singleton's.
  unsigned all = 0;
  XAttribute* const* pAll = action->GetAllDefaultAttributes(all);
  ASSERT_EQ(all, XStateManagerSingleton::GetAttributeCount());
  EXPECT_EQ(pAll[blend2->GetAttributeId()], blend2.Get());
  EXPECT_EQ(pAll[alpha->GetAttributeId()], alpha.Get());
  const uint32_t depthId = XStateManager::GetAttributeId(XDepthTest::c_class.GetId());
  EXPECT_EQ(pAll[depthId], XStateManagerSingleton::GetInstance()->GetDefault(depthId));
  // One reference each while held: blend1 was let go.
  EXPECT_EQ(blend1->GetRefCount(), 1u);
  EXPECT_EQ(blend2->GetRefCount(), 2u);

  // Removing: by exact class; the state manager keeps what it was given.
  EXPECT_EQ(action->RemoveDefaultAttribute(&XBlendModeGL::c_class), ZYM_OK);
  EXPECT_EQ(action->RemoveDefaultAttribute(&XBlendModeGL::c_class), ZYM_E_FAIL);
  EXPECT_EQ(action->RemoveDefaultAttribute(&XDepthTest::c_class), ZYM_E_FAIL);
  p = action->GetDefaultAttributes(count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(p[0], alpha.Get());
  EXPECT_EQ(blend2->GetRefCount(), 1u);
  pAll = action->GetAllDefaultAttributes(all);
  EXPECT_EQ(pAll[blend2->GetAttributeId()], blend2.Get());
}

TEST(XOglDrawActionDeathTest, DefaultAttributePreconditions) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  EXPECT_DEATH(action->AddDefaultAttribute(nullptr), "pAttribute");
  EXPECT_DEATH(action->RemoveDefaultAttribute(&XShape::c_class), "XAttribute::c_class");
}

// ---- The headless OpenGL frame

// A unit quad in the plane z, x from x0 to x1 and y from -2 to 2, as two
// triangles, in one constant colour.
ZymPtr<XShape> Quad(float x0, float x1, float z, XColor4f colour, XShader* pShader, uint32_t transparencyMode) {
  ZymPtr<XCoord3fSet> coords = New<XCoord3fSet>();
  const XVector3 v[6] = {{x0, -2, z}, {x1, -2, z}, {x1, 2, z}, {x0, -2, z}, {x1, 2, z}, {x0, 2, z}};
  XVector3* pData = coords->GetCoord().Edit(6);
  for (int i = 0; i < 6; ++i) pData[i] = v[i];
  ZymPtr<XConstColorSet> colours = New<XConstColorSet>();
  colours->SetColor(&colour);
  ZymPtr<XTriangleSet> triangles = New<XTriangleSet>();
  triangles->SetPrimitiveCount(2);
  triangles->SetCoordSet(coords);
  triangles->SetColorSet(colours);
  ZymPtr<XShape> shape = New<XShape>();
  shape->SetGeometry(triangles);
  shape->SetShader(pShader);
  shape->SetFlags(transparencyMode << 1);
  shape->SetBounds(XBoundSphere{(x0 + x1) / 2, 0, z, 3});
  return shape;
}

ZymPtr<XSimpleShader> Shader(std::initializer_list<XAttribute*> attributes) {
  ZymPtr<XSimpleShader> shader = New<XSimpleShader>();
  for (XAttribute* a : attributes) shader->GetAttributes().Append(a);
  return shader;
}

// The state-changing OpenGL entry points the counting layer sees.
const char* const kStateCalls[] = {
    "glEnable",
    "glDisable",
    "glBlendFunc",
    "glAlphaFunc",
    "glDepthFunc",
    "glStencilFunc",
    "glStencilOp",
    "glDepthMask",
    "glShadeModel",
    "glPointSize",
    "glLineWidth",
    "glPolygonOffset",
    "glMaterialf",
    "glMaterialfv",
    "glBindTexture",
    "glTexParameteri",
    "glTexParameterf",
    "glTexEnvi",
    "glTexEnvfv",
    "glActiveTexture",
    "glClientActiveTexture",
    "glEnableClientState",
    "glDisableClientState",
    "glTexImage2D",
};

std::map<std::string, uint32_t> StateCalls() {
  std::map<std::string, uint32_t> calls;
  for (const char* pName : kStateCalls)
    if (uint32_t n = glcount::Count(pName)) calls[pName] = n;
  return calls;
}

class DrawFrameTest : public drawactiontest::FrameTest {
 protected:
  void SetUp() override {
    drawactiontest::FrameTest::SetUp();
    if (HasFatalFailure()) return;
    m_pCullSort =
        ZymPtr<XCullSortAction>(ZymFromPrimaryInterface<XCullSortAction>(XCullSortAction::c_class._CreateInstance()));
    // Opaque and alpha-tested shapes in walk order, blended ones after them
    // back to front.
    m_pCullSort->SetBinCount(2);
    m_pCullSort->SetBinSortMode(0, kBinSortNone);
    m_pCullSort->SetBinSortMode(1, kBinSortBackToFront);
    m_pCullSort->SetDefaultBin(kGeomClassOpaque, 0);
    m_pCullSort->SetDefaultBin(kGeomClassTransparent, 1);
    m_pCamera = ZymPtr<XCamera>(ZymFromPrimaryInterface<XCamera>(XCamera::c_class._CreateInstance()));
    const XFrustum frustum = {-3.0f, 3.0f, -2.0f, 2.0f, 1.0f, 100.0f, true};
    m_pCamera->SetFrustum(&frustum);
    m_pCamera->SetPosition(XVector3{0, 0, 10});
    m_pCamera->SetLookAt(XVector3{0, 0, 0});
    m_pRoot = New<XGroup>();
  }

  // One frame: clear, cull-sort the root, draw the list. The draw's result.
  int32_t DrawFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_pCullSort->Reset();
    m_pCullSort->SetCullMode(false);
    m_pCullSort->SetCamera(m_pCamera, 0);
    m_pCullSort->Apply(m_pRoot);
    XContainer* pList = m_pCullSort->GetResult();
    return m_pAction->Apply(pList);
  }

  // The pixel column where the world x (at y = 0, z = 0) lands, computed
  // from the camera's matrices (row vectors) and the viewport.
  int Column(float x) {
    const XMatrix4& v = m_pCamera->GetView();
    const XMatrix4& p = m_pCamera->GetProjection();
    const float e[4] = {x * v.m11 + v.m41, x * v.m12 + v.m42, x * v.m13 + v.m43, x * v.m14 + v.m44};
    const float cx = e[0] * p.m11 + e[1] * p.m21 + e[2] * p.m31 + e[3] * p.m41;
    const float cw = e[0] * p.m14 + e[1] * p.m24 + e[2] * p.m34 + e[3] * p.m44;
    return (int)std::floor((cx / cw + 1.0f) * 0.5f * kWidth);
  }

  ZymPtr<XCullSortAction> m_pCullSort;
  ZymPtr<XCamera> m_pCamera;
  ZymPtr<XGroup> m_pRoot;
};

// Colour channels after blending are within one step of the exact value
// (the fixture's ExpectColour).
TEST_F(DrawFrameTest, OpaqueBlendedAndAlphaTestedQuadsReachTheFrameBuffer) {
  ZymPtr<XBlendModeGL> noBlend = New<XBlendModeGL>();
  noBlend->SetSourceFactor(kBlendFactorOne);
  noBlend->SetDestFactor(kBlendFactorZero);
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  blend->SetSourceFactor(kBlendFactorSrcAlpha);
  blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  ZymPtr<XAlphaTest> alphaTest = New<XAlphaTest>();
  alphaTest->SetEnable(true);
  alphaTest->SetCompareFunction(kCompareFunctionGreater);
  alphaTest->SetRefValue(0.5f);
  ZymPtr<XSimpleShader> opaque = Shader({noBlend});
  ZymPtr<XSimpleShader> blended = Shader({blend});
  ZymPtr<XSimpleShader> cutOut = Shader({noBlend, alphaTest});

  // Left third: opaque red. Middle: opaque green behind half-transparent
  // blue. Right third: alpha-tested, yellow at alpha 0.8 (kept) on the left
  // half, magenta at alpha 0.2 (discarded) on the right half.
  m_pRoot->GetChildren().Append(Quad(-3, -1, 0, {1, 0, 0, 1}, opaque, 0));
  m_pRoot->GetChildren().Append(Quad(-1, 1, -1, {0, 1, 0, 1}, opaque, 0));
  m_pRoot->GetChildren().Append(Quad(-1, 1, 0, {0, 0, 1, 0.5f}, blended, 1));
  m_pRoot->GetChildren().Append(Quad(1, 2, 0, {1, 1, 0, 0.8f}, cutOut, 2));
  m_pRoot->GetChildren().Append(Quad(2, 3, 0, {1, 0, 1, 0.2f}, cutOut, 2));

  ASSERT_EQ(DrawFrame(), 0);
  EXPECT_EQ(ogltest::TakeGLError(), 0u);
  ExpectColour(ColumnPixel(Column(-2.0f)), {255, 0, 0}, "opaque");
  ExpectColour(ColumnPixel(Column(0.0f)), {0, 128, 128}, "blended");
  ExpectColour(ColumnPixel(Column(1.5f)), {255, 255, 0}, "alpha test passed");
  ExpectColour(ColumnPixel(Column(2.5f)), {0, 0, 0}, "alpha test failed");
  // Five quads of two triangles.
  EXPECT_EQ(m_pAction->GetPolyCount(), 10u);

  // The same frame again gives the same pixels.
  ASSERT_EQ(DrawFrame(), 0);
  ExpectColour(ColumnPixel(Column(-2.0f)), {255, 0, 0}, "opaque, frame 2");
  ExpectColour(ColumnPixel(Column(0.0f)), {0, 128, 128}, "blended, frame 2");
  ExpectColour(ColumnPixel(Column(1.5f)), {255, 255, 0}, "alpha test passed, frame 2");
  ExpectColour(ColumnPixel(Column(2.5f)), {0, 0, 0}, "alpha test failed, frame 2");
}

TEST_F(DrawFrameTest, ASecondFrameOfOneStateSendsNoStateAtAll) {
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  blend->SetSourceFactor(kBlendFactorSrcAlpha);
  blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  ZymPtr<XSimpleShader> shader = Shader({blend});
  m_pRoot->GetChildren().Append(Quad(-3, 0, 0, {0, 0, 1, 0.5f}, shader, 0));
  m_pRoot->GetChildren().Append(Quad(0, 3, 0, {0, 0, 1, 0.5f}, shader, 0));

  glcount::Reset();
  ASSERT_EQ(DrawFrame(), 0);
  const std::map<std::string, uint32_t> first = StateCalls();
  // The first frame did send the blend state and the vertex array.
  EXPECT_EQ(first.count("glBlendFunc"), 1u) << testing::PrintToString(first);
  EXPECT_EQ(first.count("glEnableClientState"), 1u) << testing::PrintToString(first);

  glcount::Reset();
  ASSERT_EQ(DrawFrame(), 0);
  EXPECT_EQ(StateCalls(), (std::map<std::string, uint32_t>{})) << testing::PrintToString(glcount::Counts());
  // The one matrix entry is loaded once for both shapes.
  EXPECT_EQ(glcount::Count("glLoadMatrixf"), 1u);
  // Both quads are drawn: blue at half strength over black.
  ExpectColour(ColumnPixel(Column(-1.5f)), {0, 0, 128}, "left");
  ExpectColour(ColumnPixel(Column(1.5f)), {0, 0, 128}, "right");
}

TEST_F(DrawFrameTest, RepeatedMixedFramesSendOnlyTheStateThatChanges) {
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  blend->SetSourceFactor(kBlendFactorSrcAlpha);
  blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  ZymPtr<XAlphaTest> alphaTest = New<XAlphaTest>();
  alphaTest->SetEnable(true);
  alphaTest->SetCompareFunction(kCompareFunctionGreater);
  alphaTest->SetRefValue(0.5f);
  ZymPtr<XSimpleShader> opaque = Shader({});
  ZymPtr<XSimpleShader> cutOut = Shader({alphaTest});
  ZymPtr<XSimpleShader> blended = Shader({blend});
  // Drawing order: two opaque, two alpha-tested, one blended.
  m_pRoot->GetChildren().Append(Quad(-3, -2, 0, {1, 0, 0, 1}, opaque, 0));
  m_pRoot->GetChildren().Append(Quad(-2, -1, 0, {0, 1, 0, 1}, opaque, 0));
  m_pRoot->GetChildren().Append(Quad(-1, 0, 0, {1, 1, 0, 1}, cutOut, 2));
  m_pRoot->GetChildren().Append(Quad(0, 1, 0, {1, 1, 1, 1}, cutOut, 2));
  m_pRoot->GetChildren().Append(Quad(1, 3, 0, {0, 0, 1, 0.5f}, blended, 1));

  ASSERT_EQ(DrawFrame(), 0);
  glcount::Reset();
  ASSERT_EQ(DrawFrame(), 0);
  const std::map<std::string, uint32_t> second = StateCalls();
  // Per frame the state goes round once: the alpha test on for the cut-out
  // shader and off again for the blended one, blending on for the blended
  // shader and off again for the first opaque shape. Nothing else changes.
  const std::map<std::string, uint32_t> expected = {
      {"glAlphaFunc", 1}, {"glBlendFunc", 1}, {"glEnable", 2}, {"glDisable", 2}};
  EXPECT_EQ(second, expected) << testing::PrintToString(glcount::Counts());
  // One draw call per quad; each colour differs from the one before.
  EXPECT_EQ(glcount::Count("glColor4f"), 5u);
  glcount::Reset();
  ASSERT_EQ(DrawFrame(), 0);
  EXPECT_EQ(StateCalls(), expected);
}

TEST_F(DrawFrameTest, MatrixEntriesAreLoadedOnlyBeforeAShape) {
  ZymPtr<XSimpleShader> shader = Shader({});
  ZymPtr<XShape> a = Quad(-3, 0, 0, {1, 0, 0, 1}, shader, 0);
  ZymPtr<XShape> b = Quad(0, 3, 0, {0, 1, 0, 1}, shader, 0);
  ZymPtr<XDisplayList> list = New<XDisplayList>();
  ZymPtr<XProjectionMatrixEntry> projection = New<XProjectionMatrixEntry>();
  projection->SetMatrix(m_pCamera->GetProjection());
  ZymPtr<XMatrixEntry> view = New<XMatrixEntry>();
  view->SetMatrix(m_pCamera->GetView());
  ZymPtr<XMatrixEntry> trailing = New<XMatrixEntry>();
  XMatrix4 shifted = m_pCamera->GetView();
  shifted.m41 += 1.0f;
  trailing->SetMatrix(shifted);
  void* entries[] = {projection.Get(), view.Get(), a.Get(), b.Get(), trailing.Get()};
  void** p = list->GetChildren().Edit(5);
  for (int i = 0; i < 5; ++i) p[i] = entries[i];

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glcount::Reset();
  EXPECT_EQ(m_pAction->Apply(list), 0);
  // Two shapes under one entry: one load; the trailing entry loads nothing
  // but becomes the current transform.
  EXPECT_EQ(glcount::Count("glLoadMatrixf"), 1u);
  EXPECT_EQ(m_pAction->GetTransform()->m41, shifted.m41);
  EXPECT_TRUE(m_pAction->IsTransformDirty());
  // The projection went to the context.
  XMatrix4 loaded;
  m_pContext->GetProjection(&loaded);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ((&loaded.m11)[i], (&m_pCamera->GetProjection().m11)[i]) << i;
  ExpectColour(ColumnPixel(Column(-1.5f)), {255, 0, 0}, "first shape");
  ExpectColour(ColumnPixel(Column(1.5f)), {0, 255, 0}, "second shape");

  // An empty list draws nothing and succeeds.
  ZymPtr<XDisplayList> empty = New<XDisplayList>();
  glcount::Reset();
  EXPECT_EQ(m_pAction->Apply(empty), 0);
  EXPECT_EQ(glcount::Count("glLoadMatrixf"), 0u);
  EXPECT_EQ(m_pAction->GetPolyCount(), 0u);
}

TEST_F(DrawFrameTest, AShapeWithOnlyAShaderAppliesItsState) {
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  blend->SetSourceFactor(kBlendFactorSrcAlpha);
  blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  ZymPtr<XShape> shape = New<XShape>();
  shape->SetShader(Shader({blend}));
  ZymPtr<XGroup> root = New<XGroup>();
  root->GetChildren().Append(shape);
  glDisable(GL_BLEND);
  EXPECT_EQ(m_pAction->Apply(root), 0);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint src = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  EXPECT_EQ(src, GL_SRC_ALPHA);
}

TEST_F(DrawFrameTest, StartResetsTheFrameAndAppliesTheDefaultStages) {
  m_pRoot->GetChildren().Append(Quad(-3, 3, 0, {1, 1, 1, 1}, Shader({}), 0));
  // An indexed quad: indexed triangle sets count draw calls.
  ZymPtr<XShape> indexed = Quad(-3, 3, 0, {1, 1, 1, 1}, Shader({}), 0);
  ZymPtr<XIndexedTriangleSet> triangles = New<XIndexedTriangleSet>();
  XGeoSet* pPlain = static_cast<XGeoSet*>(indexed->GetGeometry());
  triangles->SetPrimitiveCount(2);
  triangles->SetCoordSet(pPlain->GetCoordSet());
  triangles->SetColorSet(pPlain->GetColorSet());
  ZymPtr<XIndexSet> indices = New<XIndexSet>();
  uint16_t* pIndex = indices->GetIndex().Edit(6);
  for (uint16_t i = 0; i < 6; ++i) pIndex[i] = i;
  triangles->SetIndexSet(indices);
  indexed->SetGeometry(triangles);
  m_pRoot->GetChildren().Append(indexed);
  EXPECT_EQ(m_pAction->GetNumDrawCalls(), 0u);
  ASSERT_EQ(DrawFrame(), 0);
  EXPECT_EQ(m_pAction->GetPolyCount(), 4u);
  // The frame's count is kept by Finish.
  EXPECT_EQ(m_pAction->GetNumDrawCalls(), 1u);
  XStateManager* pManager = m_pAction->GetStateManager();
  EXPECT_EQ(pManager->GetStageCount(), Xgl::g_pApiState->GetUnitCount());
  for (uint32_t unit = 0; unit < pManager->GetStageCount(); ++unit)
    EXPECT_EQ(pManager->GetCurrentTextureStage(unit), pManager->GetDefaultTextureStage(unit)) << unit;
  EXPECT_EQ(m_pAction->GetApiResourceManager(),
            static_cast<IXOglApiResourceManager*>(ZymGetSingleton<XOglApiResourceManager>()));
  // A new frame of nothing: the statistics start again.
  m_pRoot = New<XGroup>();
  ASSERT_EQ(DrawFrame(), 0);
  EXPECT_EQ(m_pAction->GetPolyCount(), 0u);
  EXPECT_EQ(m_pAction->GetNumDrawCalls(), 0u);
}

TEST_F(DrawFrameTest, ForceNoCullSwitchesFaceCullingAndForgetsTheCullState) {
  XStateManager* pManager = m_pAction->GetStateManager();
  const uint32_t cullId = XStateManager::GetAttributeId(XCullFace::c_class.GetId());
  const uint32_t fillId = XStateManager::GetAttributeId(XFillMode::c_class.GetId());
  m_pRoot->GetChildren().Append(Quad(-3, 3, 0, {1, 1, 1, 1}, Shader({}), 0));
  ASSERT_EQ(DrawFrame(), 0);
  ASSERT_NE(pManager->GetCurrentAttribute(cullId), nullptr);
  ASSERT_NE(pManager->GetCurrentAttribute(fillId), nullptr);

  EXPECT_EQ(m_pAction->SetForceNoCull(false), ZYM_OK);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(m_pAction->GetForceNoCull());
  EXPECT_EQ(pManager->GetCurrentAttribute(cullId), nullptr);
  EXPECT_EQ(m_pAction->SetForceNoCull(true), ZYM_OK);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(m_pAction->GetForceNoCull());

  EXPECT_EQ(m_pAction->SetForceLineDraw(true), ZYM_OK);
  EXPECT_TRUE(m_pAction->GetForceLineDraw());
  EXPECT_EQ(pManager->GetCurrentAttribute(fillId), nullptr);
}

TEST_F(DrawFrameTest, AMultiTextureShaderFlagsTheShapeAndCleansUpAfterIt) {
  if (Xgl::g_pApiState->GetUnitCount() < 2) GTEST_SKIP() << "one texture unit";
  ZymPtr<XTextureStage> layer1 = New<XTextureStage>();
  ZymPtr<XTextureStage> layer2 = New<XTextureStage>();
  ZymPtr<XMultiTexShader> shader = New<XMultiTexShader>();
  shader->SetLayer1(layer1);
  shader->SetLayer2(layer2);
  ZymPtr<XShape> shape = Quad(-3, 3, 0, {1, 1, 1, 1}, shader, 0);
  ZymPtr<XGroup> root = New<XGroup>();
  root->GetChildren().Append(shape);
  EXPECT_EQ(m_pAction->Apply(root), 0);
  XStateManager* pManager = m_pAction->GetStateManager();
  EXPECT_EQ(pManager->GetCurrentTextureStage(0), layer1.Get());
  EXPECT_EQ(pManager->GetCurrentTextureStage(1), layer2.Get());
  // After the shape the multi-texture bits are clear and nothing is pending.
  EXPECT_EQ(m_pAction->GetDrawState().m_uFlags & (kZymOglFlagMultiTexture | kZymOglFlagMultiTexCoord), 0u);
  EXPECT_EQ(m_pAction->GetPendingCleanup(), nullptr);

  // The shader alone (no shape runs the clean-up): the flag stays set and
  // the clean-up stays pending.
  shape->SetGeometry(nullptr);
  m_pAction->GetDrawState().m_uFlags = 0;
  ZymPtr<XDisplayList> list = New<XDisplayList>();
  void** p = list->GetChildren().Edit(1);
  p[0] = shader.Get();
  EXPECT_EQ(m_pAction->Apply(list), 0);
  EXPECT_NE(m_pAction->GetDrawState().m_uFlags & kZymOglFlagMultiTexture, 0u);
  EXPECT_EQ(m_pAction->GetPendingCleanup(), &ZymOglCleanupMultiTexShader);
}

TEST_F(DrawFrameTest, SkinnedShapesSetThePaletteAndStoreNoBounds) {
  ZymPtr<XBone> bone1 = New<XBone>();
  ZymPtr<XBone> bone2 = New<XBone>();
  ZymPtr<XSkinShape> skin = New<XSkinShape>();
  skin->SetShader(Shader({}));
  skin->GetBones().Append(bone1);
  skin->GetBones().Append(bone2);
  ZymPtr<XShape> plain = Quad(-3, 3, 0, {1, 1, 1, 1}, Shader({}), 0);
  plain->SetBounds(XBoundSphere{1, 2, 3, 2});
  ZymPtr<XGroup> root = New<XGroup>();
  root->GetChildren().Append(skin);
  root->GetChildren().Append(plain);
  EXPECT_EQ(m_pAction->SetDisplayBounds(true), ZYM_OK);
  XMatrix4 t = XMatrix4::Identity;
  t.m41 = 10.0f;
  m_pAction->SetTransform(&t);
  // Bounds stored during an apply are let go at its end; the skinned
  // shape's palette is set only while it is drawn (the count is kept).
  EXPECT_EQ(m_pAction->Apply(root), 0);
  EXPECT_TRUE(m_pAction->GetStoredBounds().empty());
  EXPECT_TRUE(m_pAction->GetDisplayBounds());
  EXPECT_EQ(m_pAction->GetDrawState().m_ppBones, nullptr);
  EXPECT_EQ(m_pAction->GetDrawState().m_nBoneCount, 2u);

  // StoreBounds: the transform moved to the centre and scaled by the radius
  // (the spheres drawn after the list left their own transform current).
  m_pAction->SetTransform(&t);
  m_pAction->StoreBounds(&plain->GetBounds());
  ASSERT_EQ(m_pAction->GetStoredBounds().size(), 1u);
  const XMatrix4& m = m_pAction->GetStoredBounds()[0];
  EXPECT_EQ(m.m11, 2.0f);
  EXPECT_EQ(m.m22, 2.0f);
  EXPECT_EQ(m.m33, 2.0f);
  EXPECT_EQ(m.m41, 11.0f);
  EXPECT_EQ(m.m42, 2.0f);
  EXPECT_EQ(m.m43, 3.0f);
  EXPECT_EQ(m.m44, 1.0f);
}

TEST_F(DrawFrameTest, GroupsRestoreTheKeyOffset) {
  ZymPtr<XCore> core = New<XCore>();
  ZymPtr<XGroup> group = New<XGroup>();
  group->SetCore(core);
  group->GetChildren().Append(Quad(-3, 3, 0, {0, 0, 1, 1}, Shader({}), 0));
  m_pAction->SetKeyOffset(7);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(m_pAction->Apply(group), 0);
  EXPECT_EQ(m_pAction->GetKeyOffset(), 0u);  // Start zeroes it, the group restores it
  // The core walked the children: the quad was drawn.
  ExpectColour(ColumnPixel(Column(0.0f)), {0, 0, 255}, "child of the core");
}

TEST_F(DrawFrameTest, TextureFontsBecomeTheCurrentFontAndDrawAsShaders) {
  ZymPtr<XTexFont> font = New<XTexFont>();
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  blend->SetSourceFactor(kBlendFactorSrcAlpha);
  blend->SetDestFactor(kBlendFactorOne);
  font->GetAttributes().Append(blend);
  ZymPtr<XShape> shape = New<XShape>();
  shape->SetShader(font);
  ZymPtr<XGroup> root = New<XGroup>();
  root->GetChildren().Append(shape);
  EXPECT_EQ(m_pAction->Apply(root), 0);
  EXPECT_EQ(m_pAction->GetFont(), font.Get());
  // The simple-shader handler applied the font's attributes.
  GLint dst = 0;
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(dst, GL_ONE);
}

TEST_F(DrawFrameTest, MultiPageFontsBindTheirCurrentPage) {
  ZymPtr<XMultiTexFont> font = New<XMultiTexFont>();
  ZymPtr<XMultiTexFontPage> page0 = New<XMultiTexFontPage>();
  ZymPtr<XMultiTexFontPage> page1 = New<XMultiTexFontPage>();
  ZymPtr<XTextureStage> texture0 = New<XTextureStage>();
  ZymPtr<XTextureStage> texture1 = New<XTextureStage>();
  page0->SetTexture(texture0);
  page1->SetTexture(texture1);
  font->GetFontPages().Append(page0);
  font->GetFontPages().Append(page1);
  ZymPtr<XDisplayList> list = New<XDisplayList>();
  void** p = list->GetChildren().Edit(1);
  p[0] = font.Get();
  EXPECT_EQ(m_pAction->Apply(list), 0);
  EXPECT_EQ(m_pAction->GetFont(), font.Get());
  XStateManager* pManager = m_pAction->GetStateManager();
  EXPECT_EQ(pManager->GetCurrentTextureStage(0), texture0.Get());

  // The second page, drawn by hand as the multi-page sprites do.
  m_pAction->GetDrawState().m_nFontPage = 1;
  EXPECT_EQ(ZymOglDrawMultiTexFont(m_pAction.Get(), font), 0);
  EXPECT_EQ(pManager->GetCurrentTextureStage(0), texture1.Get());
  // A page the font does not have: the default stage.
  m_pAction->GetDrawState().m_nFontPage = 2;
  EXPECT_EQ(ZymOglDrawMultiTexFont(m_pAction.Get(), font), 0);
  EXPECT_EQ(pManager->GetCurrentTextureStage(0), pManager->GetDefaultTextureStage(0));
}

TEST_F(DrawFrameTest, ScreenTextLeavesBothMatricesAsTheyWere) {
  ZymPtr<XTexFont> font = New<XTexFont>();
  ZymPtr<XScreenText> text = New<XScreenText>();
  text->Print(XString("hi"), XCoord2f{1, 2}, 8, XColor4f{1, 1, 1, 1});
  ZymPtr<XShape> shape = New<XShape>();
  shape->SetShader(font);
  shape->SetGeometry(text);
  ZymPtr<XGroup> root = New<XGroup>();
  root->GetChildren().Append(shape);
  XMatrix4 projectionBefore, projectionAfter;
  m_pContext->SetProjection(&m_pCamera->GetProjection());
  m_pContext->GetProjection(&projectionBefore);
  EXPECT_EQ(m_pAction->Apply(root), 0);
  m_pContext->GetProjection(&projectionAfter);
  EXPECT_EQ(std::memcmp(&projectionBefore, &projectionAfter, sizeof(XMatrix4)), 0);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_EQ(ogltest::TakeGLError(), 0u);
}

TEST_F(DrawFrameTest, ScreenCopiesAre512WideAndAsHighAsTheViewportNeeds) {
  ZymPtr<XScreenCopy> copy = New<XScreenCopy>();
  ZymPtr<XDisplayList> list = New<XDisplayList>();
  void** p = list->GetChildren().Edit(1);
  p[0] = copy.Get();
  struct Case {
    uint32_t width;
    GLint height;
  };
  for (const Case& c : {Case{480, 256}, Case{481, 512}, Case{320, 256}}) {
    SCOPED_TRACE(c.width);
    m_pAction->SetCurrentViewport(c.width, 40);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(m_pAction->Apply(list), 0);
    ASSERT_NE(ZymOglGetScreenCopyTexture(), 0u);
    glBindTexture(GL_TEXTURE_2D, ZymOglGetScreenCopyTexture());
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, c.height);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], (GLint)c.width);
    EXPECT_EQ(viewport[3], 40);
    // The colour buffer was cleared to the clear colour after the copy.
    EXPECT_EQ(ColumnPixel(0), (std::vector<int>{255, 255, 255}));
    // The binding changed behind the state manager: unit 0's stage will be
    // applied again.
    EXPECT_EQ(m_pAction->GetStateManager()->GetCurrentTextureStage(0), nullptr);
    EXPECT_EQ(ogltest::TakeGLError(), 0u);
  }
  glClearColor(0, 0, 0, 1);
  // The texture name is kept for the rest of the run.
  const uint32_t name = ZymOglGetScreenCopyTexture();
  EXPECT_EQ(m_pAction->Apply(list), 0);
  EXPECT_EQ(ZymOglGetScreenCopyTexture(), name);
}

TEST_F(DrawFrameTest, TheTemporaryBufferBumpsIn16ByteGranules) {
  m_pAction->SetStreamBufferCapacity(256);
  EXPECT_FALSE(m_pAction->IsTemporaryBufferAllocated());
  EXPECT_EQ(m_pAction->GetTemporaryBufferSpace(), 0u);
  ASSERT_EQ(DrawFrame(), 0);
  ASSERT_TRUE(m_pAction->IsTemporaryBufferAllocated());
  // A change after the allocation has no effect.
  m_pAction->SetStreamBufferCapacity(0x20000);
  ASSERT_EQ(DrawFrame(), 0);
  uint8_t* first = static_cast<uint8_t*>(m_pAction->AllocTemporaryBuffer(1));
  EXPECT_EQ(m_pAction->GetTemporaryBufferUsed(), 16u);
  uint8_t* second = static_cast<uint8_t*>(m_pAction->AllocTemporaryBuffer(17));
  EXPECT_EQ(second - first, 16);
  EXPECT_EQ(m_pAction->GetTemporaryBufferUsed(), 48u);
  // 256 - 48 - 1 rounded down: the new total must stay below the capacity.
  EXPECT_EQ(m_pAction->GetTemporaryBufferSpace(), 192u);
  m_pAction->AllocTemporaryBuffer(192);
  EXPECT_EQ(m_pAction->GetTemporaryBufferSpace(), 0u);
  EXPECT_DEATH(m_pAction->AllocTemporaryBuffer(1), "");
  m_pAction->ReleaseTemporaryBuffers();
  EXPECT_EQ(m_pAction->GetTemporaryBufferUsed(), 0u);
  EXPECT_EQ(m_pAction->AllocTemporaryBuffer(240), first);
}

TEST(XOglDrawActionDeathTest, BufferAndHandlerPreconditions) {
  ZymPtr<XOglDrawAction> action = NewDrawAction();
  // Not yet allocated.
  EXPECT_DEATH(action->AllocTemporaryBuffer(1), "kTemporaryAllocated");
  // A two-layer shader without its second layer.
  ZymPtr<XMultiTexShader> shader = New<XMultiTexShader>();
  shader->SetLayer1(New<XTextureStage>());
  EXPECT_DEATH(ZymOglDrawMultiTexShader(action.Get(), shader), "GetLayer2");
  // Screen text whose arrays differ in length.
  ZymPtr<XScreenText> text = New<XScreenText>();
  text->GetText().Edit(2);
  action->SetFont(New<XTexFont>());
  EXPECT_DEATH(ZymOglDrawScreenText(action.Get(), text), "GetCount\\(\\) == n");
}

}  // namespace
