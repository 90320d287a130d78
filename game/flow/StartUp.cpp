#include "flow/StartUp.h"

#include "XApp/Message.h"
#include "XApp/TaskManager.h"
#include "XRender/IXRenderManager.h"
#include "XSPx/ParticleService.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "data/ScriptMan.h"
#include "flow/FlowEngine.h"
#include "flow/GameFlow.h"
#include "flow/LoadMan.h"
#include "input/Mouse.h"
#include "input/RawInputTranslator.h"
#include "landscape/api/ILandscapeService.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "sound/SoundMan.h"
#include "tasks/ClassFactory.h"
#include "tasks/SafeArea.h"
#include "tasks/TaskMan.h"
#include "visuals/api/IEntityVisuals.h"

ZYM_DEFINE_CLASS_FULL(StartUp, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0xE81B4C27, 0x7A03,
                      0x4D5E, 0x8F62, 0x19C3B7E04DA5);
ZYM_INTERFACE_MAP(StartUp, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

StartUp::StartUp() : m_pCommonGameData(new CommonGameData()) {}
StartUp::~StartUp() = default;

ZRESULT StartUp::HandleMessage(const Message* pMessage) {
  if (!pMessage) return ZYM_E_POINTER;
  switch (pMessage->GetType()) {
    case kMsgTaskBirth:
      if (Service::HandleMessage(pMessage) < 0) return ZYM_E_FAIL;
      Initialize();
      return ZYM_OK;
    case kMsgTaskDeath:
      ShutDown();
      return Service::HandleMessage(pMessage);
    default:
      return Service::HandleMessage(pMessage);
  }
}

int32_t StartUp::LogicUpdate(uint32_t) { return 16; }

void StartUp::PlayMovie(uint32_t) {}

void StartUp::AddService(BaseTask* pService) {
  if (!pService) return;
  // The scheduler's reference keeps the service alive.
  ZymPtr<BaseTask> hold(pService);
  if (TaskManager::c_pInstance) TaskManager::c_pInstance->AddTask(pService, GetTaskId());
}

bool StartUp::AddServiceOfClass(const char* pClassName) {
  ZymPtr<BaseTask> pService;
  // The factory's reference goes to the holder.
  pService.Attach(ClassFactory::CreateService(pClassName));
  AddService(pService);
  return pService != nullptr;
}

void StartUp::Initialize() {
  g_Landscape->ChooseRandomTheme(false);
  CommonGameData::SetTheme(kStartTheme);

  FlowEngine::LoadBundle(kStartupBundle);
  FlowEngine::LoadBundle(kStartupTempBundle);

  // The maker's logo goes up first and is drawn at once, so that it is on
  // screen while the rest of the start-up runs.
  AddService(ZymCreate<LoadMan>());
  if (LoadMan::c_pTheInstance) LoadMan::c_pTheInstance->ShowIcon(LoadMan::kMode_Logo);
  if (IXRenderManager* pRender = ZymGetRenderManager()) pRender->RenderFrame(0);

  AddService(ZymCreate<TaskMan>());
  AddService(ZymCreate<ParserMan>());
  AddService(ZymCreate<ScriptMan>());
  AddService(ZymCreate<SoundMan>());
  AddService(ZymCreate<UserProfileWiz>());
  AddServiceOfClass("IntroWizard");
  AddService(ZymCreate<RawInputTranslator>());
  AddServiceOfClass("TextMan");
  AddServiceOfClass("ParticleMan");
  AddServiceOfClass("ThemeMan");
  AddService(ZymCreate<ParticleService>());
  AddServiceOfClass("CallbackPool");
  if (AddServiceOfClass("RandomLandscape")) g_Landscape->InitializeRandomLandscape();
  AddServiceOfClass("FadeMan");
  AddServiceOfClass("BlurMan");
  AddServiceOfClass("HoleProgressHelper");

  // The cosmetics store first: the game flow's loading reads its packs.
  if (!m_pDizudive) m_pDizudive = std::make_unique<Dizudive>();
  // The game flow's Initialize (run by SetRootTask) starts its loading
  // before the profile store and the common game data are set up.
  {
    ZymPtr<GameFlow> pFlow(ZymCreate<GameFlow>());
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->SetRootTask(pFlow);
    g_Visuals->LoadFlags();
    UserProfileMan::Init();
    m_pCommonGameData->Initialise(kStartTheme);
    AddService(ZymCreate<Mouse>());
    g_Visuals->LoadPlobAddons();
    // The task manager's root link keeps the game flow alive from here.
  }
}

void StartUp::ShutDown() {
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillAll();
  SafeAreaStart();
  if (TaskManager::c_pInstance && GetTaskId() != kNoTask) TaskManager::c_pInstance->KillAllChildren(GetTaskId());
  SafeAreaEnd();
  UserProfileMan::Kill();
}
