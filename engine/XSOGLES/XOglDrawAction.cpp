#include "XSOGLES/XOglDrawAction.h"

#include <GL/gl.h>

#include "XBase/Vezed.h"
#include "XBase/XComponentRegistry.h"
#include "XCtr/XAction.h"
#include "XCtr/XContainerClass.h"
#include "XMath/XBoundSphere.h"
#include "XS/XAlphaTest.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XBlendModeGL.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3sSet.h"
#include "XS/XCoord4fSet.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XFillMode.h"
#include "XS/XGenericTextureGen.h"
#include "XS/XGeoSet.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedGeoSet.h"
#include "XS/XIndexedLineSet.h"
#include "XS/XIndexedLineStripSet.h"
#include "XS/XIndexedPointSet.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XLineSet.h"
#include "XS/XLineStipple.h"
#include "XS/XLineStripSet.h"
#include "XS/XLineWidth.h"
#include "XS/XMaterial.h"
#include "XS/XMatrixEntry.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XMultiTexShader.h"
#include "XS/XMultiTextureStage.h"
#include "XS/XNormal3fSet.h"
#include "XS/XOglTextureMap.h"
#include "XS/XParticleSet.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XPointSet.h"
#include "XS/XPointSize.h"
#include "XS/XPolygonOffset.h"
#include "XS/XScreenCopy.h"
#include "XS/XScreenText.h"
#include "XS/XShadeMode.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkinShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XStencilTest.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexCoord3fSet.h"
#include "XS/XTexFont.h"
#include "XS/XTextureGen.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureMatrix.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/XTextureStage.h"
#include "XS/XTriangleFanSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"
#include "XS/XWeightSet.h"
#include "XS/XZBufferWriteEnable.h"
#include "XS/ZymActionMethods.h"
#include "XSOGLES/XDrawAction.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawAttributes.h"
#include "XSOGLES/ZymOglDrawSprites.h"
#include "XSOGLES/ZymOglDrawTextures.h"

ZYM_DEFINE_CLASS_FULL(XOglDrawAction, XActionClass, XDrawAction, XSOgl, kCategory_Action, 0, &XActionClass::InitClass,
                      0x685BF5C0, 0x9CEE, 0x4912, 0xB91C, 0x753C3D9E40CC);
ZYM_INTERFACE_MAP(XOglDrawAction, ZYM_INTERFACE(IXOglDrawAction), ZYM_INTERFACE(IXDrawAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(
    XOglDrawAction,
    // Shapes and groups.
    ZYM_ACTION_METHOD(XShape, ZymOglDrawShape), ZYM_ACTION_METHOD(XSkinShape, ZymOglDrawSkinShape),
    ZYM_ACTION_METHOD(XGroup, ZymOglDrawGroup),
    // Geometry.
    ZYM_ACTION_METHOD(XGeoSet, ZymOglDrawGeoSet), ZYM_ACTION_METHOD(XIndexedGeoSet, ZymOglDrawIndexedGeoSet),
    ZYM_ACTION_METHOD(XIndexSet, ZymOglDrawIndexSet), ZYM_ACTION_METHOD(XCoord3sSet, ZymOglDrawCoord3sSet),
    ZYM_ACTION_METHOD(XCoord3fSet, ZymOglDrawCoord3fSet), ZYM_ACTION_METHOD(XCoord4fSet, ZymOglDrawCoord4fSet),
    ZYM_ACTION_METHOD(XConstColorSet, ZymOglDrawConstColorSet), ZYM_ACTION_METHOD(XColor4fSet, ZymOglDrawColor4fSet),
    ZYM_ACTION_METHOD(XColor4ubSet, ZymOglDrawColor4ubSet), ZYM_ACTION_METHOD(XNormal3fSet, ZymOglDrawNormal3fSet),
    ZYM_ACTION_METHOD(XWeightSet, ZymOglDrawWeightSet),
    ZYM_ACTION_METHOD(XMultiTexCoordSet, ZymOglDrawMultiTexCoordSet),
    ZYM_ACTION_METHOD(XTexCoord2fSet, ZymOglDrawTexCoord2fSet),
    ZYM_ACTION_METHOD(XTexCoord3fSet, ZymOglDrawTexCoord3fSet), ZYM_ACTION_METHOD(XTriangleSet, ZymOglDrawTriangleSet),
    ZYM_ACTION_METHOD(XTriangleStripSet, ZymOglDrawTriangleStripSet),
    ZYM_ACTION_METHOD(XTriangleFanSet, ZymOglDrawTriangleFanSet), ZYM_ACTION_METHOD(XPointSet, ZymOglDrawPointSet),
    ZYM_ACTION_METHOD(XLineSet, ZymOglDrawLineSet), ZYM_ACTION_METHOD(XLineStripSet, ZymOglDrawLineStripSet),
    ZYM_ACTION_METHOD(XIndexedTriangleSet, ZymOglDrawIndexedTriangleSet),
    ZYM_ACTION_METHOD(XIndexedTriangleStripSet, ZymOglDrawIndexedTriangleStripSet),
    ZYM_ACTION_METHOD(XIndexedTriangleFanSet, ZymOglDrawIndexedTriangleFanSet),
    ZYM_ACTION_METHOD(XIndexedPointSet, ZymOglDrawIndexedPointSet),
    ZYM_ACTION_METHOD(XIndexedLineSet, ZymOglDrawIndexedLineSet),
    ZYM_ACTION_METHOD(XIndexedLineStripSet, ZymOglDrawIndexedLineStripSet),
    // Render attributes.
    ZYM_ACTION_METHOD(XShadeMode, ZymOglDrawShadeMode), ZYM_ACTION_METHOD(XCullFace, ZymOglDrawCullFace),
    ZYM_ACTION_METHOD(XFillMode, ZymOglDrawFillMode), ZYM_ACTION_METHOD(XPointSize, ZymOglDrawPointSize),
    ZYM_ACTION_METHOD(XLineWidth, ZymOglDrawLineWidth), ZYM_ACTION_METHOD(XLineStipple, ZymOglDrawLineStipple),
    ZYM_ACTION_METHOD(XMaterial, ZymOglDrawMaterial), ZYM_ACTION_METHOD(XAlphaTest, ZymOglDrawAlphaTest),
    ZYM_ACTION_METHOD(XStencilTest, ZymOglDrawStencilTest), ZYM_ACTION_METHOD(XDepthTest, ZymOglDrawDepthTest),
    ZYM_ACTION_METHOD(XZBufferWriteEnable, ZymOglDrawZBufferWriteEnable),
    ZYM_ACTION_METHOD(XBlendModeGL, ZymOglDrawBlendModeGL), ZYM_ACTION_METHOD(XPolygonOffset, ZymOglDrawPolygonOffset),
    // Shaders.
    ZYM_ACTION_METHOD(XSimpleShader, ZymOglDrawSimpleShader),
    ZYM_ACTION_METHOD(XMultiTexShader, ZymOglDrawMultiTexShader),
    // Textures.
    ZYM_ACTION_METHOD(XImage, ZymOglDrawImage), ZYM_ACTION_METHOD(XTextureGen, ZymOglDrawTextureGen),
    ZYM_ACTION_METHOD(XGenericTextureGen, ZymOglDrawGenericTextureGen),
    ZYM_ACTION_METHOD(XTextureMatrix, ZymOglDrawTextureMatrix),
    ZYM_ACTION_METHOD(XTexturePlacement2D, ZymOglDrawTexturePlacement2D),
    ZYM_ACTION_METHOD(XTextureStage, ZymOglDrawTextureStage), ZYM_ACTION_METHOD(XTextureMap, ZymOglDrawTextureMap),
    ZYM_ACTION_METHOD(XOglTextureMap, ZymOglDrawOglTextureMap),
    ZYM_ACTION_METHOD(XMultiTextureStage, ZymOglDrawMultiTextureStage),
    // Text and sprites.
    ZYM_ACTION_METHOD(XScreenText, ZymOglDrawScreenText), ZYM_ACTION_METHOD(XMultiTexFont, ZymOglDrawMultiTexFont),
    ZYM_ACTION_METHOD(XSpriteSet, ZymOglDrawSpriteSet),
    ZYM_ACTION_METHOD(XBillboardSpriteSet, ZymOglDrawBillboardSpriteSet),
    ZYM_ACTION_METHOD(XPlaneAlignedSpriteSet, ZymOglDrawPlaneAlignedSpriteSet),
    ZYM_ACTION_METHOD(XMultiPageSpriteSet, ZymOglDrawMultiPageSpriteSet),
    ZYM_ACTION_METHOD(XParticleSet, ZymOglDrawParticleSet),
    // Screen copies and texture fonts.
    ZYM_ACTION_METHOD(XScreenCopy, ZymOglDrawScreenCopy), ZYM_ACTION_METHOD(XTexFont, ZymDrawTexFont));

// The container ids this unit fixes: the classes the draw code meets most.
static const XContainerBindingEntry XOglDrawAction_ContainerBindings[] = {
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
    {nullptr, 0},
};
static XComponentData XOglDrawAction_BindingsRecord = {nullptr,
                                                       kCategory_ContainerBinding,
                                                       0,
                                                       nullptr,
                                                       "XOglDrawAction_Bindings",
                                                       &XContainerClass::RefreshContainerBindings,
                                                       XOglDrawAction_ContainerBindings,
                                                       0};
ZYM_REGISTER_COMPONENT(XOglDrawAction_BindingsRegistered, XOglDrawAction_BindingsRecord);

uint32_t XOglDrawAction::s_ViewportWidth = 0;
uint32_t XOglDrawAction::s_ViewportHeight = 0;

namespace {

// The hooks give the handlers this class's state only for actions of this
// class (other actions may run the same handlers with hooks of their own).
XOglDrawAction* AsDrawAction(XActionBase* pAction) {
  if (!pAction || !pAction->GetClass()->IsA(&XOglDrawAction::c_class)) return nullptr;
  return XOglDrawAction::From(pAction);
}

uint32_t* GetFlagsHook(XActionBase* pAction) {
  XOglDrawAction* p = AsDrawAction(pAction);
  return p ? &p->GetDrawState().m_uFlags : nullptr;
}

ZRESULT RegisterTextureHook(XActionBase* pAction, XTextureStage* pStage, uint32_t name) {
  XOglDrawAction* p = AsDrawAction(pAction);
  if (!p) return ZYM_OK;
  IXOglApiResourceManager* pManager = p->GetApiResourceManager();
  if (!pManager) pManager = ZymGetSingleton<XOglApiResourceManager>();
  return pManager ? pManager->RegisterTexture(pStage, name) : ZYM_OK;
}

ZymOglDrawState* GetStateHook(XActionBase* pAction) {
  XOglDrawAction* p = AsDrawAction(pAction);
  ZYM_ASSERT(p != nullptr);
  return &p->GetDrawState();
}

XShader* GetFontHook(XActionBase* pAction) {
  XOglDrawAction* p = AsDrawAction(pAction);
  return p ? p->GetCurrentFont() : nullptr;
}

void MarkTransformDirtyHook(XActionBase* pAction) {
  if (XOglDrawAction* p = AsDrawAction(pAction)) p->MarkTransformDirty();
}

void* AllocTemporaryBufferHook(XActionBase* pAction, uint32_t size) {
  XOglDrawAction* p = AsDrawAction(pAction);
  ZYM_ASSERT(p != nullptr);
  return p->AllocTemporaryBuffer(size);
}

uint32_t TemporaryBufferSpaceHook(XActionBase* pAction) {
  XOglDrawAction* p = AsDrawAction(pAction);
  return p ? p->GetTemporaryBufferSpace() : 0;
}

void ReleaseTemporaryBuffersHook(XActionBase* pAction) {
  if (XOglDrawAction* p = AsDrawAction(pAction)) p->ReleaseTemporaryBuffers();
}

const ZymOglTextureDrawHooks l_textureHooks = {&GetFlagsHook, &RegisterTextureHook};
const ZymOglDrawHooks l_drawHooks = {&GetStateHook,
                                     &GetFontHook,
                                     &MarkTransformDirtyHook,
                                     &AllocTemporaryBufferHook,
                                     &TemporaryBufferSpaceHook,
                                     &ReleaseTemporaryBuffersHook};

// The texture units of the current state shadow (at least 1).
uint32_t UnitCount() {
  ZYM_ASSERT(Xgl::g_pApiState != nullptr);
  const uint32_t n = Xgl::g_pApiState->GetUnitCount();
  return n ? n : 1;
}

// The screen-copy texture, shared by all draw actions for the whole run.
GLuint l_nScreenCopyTexture = 0;

}  // namespace

XOglDrawAction::XOglDrawAction() {
  ZymOglSetTextureDrawHooks(&l_textureHooks);
  ZymOglSetDrawHooks(&l_drawHooks);
  m_pStateManager = XStateManager::Create();
  ZYM_ASSERT(m_pStateManager);
  m_pStateManager->Init(this, this);
}

XOglDrawAction::~XOglDrawAction() {
  // The state manager goes first: it points back at this action.
  m_pStateManager = nullptr;
}

int32_t XOglDrawAction::Apply(XContainer* pContainer) {
  const int32_t r = ZymActionApply(this, pContainer);
  m_StoredBounds.clear();
  return r;
}

int32_t XOglDrawAction::Start(XContainer*) {
  const uint32_t nUnits = UnitCount();
  m_pStateManager->SetStageCount(nUnits);
  if (!m_pApiResources) m_pApiResources = ZymGetSingleton<XOglApiResourceManager>();
  m_DrawState.m_nPolyCount = 0;
  m_nCollisionPolyCount = 0;
  m_DrawState.m_nFontPage = 0;
  m_pfnPendingCleanup = nullptr;
  m_StoredBounds.clear();
  m_uKeyOffset = 0;
  m_DrawState.m_nDrawCalls = 0;
  if ((m_uTemporaryFlags & kTemporaryEnabled) && !(m_uTemporaryFlags & kTemporaryAllocated)) {
    m_TemporaryBuffer.resize(m_nTemporaryCapacity);
    m_uTemporaryFlags |= kTemporaryAllocated;
  }
  m_nTemporaryUsed = 0;
  // Each unit's default stage is applied with that unit active, so that the
  // stage's texturing switch lands on its own unit; units that have it
  // already are left alone.
  for (uint32_t unit = 0; unit < nUnits; ++unit) {
    if (m_pStateManager->GetCurrentTextureStage(unit) == m_pStateManager->GetDefaultTextureStage(unit)) continue;
    Xgl::xglActiveTexture(unit);
    m_pStateManager->ApplyDefaultTextureStage(unit);
  }
  Xgl::xglActiveTexture(0);
  return 0;
}

int32_t XOglDrawAction::Finish(XContainer*) {
  m_nLastFrameDrawCalls = m_DrawState.m_nDrawCalls;
  return 0;
}

ZRESULT XOglDrawAction::SetStreamBufferCapacity(unsigned int capacity) {
  m_nTemporaryCapacity = capacity;
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetForceLineDraw(bool bOn) {
  m_bForceLineDraw = bOn;
  m_pStateManager->InvalidateState(&XFillMode::c_class);
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetForceNoCull(bool bOn) {
  m_bForceNoCull = bOn;
  if (bOn)
    Xgl::xglDisable(Xgl::kCapCullFace);
  else
    Xgl::xglEnable(Xgl::kCapCullFace);
  m_pStateManager->InvalidateState(&XCullFace::c_class);
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetDisplayBounds(bool bOn) {
  m_bDisplayBounds = bOn;
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetDisplayFakeMips(bool bOn) {
  m_bDisplayFakeMips = bOn;
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetDisplayShaders(bool bOn) {
  m_bDisplayShaders = bOn;
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetDisplayDrawCalls(bool bOn) {
  m_bDisplayDrawCalls = bOn;
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetCurrentViewport(uint32_t width, uint32_t height) {
  s_ViewportWidth = width;
  s_ViewportHeight = height;
  return ZYM_OK;
}

void* XOglDrawAction::AllocTemporaryBuffer(uint32_t size) {
  ZYM_ASSERT((m_uTemporaryFlags & kTemporaryEnabled) && (m_uTemporaryFlags & kTemporaryAllocated));
  const uint64_t rounded = ((uint64_t)size + 15u) & ~(uint64_t)15u;
  // The new total must stay below the capacity.
  ZYM_ASSERT(m_nTemporaryUsed + rounded < m_TemporaryBuffer.size());
  void* p = m_TemporaryBuffer.data() + m_nTemporaryUsed;
  m_nTemporaryUsed += (uint32_t)rounded;
  return p;
}

uint32_t XOglDrawAction::GetTemporaryBufferSpace() const {
  if (!IsTemporaryBufferAllocated()) return 0;
  const uint32_t size = (uint32_t)m_TemporaryBuffer.size();
  return m_nTemporaryUsed + 1 < size ? (size - m_nTemporaryUsed - 1) & ~15u : 0;
}

void XOglDrawAction::StoreBounds(const XBoundSphere* pBounds) {
  ZYM_ASSERT(pBounds != nullptr);
  XMatrix4 m = m_Transform;
  const float x = pBounds->x, y = pBounds->y, z = pBounds->z;
  const XMatrix4& t = m_Transform;
  m.m41 = x * t.m11 + y * t.m21 + z * t.m31 + t.m41;
  m.m42 = x * t.m12 + y * t.m22 + z * t.m32 + t.m42;
  m.m43 = x * t.m13 + y * t.m23 + z * t.m33 + t.m43;
  m.m44 = x * t.m14 + y * t.m24 + z * t.m34 + t.m44;
  m.PreScale(pBounds->Radius, pBounds->Radius, pBounds->Radius);
  m_StoredBounds.push_back(m);
}

ZRESULT XOglDrawAction::SetShaderStates(XContainer* const* ppAttributes, uint32_t count) {
  m_ShaderAttributes.clear();
  for (uint32_t i = 0; i < count; ++i) m_ShaderAttributes.push_back(static_cast<XAttribute*>(ppAttributes[i]));
  return m_pStateManager->SetStates(m_ShaderAttributes.data(), count);
}

// ---- Handlers

int32_t ZymOglDrawShape(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  XShape* pShape = static_cast<XShape*>(pContainer);
  if (p->IsTransformDirty()) {
    glLoadMatrixf(&p->GetCurrentTransform().m11);
    p->ClearTransformDirty();
  }
  const int32_t r = ZymDrawShape(pAction, pShape);
  if (ZymOglShapeCleanup pfn = p->GetPendingCleanup()) {
    pfn(pAction, pShape->GetShader());
    p->SetPendingCleanup(nullptr);
  }
  if (p->GetDisplayBounds()) p->StoreBounds(&pShape->GetBounds());
  return r;
}

int32_t ZymOglDrawSkinShape(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  XSkinShape* pShape = static_cast<XSkinShape*>(pContainer);
  ZymOglDrawState& state = p->GetDrawState();
  state.m_ppBones = pShape->GetBones().GetData();
  state.m_nBoneCount = pShape->GetBones().GetCount();
  const bool bBounds = p->GetDisplayBounds();
  p->SetDisplayBounds(false);
  const int32_t r = ZymOglDrawShape(pAction, pShape);
  p->SetDisplayBounds(bBounds);
  state.m_ppBones = nullptr;
  return r;
}

int32_t ZymOglDrawGroup(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  const uintptr_t offset = p->GetKeyOffset();
  p->SetKeyOffset(offset + reinterpret_cast<uintptr_t>(static_cast<XGroup*>(pContainer)->GetCore()));
  const int32_t r = ZymActionGroup(pAction, pContainer);
  p->SetKeyOffset(offset);
  return r;
}

int32_t ZymOglDrawSimpleShader(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pContainer);
  p->SetShaderStates(pShader->GetAttributes().GetData(), pShader->GetAttributes().GetCount());
  Xgl::xglSetActiveTextureCount(1);
  // The stage belongs to unit 0: a multi-texture shader drawn before may
  // have left another unit active.
  Xgl::xglActiveTexture(0);
  const ZymMF<XTextureStage*>& stages = pShader->GetTextureStages();
  if (stages.GetCount() >= 1 && stages[0])
    p->GetManager()->ApplyTextureStage(0, stages[0]);
  else
    p->GetManager()->ApplyDefaultTextureStage(0);
  Xgl::xglSyncTextureEnable(0);
  return 0;
}

void ZymOglCleanupMultiTexShader(XActionBase* pAction, XShader*) {
  uint32_t& flags = XOglDrawAction::From(pAction)->GetDrawState().m_uFlags;
  flags &= ~(kZymOglFlagMultiTexture | kZymOglFlagMultiTexCoord);
}

int32_t ZymOglDrawMultiTexShader(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  XMultiTexShader* pShader = static_cast<XMultiTexShader*>(pContainer);
  p->SetPendingCleanup(&ZymOglCleanupMultiTexShader);
  p->SetShaderStates(pShader->GetAttributes().GetData(), pShader->GetAttributes().GetCount());
  ZYM_ASSERT(pShader->GetLayer1() != nullptr);
  ZYM_ASSERT(pShader->GetLayer2() != nullptr);
  if (UnitCount() >= 2) {
    p->GetDrawState().m_uFlags |= kZymOglFlagMultiTexture;
    Xgl::xglSetActiveTextureCount(2);
    Xgl::xglActiveTexture(0);
    Xgl::xglEnableTexturing(GL_TEXTURE_2D);
    p->GetManager()->ApplyTextureStage(0, pShader->GetLayer1());
    Xgl::xglActiveTexture(1);
    p->GetManager()->ApplyTextureStage(1, pShader->GetLayer2());
    Xgl::xglEnableTexturing(GL_TEXTURE_2D);
  }
  return 0;
}

int32_t ZymOglDrawMultiTexFont(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  XMultiTexFont* pFont = static_cast<XMultiTexFont*>(pContainer);
  p->SetCurrentFont(pFont);
  p->SetShaderStates(pFont->GetAttributes().GetData(), pFont->GetAttributes().GetCount());
  const uint32_t page = p->GetDrawState().m_nFontPage;
  const ZymMF<XMultiTexFontPage*>& pages = pFont->GetFontPages();
  // A page number beyond the font's pages (or an empty slot) has no
  // texture: the default stage is applied.
  XMultiTexFontPage* pPage = page < pages.GetCount() ? pages[page] : nullptr;
  XTextureStage* pTexture = pPage ? pPage->GetTexture() : nullptr;
  if (pTexture)
    p->GetManager()->ApplyTextureStage(0, pTexture);
  else
    p->GetManager()->ApplyDefaultTextureStage(0);
  return 0;
}

int32_t ZymOglDrawScreenText(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  XScreenText* pText = static_cast<XScreenText*>(pContainer);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, (GLdouble)viewport[2], (GLdouble)viewport[3], 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const uint32_t n = pText->GetText().GetCount();
  ZYM_ASSERT(pText->GetColor().GetCount() == n);
  ZYM_ASSERT(pText->GetPosition().GetCount() == n);
  ZYM_ASSERT(pText->GetFontSize().GetCount() == n);
  XShader* pFont = p->GetCurrentFont();
  ZYM_ASSERT(pFont != nullptr && pFont->GetClass()->IsA(&XTexFont::c_class));
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  ZymCheckGLError("ZymOglDrawScreenText");
  return 0;
}

uint32_t ZymOglGetScreenCopyTexture() { return l_nScreenCopyTexture; }

int32_t ZymOglDrawScreenCopy(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  if (l_nScreenCopyTexture == 0) {
    glGenTextures(1, &l_nScreenCopyTexture);
    glBindTexture(GL_TEXTURE_2D, l_nScreenCopyTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  } else {
    glBindTexture(GL_TEXTURE_2D, l_nScreenCopyTexture);
  }
  const GLsizei height = XOglDrawAction::GetViewportWidth() <= 480 ? 256 : 512;
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 512, height, 0);
  Xgl::xglEnableTexturing(GL_TEXTURE_2D);
  // The binding changed behind the state manager: whatever stage it thinks
  // is on the active unit must be applied again.
  const uint32_t unit = Xgl::g_pApiState ? Xgl::g_pApiState->GetActiveUnit() : 0;
  if (unit < p->GetManager()->GetStageCount()) p->GetManager()->InvalidateTextureStage(unit);
  glViewport(0, 0, (GLsizei)XOglDrawAction::GetViewportWidth(), (GLsizei)XOglDrawAction::GetViewportHeight());
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ZymCheckGLError("ZymOglDrawScreenCopy");
  return 0;
}
