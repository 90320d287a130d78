// GameLogCapture: catches the game's own lines (its log and prints, which
// go to the standard output) for a headless run, so that a test or a
// driver can read what the game said step by step. The game writes into a
// file of its own, removed from the folder at once; Poll takes the new
// complete lines, passes them on to the standard error (where a run's
// chatter is read by people) and keeps the latest of them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

class GameLogCapture {
 public:
  // Lines kept at most; older ones are dropped first.
  static constexpr uint32_t kMaxLines = 20000;
  // Bytes of one line at most; a longer one is cut into lines of this size.
  static constexpr uint32_t kMaxLineLength = 65536;

  GameLogCapture() = default;
  ~GameLogCapture();
  GameLogCapture(const GameLogCapture&) = delete;
  GameLogCapture& operator=(const GameLogCapture&) = delete;

  // Makes the file; false when it cannot be made.
  bool Open();
  // The descriptor the game's standard output is to write to, -1 before
  // Open.
  int GetWriteFd() const { return m_nWriteFd; }
  // Reads what the game wrote since the last call; returns the number of
  // new complete lines (a line still being written waits for its end).
  uint32_t Poll();
  // Every line read so far that is still kept, oldest first, without its
  // line end.
  const std::deque<std::string>& GetLines() const { return m_Lines; }
  // The number of lines read so far, dropped ones included.
  uint64_t GetLineCount() const { return m_uCount; }

 private:
  void Close();
  // Keeps the line read so far as a whole line; returns 1.
  uint32_t FinishLine();

  int m_nWriteFd = -1;
  int m_nReadFd = -1;
  std::string m_Partial;
  std::deque<std::string> m_Lines;
  uint64_t m_uCount = 0;
};
