#include "landscape/MaskCodec.h"

#include <cstdlib>
#include <cstring>

namespace compression {

namespace {

constexpr unsigned kHeaderBytes = 6;
// Room kept beyond the code bits: the header, the largest symbol table and
// the last partial byte fit in it.
constexpr uint64_t kCapacityMargin = 768;

inline bool IsRunByte(uint8_t b) { return b == 0x00 || b == 0xFF; }

// The length of the run of b starting at p (p[0] == b), at most `left`.
inline unsigned RunLength(const uint8_t* p, unsigned left, uint8_t b) {
  unsigned n = 1;
  // Whole words first: masks hold long runs.
  const uint64_t word = b ? ~0ull : 0ull;
  while (n + 8 <= left) {
    uint64_t w;
    std::memcpy(&w, p + n, 8);
    if (w != word) break;
    n += 8;
  }
  while (n < left && p[n] == b) ++n;
  return n;
}

// Calls symbol(s) for every symbol of the item sequence of the input.
template <class F>
void ForEachSymbol(const uint8_t* p, unsigned length, F&& symbol) {
  unsigned i = 0;
  while (i < length) {
    const uint8_t b = p[i];
    if (!IsRunByte(b)) {
      symbol(b);
      ++i;
      continue;
    }
    const unsigned run = RunLength(p + i, length - i, b);
    for (unsigned piece = run / 256; piece != 0; --piece) {
      symbol(b);
      symbol(0);
    }
    if (run % 256) {
      symbol(b);
      symbol((uint8_t)(run % 256));
    }
    i += run;
  }
}

// Writes codes least significant bit first.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* p) : m_p(p) {}
  void Put(uint32_t value, unsigned bits) {
    m_buffer |= (uint64_t)value << m_used;
    m_used += bits;
    while (m_used >= 8) {
      *m_p++ = (uint8_t)m_buffer;
      m_buffer >>= 8;
      m_used -= 8;
    }
  }
  // Flushes the partial byte; the end of the stream.
  uint8_t* Finish() {
    if (m_used) *m_p++ = (uint8_t)m_buffer;
    m_buffer = 0;
    m_used = 0;
    return m_p;
  }

 private:
  uint8_t* m_p;
  uint64_t m_buffer = 0;
  unsigned m_used = 0;
};

// Reads codes least significant bit first; bytes past the input read as 0.
class BitReader {
 public:
  BitReader(const uint8_t* p, const uint8_t* pEnd) : m_p(p), m_pEnd(pEnd) {}
  uint32_t Get(unsigned bits) {
    if (m_have < bits) Refill();
    const uint32_t v = (uint32_t)(m_buffer & ((1ull << bits) - 1));
    m_buffer >>= bits;
    m_have -= bits;
    return v;
  }

 private:
  void Refill() {
    while (m_have <= 56) {
      const uint64_t b = m_p < m_pEnd ? *m_p++ : 0;
      m_buffer |= b << m_have;
      m_have += 8;
    }
  }
  const uint8_t* m_p;
  const uint8_t* m_pEnd;
  uint64_t m_buffer = 0;
  unsigned m_have = 0;
};

struct Header {
  uint32_t unpacked = 0;
  unsigned k = 0;
  unsigned j = 0;
  unsigned n = 0;
  uint8_t table[256] = {};
  const uint8_t* pCodes = nullptr;
  const uint8_t* pEnd = nullptr;
};

// Reads the header; bytes past the input read as 0.
void ReadHeader(const uint8_t* p, unsigned length, Header& h) {
  auto at = [&](uint64_t i) -> uint8_t { return i < length ? p[i] : 0; };
  h.unpacked = (uint32_t)at(0) | (uint32_t)at(1) << 8 | (uint32_t)at(2) << 16 | (uint32_t)at(3) << 24;
  h.k = at(4) & 15;
  h.j = at(4) >> 4;
  h.n = at(5) ? at(5) : 256;
  for (unsigned r = 0; r < h.n; ++r) h.table[r] = at(kHeaderBytes + r);
  h.pEnd = p + length;
  h.pCodes = length > kHeaderBytes + h.n ? p + kHeaderBytes + h.n : h.pEnd;
}

// Decodes the stream; with bWrite false only checks it. False when a run
// crosses the stated length or a rank lies outside the table.
template <bool bWrite>
bool Decode(const Header& h, uint8_t* pOut) {
  BitReader bits(h.pCodes, h.pEnd);
  const uint32_t escape = (1u << h.k) - 1;
  auto symbol = [&](uint8_t& s) {
    uint32_t r = bits.Get(h.k);
    if (r == escape) r = bits.Get(h.j);
    if (r >= h.n) return false;
    s = h.table[r];
    return true;
  };
  uint32_t written = 0;
  while (written < h.unpacked) {
    uint8_t s = 0;
    if (!symbol(s)) return false;
    if (!IsRunByte(s)) {
      if (bWrite) pOut[written] = s;
      ++written;
      continue;
    }
    uint8_t m = 0;
    if (!symbol(m)) return false;
    const uint32_t run = m ? m : 256;
    if (run > h.unpacked - written) return false;
    if (bWrite) std::memset(pOut + written, s, run);
    written += run;
  }
  return true;
}

}  // namespace

int HistCmp(const void* pFirst, const void* pSecond) {
  const HistEntry& a = *static_cast<const HistEntry*>(pFirst);
  const HistEntry& b = *static_cast<const HistEntry*>(pSecond);
  if (a.count != b.count) return a.count < b.count ? 1 : -1;
  if (a.symbol != b.symbol) return a.symbol < b.symbol ? -1 : 1;
  return 0;
}

unsigned Ensquish(const void* pSource, unsigned length, void* pDestination, unsigned capacity) {
  const uint8_t* pIn = static_cast<const uint8_t*>(pSource);
  HistEntry hist[256];
  for (uint32_t s = 0; s < 256; ++s) hist[s] = {0, s};
  ForEachSymbol(pIn, length, [&](uint8_t s) { ++hist[s].count; });
  std::qsort(hist, 256, sizeof(HistEntry), &HistCmp);

  unsigned n = 0;
  while (n < 256 && hist[n].count != 0) ++n;
  unsigned j = 0;
  if (n >= 2) {
    j = 1;
    while ((1u << j) < n) ++j;
  }
  unsigned k = 0;
  uint64_t bestBits = ~0ull;
  for (unsigned kk = 0; kk <= 7; ++kk) {
    const uint32_t escape = (1u << kk) - 1;
    uint64_t total = 0;
    for (unsigned r = 0; r < n; ++r) total += (uint64_t)hist[r].count * (r < escape ? kk : kk + j);
    if (total < bestBits) {
      bestBits = total;
      k = kk;
    }
  }
  if ((uint64_t)capacity < bestBits / 8 + kCapacityMargin) return 0;

  uint8_t rank[256];
  for (unsigned r = 0; r < n; ++r) rank[hist[r].symbol] = (uint8_t)r;
  uint8_t* pOut = static_cast<uint8_t*>(pDestination);
  pOut[0] = (uint8_t)length;
  pOut[1] = (uint8_t)(length >> 8);
  pOut[2] = (uint8_t)(length >> 16);
  pOut[3] = (uint8_t)(length >> 24);
  pOut[4] = (uint8_t)(k | j << 4);
  pOut[5] = (uint8_t)n;  // 256 symbols are written as 0
  for (unsigned r = 0; r < n; ++r) pOut[kHeaderBytes + r] = (uint8_t)hist[r].symbol;

  BitWriter writer(pOut + kHeaderBytes + n);
  const uint32_t escape = (1u << k) - 1;
  ForEachSymbol(pIn, length, [&](uint8_t s) {
    const uint32_t r = rank[s];
    if (r < escape) {
      writer.Put(r, k);
    } else {
      writer.Put(escape, k);
      writer.Put(r, j);
    }
  });
  return (unsigned)(writer.Finish() - pOut);
}

bool CheckSquished(const void* pSource, unsigned length, unsigned capacity) {
  Header h;
  ReadHeader(static_cast<const uint8_t*>(pSource), length, h);
  return h.unpacked <= capacity && Decode<false>(h, nullptr);
}

unsigned Desquish(const void* pSource, unsigned length, void* pDestination, unsigned capacity) {
  Header h;
  ReadHeader(static_cast<const uint8_t*>(pSource), length, h);
  if (h.unpacked > capacity || !Decode<false>(h, nullptr)) return 0;
  Decode<true>(h, static_cast<uint8_t*>(pDestination));
  return h.unpacked;
}

}  // namespace compression
