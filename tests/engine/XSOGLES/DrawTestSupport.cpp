/*
 * Lets the back end's geometry and sprite handlers run under a small test action instead of the
 * real draw action. The handlers reach their draw state, font and temporary memory through a table
 * of hooks, and the hooks here answer for a DrawTestAction and pass other actions on. Bound
 * registers the class, installs the hooks and prepares an action as an apply would. DrawFixture
 * adds a 64 x 48 view with one unit to a pixel, and counts OpenGL calls from the end of its
 * set-up.
 */
#include "DrawTestSupport.h"

#include <GL/gl.h>

#include "GlCallCounter.h"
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
  // A page without a texture is still noted, but leaves the texture bound before in place.
  DrawTestAction* p = static_cast<DrawTestAction*>(pAction);
  const uint32_t page = p->m_State.m_nFontPage;
  p->m_FontDrawPages.push_back(page);
  if (page < p->m_PageTextures.size() && p->m_PageTextures[page] != 0)
    glBindTexture(GL_TEXTURE_2D, p->m_PageTextures[page]);
  return 0;
}

}  // namespace

// The back end's geometry and sprite handlers, and the stand-in font.
ZYM_ACTION_METHODS(DrawTestAction, ZYM_OGL_DRAW_GEOMETRY_METHODS, ZYM_OGL_DRAW_SPRITE_METHODS,
                   ZYM_ACTION_METHOD(XMultiTexFont, DrawTestFont));

void DrawTestAction::SetCapacity(uint32_t capacity) {
  // Starts with a new, empty buffer, so pointers from earlier Alloc calls are dead. The peak and
  // the allocation count carry on.
  m_nCapacity = capacity;
  m_nUsed = 0;
  m_pBuffer.reset(new uint8_t[capacity]);
}

void* DrawTestAction::Alloc(uint32_t size) {
  // Rounds up to a multiple of 16, so 20 bytes take 32 and the next block starts on a multiple of
  // 16 from the buffer's start.
  const uint32_t rounded = (size + 15u) & ~15u;
  // As the draw action: the new total must stay below the capacity.
  ZYM_ASSERT(m_pBuffer && m_nUsed + rounded < m_nCapacity);
  void* p = m_pBuffer.get() + m_nUsed;
  m_nUsed += rounded;
  if (m_nUsed > m_nPeak) m_nPeak = m_nUsed;
  ++m_nAllocations;
  return p;
}

// Gives the largest size that Alloc would accept now. With capacity 64 and 16 used, (64 - 16 - 1)
// rounded down is 32; 48 would bring the total to 64, which is not below the capacity. The first
// test also keeps the unsigned subtraction from wrapping.
uint32_t DrawTestAction::Space() const {
  if (!m_pBuffer || m_nUsed + 1 >= m_nCapacity) return 0;
  return (m_nCapacity - m_nUsed - 1) & ~15u;
}

namespace drawtest {

namespace {

const ZymOglDrawHooks* l_pOthers = nullptr;

DrawTestAction* AsTest(XActionBase* pAction) {
  // Compares the exact class, which makes the cast valid; null and other actions give null and go
  // to the earlier hooks.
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

// The entries are matched by position, so they must stay in the order of the structure's members.
const ZymOglDrawHooks l_hooks = {&GetState, &GetFont, &MarkTransformDirty, &Alloc, &Space, &ReleaseBuffers};

}  // namespace

void InitAction() {
  ogltest::StartEngine();
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  // Runs once for the process, after the engine has started.
  ZymClassManager::InitClass(&DrawTestAction::c_class);
}

namespace {

// Puts the test hooks in front of whatever hooks are set now.
void InstallHooks() {
  const ZymOglDrawHooks* pCurrent = ZymOglGetDrawHooks();
  // Without this test a second call would make l_pOthers point at these same hooks, and an action
  // of another class would send them calling themselves without end.
  if (pCurrent == &l_hooks) return;
  l_pOthers = pCurrent;
  ZymOglSetDrawHooks(&l_hooks);
}

}  // namespace

// The class must be registered before an action is created from it.
Bound::Bound() {
  InitAction();
  InstallHooks();
  m_pAction = ZymCreate<DrawTestAction>();
  m_pAction->AddRef();
  m_pAction->SetCapacity(0x20000);
  // What an apply does before it dispatches.
  m_pAction->m_pActionClass = m_pAction->GetClass();
  // Handlers can then be called directly, without going through Apply.
  m_pAction->m_pMethodArray = m_pAction->GetDispatchTable()->GetMethodTable();
}

Bound::~Bound() { m_pAction->Release(); }

Rgba ReadPixel(int x, int y) {
  Rgba c = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
  return c;
}

void DrawFixture::SetUp() {
  ogltest::GLTest::SetUp();
  // Set before xglInit and cleared in TearDown, so that each test works on its own shadow state.
  Xgl::g_pApiState = &m_State;
  Xgl::xglInit();
  m_pBound = new Bound();
  glViewport(0, 0, 64, 48);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 0, 48, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // With culling and depth testing off, neither winding nor depth hides what a test draws.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Comes last, so that the calls made by the set-up are not counted.
  glcount::Reset();
}

void DrawFixture::TearDown() {
  // Asks for errors while the OpenGL context is still there, so an error left by the test fails
  // it.
  EXPECT_EQ(ogltest::TakeGLError(), 0u);
  delete m_pBound;
  Xgl::g_pApiState = nullptr;
  ogltest::GLTest::TearDown();
}

}  // namespace drawtest
