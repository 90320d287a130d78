// Shared pieces of the render manager tests: the engine started once per
// program with the scene-graph, OpenGL back-end and render manager classes;
// a stand-in graphical resource manager registered under the real one's
// class GUID, whose scene roots, culling and rendered range the tests set;
// and a holder that creates the render manager singleton and flushes both
// singletons again at its end.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "XBase/ZymPtr.h"
#include "XBase/ZymSingletonClass.h"
#include "XCtr/XContainer.h"
#include "XRender/XIPhoneRenderManager.h"
#include "XS/IXCullSortAction.h"
#include "Xrm/IXGraphicalResourceManager.h"

namespace rendertest {

// Registers the classes and initialises the engine, once per program.
void StartEngine();
// Selects the headless video driver (unless one is chosen) and brings the
// window system up.
void StartVideo();

}  // namespace rendertest

ZYM_DECLARE_CLASS(TestGraphicalResourceManager);

class TestGraphicalResourceManager : public IXGraphicalResourceManager, public ZymObjectBase {
  ZYM_CLASS_EX(TestGraphicalResourceManager, ZymSingletonClass);

 public:
  static constexpr unsigned kMaxScenes = 70;

  TestGraphicalResourceManager();

  // Lays the bins out as the real manager does: two per scene and the
  // invisible bin.
  ZRESULT Initialise(IXCullSortAction* pCullSort) override;
  ZRESULT Update(float seconds) override;
  XContainer* GetSceneRoot(const unsigned char& scene) override;
  bool GetSceneCulling(unsigned char scene) override;
  unsigned char GetFirstRenderedScene() override { return m_nFirst; }
  unsigned char GetLastRenderedScene() override { return m_nLast; }

  IXCullSortAction* m_pCullSort = nullptr;
  int m_nInitialiseCalls = 0;
  ZRESULT m_nInitialiseResult = 0;
  std::vector<float> m_Updates;
  std::vector<unsigned> m_RootQueries;
  ZymPtr<XContainer> m_Roots[kMaxScenes];
  bool m_Culling[kMaxScenes];
  unsigned char m_nFirst = 0;
  unsigned char m_nLast = kMaxScenes - 1;
};

namespace rendertest {

// The render manager singleton, created by class GUID, and the stand-in
// resource manager it took. The end releases the manager and flushes both
// singletons, so every holder starts from fresh objects.
class ManagerHolder {
 public:
  ManagerHolder();
  ~ManagerHolder();
  ManagerHolder(const ManagerHolder&) = delete;
  ManagerHolder& operator=(const ManagerHolder&) = delete;

  XIPhoneRenderManager* operator->() const { return m_pManager; }
  XIPhoneRenderManager* Get() const { return m_pManager; }
  TestGraphicalResourceManager* Grm() const;

 private:
  XIPhoneRenderManager* m_pManager = nullptr;
};

}  // namespace rendertest
