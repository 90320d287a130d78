// The lessons' key scripts: any bytes either read as a script within its
// bounds or are refused with a message naming what is wrong.
#include "LessonKeyScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrontEndScript.h"
#include "FuzzSupport.h"

namespace LessonKeyScriptFuzz {

// Empty text fails here, which is what makes an until or hold action without a step name abort
// below.
bool IsStepName(const std::string& text) {
  if (text.empty() || text.size() > LessonKeyScript::kMaxName) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  // Built with its length, so zero bytes in the input reach the parser instead of ending the text.
  const std::string text(reinterpret_cast<const char*>(pData), size);
  LessonKeyScript script;
  std::string error;
  const bool bRead = script.Parse(text, error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    // A refusal must also leave no actions behind, even when the bad part follows good ones.
    if (error.empty() || !script.GetActions().empty()) abort();
    return 0;
  }
  const auto& actions = script.GetActions();
  if (actions.empty() || actions.size() > LessonKeyScript::kMaxActions) abort();
  // One bit per key, the lowest kNumKeys bits: 3 keys would give 0b111. The shift needs kNumKeys
  // below 32.
  const uint32_t allKeys = (1u << FrontEndScript::kNumKeys) - 1;
  for (const LessonKeyScript::Action& a : actions) {
    if (a.m_eKind > LessonKeyScript::kLastKind || a.m_uLine == 0) abort();
    if (a.m_uCount == 0 || a.m_uCount > LessonKeyScript::kMaxCount) abort();
    // A hold is in both groups, so it needs keys and a step name; kinds in neither group must
    // carry neither.
    const bool bKeys = a.m_eKind == LessonKeyScript::kKey || a.m_eKind == LessonKeyScript::kHold;
    const bool bStep = a.m_eKind == LessonKeyScript::kUntil || a.m_eKind == LessonKeyScript::kHold;
    // Masking with ~allKeys leaves only bits that stand for no key, so a nonzero result aborts.
    if (bKeys ? (a.m_uKeys == 0 || (a.m_uKeys & ~allKeys)) : a.m_uKeys != 0) abort();
    if (bStep ? !IsStepName(a.m_Step) : !a.m_Step.empty()) abort();
  }
  return 0;
}

}  // namespace LessonKeyScriptFuzz

ZYM_FUZZ_TARGET(LessonKeyScript, LessonKeyScriptFuzz::TestOneInput, nullptr);
