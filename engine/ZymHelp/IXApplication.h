// IXApplication: the interface of the engine's application object, which the
// game derives its application from. It carries the frame loop (Run and the
// halves of one frame), the engine's start-up and clean-up (AppInit,
// AppCleanup), timing controls (time scale, application time, pause), the
// search paths of the default storage and the options read from the command
// line and configuration files. The application lives on the caller's stack:
// AddRef and Release count nothing.
#pragma once

#include "XBase/IUnknown.h"
#include "XBase/XString.h"

class IXStorage;
class Message;
namespace XRender {
struct DisplaySettings;
}
namespace ZymHelp {
class XCmdLine;
}

ZYM_DECLARE_GUID(IID_IXApplication);

// Where AddSearchPathStorage puts a storage in the search list.
namespace SearchPathAddMode {
enum SearchPathEnum : uint32_t {
  kSearchPathFirst = 0,  // in front: searched before the others
  kSearchPathLast = 1,   // at the end
};
}

class IXApplication : public IUnknown {
 public:
  virtual ZRESULT AddSearchPath(const XString& path) = 0;
  virtual ZRESULT AddSearchPathStorage(IXStorage* pStorage, SearchPathAddMode::SearchPathEnum mode) = 0;
  // 0 when the message was taken care of, 1 otherwise.
  virtual ZRESULT HandleMessage(const Message* pMessage) = 0;
  // Returns the previous scale.
  virtual float SetTimeScale(float scale) = 0;
  virtual ZRESULT SetAppTime(uint32_t time) = 0;
  virtual ZRESULT Pause() = 0;
  virtual ZRESULT Unpause() = 0;
  virtual ZRESULT Quit() = 0;
  virtual ZymClass* GetClass() = 0;
  virtual ZRESULT Run() = 0;
  virtual ZRESULT AppInit(bool bUnquantised) = 0;
  virtual ZRESULT AppCleanup() = 0;
  virtual ZRESULT OnDisplayChanged(const XRender::DisplaySettings& settings) = 0;
  virtual ZRESULT OnDisplayChanging(const XRender::DisplaySettings& settings) = 0;
  virtual ZRESULT PumpEvents() = 0;
  virtual ZRESULT InitScene() = 0;
  virtual ZRESULT RenderFrame(uint32_t ms) = 0;
  virtual ZRESULT UpdateScene(uint32_t ms) = 0;
  virtual ZRESULT OnFocusLost() = 0;
  virtual ZRESULT OnFocusGained() = 0;
  virtual ZRESULT EnableOverlay(bool bEnable) = 0;
  virtual ZRESULT SetConfigOption(const char* pName) = 0;
  virtual ZRESULT SetConfigOption(const char* pName, const char* pText) = 0;
  virtual ZRESULT SetConfigOption(const char* pName, int value) = 0;
  virtual ZRESULT SetConfigOption(const char* pName, unsigned value) = 0;
  virtual ZRESULT SetConfigOption(const char* pName, float value) = 0;
  virtual ZRESULT RemoveConfigOption(const char* pName) = 0;
  virtual ZRESULT OnDisplayChanging() = 0;
  virtual ZRESULT OnDisplayChanged() = 0;
  virtual ZRESULT RegisterResources() = 0;
  virtual ZRESULT BuildSoundData() = 0;
  virtual ZRESULT ParseCommandLine(const ZymHelp::XCmdLine* pCmdLine) = 0;
  virtual ZRESULT ParseConfigFile(const char* pFileName) = 0;
  virtual ZRESULT ParseCommand(const char* pName, const char* pValue) = 0;
  virtual ZRESULT InitCommandLine() = 0;
  virtual ZRESULT HandleCommand(const char* pName, const char* pValue) = 0;
  virtual ZRESULT InitializeGrm() = 0;

 protected:
  ~IXApplication() = default;
};

// The process's application: set once by the application's constructor
// (a second one is an invariant violation) and cleared by its destructor.
void ZymSetApp(IXApplication* pApp);
IXApplication* ZymGetApp();
