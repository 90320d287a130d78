// net::tTiger: the Tiger hash (the first version, not Tiger2) as the profile
// save blob uses it. Bytes go into a 64-byte block, which is compressed
// whenever it fills; whole blocks of the input are compressed where they lie
// and only the last of them is copied into the block, which so holds what
// byte-by-byte feeding would have left there. Done pads the message with
// 0x01, zero bytes and eight times the padded byte count, and hands back the
// address of the last block rather than the chaining value. The save blob's
// check value is the first 24 bytes of that block, so stored profiles stay
// readable.
#pragma once

#include <cstdint>

namespace net {

class tTiger {
 public:
  static constexpr uint32_t kBlockSize = 64;
  // The four S-boxes, one after another.
  static constexpr uint32_t kTableSize = 1024;
  static const uint64_t c_Table[kTableSize];

  tTiger() { Init(); }

  // Back to the initial state: an empty block, no bytes counted and the
  // initial chaining value.
  void Init();
  // Feeds bytes; a full block is compressed at once. Length 0 does nothing.
  void Hash(const void* pData, uint32_t length);
  // One run of the compression function over the block: reads the block as
  // eight little-endian words and changes only the chaining value.
  void Compress() { CompressBlock(m_Block); }
  // Pads and compresses what remains; returns the block (64 bytes), whose
  // bytes 56 to 63 hold eight times the padded count.
  const uint8_t* Done();

  uint8_t* GetBlock() { return m_Block; }
  uint32_t GetCount() const { return m_nCount; }
  uint64_t GetA() const { return m_a; }
  uint64_t GetB() const { return m_b; }
  uint64_t GetC() const { return m_c; }

 private:
  // Stores one byte at the current block position and counts it.
  void Put(uint8_t byte) { m_Block[m_nCount++ % kBlockSize] = byte; }
  // The compression function over 64 bytes at pBlock.
  void CompressBlock(const uint8_t* pBlock);

  uint8_t m_Block[kBlockSize];
  // Bytes fed so far, padding included.
  uint32_t m_nCount;
  uint64_t m_a;
  uint64_t m_b;
  uint64_t m_c;
};

}  // namespace net
