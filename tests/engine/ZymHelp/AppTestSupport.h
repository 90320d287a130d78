// Shared pieces of the application base tests: the engine started once per
// program with every unit the application base creates objects of, a
// recording stand-in for the graphical resource manager (registered under
// its class GUID), a fake millisecond clock, and an application that
// records the frame times its logic half receives.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ZymHelp/ZymTaskAppBase.h"

namespace apptest {

// Registers the units' classes and the stand-in resource manager,
// initialises the engine and selects the headless video driver; once per
// program.
void StartEngine();

// What the render manager asked of the stand-in resource manager: the
// seconds of every Update since the last Reset.
struct GrmRecord {
  std::vector<float> m_Updates;
  uint32_t m_nInitialised = 0;
};
GrmRecord& Grm();

// The fake clock: every reading returns the next value of the list (the
// last value once the list is used up).
void SetClockReadings(std::vector<uint32_t> readings);
uint32_t FakeClock();

// An application that records its frame times and may quit after a number
// of passes; Before runs at the start of each logic half (pass number from
// 1).
class RecordingApp : public ZymHelp::ZymTaskAppBase {
 public:
  std::vector<uint32_t> m_Times;
  uint32_t m_nQuitAfter = 0;
  uint32_t m_nFocusLost = 0;
  uint32_t m_nFocusGained = 0;
  uint32_t m_nInitScene = 0;
  std::function<void(uint32_t pass)> m_Before;

  ZRESULT UpdateScene(uint32_t ms) override;
  ZRESULT OnFocusLost() override {
    ++m_nFocusLost;
    return 1;
  }
  ZRESULT OnFocusGained() override {
    ++m_nFocusGained;
    return 1;
  }
  ZRESULT InitScene() override {
    ++m_nInitScene;
    return ZYM_OK;
  }
};

// Initialises the application windowed at 160 x 120 with the given extra
// options; ZYM_OK or the start-up's failure.
ZRESULT StartApp(RecordingApp& app, const char* pExtraOptions = "");

}  // namespace apptest
