// FrontendBackground: the front end's splash logo. Shown, it plays its "In"
// clip once and then loops "Idle"; hidden again, it also removes the dark
// overlay of the blur service (slot 1). It keeps the application's HUD
// camera shown while the front end runs. Lives as long as the front end.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "tasks/BaseEntity.h"

class XMeshInstance;

ZYM_DECLARE_CLASS(FrontendBackground);

class FrontendBackground : public BaseEntity {
  ZYM_CLASS_EX(FrontendBackground, XEntityClass);

 public:
  // The scene of the splash logo.
  static constexpr unsigned char kSplashScene = 18;
  static const XVector3 kvSplashOffset;
  static const XVector3 kvSplashScale;

  static FrontendBackground* c_pTheInstance;

  FrontendBackground();
  ~FrontendBackground() override;

  // The hidden "Logo" instance in the splash scene.
  void Initialize() override;
  // Shows the HUD camera; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  // After the first frame of a show, "Idle" loops once "In" has finished;
  // returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void CleanUp() override;

  // Shows the logo and plays "In" from its start.
  void ShowSplashScreen();
  // The same, only while the logo is hidden.
  void ShowLogo();
  // Hides a visible logo and removes the dark overlay.
  void HideLogo();
  // Nothing.
  void ShowBackground();

  IXResourceInstance* GetSplash() const { return m_pSplash.Get(); }
  bool IsFirstFrameDone() const { return m_bFirstFrameDone; }
  bool IsIdleStarted() const { return m_bIdleStarted; }
  uint32_t GetClipHandle() const { return m_uClip; }

 private:
  XMeshInstance* SplashMesh() const;
  bool IsSplashVisible() const;

  ZymPtr<IXResourceInstance> m_pSplash;
  uint32_t m_uClip = 0xFFFFFFFFu;
  bool m_bFirstFrameDone = false;
  bool m_bIdleStarted = false;
  ZymPtr<IXResourceInstance> m_pReleased;
};
