#include "GameLogCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

GameLogCapture::~GameLogCapture() { Close(); }

void GameLogCapture::Close() {
  if (m_nWriteFd >= 0) close(m_nWriteFd);
  if (m_nReadFd >= 0) close(m_nReadFd);
  m_nWriteFd = m_nReadFd = -1;
}

bool GameLogCapture::Open() {
  Close();
  const char* pTemp = std::getenv("TMPDIR");
  std::string path = std::string(pTemp && *pTemp ? pTemp : "/tmp") + "/plobs-log-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return false;
  // Two opens of one file: the game appends through one while the other
  // keeps its own reading position.
  m_nWriteFd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  m_nReadFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  close(fd);
  unlink(path.c_str());
  if (m_nWriteFd < 0 || m_nReadFd < 0) {
    Close();
    return false;
  }
  return true;
}

uint32_t GameLogCapture::FinishLine() {
  if (!m_Partial.empty() && m_Partial.back() == '\r') m_Partial.pop_back();
  m_Lines.push_back(std::move(m_Partial));
  m_Partial.clear();
  ++m_uCount;
  if (m_Lines.size() > kMaxLines) m_Lines.pop_front();
  return 1;
}

uint32_t GameLogCapture::Poll() {
  if (m_nReadFd < 0) return 0;
  std::fflush(stdout);
  uint32_t added = 0;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(m_nReadFd, buffer, sizeof(buffer));
    if (n <= 0) break;
    // The game's chatter stays where a run's is read.
    const ssize_t echoed = write(STDERR_FILENO, buffer, size_t(n));
    (void)echoed;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        added += FinishLine();
        continue;
      }
      // A line without end is cut into pieces of the most kept at once.
      if (m_Partial.size() >= kMaxLineLength) added += FinishLine();
      m_Partial += c;
    }
  }
  return added;
}
