// ZymTaskAppBase: the application base the game derives from. On top of
// the display application it creates the engine's managers and services in
// their start-up order (every class initialised, the scene resource
// manager, the data resource manager, the task manager with the timer
// service, the options, the display and camera, the graphical resource
// manager, the audio manager, the input service), advances the application
// time and the task manager every frame, counts nested pauses, and applies
// the options of the command line and the configuration files.
#pragma once

#include "XApp/InputService.h"
#include "XApp/TaskManager.h"
#include "XSound/IXAudioManager.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "ZymHelp/ZymConfigOptions.h"

class IXGraphicalResourceManager;

namespace ZymHelp {

ZYM_DECLARE_CLASS(ZymTaskAppBase);

class ZymTaskAppBase : public Zym3dAppBase, private ZymCommandHandler {
  ZYM_APP_CLASS(ZymTaskAppBase);

 public:
  // Debug output mask while the classes are initialised: errors only.
  static constexpr uint32_t kInitClassesLogMask = 20;

  ZymTaskAppBase();
  ~ZymTaskAppBase() override;
  // The process's application when it is a task application, else null.
  static ZymTaskAppBase* Instance() { return dynamic_cast<ZymTaskAppBase*>(c_pTheInstance); }

  ZRESULT SetAppTime(uint32_t time) override;
  // 0 when this call paused the task manager, 1 when it was paused already.
  ZRESULT Pause() override;
  // 0 when this call released the task manager, 1 while pauses remain.
  ZRESULT Unpause() override;
  // The engine's start-up, in order; a failure to open the display or to
  // initialise the render manager is returned.
  ZRESULT AppInit(bool bUnquantised) override;
  // Kills every task, closes the display and lets the graphical resource
  // manager go.
  ZRESULT AppCleanup() override;
  // Advances the application time (or, while paused, the paused time),
  // updates the task manager and the audio manager.
  ZRESULT UpdateScene(uint32_t ms) override;
  ZRESULT EnableOverlay(bool bEnable) override;
  ZRESULT SetConfigOption(const char* pName) override;
  ZRESULT SetConfigOption(const char* pName, const char* pText) override;
  ZRESULT SetConfigOption(const char* pName, int value) override;
  ZRESULT SetConfigOption(const char* pName, unsigned value) override;
  ZRESULT SetConfigOption(const char* pName, float value) override;
  ZRESULT RemoveConfigOption(const char* pName) override;
  using Zym3dAppBase::OnDisplayChanged;
  using Zym3dAppBase::OnDisplayChanging;
  ZRESULT OnDisplayChanging() override { return ZYM_OK; }
  ZRESULT OnDisplayChanged() override { return ZYM_OK; }
  ZRESULT RegisterResources() override { return ZYM_OK; }
  ZRESULT BuildSoundData() override { return ZYM_OK; }
  ZRESULT ParseCommandLine(const XCmdLine* pCmdLine) override;
  ZRESULT ParseConfigFile(const char* pFileName) override;
  // The shorter option table; 0 when the name was one of it, 1 otherwise.
  ZRESULT ParseCommand(const char* pName, const char* pValue) override;
  ZRESULT InitCommandLine() override;
  // The engine's options; 0 when the name was one of them, 1 otherwise.
  ZRESULT HandleCommand(const char* pName, const char* pValue) override;
  // The graphical resource manager of the render manager; the render
  // manager's Initialize (whose failure is returned); one scene with the
  // application's camera.
  ZRESULT InitializeGrm() override;

  ZRESULT SetSceneCamera(uint32_t scene, IXCamera* pCamera);
  IXCamera* GetSceneCamera(uint32_t scene);
  ZRESULT SetSceneCount(uint32_t count);
  // Initialises the audio manager again with the audio flags.
  ZRESULT InitializeArm();

  TaskManager* GetTaskManager() const { return m_pTaskManager.Get(); }
  InputService* GetInputService() const { return m_pInputService.Get(); }
  IXAudioManager* GetAudioManager() const { return m_pAudioManager.Get(); }
  IXGraphicalResourceManager* GetGraphicalResourceManager() const { return m_pGrm; }
  IUnknown* GetDataResourceManager() const { return m_pDataResourceManager.Get(); }
  uint32_t GetAppTime() const { return m_uAppTime; }
  uint32_t GetPausedTime() const { return m_uPausedTime; }
  uint32_t GetPauseCount() const { return m_uPauseCount; }
  const uint8_t* GetAudioFlags() const { return m_AudioFlags; }
  uint8_t* GetAudioFlags() { return m_AudioFlags; }
  ZymConfigOptions& GetOptions() { return m_Options; }

 private:
  void OnCommand(const char* pName, const char* pValue) override { HandleCommand(pName, pValue); }

  // The configuration file list and the "/CONFIG" file name.
  ZymConfigOptions m_Options;
  uint8_t m_AudioFlags[3] = {0, 0, 1};
  uint32_t m_uPauseCount = 0;
  ZymPtr<TaskManager> m_pTaskManager;
  // The data resource manager is held by its primary interface.
  ZymPtr<IUnknown> m_pDataResourceManager;
  ZymPtr<InputService> m_pInputService;
  ZymPtr<IXAudioManager> m_pAudioManager;
  IXGraphicalResourceManager* m_pGrm = nullptr;
  uint32_t m_uAppTime = 0;
  uint32_t m_uPausedTime = 0;
};

}  // namespace ZymHelp
