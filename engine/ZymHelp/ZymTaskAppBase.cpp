/*
 * Brings the engine's managers up, drives them each frame and takes them down again. AppInit
 * applies the options midway, before the display and the audio manager are started with the fields
 * those options change. An option makes a round trip: m_Options splits the arguments and calls
 * OnCommand, which enters the virtual HandleCommand, and that ends in m_Options again, which
 * writes through pointers into this object. UpdateScene feeds the task manager from two counters,
 * application time and paused time, while Pause and Unpause share one nesting count. AppCleanup
 * should run before destruction, because the destructor releases the managers without killing
 * tasks.
 */
#include "ZymHelp/ZymTaskAppBase.h"

#include "XApp/TimerService.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XActionClass.h"
#include "XRender/IXIPhoneRenderManager.h"
#include "XRender/IXRenderManager.h"
#include "XS/XResourceManager.h"
#include "XSound/XAudioMan.h"
#include "Xrm/IXGraphicalResourceManager.h"
#include "ZymHelp/GrmTelnetService.h"
#include "ZymHelp/ZymHelpUnit.h"

namespace ZymHelp {

ZYM_DEFINE_ABSTRACT_CLASS(ZymTaskAppBase, Zym3dAppBase, ZymHelp, kCategory_Object, 0xE2857D19, 0x40AC, 0x4B6F, 0x93D2,
                          0xC81F5A06E47B);
ZYM_INTERFACE_MAP(ZymTaskAppBase, ZYM_INTERFACE(IXApplication));

namespace {

// The data resource manager of the resource unit, created by class GUID.
constexpr _GUID kClsidDataResourceManager = ZYM_GUID(0x8C6941F9, 0x39DA, 0x43B0, 0xAE72, 0x42B8ECE5403D);

// The object of class T created through its class object, or null.
template <class T>
ZymPtr<T> CreateByClass() {
  IUnknown* p = ZymInternalCreateInstance(CLSID_OF(T));
  return ZymPtr<T>(ZymFromPrimaryInterface<T>(p));
}

}  // namespace

ZymTaskAppBase::ZymTaskAppBase() {
  // The option table writes straight into this object's members through these pointers. They stay
  // valid because m_Options is itself a member and lives no longer than the fields. They must be
  // set before InitCommandLine, since options with a null field are ignored.
  ZymOptionFields fields;
  fields.m_pWidth = &m_uWidth;
  fields.m_pHeight = &m_uHeight;
  fields.m_pDisplayFlags = &m_uDisplayFlags;
  fields.m_pRefresh = m_Refresh;
  fields.m_pAudioFlags = m_AudioFlags;
  m_Options.SetOptionFields(fields);
}

ZymTaskAppBase::~ZymTaskAppBase() {
  // Sets the release order by hand: the task manager goes first. Left to the members' own
  // destructors, the order would be the reverse of their declaration, with the audio manager first
  // and the task manager last.
  m_pTaskManager = nullptr;
  m_pAudioManager = nullptr;
  m_pDataResourceManager = nullptr;
  m_pInputService = nullptr;
}

ZRESULT ZymTaskAppBase::AppInit(bool bUnquantised) {
  g_Global_LogContext.Message() << "Initialising all classes..."
                                << "\r\n";
  // The mask is saved and put back around the class pass, so a "/LOG" value or a mask chosen by
  // the program survives it. Dispatch building is off for the same stretch and must be switched on
  // again before anything else runs.
  uint32_t mask = ZymGetDebugOutEnableMask();
  ZymSetDebugOutEnableMask(kInitClassesLogMask);
  XActionClass::EnableDispatchBuilding(false);
  ZymClassManager::InitAllClasses();
  XActionClass::EnableDispatchBuilding(true);
  ZymSetDebugOutEnableMask(mask);

  // The scene resource manager is a singleton: asking for it creates it.
  ZymGetVezed()->GetSingleton(CLSID_XResourceManager);

  m_pDataResourceManager = ZymInternalCreateInstance(kClsidDataResourceManager);
  // A missing data resource manager is tolerated with a warning, so users of
  // GetDataResourceManager must expect null. The task manager and the timer service below are
  // asserted instead.
  if (m_pDataResourceManager == nullptr) {
    g_ZymHelp_LogContext.Warning() << "No data resource manager.\r\n";
  }

  m_pTaskManager = CreateByClass<TaskManager>();
  ZYM_ASSERT(m_pTaskManager != nullptr);
  m_pTaskManager->Initialize();
  m_pTaskManager->SetUnquantised(bUnquantised);

  ZymPtr<TimerService> pTimer = CreateByClass<TimerService>();
  ZYM_ASSERT(pTimer != nullptr);
  m_pTaskManager->AddTask(pTimer, TaskManager::kRootTaskId);

  // Has to come before the base class's AppInit, which opens the display, and before
  // InitializeArm: "/W", "/H", "/FS" and "/NOAUDIO" merely store values that those steps pick up.
  // The task manager already exists, so an overriding HandleCommand can reach it.
  InitCommandLine();

  ZRESULT r = Zym3dAppBase::AppInit(bUnquantised);
  if (ZYM_FAILED(r)) return r;
  r = InitializeGrm();
  if (ZYM_FAILED(r)) return r;
  // The resource manager's telnet page: idle until a developer starts the
  // telnet console.
  if (ZymPtr<GrmTelnetService> pGrmPage = CreateByClass<GrmTelnetService>())
    m_pTaskManager->AddTask(pGrmPage, TaskManager::kRootTaskId);

  void* pv = nullptr;
  // InitializeGrm has returned a failure if there is no render manager, so the pointer needs no
  // test here. The interface is optional: when the query fails, the debug switches are simply not
  // applied.
  if (ZYM_SUCCEEDED(m_pRenderManager->QueryInterface(IID_IXIPhoneRenderManager, &pv))) {
    ZymPtr<IXIPhoneRenderManager> pIPhone;
    // QueryInterface has already added a reference. Attach takes that one over, so it is released
    // once when pIPhone leaves the block.
    pIPhone.Attach(static_cast<IXIPhoneRenderManager*>(pv));
    pIPhone->SetDisplayNormals(m_DebugSwitches[0] != 0);
    pIPhone->SetDisplayVertices(m_DebugSwitches[1] != 0);
    pIPhone->SetDisplayShapeOrigin(m_DebugSwitches[2] != 0);
    pIPhone->SetDisplayFakeMips(m_DebugSwitches[3] != 0);
    pIPhone->SetDisplayShaders(m_DebugSwitches[4] != 0);
    pIPhone->SetDisplayDrawCalls(m_DebugSwitches[5] != 0);
    pIPhone->SetDisplayBounds(m_DebugSwitches[6] != 0);
  }

  {
    ZymPtr<IUnknown> pAudio = ZymInternalCreateInstance(CLSID_XAudioMan);
    ZYM_ASSERT(pAudio != nullptr);
    void* pAudioInterface = nullptr;
    ZRESULT q = pAudio->QueryInterface(IID_IXAudioManager, &pAudioInterface);
    ZYM_ASSERT(ZYM_SUCCEEDED(q));
    m_pAudioManager.Attach(static_cast<IXAudioManager*>(pAudioInterface));
  }
  // The result is dropped on purpose of the flow here: start-up goes on to the input service even
  // when the audio manager fails to initialise.
  InitializeArm();

  m_pInputService = CreateByClass<InputService>();
  ZYM_ASSERT(m_pInputService != nullptr);
  m_pTaskManager->AddTask(m_pInputService, TaskManager::kRootTaskId);
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::InitializeGrm() {
  if (m_pRenderManager == nullptr) return ZYM_E_FAIL;
  m_pGrm = m_pRenderManager->GetGraphicalResourceManager();
  // Called between fetching the manager and initialising the renderer, so an override of
  // RegisterResources can already use GetGraphicalResourceManager. m_pGrm is a plain pointer and
  // holds no reference.
  RegisterResources();
  ZRESULT r = m_pRenderManager->Initialize();
  if (ZYM_FAILED(r)) {
    g_ZymHelp_LogContext.Error().PrintF("The render manager failed to initialise (0x%08X).\r\n", (unsigned)r);
    return r;
  }
  m_pRenderManager->SetSceneCount(1);
  m_pRenderManager->SetSceneCamera(0, m_pCamera);
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::InitializeArm() {
  if (m_pAudioManager == nullptr) return ZYM_E_FAIL;
  // With the default flags 0, 0, 1 this passes false, false, true; after "/NOAUDIO" it passes true
  // for all three.
  return m_pAudioManager->Initialize(m_AudioFlags[0] != 0, m_AudioFlags[1] != 0, m_AudioFlags[2] != 0);
}

ZRESULT ZymTaskAppBase::AppCleanup() {
  // Tasks are killed first, while the display and the graphical resources they may use still
  // exist.
  if (m_pTaskManager != nullptr) m_pTaskManager->KillAllTasks();
  Zym3dAppBase::AppCleanup();
  // The pointer was the render manager's and goes with the singleton.
  m_pGrm = nullptr;
  ZymGetVezed()->FlushSingleton(CLSID_XGraphicalResourceManager);
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::UpdateScene(uint32_t ms) {
  // The task manager's own state decides, not m_uPauseCount. Without a task manager the time
  // counts as running.
  bool bPaused = m_pTaskManager != nullptr && m_pTaskManager->IsPaused();
  if (bPaused) {
    m_uPausedTime += ms;
  } else {
    m_uAppTime += ms;
  }
  // While paused, the task manager still receives an advancing time. With 1000 ms of application
  // time, 200 ms paused and a 16 ms frame, it gets 1216 and GetAppTime stays at 1000. The audio
  // manager gets the plain frame step in both cases.
  uint32_t time = bPaused ? m_uAppTime + m_uPausedTime : m_uAppTime;
  if (m_pTaskManager != nullptr) m_pTaskManager->Update(time);
  if (m_pAudioManager != nullptr) m_pAudioManager->Update(ms);
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::SetAppTime(uint32_t time) {
  // The paused time is left as it is, so during a pause the next update passes the new time plus
  // the paused time.
  if (m_pTaskManager != nullptr) m_pTaskManager->SetTime(time);
  m_uAppTime = time;
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::Pause() {
  // The count rises on every call, but just the step from 0 to 1 reaches the task manager.
  if (m_uPauseCount++ != 0) return 1;
  if (m_pTaskManager != nullptr) m_pTaskManager->Pause();
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::Unpause() {
  // An unpause without a pause changes nothing.
  if (m_uPauseCount == 0) return 1;
  // After two pauses the first call takes the count from 2 to 1 and returns 1; the second takes it
  // to 0 and releases the task manager.
  if (--m_uPauseCount != 0) return 1;
  if (m_pTaskManager != nullptr) m_pTaskManager->Unpause();
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::EnableOverlay(bool bEnable) {
  if (m_pRenderManager == nullptr) return ZYM_E_FAIL;
  return m_pRenderManager->SetOverlayEnable(bEnable);
}

ZRESULT ZymTaskAppBase::SetConfigOption(const char* pName) { return m_Options.SetConfigOption(pName); }
ZRESULT ZymTaskAppBase::SetConfigOption(const char* pName, const char* pText) {
  return m_Options.SetConfigOption(pName, pText);
}
ZRESULT ZymTaskAppBase::SetConfigOption(const char* pName, int value) {
  return m_Options.SetConfigOption(pName, value);
}
ZRESULT ZymTaskAppBase::SetConfigOption(const char* pName, unsigned value) {
  return m_Options.SetConfigOption(pName, value);
}
ZRESULT ZymTaskAppBase::SetConfigOption(const char* pName, float value) {
  return m_Options.SetConfigOption(pName, value);
}
ZRESULT ZymTaskAppBase::RemoveConfigOption(const char* pName) { return m_Options.RemoveConfigOption(pName); }

ZRESULT ZymTaskAppBase::ParseCommandLine(const XCmdLine* pCmdLine) {
  // Passes this object as the handler, so each argument returns through OnCommand and a derived
  // class's HandleCommand sees it before the engine's table does.
  m_Options.ParseCommandLine(*this, pCmdLine);
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::ParseConfigFile(const char* pFileName) {
  m_Options.ParseConfigFile(*this, pFileName);
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::ParseCommand(const char* pName, const char* pValue) {
  // Turns the table's true into 0 and its false into 1, so the result must not be tested as a
  // boolean for "handled".
  return m_Options.ParseCommand(pName, pValue) ? ZYM_OK : 1;
}

ZRESULT ZymTaskAppBase::InitCommandLine() {
  m_Options.InitCommandLine(*this);
  return ZYM_OK;
}

ZRESULT ZymTaskAppBase::HandleCommand(const char* pName, const char* pValue) {
  return m_Options.HandleCommand(pName, pValue) ? ZYM_OK : 1;
}

ZRESULT ZymTaskAppBase::SetSceneCamera(uint32_t scene, IXCamera* pCamera) {
  if (m_pRenderManager == nullptr) return ZYM_E_FAIL;
  return m_pRenderManager->SetSceneCamera((int)scene, pCamera);
}

IXCamera* ZymTaskAppBase::GetSceneCamera(uint32_t scene) {
  return m_pRenderManager != nullptr ? m_pRenderManager->GetSceneCamera((int)scene) : nullptr;
}

ZRESULT ZymTaskAppBase::SetSceneCount(uint32_t count) {
  if (m_pRenderManager == nullptr) return ZYM_E_FAIL;
  return m_pRenderManager->SetSceneCount((int)count);
}

}  // namespace ZymHelp
