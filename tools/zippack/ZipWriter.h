// Writes a zip archive that the engine's zip reader (and any other) reads:
// entries deflated here with zlib, or taken already deflated from another
// archive, then the central directory. Every entry carries the same fixed
// time stamp, so the same entries make the same bytes on every build. No
// 64-bit extensions: at most 65535 entries and 4 GiB.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ZipWriter {
 public:
  // Compression methods written.
  enum : uint16_t { kMethodStored = 0, kMethodDeflated = 8 };

  ZipWriter() = default;
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Starts the archive: written beside path and put in its place by
  // Finish, so that a failed run leaves no half archive under the name.
  bool Open(const std::string& path);
  // Deflates count bytes at pData into an entry named name (slashes
  // between folders; at most 1022 characters, as the engine reads them).
  bool AddDeflated(const std::string& name, const void* pData, size_t count);
  // An entry whose data is already compressed by method: its bytes as they
  // stand, their CRC-32 and size before compression.
  bool AddCompressed(const std::string& name, uint16_t method, const void* pData, size_t count, uint32_t crc,
                     uint64_t size);
  // Writes the central directory and the end record, closes the file and
  // renames it to the path given to Open.
  bool Finish();

  // Why the last call failed.
  const std::string& GetError() const { return m_error; }

  // The raw deflate stream of count bytes at pData (zlib's best
  // compression); false when zlib fails.
  static bool Deflate(const void* pData, size_t count, std::string* pOut);

 private:
  struct Entry {
    std::string name;
    uint16_t method;
    uint32_t crc;
    uint32_t compressedSize;
    uint32_t size;
    uint32_t offset;
  };

  bool Fail(const std::string& error);
  bool Write(const void* pData, size_t count);
  void Discard();

  std::FILE* m_pFile = nullptr;
  std::string m_path;
  std::string m_partPath;
  uint64_t m_nOffset = 0;
  std::vector<Entry> m_entries;
  std::string m_error;
};
