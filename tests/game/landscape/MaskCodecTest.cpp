// The mask codec: packed forms worked out by hand byte for byte, round trips
// of random byte strings of every kind (run-heavy, literal-heavy, one value,
// all 256 values), the packer's capacity boundary, and damaged streams that
// the unpacker refuses without writing a byte.
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "landscape/MaskCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Repeat(uint8_t b, size_t n) { return Bytes(n, b); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Pack(const Bytes& in) {
  Bytes out(in.size() + 1024, 0xCD);
  const unsigned n = compression::Ensquish(in.data(), (unsigned)in.size(), out.data(), (unsigned)out.size());
  out.resize(n);
  return out;
}

Bytes Unpack(const Bytes& packed, size_t capacity) {
  Bytes out(capacity, 0xCD);
  const unsigned n = compression::Desquish(packed.data(), (unsigned)packed.size(), out.data(), (unsigned)capacity);
  out.resize(n);
  return out;
}

TEST(MaskCodec, WorkedExamplesPackByteForByte) {
  struct Case {
    const char* name;
    Bytes in;
    Bytes packed;
  };
  const Case cases[] = {
      {"literals around a rare middle",
       Cat({Repeat(0x11, 10), {0x22, 0x33, 0x22, 0x44, 0x33, 0x22}, Repeat(0x11, 10)}),
       {0x1A, 0x00, 0x00, 0x00, 0x21, 0x04, 0x11, 0x22, 0x33, 0x44, 0x00, 0xAC, 0x7B, 0x07, 0x00}},
      {"257 free bytes", Repeat(0x00, 257), {0x01, 0x01, 0x00, 0x00, 0x10, 0x02, 0x00, 0x01, 0x08}},
      {"three-way tie of k",
       {0x05, 0x05, 0x05, 0x09, 0x09, 0x0C},
       {0x06, 0x00, 0x00, 0x00, 0x20, 0x03, 0x05, 0x09, 0x0C, 0x40, 0x09}},
      {"empty", {}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"256 free bytes", Repeat(0x00, 256), {0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00}},
      {"512 free bytes", Repeat(0x00, 512), {0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00}},
      // (00,2) (FF,3) 0F (00,1): symbols 00 02 FF 03 0F 00 01; 00 twice, the
      // rest once in ascending order; j = 3, k = 0 ties k = 3 at 21 bits.
      {"free and solid runs with a literal between",
       {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x0F, 0x00},
       {0x07, 0x00, 0x00, 0x00, 0x30, 0x06, 0x00, 0x01, 0x02, 0x03, 0x0F, 0xFF, 0x50, 0x47, 0x04}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.packed, Pack(c.in));
    EXPECT_EQ(c.in, Unpack(c.packed, c.in.size()));
    EXPECT_EQ(c.in, Unpack(c.packed, c.in.size() + 16));
  }
}

TEST(MaskCodec, RandomStringsRoundTrip) {
  std::mt19937 random(20261213);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const size_t length = random() % 5000;
    Bytes in(length);
    const int kind = trial % 4;
    for (size_t i = 0; i < length;) {
      if (kind == 0) {
        in[i++] = (uint8_t)random();  // every value, few runs
      } else if (kind == 3) {
        in[i++] = 0x5A;  // one value only
      } else {
        // Runs of free and solid bytes of any length with literals between.
        const uint32_t what = random() % 3;
        const size_t run = std::min<size_t>(length - i, 1 + random() % (kind == 1 ? 20 : 900));
        for (size_t r = 0; r < run; ++r) in[i + r] = what == 0 ? 0x00 : what == 1 ? 0xFF : (uint8_t)random();
        i += run;
      }
    }
    const Bytes packed = Pack(in);
    ASSERT_GE(packed.size(), 6u);
    EXPECT_EQ(in, Unpack(packed, in.size()));
    EXPECT_TRUE(compression::CheckSquished(packed.data(), (unsigned)packed.size(), (unsigned)in.size()));
  }
  Bytes all(256 * 3);
  for (size_t i = 0; i < all.size(); ++i) all[i] = (uint8_t)(i * 7);
  const Bytes packed = Pack(all);
  EXPECT_EQ(0, packed[5]) << "256 symbols are written as 0";
  EXPECT_EQ(all, Unpack(packed, all.size()));
}

TEST(MaskCodec, CapacityBoundaryIsCodeBitsDiv8Plus768) {
  // 26-byte example: 38 code bits, so 4 + 768 bytes are the least room.
  const Bytes in = Cat({Repeat(0x11, 10), {0x22, 0x33, 0x22, 0x44, 0x33, 0x22}, Repeat(0x11, 10)});
  Bytes out(800, 0xCD);
  EXPECT_EQ(0u, compression::Ensquish(in.data(), (unsigned)in.size(), out.data(), 38 / 8 + 767));
  EXPECT_EQ(Bytes(800, 0xCD), out) << "a refused pack writes nothing";
  EXPECT_EQ(15u, compression::Ensquish(in.data(), (unsigned)in.size(), out.data(), 38 / 8 + 768));
  // A 409,600-byte random string: its bits div 8 come from the packed size.
  std::mt19937 random(7);
  Bytes big(409600);
  for (uint8_t& b : big) b = (uint8_t)random();
  Bytes room(big.size() * 2);
  const unsigned packed = compression::Ensquish(big.data(), (unsigned)big.size(), room.data(), (unsigned)room.size());
  ASSERT_GT(packed, 262u);
  const unsigned codeBytes = packed - 6 - (room[5] ? room[5] : 256);
  // The code stream here is whole bytes or one partial byte: try both.
  for (unsigned bitsDiv8 : {codeBytes, codeBytes - 1}) {
    const unsigned refused = compression::Ensquish(big.data(), (unsigned)big.size(), room.data(), bitsDiv8 + 767);
    const unsigned packs = compression::Ensquish(big.data(), (unsigned)big.size(), room.data(), bitsDiv8 + 768);
    if (packs == 0) continue;
    EXPECT_EQ(0u, refused);
    EXPECT_EQ(packed, packs);
    return;
  }
  ADD_FAILURE() << "no capacity packed";
}

TEST(MaskCodec, HistogramOrderIsCountThenAscendingSymbol) {
  compression::HistEntry e[] = {{3, 9}, {5, 200}, {3, 2}, {0, 1}, {5, 7}};
  std::qsort(e, 5, sizeof(e[0]), &compression::HistCmp);
  const uint32_t symbols[] = {7, 200, 2, 9, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(symbols[i], e[i].symbol) << i;
}

TEST(MaskCodec, DamagedStreamsAreRefusedWithoutWriting) {
  struct Case {
    const char* name;
    Bytes packed;
    unsigned capacity;
  };
  const Case cases[] = {
      // 257 free bytes, unpacked into 256.
      {"stated length above the capacity", {0x01, 0x01, 0x00, 0x00, 0x10, 0x02, 0x00, 0x01, 0x08}, 256},
      // States 200 bytes, then a 256-byte run.
      {"run crossing the stated length", {0xC8, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}, 300},
      // Two symbols with j = 2: rank 3 is outside the table.
      {"rank outside the table", {0x02, 0x00, 0x00, 0x00, 0x20, 0x02, 0x41, 0x42, 0x0F}, 16},
      // Stated length 4, no table bytes and no codes: every rank reads as
      // 0 of a table of 256 zeros, a run of 256 crossing the length.
      {"header only", {0x04, 0x00, 0x00, 0x00, 0x00}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out(c.capacity, 0xCD);
    EXPECT_FALSE(compression::CheckSquished(c.packed.data(), (unsigned)c.packed.size(), c.capacity));
    EXPECT_EQ(0u, compression::Desquish(c.packed.data(), (unsigned)c.packed.size(), out.data(), c.capacity));
    EXPECT_EQ(Bytes(c.capacity, 0xCD), out);
  }
  // Codes past the end of the input read as zero bits: a stream cut short
  // still decodes when those zero codes make sense.
  const Bytes cut = {0x03, 0x00, 0x00, 0x00, 0x10, 0x02, 0x41, 0x42};
  EXPECT_EQ((Bytes{0x41, 0x41, 0x41}), Unpack(cut, 8));
}

}  // namespace
