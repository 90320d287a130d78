// Helpers shared by the logging tests: a stream that records what is
// written to it, splitting captured output into lines and taking the time
// stamp off a log line.
#pragma once

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "XBase/IXStream.h"
#include "XBase/ZymLogging.h"

// A sequential stream that records every write as one piece; it can be told
// to fail from a given write on. Not an engine object: counting is plain.
class RecordingStream : public IXSequentialStream {
 public:
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    if (iid == IID_IUnknown || iid == IID_IXSequentialStream) {
      *ppv = this;
      AddRef();
      return ZYM_OK;
    }
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override { return --m_nRefs; }
  ZRESULT Read(void*, uint32_t, uint32_t*) override { return ZYM_E_NOTIMPL; }
  ZRESULT Write(const void* p, uint32_t n, uint32_t* pDone) override {
    if (m_nFailFrom >= 0 && (int)m_pieces.size() >= m_nFailFrom) {
      ++m_nFailedWrites;
      return m_failStatus;
    }
    m_pieces.emplace_back(static_cast<const char*>(p), n);
    m_pointers.push_back(p);
    if (pDone) *pDone = n;
    return ZYM_OK;
  }

  std::string Text() const {
    std::string s;
    for (const std::string& p : m_pieces) s += p;
    return s;
  }

  std::vector<std::string> m_pieces;
  std::vector<const void*> m_pointers;
  uint32_t m_nRefs = 0;
  // Writes fail once this many pieces were recorded (-1: never).
  int m_nFailFrom = -1;
  int m_nFailedWrites = 0;
  ZRESULT m_failStatus = ZYM_E_FAIL;
};

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Takes a leading "%7d | " time stamp off the line; false when there is
// none.
inline bool TakeTimeStamp(std::string* pLine, uint32_t* pTime = nullptr) {
  static const std::regex stamp("^( *)([0-9]+) \\| ");
  std::smatch m;
  if (!std::regex_search(*pLine, m, stamp)) return false;
  // The number is right-aligned in at least 7 columns.
  if (m[1].length() + m[2].length() < 7) return false;
  if (m[1].length() > 0 && m[1].length() + m[2].length() != 7) return false;
  if (pTime) *pTime = (uint32_t)std::stoul(m[2].str());
  *pLine = m.suffix().str();
  return true;
}

// Logging set up for the length of one test.
class LoggingScope {
 public:
  LoggingScope() {
    m_nOldMask = ZymGetDebugOutEnableMask();
    ZymInitLogging();
  }
  ~LoggingScope() {
    ZymCleanupLogging();
    ZymSetDebugOutEnableMask(m_nOldMask);
  }

 private:
  uint32_t m_nOldMask;
};

// Standard output captured for the length of one block.
class StdoutCapture {
 public:
  StdoutCapture() { testing::internal::CaptureStdout(); }
  ~StdoutCapture() {
    if (!m_bTaken) testing::internal::GetCapturedStdout();
  }
  std::string Take() {
    m_bTaken = true;
    return testing::internal::GetCapturedStdout();
  }

 private:
  bool m_bTaken = false;
};
