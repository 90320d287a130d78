/*
 * Keeps the texts of the game's data files in memory and copies values out of them into callers'
 * variables. At task birth the packed file is split into one text per file id; LoadFile can fetch
 * a missing one from a loose file. A reader registers tokens, each a line prefix with a target
 * address, and then calls ParseFile or ParseBuffer, which gives a line to the first token it
 * begins with. The token list is shared by all readers and emptied by each parse, so registration
 * and parsing belong directly together and the targets must live until the parse is done.
 */
#include "core/ParserMan.h"

#include <cstdlib>
#include <cstring>

#include "XApp/Message.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(ParserMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x6E2B91C4, 0x3F0D,
                      0x4A57, 0x9B1E, 0x5C84D2A7F063);
ZYM_INTERFACE_MAP(ParserMan, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

ParserMan* ParserMan::c_pTheInstance = nullptr;

namespace {

const char kPackedFile[] = "common:/AllTxtFiles.bin";
const char kLooseFilePrefix[] = "common:/";

// Reads one line from pos: tabs are dropped, the line ends at a carriage
// return (the character after it, the line feed, is skipped unread) or at
// the end of the text. Returns whether the line is the last one.
bool ReadLine(const char* pText, uint32_t length, uint32_t& pos, std::string& line) {
  line.clear();
  uint32_t i = pos;
  while (i < length) {
    char c = pText[i];
    // A line feed on its own does not end a line and stays in the text. In "a\r\nb" the carriage
    // return is at 1, so pos becomes 3, the start of "b".
    if (c == '\r') {
      // Past the carriage return and the character after it; 64-bit so a
      // position near the end cannot wrap.
      uint64_t next = uint64_t(i) + 2;
      pos = next >= length ? length : uint32_t(next);
      // A text that ends in a line break reports its final line as the last one, so no empty line
      // follows it.
      return next >= length;
    }
    if (c != '\t') line.push_back(c);
    ++i;
  }
  pos = length;
  return true;
}

// The separators that end a component of a parenthesised value or a word of
// an intro-camera line.
bool IsSeparator(unsigned char c) { return c == ' ' || c == '=' || c == '\t' || c == ',' || c == 0xFD; }

// Reads up to n components of a parenthesised value into the strings; the
// ones not reached stay empty.
void ReadComponents(const char* pText, uint32_t length, int32_t& pos, std::string* pOut, uint32_t n) {
  // Cleared first, so that missing components later convert to 0.
  for (uint32_t k = 0; k < n; ++k) pOut[k].clear();
  if (pos < 0 || uint32_t(pos) >= length) return;
  uint32_t i = uint32_t(pos) + 1;  // past the opening parenthesis
  for (uint32_t k = 0; k < n; ++k) {
    // Only the last component ends at a closing parenthesis; an earlier one keeps it as text. For
    // "(1, 2)" and n = 2, "1" ends at the comma, the comma and the space are skipped, "2" ends at
    // the parenthesis and pos becomes 6.
    bool bLastComponent = k + 1 == n;
    // Collect the component.
    while (i < length) {
      unsigned char c = (unsigned char)pText[i];
      if (c == '\r' || c == '\0') {
        pos = int32_t(i);
        return;
      }
      if (IsSeparator(c) || (bLastComponent && c == ')')) break;
      pOut[k].push_back(char(c));
      ++i;
    }
    if (i >= length) {
      pos = int32_t(i);
      return;
    }
    // Skip the one separator, then runs of spaces, equals signs and tabs
    // (after the last component also closing parentheses).
    ++i;
    // A second comma is not skipped here, so "1,,2" yields an empty component between the two
    // numbers.
    while (i < length) {
      char c = pText[i];
      if (c == ' ' || c == '=' || c == '\t' || (bLastComponent && c == ')'))
        ++i;
      else
        break;
    }
  }
  pos = int32_t(i);
}

// Whether the line begins with the text.
bool BeginsWith(const std::string& line, const char* pText, uint32_t n) {
  // The length test comes first and keeps memcmp inside the line. An empty text matches any line.
  return line.size() >= n && std::memcmp(line.data(), pText, n) == 0;
}

// The word that starts two characters after the line's first "=" and runs
// up to the next separator or the end of the line.
bool WordAfterEquals(const std::string& line, XString& out) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  // Expects one character between the sign and the word: in "TGA = Hole1" the sign is at 4 and the
  // word starts at 6.
  size_t start = eq + 2;
  size_t end = start;
  while (end < line.size() && !IsSeparator((unsigned char)line[end])) ++end;
  // An equals sign without a word still returns true, so the caller gives the empty text a slot in
  // its list.
  if (start >= line.size() || end == start)
    out = "";
  else
    out.Set(line.data() + start, uint32_t(end - start));
  return true;
}

}  // namespace

ParserMan::ParserMan() {
  // FreeText frees any non-null pointer it finds, so the slots must be null before it can run.
  for (uint32_t i = 0; i < kNumTxtFiles; ++i) {
    m_loaded[i] = 0;
    m_sizes[i] = 0;
    m_texts[i] = nullptr;
  }
  c_pTheInstance = this;
}

ParserMan::~ParserMan() {
  for (uint32_t i = 0; i < kNumTxtFiles; ++i) FreeText(i);
  // A later instance may have taken the pointer over; it is then left in place.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

int32_t ParserMan::LogicUpdate(uint32_t) { return -1; }

ZRESULT ParserMan::HandleMessage(const Message* pMessage) {
  if (pMessage->GetType() == kMsgTaskBirth) {
    // The base class goes first, and its failure stops the load. The result of Initialize is not
    // passed on: birth succeeds without the packed file, and texts can still come from LoadFile.
    if (ZYM_FAILED(Service::HandleMessage(pMessage))) return ZYM_E_FAIL;
    Initialize();
    return ZYM_OK;
  }
  if (pMessage->GetType() == kMsgTaskDeath) {
    // The reverse of birth: the texts go before the base class handles the message.
    CleanUp();
    return Service::HandleMessage(pMessage);
  }
  return Service::HandleMessage(pMessage);
}

ZRESULT ParserMan::Initialize() {
  for (uint32_t i = 0; i < kNumTxtFiles; ++i) FreeText(i);
  m_nTokens = 0;
  return LoadConcatFile();
}

ZRESULT ParserMan::CleanUp() {
  for (uint32_t i = 0; i < kNumTxtFiles; ++i) FreeText(i);
  m_nTokens = 0;
  return ZYM_OK;
}

void ParserMan::FreeText(uint32_t id) {
  // The id is not checked here, so callers must pass one below kNumTxtFiles. Pointers obtained
  // from GetFileBuffer for this id are invalid afterwards.
  if (m_texts[id]) zyMemFree(m_texts[id]);
  m_texts[id] = nullptr;
  m_sizes[id] = 0;
  m_loaded[id] = 0;
}

ZRESULT ParserMan::LoadConcatFile() {
  XFile file;
  if (ZYM_FAILED(file.Open(kPackedFile, kXStreamRead))) return ZYM_E_FAIL;
  XStreamStats stats = {};
  if (ZYM_FAILED(file.Stat(&stats))) {
    file.Close();
    return ZYM_E_FAIL;
  }
  // At least one byte is requested, so an empty file does not depend on a zero-size allocation;
  // LoadConcatBuffer then rejects it as too short.
  uint8_t* pBlock = static_cast<uint8_t*>(zyMemAlloc(stats.m_nSize ? stats.m_nSize : 1, nullptr));
  if (!pBlock) {
    file.Close();
    return ZYM_E_FAIL;
  }
  uint32_t done = 0;
  ZRESULT hr = file.Read(pBlock, stats.m_nSize, &done);
  file.Close();
  // A short read is a failure too, since the table could point at bytes that were never filled.
  if (ZYM_FAILED(hr) || done != stats.m_nSize) {
    g_Global_LogContext.Error().PrintF("Could not read %s\n", kPackedFile);
    zyMemFree(pBlock);
    return ZYM_E_FAIL;
  }
  hr = LoadConcatBuffer(pBlock, stats.m_nSize);
  zyMemFree(pBlock);
  return hr;
}

ZRESULT ParserMan::LoadConcatBuffer(const uint8_t* pData, uint32_t size) {
  // Little-endian, assembled byte by byte, so neither alignment nor the machine's byte order
  // matters.
  auto u32At = [pData](uint64_t at) {
    return uint32_t(pData[at]) | uint32_t(pData[at + 1]) << 8 | uint32_t(pData[at + 2]) << 16 |
           uint32_t(pData[at + 3]) << 24;
  };
  if (!pData || size < 4) return ZYM_E_FAIL;
  uint32_t count = u32At(0);
  // The layout is a count, then a four-byte offset and size per entry, then the data the offsets
  // are relative to. Two entries put the data at 4 + 16 = 20. Computed in 64 bits because a huge
  // count would wrap in 32.
  uint64_t dataStart = 4 + 8 * uint64_t(count);
  // Entry i becomes file id i, so the count must also stay within the per-id arrays.
  if (count > kNumTxtFiles || dataStart > size) {
    g_Global_LogContext.Error().PrintF("%s: bad entry table (%u entries)\n", kPackedFile, count);
    return ZYM_E_FAIL;
  }
  uint64_t dataSize = size - dataStart;
  ZRESULT result = ZYM_OK;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = u32At(4 + 8 * uint64_t(i));
    uint32_t entrySize = u32At(8 + 8 * uint64_t(i));
    // Freed before the checks, so an entry that fails ends up unloaded and does not keep older
    // text. The remaining entries are still read.
    FreeText(i);
    // Summed in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits and pass.
    if (uint64_t(offset) + entrySize > dataSize) {
      g_Global_LogContext.Error().PrintF("%s: entry %u lies outside the file\n", kPackedFile, i);
      result = ZYM_E_FAIL;
      continue;
    }
    // An empty entry has a null text but still counts as loaded; ParseBuffer treats null as length
    // 0.
    if (entrySize) {
      m_texts[i] = static_cast<char*>(zyMemAlloc(entrySize, nullptr));
      if (!m_texts[i]) {
        result = ZYM_E_FAIL;
        continue;
      }
      std::memcpy(m_texts[i], pData + dataStart + offset, entrySize);
    }
    m_sizes[i] = entrySize;
    m_loaded[i] |= 1;
  }
  return result;
}

bool ParserMan::LoadFile(int32_t id) {
  if (id < 0 || uint32_t(id) >= kNumTxtFiles || !kTxtFilenames[id]) return false;
  // A loaded text is not read again; ReloadFile frees it first to force that.
  if (m_loaded[id] & 1) return true;
  char path[kMaxPathLength + 1];
  int n = std::snprintf(path, sizeof(path), "%s%s", kLooseFilePrefix, kTxtFilenames[id]);
  // snprintf returns the length it needed, so this also catches a path that was cut.
  if (n < 0 || uint32_t(n) > kMaxPathLength) return false;
  XFile file;
  if (ZYM_FAILED(file.Open(path, kXStreamRead))) return false;
  XStreamStats stats = {};
  if (ZYM_FAILED(file.Stat(&stats))) {
    file.Close();
    return false;
  }
  // A failed read can leave a text without the loaded bit; it is freed here before the next try.
  FreeText(uint32_t(id));
  m_texts[id] = static_cast<char*>(zyMemAlloc(stats.m_nSize ? stats.m_nSize : 1, nullptr));
  if (!m_texts[id]) {
    file.Close();
    return false;
  }
  m_sizes[id] = stats.m_nSize;
  uint32_t done = 0;
  ZRESULT hr = file.Read(m_texts[id], stats.m_nSize, &done);
  file.Close();
  // The loaded bit stays clear, so ParseFile refuses this text and a later LoadFile tries again.
  if (ZYM_FAILED(hr) || done != stats.m_nSize) return false;
  m_loaded[id] |= 1;
  return true;
}

bool ParserMan::ReloadFile(int32_t id) {
  if (id < 0 || uint32_t(id) >= kNumTxtFiles) return false;
  FreeText(uint32_t(id));
  return LoadFile(id);
}

int32_t ParserMan::GetFileID(const char* pName) {
  if (!pName) return -1;
  for (uint32_t i = 0; i < kNumTxtFiles; ++i)
    if (kTxtFilenames[i] && std::strcmp(kTxtFilenames[i], pName) == 0) return int32_t(i);
  return -1;
}

bool ParserMan::IsFileLoaded(int32_t id) const {
  return id >= 0 && uint32_t(id) < kNumTxtFiles && (m_loaded[id] & 1) != 0;
}

const char* ParserMan::GetFileBuffer(int32_t id) const {
  // No terminating zero is added to a text, so it must be used with GetFileBufferSize. An empty
  // packed entry gives null although it is loaded.
  return id >= 0 && uint32_t(id) < kNumTxtFiles ? m_texts[id] : nullptr;
}

uint32_t ParserMan::GetFileBufferSize(int32_t id) const {
  return id >= 0 && uint32_t(id) < kNumTxtFiles ? m_sizes[id] : 0;
}

// ---- Tokens

void ParserMan::AddToken(int32_t kind, const char* pName, bool bAppendEquals, void* pTarget, uint32_t count) {
  if (m_nTokens >= kMaxTokens) {
    g_Global_LogContext.Error().PrintF("ParserMan: too many tokens, \"%s\" ignored\n", pName ? pName : "");
    return;
  }
  FileToken& token = m_tokens[m_nTokens++];
  token.kind = kind;
  token.name = pName ? pName : "";
  // The spaces are part of the match: "CamZoom = 200" fits, "CamZoom=200" does not. The suffix
  // also keeps a name from matching a longer one that begins with it.
  if (bAppendEquals) token.name += " = ";
  token.target = pTarget;
  // Without a target the count is 0, so matching lines are consumed and stored nowhere.
  token.count = pTarget ? count : 0;
  token.index = 0;
  token.extra = nullptr;
}

// The typed setters differ in the kind, which tells StoreValue how to read the text and what the
// untyped target points to. The count is the number of elements, one per matching line.
void ParserMan::SetTokenUint(const char* pName, uint32_t* pTarget, uint32_t count) {
  AddToken(kKind_Uint, pName, true, pTarget, count);
}
void ParserMan::SetTokenUint8(const char* pName, uint8_t* pTarget, uint32_t count) {
  AddToken(kKind_Uint8, pName, true, pTarget, count);
}
void ParserMan::SetTokenInt(const char* pName, int32_t* pTarget, uint32_t count) {
  AddToken(kKind_Int, pName, true, pTarget, count);
}
void ParserMan::SetTokenFloat(const char* pName, float* pTarget, uint32_t count) {
  AddToken(kKind_Float, pName, true, pTarget, count);
}
void ParserMan::SetTokenString(const char* pName, XString* pTarget, uint32_t count) {
  AddToken(kKind_String, pName, true, pTarget, count);
}
void ParserMan::SetTokenColor4(const char* pName, XColor4ub* pTarget, uint32_t count) {
  AddToken(kKind_Color4, pName, true, pTarget, count);
}
void ParserMan::SetTokenRect(const char* pName, Rect* pTarget, uint32_t count) {
  AddToken(kKind_Rect, pName, true, pTarget, count);
}
void ParserMan::SetTokenVector2(const char* pName, XVector2f* pTarget, uint32_t count) {
  AddToken(kKind_Vector2, pName, true, pTarget, count);
}

void ParserMan::SetTokenIntroCamera(const char* pName, IntroCamInfo* pTarget, uint32_t count) {
  uint32_t before = m_nTokens;
  AddToken(kKind_IntroCamera, pName, false, nullptr, 0);
  // AddToken returns nothing, so a token dropped for lack of room shows as an unchanged count.
  // Going on would overwrite the token registered before this one.
  if (m_nTokens == before) return;
  FileToken& token = m_tokens[m_nTokens - 1];
  token.extra = pTarget;
  token.count = pTarget ? count : 0;
}

void ParserMan::SetTokenContainerDesc(const XFieldDescriptor* pDesc, XContainer* pRecord) {
  if (!pDesc) return;
  int32_t kind = kKind_None;
  TypeInfo* pType = pDesc->GetType();
  // Array fields hold a reference to their elements, not the values; they
  // are matched but never stored into.
  if (pType && !pDesc->IsArray()) {
    switch (pType->GetTypeCode()) {
      // Signed and unsigned types share a kind because the stored low bits are the same: -1
      // becomes 0xFF in either case.
      case 1:  // Boolean
      case 3:  // Int8
      case 4:  // Uint8
        kind = kKind_Uint8;
        break;
      case 5:  // Int16
      case 6:  // Uint16
        kind = kKind_Uint16;
        break;
      case 7:   // Int32
      case 8:   // Uint32
      case 22:  // Enum
      case 25:  // Bitfield32
        kind = kKind_Uint;
        break;
      case 11:  // Float32
        kind = kKind_Float;
        break;
      case 15:  // String
        kind = kKind_String;
        break;
      case 29: {  // value types: only the two-float vector is stored
        const char* pTypeName = pType->GetName();
        if (pTypeName && (std::strcmp(pTypeName, "XVector2f") == 0 || std::strcmp(pTypeName, "XVector2") == 0))
          kind = kKind_Vector2;
        break;
      }
      default:
        break;
    }
  }
  // The field is found by its byte offset in the record. An unsupported type gets no target, but
  // its token still claims the line.
  void* pTarget = (kind != kKind_None && pRecord) ? reinterpret_cast<char*>(pRecord) + pDesc->GetOffset() : nullptr;
  AddToken(kind, pDesc->GetName(), true, pTarget, 1);
}

// ---- Parsing

bool ParserMan::ParseFile(int32_t id) {
  if (!IsFileLoaded(id)) {
    // Dropped here as well, or the next parse would write through this reader's pointers.
    m_nTokens = 0;
    return false;
  }
  return ParseBuffer(m_texts[id], m_sizes[id]);
}

bool ParserMan::ParseBuffer(const char* pText, uint32_t length) {
  if (!pText) length = 0;
  uint32_t pos = 0;
  std::string line;
  bool bLast = false;
  // The flag is tested after the body, so the last line is still parsed, even without a line
  // break.
  while (!bLast) {
    bLast = ReadLine(pText, length, pos, line);
    // One leading slash makes a comment. ReadLine has removed the tabs, so a comment indented with
    // tabs is recognised, while one indented with spaces is not.
    if (!line.empty() && line[0] == '/') continue;
    // The first match in registration order wins. The token stays in the list, so repeated lines
    // fill successive elements.
    for (uint32_t t = 0; t < m_nTokens; ++t) {
      FileToken& token = m_tokens[t];
      if (!BeginsWith(line, token.name.c_str(), token.name.GetLength())) continue;
      ++m_nMatchedLines;
      if (token.kind == kKind_IntroCamera) {
        // An opener on the last line has no block to read but still uses up a record.
        if (!bLast) ParseIntroCamBlock(token, pText, length, pos, bLast);
        ++token.index;
      } else {
        StoreValue(token, line);
      }
      break;
    }
  }
  m_nTokens = 0;
  return true;
}

void ParserMan::StoreValue(FileToken& token, const std::string& line) {
  uint32_t index = token.index++;
  // Lines beyond the reader's array are matched but stored nowhere.
  if (!token.target || index >= token.count) return;
  const uint32_t nameLength = token.name.GetLength();
  const char* pValue = line.c_str() + nameLength;
  const uint32_t valueLength = uint32_t(line.size()) - nameLength;
  // The value readers start at the character before the first component.
  int32_t pos = 0;
  switch (token.kind) {
    case kKind_Uint:
      static_cast<uint32_t*>(token.target)[index] = uint32_t(ParseInt(pValue));
      break;
    case kKind_Uint8:
      static_cast<uint8_t*>(token.target)[index] = uint8_t(ParseInt(pValue));
      break;
    case kKind_Uint16:
      static_cast<uint16_t*>(token.target)[index] = uint16_t(ParseInt(pValue));
      break;
    case kKind_Int:
      static_cast<int32_t*>(token.target)[index] = ParseInt(pValue);
      break;
    case kKind_Float:
      static_cast<float*>(token.target)[index] = ParseFloat(pValue);
      break;
    case kKind_String:
      static_cast<XString*>(token.target)[index].Set(
          pValue, valueLength < XString::kMaxLength ? valueLength : uint32_t(XString::kMaxLength));
      break;
    case kKind_Color4:
      ReadColor4ub(pValue, valueLength, pos, static_cast<XColor4ub*>(token.target)[index]);
      break;
    case kKind_Rect:
      ReadRect(pValue, valueLength, pos, static_cast<Rect*>(token.target)[index]);
      break;
    case kKind_Vector2:
      ReadVector2(pValue, valueLength, pos, static_cast<XVector2f*>(token.target)[index]);
      break;
    default:
      break;
  }
}

void ParserMan::ParseIntroCamBlock(FileToken& token, const char* pText, uint32_t length, uint32_t& pos, bool& bLast) {
  // Blocks beyond the records that follow the target are read and dropped.
  IntroCamInfo* pInfo = nullptr;
  if (token.extra && token.index < token.count) pInfo = static_cast<IntroCamInfo*>(token.extra) + token.index;
  // Just the count is reset; texts from an earlier parse stay until they are overwritten.
  if (pInfo) pInfo->m_nNumInfoText = 0;
  // Counted separately, so the third InfoText pairs with the third TGA however the lines are
  // mixed.
  uint32_t numInfo = 0;
  uint32_t numTGA = 0;
  std::string line;
  // The line after the opener (the opening brace) is skipped.
  bLast = ReadLine(pText, length, pos, line);
  while (!bLast) {
    uint32_t lineStart = pos;
    bLast = ReadLine(pText, length, pos, line);
    if (line.size() >= kMaxIntroCamLine) {
      // Not consumed: the general parser reads it again.
      pos = lineStart;
      bLast = false;
      return;
    }
    if (!line.empty() && line[0] == '/') continue;
    // Compared whole: tabs around the brace are already gone, but a space beside it would keep the
    // block open.
    if (line == "}") return;
    XString word;
    if (BeginsWith(line, "NumInfoText", 11)) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      // ParseInt skips blanks, so the spacing after the sign is free. A count of 12 is then held
      // to 10 and -3 to 0.
      int32_t n = ParseInt(line.c_str() + eq + 1);
      // The count indexes the record's lists: keep it within them.
      if (n < 0) n = 0;
      if (n > int32_t(IntroCamInfo::kMaxInfoTexts)) n = IntroCamInfo::kMaxInfoTexts;
      if (pInfo) pInfo->m_nNumInfoText = uint32_t(n);
    } else if (BeginsWith(line, "InfoText", 8)) {
      // A line without an equals sign takes no slot, and an eleventh text is dropped.
      if (WordAfterEquals(line, word) && numInfo < IntroCamInfo::kMaxInfoTexts) {
        if (pInfo) pInfo->m_InfoText[numInfo] = word;
        ++numInfo;
      }
    } else if (BeginsWith(line, "TGA", 3)) {
      if (WordAfterEquals(line, word) && numTGA < IntroCamInfo::kMaxInfoTexts) {
        if (pInfo) pInfo->m_TGA[numTGA] = word;
        ++numTGA;
      }
    }
  }
}

// ---- Conversions

int32_t ParserMan::ParseInt(const char* pText) {
  // Reading stops at the first character that is not a digit: "12abc" gives 12, and a text without
  // digits gives 0.
  const char* p = pText;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool bNegative = false;
  if (*p == '+' || *p == '-') bNegative = *p++ == '-';
  // Accumulated unsigned: an over-long number keeps its low 32 bits.
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + uint32_t(*p++ - '0');
  // Negated as unsigned, which avoids signed overflow at -2147483648. 4294967295 comes back as -1,
  // and a uint32_t target turns that into 4294967295 again.
  return int32_t(bNegative ? 0u - value : value);
}

// Text after the number is ignored, and a text without a number gives 0.
float ParserMan::ParseFloat(const char* pText) { return float(std::strtod(pText, nullptr)); }

void ParserMan::ReadColor4ub(const char* pText, uint32_t length, int32_t& pos, XColor4ub& out) {
  std::string parts[4];
  ReadComponents(pText, length, pos, parts, 4);
  // Each channel keeps the low 8 bits, so 300 becomes 44. A missing alpha becomes 0, not 255.
  out.r = uint8_t(ParseInt(parts[0].c_str()));
  out.g = uint8_t(ParseInt(parts[1].c_str()));
  out.b = uint8_t(ParseInt(parts[2].c_str()));
  out.a = uint8_t(ParseInt(parts[3].c_str()));
}

// The last two components are a size, not the right and bottom edges: "(10, 20, 30, 40)" starts at
// 10, 20 and is 30 wide and 40 high.
void ParserMan::ReadRect(const char* pText, uint32_t length, int32_t& pos, Rect& out) {
  std::string parts[4];
  ReadComponents(pText, length, pos, parts, 4);
  out.left = ParseFloat(parts[0].c_str());
  out.top = ParseFloat(parts[1].c_str());
  out.width = ParseFloat(parts[2].c_str());
  out.height = ParseFloat(parts[3].c_str());
}

// With a single component, as in "(5)", x is read from "5)" and still gives 5, while y becomes 0.
void ParserMan::ReadVector2(const char* pText, uint32_t length, int32_t& pos, XVector2f& out) {
  std::string parts[2];
  ReadComponents(pText, length, pos, parts, 2);
  out.x = ParseFloat(parts[0].c_str());
  out.y = ParseFloat(parts[1].c_str());
}
