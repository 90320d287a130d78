// StepCrcLog: the whole game's CRCs after every logic step of a run, one
// line a step in a file: the step, the task part's size and CRC-32, the
// landscape part's size and CRC-32 (hexadecimal CRCs), and a running CRC-32
// that folds each step's line into all the steps before it, so that one
// value stands for the whole run up to its step. The snapshot is taken
// between steps and changes nothing in the game (DataSnapshot::SnapshotNow),
// so a run prints the same with the log as without it. A part that could
// not be written shows as 0 bytes with CRC 0. Sparse, the log keeps every
// step's line up to step 500 and every k-th after it, and the last step's:
// the snapshot costs a run most of its time in a sanitized build.
//
// The running CRC of step n is the CRC-32 of 24 bytes: the running CRC of
// step n - 1 (0 before the first) and the step's five numbers, each as an
// unsigned 32-bit little-endian value.
#pragma once

#include <cstdint>
#include <cstdio>

#include "tasks/DataSnapshot.h"

class StepCrcLog {
 public:
  StepCrcLog() = default;
  ~StepCrcLog();
  StepCrcLog(const StepCrcLog&) = delete;
  StepCrcLog& operator=(const StepCrcLog&) = delete;

  // The steps logged every step from the start.
  static constexpr uint32_t kDenseSteps = 500;

  // Starts the log in a new file, with a line every `every` steps after the
  // dense ones (1: every step); false when it cannot be made.
  bool Open(const char* pPath, uint32_t every = 1);
  bool IsOpen() const { return m_pFile != nullptr; }
  // The line of the step just ended, from the game as it now stands, when
  // the step is one to log or the run's last (bLast); once a step.
  void Note(uint32_t step, bool bLast = false);
  // Ends the log; false when a line could not be written.
  bool Close();

 private:
  FILE* m_pFile = nullptr;
  bool m_bFailed = false;
  uint32_t m_uEvery = 1;
  uint32_t m_uLastStep = 0;
  uint32_t m_uRunning = 0;
  DataSnapshot m_Snapshot;
};
