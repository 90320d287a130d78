// PlobsVAZApp: the game's application object. On top of the engine's task
// application it starts the game (options, the Steam client library, the
// mapped path prefixes, the string bundle, the key bindings, the 41 render
// scenes, the resource callbacks, the cameras and the game's start-up
// service), does the game's part of every frame's logic half and cleans the
// game up. It owns the HUD and front-end cameras and converts points
// between world, HUD and front-end coordinates. There is one instance,
// reached through ZymHelp::ZymAppBase::c_pTheInstance.
#pragma once

#include <cstdint>

#include "XApp/BaseTask.h"
#include "XBase/XString.h"
#include "XMath/XColor4ub.h"
#include "XMath/XFrustum.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XS/IXCamera.h"
#include "ZymHelp/ZymTaskAppBase.h"

class IXGraphSet;

// Distance of the HUD and front-end cameras in front of the plane z = 0.
inline constexpr float kHUDCamOffset = 700.0f;
// Design areas of the HUD and the front end; y grows upwards in both.
inline constexpr float kfDesiredHudWidth = 480.0f;
inline constexpr float kfDesiredHudHeight = 272.0f;
inline constexpr float kfDesiredFrontendWidth = 480.0f;
inline constexpr float kfDesiredFrontendHeight = 320.0f;
// x of the HUD camera while the HUD is hidden.
inline constexpr float kfHideHudOffset = 5000.0f;
// The front end's safe-zone margin, as a fraction of its design size.
inline constexpr float kfSafeZoneFrontendPc = 0.1f;
// The HUD's safe-zone margin (0 at start); some screens raise it to 0.1 while
// they are shown.
extern float kfSafeZonePc;
// While true, SetupCameras doubles the HUD frustum about its centre.
extern bool g_bShowDebugMenuCamera;
// True while the Steam client library is started and usable.
extern bool g_bSteamEnabled;

// The Steam client's warning hook: severity 2 or more switches the Steam
// features off for the rest of the run.
void SteamAPIDebugMessageHook(int severity, const char* pText);

// One timing bracket of the performance overlay. A bracket owns its first
// child and its next sibling: deleting the root deletes the whole tree.
struct PerfBracketInfo {
  uint64_t m_uStart = 0;  // engine high-resolution clock
  uint64_t m_uEnd = 0;
  uint32_t m_uDuration = 0;  // microseconds, filled when drawn
  XColor4ub m_Colour = {};
  XString m_Name;
  PerfBracketInfo* m_pFirstChild = nullptr;
  PerfBracketInfo* m_pNextSibling = nullptr;
  PerfBracketInfo* m_pParent = nullptr;

  PerfBracketInfo() = default;
  ~PerfBracketInfo();
  PerfBracketInfo(const PerfBracketInfo&) = delete;
  PerfBracketInfo& operator=(const PerfBracketInfo&) = delete;
};

// Named colours of the performance brackets.
inline constexpr XColor4ub cRed = {255, 0, 0, 255};
inline constexpr XColor4ub cGreen = {0, 255, 0, 255};
inline constexpr XColor4ub cBlue = {0, 0, 255, 255};
inline constexpr XColor4ub cWhite = {255, 255, 255, 255};
inline constexpr XColor4ub cBlack = {0, 0, 0, 255};
inline constexpr XColor4ub cCyan = {0, 255, 255, 255};
inline constexpr XColor4ub cMagenta = {255, 0, 255, 255};
inline constexpr XColor4ub cYellow = {255, 255, 0, 255};
inline constexpr XColor4ub cOrange = {255, 128, 0, 255};
inline constexpr XColor4ub cPink = {255, 0, 128, 255};
inline constexpr XColor4ub cLime = {128, 255, 0, 255};
inline constexpr XColor4ub cAquamarine = {0, 255, 128, 255};
inline constexpr XColor4ub cSalmon = {255, 128, 128, 255};
inline constexpr XColor4ub cLightGreen = {128, 255, 128, 255};
inline constexpr XColor4ub cPurple = {128, 128, 255, 255};
inline constexpr XColor4ub cDarkGrey = {64, 64, 64, 255};
inline constexpr XColor4ub cGrey = {128, 128, 128, 255};
inline constexpr XColor4ub cLightGrey = {192, 192, 192, 255};

ZYM_DECLARE_CLASS(PlobsVAZApp);

class PlobsVAZApp : public ZymHelp::ZymTaskAppBase {
  ZYM_APP_CLASS(PlobsVAZApp);

 public:
  // Number of render scenes and the first scene of each camera's range.
  static constexpr uint32_t kNumScenes = 41;
  static constexpr uint32_t kFirstHudScene = 17;
  static constexpr uint32_t kFirstFrontendScene = 22;
  // Scene that carries the debug overlays.
  static constexpr uint8_t kDebugLineScene = 39;
  // The scene names, by index.
  static const char* const c_SceneNames[kNumScenes];

  PlobsVAZApp();
  ~PlobsVAZApp() override;

  ZRESULT Run() override;
  ZRESULT AppInit(bool bUnquantised) override;
  ZRESULT AppCleanup() override;
  // Pumps the network layer (net::Update) until its match maker reports
  // itself dead, for at most kNetShutdownUpdates updates, so that a layer
  // that never finishes cannot hold the shut-down. Returns whether it died;
  // without a network layer it is dead at once.
  static constexpr uint32_t kNetShutdownUpdates = 600;
  static bool PumpNetworkUntilDead();
  ZRESULT InitScene() override;
  ZRESULT UpdateScene(uint32_t ms) override;
  // After the connection to the hub was lost the game signs in again by
  // itself, trying every kSignInRetryMs while the hub stays away, once the
  // network error of the loss is over and the network layer is down.
  static constexpr uint32_t kSignInRetryMs = 2000;
  void SignInAgainAfterLostHub();
  ZRESULT OnFocusLost() override;
  ZRESULT OnFocusGained() override;
  ZRESULT RegisterResources() override;
  // Reads "local.cfg" from the user folder, then the process-wide command
  // line, then starts the Steam client library unless "/NOSTEAM" said no.
  ZRESULT InitCommandLine() override;
  // The game's options, then always the engine's with the same arguments;
  // the engine's result.
  ZRESULT HandleCommand(const char* pName, const char* pValue) override;

  // The audio manager's music volume becomes music x 0.8, its effects
  // volume the effects value.
  void SetZymVolumes(float music, float effects);
  // Puts back the render manager's clear to opaque black before every
  // frame: the scenes do not cover every pixel of every frame (a backdrop
  // narrower than the view, the front end's pictures between its screens),
  // and a pixel no scene draws would otherwise keep what an earlier frame
  // left there.
  void ResetClearColour();
  void PreLoadDataZip() {}
  // The graph-set creation callback "ConvertMesh"; does nothing.
  static int ConvertMesh(IXGraphSet* pGraphSet);

  // Maps the path prefixes of the default storage into the game's bundle.
  void InitMappedPaths();
  // Mounts the archives the build packs data into (the levels and the
  // bundles), each standing in for the folder it lies in, after the loose
  // files: a file loose on disk is found first. A missing archive leaves
  // its files to be read loose, and says so.
  void MountPackedData();
  // Registers the 41 scenes with the graphical resource manager, culling
  // off, and sets the scene count.
  void RegisterScenes();
  void RegisterCallbackFunctions();

  // ---- Performance overlay (shown while g_bShowPerfInfo is set) --------
  // Opens a bracket as the last child of the current one (or as the root)
  // and makes it current; nothing unless the overlay is shown and the
  // application is running.
  void StartPerfBracket(const XColor4ub& colour, const char* pName);
  // Closes the current bracket and makes its parent current (same
  // conditions).
  void EndPerfBracket();
  // Draws the bracket tree of the frame into scene 39.
  void RenderPerfInfo();
  // Deletes the bracket tree.
  void ClearPerfBrackets();
  const PerfBracketInfo* GetPerfRoot() const { return m_pPerfRoot; }
  // Draws the front-end grid into scene 39 in front-end coordinates.
  void DrawFrontendGrid();
  // The clock the brackets read (null: the engine's high-resolution clock,
  // milliseconds on this system).
  typedef uint64_t (*PerfClockFn)();
  static void SetPerfClock(PerfClockFn pClock);

  // ---- Cameras and transforms ----------------------------------------
  // Sizes the three views from the display's aspect ratio, creates the HUD
  // and front-end cameras anew and binds the scenes to the cameras.
  void SetupCameras();
  // SetupCameras with g_bShowDebugMenuCamera inverted, then again with it
  // restored: the switch ends as it was, the cameras as it says.
  void RefreshCameras();
  // Projects a world point to HUD coordinates (z 0); the flag is ignored.
  void WorldToHUD(const XVector3& world, XVector3& hud, bool bUnused);
  void WorldToHUD(XVector2f* pPoints, int count, bool bUnused);
  void WorldToHUD(XVector3* pPoints, int count, bool bUnused);
  void HUDToWorld(XVector2f* pPoints, int count);
  void FEToHUD(XVector2f* pPoints, int count);
  void HUDToFE(XVector2f* pPoints, int count);
  // Whether the projected point lies inside the HUD frustum, edges
  // included; the flag is ignored.
  bool IsOnScreen(const XVector3& world, bool bUnused);
  // Centres of the HUD and front-end frustums, z 0; (0, 0, 0) without an
  // application object.
  static XVector3 GetHudCentre();
  static XVector3 GetFrontendCentre();
  XFrustum* GetHUDFrustum() { return &m_HudFrustum; }
  XFrustum* GetFrontendFrustum() { return &m_FrontendFrustum; }
  const XFrustum& GetGameFrustum() const { return m_GameFrustum; }
  float GetAspectRatio() const { return m_fAspectRatio; }
  float GetGameHalfWidth() const { return m_fGameHalfWidth; }
  float GetGameHalfHeight() const { return m_fGameHalfHeight; }
  IXCamera* GetHudCamera() const { return m_pHudCamera.Get(); }
  IXCamera* GetFrontendCamera() const { return m_pFrontendCamera.Get(); }
  // Moves the HUD camera off the HUD design area (true) or back (false).
  void HideHudCam(bool bHide);
  // Whether the aspect ratio lies nearer to 16/9 than to 4/3.
  bool IsWideScreen() const;

  // Steps 1, 3, 6 and 9 of SetupCameras: the aspect ratio, the game
  // extents and the three frustums of a display size.
  void ComputeViews(uint32_t width, uint32_t height);

  uint64_t GetInviteLobbyId() const { return m_uInviteLobbyId; }
  void SetInviteLobbyId(uint64_t id) { m_uInviteLobbyId = id; }
  // Whether the next UpdateScene sets the cameras up again: the engine's
  // display-changed flag, which the constructor sets and every applied
  // display change sets again.
  bool IsCameraSetupPending() const { return (m_uDisplayFlags & kDisplay_Changed) != 0; }

 protected:
  ZymPtr<IXCamera> m_pHudCamera;
  ZymPtr<IXCamera> m_pFrontendCamera;
  ZymPtr<BaseTask> m_pStartUp;
  float m_fAspectRatio = 0.0f;
  float m_fGameHalfWidth = 0.0f;
  float m_fGameHalfHeight = 0.0f;
  XFrustum m_HudFrustum = {};
  XFrustum m_FrontendFrustum = {};
  XFrustum m_GameFrustum = {};
  uint64_t m_uInviteLobbyId = 0;
  // System-clock time of the next sign-in try after a lost hub.
  uint32_t m_uNextSignIn = 0;
  PerfBracketInfo* m_pPerfRoot = nullptr;
  PerfBracketInfo* m_pPerfCurrent = nullptr;

  // Queues one overlay line in scene 39 for the next frame.
  virtual void DrawOverlayLine(const XVector3& from, const XVector3& to, const XColor4ub& colour);
};
