// The Tiger hash class: its compression function against the published
// Tiger test vectors (through a standard Tiger wrapper written here, with the
// usual padding and bit length), and its own feeding, padding and result,
// which the profile save blob's check value depends on.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "profile/tTiger.h"

namespace {

// Standard Tiger (not Tiger2): blocks through Compress, then 0x01, zero
// bytes to 56 mod 64 and the message length in bits; the digest is a, b, c
// as little-endian bytes.
std::string StandardTiger(const std::string& message) {
  net::tTiger t;
  t.Init();
  // The whole blocks through Hash, which compresses them where they lie.
  size_t i = message.size() / 64 * 64;
  t.Hash(message.data(), (uint32_t)i);
  uint8_t tail[128] = {};
  size_t rest = message.size() - i;
  std::memcpy(tail, message.data() + i, rest);
  tail[rest] = 0x01;
  size_t total = rest + 1 + 8 <= 64 ? 64 : 128;
  uint64_t bits = (uint64_t)message.size() * 8;
  for (int b = 0; b < 8; ++b) tail[total - 8 + b] = (uint8_t)(bits >> (8 * b));
  for (size_t off = 0; off < total; off += 64) {
    std::memcpy(t.GetBlock(), tail + off, 64);
    t.Compress();
  }
  const uint64_t abc[3] = {t.GetA(), t.GetB(), t.GetC()};
  std::string hex;
  char buf[3];
  for (uint64_t w : abc) {
    for (int b = 0; b < 8; ++b) {
      std::snprintf(buf, sizeof(buf), "%02X", (unsigned)((w >> (8 * b)) & 0xFF));
      hex += buf;
    }
  }
  return hex;
}

TEST(tTigerTest, CompressionMatchesPublishedTigerVectors) {
  struct Case {
    std::string message;
    const char* pDigest;
  };
  const Case cases[] = {
      {"", "3293AC630C13F0245F92BBB1766E16167A4E58492DDE73F3"},
      {"abc", "2AAB1484E8C158F2BFB8C5FF41B57A525129131C957B5F93"},
      {"Tiger", "DD00230799F5009FEC6DEBC838BB6A27DF2B9D6F110C7937"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "0F7BF9A19B9C58F2B7610DF7E84F0AC3A71C631E7B53F78E"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ=abcdefghijklmnopqrstuvwxyz+0123456789",
       "48CEEB6308B87D46E95D656112CDF18D97915F9765658957"},
      {"Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham",
       "8A866829040A410C729AD23F5ADA711603B3CDD357E4C15E"},
      {std::string(1000000, 'a'), "6DB0E2729CBEAD93D715C6A7D36302E9B3CEE0D2BC314B41"},
  };
  for (const Case& c : cases) EXPECT_EQ(StandardTiger(c.message), c.pDigest) << "length " << c.message.size();
}

TEST(tTigerTest, PublishedSBoxEntries) {
  EXPECT_EQ(net::tTiger::c_Table[0], 0x02AAB17CF7E90C5Eull);
  EXPECT_EQ(net::tTiger::c_Table[1], 0xAC424B03E243A8ECull);
  EXPECT_EQ(net::tTiger::c_Table[256], 0xE6A6BE5A05A12138ull);
  EXPECT_EQ(net::tTiger::c_Table[768], 0x5B0E608526323C55ull);
}

TEST(tTigerTest, InitialStateAndEmptyDone) {
  net::tTiger t;
  EXPECT_EQ(t.GetCount(), 0u);
  EXPECT_EQ(t.GetA(), 0x0123456789ABCDEFull);
  EXPECT_EQ(t.GetB(), 0xFEDCBA9876543210ull);
  EXPECT_EQ(t.GetC(), 0xF096A5B4C3B2E187ull);
  t.Hash("x", 0);
  EXPECT_EQ(t.GetCount(), 0u);
  const uint8_t* p = t.Done();
  EXPECT_EQ(p, t.GetBlock());
  EXPECT_EQ(p[0], 0x01);
  for (int i = 1; i < 56; ++i) EXPECT_EQ(p[i], 0) << i;
  uint64_t length = 0;
  for (int i = 7; i >= 0; --i) length = (length << 8) | p[56 + i];
  EXPECT_EQ(length, 448u);
  EXPECT_EQ(t.GetCount(), 56u);
}

// The block Done returns holds the tail of the message: with r = length mod
// 64, bytes 0..r-1 are the last r bytes, then 0x01 and zeros, unless the
// 0x01 does not leave room for the length (r >= 56), when a block of zeros
// follows. Bytes 56..63 hold eight times the padded count.
TEST(tTigerTest, DoneBlockHoldsTheTailAndThePaddedCount) {
  for (uint32_t length : {1u, 23u, 24u, 55u, 56u, 60u, 63u, 64u, 100u, 1000u, 1020u, 1024u}) {
    std::string message(length, '\0');
    for (uint32_t i = 0; i < length; ++i) message[i] = (char)(i * 7 + 3);
    net::tTiger t;
    t.Hash(message.data(), length);
    const uint8_t* p = t.Done();
    uint32_t r = length % 64;
    uint8_t expect[56] = {};
    if (r < 56) {
      std::memcpy(expect, message.data() + length - r, r);
      expect[r] = 0x01;
    }
    EXPECT_EQ(std::memcmp(p, expect, 56), 0) << "length " << length;
    uint32_t padded = r < 56 ? length - r + 56 : length - r + 64 + 56;
    EXPECT_EQ(t.GetCount(), padded) << "length " << length;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[56 + i];
    EXPECT_EQ(bits, (uint64_t)padded * 8) << "length " << length;
  }
}

// Fed in pieces of any size, the chaining value, the count and the whole
// block are what feeding byte by byte leaves.
TEST(tTigerTest, FeedingInPiecesEqualsFeedingByteByByte) {
  std::string message(1000, '\0');
  for (size_t i = 0; i < message.size(); ++i) message[i] = (char)(i * 13 + 5);
  for (uint32_t length : {1u, 63u, 64u, 65u, 128u, 200u, 1000u}) {
    net::tTiger bytes;
    for (uint32_t i = 0; i < length; ++i) bytes.Hash(message.data() + i, 1);
    for (uint32_t piece : {2u, 63u, 64u, 65u, 129u, 1000u}) {
      net::tTiger pieces;
      for (uint32_t at = 0; at < length; at += piece) pieces.Hash(message.data() + at, std::min(piece, length - at));
      EXPECT_EQ(pieces.GetA(), bytes.GetA()) << length << " " << piece;
      EXPECT_EQ(pieces.GetB(), bytes.GetB()) << length << " " << piece;
      EXPECT_EQ(pieces.GetC(), bytes.GetC()) << length << " " << piece;
      EXPECT_EQ(pieces.GetCount(), length);
      EXPECT_EQ(std::memcmp(pieces.GetBlock(), bytes.GetBlock(), 64), 0) << length << " " << piece;
    }
  }
}

TEST(tTigerTest, FeedingInPiecesEqualsFeedingAtOnce) {
  std::string message(300, '\0');
  for (size_t i = 0; i < message.size(); ++i) message[i] = (char)(i ^ 0x5A);
  net::tTiger whole;
  whole.Hash(message.data(), (uint32_t)message.size());
  net::tTiger pieces;
  for (size_t i = 0; i < message.size(); i += 7)
    pieces.Hash(message.data() + i, (uint32_t)std::min<size_t>(7, message.size() - i));
  EXPECT_EQ(whole.GetA(), pieces.GetA());
  EXPECT_EQ(whole.GetB(), pieces.GetB());
  EXPECT_EQ(whole.GetC(), pieces.GetC());
  EXPECT_EQ(whole.GetCount(), 300u);

  net::tTiger one;
  one.Hash(message.data(), 63);
  EXPECT_EQ(one.GetA(), 0x0123456789ABCDEFull);
  one.Hash(message.data() + 63, 1);
  EXPECT_NE(one.GetA(), 0x0123456789ABCDEFull);
  // The standard chaining value of one full block.
  net::tTiger direct;
  std::memcpy(direct.GetBlock(), message.data(), 64);
  direct.Compress();
  EXPECT_EQ(one.GetA(), direct.GetA());
  EXPECT_EQ(one.GetB(), direct.GetB());
  EXPECT_EQ(one.GetC(), direct.GetC());
}

}  // namespace
