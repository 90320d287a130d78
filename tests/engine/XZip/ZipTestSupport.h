// Shared pieces of the zip tests: engine start-up for the zip classes, a
// temporary folder, running the archive tools, an in-memory byte stream and
// helpers that read whole entries.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/IXStorage.h"
#include "XBase/ZymPtr.h"

namespace ziptest {

// Registers the zip classes with the object manager (once per program).
void StartZipUnit();

// A temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Whether a program is on the search path.
bool HaveTool(const char* pName);
// Runs a shell command; true when it exits with 0.
bool Shell(const std::string& command);
// Quotes text for the shell.
std::string Quote(const std::string& text);

std::vector<uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<uint8_t>& data);
void WriteText(const std::string& path, const std::string& text);

// Deterministic test contents.
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed);
std::vector<uint8_t> TextBytes(size_t size, uint32_t seed);

// A seekable byte stream over a copy of some bytes, counted with a plain
// reference count (independent of the engine's streams). A read at the end
// reports end of stream, as files do; with a read limit set, each read
// delivers at most that many bytes.
class MemoryStream final : public IXStream {
 public:
  explicit MemoryStream(std::vector<uint8_t> data) : m_data(std::move(data)) {}
  static ZymPtr<IXStream> Create(std::vector<uint8_t> data, uint32_t readLimit = 0);
  // A stream of zeroBytes zero bytes followed by data (the zeros take no
  // memory), for positions beyond the signed 32-bit range.
  static ZymPtr<IXStream> CreateAfterZeros(uint32_t zeroBytes, std::vector<uint8_t> data);

  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override { return m_nRefCount++; }
  uint32_t Release() override;
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

  uint32_t m_nReadLimit = 0;
  uint32_t m_nReadCalls = 0;
  uint32_t m_nLargestRead = 0;

 private:
  uint32_t Size() const { return m_nZeros + (uint32_t)m_data.size(); }

  std::vector<uint8_t> m_data;
  uint32_t m_nZeros = 0;
  uint32_t m_nPosition = 0;
  uint32_t m_nRefCount = 0;
};

// Opens an archive from bytes through the zip manager.
ZRESULT OpenArchive(const std::vector<uint8_t>& bytes, ZymPtr<IXStorage>& archive, uint32_t readLimit = 0);

// Reads a whole stream in pieces of chunk bytes (0: one read of the whole
// declared size plus one). Returns the status that ended the reading:
// ZYM_E_ENDOFSTREAM when the end was reached cleanly, else the failure.
ZRESULT ReadAll(IXStream* pStream, uint32_t chunk, std::vector<uint8_t>* pOut);

// Opens the named entry and reads it whole; the status is the first failure
// or ZYM_E_ENDOFSTREAM.
ZRESULT ReadEntry(IXStorage* pArchive, const char* pName, uint32_t chunk, std::vector<uint8_t>* pOut);

}  // namespace ziptest
