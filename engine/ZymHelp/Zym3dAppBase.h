// Zym3dAppBase: the application with a display. It keeps the display's
// size, refresh, full-screen and retrace choices and hands them to the
// render manager it creates, owns the default camera, and runs the frame
// loop: every pass measures the milliseconds since the previous one, runs
// the logic half (UpdateScene with the frame time, then the window events
// and any display change asked for since the last pass) and the graphics
// half (the render manager's frame). The frame time is the elapsed time
// capped at 150 ms, times the time scale, at least 1, and 0 while the task
// manager is paused. Quit, the close box and the quit messages end the loop
// after the pass that is running.
#pragma once

#include "XS/IXCamera.h"
#include "XSOGLES/DisplaySettings.h"
#include "ZymHelp/ZymAppBase.h"

class IXRenderManager;
class IXStream;
class XTextStream;

namespace ZymHelp {

ZYM_DECLARE_CLASS(Zym3dAppBase);

class Zym3dAppBase : public ZymAppBase {
  ZYM_APP_CLASS(Zym3dAppBase);

 public:
  // Run flags.
  static constexpr uint32_t kRunFlag_Running = 0x01;
  // Display flags (bits 0 and 6 are the ones the options change).
  static constexpr uint32_t kDisplay_FullScreen = 0x01;
  static constexpr uint32_t kDisplay_Requested = 0x02;
  static constexpr uint32_t kDisplay_Flag2 = 0x04;
  static constexpr uint32_t kDisplay_Changed = 0x08;
  static constexpr uint32_t kDisplay_ChangePending = 0x10;
  static constexpr uint32_t kDisplay_WaitForRetrace = 0x40;
  // Frame flags.
  static constexpr uint32_t kFrame_LogicEnabled = 0x02;
  static constexpr uint32_t kFrame_OwnsOverlay = 0x10;
  static constexpr uint32_t kFrame_RenderFrame2 = 0x20;
  // Longest elapsed time a frame takes into account, milliseconds.
  static constexpr uint32_t kMaxFrameDelta = 150;
  // Messages the application handles.
  static constexpr uint16_t kMsgQuit = 256;
  static constexpr uint16_t kMsgQuitRequest = 512;
  static constexpr uint16_t kMsgFocusLost = 259;
  static constexpr uint16_t kMsgFocusGained = 260;
  static constexpr uint16_t kMsgDisplayRequest = 513;

  // The frame-rate line is written here; a text stream over a null stream
  // unless someone replaces it.
  static XTextStream* c_pXovl;

  // The millisecond clock the frame loop reads.
  typedef uint32_t (*ClockFn)();

  Zym3dAppBase();
  ~Zym3dAppBase() override;

  // The frame time of a pass: the elapsed milliseconds capped at 150, times
  // the scale in single precision, truncated, at least 1; 0 when paused.
  static uint32_t ComputeFrameTime(uint32_t elapsed, float timeScale, bool bPaused);

  ZRESULT HandleMessage(const Message* pMessage) override;
  float SetTimeScale(float scale) override;
  // Ends the frame loop after the current pass.
  ZRESULT Quit() override;
  // InitScene, then passes until the running flag is cleared; at least one
  // pass runs.
  ZRESULT Run() override;
  // Opens the display and creates the camera.
  ZRESULT AppInit(bool bUnquantised) override;
  // Closes the display.
  ZRESULT AppCleanup() override;
  ZRESULT OnDisplayChanged(const XRender::DisplaySettings&) override { return ZYM_OK; }
  ZRESULT OnDisplayChanging(const XRender::DisplaySettings&) override { return ZYM_OK; }
  // The window events are pumped by the render manager's buffer swap.
  ZRESULT PumpEvents() override { return ZYM_OK; }
  ZRESULT InitScene() override { return ZYM_OK; }
  // LogicFrame, then GraphicsFrame.
  ZRESULT RenderFrame(uint32_t ms) override;
  ZRESULT OnFocusLost() override { return 1; }
  ZRESULT OnFocusGained() override { return 1; }

  void LogicFrame(uint32_t ms);
  void GraphicsFrame(uint32_t ms);
  // Creates the render manager and hands it the display settings. False
  // when the render manager class is missing.
  bool OpenDisplay();
  void CloseDisplay();
  void CreateCamera();
  // Asks for a display change, applied by the next logic half.
  void ChangeDisplayTo(uint32_t width, uint32_t height, bool bFullScreen, bool bWaitForRetrace, uint32_t refresh);
  // Reopens the display windowed at the application's size and minimises
  // the window.
  void MinimizeApp();
  // The window came back from being minimised: back to full screen unless
  // the display is full screen already.
  void AppRestored();
  ZRESULT SaveScreenShot(const char* pName, IXStorage* pStorage);

  bool IsRunning() const { return (m_uRunFlags & kRunFlag_Running) != 0; }
  float GetTimeScale() const { return m_fTimeScale; }
  uint32_t GetWidth() const { return m_uWidth; }
  uint32_t GetHeight() const { return m_uHeight; }
  uint32_t GetDisplayFlags() const { return m_uDisplayFlags; }
  uint32_t GetRefreshRate() const { return m_uRefreshRate; }
  // The refresh setting as the options ("/REFRESH") left it.
  uint8_t GetRefreshSetting() const { return m_Refresh[0]; }
  uint32_t GetFrameFlags() const { return m_uFrameFlags; }
  void SetFrameFlags(uint32_t flags) { m_uFrameFlags = flags; }
  uint32_t GetFrameCount() const { return m_uFrameCount; }
  uint32_t GetLogicDuration() const { return m_uLogicDuration; }
  IXCamera* GetCamera() const { return m_pCamera.Get(); }
  IXRenderManager* GetRenderManager() const { return m_pRenderManager.Get(); }
  // The process's application when it is one with a display, else null.
  static Zym3dAppBase* Instance() { return dynamic_cast<Zym3dAppBase*>(c_pTheInstance); }
  // The frame loop's clock; null restores the system clock.
  void SetClock(ClockFn pClock);
  // The display size kept before a minimise.
  static uint32_t GetOldWidth();
  static uint32_t GetOldHeight();

 protected:
  // Whether the frame time is held at 0.
  static bool IsTimePaused();

  float m_fTimeScale = 1.0f;
  uint32_t m_uRunFlags = kRunFlag_Running;
  uint8_t m_DebugSwitches[7] = {};
  uint32_t m_uWidth = 0;
  uint32_t m_uHeight = 0;
  uint32_t m_uRefreshRate = 0;
  uint32_t m_uDisplayFlags = kDisplay_FullScreen | kDisplay_WaitForRetrace;
  uint8_t m_nPassThrough5 = 24;
  uint8_t m_nPassThrough6 = 32;
  uint8_t m_Refresh[2] = {60, 60};
  ZymPtr<IXCamera> m_pCamera;
  uint32_t m_uLogicDuration = 0;
  ZymPtr<IXRenderManager> m_pRenderManager;
  ZymPtr<IXStream> m_pNullStream;
  uint32_t m_uFrameFlags = kFrame_LogicEnabled | kFrame_OwnsOverlay;
  uint32_t m_uFrameCount = 0;

 private:
  ClockFn m_pClock;
};

}  // namespace ZymHelp
