// The match driver's file: any bytes either read as a driver file within
// its bounds or are refused with a message and nothing kept.
#include "match/MatchDriverFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"

namespace MatchDriverFileFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  // Lets inputs up to 16 bytes over kMaxBytes through, so Parse also meets text just past that
  // size.
  if (size > MatchDriverFile::kMaxBytes + 16) return 0;
  // The explicit length keeps NUL bytes inside the text instead of ending it there.
  const std::string text(reinterpret_cast<const char*>(pData), size);
  MatchDriverFile file;
  std::string error;
  const bool bRead = file.Parse(text, error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    if (error.empty() || !file.GetShots().empty() || !file.GetFaults().empty() || !file.GetTrace().empty() ||
        file.GetRole() != MatchDriverFile::kRole_None || file.GetMenu() != MatchDriverFile::kMenu_None ||
        file.GetDrawEvery() != 0 || file.GetWindow() != 0)
      abort();
    return 0;
  }
  // A nonzero window needs a nonzero draw interval: window 5 with interval 0 aborts, interval 5
  // with window 0 passes.
  if (file.GetDrawEvery() > MatchDriverFile::kMaxDrawEvery || file.GetWindow() > MatchDriverFile::kMaxWindow ||
      (file.GetWindow() != 0 && file.GetDrawEvery() == 0))
    abort();
  if (file.GetTrace().empty() || file.GetTrace().size() > MatchDriverFile::kMaxPath) abort();
  if (file.GetLimit() == 0 || file.GetLimit() > MatchDriverFile::kMaxLimit) abort();
  // The menu is tested first, so a menu file that is also an observer aborts here rather than
  // passing as an observer.
  if (file.GetMenu() != MatchDriverFile::kMenu_None) {
    if (file.GetMenu() > MatchDriverFile::kMenu_Search || file.IsObserver() ||
        file.GetRole() != MatchDriverFile::kRole_None || !file.GetSession().empty() || !file.GetShots().empty() ||
        !file.GetFaults().empty() || file.UsesOpenLobby())
      abort();
  } else if (file.IsObserver()) {
    if (file.GetRole() != MatchDriverFile::kRole_None || !file.GetShots().empty() || !file.GetFaults().empty()) abort();
  } else if (file.GetRole() == MatchDriverFile::kRole_None || file.GetSession().empty() ||
             file.GetSession().size() > MatchDriverFile::kMaxName) {
    abort();
  }
  // Only a file with a role can still hold shots or faults here; the other two branches required
  // both lists empty.
  if (file.GetShots().size() > MatchDriverFile::kMaxShots || file.GetFaults().size() > MatchDriverFile::kMaxFaults)
    abort();
  // Shots must come in turn order, repeats allowed: turns 3, 3, 5 pass, 5 then 3 aborts.
  uint32_t lastTurn = 0;
  for (const MatchDriverFile::Shot& s : file.GetShots()) {
    if (s.m_uTurn > MatchDriverFile::kMaxTurn || s.m_uTurn < lastTurn || s.m_uSteps == 0 ||
        s.m_uSteps > MatchDriverFile::kMaxSteps || s.m_uLine == 0)
      abort();
    lastTurn = s.m_uTurn;
  }
  // Faults may come in any turn order. The byte index must stay below kMaxByte, while a turn may
  // equal kMaxTurn.
  for (const MatchDriverFile::Fault& f : file.GetFaults())
    if (f.m_uTurn > MatchDriverFile::kMaxTurn || f.m_uBit > 7 || f.m_uByte >= MatchDriverFile::kMaxByte ||
        f.m_ePart > MatchDriverFile::kPart_Task || f.m_uLine == 0)
      abort();
  return 0;
}

}  // namespace MatchDriverFileFuzz

ZYM_FUZZ_TARGET(MatchDriverFile, MatchDriverFileFuzz::TestOneInput, nullptr);
