#include "online/MatchDriver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/tRealm.h"
#include "net/tScope.h"
#include "online/MatchDriverFile.h"
#include "online/WiFiGame.h"

namespace {

net::tRealm l_driverRealm("MatchDriver");

void DriverWarn(const char* pWhere, const std::string& text) {
  net::tScope scope(nullptr, l_driverRealm, pWhere);
  scope.Warn("%s\n", text.c_str());
}

}  // namespace

MatchDriver::~MatchDriver() { Close(); }

bool MatchDriver::Open(const MatchDriverFile& file) {
  Close();
  m_pTrace = std::fopen(file.GetTrace().c_str(), "wb");
  if (!m_pTrace) {
    DriverWarn("Open", "the match trace " + file.GetTrace() + " could not be written");
    return false;
  }
  m_checks = 0;
  m_bHeld = false;
  m_hunksNow = 0;
  return true;
}

void MatchDriver::Flush(uint32_t hunksTaken) {
  if (!m_bHeld || !m_pTrace) return;
  m_held.m_uHunks = hunksTaken - m_hunksAtHeld;
  const std::string line = MatchDriverTrace::Format(m_held);
  if (std::fwrite(line.data(), 1, line.size(), m_pTrace) != line.size() || std::fflush(m_pTrace) != 0)
    DriverWarn("Flush", "the match trace could not be written");
  m_bHeld = false;
}

void MatchDriver::Note(const WiFiGame::Match& match) {
  if (!m_pTrace) return;
  m_hunksNow = match.m_hunksTaken;
  if (match.m_checks == m_checks) return;
  // A new check: the repair after the one held has ended.
  Flush(match.m_hunksTaken);
  m_checks = match.m_checks;
  const WiFiGame::Verdict& v = match.m_lastVerdict;
  m_held = MatchDriverTrace::Check{};
  m_held.m_uNumber = m_checks - 1;
  m_held.m_Own = match.m_lastOwn;
  m_held.m_bInStep = v.m_bInStep;
  if (!v.m_bInStep && v.m_source >= 0 && static_cast<uint32_t>(v.m_source) < match.m_peers.m_count)
    m_held.m_uSource = match.m_peers.m_peers[v.m_source].m_id;
  m_hunksAtHeld = match.m_hunksTaken;
  m_bHeld = true;
}

void MatchDriver::Close() {
  if (!m_pTrace) return;
  Flush(m_hunksNow);
  std::fclose(m_pTrace);
  m_pTrace = nullptr;
}

void MatchDriver::Step(const WiFiGame::Match& match) {
  static bool s_read = false;
  static MatchDriver s_driver;
  if (!s_read) {
    s_read = true;
    const char* pPath = std::getenv(MatchDriverFile::kEnvName);
    if (!pPath || !*pPath) return;
    MatchDriverFile file;
    std::string error;
    if (!file.Load(pPath, error)) return DriverWarn("Step", error);
    if (!file.IsObserver())
      DriverWarn("Step", "the match driver only traces in this build: its role, shots and faults are not played");
    s_driver.Open(file);
  }
  s_driver.Note(match);
}
