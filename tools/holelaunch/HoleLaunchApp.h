// HoleLaunchApp: the game's application object with the development
// launcher's driver task beside the game's start-up service. Everything
// else is the game's own start-up, frame loop and clean-up.
#pragma once

#include "XBase/ZymPtr.h"
#include "shell/PlobsVAZApp.h"

class HoleLaunchTask;

class HoleLaunchApp : public PlobsVAZApp {
 public:
  HoleLaunchApp();
  ~HoleLaunchApp() override;

  // The game's start-up, then the driver task as a top-level task of the
  // engine's task manager.
  ZRESULT AppInit(bool bUnquantised) override;
  ZRESULT AppCleanup() override;

  // The maker handed to the game's process entry.
  static PlobsVAZApp* Make();

  HoleLaunchTask* GetLaunch() const { return m_pLaunch.Get(); }

 private:
  ZymPtr<HoleLaunchTask> m_pLaunch;
};
