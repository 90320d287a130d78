#include "DrawTestSupport.h"

#include <GL/gl.h>

#include "OglTestSupport.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/IXActionDispatchTable.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XCoord3sSet.h"
#include "XS/XCoord4fSet.h"
#include "XS/XGeoSet.h"
#include "XS/XIndexSet.h"
#include "XS/XIndexedGeoSet.h"
#include "XS/XIndexedLineSet.h"
#include "XS/XIndexedLineStripSet.h"
#include "XS/XIndexedPointSet.h"
#include "XS/XIndexedTriangleFanSet.h"
#include "XS/XIndexedTriangleSet.h"
#include "XS/XIndexedTriangleStripSet.h"
#include "XS/XLineSet.h"
#include "XS/XLineStripSet.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XNormal3fSet.h"
#include "XS/XParticleSet.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XPointSet.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexCoord3fSet.h"
#include "XS/XTriangleFanSet.h"
#include "XS/XTriangleSet.h"
#include "XS/XTriangleStripSet.h"
#include "XS/XWeightSet.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSOGLES/ZymOglDrawSprites.h"

ZYM_DEFINE_CLASS_FULL(DrawTestAction, XActionClass, XAction, XSOgl, kCategory_Action, 0, &XActionClass::InitClass,
                      0x3B7C90E2, 0x5A41, 0x4D8E, 0x9F07, 0x61C2A8D4B3E9);
ZYM_INTERFACE_MAP(DrawTestAction, ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

namespace {

// The stand-in font handler: notes the page and binds the test's texture.
int32_t DrawTestFont(XActionBase* pAction, XContainer*) {
  DrawTestAction* p = static_cast<DrawTestAction*>(pAction);
  const uint32_t page = p->m_State.m_nFontPage;
  p->m_FontDrawPages.push_back(page);
  if (page < p->m_PageTextures.size() && p->m_PageTextures[page] != 0)
    glBindTexture(GL_TEXTURE_2D, p->m_PageTextures[page]);
  return 0;
}

}  // namespace

ZYM_ACTION_METHODS(
    DrawTestAction, ZYM_ACTION_METHOD(XGeoSet, ZymOglDrawGeoSet),
    ZYM_ACTION_METHOD(XIndexedGeoSet, ZymOglDrawIndexedGeoSet), ZYM_ACTION_METHOD(XIndexSet, ZymOglDrawIndexSet),
    ZYM_ACTION_METHOD(XCoord3sSet, ZymOglDrawCoord3sSet), ZYM_ACTION_METHOD(XCoord3fSet, ZymOglDrawCoord3fSet),
    ZYM_ACTION_METHOD(XCoord4fSet, ZymOglDrawCoord4fSet), ZYM_ACTION_METHOD(XConstColorSet, ZymOglDrawConstColorSet),
    ZYM_ACTION_METHOD(XColor4fSet, ZymOglDrawColor4fSet), ZYM_ACTION_METHOD(XColor4ubSet, ZymOglDrawColor4ubSet),
    ZYM_ACTION_METHOD(XNormal3fSet, ZymOglDrawNormal3fSet), ZYM_ACTION_METHOD(XWeightSet, ZymOglDrawWeightSet),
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
    ZYM_ACTION_METHOD(XSpriteSet, ZymOglDrawSpriteSet),
    ZYM_ACTION_METHOD(XBillboardSpriteSet, ZymOglDrawBillboardSpriteSet),
    ZYM_ACTION_METHOD(XPlaneAlignedSpriteSet, ZymOglDrawPlaneAlignedSpriteSet),
    ZYM_ACTION_METHOD(XMultiPageSpriteSet, ZymOglDrawMultiPageSpriteSet),
    ZYM_ACTION_METHOD(XParticleSet, ZymOglDrawParticleSet), ZYM_ACTION_METHOD(XMultiTexFont, DrawTestFont));

void DrawTestAction::SetCapacity(uint32_t capacity) {
  m_nCapacity = capacity;
  m_nUsed = 0;
  m_pBuffer.reset(new uint8_t[capacity]);
}

void* DrawTestAction::Alloc(uint32_t size) {
  const uint32_t rounded = (size + 15u) & ~15u;
  // As the draw action: the new total must stay below the capacity.
  ZYM_ASSERT(m_pBuffer && m_nUsed + rounded < m_nCapacity);
  void* p = m_pBuffer.get() + m_nUsed;
  m_nUsed += rounded;
  if (m_nUsed > m_nPeak) m_nPeak = m_nUsed;
  ++m_nAllocations;
  return p;
}

uint32_t DrawTestAction::Space() const {
  if (!m_pBuffer || m_nUsed + 1 >= m_nCapacity) return 0;
  return (m_nCapacity - m_nUsed - 1) & ~15u;
}

namespace drawtest {

namespace {

const ZymOglDrawHooks* l_pOthers = nullptr;

DrawTestAction* AsTest(XActionBase* pAction) {
  return pAction && pAction->GetClass() == &DrawTestAction::c_class ? static_cast<DrawTestAction*>(pAction) : nullptr;
}

// Each hook serves the test action and hands any other action to the hooks
// that were set before.
ZymOglDrawState* GetState(XActionBase* pAction) {
  if (DrawTestAction* p = AsTest(pAction)) return &p->m_State;
  return l_pOthers ? l_pOthers->m_pGetState(pAction) : nullptr;
}
XShader* GetFont(XActionBase* pAction) {
  if (DrawTestAction* p = AsTest(pAction)) return p->m_pFont;
  return l_pOthers ? l_pOthers->m_pGetFont(pAction) : nullptr;
}
void MarkTransformDirty(XActionBase* pAction) {
  if (DrawTestAction* p = AsTest(pAction))
    p->m_bTransformDirty = true;
  else if (l_pOthers)
    l_pOthers->m_pMarkTransformDirty(pAction);
}
void* Alloc(XActionBase* pAction, uint32_t size) {
  if (DrawTestAction* p = AsTest(pAction)) return p->Alloc(size);
  return l_pOthers ? l_pOthers->m_pAllocTemporaryBuffer(pAction, size) : nullptr;
}
uint32_t Space(XActionBase* pAction) {
  if (DrawTestAction* p = AsTest(pAction)) return p->Space();
  return l_pOthers ? l_pOthers->m_pTemporaryBufferSpace(pAction) : 0;
}
void ReleaseBuffers(XActionBase* pAction) {
  if (DrawTestAction* p = AsTest(pAction))
    p->ReleaseBuffers();
  else if (l_pOthers)
    l_pOthers->m_pReleaseTemporaryBuffers(pAction);
}

const ZymOglDrawHooks l_hooks = {&GetState, &GetFont, &MarkTransformDirty, &Alloc, &Space, &ReleaseBuffers};

}  // namespace

void InitAction() {
  ogltest::StartEngine();
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  ZymClassManager::InitClass(&DrawTestAction::c_class);
}

namespace {

// Puts the test hooks in front of whatever hooks are set now.
void InstallHooks() {
  const ZymOglDrawHooks* pCurrent = ZymOglGetDrawHooks();
  if (pCurrent == &l_hooks) return;
  l_pOthers = pCurrent;
  ZymOglSetDrawHooks(&l_hooks);
}

}  // namespace

Bound::Bound() {
  InitAction();
  InstallHooks();
  m_pAction = ZymCreate<DrawTestAction>();
  m_pAction->AddRef();
  m_pAction->SetCapacity(0x20000);
  // What an apply does before it dispatches.
  m_pAction->m_pActionClass = m_pAction->GetClass();
  m_pAction->m_pMethodArray = m_pAction->GetDispatchTable()->GetMethodTable();
}

Bound::~Bound() { m_pAction->Release(); }

}  // namespace drawtest
