// HudVisualsService: the entity visuals' service (with the camera manager)
// and the HUD manager added: the running HUD manager, its events and
// commentary texts. Without a HUD manager each answers as an unregistered
// interface does. The program's composition registers Instance() in
// g_Visuals.
#pragma once

#include "camera/CameraVisualsService.h"

class HudVisualsService : public CameraVisualsService {
 public:
  // The program's one service.
  static HudVisualsService& Instance();

  // HudMan2::c_pTheInstance.
  TaskObject* GetHudMan() override;
  // HudMan2::OnEvent; an event outside 1 to 3 is not sent.
  void SendHudEvent(uint32_t event) override;
  // The text queued behind what shows.
  void ApplyCommentary(const XString& text) override;
  // HudMan2::ApplyCommentary with both options passed on.
  void ApplyFlaggedCommentary(const XString& text, bool bFlush, bool bInstant) override;
};
