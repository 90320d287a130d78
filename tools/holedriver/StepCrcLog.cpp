/*
 * Writes a chained checksum line for chosen steps of a run. Open resets the chain, Note snapshots
 * the game and extends it, and Close reports whether any write failed. The chain advances only on
 * logged lines, so two logs compare only when the same steps were logged.
 */
#include "StepCrcLog.h"

StepCrcLog::~StepCrcLog() { Close(); }

bool StepCrcLog::Open(const char* pPath, uint32_t every) {
  Close();
  m_bFailed = false;
  m_uEvery = every ? every : 1;
  m_uLastStep = 0;
  m_uRunning = 0;
  m_pFile = std::fopen(pPath, "w");
  return m_pFile != nullptr;
}

void StepCrcLog::Note(uint32_t step, bool bLast) {
  if (!m_pFile || step == m_uLastStep) return;
  // With every = 200, steps 1 to 500 are logged, then 600, 800 and so on.
  if (!bLast && step > kDenseSteps && step % m_uEvery != 0) return;
  m_uLastStep = step;
  m_Snapshot.SnapshotNow(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs);
  const bool bTaken = m_Snapshot.IsProcessed() && m_Snapshot.GetResult() >= 0;
  const uint32_t values[6] = {m_uRunning,
                              step,
                              bTaken ? m_Snapshot.GetSnapSize() : 0u,
                              bTaken ? m_Snapshot.GetSnapCrc() : 0u,
                              bTaken ? m_Snapshot.GetLandSize() : 0u,
                              bTaken ? m_Snapshot.GetLandCrc() : 0u};
  uint8_t bytes[sizeof(values)];
  // Shifts fix the byte order whatever the machine's own.
  for (uint32_t i = 0; i < 6; ++i)
    for (uint32_t b = 0; b < 4; ++b) bytes[i * 4 + b] = uint8_t(values[i] >> (8 * b));
  m_uRunning = DataSnapshot::Crc32(bytes, sizeof(bytes));
  if (std::fprintf(m_pFile, "%u %u %08x %u %08x %08x\n", step, values[2], values[3], values[4], values[5], m_uRunning) <
      0)
    m_bFailed = true;
}

bool StepCrcLog::Close() {
  if (!m_pFile) return !m_bFailed;
  // Buffered lines may reach the disk only here, so a failed close also counts as a failed write.
  if (std::fclose(m_pFile) != 0) m_bFailed = true;
  m_pFile = nullptr;
  return !m_bFailed;
}
