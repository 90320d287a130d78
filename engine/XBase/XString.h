// The engine's text string: one pointer to a shared, reference-counted
// buffer, copied on write. All empty strings share one static buffer. The
// operations whose names end in UTF8 treat the bytes as UTF-8.
#pragma once

#include "XBase/ZymBase.h"

class XString {
 public:
  // The buffer record: count, length, capacity (bytes including the NUL),
  // then the text and its NUL. The string points at the text. A buffer for
  // n bytes of text is one allocation of n + 7 bytes; the fields are reached
  // through their offsets from the text, never through m_text beyond its
  // first byte.
  struct XStringRep {
    uint16_t m_nRefCount;
    uint16_t m_nLength;
    uint16_t m_nCapacity;
    char m_text[1];
  };

  // The shared empty buffer: count 1 (its own), length 0, capacity 1.
  static XStringRep c_NullRep;
  static XString Null;
  // Most bytes of text a string can hold.
  static constexpr uint32_t kMaxLength = 65534;
  // Most strings that can share one buffer.
  static constexpr uint32_t kMaxRefCount = 0xFFFE;

  // Copies, assignments and destruction are inline: strings are copied and
  // dropped by the ten thousand when archives load and unload.
  XString() : m_pText(NullText()) {
    AddRefText(m_pText);
    AddInstance();
  }
  XString(const char* pText);
  XString(const char* pText, uint32_t count);
  explicit XString(int value);
  XString(const XString& other) : m_pText(other.m_pText) {
    AddRefText(m_pText);
    AddInstance();
  }
  ~XString() {
    RemoveInstance();
    ReleaseText(m_pText);
  }

  XString& operator=(const XString& other) {
    char* pNew = other.m_pText;
    AddRefText(pNew);
    char* pOld = m_pText;
    m_pText = pNew;
    ReleaseText(pOld);
    return *this;
  }
  XString& operator=(const char* pText);
  void Set(const char* pText);
  void Set(const char* pText, uint32_t count);

  XString& operator+=(const char* pText);
  XString& operator+=(const XString& text);
  XString& operator+=(char c);
  XString& operator+=(unsigned short unicodeChar);
  void Extend(const char* pBytes, uint32_t count);

  void Chop(uint32_t count);
  void ToUpper();
  void ToLower();
  void SetAt(uint32_t index, char c);
  uint32_t Replace(const char* pFrom, const char* pTo);
  void PrintF(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

  void Left(const XString& source, uint32_t count);
  void Right(const XString& source, uint32_t count);
  void LeftUTF8(const XString& source, uint32_t count);
  void RightUTF8(const XString& source, uint32_t count);
  void MidUTF8(const XString& source, uint32_t start, uint32_t count);

  uint32_t GetUTF8Length() const;
  uint32_t GetNumberOfBytesInUTF8(uint32_t count) const;
  static uint16_t UTF8ToUnicodeCharacter(const char* pText, uint32_t* pLength);
  static uint16_t* UTF8ToUnicode(const char* pText, uint16_t* pBuffer);
  static char* UnicodeToUTF8(uint16_t c, uint32_t* pLength, char* pBuffer);
  const char* FindUTF8(uint16_t c) const;
  int32_t FindLastUTF8(uint16_t c) const;

  const char* c_str() const { return m_pText; }
  operator const char*() const { return m_pText; }
  uint32_t GetLength() const { return Field(m_pText, offsetof(XStringRep, m_nLength)); }
  uint32_t GetCapacity() const { return Field(m_pText, offsetof(XStringRep, m_nCapacity)); }
  uint32_t GetRefCount() const { return Field(m_pText, offsetof(XStringRep, m_nRefCount)); }
  bool IsEmpty() const { return GetLength() == 0; }
  // Whether this string refers to the shared empty buffer.
  bool IsNullRep() const { return m_pText == NullText(); }
  char operator[](uint32_t index) const { return m_pText[index]; }

  bool operator==(const XString& o) const;
  bool operator==(const char* p) const;
  bool operator!=(const XString& o) const { return !(*this == o); }
  bool operator!=(const char* p) const { return !(*this == p); }

  static void AddInstance() {}
  static void RemoveInstance() {}
  static void LogInstanceResults() {}

 private:
  struct NullTag {};
  // The reference of XString::Null, counted in c_NullRep's initial count.
  constexpr explicit XString(NullTag) : m_pText(c_NullRep.m_text) {}
  // A header field of the buffer whose text starts at pText. The header
  // lies before the text in the same buffer; its address is worked out as a
  // number, so that a compiler's bounds check of the text alone (which it
  // may take to be a character array of its own) does not apply to it.
  static uint16_t& Field(char* pText, size_t offset) {
    return *reinterpret_cast<uint16_t*>(reinterpret_cast<uintptr_t>(pText) - offsetof(XStringRep, m_text) + offset);
  }
  static char* NullText() { return c_NullRep.m_text; }
  // A new unshared buffer (count 1) for count bytes of text, capacity
  // count + 1; the length is set, the text is left for the caller.
  static char* AllocText(uint32_t count);
  static void AddRefText(char* pText) {
    if (pText == NullText()) return;
    uint16_t& count = Field(pText, offsetof(XStringRep, m_nRefCount));
    ZYM_ASSERT(count < kMaxRefCount);
    ++count;
  }
  static void ReleaseText(char* pText) {
    if (pText == NullText()) return;
    uint16_t& count = Field(pText, offsetof(XStringRep, m_nRefCount));
    ZYM_ASSERT(count != 0);
    if (--count == 0) FreeText(pText);
  }
  // Frees a buffer whose count has dropped to 0.
  static void FreeText(char* pText);
  // Gives the string a buffer of its own holding its text, with the given
  // capacity, when its buffer is shared.
  void MakePrivate(uint32_t capacity);

  char* m_pText;
};

XString operator+(const XString& left, const char* pRight);
XString operator+(const XString& left, const XString& right);
