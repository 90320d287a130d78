/*
 * Turns byte blocks into Base64 text that carries its own length, and back. Encoding runs one
 * group encoder over four length bytes and then over the data, so the two parts are padded
 * independently and the first is 8 characters long whatever the length. Decoding relies on that
 * fixed width to split the text, then checks the length against what the body could hold and cuts
 * the decoded bytes to it.
 */
#include "XXml/Base64.h"

namespace {

const char l_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character; 255 for anything else.
uint32_t Value(char c) {
  if (c >= 'A' && c <= 'Z') return (uint32_t)(c - 'A');
  if (c >= 'a' && c <= 'z') return (uint32_t)(c - 'a') + 26;
  if (c >= '0' && c <= '9') return (uint32_t)(c - '0') + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 255;
}

void EncodeBody(const uint8_t* pData, uint32_t length, std::string* pText) {
  uint32_t i = 0;
  for (; i + 3 <= length; i += 3) {
    // Three bytes form a 24-bit number that is cut into four 6-bit indices: 0x4D 0x61 0x6E gives
    // 19, 22, 5 and 46, the text "TWFu".
    uint32_t v = ((uint32_t)pData[i] << 16) | ((uint32_t)pData[i + 1] << 8) | pData[i + 2];
    *pText += l_alphabet[(v >> 18) & 63];
    *pText += l_alphabet[(v >> 12) & 63];
    *pText += l_alphabet[(v >> 6) & 63];
    *pText += l_alphabet[v & 63];
  }
  uint32_t rest = length - i;
  if (rest == 0) return;
  uint32_t v = (uint32_t)pData[i] << 16;
  if (rest == 2) v |= (uint32_t)pData[i + 1] << 8;
  *pText += l_alphabet[(v >> 18) & 63];
  *pText += l_alphabet[(v >> 12) & 63];
  *pText += rest == 2 ? l_alphabet[(v >> 6) & 63] : '=';
  *pText += '=';
}

}  // namespace

void Base64::Encode(const uint8_t* pData, uint32_t length, std::string* pText) {
  ZYM_ASSERT(pText != nullptr);
  ZYM_ASSERT(length == 0 || pData != nullptr);
  // Low byte first, whatever the machine's byte order: length 5 becomes 05 00 00 00 and the text
  // "BQAAAA==".
  const uint8_t prefix[4] = {(uint8_t)length, (uint8_t)(length >> 8), (uint8_t)(length >> 16), (uint8_t)(length >> 24)};
  pText->reserve(pText->size() + kPrefixLength + (length + 2) / 3 * 4);
  EncodeBody(prefix, 4, pText);
  EncodeBody(pData, length, pText);
}

void Base64::DecodeBody(const char* pText, size_t length, std::vector<uint8_t>* pData) {
  pData->reserve(pData->size() + length / 4 * 3 + 2);
  for (size_t i = 0; i < length; i += 4) {
    size_t n = length - i < 4 ? length - i : 4;
    // A group needs two characters for its first byte.
    if (n < 2) return;
    uint32_t c0 = Value(pText[i]);
    uint32_t c1 = Value(pText[i + 1]);
    // The cast drops bits above the eighth. For "TQ==" the values 19 and 16 give 76 | 1 = 77.
    pData->push_back((uint8_t)((c0 << 2) | (c1 >> 4)));
    if (n < 3 || pText[i + 2] == '=') return;
    uint32_t c2 = Value(pText[i + 2]);
    pData->push_back((uint8_t)((c1 << 4) | (c2 >> 2)));
    if (n < 4 || pText[i + 3] == '=') return;
    uint32_t c3 = Value(pText[i + 3]);
    pData->push_back((uint8_t)((c2 << 6) | c3));
  }
}

ZRESULT Base64::Decode(const char* pText, size_t length, std::vector<uint8_t>* pData) {
  ZYM_ASSERT(pData != nullptr);
  pData->clear();
  if (!pText || length < kPrefixLength) return ZYM_E_FAIL;
  std::vector<uint8_t> prefix;
  DecodeBody(pText, kPrefixLength, &prefix);
  // Bytes the prefix does not supply count as zero.
  prefix.resize(4, 0);
  uint32_t declared =
      (uint32_t)prefix[0] | ((uint32_t)prefix[1] << 8) | ((uint32_t)prefix[2] << 16) | ((uint32_t)prefix[3] << 24);
  // The body can hold at most three bytes per four characters: a larger
  // declared length is refused before anything is allocated for it.
  size_t bodyLength = length - kPrefixLength;
  // The 2 covers an unpadded last group: 3 characters hold 2 bytes, and 3 / 4 * 3 + 2 is 2.
  if (declared > bodyLength / 4 * 3 + 2) return ZYM_E_FAIL;
  DecodeBody(pText + kPrefixLength, bodyLength, pData);
  // The bound above is an upper limit; padding can still end the body earlier.
  if (pData->size() < declared) {
    pData->clear();
    return ZYM_E_FAIL;
  }
  pData->resize(declared);
  return ZYM_OK;
}
