// Helpers shared by the storage and stream tests: a temporary folder that
// is removed again, whole-file reads and writes through the standard
// library, and a scripted storage that records what it is asked to open.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "XBase/IXStorage.h"
#include "XBase/XString.h"
#include "XBase/ZymDefaultStorage.h"

// A fresh folder below the system's temporary folder, removed with all its
// contents at destruction.
class TempDir {
 public:
  TempDir() {
    static std::atomic<uint32_t> s_counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_path = std::filesystem::temp_directory_path() / ("zym_storage_" + std::to_string(getpid()) + "_" +
                                                       std::to_string(stamp) + "_" + std::to_string(s_counter++));
    std::filesystem::create_directories(m_path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  // The folder's path, or a path below it, with forward slashes.
  std::string Path(const std::string& rel = "") const {
    return rel.empty() ? m_path.string() : (m_path / rel).string();
  }

 private:
  std::filesystem::path m_path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), (std::streamsize)bytes.size());
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

// A non-null pointer that is never dereferenced: an out slot that must be
// overwritten.
template <class T>
T* Sentinel() {
  static char s_byte;
  return reinterpret_cast<T*>(&s_byte);
}

// Reads a stream to its end in pieces of the given size.
inline std::string ReadAll(IXSequentialStream* pStream, uint32_t piece = 4096) {
  std::string out;
  std::vector<char> buffer(piece);
  for (;;) {
    uint32_t done = 0;
    ZRESULT r = pStream->Read(buffer.data(), piece, &done);
    out.append(buffer.data(), done);
    if (r < 0 || done == 0) break;
  }
  return out;
}

// A storage that answers every open with a scripted status, records the
// names and modes it was asked for and whether file-open warnings were
// suppressed at that moment. Not an engine object: counting is plain.
class ScriptedStorage final : public IXStorage {
 public:
  struct Call {
    std::string m_op;
    std::string m_name;
    uint32_t m_mode;
    bool m_bSuppressed;
  };

  explicit ScriptedStorage(ZRESULT status = ZYM_E_FILENOTOPEN, IXStream* pStream = nullptr)
      : m_status(status), m_pStream(pStream) {}

  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    if (iid == IID_IUnknown || iid == IID_IXStorage) {
      *ppv = this;
      AddRef();
      return ZYM_OK;
    }
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override { return --m_nRefs; }

  ZRESULT CreateStream(const char* pName, uint32_t mode, IXStream** pp) override {
    return Answer("CreateStream", pName, mode, reinterpret_cast<void**>(pp));
  }
  ZRESULT OpenStream(const char* pName, uint32_t mode, IXStream** pp) override {
    return Answer("OpenStream", pName, mode, reinterpret_cast<void**>(pp));
  }
  ZRESULT CreateStorage(const char* pName, uint32_t mode, IXStorage** pp) override {
    return Answer("CreateStorage", pName, mode, reinterpret_cast<void**>(pp));
  }
  ZRESULT OpenStorage(const char* pName, uint32_t mode, IXStorage** pp) override {
    return Answer("OpenStorage", pName, mode, reinterpret_cast<void**>(pp));
  }
  ZRESULT EnumElements(IXStorageEnum** pp) override {
    *pp = nullptr;
    return ZYM_E_NOTIMPL;
  }
  ZRESULT Stat(XStreamStats*) override { return ZYM_E_NOTIMPL; }
  ZRESULT EnableLafMode(bool) override { return ZYM_E_NOTIMPL; }
  ZRESULT SetLafStream(const char*) override { return ZYM_E_NOTIMPL; }
  ZRESULT InsertMappedPath(const char*, const char*, IXStorage*) override { return ZYM_E_NOTIMPL; }
  ZRESULT RemoveMappedPath(const char*) override { return ZYM_E_NOTIMPL; }
  ZRESULT MapPath(const char*, XString*, IXStorage**) override { return ZYM_E_NOTIMPL; }
  ZRESULT SetObservers(XStorageObserverFn pOpen, XStorageObserverFn pClose) override {
    ++m_nSetObservers;
    m_pOpen = pOpen;
    m_pClose = pClose;
    return ZYM_OK;
  }

  ZRESULT m_status;
  IXStream* m_pStream;
  std::vector<Call> m_calls;
  uint32_t m_nRefs = 0;
  int m_nSetObservers = 0;
  XStorageObserverFn m_pOpen = nullptr;
  XStorageObserverFn m_pClose = nullptr;

 private:
  ZRESULT Answer(const char* pOp, const char* pName, uint32_t mode, void** pp) {
    m_calls.push_back({pOp, pName ? pName : "", mode, ZymAreFileOpenWarningsSuppressed()});
    *pp = nullptr;
    if (m_status < 0) return m_status;
    if (m_pStream) {
      m_pStream->AddRef();
      *pp = m_pStream;
    }
    return m_status;
  }
};
