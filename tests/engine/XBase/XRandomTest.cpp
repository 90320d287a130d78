// The random generator: its remix is the MD5 compression function (checked
// as a full digest against the published test suite and the system's
// md5sum), the order in which words are handed out, and determinism.
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "XBase/XRandom.h"
#include "XBase/ZymClock.h"

namespace {

// A whole MD5 digest built on the generator's compression function: the
// standard initial chaining value, padding with 0x80 and zeros, and the
// message length in bits as a little-endian 64-bit word.
std::string Md5Hex(const std::string& msg) {
  uint32_t chain[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
  std::vector<uint8_t> m(msg.begin(), msg.end());
  const uint64_t bits = (uint64_t)msg.size() * 8u;
  m.push_back(0x80);
  while (m.size() % 64 != 56) m.push_back(0);
  for (int i = 0; i < 8; ++i) m.push_back((uint8_t)(bits >> (8 * i)));
  for (size_t off = 0; off < m.size(); off += 64) {
    uint32_t block[16];
    for (int k = 0; k < 16; ++k) {
      const uint8_t* p = &m[off + 4 * k];
      block[k] = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    }
    ZymMd5Compress(chain, block);
  }
  std::string hex;
  char buf[3];
  for (uint32_t w : chain)
    for (int i = 0; i < 4; ++i) {
      std::snprintf(buf, sizeof(buf), "%02x", (unsigned)((w >> (8 * i)) & 0xFF));
      hex += buf;
    }
  return hex;
}

// The digest of a file by coreutils' md5sum.
std::string SystemMd5(const std::string& path) {
  std::string cmd = "md5sum '" + path + "'";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return "";
  char out[64] = {};
  size_t n = std::fread(out, 1, 32, f);
  pclose(f);
  return std::string(out, n);
}

std::vector<uint32_t> Draw(XRandom& r, int n) {
  std::vector<uint32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(r.GetRandU());
  return v;
}

}  // namespace

TEST(XRandomTest, RemixIsMd5CompressionRfc1321Suite) {
  // The test suite published in RFC 1321, appendix A.5.
  const struct {
    const char* msg;
    const char* digest;
  } suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : suite) EXPECT_EQ(Md5Hex(c.msg), c.digest) << '"' << c.msg << '"';
}

TEST(XRandomTest, RemixAgreesWithSystemMd5sumOnRandomInputs) {
  if (std::system("md5sum --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "md5sum not available";
  std::mt19937 gen(20240611u);
  // Lengths around the padding boundaries plus random ones.
  std::vector<size_t> lengths = {1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000};
  for (int i = 0; i < 20; ++i) lengths.push_back(gen() % 4096);
  char path[] = "/tmp/XRandomTestMd5XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  for (size_t len : lengths) {
    std::string msg(len, '\0');
    for (char& ch : msg) ch = (char)(gen() & 0xFF);
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(msg.data(), 1, msg.size(), f), msg.size());
    std::fclose(f);
    EXPECT_EQ(Md5Hex(msg), SystemMd5(path)) << "length " << len;
  }
  std::remove(path);
}

TEST(XRandomTest, PinnedSequences) {
  // Computed once with an independent Python model (seeding, one MD5
  // compression as remix, the stir and the hand-out order), whose MD5
  // compression was first checked against hashlib.md5.
  const struct {
    uint32_t seed;
    uint32_t state[4];  // after CreateState
    uint32_t first[8];  // draws 1 to 8
    uint32_t late[7];   // draws 64 to 70
  } cases[] = {
      {0,
       {0x81e5a26e, 0x59c0eace, 0x6ca9c4a9, 0xbcdc7a82},
       {0x6CA9C4A9, 0x59C0EACE, 0x81E5A26E, 0x5A792D6B, 0xA6B94A4B, 0x9B894CF4, 0x25295E56, 0xD408CEBF},
       {0x861EBB5F, 0x8F93CD33, 0xF05C1364, 0xB014B335, 0x24C7A7F3, 0x1182AB0B, 0x0033826D}},
      {12345,
       {0xf11d9827, 0xd23f35ce, 0x84fcb2a0, 0xff3567ba},
       {0x84FCB2A0, 0xD23F35CE, 0xF11D9827, 0x5384DCE3, 0x5C01C04B, 0x93324274, 0x95F37439, 0x30E13F90},
       {0xE8E930C7, 0x77E7DBD0, 0xB143C726, 0x69F41551, 0xF0EF21FB, 0x874DEFF8, 0x56833C9A}},
      {0xFFFFFFFF,
       {0xb2d25325, 0xf23d89e8, 0xe35b208c, 0x935c2d9e},
       {0xE35B208C, 0xF23D89E8, 0xB2D25325, 0x1C85E074, 0x278667FB, 0x526097D8, 0xDF7903FB, 0x488C8844},
       {0x966AACDA, 0xB52A3CC8, 0xE48D3A4C, 0x036067F9, 0x386F7E00, 0xFA255451, 0xD8D39A37}},
  };
  for (const auto& c : cases) {
    XRandom r;
    r.CreateState(c.seed);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.GetState().m_s[k], c.state[k]) << "seed " << c.seed << " s" << k;
    std::vector<uint32_t> v = Draw(r, 70);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], c.first[i]) << "seed " << c.seed << " draw " << i + 1;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[63 + i], c.late[i]) << "seed " << c.seed << " draw " << i + 64;
  }
}

TEST(XRandomTest, HandOutOrderAndRemixSchedule) {
  XRandom r;
  r.CreateState(777);
  EXPECT_EQ(r.GetState().m_nIndex, 3);
  EXPECT_EQ(r.GetState().m_nBudget, 64);

  // Seeding is four linear-congruential steps followed by one remix.
  uint32_t s[4];
  uint32_t x = 777;
  for (uint32_t& w : s) w = x = x * 214013u + 2531011u;
  uint32_t block[16];
  for (int k = 0; k < 16; ++k) block[k] = s[k % 4];
  ZymMd5Compress(s, block);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(r.GetState().m_s[k], s[k]);

  // First the remixed s2, s1, s0; then s3..s0 of each stir.
  EXPECT_EQ(r.GetRandU(), s[2]);
  EXPECT_EQ(r.GetRandU(), s[1]);
  EXPECT_EQ(r.GetRandU(), s[0]);
  const uint32_t t[4] = {((s[3] >> 3) + s[2] * 8u) ^ s[1], ((s[0] >> 3) + s[3] * 8u) ^ s[2],
                         ((s[1] >> 3) + s[0] * 8u) ^ s[3], ((s[2] >> 3) + s[1] * 8u) ^ s[0]};
  EXPECT_EQ(r.GetRandU(), t[3]);
  EXPECT_EQ(r.GetRandU(), t[2]);
  EXPECT_EQ(r.GetRandU(), t[1]);
  EXPECT_EQ(r.GetRandU(), t[0]);
  EXPECT_EQ(r.GetState().m_nIndex, 0);
  EXPECT_EQ(r.GetState().m_nBudget, 57);

  // Calls 8 to 64 use up the budget without a remix; call 65 remixes first
  // and then hands out s2 of the remixed state.
  for (int i = 8; i <= 64; ++i) r.GetRandU();
  EXPECT_EQ(r.GetState().m_nBudget, 0);
  XRandom expected = r;
  expected.Munge1();
  EXPECT_EQ(r.GetRandU(), expected.GetState().m_s[2]);
  EXPECT_EQ(r.GetState().m_nBudget, 64);
  EXPECT_EQ(r.GetState().m_nIndex, 2);
  EXPECT_EQ(r.GetRandU(), expected.GetState().m_s[1]);
  EXPECT_EQ(r.GetRandU(), expected.GetState().m_s[0]);
}

TEST(XRandomTest, SameSeedSameSequenceAndStateCopiesReproduce) {
  XRandom a, b;
  a.CreateState(0xC0FFEE);
  b.CreateState(0xC0FFEE);
  EXPECT_EQ(Draw(a, 1000), Draw(b, 1000));

  // A snapshot of the state continues the sequence exactly.
  XRandom::State_t snapshot = a.GetState();
  std::vector<uint32_t> next = Draw(a, 300);
  XRandom c;
  c.GetState() = snapshot;
  EXPECT_EQ(Draw(c, 300), next);

  XRandom d;
  d.CreateState(0xC0FFEF);
  b.CreateState(0xC0FFEE);
  EXPECT_NE(Draw(b, 8), Draw(d, 8));

  // The debug stream is ignored.
  XRandom e;
  e.CreateState(0xC0FFEE);
  e.SetDebugStream(nullptr);
  b.CreateState(0xC0FFEE);
  EXPECT_EQ(Draw(e, 16), Draw(b, 16));
}

TEST(XRandomTest, DefaultConstructionSeedsFromTheClock) {
  const uint32_t before = ZymGetSystemTime();
  XRandom r;
  const uint32_t after = ZymGetSystemTime();
  const XRandom::State_t got = r.GetState();
  bool found = false;
  for (uint32_t t = before; !found && t != after + 1; ++t) {
    XRandom probe;
    probe.CreateState(t);
    const XRandom::State_t& p = probe.GetState();
    found = p.m_nIndex == got.m_nIndex && p.m_nBudget == got.m_nBudget && p.m_s[0] == got.m_s[0] &&
            p.m_s[1] == got.m_s[1] && p.m_s[2] == got.m_s[2] && p.m_s[3] == got.m_s[3];
  }
  EXPECT_TRUE(found);
}
