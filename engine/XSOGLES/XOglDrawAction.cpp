/*
 * Draws a scene through OpenGL by dispatching each container to the handler bound to its class.
 * The constructor installs hooks through which shared handlers reach this action's state, and the
 * state manager that applies attributes and texture stages. Start resets the per-frame counters,
 * buffer and key marks, and Finish drops the colour keys the frame did not use. Shader handlers
 * set up state that the geometry handlers then draw with, and a shape runs any cleanup its shader
 * left pending. Debug views rebind handlers in the dispatch table, while bounds spheres are
 * collected during the walk and drawn after it by Apply.
 */
#include "XSOGLES/XOglDrawAction.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>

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
#include "XS/XDisplayList.h"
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
#include "XSOGLES/XOglCoverGrid.h"
#include "XSOGLES/XOglTexturePixels.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawAttributes.h"
#include "XSOGLES/ZymOglDrawSprites.h"
#include "XSOGLES/ZymOglDrawTextures.h"

ZYM_DEFINE_CLASS_FULL(XOglDrawAction, XActionClass, XDrawAction, XSOgl, kCategory_Action, 0, &XActionClass::InitClass,
                      0x685BF5C0, 0x9CEE, 0x4912, 0xB91C, 0x753C3D9E40CC);
ZYM_INTERFACE_MAP(XOglDrawAction, ZYM_INTERFACE(IXOglDrawAction), ZYM_INTERFACE(IXDrawAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XOglDrawAction,
                   // Shapes and groups.
                   ZYM_ACTION_METHOD(XShape, ZymOglDrawShape), ZYM_ACTION_METHOD(XSkinShape, ZymOglDrawSkinShape),
                   ZYM_ACTION_METHOD(XGroup, ZymOglDrawGroup), ZYM_ACTION_METHOD(XDisplayList, ZymOglDrawDisplayList),
                   // Geometry.
                   ZYM_OGL_DRAW_GEOMETRY_METHODS,
                   // Render attributes.
                   ZYM_OGL_DRAW_ATTRIBUTE_METHODS,
                   // Shaders.
                   ZYM_ACTION_METHOD(XSimpleShader, ZymOglDrawSimpleShader),
                   ZYM_ACTION_METHOD(XMultiTexShader, ZymOglDrawMultiTexShader),
                   // Textures.
                   ZYM_OGL_DRAW_TEXTURE_METHODS,
                   // Text and sprites.
                   ZYM_ACTION_METHOD(XScreenText, ZymOglDrawScreenText),
                   ZYM_ACTION_METHOD(XMultiTexFont, ZymOglDrawMultiTexFont), ZYM_OGL_DRAW_SPRITE_METHODS,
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
// Carries the table above as its data, together with the function that refreshes the container
// bindings. Handlers and ids are thus registered apart: the method list above says what draws a
// class, this table which id the class has.
static XComponentData XOglDrawAction_BindingsRecord = {nullptr,
                                                       kCategory_ContainerBinding,
                                                       0,
                                                       nullptr,
                                                       "XOglDrawAction_Bindings",
                                                       &XContainerClass::RefreshContainerBindings,
                                                       XOglDrawAction_ContainerBindings,
                                                       0};
ZYM_REGISTER_COMPONENT(XOglDrawAction_BindingsRegistered, XOglDrawAction_BindingsRecord);

// One four-byte pixel per mip level, which GetFakeMipTextureFor copies unchanged into every pixel
// of that level. A row added here must be matched by kFakeMipColourCount, which also limits the
// lookup.
const uint8_t XOglDrawAction::s_FakeMipColours[kFakeMipColourCount][4] = {
    {255, 255, 255, 255}, {128, 128, 128, 255}, {0, 128, 128, 255}, {128, 0, 128, 255},
    {128, 128, 0, 255},   {128, 0, 0, 255},     {0, 128, 0, 255},   {0, 0, 128, 255},
    {255, 0, 0, 255},     {0, 255, 0, 255},     {0, 0, 255, 255}};

// The size is static, hence shared by all draw actions, and stays 0 x 0 until SetCurrentViewport
// is called. ZymOglDrawScreenCopy picks its texture height and resets the GL viewport from it.
uint32_t XOglDrawAction::s_ViewportWidth = 0;
uint32_t XOglDrawAction::s_ViewportHeight = 0;

namespace {

// The hooks give the handlers this class's state only for actions of this
// class (other actions may run the same handlers with hooks of their own).
XOglDrawAction* AsDrawAction(XActionBase* pAction) {
  // The class test comes before the cast, because an action of another class has no draw state of
  // this layout to point into.
  if (!pAction || !pAction->GetClass()->IsA(&XOglDrawAction::c_class)) return nullptr;
  return XOglDrawAction::From(pAction);
}

uint32_t* GetFlagsHook(XActionBase* pAction) {
  XOglDrawAction* p = AsDrawAction(pAction);
  return p ? &p->GetDrawState().m_uFlags : nullptr;
}

ZRESULT RegisterTextureHook(XActionBase* pAction, XTextureStage* pStage, uint32_t name) {
  XOglDrawAction* p = AsDrawAction(pAction);
  // An action of another class reports success without registering the texture.
  if (!p) return ZYM_OK;
  // Start fills in the action's manager; an action that has none yet falls back on the singleton.
  IXOglApiResourceManager* pManager = p->GetApiResourceManager();
  if (!pManager) pManager = ZymGetSingleton<XOglApiResourceManager>();
  return pManager ? pManager->RegisterTexture(pStage, name) : ZYM_OK;
}

ZymOglDrawState* GetStateHook(XActionBase* pAction) {
  XOglDrawAction* p = AsDrawAction(pAction);
  // There is no neutral state to hand out, so unlike the flags and font hooks this one requires an
  // action of this class.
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
  // Reporting no space for a foreign action matches AllocTemporaryBufferHook, which accepts no
  // such action.
  return p ? p->GetTemporaryBufferSpace() : 0;
}

void ReleaseTemporaryBuffersHook(XActionBase* pAction) {
  if (XOglDrawAction* p = AsDrawAction(pAction)) p->ReleaseTemporaryBuffers();
}

// Both tables are filled by position, so their entries must keep the order of the fields in the
// hook structs. They have static storage because the constructor passes on their addresses.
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
  // A count of 0 is raised to 1, so that Start still sets up unit 0.
  return n ? n : 1;
}

// The screen-copy texture, shared by all draw actions for the whole run.
GLuint l_nScreenCopyTexture = 0;

// The colour the bounds spheres are drawn in: white, blended at 0.1.
const XColor4f kBoundsColour = {1.0f, 1.0f, 1.0f, 0.1f};

// floor(log2(v)) for v > 0.
uint32_t FloorLog2(uint32_t v) {
  // For v = 200 the loop shifts through 100, 50, 25, 12, 6, 3 and 1, giving 7. Sizes 128 to 255
  // thus share one class.
  uint32_t n = 0;
  while (v >>= 1) ++n;
  return n;
}

}  // namespace

XOglDrawAction::XOglDrawAction() {
  // The hooks are set globally rather than per action. Creating another draw action installs the
  // same two tables again, and each hook finds its state from the action it is passed.
  ZymOglSetTextureDrawHooks(&l_textureHooks);
  ZymOglSetDrawHooks(&l_drawHooks);
  m_pStateManager = XStateManager::Create();
  ZYM_ASSERT(m_pStateManager);
  m_pStateManager->Init(this, this);
}

XOglDrawAction::~XOglDrawAction() {
  // The state manager goes first: it points back at this action.
  m_pStateManager = nullptr;
  // The next pointer is read before the entry is deleted. The keys themselves are addresses this
  // list does not own, so they are left alone.
  while (m_pKeyList) {
    ShaderListEntry* pNext = m_pKeyList->m_pNext;
    delete m_pKeyList;
    m_pKeyList = pNext;
  }
}

// The spheres are drawn after the walk so that they blend over the scene's pixels. The result
// returned is that of the walk, whatever the spheres' dispatches return, and the stored matrices
// are dropped even when the view is off.
int32_t XOglDrawAction::Apply(XContainer* pContainer) {
  const int32_t r = ZymActionApply(this, pContainer);
  if (m_bDisplayBounds) RenderBounds();
  m_StoredBounds.clear();
  return r;
}

// Prepares the action for one frame. The order matters in places: the stage count is set before
// stages are compared, and the buffer is allocated before its use is rewound.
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
  // The buffer is sized when it is enabled and not yet allocated. While the allocated flag stays
  // set, a capacity changed later has no effect on it.
  if ((m_uTemporaryFlags & kTemporaryEnabled) && !(m_uTemporaryFlags & kTemporaryAllocated)) {
    m_TemporaryBuffer.resize(m_nTemporaryCapacity);
    m_uTemporaryFlags |= kTemporaryAllocated;
  }
  // Rewinding hands out the same memory again, so pointers from AllocTemporaryBuffer must not be
  // kept into the next frame.
  m_nTemporaryUsed = 0;
  // Each unit's default stage is applied with that unit active, so that the
  // stage's texturing switch lands on its own unit; units that have it
  // already are left alone.
  for (uint32_t unit = 0; unit < nUnits; ++unit) {
    if (m_pStateManager->GetCurrentTextureStage(unit) == m_pStateManager->GetDefaultTextureStage(unit)) continue;
    Xgl::xglActiveTexture(unit);
    m_pStateManager->ApplyDefaultTextureStage(unit);
  }
  // The loop may have left a higher unit active; the frame begins with unit 0 selected.
  Xgl::xglActiveTexture(0);
  // Clears the marks that FindReplacementShaderIndex sets again as keys are met. Finish removes
  // the entries still unmarked.
  for (ShaderListEntry* e = m_pKeyList; e; e = e->m_pNext) e->m_bUsedThisFrame = false;
  return 0;
}

int32_t XOglDrawAction::Finish(XContainer*) {
  // A key not drawn in this frame gives up its colour.
  ShaderListEntry** ppLink = &m_pKeyList;
  // The walk keeps the address of the link that leads to the entry, not the entry before it, so
  // the head and inner entries are unlinked in the same way. The link only advances past entries
  // that are kept.
  while (ShaderListEntry* e = *ppLink) {
    if (e->m_bUsedThisFrame) {
      ppLink = &e->m_pNext;
    } else {
      *ppLink = e->m_pNext;
      delete e;
    }
  }
  // Saved here because Start zeroes the running count for the next frame.
  m_nLastFrameDrawCalls = m_DrawState.m_nDrawCalls;
  return 0;
}

// Only records the size. The buffer itself is allocated in Start, so a caller has to set the
// capacity before the first frame that uses it.
ZRESULT XOglDrawAction::SetStreamBufferCapacity(unsigned int capacity) {
  m_nTemporaryCapacity = capacity;
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetForceLineDraw(bool bOn) {
  m_bForceLineDraw = bOn;
  // A fill mode already in force was applied under the old setting, so it is marked stale to be
  // applied again under the new one.
  m_pStateManager->InvalidateState(&XFillMode::c_class);
  return ZYM_OK;
}

// Switches culling in GL at once, then marks the cull state stale, since the GL switch has changed
// without the state manager taking part.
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

// The views bind their handlers for the named class only and switch off by
// removing those bindings, so that the class's own table serves again. A
// binding inherited by subclasses would also replace the handler of
// XTexFont (a simple shader), so that texture fonts no longer became the
// current font; binding the normal handler back in the same way would keep
// that after the view is off.
void XOglDrawAction::SwitchViewBinding(ZymClass* pContainerClass, ZymActionMethod pMethod, bool bOn) {
  // Both the method and the class are needed to unbind, so a view must be switched off with the
  // same pair it was switched on with.
  IXActionDispatchTable* pTable = GetDispatchTable();
  if (bOn)
    pTable->BindMethod(pContainerClass, pMethod, DispatchTable::kBindingClassOnly);
  else
    pTable->UnbindMethod(pContainerClass, pMethod);
}

ZRESULT XOglDrawAction::SetDisplayFakeMips(bool bOn) {
  // Returning early when nothing changes keeps the bindings paired: one bind for each switch on
  // and one unbind for each switch off.
  if (m_bDisplayFakeMips == bOn) return ZYM_OK;
  m_bDisplayFakeMips = bOn;
  SwitchViewBinding(&XOglTextureMap::c_class, &ZymOglDrawOglTextureMap_FakeMipMaps, bOn);
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetDisplayShaders(bool bOn) {
  if (m_bDisplayShaders == bOn) return ZYM_OK;
  m_bDisplayShaders = bOn;
  // Both shader classes get the same replacement handler, so a multi-texture shader is also shown
  // as one flat colour on a single unit.
  SwitchViewBinding(&XSimpleShader::c_class, &ZymOglDrawReplacementShader, bOn);
  SwitchViewBinding(&XMultiTexShader::c_class, &ZymOglDrawReplacementShader, bOn);
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetDisplayDrawCalls(bool bOn) {
  if (m_bDisplayDrawCalls == bOn) return ZYM_OK;
  m_bDisplayDrawCalls = bOn;
  // The colour has to come from the triangle set's handler, because one shader may serve several
  // draw calls that should be told apart.
  SwitchViewBinding(&XIndexedTriangleSet::c_class, &ZymOglDrawIndexedTriangleSet_ShowDrawCalls, bOn);
  // Multi-texture shaders draw nothing meanwhile.
  SwitchViewBinding(&XMultiTexShader::c_class, &ZymActionContinue, bOn);
  return ZYM_OK;
}

ZRESULT XOglDrawAction::SetCurrentViewport(uint32_t width, uint32_t height) {
  s_ViewportWidth = width;
  s_ViewportHeight = height;
  return ZYM_OK;
}

// Hands out the next piece of the frame's buffer by moving an offset; pieces are not freed one by
// one. The caller must have the buffer enabled and allocated, and should ask
// GetTemporaryBufferSpace first when the size may not fit.
void* XOglDrawAction::AllocTemporaryBuffer(uint32_t size) {
  ZYM_ASSERT((m_uTemporaryFlags & kTemporaryEnabled) && (m_uTemporaryFlags & kTemporaryAllocated));
  // Sizes are rounded up to 16 so that each piece starts at a multiple of 16 from the buffer's
  // start: 20 becomes 32. The sum is done in 64 bits because a size near the 32-bit limit would
  // otherwise wrap to a small number and pass the check below.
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
  // Gives the largest rounded size that AllocTemporaryBuffer accepts, whose total must stay below
  // the capacity. With 96 bytes and 32 used, 63 rounds down to 48, as 64 would reach 96 exactly.
  // The comparison before it keeps the unsigned subtraction from wrapping when the buffer is
  // nearly full.
  return m_nTemporaryUsed + 1 < size ? (size - m_nTemporaryUsed - 1) & ~15u : 0;
}

// Stores a matrix that takes the unit sphere to this bound in the current space. It is worked out
// now because the action's transform moves on with the walk, while the spheres are drawn after it.
void XOglDrawAction::StoreBounds(const XBoundSphere* pBounds) {
  ZYM_ASSERT(pBounds != nullptr);
  XMatrix4 m = m_Transform;
  const float x = pBounds->x, y = pBounds->y, z = pBounds->z;
  const XMatrix4& t = m_Transform;
  // The last row becomes the bound's centre taken through the transform, with vectors as rows. The
  // other rows keep the transform's rotation and scale.
  m.m41 = x * t.m11 + y * t.m21 + z * t.m31 + t.m41;
  m.m42 = x * t.m12 + y * t.m22 + z * t.m32 + t.m42;
  m.m43 = x * t.m13 + y * t.m23 + z * t.m33 + t.m43;
  m.m44 = x * t.m14 + y * t.m24 + z * t.m34 + t.m44;
  // The radius is applied before everything else, so it stretches the sphere and not the centre.
  // With an identity transform, centre (1, 2, 3) and radius 2, the pole (0, 1, 0) lands at (1, 4,
  // 3).
  m.PreScale(pBounds->Radius, pBounds->Radius, pBounds->Radius);
  m_StoredBounds.push_back(m);
}

// Builds the shared unit sphere once, as a shape with its own shader, so that bounds go through
// the ordinary shape handler. RenderBounds places it with one stored matrix per bound.
void XOglDrawAction::MakeSphere() {
  constexpr uint32_t kRings = 9;
  constexpr uint32_t kSegments = 20;
  // The two poles are single vertices. Each pole cap has 20 triangles and each of the 8 bands
  // between the 9 rings has 40, which gives 40 + 320 = 360.
  constexpr uint32_t kVertices = 2 + kRings * kSegments;                         // 182
  constexpr uint32_t kTriangles = 2 * kSegments + 2 * kSegments * (kRings - 1);  // 360
  constexpr uint32_t kBottom = kVertices - 1;
  const double pi = 3.14159265358979323846;

  ZymPtr<XSimpleShader> shader(ZymCreate<XSimpleShader>());
  ZymPtr<XCullFace> cull(ZymCreate<XCullFace>());
  // With culling off both the near and far sides are drawn, so the sphere is also visible from
  // inside and its winding does not matter.
  cull->SetCullMode(kCullModeOff);
  ZymPtr<XBlendModeGL> blend(ZymCreate<XBlendModeGL>());
  // Source alpha with a destination factor of one adds light: each layer adds a tenth of white, so
  // overlapping spheres grow brighter and their order does not change the sum.
  blend->SetSourceFactor(kBlendFactorSrcAlpha);
  blend->SetDestFactor(kBlendFactorOne);
  ZymPtr<XDepthTest> depth(ZymCreate<XDepthTest>());
  depth->SetEnable(true);
  depth->SetCompareFunction(kCompareFunctionLessEqual);
  ZymPtr<XZBufferWriteEnable> zwrite(ZymCreate<XZBufferWriteEnable>());
  // The spheres are tested against the scene's depth but write none, so geometry hides them while
  // they do not hide each other.
  zwrite->SetEnable(false);
  shader->GetAttributes().Append(cull);
  shader->GetAttributes().Append(blend);
  shader->GetAttributes().Append(depth);
  shader->GetAttributes().Append(zwrite);

  // Vertex 0 is the top pole, 181 the bottom one; between them 9 rings of
  // 20 from y = sin(72 degrees) down to y = -sin(72 degrees).
  ZymPtr<XCoord3fSet> coords(ZymCreate<XCoord3fSet>());
  XVector3* pV = coords->GetCoord().Edit(kVertices);
  pV[0] = XVector3{0.0f, 1.0f, 0.0f};
  for (uint32_t i = 1; i <= kRings; ++i) {
    // The rings are 18 degrees apart: ring 1 lies at 72 degrees with y about 0.951 and r about
    // 0.309, ring 5 is the equator with y = 0 and r = 1.
    const double y = std::sin(pi / 2.0 * (1.0 - i / 5.0));
    const double r = std::sqrt(1.0 - y * y);
    for (uint32_t j = 0; j < kSegments; ++j) {
      const double a = 2.0 * pi * j / kSegments;
      // Ring i starts at vertex 1 + 20 * (i - 1), so ring 9 takes 161 to 180 and the bottom pole
      // follows at 181. The index code below relies on this layout.
      pV[1 + kSegments * (i - 1) + j] = XVector3{(float)(r * std::cos(a)), (float)y, (float)(r * std::sin(a))};
    }
  }
  pV[kBottom] = XVector3{0.0f, -1.0f, 0.0f};

  ZymPtr<XIndexSet> indices(ZymCreate<XIndexSet>());
  uint16_t* pI = indices->GetIndex().Edit(3 * kTriangles);
  uint32_t n = 0;
  // Appends one triangle to the index array. The largest index is 181, so narrowing to 16 bits
  // loses nothing.
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    pI[n++] = (uint16_t)a;
    pI[n++] = (uint16_t)b;
    pI[n++] = (uint16_t)c;
  };
  // Around the top pole.
  for (uint32_t j = 0; j < kSegments; ++j) triangle(0, 1 + j, 1 + (j + 1) % kSegments);
  // Two triangles per quad between consecutive rings.
  for (uint32_t i = 1; i < kRings; ++i) {
    // First vertex of the ring above the band and, 20 further on, of the ring below it.
    const uint32_t upper = 1 + kSegments * (i - 1);
    const uint32_t lower = upper + kSegments;
    for (uint32_t j = 0; j < kSegments; ++j) {
      // Wraps segment 19 back to 0, which closes the band without duplicate vertices at the seam.
      const uint32_t next = (j + 1) % kSegments;
      triangle(upper + j, lower + j, lower + next);
      triangle(upper + j, lower + next, upper + next);
    }
  }
  // Around the bottom pole.
  const uint32_t last = 1 + kSegments * (kRings - 1);
  for (uint32_t j = 0; j < kSegments; ++j) triangle(last + j, kBottom, last + (j + 1) % kSegments);
  // The array was sized for exactly 1080 indices, so this catches a change to the loops that no
  // longer matches the counts.
  ZYM_ASSERT(n == 3 * kTriangles);

  ZymPtr<XConstColorSet> colours(ZymCreate<XConstColorSet>());
  colours->SetColor(&kBoundsColour);
  ZymPtr<XIndexedTriangleSet> triangles(ZymCreate<XIndexedTriangleSet>());
  triangles->SetPrimitiveCount(kTriangles);
  triangles->SetIndexSet(indices);
  triangles->SetCoordSet(coords);
  triangles->SetColorSet(colours);

  m_pBoundsSphere = ZymCreate<XShape>();
  m_pBoundsSphere->SetShader(shader);
  m_pBoundsSphere->SetGeometry(triangles);
}

// Draws one sphere per stored matrix. Apply calls it after the walk and only with the view on,
// which is why the flag can simply be set back to true at the end.
void XOglDrawAction::RenderBounds() {
  if (!m_pBoundsSphere) MakeSphere();
  ZymPtr<XConstColorSet> colours(ZymCreate<XConstColorSet>());
  colours->SetColor(&kBoundsColour);
  static_cast<XGeoSet*>(m_pBoundsSphere->GetGeometry())->SetColorSet(colours);
  // The spheres are shapes like any other, but store no bounds.
  m_bDisplayBounds = false;
  // These dispatches are made outside the generic walk, so the method table is fetched here before
  // the first one.
  m_pMethodArray = GetDispatchTable()->GetMethodTable();
  // With the view flag cleared, drawing a sphere does not call StoreBounds, which would otherwise
  // append to the very vector this loop is walking.
  for (const XMatrix4& m : m_StoredBounds) {
    SetTransform(&m);
    Dispatch(m_pBoundsSphere);
  }
  m_bDisplayBounds = true;
}

// Gives a key its colour index and marks it used for this frame. The result is 1 for a known key
// and 0 for a new one, and index is valid in both cases. Keys are compared as addresses and not
// followed, so a key may be a sum that points at nothing.
int XOglDrawAction::FindReplacementShaderIndex(const void* pKey, unsigned int& index) {
  for (ShaderListEntry* e = m_pKeyList; e; e = e->m_pNext) {
    if (e->m_pKey != pKey) continue;
    e->m_bUsedThisFrame = true;
    index = e->m_nIndex;
    return 1;
  }
  // The new entry goes to the head already marked as used, so Finish keeps it. A key drawn every
  // frame therefore keeps its colour from frame to frame.
  m_pKeyList = new ShaderListEntry{pKey, m_nReplacementKeyCounter, true, m_pKeyList};
  index = m_nReplacementKeyCounter;
  // The counter goes back to 0 after the last colour, so with more than kReplacementCount keys
  // some share a colour. Removed keys do not give their index back to the counter.
  m_nReplacementKeyCounter = m_nReplacementKeyCounter + 1 < kReplacementCount ? m_nReplacementKeyCounter + 1 : 0;
  return 0;
}

uint32_t XOglDrawAction::GetReplacementKeyCount() const {
  uint32_t n = 0;
  for (const ShaderListEntry* e = m_pKeyList; e; e = e->m_pNext) ++n;
  return n;
}

// Returns the flat-coloured shader for an index, building it on first use. The caller gets a
// reference of its own and must release it; the handlers below do so by attaching it to a smart
// pointer.
XSimpleShader* XOglDrawAction::GetReplacementShader(unsigned int index) {
  ZYM_ASSERT(index < kReplacementCount);
  if (!m_pReplacementColours) {
    // Each channel takes one of 51, 102, 153, 204 and 255: red steps with
    // the index, green every 5 and blue every 25.
    m_pReplacementColours.reset(new uint8_t[4 * kReplacementCount]);
    for (uint32_t k = 0; k < kReplacementCount; ++k) {
      uint8_t* c = &m_pReplacementColours[4 * k];
      // For k = 37 the remainders are 37 % 5 = 2 and 7 % 5 = 2 and the quotient 37 / 25 is 1,
      // which gives 153, 153 and 102.
      c[0] = (uint8_t)(51 * (1 + k % 5));
      c[1] = (uint8_t)(51 * (1 + (k / 5) % 5));
      c[2] = (uint8_t)(51 * (1 + k / 25));
      c[3] = 255;
    }
  }
  // Shaders are kept per index, so keys with the same index share one shader and one texture.
  if (!m_ReplacementShaders[index]) {
    // A 1 x 1 R8G8B8 image: the first three of its four bytes are uploaded.
    ZymPtr<XImage> image(ZymCreate<XImage>());
    image->SetWidth(1);
    image->SetHeight(1);
    // The size is set before this call and the pixels are written after it, once the image has
    // storage for them.
    const ZRESULT hr = image->Initialize();
    ZYM_ASSERT(hr == ZYM_OK);
    std::memcpy(image->GetData().Edit(4), &m_pReplacementColours[4 * index], 4);
    ZymPtr<XOglTextureMap> map(ZymCreate<XOglTextureMap>());
    map->SetEnable(true);
    map->SetTexture(image);
    ZymPtr<XSimpleShader> shader(ZymCreate<XSimpleShader>());
    shader->GetTextureStages().Append(map);
    m_ReplacementShaders[index] = shader;
  }
  XSimpleShader* p = m_ReplacementShaders[index].Get();
  // Adds the caller's reference on top of the one the cache keeps.
  p->AddRef();
  return p;
}

// Looks up without creating: null means either a class outside the table or one that no map has
// needed yet. The first index is the width's class.
XOglTextureMap* XOglDrawAction::GetFakeMipTexture(uint32_t widthClass, uint32_t heightClass) const {
  if (widthClass >= kFakeMipSizeClasses || heightClass >= kFakeMipSizeClasses) return nullptr;
  return m_FakeMips[widthClass][heightClass].Get();
}

XOglTextureMap* XOglDrawAction::GetFakeMipTextureFor(XOglTextureMap* pMap) {
  ZYM_ASSERT(pMap != nullptr && pMap->GetTexture() != nullptr);
  const XImage* pImage = pMap->GetTexture();
  ZYM_ASSERT(pImage->GetWidth() != 0 && pImage->GetHeight() != 0);
  const uint32_t i = FloorLog2(pImage->GetWidth());
  const uint32_t j = FloorLog2(pImage->GetHeight());
  ZYM_ASSERT(i < kFakeMipSizeClasses && j < kFakeMipSizeClasses);
  if (m_FakeMips[i][j]) return m_FakeMips[i][j].Get();

  // A clone with no texture name of its own yet, over a clone of the image
  // in a 4-byte format.
  ZymPtr<XOglTextureMap> map(static_cast<XOglTextureMap*>(pMap->CreateClone()));
  map->SetApiHandle(0);
  ZymPtr<XImage> image(static_cast<XImage*>(pImage->CreateClone()));
  map->SetTexture(image);
  // The format is set before Initialize so that the image is laid out with four bytes per pixel,
  // as the fill below assumes.
  image->SetFormat(kImageFormat_A8R8G8B8);
  const ZRESULT hr = image->Initialize();
  ZYM_ASSERT(hr == ZYM_OK);
  uint8_t* pData = image->GetData().Edit(image->GetData().GetCount());
  for (uint32_t k = 0; k < image->GetMipLevels(); ++k) {
    XImageLevel level;
    // The clone's level count may promise more than can be laid out; filling stops at the first
    // level that has no description.
    if (!image->GetLevel(k, &level)) break;
    // Levels past the table (images that claim more levels than their size
    // has) take its last colour.
    const uint8_t* c = s_FakeMipColours[k < kFakeMipColourCount ? k : kFakeMipColourCount - 1];
    for (uint32_t y = 0; y < level.m_nRows; ++y) {
      // Rows are found by the level's own stride, so any padding at the end of a row is stepped
      // over and not filled.
      uint8_t* pRow = pData + level.m_nOffset + y * level.m_nStride;
      for (uint32_t x = 0; x < level.m_nWidth; ++x) std::memcpy(pRow + 4 * x, c, 4);
    }
  }
  // The pixels were written straight into the image's data, so the change has to be announced
  // separately.
  image->MarkChanged();
  m_FakeMips[i][j] = map;
  return map.Get();
}

// Passes a shader's attributes to the state manager. They are cast one at a time into a member
// vector because an array of container pointers cannot be used as an array of attribute pointers.
// The vector keeps its memory between calls, and a count of 0 passes on an empty list.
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
  // The matrix is loaded only when it has changed, so shapes in a row under one transform cost a
  // single load. Code that alters the GL model-view itself must mark the transform dirty, or the
  // next shape is drawn with the wrong matrix.
  if (p->IsTransformDirty()) {
    glLoadMatrixf(&p->GetCurrentTransform().m11);
    p->ClearTransformDirty();
  }
  const int32_t r = ZymDrawShape(pAction, pShape);
  // The shader's handler may have registered this while the shape was drawn. It runs after the
  // geometry, which still needs the flags it clears, and is then forgotten so that the next shape
  // does not run it again.
  if (ZymOglShapeCleanup pfn = p->GetPendingCleanup()) {
    pfn(pAction, pShape->GetShader());
    p->SetPendingCleanup(nullptr);
  }
  // Done while the action's transform is still the one this shape was drawn with.
  if (p->GetDisplayBounds()) p->StoreBounds(&pShape->GetBounds());
  return r;
}

int32_t ZymOglDrawSkinShape(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  XSkinShape* pShape = static_cast<XSkinShape*>(pContainer);
  ZymOglDrawState& state = p->GetDrawState();
  // The bones are lent to the draw state for this one draw, where the geometry handlers can reach
  // them. The array still belongs to the shape.
  state.m_ppBones = pShape->GetBones().GetData();
  state.m_nBoneCount = pShape->GetBones().GetCount();
  const bool bBounds = p->GetDisplayBounds();
  // Keeps the shared shape handler from storing a bound for a skinned shape. The previous setting
  // is put back afterwards, so the view stays off if it was off.
  p->SetDisplayBounds(false);
  const int32_t r = ZymOglDrawShape(pAction, pShape);
  p->SetDisplayBounds(bBounds);
  // Clearing the pointer ends the loan, so later unskinned shapes do not see these bones. The
  // count keeps its last value and means nothing without the pointer.
  state.m_ppBones = nullptr;
  return r;
}

int32_t ZymOglDrawGroup(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  const uintptr_t offset = p->GetKeyOffset();
  // The offset adds up the cores of all groups around the current container.
  // ZymOglDrawIndexedTriangleSet_ShowDrawCalls adds it to a set's address to tell apart uses of
  // one set in different groups. Restoring it below keeps siblings from inheriting it.
  p->SetKeyOffset(offset + reinterpret_cast<uintptr_t>(static_cast<XGroup*>(pContainer)->GetCore()));
  const int32_t r = ZymActionGroup(pAction, pContainer);
  p->SetKeyOffset(offset);
  return r;
}

// Walks the list itself instead of using the generic walk, so that XOglCoverGrid can follow which
// entry is being drawn. A negative result stops the walk, and any other result is returned as 0.
int32_t ZymOglDrawDisplayList(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XDisplayList* pList = static_cast<XDisplayList*>(pContainer);
  const ZymMF<void*>& entries = pList->GetChildren();
  XOglCoverGrid::StartList(pList);
  int32_t r = 0;
  // The count is read on every step, as the generic walk does.
  for (uint32_t i = 0; i < entries.GetCount() && r >= 0; ++i) {
    XContainer* p = static_cast<XContainer*>(entries[i]);
    if (!p) continue;
    // Told before the dispatch, so that covers have already ended when the source itself is drawn.
    XOglCoverGrid::Reach(p);
    r = pAction->Dispatch(p);
  }
  // Reached after a failed entry too, so covers do not stay in force beyond this list.
  XOglCoverGrid::EndList();
  return r < 0 ? r : 0;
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
  // Only the first stage is used. An empty list or a null first entry selects the default stage,
  // so the texture of the shader before does not carry over.
  if (stages.GetCount() >= 1 && stages[0])
    p->GetManager()->ApplyTextureStage(0, stages[0]);
  else
    p->GetManager()->ApplyDefaultTextureStage(0);
  Xgl::xglSyncTextureEnable(0);
  return 0;
}

// Takes back the multi-texture flags once the shape is drawn. Without it the next shape's geometry
// would still be treated as having two layers.
void ZymOglCleanupMultiTexShader(XActionBase* pAction, XShader*) {
  uint32_t& flags = XOglDrawAction::From(pAction)->GetDrawState().m_uFlags;
  flags &= ~(kZymOglFlagMultiTexture | kZymOglFlagMultiTexCoord);
}

int32_t ZymOglDrawMultiTexShader(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  XMultiTexShader* pShader = static_cast<XMultiTexShader*>(pContainer);
  // Registered even when only one unit exists and no flag gets set; clearing bits that are already
  // clear changes nothing.
  p->SetPendingCleanup(&ZymOglCleanupMultiTexShader);
  p->SetShaderStates(pShader->GetAttributes().GetData(), pShader->GetAttributes().GetCount());
  ZYM_ASSERT(pShader->GetLayer1() != nullptr);
  ZYM_ASSERT(pShader->GetLayer2() != nullptr);
  // With a single unit the attributes are still applied, but neither layer is, and the texture
  // state stays as it was.
  if (UnitCount() >= 2) {
    p->GetDrawState().m_uFlags |= kZymOglFlagMultiTexture;
    Xgl::xglSetActiveTextureCount(2);
    Xgl::xglActiveTexture(0);
    Xgl::xglEnableTexturing(GL_TEXTURE_2D);
    p->GetManager()->ApplyTextureStage(0, pShader->GetLayer1());
    // Unit 1 is left active on return. Code that means unit 0 has to select it first, as
    // ZymOglDrawSimpleShader does.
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
  // Remembered on the action, where the font hook and ZymOglDrawScreenText look it up, so a font
  // has to be drawn before the text that uses it.
  p->SetCurrentFont(pFont);
  p->SetShaderStates(pFont->GetAttributes().GetData(), pFont->GetAttributes().GetCount());
  // The page comes from the draw state and not from the font; Start sets it back to 0 for each
  // frame.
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
  // Puts the origin at the top left with y running down, one unit per pixel: in a 640 x 480
  // viewport (640, 480) is the bottom right corner.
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

// Gives 0 until the first screen copy has been drawn, as the texture is created on demand.
uint32_t ZymOglGetScreenCopyTexture() { return l_nScreenCopyTexture; }

int32_t ZymOglDrawOglTextureMap_FakeMipMaps(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglTextureMap* pMap = static_cast<XOglTextureMap*>(pContainer);
  // A map without pixels has no size class: it is drawn as it is.
  const XImage* pImage = pMap->GetTexture();
  // These checks also keep the assertions in GetFakeMipTextureFor from being reached with a
  // missing or empty image.
  if (!pImage || pImage->GetWidth() == 0 || pImage->GetHeight() == 0) return ZymOglDrawOglTextureMap(pAction, pMap);
  return ZymOglDrawOglTextureMap(pAction, XOglDrawAction::From(pAction)->GetFakeMipTextureFor(pMap));
}

int32_t ZymOglDrawReplacementShader(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  unsigned int index = 0;
  // The shader's own address is the key, so one shader has the same colour wherever it is used.
  // The result can be ignored because index is set for new and known keys alike.
  p->FindReplacementShaderIndex(pContainer, index);
  ZymPtr<XSimpleShader> shader;
  // Attach takes over the reference GetReplacementShader added; assigning the pointer instead
  // would add another and leak one.
  shader.Attach(p->GetReplacementShader(index));
  return ZymOglDrawSimpleShader(pAction, shader);
}

int32_t ZymOglDrawIndexedTriangleSet_ShowDrawCalls(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  // The same set under other groups has another key.
  const void* pKey = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(pContainer) + p->GetKeyOffset());
  unsigned int index = 0;
  p->FindReplacementShaderIndex(pKey, index);
  ZymPtr<XSimpleShader> shader;
  shader.Attach(p->GetReplacementShader(index));
  // Applied straight before the geometry, so it overrides whatever shader the shape set up.
  ZymOglDrawSimpleShader(pAction, shader);
  return ZymOglDrawIndexedTriangleSet(pAction, pContainer);
}

int32_t ZymOglDrawScreenCopy(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XOglDrawAction* p = XOglDrawAction::From(pAction);
  if (l_nScreenCopyTexture == 0) {
    glGenTextures(1, &l_nScreenCopyTexture);
    glBindTexture(GL_TEXTURE_2D, l_nScreenCopyTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The texture has a single level, so the minifying filter must not ask for mipmaps; with GL's
    // default filter the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  } else {
    glBindTexture(GL_TEXTURE_2D, l_nScreenCopyTexture);
  }
  const GLsizei height = XOglDrawAction::GetViewportWidth() <= 480 ? 256 : 512;
  // Copies 512 columns from the bottom left of the current read buffer and defines the texture's
  // storage anew each time. It has to come before the clear below, which wipes the pixels it
  // reads.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 512, height, 0);
  // GL has just replaced the texture's content, so anything remembered about the pixels under this
  // name no longer holds.
  XOglTexturePixels::Forget(l_nScreenCopyTexture);
  Xgl::xglEnableTexturing(GL_TEXTURE_2D);
  // The binding changed behind the state manager: whatever stage it thinks
  // is on the active unit must be applied again.
  const uint32_t unit = Xgl::g_pApiState ? Xgl::g_pApiState->GetActiveUnit() : 0;
  // The active unit may lie beyond the stages the manager keeps, in which case there is nothing to
  // invalidate.
  if (unit < p->GetManager()->GetStageCount()) p->GetManager()->InvalidateTextureStage(unit);
  glViewport(0, 0, (GLsizei)XOglDrawAction::GetViewportWidth(), (GLsizei)XOglDrawAction::GetViewportHeight());
  // The frame starts afresh from here: what was drawn before survives only in the copied texture,
  // and later draws meet an empty depth buffer.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ZymCheckGLError("ZymOglDrawScreenCopy");
  return 0;
}
