// Strings: the shared counted buffer and its layout, copy on write, the
// size and count limits, Replace, PrintF, the part operations and the UTF-8
// conversions (checked against the C library's iconv and an encoder written
// here from the UTF-8 bit layout), and the string module's registration.
#include <algorithm>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>
#include <vector>

#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XString.h"
#include "XBase/XTempString.h"
#include "XBase/ZymLogging.h"
#include "XBase/ZymMemory.h"

namespace {

// Three 16-bit fields in the order they lie in memory. ReadHeader fills them one by one from fixed
// offsets, so padding in this struct would not matter.
struct Header {
  uint16_t count;
  uint16_t length;
  uint16_t capacity;
};

// The six header bytes in front of the text, read as raw memory.
Header ReadHeader(const XString& s) {
  Header h;
  // The text pointer is the only way in, so the record is found by stepping back six bytes: count
  // at 0, length at 2, capacity at 4. memcpy reads them without relying on alignment or on the
  // type of the real record.
  const char* p = s.c_str() - 6;
  std::memcpy(&h.count, p, 2);
  std::memcpy(&h.length, p + 2, 2);
  std::memcpy(&h.capacity, p + 4, 2);
  return h;
}

// UTF-8 of one code point below 0x10000, from the bit layout of the
// Unicode standard (Table 3-6), written with arithmetic rather than masks.
std::string ReferenceEncode(uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += (char)cp;
  } else if (cp < 0x800) {
    // For example 0xE9 is 233: 233 / 64 is 3 and 233 % 64 is 41, which gives the bytes C3 A9.
    out += (char)(0xC0 + cp / 64);
    out += (char)(0x80 + cp % 64);
  } else {
    // For example 0x20AC is 8364: 8364 / 4096 is 2, 130 % 64 is 2 and 8364 % 64 is 44, which gives
    // E2 82 AC.
    out += (char)(0xE0 + cp / 4096);
    out += (char)(0x80 + (cp / 64) % 64);
    out += (char)(0x80 + cp % 64);
  }
  return out;
}

// The reverse of ReferenceEncode for well-formed input; returns the number
// of bytes used.
uint32_t ReferenceDecode(const unsigned char* p, uint32_t* pCodePoint) {
  // The lead byte alone decides how many bytes are read, and nothing checks the ones after it. The
  // bytes E2 82 AC give 2 * 4096 + 2 * 64 + 44 = 8364, or 0x20AC.
  if (p[0] < 0x80) {
    *pCodePoint = p[0];
    return 1;
  }
  if (p[0] < 0xE0) {
    *pCodePoint = (p[0] - 0xC0) * 64u + (p[1] - 0x80u);
    return 2;
  }
  *pCodePoint = (p[0] - 0xE0) * 4096u + (p[1] - 0x80u) * 64u + (p[2] - 0x80u);
  return 3;
}

// Surrogates are halves of UTF-16 pairs and no characters by themselves, so iconv would refuse a
// lone one. Both sweeps over the 16-bit range skip them.
bool IsSurrogate(uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// UTF-16LE to UTF-8 through the C library.
std::string IconvUtf16ToUtf8(const std::vector<uint16_t>& units) {
  iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
  EXPECT_NE(cd, (iconv_t)-1);
  std::vector<char> in(units.size() * 2);
  for (size_t i = 0; i < units.size(); ++i) {
    // The low byte goes first because the converter was opened for UTF-16LE. Splitting with a mask
    // and a shift gives that order on a host of either byte order.
    in[2 * i] = (char)(units[i] & 0xFF);
    in[2 * i + 1] = (char)(units[i] >> 8);
  }
  // A single 16-bit unit becomes at most three UTF-8 bytes, so iconv cannot run out of room here.
  std::string out(units.size() * 3 + 16, '\0');
  char* pIn = in.data();
  size_t inLeft = in.size();
  char* pOut = out.data();
  size_t outLeft = out.size();
  // iconv moves both pointers and lowers both counters as it goes. Input left over would mean an
  // incomplete conversion, and outLeft tells how much of the output was not used.
  size_t r = iconv(cd, &pIn, &inLeft, &pOut, &outLeft);
  EXPECT_NE(r, (size_t)-1);
  EXPECT_EQ(inLeft, 0u);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// A heap copy of exactly the text and its NUL, so that reading past the
// NUL is caught by the address checker.
struct ExactText {
  // The array belongs to this object and is freed by its destructor, so an instance must not be
  // copied.
  explicit ExactText(const char* p) : m_p(new char[std::strlen(p) + 1]) { std::strcpy(m_p, p); }
  ~ExactText() { delete[] m_p; }
  char* m_p;
};

}  // namespace

TEST(XString, BufferRecordLayout) {
  XString s("hello");
  Header h = ReadHeader(s);
  EXPECT_EQ(h.count, 1);
  EXPECT_EQ(h.length, 5);
  // Capacity counts the terminating NUL as well: five characters and one NUL make 6.
  EXPECT_EQ(h.capacity, 6);
  EXPECT_EQ(s.c_str()[5], '\0');
  EXPECT_STREQ(s.c_str(), "hello");

  // Copying a string only raises the count in the shared record; both objects then point to the
  // same text.
  XString t(s);
  EXPECT_EQ(ReadHeader(s).count, 2);
  EXPECT_EQ(s.c_str(), t.c_str());
  EXPECT_EQ(s.GetRefCount(), 2u);

  // The shared empty buffer has the same layout.
  XString e;
  Header he = ReadHeader(e);
  EXPECT_EQ(he.length, 0);
  EXPECT_EQ(he.capacity, 1);
  // The count is compared with GetRefCount and not with a number, since this test does not set up
  // the empty buffer itself.
  EXPECT_EQ(he.count, e.GetRefCount());
  EXPECT_EQ(e.c_str(), XString::c_NullRep.m_text);
}

TEST(XString, EmptyStringsShareTheEmptyBuffer) {
  // Taken before any of the strings below exist, so the comparison at the end shows that seven
  // more users did not change the count.
  uint32_t before = XString::Null.GetRefCount();
  const char kLeadingNul[] = "\0abc";
  XString a;
  XString b("");
  XString c(static_cast<const char*>(nullptr));
  // A length of 4 is passed, but the text ends at its first character, so the result is empty. A
  // null pointer gives an empty string too, even with the length 12 given next.
  XString d(kLeadingNul, 4);
  XString e(static_cast<const char*>(nullptr), 12);
  // f and g first own a buffer of their own, then have to give it up and return to the shared one.
  XString f("x");
  f = "";
  XString g("y");
  g.Set(nullptr);
  for (const XString* p : {&a, &b, &c, &d, &e, &f, &g}) {
    EXPECT_TRUE(p->IsNullRep());
    EXPECT_EQ(p->c_str(), XString::Null.c_str());
    EXPECT_EQ(p->GetLength(), 0u);
  }
  EXPECT_TRUE(XString::Null.IsNullRep());
  // The shared empty buffer is not counted.
  EXPECT_EQ(XString::Null.GetRefCount(), before);
}

TEST(XString, Construction) {
  // The length cuts the text: three characters are taken although more follow, and the buffer has
  // room for those and the NUL.
  XString a("abcdef", 3);
  EXPECT_STREQ(a, "abc");
  EXPECT_EQ(a.GetLength(), 3u);
  EXPECT_EQ(a.GetCapacity(), 4u);

  struct {
    int value;
    const char* text;
  } const numbers[] = {{0, "0"}, {42, "42"}, {-7, "-7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  // INT_MIN is the hard case: its magnitude does not fit in an int, so a conversion that simply
  // negated the value would overflow. Its text is also the longest, 11 characters.
  for (const auto& n : numbers) {
    XString s(n.value);
    EXPECT_STREQ(s, n.text);
    EXPECT_EQ(s.GetLength(), std::strlen(n.text));
  }
}

TEST(XString, AssignmentSharesAndSelfAssignmentIsSafe) {
  XString a("text");
  XString b;
  b = a;
  EXPECT_EQ(a.c_str(), b.c_str());
  EXPECT_EQ(a.GetRefCount(), 2u);
  // Assigning a string to itself through a reference must leave the count at 2, neither taking a
  // reference nor losing one.
  const XString& alias = b;
  b = alias;
  EXPECT_EQ(a.GetRefCount(), 2u);
  EXPECT_STREQ(b, "text");
  // With a single owner the order inside the assignment matters: releasing the old buffer before
  // taking the new reference would drop the count to zero and free the very text being assigned.
  XString c("only");
  const XString& aliasC = c;
  c = aliasC;
  EXPECT_EQ(c.GetRefCount(), 1u);
  EXPECT_STREQ(c, "only");
  // Assigning new text detaches b from the shared buffer, so a is the only owner again and keeps
  // its text.
  b = "other";
  EXPECT_EQ(a.GetRefCount(), 1u);
  EXPECT_STREQ(a, "text");
}

// Each modifying operation applied to a copy leaves the original as it was.
TEST(XString, ModifyingACopyLeavesTheOriginal) {
  // The operations are lambdas without captures, which convert to plain function pointers. Several
  // of them pass the string as its own source, so they also cover reading from the buffer being
  // replaced.
  struct Case {
    const char* name;
    void (*op)(XString&);
    const char* expected;
  } const cases[] = {
      {"Set", [](XString& s) { s.Set("zz", 2); }, "zz"},
      {"operator=", [](XString& s) { s = "q"; }, "q"},
      {"operator+=", [](XString& s) { s += "!"; }, "Hello!"},
      {"Extend", [](XString& s) { s.Extend("xy", 1); }, "Hellox"},
      {"Chop", [](XString& s) { s.Chop(2); }, "He"},
      {"ToUpper", [](XString& s) { s.ToUpper(); }, "HELLO"},
      {"ToLower", [](XString& s) { s.ToLower(); }, "hello"},
      {"SetAt", [](XString& s) { s.SetAt(0, 'J'); }, "Jello"},
      {"Replace", [](XString& s) { s.Replace("l", "L"); }, "HeLLo"},
      {"PrintF", [](XString& s) { s.PrintF("%d", 5); }, "5"},
      {"Left", [](XString& s) { s.Left(s, 2); }, "He"},
      {"Right", [](XString& s) { s.Right(s, 2); }, "lo"},
      {"LeftUTF8", [](XString& s) { s.LeftUTF8(s, 3); }, "Hel"},
      {"RightUTF8", [](XString& s) { s.RightUTF8(s, 3); }, "llo"},
      {"MidUTF8", [](XString& s) { s.MidUTF8(s, 1, 3); }, "ell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both strings share one buffer until the operation runs. Afterwards the original must be its
    // sole owner, which shows that the copy released its reference as well as moving to another
    // buffer.
    XString original("Hello");
    XString copy(original);
    c.op(copy);
    EXPECT_STREQ(copy, c.expected);
    EXPECT_STREQ(original, "Hello");
    EXPECT_EQ(original.GetLength(), 5u);
    EXPECT_EQ(original.GetRefCount(), 1u);
    EXPECT_NE(original.c_str(), copy.c_str());
  }
}

TEST(XString, SetReusesAPrivateBufferThatIsLargeEnough) {
  XString s("abcdef");
  const char* p = s.c_str();
  s.Set("xyz", 3);
  EXPECT_EQ(s.c_str(), p);
  // Capacity stays at the 7 bytes of "abcdef" and its NUL, although only three characters are in
  // use now.
  EXPECT_EQ(s.GetCapacity(), 7u);
  EXPECT_STREQ(s, "xyz");
  // Too small: a new buffer of exactly the new length.
  s.Set("0123456789", 10);
  EXPECT_EQ(s.GetCapacity(), 11u);
  // Shared: a new buffer of exactly the new length, even if it would fit.
  XString big("0123456789");
  // The second owner is what forbids reuse: writing "ab" in place would change other as well. The
  // new buffer holds two characters and the NUL, hence 3.
  XString other(big);
  big.Set("ab", 2);
  EXPECT_EQ(big.GetCapacity(), 3u);
  EXPECT_EQ(big.GetRefCount(), 1u);
  EXPECT_STREQ(other, "0123456789");
}

TEST(XString, AppendAllocatesExactlyWhatItNeeds) {
  XString s("ab");
  // Growth leaves no slack: four characters and the NUL give 5, then one more character gives 6.
  s += "cd";
  EXPECT_EQ(s.GetCapacity(), 5u);
  s += 'e';
  EXPECT_EQ(s.GetCapacity(), 6u);
  EXPECT_STREQ(s, "abcde");
  // Room left after a Chop is used in place.
  s.Chop(1);
  const char* p = s.c_str();
  // After the Chop one character is left in a buffer of 6 bytes. Two more and the NUL need 4, so
  // the pointer must not change.
  s += "XY";
  EXPECT_EQ(s.c_str(), p);
  EXPECT_EQ(s.GetCapacity(), 6u);
  EXPECT_STREQ(s, "aXY");
  // Appending to an empty string leaves the empty buffer.
  XString e;
  e += "z";
  EXPECT_FALSE(e.IsNullRep());
  EXPECT_STREQ(e, "z");
  // An append that wrote into the shared empty buffer would put a "z" into every empty string;
  // this checks that it is still empty.
  EXPECT_TRUE(XString::Null == "");

  XString joined = XString("left") + "-" + XString("right");
  EXPECT_STREQ(joined, "left-right");
}

TEST(XString, AppendingOwnTextWorks) {
  XString s("abc");
  // The source is the string's own buffer. The result needs 7 bytes and the old buffer has 4, so a
  // new one is made, and the old one must stay readable until its text has been copied twice.
  s += s;
  EXPECT_STREQ(s, "abcabc");
  // This leaves "ab" in a buffer of 7 bytes. The next append overwrites the NUL that ends its own
  // source, so the source length has to be fixed before copying starts.
  s.Chop(2);
  s += s.c_str();  // in place: the room is there
  EXPECT_STREQ(s, "abab");
  // The source starts inside the text: two characters from index 1 of "abab" are "ba". The six
  // characters and the NUL just fill the 7 bytes.
  s.Extend(s.c_str() + 1, 2);
  EXPECT_STREQ(s, "ababba");
}

TEST(XString, AppendingNulAddsNothing) {
  XString s("abc");
  XString shared(s);
  // Appending nothing must not even separate the two strings, so the buffer is still the shared
  // one afterwards.
  s += '\0';
  EXPECT_EQ(s.c_str(), shared.c_str());
  EXPECT_EQ(s.GetLength(), 3u);
  // The unsigned short overload takes a character code and encodes it, and has to treat zero the
  // same way as the char overload does.
  s += (unsigned short)0;
  EXPECT_EQ(s.GetLength(), 3u);
  XString e;
  e += '\0';
  EXPECT_TRUE(e.IsNullRep());
}

TEST(XString, AppendUnicodeCharacter) {
  XString s("a");
  // The codes take 1, 2 and 3 bytes in UTF-8. Together with the first "a" that makes 7 bytes but
  // only 4 characters, which is what GetUTF8Length counts.
  s += (unsigned short)0x41;
  s += (unsigned short)0xE9;
  s += (unsigned short)0x20AC;
  EXPECT_STREQ(s, "aA\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(s.GetUTF8Length(), 4u);
}

TEST(XString, InPlaceChangesCopySharedBuffers) {
  XString s("abcdef");
  s.Chop(2);  // private: capacity stays 7
  EXPECT_EQ(s.GetCapacity(), 7u);
  XString t(s);
  t.SetAt(1, 'X');  // SetAt keeps the old capacity
  EXPECT_EQ(t.GetCapacity(), 7u);
  EXPECT_STREQ(t, "aX");
  XString u(s);
  u.ToUpper();  // the others use length + 1
  EXPECT_EQ(u.GetCapacity(), 3u);
  EXPECT_STREQ(u, "AB");
  // The copy made by Chop is sized by the old length, 2 + 1 = 3, and not by the one character that
  // remains.
  XString v(s);
  v.Chop(1);
  EXPECT_EQ(v.GetCapacity(), 3u);
  EXPECT_STREQ(v, "a");
  EXPECT_STREQ(s, "ab");

  // Case changes touch ASCII letters only. The two bytes of Ä pass through unchanged in both
  // directions, so the text stays valid UTF-8.
  XString w("MiXeD 123 ÄZ");
  w.ToLower();
  EXPECT_STREQ(w, "mixed 123 Äz");
  w.ToUpper();
  EXPECT_STREQ(w, "MIXED 123 ÄZ");
}

TEST(XString, ChopZeroGivesAPrivateEmptyBuffer) {
  XString s("text");
  XString other(s);
  // Chop never switches to the shared empty buffer, not even at length zero. Code that tests
  // IsNullRep therefore cannot use it as a test for emptiness; GetLength is the one to ask.
  s.Chop(0);
  EXPECT_STREQ(s, "");
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_FALSE(s.IsNullRep());
  EXPECT_EQ(s.GetRefCount(), 1u);
  EXPECT_STREQ(other, "text");
  XString e;
  e.Chop(0);
  EXPECT_FALSE(e.IsNullRep());
  EXPECT_EQ(e.GetLength(), 0u);
}

TEST(XString, Replace) {
  // Matches are taken from left to right without overlapping, and inserted text is not searched
  // again: "aaa" with "aa" to "b" finds one match and keeps the last "a", and "a" to "aa" ends
  // after three. An empty search text matches nothing.
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    uint32_t count;
    const char* result;
  } const cases[] = {
      {"aaa", "a", "aa", 3, "aaaaaa"},
      {"abcabc", "bc", "xbcx", 2, "axbcxaxbcx"},
      {"the cat sat", "at", "og", 2, "the cog sog"},
      {"aaaa", "aa", "b", 2, "bb"},
      {"aaa", "aa", "b", 1, "ba"},
      {"xyx", "x", "", 2, "y"},
      {"xxx", "x", "", 3, ""},
      {"hello", "z", "y", 0, "hello"},
      {"hello", "hello", "bye", 1, "bye"},
      {"hello", "", "y", 0, "hello"},
      {"", "a", "b", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.from + " -> " + c.to);
    XString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count);
    EXPECT_STREQ(s, c.result);
    EXPECT_EQ(s.GetLength(), std::strlen(c.result));
  }
  // The replacement may be the string's own text.
  XString s("ab");
  // The replacement points into the buffer that is being replaced, so that buffer must live until
  // the new text is complete.
  EXPECT_EQ(s.Replace("b", s.c_str()), 1u);
  EXPECT_STREQ(s, "aab");
  // Many occurrences.
  XString many(std::string(30000, 'a').c_str());
  EXPECT_EQ(many.Replace("a", "bc"), 30000u);
  // The doubled text is still below the limit of 65,534 bytes, so this succeeds.
  EXPECT_EQ(many.GetLength(), 60000u);
}

TEST(XString, PrintFIsBoundedTo1023Bytes) {
  XString s;
  s.PrintF("%s-%d-%04x", "n", -3, 0xAB);
  EXPECT_STREQ(s, "n--3-00ab");
  std::string longText(2000, 'q');
  s.PrintF("%s", longText.c_str());
  // The 2000 characters are cut without an error, leaving 1023 and room for the NUL in 1024 bytes.
  EXPECT_EQ(s.GetLength(), 1023u);
  EXPECT_EQ(std::string(s.c_str()), longText.substr(0, 1023));
  s.PrintF("%s", "");
  // Unlike Chop(0), formatting to an empty text does return to the shared empty buffer.
  EXPECT_TRUE(s.IsNullRep());
}

TEST(XString, LeftAndRight) {
  XString src("abcdef");
  XString s;
  s.Left(src, 2);
  EXPECT_STREQ(s, "ab");
  // A count beyond the length is no error for Left and Right; it yields the whole string.
  s.Left(src, 99);
  EXPECT_STREQ(s, "abcdef");
  s.Right(src, 2);
  EXPECT_STREQ(s, "ef");
  s.Right(src, 99);
  EXPECT_STREQ(s, "abcdef");
  s.Left(src, 0);
  EXPECT_EQ(s.GetLength(), 0u);
  // Into itself, private and shared.
  XString self("abcdef");
  self.Left(self, 4);
  EXPECT_STREQ(self, "abcd");
  // The result lies inside the source: the last three characters of "abcd" must move one byte to
  // the front, over text that is still being read.
  self.Right(self, 3);
  EXPECT_STREQ(self, "bcd");
  XString shared("abcdef");
  // While keep holds a second reference, the operations below must build their result elsewhere
  // instead of cutting the buffer in place.
  XString keep(shared);
  shared.Left(shared, 3);
  EXPECT_STREQ(shared, "abc");
  EXPECT_STREQ(keep, "abcdef");
  shared = keep;
  shared.Right(shared, 3);
  EXPECT_STREQ(shared, "def");
  EXPECT_STREQ(keep, "abcdef");
}

TEST(XString, Utf8Parts) {
  // a, e-acute (2 bytes), euro (3 bytes), b, z-caron (2 bytes)
  const char* kText =
      "a\xC3\xA9\xE2\x82\xAC"
      "b\xC5\xBE";
  // The literals are split in front of "b" because it is a hexadecimal digit and would otherwise
  // be read as part of the escape before it.
  XString src(kText);
  EXPECT_EQ(src.GetLength(), 9u);
  EXPECT_EQ(src.GetUTF8Length(), 5u);
  // Running totals of the character sizes 1, 2, 3, 1 and 2. Asking for all five characters is
  // allowed and gives the full byte length.
  const uint32_t bytes[] = {0, 1, 3, 6, 7, 9};
  for (uint32_t n = 0; n <= 5; ++n) EXPECT_EQ(src.GetNumberOfBytesInUTF8(n), bytes[n]) << n;

  // L and R use only a, as a number of characters. For M, a is the index of the first character
  // and b the count: 4 and 9 start at the last character and take the one that is left, while a
  // start at or past the end gives an empty string.
  struct Case {
    const char* op;
    uint32_t a;
    uint32_t b;
    const char* result;
  } const cases[] = {
      {"L", 0, 0, ""},
      {"L", 2, 0, "a\xC3\xA9"},
      {"L", 3, 0, "a\xC3\xA9\xE2\x82\xAC"},
      {"L", 99, 0, kText},
      {"R", 1, 0, "\xC5\xBE"},
      {"R", 3, 0,
       "\xE2\x82\xAC"
       "b\xC5\xBE"},
      {"R", 99, 0, kText},
      {"R", 0, 0, ""},
      {"M", 1, 2, "\xC3\xA9\xE2\x82\xAC"},
      {"M", 0, 5, kText},
      {"M", 4, 9, "\xC5\xBE"},
      {"M", 5, 1, ""},
      {"M", 9, 1, ""},
      {"M", 2, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + std::to_string(c.a) + "," + std::to_string(c.b));
    for (int mode = 0; mode < 3; ++mode) {
      // 0: into another string; 1: into itself; 2: into itself while shared.
      XString s;
      XString copy;
      const XString* pSource = &src;
      if (mode > 0) {
        s = kText;
        pSource = &s;
        if (mode == 2) copy = s;
      }
      if (c.op[0] == 'L') s.LeftUTF8(*pSource, c.a);
      if (c.op[0] == 'R') s.RightUTF8(*pSource, c.a);
      if (c.op[0] == 'M') s.MidUTF8(*pSource, c.a, c.b);
      EXPECT_STREQ(s, c.result) << "mode " << mode;
      // The second owner must still see the full text after the operation has rewritten s.
      if (mode == 2) {
        EXPECT_STREQ(copy, kText);
      }
    }
  }
}

TEST(XString, FindUtf8) {
  XString s(
      "a\xC3\xA9x\xC3\xA9"
      "a");
  // FindUTF8 returns a pointer to the first match, so the offsets here are bytes: "x" is at 3
  // because the character before it takes two.
  EXPECT_EQ(s.FindUTF8(0xE9), s.c_str() + 1);
  EXPECT_EQ(s.FindUTF8('x'), s.c_str() + 3);
  EXPECT_EQ(s.FindUTF8('a'), s.c_str());
  EXPECT_EQ(s.FindUTF8(0x20AC), nullptr);
  // The terminating NUL does not count as part of the text, so looking for zero finds nothing.
  EXPECT_EQ(s.FindUTF8(0), nullptr);
  EXPECT_EQ(XString().FindUTF8('a'), nullptr);

  // FindLastUTF8 returns a character index and not a byte offset: the last "a" is character 4,
  // although it sits at byte 6.
  EXPECT_EQ(s.FindLastUTF8('a'), 4);
  EXPECT_EQ(s.FindLastUTF8(0xE9), 3);
  EXPECT_EQ(s.FindLastUTF8('x'), 2);
  EXPECT_EQ(s.FindLastUTF8('q'), -1);
  XString first(
      "\xE2\x82\xAC"
      "bc");
  // A match on the very first character gives 0, which callers must keep apart from the -1 for no
  // match.
  EXPECT_EQ(first.FindLastUTF8(0x20AC), 0);
  EXPECT_EQ(first.FindLastUTF8('d'), -1);
  EXPECT_EQ(XString().FindLastUTF8('a'), -1);
}

TEST(XString, Comparison) {
  XString a("abc");
  XString b("abc");
  XString c("abd");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  EXPECT_TRUE(a != c);
  EXPECT_TRUE(a == "abc");
  EXPECT_TRUE("abc" == a);
  EXPECT_TRUE(a != "ab");
  EXPECT_TRUE(a != "abcd");
  EXPECT_TRUE(XString() == XString(""));
  // A null pointer compares like an empty text, so it equals an empty string and no other.
  EXPECT_TRUE(XString() == static_cast<const char*>(nullptr));
  EXPECT_FALSE(a == static_cast<const char*>(nullptr));
  // A common beginning is not enough; the lengths have to agree too, whichever side is shorter.
  XString prefix("ab");
  EXPECT_FALSE(prefix == a);
}

// Every code point from 0 to 0xFFFF except the surrogates, both ways, one
// character at a time.
TEST(XStringUtf8, EveryCharacterAgreesWithReferenceCoder) {
  for (uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (IsSurrogate(cp)) continue;
    std::string expected = ReferenceEncode(cp);
    // Three bytes and a NUL are the most one character needs. The buffer starts with nonzero bytes
    // so that the check for the terminator cannot pass on a leftover zero.
    char buffer[4] = {1, 1, 1, 1};
    uint32_t length = 99;
    char* p = XString::UnicodeToUTF8((uint16_t)cp, &length, buffer);
    ASSERT_EQ(p, buffer);
    ASSERT_EQ(length, expected.size()) << std::hex << cp;
    ASSERT_EQ(std::memcmp(buffer, expected.data(), length), 0) << std::hex << cp;
    ASSERT_EQ(buffer[length], 0) << std::hex << cp;

    std::string text = expected + "Z";  // something after the character
    uint32_t decodedLength = 99;
    // For code point 0 the result is 0 with a length of 1. A failed conversion also returns 0 but
    // sets the length to 0, so only the length tells them apart.
    uint16_t decoded = XString::UTF8ToUnicodeCharacter(text.c_str(), &decodedLength);
    ASSERT_EQ(decoded, cp) << std::hex << cp;
    ASSERT_EQ(decodedLength, expected.size()) << std::hex << cp;

    uint32_t reference = 0;
    ASSERT_EQ(ReferenceDecode(reinterpret_cast<const unsigned char*>(p), &reference), length);
    ASSERT_EQ(reference, cp);
  }
}

// The same code points as whole texts: the reference coders agree with
// iconv, and UTF8ToUnicode and UnicodeToUTF8 agree with both.
TEST(XStringUtf8, WholeTextAgreesWithIconv) {
  std::vector<uint16_t> units;
  std::string reference;
  // Starts at 1 because a zero would end the text for the functions that take a C string.
  for (uint32_t cp = 1; cp <= 0xFFFF; ++cp) {
    if (IsSurrogate(cp)) continue;
    units.push_back((uint16_t)cp);
    reference += ReferenceEncode(cp);
  }
  std::string viaIconv = IconvUtf16ToUtf8(units);
  // The reference coder is checked against iconv first, so a later mismatch points to XString and
  // not to the helpers above.
  ASSERT_EQ(viaIconv, reference);

  std::string encoded;
  for (uint16_t u : units) {
    uint32_t length = 0;
    const char* p = XString::UnicodeToUTF8(u, &length, nullptr);
    // With a null buffer the result lies in one static buffer that the next call overwrites, so it
    // is copied at once.
    encoded.append(p, length);
  }
  EXPECT_EQ(encoded, viaIconv);

  // Allocated by the converter, freed by the caller.
  uint16_t* pOwn = XString::UTF8ToUnicode(viaIconv.c_str(), nullptr);
  ASSERT_NE(pOwn, nullptr);
  EXPECT_EQ(std::memcmp(pOwn, units.data(), units.size() * 2), 0);
  EXPECT_EQ(pOwn[units.size()], 0);
  // The converter allocated this array, and it has to go back through zyMemFree, not through free
  // or delete.
  zyMemFree(pOwn);

  // Into the caller's buffer.
  std::vector<uint16_t> buffer(units.size() + 1, 0xFFFF);
  // The caller's buffer needs one unit more than the text for the terminator. It is filled with a
  // nonzero value so that the check for the final zero proves it was written.
  EXPECT_EQ(XString::UTF8ToUnicode(viaIconv.c_str(), buffer.data()), buffer.data());
  EXPECT_TRUE(std::equal(units.begin(), units.end(), buffer.begin()));
  EXPECT_EQ(buffer[units.size()], 0);

  // Character counts of XString pieces (a string holds at most 65,534
  // bytes) agree with the number of code points in them.
  size_t start = 0;
  size_t unitIndex = 0;
  while (start < reference.size()) {
    // Pieces stay below the string limit. If the cut falls inside a character, end moves back over
    // continuation bytes, whose top two bits are 10, until it stands on a lead byte.
    size_t end = std::min(reference.size(), start + 60000);
    while (end < reference.size() && (reference[end] & 0xC0) == 0x80) --end;
    XString piece(reference.c_str() + start, (uint32_t)(end - start));
    uint32_t characters = 0;
    for (size_t i = start; i < end;) {
      uint32_t cp = 0;
      i += ReferenceDecode(reinterpret_cast<const unsigned char*>(reference.c_str() + i), &cp);
      ++characters;
    }
    EXPECT_EQ(piece.GetUTF8Length(), characters);
    // Each code point occurs once in the whole text, so the last occurrence of a piece's first
    // character is at index 0 and that of its last character at the final index.
    EXPECT_EQ(piece.FindLastUTF8(units[unitIndex]), 0);
    EXPECT_EQ(piece.FindLastUTF8(units[unitIndex + characters - 1]), (int32_t)characters - 1);
    unitIndex += characters;
    start = end;
  }
  // Falls short if any cut between pieces lost a character, and overshoots if one was counted
  // twice.
  EXPECT_EQ(unitIndex, units.size());
}

TEST(XStringUtf8, UnicodeToUtf8StaticBufferAndNullLength) {
  char* p = XString::UnicodeToUTF8(0x20AC, nullptr, nullptr);
  // Must be checked before the next call, since that writes into the same buffer.
  EXPECT_STREQ(p, "\xE2\x82\xAC");
  char* q = XString::UnicodeToUTF8('A', nullptr, nullptr);
  EXPECT_EQ(p, q);  // one buffer for every caller
  EXPECT_STREQ(q, "A");
}

TEST(XStringUtf8, EmptyTextConvertsToTerminatorOnly) {
  uint16_t* p = XString::UTF8ToUnicode("", nullptr);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0);
  zyMemFree(p);
}

TEST(XStringUtf8, InvalidInputFailsWithoutReadingPastTheText) {
  // In the second text "c" and "d" are written as escapes, since as plain letters they would be
  // read as further hexadecimal digits of the byte before them.
  const char* const invalid[] = {
      "\x80",                   // lone continuation byte
      "ab\xBF\x63\x64",         // continuation byte in the middle
      "\xF0\x9F\x98\x80",       // four-byte lead
      "x\xF8\x88\x80\x80\x80",  // five-byte lead
      "\xFF",                   // never a lead
      "\xC3",                   // cut off by the end
      "\xE2\x82",               // cut off by the end
      "\xE2",                   // cut off by the end
  };
  for (const char* text : invalid) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    // The copy ends exactly at its NUL, so a converter that trusted the lead byte of a cut-off
    // character would read outside the allocation.
    ExactText exact(text);
    EXPECT_EQ(XString::UTF8ToUnicode(exact.m_p, nullptr), nullptr);
    std::vector<uint16_t> buffer(16);
    EXPECT_EQ(XString::UTF8ToUnicode(exact.m_p, buffer.data()), nullptr);
  }
  uint32_t length = 99;
  EXPECT_EQ(XString::UTF8ToUnicodeCharacter("\x80", &length), 0);
  // The zero length reports the failure; the returned 0 alone could also be a real NUL character.
  EXPECT_EQ(length, 0u);
  ExactText cut("\xE2\x82");
  length = 99;
  XString::UTF8ToUnicodeCharacter(cut.m_p, &length);
  EXPECT_EQ(length, 0u);
  // Continuation bytes themselves are taken as they are.
  length = 0;
  // 0xC3 contributes 3 and "A", 0x41, contributes its low six bits, 1, so the result is 3 * 64 + 1
  // = 193.
  EXPECT_EQ(XString::UTF8ToUnicodeCharacter("\xC3"
                                            "A",
                                            &length),
            (uint16_t)((0x03 << 6) | 0x01));
  EXPECT_EQ(length, 2u);

  // Searches step over invalid bytes and still find what follows.
  XString s("\xF0x\x80y");
  // An invalid byte counts as one character in the search, which puts "y" at byte 3 and "x" at
  // character index 1.
  EXPECT_EQ(s.FindUTF8('y'), s.c_str() + 3);
  EXPECT_EQ(s.FindLastUTF8('x'), 1);
}

// The error texts reach the system error stream, which logging sends to
// standard output.
TEST(XStringUtf8, InvalidCharacterIsReportedOnTheErrorStream) {
  // Logging is shared by the whole process, so it is started only if it is not running, and
  // stopped at the end only if this test started it.
  bool startedLogging = !ZymIsLoggingInitialized();
  if (startedLogging) {
    ASSERT_EQ(ZymInitLogging(), ZYM_OK);
  }
  testing::internal::CaptureStdout();
  uint16_t* p = XString::UTF8ToUnicode("ab\xF5z", nullptr);
  // Text still waiting in the stdio buffer would be missing from the capture, so it is flushed
  // before the capture ends.
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  if (startedLogging) ZymCleanupLogging();
  EXPECT_EQ(p, nullptr);
  // One bad byte produces two reports. The first quotes the text from that byte on; the second
  // quotes the whole text with the byte's value, 0xF5 or 245, and its index.
  const char* const expected[] = {"Invalid character found converting from UTF8 to unicode\n",
                                  "Text to be converted was: \xF5z\r\n",
                                  "Invalid character found converting from UTF8 to unicode\r\n",
                                  "String was: ab\xF5z\r\n", "Invalid character was 245 at index 2\r\n"};
  size_t from = 0;
  for (const char* text : expected) {
    // Each search starts behind the previous match, so the messages must also appear in this
    // order.
    size_t at = out.find(text, from);
    EXPECT_NE(at, std::string::npos) << testing::PrintToString(std::string(text)) << " in "
                                     << testing::PrintToString(out);
    if (at != std::string::npos) from = at + std::strlen(text);
  }
}

TEST(XTempString, FormatsAndTruncates) {
  XTempString<16> t("%s=%d", "n", 12);
  EXPECT_STREQ(t, "n=12");
  // The size includes the NUL: with 8 bytes, seven characters of the longer text below survive.
  XTempString<8> small;
  EXPECT_STREQ(small, "");
  EXPECT_STREQ(small.Set("%s", "0123456789abc").c_str(), "0123456");
}

TEST(XString, StringModuleIsRegisteredInTheBaseUnit) {
  const XAutoInit* pFound = nullptr;
  // Walks the unit's linked list of modules and picks this one by name.
  for (const XAutoInit* p = g_XBaseUnit.m_pModules; p; p = p->m_pNext)
    if (std::strcmp(p->m_pName, "XStringAlloc") == 0) pFound = p;
  // Stops the test here if the module is not in the list, since the checks below follow the
  // pointer.
  ASSERT_NE(pFound, nullptr);
  EXPECT_EQ(pFound->m_nPriority, 120);
  EXPECT_EQ(pFound->m_pUnit, &g_XBaseUnit);
  EXPECT_EQ(pFound->m_pInit(), ZYM_OK);
  EXPECT_EQ(pFound->m_pCleanup(), ZYM_OK);
}

using XStringDeathTest = testing::Test;

TEST_F(XStringDeathTest, LimitsAreInvariants) {
  std::string longest(XString::kMaxLength, 'x');
  XString s(longest.c_str());
  // The largest length leaves one byte for the NUL, and the resulting capacity of 65,535 is the
  // largest value a 16-bit field can hold.
  EXPECT_EQ(s.GetLength(), 65534u);
  EXPECT_EQ(s.GetCapacity(), 65535u);
  // A death test runs its statement in a child process, so s is unchanged here and can be used by
  // the next check.
  EXPECT_DEATH(s += 'y', "Assertion failed");
  EXPECT_DEATH(s += "y", "Assertion failed");
  std::string tooLong(XString::kMaxLength + 1, 'x');
  EXPECT_DEATH(XString t(tooLong.c_str()), "Assertion failed");
  EXPECT_DEATH(XString t(tooLong.c_str(), (uint32_t)tooLong.size()), "Assertion failed");
  EXPECT_DEATH(s.Set(tooLong.c_str()), "Assertion failed");
  // 40,000 characters are allowed, but doubling them to 80,000, by appending or by replacing,
  // exceeds the limit.
  XString half(std::string(40000, 'h').c_str());
  EXPECT_DEATH(half += half, "Assertion failed");
  EXPECT_DEATH(half.Replace("h", "hh"), "Assertion failed");
}

TEST_F(XStringDeathTest, OutOfRangeArgumentsAreInvariants) {
  XString s("a\xC3\xA9");
  // The string has 3 bytes and 2 characters. Chop may keep up to the full 3 bytes, SetAt may reach
  // index 2 but not the NUL, and GetNumberOfBytesInUTF8 counts characters, so 3 is too many.
  EXPECT_DEATH(s.Chop(4), "Assertion failed");
  EXPECT_DEATH(s.SetAt(3, 'x'), "Assertion failed");
  EXPECT_DEATH(XString().SetAt(0, 'x'), "Assertion failed");
  EXPECT_DEATH(s.GetNumberOfBytesInUTF8(3), "Assertion failed");
  s.Chop(3);  // the largest allowed
  // SetAt works on bytes, not characters: this replaces the second byte of a two-byte character
  // and leaves text that is no longer valid UTF-8.
  s.SetAt(2, 'x');
  EXPECT_STREQ(s, "a\xC3x");
}

TEST_F(XStringDeathTest, AtMost65534StringsShareABuffer) {
  XString s("shared");
  std::vector<XString> copies;
  // Without the reservation a growing vector could copy its strings while the old ones still held
  // their references, and the count would pass the limit too early.
  copies.reserve(XString::kMaxRefCount);
  while (s.GetRefCount() < XString::kMaxRefCount) copies.push_back(s);
  EXPECT_EQ(s.GetRefCount(), 0xFFFEu);
  EXPECT_DEATH(XString extra(s), "Assertion failed");
  XString other;
  // Assignment takes a reference just as copying does, so it is held to the same limit.
  EXPECT_DEATH(other = s, "Assertion failed");
  copies.clear();
  // Every copy has given back its reference, and s is the only owner again.
  EXPECT_EQ(s.GetRefCount(), 1u);

  // The empty buffer has no such limit: it is not counted.
  std::vector<XString> empties(0x20000);
  // 0x20000 is twice the range of a 16-bit counter, so a count kept for these strings would have
  // wrapped around.
  for (const XString& e : empties) ASSERT_TRUE(e.IsNullRep());
  XString extra;
  EXPECT_TRUE(extra.IsNullRep());
}
