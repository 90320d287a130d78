/*
 * Builds a zip archive in a temporary file and renames it into place when complete. The calls go
 * Open, then the Add methods, then Finish. AddDeflated compresses its input and hands it to
 * AddCompressed, which writes a local header and the data and remembers an Entry; Finish turns
 * those entries into the central directory. The running offset ties the two together, since it
 * supplies the position recorded for each entry.
 */
#include "ZipWriter.h"

#include <cstring>
#include <strings.h>
#include <zlib.h>

#include "XZip/XZipCrc32.h"

namespace {

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
// Version 2.0: deflate.
constexpr uint16_t kVersion = 20;
// 1 January 1980, 00:00, in MS-DOS form: the earliest a zip can say.
constexpr uint16_t kDosTime = 0;
// The day is in the low five bits, the month above it, and the year counts from 1980 in the top
// bits, here 0.
constexpr uint16_t kDosDate = (1 << 5) | 1;
constexpr size_t kMaxNameLength = 1022;
constexpr size_t kMaxEntries = 0xFFFF;
constexpr uint64_t kMaxOffset = 0xFFFFFFFFull;

void Put16(std::string& out, uint32_t v) {
  out += (char)(v & 0xFF);
  out += (char)((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The fields a local header and a central header share, from "version
// needed" to the extra field's length.
void PutCommon(std::string& out, uint16_t method, uint32_t crc, uint32_t compressedSize, uint32_t size,
               size_t nameLength) {
  Put16(out, kVersion);
  Put16(out, 0);  // flags
  Put16(out, method);
  Put16(out, kDosTime);
  Put16(out, kDosDate);
  Put32(out, crc);
  Put32(out, compressedSize);
  Put32(out, size);
  Put16(out, (uint32_t)nameLength);
  Put16(out, 0);  // extra field
}

}  // namespace

ZipWriter::~ZipWriter() { Discard(); }

// Closes and deletes the unfinished file. After Finish has closed the file the pointer is null and
// this does nothing, so the destructor leaves a finished archive alone.
void ZipWriter::Discard() {
  if (!m_pFile) return;
  std::fclose(m_pFile);
  m_pFile = nullptr;
  std::remove(m_partPath.c_str());
}

bool ZipWriter::Fail(const std::string& error) {
  m_error = error;
  return false;
}

bool ZipWriter::Open(const std::string& path) {
  Discard();
  m_entries.clear();
  m_nOffset = 0;
  m_path = path;
  m_partPath = path + ".part";
  m_pFile = std::fopen(m_partPath.c_str(), "wb");
  if (!m_pFile) return Fail("cannot write " + m_partPath);
  return true;
}

// File output goes through here so that the offset keeps step with the bytes written; a write that
// bypassed it would shift the recorded offsets.
bool ZipWriter::Write(const void* pData, size_t count) {
  if (count != 0 && std::fwrite(pData, 1, count, m_pFile) != count) return Fail("cannot write " + m_partPath);
  m_nOffset += count;
  return true;
}

bool ZipWriter::Deflate(const void* pData, size_t count, std::string* pOut) {
  pOut->clear();
  z_stream z{};
  // The negative window size asks for a raw deflate stream without zlib's header and trailer, as
  // zip entries need.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  const uint8_t* pIn = static_cast<const uint8_t*>(pData);
  size_t left = count;
  char buffer[1 << 16];
  int ret = Z_OK;
  do {
    // zlib counts its input in 32 bits: a larger input goes in pieces.
    if (z.avail_in == 0 && left > 0) {
      const size_t piece = left < 0x40000000u ? left : 0x40000000u;
      z.next_in = const_cast<Bytef*>(pIn);
      z.avail_in = (uInt)piece;
      pIn += piece;
      left -= piece;
    }
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof(buffer);
    // Z_FINISH is passed once the last piece has been handed over, and repeated until the stream
    // ends, as the output may fill the buffer many times. For 2.5 GiB the pieces are 1, 1 and 0.5
    // GiB. Empty input starts with Z_FINISH and still yields a valid stream.
    ret = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (ret == Z_STREAM_ERROR) break;
    pOut->append(buffer, sizeof(buffer) - z.avail_out);
  } while (ret != Z_STREAM_END);
  deflateEnd(&z);
  return ret == Z_STREAM_END;
}

bool ZipWriter::AddDeflated(const std::string& name, const void* pData, size_t count) {
  std::string compressed;
  if (!Deflate(pData, count, &compressed)) return Fail("zlib could not deflate " + name);
  // The CRC and the last size describe the data before compression.
  return AddCompressed(name, kMethodDeflated, compressed.data(), compressed.size(), XZipCrc32(0, pData, count), count);
}

// The checks come before the first write, so an entry they refuse adds nothing to the file.
bool ZipWriter::AddCompressed(const std::string& name, uint16_t method, const void* pData, size_t count, uint32_t crc,
                              uint64_t size) {
  if (!m_pFile) return Fail("no archive is open");
  if (name.empty() || name.size() > kMaxNameLength || name.find('\0') != std::string::npos)
    return Fail("the entry name \"" + name + "\" is empty or too long");
  if (method != kMethodStored && method != kMethodDeflated) return Fail(name + ": unknown compression method");
  if (method == kMethodStored && count != size) return Fail(name + ": a stored entry's sizes differ");
  if (m_entries.size() == kMaxEntries) return Fail("more than 65535 entries");
  // Names that differ only in case count as the same entry: "Maps/a.txt" clashes with
  // "maps/A.TXT".
  for (const Entry& e : m_entries)
    if (strcasecmp(e.name.c_str(), name.c_str()) == 0) return Fail("the entry " + name + " is there twice");
  // 30 is the local header without its name: 4 bytes of signature and 26 from PutCommon. This test
  // must precede the casts to 32 bits below, which would otherwise cut off high bits.
  if (size > kMaxOffset || m_nOffset + 30 + name.size() + count > kMaxOffset) return Fail(name + ": past 4 GiB");

  Entry e{name, method, crc, (uint32_t)count, (uint32_t)size, (uint32_t)m_nOffset};
  std::string header;
  Put32(header, kLocalSignature);
  PutCommon(header, method, crc, e.compressedSize, e.size, name.size());
  header += name;
  if (!Write(header.data(), header.size()) || !Write(pData, count)) return false;
  m_entries.push_back(e);
  return true;
}

bool ZipWriter::Finish() {
  if (!m_pFile) return Fail("no archive is open");
  std::string directory;
  for (const Entry& e : m_entries) {
    Put32(directory, kCentralSignature);
    Put16(directory, kVersion);  // made by
    PutCommon(directory, e.method, e.crc, e.compressedSize, e.size, e.name.size());
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, e.offset);
    directory += e.name;
  }
  // 22 is the size of the end record. Failing here leaves the temporary file open, for Discard to
  // remove later.
  if (m_nOffset + directory.size() + 22 > kMaxOffset) return Fail("the archive passes 4 GiB");
  const uint32_t directoryOffset = (uint32_t)m_nOffset;
  std::string end;
  Put32(end, kEndSignature);
  Put16(end, 0);  // this disk
  Put16(end, 0);  // the directory's disk
  Put16(end, (uint32_t)m_entries.size());
  Put16(end, (uint32_t)m_entries.size());
  Put32(end, (uint32_t)directory.size());
  Put32(end, directoryOffset);
  Put16(end, 0);  // comment
  if (!Write(directory.data(), directory.size()) || !Write(end.data(), end.size())) return false;
  // Buffered bytes may reach the disk only at the close, so its result counts as well. The pointer
  // is cleared either way, which keeps Discard from closing the file again; a failure therefore
  // removes the temporary file here.
  const bool bClosed = std::fclose(m_pFile) == 0;
  m_pFile = nullptr;
  if (!bClosed || std::rename(m_partPath.c_str(), m_path.c_str()) != 0) {
    std::remove(m_partPath.c_str());
    return Fail("cannot write " + m_path);
  }
  return true;
}
