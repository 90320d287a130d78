// Fuzz target of the token parser: any bytes as a text parsed against
// tokens of every kind, with guards after each target array, and the
// value readers on the raw bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"

namespace TokenParserFuzz {

namespace {

template <class T, int N>
struct Guarded {
  T values[N];
  uint32_t guard = 0xC0FFEE11u;
};

}  // namespace

int TestOneInput(const uint8_t* data, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 1 << 20) return 0;
  ZymPtr<ParserMan> pParser(ZymCreate<ParserMan>());
  Guarded<uint32_t, 2> u = {};
  Guarded<uint8_t, 2> b = {};
  Guarded<int32_t, 2> i = {};
  Guarded<float, 3> f = {};
  Guarded<XString, 2> s;
  Guarded<XColor4ub, 2> c = {};
  Guarded<Rect, 2> r = {};
  Guarded<XVector2f, 2> v = {};
  Guarded<IntroCamInfo, 2> ic;
  pParser->SetTokenUint("U", u.values, 2);
  pParser->SetTokenUint8("B", b.values, 2);
  pParser->SetTokenInt("I", i.values, 2);
  pParser->SetTokenFloat("F", f.values, 3);
  pParser->SetTokenString("S", s.values, 2);
  pParser->SetTokenColor4("C", c.values, 2);
  pParser->SetTokenRect("R", r.values, 2);
  pParser->SetTokenVector2("V", v.values, 2);
  pParser->SetTokenIntroCamera("IntroCam", ic.values, 2);
  const char* pText = reinterpret_cast<const char*>(data);
  pParser->ParseBuffer(pText, uint32_t(size));
  // Taken: a line matched one of the tokens.
  Fuzz::CountTaken(pParser->GetMatchedLineCount() != 0);
  if (u.guard != 0xC0FFEE11u || b.guard != 0xC0FFEE11u || i.guard != 0xC0FFEE11u || f.guard != 0xC0FFEE11u ||
      s.guard != 0xC0FFEE11u || c.guard != 0xC0FFEE11u || r.guard != 0xC0FFEE11u || v.guard != 0xC0FFEE11u ||
      ic.guard != 0xC0FFEE11u)
    std::abort();
  for (int k = 0; k < 2; ++k)
    if (ic.values[k].m_nNumInfoText > IntroCamInfo::kMaxInfoTexts) std::abort();
  // The value readers over the raw bytes from a few starts.
  for (int32_t start = 0; start < 4; ++start) {
    int32_t pos = start;
    XVector2f vec;
    ParserMan::ReadVector2(pText, uint32_t(size), pos, vec);
    if (pos < start || (size > 0 && uint32_t(pos) > size && start < int32_t(size))) std::abort();
    pos = start;
    Rect rect;
    ParserMan::ReadRect(pText, uint32_t(size), pos, rect);
  }
  return 0;
}

}  // namespace TokenParserFuzz

ZYM_FUZZ_TARGET(TokenParser, TokenParserFuzz::TestOneInput, nullptr);
