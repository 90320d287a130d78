// replaymaker's text source: any bytes either read as segments within their
// bounds or are refused with a message, keeping nothing.
#include "ReplayScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"

namespace ReplayScriptFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > ReplayScript::kMaxBytes + 16) return 0;
  const std::string text(reinterpret_cast<const char*>(pData), size);
  ReplayScript script;
  std::string error;
  const bool bRead = script.Parse(text, error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    if (error.empty() || !script.GetSegments().empty()) abort();
    return 0;
  }
  const auto& segments = script.GetSegments();
  if (segments.empty() || segments.size() > ReplayScript::kMaxSegments) abort();
  for (const ReplayScript::Segment& segment : segments) {
    if (segment.m_Name.empty() || segment.m_Name.size() > ReplayScript::kMaxName) abort();
    uint32_t steps = 0;
    for (const ReplayScript::Run& run : segment.m_Runs) {
      if (run.m_uSteps == 0 || run.m_uSteps > ReplayScript::kMaxSteps) abort();
      // Only the named buttons' bits.
      if (run.m_uButtons & ~0x1FF8u) abort();
      steps += run.m_uSteps;
    }
    if (steps == 0 || steps != segment.m_uSteps || steps > ReplayScript::kMaxSteps) abort();
  }
  return 0;
}

}  // namespace ReplayScriptFuzz

ZYM_FUZZ_TARGET(ReplayScript, ReplayScriptFuzz::TestOneInput, nullptr);
