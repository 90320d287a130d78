/*
 * Turns the bytes of a table file into one block with its words in little-endian order, then
 * answers key lookups from that block. Init reads the file and passes its bytes to InitFromMemory,
 * which builds a local Table and moves it into g_table only once the checks have passed. Find
 * relies on those checks: it reads rows and strings through Word and String, which test no bounds
 * themselves. g_table and g_cache are shared by all calls without a lock, and text pointers handed
 * out by Find last only until the next Done or load.
 */
#include "frontend/TextUtil.h"

#include <cstring>
#include <string>
#include <vector>

#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

namespace {

constexpr uint32_t kHeadSize = 16;
constexpr uint32_t kRowSize = 8;
// Must stay a power of two, because Find picks the slot with hash & (kCacheSize - 1).
constexpr uint32_t kCacheSize = 256;

struct CacheEntry {
  uint32_t m_uHash = 0;
  // The hash row's index plus one; 0 is an empty entry.
  uint32_t m_uRow = 0;
};

// The table held: the block with its head and row words in the machine's
// order (little-endian here); strings stay as the file has them.
struct Table {
  std::vector<uint8_t> m_Block;
  uint32_t m_uNumRows = 0;
  // A byte offset from the start of the block, not a row index; m_uCollisions is the same.
  uint32_t m_uRows = 0;
  uint32_t m_uNumCollisions = 0;
  uint32_t m_uCollisions = 0;
  bool m_bSwapped = false;
  bool m_bLoaded = false;
};

Table g_table;
CacheEntry g_cache[kCacheSize];

// Reads byte by byte, so p needs no alignment. The bytes 00 00 00 01 give 1 when swapped and
// 0x01000000 when not.
uint32_t ReadWord(const uint8_t* p, bool bSwapped) {
  if (bSwapped) return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteWord(uint8_t* p, uint32_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
  p[2] = uint8_t(value >> 16);
  p[3] = uint8_t(value >> 24);
}

// Never swaps, because InitFromMemory has already rewritten the head and row words.
uint32_t Word(uint32_t at) { return ReadWord(g_table.m_Block.data() + at, false); }

const char* String(uint32_t offset) { return reinterpret_cast<const char*>(g_table.m_Block.data() + offset); }

// Logs the reason, leaves an empty table and returns 0, so that a failing check can return its
// result directly.
int32_t Refuse(const char* pName, const char* pWhy) {
  g_Global_LogContext.Error().PrintF("The text table %s is not usable: %s\n", pName, pWhy);
  g_table = Table();
  return 0;
}

}  // namespace

namespace TextUtil {

// An empty key gives 5381. "A" gives 5381 * 33 = 177573, XOR 65 = 177636. The signed widening
// matters for bytes from 0x80 up: 0xE9 enters as 0xFFFFFFE9 and flips the upper 24 bits as well.
uint32_t Hash(const char* pKey) {
  uint32_t h = 5381;
  for (const char* p = pKey; *p; ++p) h = (h * 33u) ^ uint32_t(int32_t(int8_t(*p)));
  return h;
}

int32_t InitFromMemory(const uint8_t* pData, size_t size, const char* pName) {
  Done();
  if (!pData || size < 8) return Refuse(pName, "shorter than its head");
  // The first word must read 1 in one of the two orders; the order that gives 1 is then used for
  // every other word.
  const bool swapped = ReadWord(pData, false) != 1;
  if (swapped && ReadWord(pData, true) != 1) return Refuse(pName, "no byte-order word");
  const uint32_t blockSize = ReadWord(pData + 4, swapped);
  // size is at least 8 here, so the subtraction cannot wrap. Bytes after the block are accepted
  // and ignored.
  if (blockSize < kHeadSize || uint64_t(blockSize) > uint64_t(size) - 8)
    return Refuse(pName, "block size outside the file");

  Table table;
  table.m_bSwapped = swapped;
  // The block is a copy, so the caller may free pData after the call.
  table.m_Block.assign(pData + 8, pData + 8 + blockSize);
  uint8_t* pBlock = table.m_Block.data();
  uint32_t head[4];
  for (uint32_t i = 0; i < 4; ++i) {
    head[i] = ReadWord(pBlock + 4 * i, swapped);
    WriteWord(pBlock + 4 * i, head[i]);
  }
  table.m_uNumRows = head[0];
  table.m_uRows = head[1];
  table.m_uNumCollisions = head[2];
  table.m_uCollisions = head[3];
  // With no rows the offset is not looked at, since Find then never uses it. Otherwise the sum is
  // done in 64 bits so that a huge count cannot wrap: 2 rows at offset 16 need a block of at least
  // 32 bytes.
  auto rowsFit = [blockSize](uint32_t count, uint32_t offset) {
    return count == 0 || (offset >= kHeadSize && uint64_t(offset) + uint64_t(count) * kRowSize <= blockSize);
  };
  if (!rowsFit(table.m_uNumRows, table.m_uRows)) return Refuse(pName, "hash rows outside the block");
  if (!rowsFit(table.m_uNumCollisions, table.m_uCollisions)) return Refuse(pName, "collision rows outside the block");

  // Every string that starts at or before the block's last NUL ends inside
  // the block; one scan settles it for every offset.
  uint32_t lastNul = 0;
  // If no NUL is found, lastNul stays 0 and isString refuses every offset, as offsets start at 16.
  for (uint32_t i = blockSize; i-- > kHeadSize;) {
    if (pBlock[i] == 0) {
      lastNul = i;
      break;
    }
  }
  auto isString = [lastNul](uint32_t offset) { return offset >= kHeadSize && offset <= lastNul; };

  for (uint32_t i = 0; i < table.m_uNumRows; ++i) {
    uint8_t* pRow = pBlock + table.m_uRows + i * kRowSize;
    const uint32_t hash = ReadWord(pRow, swapped);
    const uint32_t text = ReadWord(pRow + 4, swapped);
    WriteWord(pRow, hash);
    WriteWord(pRow + 4, text);
    if (text != 0 && !isString(text)) return Refuse(pName, "a text outside the block");
    // The previous row is already rewritten, hence the read without a swap. Equal hashes are
    // refused too, so a hash has at most one row.
    if (i > 0 && ReadWord(pRow - kRowSize, false) >= hash) return Refuse(pName, "hash rows out of order");
  }
  for (uint32_t i = 0; i < table.m_uNumCollisions; ++i) {
    uint8_t* pRow = pBlock + table.m_uCollisions + i * kRowSize;
    const uint32_t key = ReadWord(pRow, swapped);
    const uint32_t text = ReadWord(pRow + 4, swapped);
    WriteWord(pRow, key);
    WriteWord(pRow + 4, text);
    if (!isString(key) || !isString(text)) return Refuse(pName, "a collision string outside the block");
  }
  // Rows that overlap the head or each other would have been rewritten
  // above; a writer never does that, so such a table is refused too.
  if (table.m_uNumRows && table.m_uNumCollisions) {
    const uint64_t rowsEnd = uint64_t(table.m_uRows) + uint64_t(table.m_uNumRows) * kRowSize;
    const uint64_t collisionsEnd = uint64_t(table.m_uCollisions) + uint64_t(table.m_uNumCollisions) * kRowSize;
    // The ranges are half-open, so rows at 16 to 32 and collisions starting at 32 may touch.
    if (table.m_uRows < collisionsEnd && table.m_uCollisions < rowsEnd)
      return Refuse(pName, "hash and collision rows overlap");
  }
  table.m_bLoaded = true;
  g_table = std::move(table);
  return 1;
}

int32_t Init(const char* pPath) {
  Done();
  XFile file;
  if (ZYM_FAILED(file.Open(pPath, kXStreamRead))) {
    g_Global_LogContext.Error().PrintF("The text table %s could not be opened\n", pPath);
    return 0;
  }
  XStreamStats stats = {};
  std::vector<uint8_t> bytes;
  uint32_t done = 0;
  ZRESULT hr = file.Stat(&stats);
  if (ZYM_SUCCEEDED(hr)) {
    bytes.resize(stats.m_nSize);
    // An empty file skips the read with done at 0, passes the test below and is refused by
    // InitFromMemory as too short.
    hr = stats.m_nSize ? file.Read(bytes.data(), stats.m_nSize, &done) : ZYM_OK;
  }
  file.Close();
  // A read that succeeds but returns fewer bytes than Stat reported is refused as well.
  if (ZYM_FAILED(hr) || done != stats.m_nSize) return Refuse(pPath, "could not be read");
  return InitFromMemory(bytes.data(), bytes.size(), pPath);
}

bool Find(const char* pKey, const char** ppText) {
  *ppText = nullptr;
  if (!g_table.m_bLoaded || !pKey) return false;
  const uint32_t hash = Hash(pKey);
  // Keys whose hashes share the low byte share a slot and replace each other; "A" with 177636
  // (0x2B5E4) uses slot 228.
  CacheEntry& entry = g_cache[hash & (kCacheSize - 1)];
  uint32_t row = 0;
  if (entry.m_uRow != 0 && entry.m_uHash == hash) {
    row = entry.m_uRow - 1;
  } else {
    uint32_t low = 0;
    uint32_t high = g_table.m_uNumRows;
    // Finds the first row whose hash is not below the one sought. With hashes 10, 20, 30 and 20
    // sought: mid 1 sets high to 1, mid 0 sets low to 1, and row 1 is the answer.
    while (low < high) {
      const uint32_t mid = low + (high - low) / 2;
      if (Word(g_table.m_uRows + mid * kRowSize) < hash)
        low = mid + 1;
      else
        high = mid;
    }
    // A miss is not cached, so a missing key is searched for again each time.
    if (low == g_table.m_uNumRows || Word(g_table.m_uRows + low * kRowSize) != hash) return false;
    row = low;
    entry.m_uHash = hash;
    entry.m_uRow = row + 1;
  }
  const uint32_t text = Word(g_table.m_uRows + row * kRowSize + 4);
  // A row with its own text is matched by hash alone; the key string is compared only in the
  // collision rows below.
  if (text != 0) {
    *ppText = String(text);
    return true;
  }
  // Keys that share a hash: the last row naming the key wins.
  for (uint32_t i = g_table.m_uNumCollisions; i-- > 0;) {
    const uint32_t at = g_table.m_uCollisions + i * kRowSize;
    if (std::strcmp(String(Word(at)), pKey) == 0) {
      *ppText = String(Word(at + 4));
      return true;
    }
  }
  return false;
}

// The cache holds row numbers of the table held, so both must be cleared together.
void Done() {
  g_table = Table();
  for (CacheEntry& entry : g_cache) entry = CacheEntry();
}

bool IsLoaded() { return g_table.m_bLoaded; }
bool IsSwapped() { return g_table.m_bSwapped; }

XString Replace(const XString& text, const char* pName, const char* pValue) {
  const char* p = text.c_str();
  const size_t length = std::strlen(p);
  const size_t nameLength = pName ? std::strlen(pName) : 0;
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length;) {
    // The length test keeps the closing '%' inside the text. With name "N" and value "7", "a%N%b"
    // matches at i = 1, skips 3 characters and gives "a7b". A '%' that opens no match is copied
    // alone, so "%x%N%" still becomes "%x7".
    if (p[i] == '%' && pName && i + 1 + nameLength < length && std::memcmp(p + i + 1, pName, nameLength) == 0 &&
        p[i + 1 + nameLength] == '%') {
      // A null value removes the placeholder.
      out += pValue ? pValue : "";
      i += nameLength + 2;
    } else {
      out += p[i++];
    }
  }
  return XString(out.c_str());
}

}  // namespace TextUtil
