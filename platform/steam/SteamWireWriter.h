// Builds one message of the connection between a client and the hub: a type
// byte, then little-endian fields written one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SteamWireWriter {
 public:
  explicit SteamWireWriter(uint8_t type) { m_bytes.push_back(type); }
  SteamWireWriter& U8(uint8_t v);
  SteamWireWriter& U16(uint16_t v);
  SteamWireWriter& U32(uint32_t v);
  SteamWireWriter& I32(int32_t v) { return U32((uint32_t)v); }
  SteamWireWriter& U64(uint64_t v);
  // A length (u32) and the bytes.
  SteamWireWriter& Bytes(const void* p, size_t n);
  SteamWireWriter& Str(const std::string& s) { return Bytes(s.data(), s.size()); }
  const std::vector<uint8_t>& Get() const { return m_bytes; }
  std::vector<uint8_t>&& Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};
