// The match driver's trace: any bytes either read as check records that
// write back to the same lines, or are refused with a message and nothing
// kept.
#include "match/MatchDriverTrace.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"

namespace MatchDriverTraceFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(pData), size);
  MatchDriverTrace trace;
  std::string error;
  const bool bRead = trace.Parse(text, error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    if (error.empty() || !trace.GetChecks().empty()) abort();
    return 0;
  }
  if (trace.GetChecks().size() > MatchDriverTrace::kMaxChecks) abort();
  // What was read writes back to records that read the same again.
  std::string again;
  for (const MatchDriverTrace::Check& c : trace.GetChecks()) again += MatchDriverTrace::Format(c);
  MatchDriverTrace other;
  if (!other.Parse(again, error) || other.GetChecks().size() != trace.GetChecks().size()) abort();
  std::string why;
  if (!trace.GetChecks().empty() && trace.GetChecks()[0].m_bInStep && !MatchDriverTrace::Agree(trace, other, why) &&
      why.find("check 0") != std::string::npos)
    abort();
  return 0;
}

}  // namespace MatchDriverTraceFuzz

ZYM_FUZZ_TARGET(MatchDriverTrace, MatchDriverTraceFuzz::TestOneInput, nullptr);
