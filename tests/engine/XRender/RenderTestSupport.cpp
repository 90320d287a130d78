#include "RenderTestSupport.h"

#include <SDL2/SDL.h>
#include <cstdlib>

#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XRender/XRenderUnit.h"
#include "XS/XSUnit.h"
#include "XSOGLES/XSOglUnit.h"
#include "engine/XBase/LogTestSupport.h"
#include "platform/PlatformGLContext.h"

// Registered under the class GUID of the graphical resource manager. The
// resource unit is not started here, so this is the class the render manager
// creates; StartEngine checks that.
ZYM_DEFINE_SINGLETON_CLASS(TestGraphicalResourceManager, TestGraphicalResourceManager, XRender, kCategory_Singleton,
                           0xD22C035C, 0xEE5A, 0x42E1, 0xB2BF, 0x3362943DBE5B);
ZYM_INTERFACE_MAP(TestGraphicalResourceManager, ZYM_INTERFACE(IXGraphicalResourceManager),
                  ZYM_INTERFACE(IXTypedObject));

TestGraphicalResourceManager::TestGraphicalResourceManager() {
  for (bool& b : m_Culling) b = true;
}

ZRESULT TestGraphicalResourceManager::Initialise(IXCullSortAction* pCullSort) {
  ZYM_ASSERT(pCullSort != nullptr);
  ++m_nInitialiseCalls;
  m_pCullSort = pCullSort;
  // 141 is 2 * kMaxScenes + 1: scene s has the even bin 2s, sorted by key, and the odd bin 2s + 1,
  // sorted back to front. Scene 1 thus has bins 2 and 3, and bin 140 is left over for what is
  // dropped.
  pCullSort->SetBinCount(141);
  pCullSort->SetDefaultBin(kGeomClassOpaque, 0);
  pCullSort->SetDefaultBin(kGeomClassTransparent, 1);
  for (unsigned i = 0; i < 140; ++i) pCullSort->SetBinSortMode(i, (i & 1) ? kBinSortBackToFront : kBinSortKey);
  pCullSort->SetBinSortMode(140, kBinSortDropped);
  return m_nInitialiseResult;
}

ZRESULT TestGraphicalResourceManager::Update(float seconds) {
  m_Updates.push_back(seconds);
  return ZYM_OK;
}

XContainer* TestGraphicalResourceManager::GetSceneRoot(const unsigned char& scene) {
  ZYM_ASSERT(scene < kMaxScenes);
  // The log keeps the order of the queries and grows until a test clears it.
  m_RootQueries.push_back(scene);
  return m_Roots[scene].Get();
}

bool TestGraphicalResourceManager::GetSceneCulling(unsigned char scene) {
  ZYM_ASSERT(scene < kMaxScenes);
  return m_Culling[scene];
}

namespace rendertest {

void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  // Set before the work, so a start that fails is not tried again. A failed ASSERT here returns
  // from this function only, and the caller carries on.
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSOglStartup();
  XRenderStartup();
  ZymClassManager::RegisterClass(TestGraphicalResourceManager_GetRegistrationClass());
  StdoutCapture quiet;
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
  ASSERT_EQ(ZymGetVezed()->FindClass(CLSID_XGraphicalResourceManager),
            TestGraphicalResourceManager_GetRegistrationClass());
}

void StartVideo() {
  static bool s_started = false;
  if (s_started) return;
  // SDL reads the variable when its video subsystem starts, so this has to come first.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  PlatformGLContext::DrawSoftwareOnCallingThread();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The OpenGL driver stays loaded for the whole run.
  ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
  // Set last, unlike in StartEngine, so a failed start is tried again by the next caller.
  s_started = true;
}

ManagerHolder::ManagerHolder() {
  StartEngine();
  IUnknown* p = ZymInternalCreateInstance(CLSID_XIPhoneRenderManager);
  m_pManager = ZymFromPrimaryInterface<XIPhoneRenderManager>(p);
  if (m_pManager) m_pManager->AddRef();
}

ManagerHolder::~ManagerHolder() {
  if (m_pManager) {
    // The display is closed while the holder still has its reference; the singletons are flushed
    // after that reference is gone.
    m_pManager->Cleanup();
    m_pManager->Release();
  }
  ZymGetVezed()->FlushSingleton(CLSID_XIPhoneRenderManager);
  ZymGetVezed()->FlushSingleton(CLSID_TestGraphicalResourceManager);
}

TestGraphicalResourceManager* ManagerHolder::Grm() const {
  return m_pManager ? ZymFromPrimaryInterface<TestGraphicalResourceManager>(m_pManager->GetGraphicalResourceManager())
                    : nullptr;
}

}  // namespace rendertest
