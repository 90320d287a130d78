/*
 * Starts the real engine once per test program and puts fake resources into its real graphical
 * resource manager. Code under test that asks the manager for one of the registered names gets a
 * FakeDescriptor, whose CreateInstance hands out a FakeInstance with that name and scene.
 * StartEngine has to run before a FakeResources object is made, and the names stay known until
 * that object is destroyed.
 */
#include "FlowTestSupport.h"

#include <cstdlib>

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "XS/XCullSortAction.h"
#include "XS/XSUnit.h"
#include "XSAnim/XSAnimUnit.h"
#include "XSound/XSoundUnit.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XrmUnit.h"
#include "base/PlobsVAZUnit.h"
#include "shell/PlobsVAZStartup.h"

namespace flowtest {

ZYM_DEFINE_CLASS(CountingTask, TaskObject, PlobsVAZ, kCategory_Object, 0x7E3A0C51, 0x94D2, 0x4A6B, 0xB1F8,
                 0x2C5D7E90A163);
ZYM_INTERFACE_MAP(CountingTask, ZYM_INTERFACE(IXSerializable));

ZYM_DEFINE_CLASS(FakeDescriptor, XBaseResourceDescriptor, PlobsVAZ, kCategory_Object, 0x4B7D2E91, 0x0C6A, 0x4F35,
                 0x8E12, 0x6A9D03F7B258);
ZYM_INTERFACE_MAP(FakeDescriptor, ZYM_INTERFACE(IXSerializable));

int FakeInstance::s_nLive = 0;
bool FakeResources::s_bFail = false;

ZRESULT FakeDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool) {
  if (FakeResources::s_bFail) return ZYM_E_FAIL;
  // A new instance starts with no references; the smart pointer takes the first one.
  out = new FakeInstance(GetName(), scene);
  return ZYM_OK;
}

FakeResources::FakeResources(const std::vector<const char*>& names) {
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  if (!pGrm->IsInitialised()) {
    // Kept for the program, as the application keeps its own.
    static ZymPtr<XCullSortAction> s_pCullSort(ZymCreate<XCullSortAction>());
    EXPECT_EQ(pGrm->Initialise(s_pCullSort.Get()), ZYM_OK);
  }
  s_bFail = false;
  for (const char* pName : names) {
    ZymPtr<FakeDescriptor> p(ZymCreate<FakeDescriptor>());
    p->SetResourceId(pName);
    EXPECT_EQ(pGrm->GetRegistry().GetTrie().AddEntry(p.Get()), ZYM_OK) << pName;
    // Keeps the descriptor, so the destructor can remove its name from the manager, which outlives
    // the test.
    m_Descriptors.push_back(p);
  }
}

FakeResources::~FakeResources() {
  for (ZymPtr<FakeDescriptor>& p : m_Descriptors) ZymGetGrm()->GetRegistry().GetTrie().RemoveEntry(p->GetName());
  s_bFail = false;
}

std::string Logged(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

void StartEngine() {
  // Set before the start-up work, so a second call returns at once even if the first one failed.
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  // Selects OpenAL's silent output before the sound unit starts; the 0 keeps a value already set
  // in the environment.
  setenv("ALSOFT_DRIVERS", "null", 0);
  XBaseStartup();
  XCtrStartup();
  XMathStartup();
  XSStartup();
  XSAnimStartup();
  XrmStartup();
  XNetStartup();
  XAppStartup();
  XSoundStartup();
  PlobsVAZStartup();
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

}  // namespace flowtest
