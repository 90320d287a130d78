// Length-prefixed Base64, the text form of byte blocks in XML archives: the
// RFC 4648 alphabet and padding; the text of n bytes is the encoding of n as
// a 4-byte little-endian number (8 characters, the last two "=") followed by
// the encoding of the bytes.
#pragma once

#include <string>
#include <vector>

#include "XBase/ZymBase.h"

class Base64 {
 public:
  // Characters of the length prefix.
  static constexpr uint32_t kPrefixLength = 8;

  // Appends the encoding of the length and of the bytes to *pText.
  static void Encode(const uint8_t* pData, uint32_t length, std::string* pText);

  // Decodes length-prefixed text into *pData (replacing its contents). The
  // text holds no white space. A "=" in the third or fourth place of a
  // group of four ends the decoding; characters outside the alphabet
  // decode as the value 255. Data beyond the declared length is cut off.
  // Fails with 0x80004005, leaving *pData empty, when the text is shorter
  // than the prefix or declares more bytes than it holds: the declared
  // length is never trusted for an allocation.
  static ZRESULT Decode(const char* pText, size_t length, std::vector<uint8_t>* pData);

 private:
  // Decodes the plain Base64 text, appending to *pData.
  static void DecodeBody(const char* pText, size_t length, std::vector<uint8_t>* pData);
};
