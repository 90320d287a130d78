// A running water manager that tests flood and drain: the areas that read
// the water manager directly and those that ask the backdrop's service
// (registered while the helper lives) see the same water.
#pragma once

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "backdrop/BackdropService.h"
#include "backdrop/WaterMan.h"
#include "game/base/ScopedGameInterface.h"

namespace backdroptest {

class RunningWater {
 public:
  // Water up to the level, a manager made if none runs.
  void Flood(float level) {
    if (!m_pMan) m_pMan = ZymCreate<WaterMan>();
    m_pMan->SetWaterLevel(level);
  }
  // No water manager, so no water anywhere.
  void Drain() { m_pMan = nullptr; }

 private:
  ScopedGameInterface<IBackdrop> m_Use{g_Backdrop, &BackdropService::Instance()};
  ZymPtr<WaterMan> m_pMan;
};

}  // namespace backdroptest
