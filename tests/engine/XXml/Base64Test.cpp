#include <gtest/gtest.h>
#include <random>

#include "XXml/Base64.h"

namespace {

std::string EncodeText(const std::string& data) {
  std::string text;
  Base64::Encode(reinterpret_cast<const uint8_t*>(data.data()), (uint32_t)data.size(), &text);
  return text;
}

ZRESULT DecodeText(const std::string& text, std::string* pData) {
  std::vector<uint8_t> bytes = {1, 2, 3};
  ZRESULT r = Base64::Decode(text.data(), text.size(), &bytes);
  pData->assign(bytes.begin(), bytes.end());
  return r;
}

TEST(Base64Test, EncodesTheRfc4648VectorsAfterTheLengthPrefix) {
  // The test vectors of RFC 4648, section 10, each behind the encoding of
  // its length as four little-endian bytes.
  const struct {
    const char* m_pData;
    const char* m_pText;
  } vectors[] = {
      {"", "AAAAAA=="},
      {"f", "AQAAAA==Zg=="},
      {"fo", "AgAAAA==Zm8="},
      {"foo", "AwAAAA==Zm9v"},
      {"foob", "BAAAAA==Zm9vYg=="},
      {"fooba", "BQAAAA==Zm9vYmE="},
      {"foobar", "BgAAAA==Zm9vYmFy"},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(EncodeText(v.m_pData), v.m_pText);
    std::string data;
    EXPECT_EQ(DecodeText(v.m_pText, &data), ZYM_OK);
    EXPECT_EQ(data, v.m_pData);
  }
  // Encode appends.
  std::string text = "x";
  Base64::Encode(reinterpret_cast<const uint8_t*>("\xFF\xFE"), 2, &text);
  EXPECT_EQ(text, "xAgAAAA==//4=");
}

TEST(Base64Test, RoundTripsEveryLengthAndByte) {
  std::mt19937 random(1234);
  for (uint32_t length = 0; length < 300; ++length) {
    std::string data(length, '\0');
    for (char& c : data) c = (char)(random() & 0xFF);
    std::string text = EncodeText(data);
    EXPECT_EQ(text.size(), 8 + (length + 2) / 3 * 4);
    std::string back;
    ASSERT_EQ(DecodeText(text, &back), ZYM_OK) << length;
    EXPECT_EQ(back, data) << length;
  }
}

TEST(Base64Test, DecodingCutsToTheDeclaredLength) {
  std::string data;
  // Declares 2 bytes, holds 3.
  EXPECT_EQ(DecodeText("AgAAAA==Zm9v", &data), ZYM_OK);
  EXPECT_EQ(data, "fo");
  // A "=" in the third place of a group ends the decoding.
  EXPECT_EQ(DecodeText("AQAAAA==Zg==Zm9v", &data), ZYM_OK);
  EXPECT_EQ(data, "f");
  // Characters outside the alphabet decode as 255, without failing.
  EXPECT_EQ(DecodeText("AwAAAA==*!~.", &data), ZYM_OK);
  EXPECT_EQ(data.size(), 3u);
  EXPECT_EQ(data, std::string("\xFF\xFF\xFF"));
}

TEST(Base64Test, DecodingRefusesTextsThatLieAboutTheirLength) {
  const char* const texts[] = {
      "",                  // no prefix
      "AAAAAA=",           // a prefix one character short
      "BAAAAA==Zm9v",      // declares 4 bytes, holds 3
      "/////w==Zm9vYmFy",  // declares 4 GiB, holds 6 bytes
      "AQAAAA==Z",         // one character cannot make a byte
      "AwAAAA==Zm=v",      // a "=" ends the text after one byte
  };
  for (const char* pText : texts) {
    std::string data;
    EXPECT_EQ(DecodeText(pText, &data), ZYM_E_FAIL) << pText;
    EXPECT_TRUE(data.empty()) << pText;
  }
}

}  // namespace
