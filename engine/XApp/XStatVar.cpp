/*
 * Keeps sums over the last samples in a ring, so reading a sum never walks the window.
 */
#include "XApp/XStatVar.h"

#include "XBase/ZymMemory.h"

namespace ZymHelp {

XStatVar::~XStatVar() { zyMemFree(m_pSamples); }

void XStatVar::SetHistorySize(int32_t size) {
  zyMemFree(m_pSamples);
  m_pSamples = nullptr;
  m_nHistorySize = 0;
  if (size > 0) {
    m_pSamples = static_cast<Sample*>(zyMemAlloc(sizeof(Sample) * (size_t)size, nullptr));
    if (!m_pSamples) {
      zyMemOutOfResource(kOutOfMemory);
      ZYM_ASSERT(m_pSamples != nullptr);
    }
    for (int32_t i = 0; i < size; ++i) m_pSamples[i] = Sample{0, 0.0f};
    m_nHistorySize = size;
  }
  m_uDiffSum = 0;
  m_fValueSum = 0.0f;
  m_nWritePos = 0;
  m_uLastCounter = 0xFFFFFFFFu;
}

// The slot at the write position holds the oldest sample, or zeros, so its share is subtracted
// before it is overwritten. With a window of 2, counters 100, 130 and 150 give differences 0, 30
// and 20, and a final sum of 50.
void XStatVar::Register(uint32_t counter, float value) {
  if (!m_pSamples) return;
  Sample& s = m_pSamples[m_nWritePos];
  m_fValueSum = (m_fValueSum - s.m_fValue) + value;
  uint32_t diff = m_uLastCounter == 0xFFFFFFFFu ? 0 : counter - m_uLastCounter;
  m_uDiffSum = (m_uDiffSum - s.m_uDiff) + diff;
  s = Sample{diff, value};
  if (++m_nWritePos >= m_nHistorySize) m_nWritePos = 0;
  m_uLastCounter = counter;
}

}  // namespace ZymHelp
