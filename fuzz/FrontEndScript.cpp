// The front-end driver's script text: any bytes either read as a script
// within its bounds or are refused with a message naming what is wrong.
#include "FrontEndScript.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"

namespace FrontEndScriptFuzz {

// Letters, digits, '_' and the extra characters given, within the name
// bound, not starting with '.'.
bool IsSafeName(const std::string& text, const char* pExtra) {
  if (text.empty() || text.size() > FrontEndScript::kMaxName || text[0] == '.') return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
          (c != '\0' && std::strchr(pExtra, c))))
      return false;
  return true;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(pData), size);
  FrontEndScript script;
  std::string error;
  const bool bRead = script.Parse(text, error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    if (error.empty() || !script.GetActions().empty()) abort();
    return 0;
  }
  const auto& actions = script.GetActions();
  if (actions.empty() || actions.size() > FrontEndScript::kMaxActions) abort();
  for (const FrontEndScript::Action& a : actions) {
    if (a.m_eKind > FrontEndScript::kLastKind || a.m_uLine == 0) abort();
    switch (a.m_eKind) {
      case FrontEndScript::kWait:
      case FrontEndScript::kScreen:
      case FrontEndScript::kHelp:
      case FrontEndScript::kTurn:
      case FrontEndScript::kPlayerTurn:
      case FrontEndScript::kComputerTurn:
      case FrontEndScript::kReady:
        if (a.m_uCount == 0 || a.m_uCount > FrontEndScript::kMaxCount) abort();
        if (a.m_eKind == FrontEndScript::kScreen && !IsSafeName(a.m_Text, "")) abort();
        break;
      case FrontEndScript::kKey:
        if (a.m_uCount == 0 || a.m_uCount > FrontEndScript::kMaxCount || a.m_uWhich >= FrontEndScript::kNumKeys)
          abort();
        break;
      case FrontEndScript::kMouse:
        if (!std::isfinite(a.m_fX) || !std::isfinite(a.m_fY) || a.m_fX < FrontEndScript::kMinX ||
            a.m_fX > FrontEndScript::kMaxX || a.m_fY < FrontEndScript::kMinY || a.m_fY > FrontEndScript::kMaxY)
          abort();
        break;
      case FrontEndScript::kClick:
        if (a.m_uWhich != FrontEndScript::kLeftButton && a.m_uWhich != FrontEndScript::kRightButton) abort();
        break;
      case FrontEndScript::kComputer:
        if (a.m_uWhich == 0 || a.m_uWhich > FrontEndScript::kMaxGolfer) abort();
        break;
      case FrontEndScript::kCard:
      case FrontEndScript::kKeys:
      case FrontEndScript::kRows:
        break;
      case FrontEndScript::kDisplay:
        // A size the game can be asked for, whole pixels.
        if (!(a.m_fX >= FrontEndScript::kMinDisplaySide && a.m_fX <= FrontEndScript::kMaxDisplaySide &&
              a.m_fY >= FrontEndScript::kMinDisplaySide && a.m_fY <= FrontEndScript::kMaxDisplaySide) ||
            a.m_fX != float(uint32_t(a.m_fX)) || a.m_fY != float(uint32_t(a.m_fY)))
          abort();
        break;
      case FrontEndScript::kAlert:
      case FrontEndScript::kNoAlert:
      case FrontEndScript::kNetPlay:
        if (a.m_uCount == 0 || a.m_uCount > FrontEndScript::kMaxCount) abort();
        break;
      case FrontEndScript::kMembers:
      case FrontEndScript::kGames:
      case FrontEndScript::kChat:
      case FrontEndScript::kReadied: {
        // A count no greater than what can be there, waited for a bounded
        // number of steps.
        const uint32_t most = a.m_eKind == FrontEndScript::kGames  ? FrontEndScript::kMaxGames
                              : a.m_eKind == FrontEndScript::kChat ? FrontEndScript::kMaxChatLines
                                                                   : FrontEndScript::kMaxMembers;
        if (a.m_uWhich == 0 || a.m_uWhich > most || a.m_uCount == 0 || a.m_uCount > FrontEndScript::kMaxCount) abort();
        break;
      }
      case FrontEndScript::kType:
        // One word of letters and digits, typed as it stands.
        if (a.m_Text.empty() || a.m_Text.size() > FrontEndScript::kMaxName ||
            !std::all_of(a.m_Text.begin(), a.m_Text.end(), [](char c) {
              return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            }))
          abort();
        break;
      case FrontEndScript::kShot:
        // A file name alone, never a way out of the output folder.
        if (!IsSafeName(a.m_Text, "-.") || a.m_Text.size() < 5 || a.m_Text.compare(a.m_Text.size() - 4, 4, ".bmp") != 0)
          abort();
        break;
    }
  }
  return 0;
}

}  // namespace FrontEndScriptFuzz

ZYM_FUZZ_TARGET(FrontEndScript, FrontEndScriptFuzz::TestOneInput, nullptr);
