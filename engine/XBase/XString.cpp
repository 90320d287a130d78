/*
 * Implements copy-on-write text and the UTF-8 operations on top of it. A string is just a pointer
 * to its text; count, length and capacity sit in the six bytes before it. Before text is changed
 * in place, Set, Extend or MakePrivate makes sure that the buffer is neither shared nor the static
 * empty one, and otherwise swaps in a new buffer, so other strings keep their text. The UTF-8
 * operations find characters by skipping continuation bytes, then turn character counts into byte
 * counts for Set.
 */
#include "XBase/XString.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"

static_assert(offsetof(XString::XStringRep, m_nRefCount) == 0, "count first");
static_assert(offsetof(XString::XStringRep, m_nLength) == 2, "length second");
static_assert(offsetof(XString::XStringRep, m_nCapacity) == 4, "capacity third");
static_assert(offsetof(XString::XStringRep, m_text) == 6, "text after the 6-byte header");

namespace {

// sizeof(XStringRep) would also count m_text and the padding after it, so the header size is taken
// from the text's offset. A 5-byte text has capacity 6 and takes a block of 12 bytes.
constexpr size_t kRepHeaderSize = offsetof(XString::XStringRep, m_text);
constexpr size_t kCountOffset = offsetof(XString::XStringRep, m_nRefCount);
constexpr size_t kLengthOffset = offsetof(XString::XStringRep, m_nLength);
constexpr size_t kCapacityOffset = offsetof(XString::XStringRep, m_nCapacity);

// Bytes of the form 10xxxxxx continue a UTF-8 character; any other byte is counted as the start of
// one.
inline bool IsContinuationByte(char c) { return ((unsigned char)c & 0xC0) == 0x80; }

// The hooks have no work to do: the shared empty buffer is constant-initialised and is not
// released.
ZRESULT XStringAllocInit() { return ZYM_OK; }
ZRESULT XStringAllocCleanup() { return ZYM_OK; }

}  // namespace

ZYM_AUTO_INIT(s_XStringAllocModule, XBase, "XStringAlloc", XStringAllocInit, XStringAllocCleanup, 120);

// The empty buffer and XString::Null are constant-initialised, so strings
// built during static construction in any unit can refer to them. The
// shared empty buffer is not counted: any number of strings may share it.
XString::XStringRep XString::c_NullRep = {2, 0, 1, {0}};
// This constructor adds no reference. AddRefText and ReleaseText skip the shared empty buffer, so
// its stored count stays at 2 and it also looks shared to a test of the count alone.
constinit XString XString::Null{XString::NullTag{}};

// The capacity includes the NUL, so the longest text, 65534 bytes, needs 65535, the largest value
// the 16-bit field can hold. The new text is empty, with count 1; a caller that fills it must set
// the length as well.
char* XString::AllocText(uint32_t capacity) {
  ZYM_ASSERT(capacity >= 1 && capacity <= kMaxLength + 1);
  // Buffers come from the small block pool; the capacity in the header
  // gives the size back when the buffer goes.
  char* pBlock = static_cast<char*>(zyMemAllocSmall(capacity + kRepHeaderSize));
  ZYM_ASSERT(pBlock != nullptr);
  char* pText = pBlock + kRepHeaderSize;
  Field(pText, kCountOffset) = 1;
  Field(pText, kLengthOffset) = 0;
  Field(pText, kCapacityOffset) = (uint16_t)capacity;
  pText[0] = 0;
  return pText;
}

void XString::FreeText(char* pText) {
  ZYM_ASSERT(pText != NullText());
  // The size must equal the one AllocText asked for, so a buffer's capacity field must not change
  // while the buffer lives.
  zyMemFreeSmall(pText - kRepHeaderSize, Field(pText, kCapacityOffset) + kRepHeaderSize);
}

void XString::MakePrivate(uint32_t capacity) {
  // A private buffer is kept as it is and the requested capacity is ignored. Callers that need
  // more room have to check for it themselves, as Extend does.
  if (GetRefCount() < 2 && !IsNullRep()) return;
  uint32_t length = GetLength();
  ZYM_ASSERT(capacity >= length + 1);
  char* pNew = AllocText(capacity);
  std::memcpy(pNew, m_pText, length + 1);
  Field(pNew, kLengthOffset) = (uint16_t)length;
  char* pOld = m_pText;
  m_pText = pNew;
  // Released last, since the copy above reads the old text and length.
  ReleaseText(pOld);
}

XString::XString(const char* pText) : XString() { Set(pText); }

XString::XString(const char* pText, uint32_t count) : XString() {
  // A null or empty pText gives an empty string whatever count says; otherwise count bytes are
  // copied without looking for a NUL.
  if (pText && *pText) Set(pText, count);
}

XString::XString(int value) : XString() {
  // The longest value, -2147483648, takes 11 characters and a NUL.
  char text[16];
  std::snprintf(text, sizeof(text), "%d", value);
  Set(text);
}

XString& XString::operator=(const char* pText) {
  Set(pText);
  return *this;
}

void XString::Set(const char* pText) {
  // Null and empty text both put the string back on the shared empty buffer, which frees its old
  // buffer if no other string uses it.
  if (!pText || !*pText) {
    char* pOld = m_pText;
    m_pText = NullText();
    AddRefText(m_pText);
    ReleaseText(pOld);
    return;
  }
  size_t length = std::strlen(pText);
  ZYM_ASSERT(length <= kMaxLength);
  Set(pText, (uint32_t)length);
}

void XString::Set(const char* pText, uint32_t count) {
  ZYM_ASSERT(count <= kMaxLength);
  // The extra byte is for the NUL. A private buffer that is large enough is reused even for a much
  // shorter text, so the capacity may exceed length + 1. With count 0, a string on the shared
  // empty buffer still gets a buffer of its own, unlike in the one-argument Set.
  if (GetRefCount() >= 2 || IsNullRep() || GetCapacity() < count + 1) {
    // The new buffer is filled before the old one is dropped, so the text
    // may lie inside the old buffer.
    char* pNew = AllocText(count + 1);
    if (count) std::memcpy(pNew, pText, count);
    pNew[count] = 0;
    Field(pNew, kLengthOffset) = (uint16_t)count;
    char* pOld = m_pText;
    m_pText = pNew;
    ReleaseText(pOld);
    return;
  }
  // The source may be part of this very text, as when Right is given the string itself, so the
  // ranges can overlap.
  if (count) std::memmove(m_pText, pText, count);
  m_pText[count] = 0;
  Field(m_pText, kLengthOffset) = (uint16_t)count;
}

void XString::Extend(const char* pBytes, uint32_t count) {
  if (count == 0) return;
  uint32_t length = GetLength();
  // Written as a subtraction so that a huge count cannot wrap the sum and pass.
  ZYM_ASSERT(count <= kMaxLength - length);
  uint32_t newLength = length + count;
  // Growth is exact, with no spare room: repeated appends allocate each time unless the capacity
  // was reserved beforehand, as Replace does.
  if (GetRefCount() >= 2 || IsNullRep() || GetCapacity() < newLength + 1) {
    char* pNew = AllocText(newLength + 1);
    std::memcpy(pNew, m_pText, length);
    std::memcpy(pNew + length, pBytes, count);
    pNew[newLength] = 0;
    Field(pNew, kLengthOffset) = (uint16_t)newLength;
    char* pOld = m_pText;
    m_pText = pNew;
    // pBytes may point into the old buffer, as in s += s, so that buffer has to outlive both
    // copies.
    ReleaseText(pOld);
    return;
  }
  std::memmove(m_pText + length, pBytes, count);
  m_pText[newLength] = 0;
  Field(m_pText, kLengthOffset) = (uint16_t)newLength;
}

XString& XString::operator+=(const char* pText) {
  if (pText) {
    size_t count = std::strlen(pText);
    ZYM_ASSERT(count <= kMaxLength);
    Extend(pText, (uint32_t)count);
  }
  return *this;
}

XString& XString::operator+=(const XString& text) {
  Extend(text.m_pText, text.GetLength());
  return *this;
}

XString& XString::operator+=(char c) {
  if (c) Extend(&c, 1);
  return *this;
}

XString& XString::operator+=(unsigned short unicodeChar) {
  // Character 0 would put a NUL inside the text; like the NUL byte it adds
  // nothing.
  if (unicodeChar) {
    // Three bytes are the most a 16-bit character takes; the fourth is for the NUL that
    // UnicodeToUTF8 appends.
    char bytes[4];
    uint32_t count = 0;
    UnicodeToUTF8(unicodeChar, &count, bytes);
    Extend(bytes, count);
  }
  return *this;
}

// Keeps the first count bytes. The buffer is made private at the full old length, because
// MakePrivate copies the whole text before it is cut here.
void XString::Chop(uint32_t count) {
  uint32_t length = GetLength();
  ZYM_ASSERT(count <= length);
  MakePrivate(length + 1);
  m_pText[count] = 0;
  Field(m_pText, kLengthOffset) = (uint16_t)count;
}

void XString::ToUpper() {
  uint32_t length = GetLength();
  MakePrivate(length + 1);
  // Works byte by byte under the C locale. The cast to unsigned char is needed because toupper is
  // undefined for negative values other than EOF.
  for (uint32_t i = 0; i < length; ++i) m_pText[i] = (char)std::toupper((unsigned char)m_pText[i]);
}

void XString::ToLower() {
  uint32_t length = GetLength();
  MakePrivate(length + 1);
  for (uint32_t i = 0; i < length; ++i) m_pText[i] = (char)std::tolower((unsigned char)m_pText[i]);
}

void XString::SetAt(uint32_t index, char c) {
  ZYM_ASSERT(index < GetLength());
  MakePrivate(GetCapacity());
  m_pText[index] = c;
}

uint32_t XString::Replace(const char* pFrom, const char* pTo) {
  // An empty search text matches everywhere without consuming anything.
  if (!pFrom || !*pFrom) return 0;
  // Searching before anything is built means that a call without a match allocates nothing and
  // leaves the buffer shared.
  const char* pFound = std::strstr(m_pText, pFrom);
  if (!pFound) return 0;
  if (!pTo) pTo = "";
  size_t fromLength = std::strlen(pFrom);
  size_t toLength = std::strlen(pTo);
  ZYM_ASSERT(toLength <= kMaxLength);
  // The result's length first, so that it is built in one buffer (one
  // allocation per piece would copy the text over and over); a result
  // longer than a string may be stops here as Extend would.
  uint64_t resultLength = GetLength();
  // Matches do not overlap, as each search starts after the previous match. Replacing "aa" by "b"
  // in "aaa" finds one match, so the length is 3 - 2 + 1 = 2 and the result is "ba".
  for (const char* p = pFound; p; p = std::strstr(p + fromLength, pFrom))
    resultLength = resultLength - fromLength + toLength;
  ZYM_ASSERT(resultLength <= kMaxLength);
  // Built left to right into a separate string: replaced text is never
  // searched again, and pTo may lie inside this string.
  XString result;
  // Reserves the whole result with its NUL, so the Extend calls below append in place. An empty
  // result stays on the shared empty buffer.
  if (resultLength > 0) result.MakePrivate((uint32_t)resultLength + 1);
  uint32_t replaced = 0;
  const char* pRest = m_pText;
  while (pFound) {
    result.Extend(pRest, (uint32_t)(pFound - pRest));
    result.Extend(pTo, (uint32_t)toLength);
    ++replaced;
    pRest = pFound + fromLength;
    pFound = std::strstr(pRest, pFrom);
  }
  result += pRest;
  *this = result;
  return replaced;
}

void XString::PrintF(const char* pFormat, ...) {
  // Formatting goes to a local buffer first, so an argument may point into this string. Text
  // beyond 1023 bytes is cut.
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  std::vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  Set(text);
}

void XString::Left(const XString& source, uint32_t count) {
  uint32_t length = source.GetLength();
  Set(source.m_pText, count < length ? count : length);
}

void XString::Right(const XString& source, uint32_t count) {
  uint32_t length = source.GetLength();
  if (count > length) count = length;
  // Copies the last count bytes: 3 of "hello" start at offset 5 - 3 = 2 and give "llo". These are
  // bytes, so a UTF-8 character may be split; RightUTF8 avoids that.
  Set(source.m_pText + (length - count), count);
}

void XString::LeftUTF8(const XString& source, uint32_t count) {
  uint32_t characters = source.GetUTF8Length();
  // GetNumberOfBytesInUTF8 asserts that the text has count characters, so the count is limited
  // first.
  if (count > characters) count = characters;
  Set(source.m_pText, source.GetNumberOfBytesInUTF8(count));
}

void XString::RightUTF8(const XString& source, uint32_t count) {
  uint32_t length = source.GetLength();
  uint32_t characters = source.GetUTF8Length();
  if (count > characters) count = characters;
  uint32_t start = length;
  uint32_t passed = 0;
  // Walks back from the end and counts a character on reaching its first byte, so start never
  // stops inside one. In "aéb" (4 bytes), two characters lead to offset 1.
  while (passed < count && start > 0) {
    --start;
    if (!IsContinuationByte(source.m_pText[start])) ++passed;
  }
  Set(source.m_pText + start, length - start);
}

void XString::MidUTF8(const XString& source, uint32_t start, uint32_t count) {
  uint32_t characters = source.GetUTF8Length();
  // Takes everything from start on, then shortens that in place. For "aéb" with start 1 and count
  // 1, the tail is "éb" and the result "é". A start at or past the end gives an empty string.
  RightUTF8(source, start < characters ? characters - start : 0);
  LeftUTF8(*this, count);
}

uint32_t XString::GetUTF8Length() const {
  uint32_t length = GetLength();
  uint32_t characters = 0;
  for (uint32_t i = 0; i < length; ++i)
    if (!IsContinuationByte(m_pText[i])) ++characters;
  return characters;
}

// Gives the byte offset at which character number count begins, counted from 0, or the whole
// length when count takes in all characters. In "aéb", 2 characters are 3 bytes and 3 are 4.
uint32_t XString::GetNumberOfBytesInUTF8(uint32_t count) const {
  if (count == 0) return 0;
  uint32_t length = GetLength();
  uint32_t seen = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (IsContinuationByte(m_pText[i])) continue;
    if (seen == count) return i;
    ++seen;
  }
  ZYM_ASSERT(seen == count);
  return length;
}

// Decodes one character of up to three bytes, the most a 16-bit result needs. Length 0 marks a
// failure, including a stray continuation byte or the start of a four-byte sequence; the returned
// 0 alone does not, since a NUL decodes to 0 with length 1. Bytes C3 A9 give (3 << 6) | 0x29 =
// 0xE9.
uint16_t XString::UTF8ToUnicodeCharacter(const char* pText, uint32_t* pLength) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  uint32_t length = 0;
  uint16_t c = 0;
  if (p[0] < 0x80) {
    c = p[0];
    length = 1;
  } else if ((p[0] & 0xE0) == 0xC0) {
    // Continuation bytes are taken as they are, but a sequence cut short by
    // the end of the text is invalid: the decoder never reads past the NUL.
    if (p[1] != 0) {
      c = (uint16_t)(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
      length = 2;
    }
  } else if ((p[0] & 0xF0) == 0xE0) {
    // The test of p[1] comes first, so p[2] is not read when the text ends at p[1].
    if (p[1] != 0 && p[2] != 0) {
      c = (uint16_t)(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      length = 3;
    }
  }
  if (length == 0) {
    g_Global_LogContext.Error() << "Invalid character found converting from UTF8 to unicode\n"
                                << "Text to be converted was: " << pText << "\r\n";
  }
  if (pLength) *pLength = length;
  return c;
}

uint16_t* XString::UTF8ToUnicode(const char* pText, uint16_t* pBuffer) {
  if (!pText) pText = "";
  bool ownBuffer = pBuffer == nullptr;
  if (ownBuffer) {
    size_t bytes = std::strlen(pText);
    // Each character uses at least one byte, so one unit per byte plus the terminator is enough.
    // The caller has to free this buffer; a buffer passed in needs the same room in the worst
    // case.
    pBuffer = static_cast<uint16_t*>(zyMemAlloc(2 * (bytes + 1), nullptr));
    if (!pBuffer) return nullptr;
  }
  uint32_t in = 0;
  uint32_t out = 0;
  while (pText[in] != 0) {
    uint32_t length = 0;
    uint16_t c = UTF8ToUnicodeCharacter(pText + in, &length);
    if (length == 0) {
      g_Global_LogContext.Error() << "Invalid character found converting from UTF8 to unicode"
                                  << "\r\n"
                                  << "String was: " << pText << "\r\n"
                                  << "Invalid character was " << (unsigned int)(unsigned char)pText[in] << " at index "
                                  << in << "\r\n";
      // Only a buffer allocated here is freed. One passed in by the caller is left partly filled
      // and without a terminator.
      if (ownBuffer) zyMemFree(pBuffer);
      return nullptr;
    }
    pBuffer[out++] = c;
    in += length;
  }
  pBuffer[out] = 0;
  return pBuffer;
}

char* XString::UnicodeToUTF8(uint16_t c, uint32_t* pLength, char* pBuffer) {
  // Calls without a buffer share this one, so each such call overwrites the previous result. A
  // caller's buffer needs 4 bytes.
  static char s_buffer[4];
  if (!pBuffer) pBuffer = s_buffer;
  uint32_t length;
  if (c <= 0x7F) {
    pBuffer[0] = (char)c;
    length = 1;
  } else if (c <= 0x7FF) {
    // The upper five bits go into the first byte and the lower six into the second: 0xE9 becomes
    // C3 A9.
    pBuffer[0] = (char)(0xC0 | (c >> 6));
    pBuffer[1] = (char)(0x80 | (c & 0x3F));
    length = 2;
  } else {
    pBuffer[0] = (char)(0xE0 | (c >> 12));
    pBuffer[1] = (char)(0x80 | ((c >> 6) & 0x3F));
    pBuffer[2] = (char)(0x80 | (c & 0x3F));
    length = 3;
  }
  pBuffer[length] = 0;
  if (pLength) *pLength = length;
  return pBuffer;
}

// Returns a pointer into this string's own text, good only until the text changes or is released.
// Character 0 is not found, since the loop ends at the NUL.
const char* XString::FindUTF8(uint16_t c) const {
  const char* p = m_pText;
  while (*p) {
    uint32_t length = 0;
    uint16_t decoded = UTF8ToUnicodeCharacter(p, &length);
    if (length == 0) {
      // An invalid byte (already reported) is stepped over.
      ++p;
      continue;
    }
    if (decoded == c) return p;
    p += length;
  }
  return nullptr;
}

// Returns a character index, not a byte offset. The index starts at the character count and drops
// by one at each first byte met on the way back: in "aéa" the last 'a' is at byte 3 and gives
// index 2. An invalid first byte still counts, in step with GetUTF8Length.
int32_t XString::FindLastUTF8(uint16_t c) const {
  uint32_t position = GetLength();
  int32_t index = (int32_t)GetUTF8Length();
  while (position > 0) {
    --position;
    if (IsContinuationByte(m_pText[position])) continue;
    --index;
    uint32_t length = 0;
    uint16_t decoded = UTF8ToUnicodeCharacter(m_pText + position, &length);
    if (length != 0 && decoded == c) return index;
  }
  return -1;
}

bool XString::operator==(const XString& o) const {
  // Strings that share a buffer are equal without a look at the text.
  if (m_pText == o.m_pText) return true;
  uint32_t length = GetLength();
  return length == o.GetLength() && std::memcmp(m_pText, o.m_pText, length) == 0;
}

bool XString::operator==(const char* p) const {
  // A null pointer equals an empty string, in line with Set, which turns null into empty text.
  if (!p) return IsEmpty();
  return std::strcmp(m_pText, p) == 0;
}

XString operator+(const XString& left, const char* pRight) {
  XString result(left);
  result += pRight;
  return result;
}

XString operator+(const XString& left, const XString& right) {
  XString result(left);
  result += right;
  return result;
}
