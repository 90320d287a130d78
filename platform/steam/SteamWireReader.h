// Reads one message of the connection between a client and the hub. The
// bytes come from the other side and are not trusted: every field is checked
// against what is left and against the caller's cap; the first failure makes
// the reader fail for good, and the caller drops the message's connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SteamWireReader {
 public:
  SteamWireReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  bool U8(uint8_t* v);
  bool U16(uint16_t* v);
  bool U32(uint32_t* v);
  bool I32(int32_t* v);
  bool U64(uint64_t* v);
  // A length and at most max bytes.
  bool Bytes(std::vector<uint8_t>* v, uint32_t max);
  bool Str(std::string* v, uint32_t max);
  // A count of items that are each at least itemSize bytes, at most max.
  bool Count(uint32_t* v, uint32_t max, uint32_t itemSize);
  // A count (at most max) of statistics, each a name of at most maxName
  // bytes and its value; a name given twice keeps its last value.
  bool Stats(std::map<std::string, int32_t>* v, uint32_t max, uint32_t maxName);
  // True when every byte was read and nothing failed.
  bool Done() const { return !m_bFailed && m_n == 0; }
  bool Failed() const { return m_bFailed; }

 private:
  bool Take(size_t n, const uint8_t** p);
  const uint8_t* m_p;
  size_t m_n;
  bool m_bFailed = false;
};
