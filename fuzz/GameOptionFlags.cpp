// The game's start-up options as "local.cfg" hands them to the game: the
// input is written as the file and read by the engine's configuration
// reader, which filters it, splits it into options and hands each to a
// handler that, as the game's application does, matches it against the
// game's options and then the engine's. Any name and value bytes are
// matched without overrunning a buffer, every stored text stays terminated
// and within its 63 characters, and the graphics level never exceeds 2.
#include "core/GameOptionFlags.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymLogging.h"
#include "ZymHelp/ZymConfigOptions.h"

namespace GameOptionFlagsFuzz {

namespace {

class GameHandler : public ZymHelp::ZymCommandHandler {
 public:
  explicit GameHandler(ZymHelp::ZymConfigOptions& options) : m_Options(options) {}
  void OnCommand(const char* pName, const char* pValue) override {
    // Both are asked, as the game's application asks them.
    const bool bGame = HandleGameOption(pName, pValue);
    const bool bEngine = m_Options.HandleCommand(pName, pValue);
    m_bKnown = m_bKnown || bGame || bEngine;
  }
  // Whether any option was one of the game's or the engine's.
  bool m_bKnown = false;

 private:
  ZymHelp::ZymConfigOptions& m_Options;
};

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 4096) return 0;
  static const std::string s_path = Fuzz::WriteScratchFile("local.cfg", std::string());
  Fuzz::WriteScratchFile("local.cfg", std::string(reinterpret_cast<const char*>(pData), size));

  uint32_t width = 0, height = 0, displayFlags = 0;
  uint8_t refresh[2] = {}, audio[3] = {};
  ZymHelp::ZymConfigOptions options;
  options.SetOptionFields({&width, &height, &displayFlags, refresh, audio});
  GameHandler handler(options);
  options.ParseConfigFile(handler, s_path.c_str());
  // Taken: an option was one the game or the engine knows.
  Fuzz::CountTaken(handler.m_bKnown);
  // "/LOG" may have turned the engine's output back on.
  ZymSetDebugOutEnableMask(0);

  for (const char* p :
       {g_pszForceProfile, g_pszForceMainMenuOption, g_pszForceMultiplayerOption, g_pszForceOptionsMenuOption,
        g_pszForceCustomiseMenuOption, g_pszForceTeamName, g_pszForceMatchType, g_pszForceGameStyle})
    if (strnlen(p, kGameOptionTextSize) >= kGameOptionTextSize) std::abort();
  if (g_eGraphicalPerformance > 2) std::abort();
  return 0;
}

}  // namespace GameOptionFlagsFuzz

ZYM_FUZZ_TARGET(GameOptionFlags, GameOptionFlagsFuzz::TestOneInput, GameOptionFlagsFuzz::Initialize);
