// The headless hole driver's script text: any bytes either read as a script
// within its bounds or are refused with a message naming what is wrong.
#include "HoleScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"

namespace HoleScriptFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(pData), size);
  HoleScript script;
  std::string error;
  const bool bRead = script.Parse(text, error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    if (error.empty()) abort();
    return 0;
  }
  if (script.GetNumStrokes() == 0 || script.GetNumStrokes() > HoleScript::kMaxStrokes) abort();
  if (script.GetLimit() == 0) abort();
  // Every stroke, and any stroke number past the last, is a stroke of the
  // script within its bounds; so are the intro's and the after line's
  // actions.
  const auto check = [](const HoleScript::Stroke& stroke) {
    if (stroke.size() > HoleScript::kMaxActions) abort();
    for (const HoleScript::Action& action : stroke)
      if (action.m_uCount == 0 || action.m_uCount > HoleScript::kMaxCount || action.m_eKind > HoleScript::kLastKind)
        abort();
  };
  for (uint32_t n = 0; n <= script.GetNumStrokes() + 1; ++n) check(script.GetStroke(n));
  check(script.GetIntro());
  check(script.GetAfter());
  return 0;
}

}  // namespace HoleScriptFuzz

ZYM_FUZZ_TARGET(HoleScript, HoleScriptFuzz::TestOneInput, nullptr);
