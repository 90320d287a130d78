// Reading zip archives from memory, side by side with zlib on the same
// bytes: every entry of a deflated archive of about 20 MB (the engine's
// entry streams against a raw inflate and crc32 of each entry), every entry
// of a stored archive (against memcpy and crc32), and the engine's CRC-32
// against zlib's. Each iteration runs the engine and then the baseline; the
// iteration time is the engine's, and "ratio" is the engine's time over the
// baseline's.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "XBase/XBaseUnit.h"
#include "XBase/XStaticStream.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipCrc32.h"
#include "XZip/XZipUnit.h"

namespace {

using Clock = std::chrono::steady_clock;

// The flag lets each archive benchmark call this at its start while the units are started only
// once.
void StartEngine() {
  static bool s_bStarted = false;
  if (s_bStarted) return;
  s_bStarted = true;
  XBaseStartup();
  XZipStartup();
  ZymInitialize(0);
  ZymSetDebugOutEnableMask(0);
}

// State of the generator below. It must not be zero, because shifts and exclusive-ors of zero give
// zero again.
uint32_t g_seed = 0x2545F491u;
// A 32-bit xorshift step: cheap and repeatable, so the same seed gives the same test data on each
// run.
uint32_t NextRandom() {
  g_seed ^= g_seed << 13;
  g_seed ^= g_seed >> 17;
  g_seed ^= g_seed << 5;
  return g_seed;
}

// Text-like contents: words of a small vocabulary with numbers between,
// which deflate to about a third.
std::vector<uint8_t> EntryText(size_t size) {
  static const char* const kWords[] = {"tee ",   "green ", "bunker ", "wind ",  "plob ",   "club ",
                                       "putt ",  "water ", "slope ",  "flag ",  "rough ",  "fairway ",
                                       "hole ",  "par ",   "birdie ", "eagle ", "mower ",  "sand ",
                                       "crate ", "mine ",  "spring ", "rope ",  "bridge ", "fan "};
  std::vector<uint8_t> out;
  // The loop can overshoot by at most 7 bytes, when the 8-byte "fairway " is added one byte short
  // of the size, so the spare 16 avoid a reallocation.
  out.reserve(size + 16);
  while (out.size() < size) {
    uint32_t r = NextRandom();
    // About one pick in five is a number. The shift leaves 12 bits, so the largest is 4095, five
    // characters with its newline.
    if (r % 5 == 0) {
      char number[16];
      int n = std::snprintf(number, sizeof(number), "%u\n", r >> 20);
      out.insert(out.end(), number, number + n);
    } else {
      // The word is chosen from higher bits than the plain remainder test above uses, which
      // loosens the tie between the two choices.
      const char* pWord = kWords[(r >> 8) % (sizeof(kWords) / sizeof(kWords[0]))];
      out.insert(out.end(), pWord, pWord + std::strlen(pWord));
    }
  }
  out.resize(size);
  return out;
}

// Compresses in one call. Negative window bits make zlib leave out its own header and trailer,
// which is the form a zip entry of method 8 holds.
std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& in) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size for these settings, so a single Z_FINISH call has room
  // to complete; the vector is then cut to the bytes produced.
  std::vector<uint8_t> out(deflateBound(&z, (uLong)in.size()));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = (uInt)in.size();
  z.next_out = out.data();
  z.avail_out = (uInt)out.size();
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Appends the low 16 bits, low byte first, as zip fields require; higher bits are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back((uint8_t)v);
  out.push_back((uint8_t)(v >> 8));
}
// Low half first: 0x04034B50 comes out as the bytes 50 4B 03 04.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One entry as the baseline sees it: where its data lies in the archive.
struct Entry {
  std::string m_name;
  size_t m_nDataOffset;
  uint32_t m_nCompressedSize;
  uint32_t m_nSize;
  uint32_t m_nCrc;
};

// The bytes of the archive with the baseline's own index. m_nLargest sizes the shared read buffer,
// and m_nTotal counts uncompressed bytes for the throughput.
struct Archive {
  std::vector<uint8_t> m_bytes;
  std::vector<Entry> m_entries;
  uint32_t m_nLargest = 0;
  uint64_t m_nTotal = 0;
};

// An archive of text entries of 4 KiB to 256 KiB, stored or deflated, until
// the archive holds `target` bytes.
Archive BuildArchive(bool bDeflate, size_t target) {
  // Reseeding makes the contents independent of which benchmarks ran before.
  g_seed = 0x2545F491u;
  Archive a;
  // The central directory has to follow the last entry, so its records are collected here while
  // the entries are written.
  std::vector<uint8_t> directory;
  uint32_t count = 0;
  while (a.m_bytes.size() < target) {
    char name[64];
    std::snprintf(name, sizeof(name), "data/set%u/entry%u.txt", count % 7, count);
    // The remainder is at most 258047, so sizes run from 4096 to 262143 bytes.
    size_t size = 4096 + (NextRandom() % (252u * 1024u));
    std::vector<uint8_t> text = EntryText(size);
    std::vector<uint8_t> data = bDeflate ? RawDeflate(text) : text;
    // Zip checksums cover the uncompressed bytes, so this is taken from the text for both methods.
    uint32_t crc = (uint32_t)crc32(0, text.data(), (uInt)text.size());
    uint32_t nameLength = (uint32_t)std::strlen(name);
    // Taken before the header is appended, because the directory record must point at the start of
    // the local header.
    uint32_t localOffset = (uint32_t)a.m_bytes.size();
    uint16_t method = bDeflate ? 8 : 0;

    // Local header: signature, version needed, flags, method, time and date as one zero word,
    // CRC-32, both sizes, name length and extra length. Zero flags mean that the sizes and the CRC
    // stand here and not in a descriptor after the data.
    Put32(a.m_bytes, 0x04034B50);
    Put16(a.m_bytes, 20);
    Put16(a.m_bytes, 0);
    Put16(a.m_bytes, method);
    Put32(a.m_bytes, 0);
    Put32(a.m_bytes, crc);
    Put32(a.m_bytes, (uint32_t)data.size());
    Put32(a.m_bytes, (uint32_t)text.size());
    Put16(a.m_bytes, nameLength);
    Put16(a.m_bytes, 0);
    a.m_bytes.insert(a.m_bytes.end(), name, name + nameLength);
    // The data starts after the 30 fixed bytes and the name. For the first entry, with its
    // 20-character name, that is offset 50.
    size_t dataOffset = a.m_bytes.size();
    a.m_bytes.insert(a.m_bytes.end(), data.begin(), data.end());

    // The directory record repeats the local values and adds the version that made it, comment
    // length, disk number and attributes, all but the version zero, then the local header's
    // offset. Both copies must agree.
    Put32(directory, 0x02014B50);
    Put16(directory, 20);
    Put16(directory, 20);
    Put16(directory, 0);
    Put16(directory, method);
    Put32(directory, 0);
    Put32(directory, crc);
    Put32(directory, (uint32_t)data.size());
    Put32(directory, (uint32_t)text.size());
    Put16(directory, nameLength);
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, localOffset);
    directory.insert(directory.end(), name, name + nameLength);

    a.m_entries.push_back({name, dataOffset, (uint32_t)data.size(), (uint32_t)text.size(), crc});
    if (text.size() > a.m_nLargest) a.m_nLargest = (uint32_t)text.size();
    a.m_nTotal += text.size();
    ++count;
  }
  // Noted before the directory is appended, since the end record needs the position where it
  // begins.
  uint32_t directoryOffset = (uint32_t)a.m_bytes.size();
  a.m_bytes.insert(a.m_bytes.end(), directory.begin(), directory.end());
  // End record: two disk numbers, the entry count for this disk and for the whole archive,
  // directory size and offset, and an empty comment. The counts are 16-bit fields.
  Put32(a.m_bytes, 0x06054B50);
  Put16(a.m_bytes, 0);
  Put16(a.m_bytes, 0);
  Put16(a.m_bytes, count);
  Put16(a.m_bytes, count);
  Put32(a.m_bytes, (uint32_t)directory.size());
  Put32(a.m_bytes, directoryOffset);
  Put16(a.m_bytes, 0);
  return a;
}

// Every entry through the engine: opened by name, read whole in one call
// (the stream checks the CRC-32 at the end).
bool ReadWithEngine(XZipArchive* pArchive, const Archive& a, std::vector<uint8_t>& buffer) {
  // The buffer must hold the largest entry; each read starts again at its beginning.
  for (const Entry& e : a.m_entries) {
    IXStream* pStream = nullptr;
    if (pArchive->OpenStream(e.m_name.c_str(), kXStreamRead, &pStream) < 0) return false;
    uint32_t done = 0;
    ZRESULT r = pStream->Read(buffer.data(), e.m_nSize, &done);
    // Released before the result is tested, so a failed read does not leak the stream. A short
    // read counts as a failure too.
    pStream->Release();
    if (r < 0 || done != e.m_nSize) return false;
  }
  benchmark::DoNotOptimize(buffer.data());
  return true;
}

// Goes straight to each entry's data by its recorded offset, so the baseline pays for no name
// lookup and no header parsing.
bool InflateWithZlib(const Archive& a, std::vector<uint8_t>& buffer) {
  for (const Entry& e : a.m_entries) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(a.m_bytes.data() + e.m_nDataOffset);
    z.avail_in = e.m_nCompressedSize;
    z.next_out = buffer.data();
    // The output space is exactly the entry's size, so anything but Z_STREAM_END with that total
    // means the data did not match its record.
    z.avail_out = e.m_nSize;
    int ret = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (ret != Z_STREAM_END || z.total_out != e.m_nSize) return false;
    // The engine's stream checks the CRC-32, so the baseline does the same work.
    if ((uint32_t)crc32(0, buffer.data(), e.m_nSize) != e.m_nCrc) return false;
  }
  benchmark::DoNotOptimize(buffer.data());
  return true;
}

// The stored counterpart of InflateWithZlib. Stored data has equal compressed and uncompressed
// sizes, so m_nSize serves for the copy as well.
bool CopyWithZlibCrc(const Archive& a, std::vector<uint8_t>& buffer) {
  for (const Entry& e : a.m_entries) {
    std::memcpy(buffer.data(), a.m_bytes.data() + e.m_nDataOffset, e.m_nSize);
    if ((uint32_t)crc32(0, buffer.data(), e.m_nSize) != e.m_nCrc) return false;
  }
  benchmark::DoNotOptimize(buffer.data());
  return true;
}

void ReadEntries(benchmark::State& state, bool bDeflate) {
  StartEngine();
  // The library may call a benchmark function several times to settle the iteration count; each
  // kind of archive is built on the first call and kept.
  static Archive s_archives[2];
  Archive& a = s_archives[bDeflate ? 1 : 0];
  if (a.m_bytes.empty()) a = BuildArchive(bDeflate, 20u << 20);

  ZymPtr<IXStream> pMemory(ZymCreateStaticStream(a.m_bytes.data(), (uint32_t)a.m_bytes.size()));
  ZymPtr<XZipArchive> pArchive(ZymCreate<XZipArchive>());
  if (!pMemory || !pArchive || pArchive->Open(pMemory) < 0) {
    state.SkipWithError("the archive did not open");
    return;
  }
  // Allocated once at the largest entry's size, so no allocation of the buffer falls into the
  // timings.
  std::vector<uint8_t> buffer(a.m_nLargest);
  double engine = 0;
  double baseline = 0;
  for (auto _ : state) {
    // Engine and baseline run back to back in each iteration, so slow changes in the machine's
    // speed touch both. The results are tested after the last clock reading.
    Clock::time_point t0 = Clock::now();
    bool bEngine = ReadWithEngine(pArchive, a, buffer);
    Clock::time_point t1 = Clock::now();
    bool bBaseline = bDeflate ? InflateWithZlib(a, buffer) : CopyWithZlibCrc(a, buffer);
    Clock::time_point t2 = Clock::now();
    if (!bEngine || !bBaseline) {
      state.SkipWithError("an entry did not read back");
      break;
    }
    double e = std::chrono::duration<double>(t1 - t0).count();
    engine += e;
    baseline += std::chrono::duration<double>(t2 - t1).count();
    // Only the engine's share is reported as the iteration time.
    state.SetIterationTime(e);
  }
  // Throughput counts uncompressed bytes, so stored and deflated figures can be compared.
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)a.m_nTotal);
  state.counters["entries"] = (double)a.m_entries.size();
  state.counters["archive_MB"] = (double)a.m_bytes.size() / (1 << 20);
  state.counters["baseline_ms"] = state.iterations() ? baseline * 1000 / (double)state.iterations() : 0;
  // Below 1 the engine is faster: 30 ms against 40 ms gives 0.75. The test avoids a division by
  // zero when no iteration finished.
  state.counters["ratio"] = baseline > 0 ? engine / baseline : 0;
}

void BM_ZipReadDeflated(benchmark::State& state) { ReadEntries(state, true); }
void BM_ZipReadStored(benchmark::State& state) { ReadEntries(state, false); }

// Runs both checksums over the same 4 MiB of pseudo-random bytes, with a seed of its own so the
// data does not depend on the archives.
void BM_ZipCrc32(benchmark::State& state) {
  std::vector<uint8_t> data(4u << 20);
  g_seed = 0x9E3779B9u;
  for (uint8_t& b : data) b = (uint8_t)NextRandom();
  double engine = 0;
  double baseline = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    uint32_t ours = XZipCrc32(0, data.data(), data.size());
    Clock::time_point t1 = Clock::now();
    uint32_t theirs = (uint32_t)crc32(0, data.data(), (uInt)data.size());
    Clock::time_point t2 = Clock::now();
    // Comparing outside the timed spans checks the engine and also uses both results, so neither
    // call can be optimised away.
    if (ours != theirs) {
      state.SkipWithError("the CRC-32 values differ");
      break;
    }
    double e = std::chrono::duration<double>(t1 - t0).count();
    engine += e;
    baseline += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(e);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
  state.counters["baseline_ms"] = state.iterations() ? baseline * 1000 / (double)state.iterations() : 0;
  state.counters["ratio"] = baseline > 0 ? engine / baseline : 0;
}

}  // namespace

// Manual time makes the library use the values from SetIterationTime; otherwise the baseline would
// be counted in as well.
BENCHMARK(BM_ZipReadDeflated)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipReadStored)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipCrc32)->UseManualTime()->Unit(benchmark::kMillisecond);
