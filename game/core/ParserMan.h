// ParserMan: the service that holds the game's text files and parses their
// "Name = value" lines. At start it reads every text file at once from the
// packed file "common:/AllTxtFiles.bin" and keeps each text under its file
// id (see core/TxtFilenames.h). A reader registers typed tokens pointing at
// its own fields, then parses one file (or any text); each line whose name
// matches a token stores its converted value into the reader's field.
// Tokens live for one parse. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "XApp/Service.h"
#include "XBase/XString.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "core/IntroCamInfo.h"
#include "core/Rect.h"
#include "core/TxtFilenames.h"

class XFieldDescriptor;
class XContainer;

ZYM_DECLARE_CLASS(ParserMan);

class ParserMan : public Service {
  ZYM_CLASS_EX(ParserMan, XServiceClass);

 public:
  static constexpr uint32_t kMaxTokens = 220;
  static constexpr uint32_t kMaxPathLength = 127;
  // Intro-camera records that follow a registered target: one per hole slot.
  static constexpr uint32_t kIntroCamRecords = 23;
  // A line this long or longer inside an intro-camera block ends the block.
  static constexpr uint32_t kMaxIntroCamLine = 98;

  // Value kinds of the tokens.
  enum TokenKind : int32_t {
    kKind_None = -1,  // a record field the parser does not store
    kKind_Uint = 0,
    kKind_Uint8 = 1,
    kKind_Uint16 = 2,
    kKind_Int = 3,
    kKind_Float = 4,
    kKind_String = 5,
    kKind_Color4 = 6,
    kKind_Rect = 7,
    kKind_Vector2 = 8,
    kKind_IntroCamera = 9,
  };

  struct FileToken {
    int32_t kind = kKind_None;
    // What a line must begin with: the registered name and " = " (the bare
    // name for the intro-camera kind).
    XString name;
    void* target = nullptr;
    // Capacity of the target array in elements.
    uint32_t count = 0;
    // The element the next matching line fills.
    uint32_t index = 0;
    void* extra = nullptr;
  };

  static ParserMan* c_pTheInstance;

  ParserMan();
  ~ParserMan() override;

  int32_t LogicUpdate(uint32_t time) override;
  // Start message: loads every text; stop message: frees them.
  ZRESULT HandleMessage(const Message* pMessage) override;

  // Marks every file unloaded, drops the tokens and loads the packed file.
  ZRESULT Initialize();
  // Frees every held text and drops the tokens.
  ZRESULT CleanUp();

  // Reads "common:/AllTxtFiles.bin" whole and splits it into the files'
  // texts. ZYM_E_FAIL when the file is missing, unreadable or malformed.
  ZRESULT LoadConcatFile();
  // Splits a packed block into the files' texts. The header must fit the
  // block and name at most 247 entries, else nothing is loaded and the
  // result is ZYM_E_FAIL. An entry whose bytes lie outside the data area is
  // refused (left unloaded, result ZYM_E_FAIL); the others still load.
  ZRESULT LoadConcatBuffer(const uint8_t* pData, uint32_t size);

  // Reads the loose file "common:/<name>" unless the file is loaded.
  bool LoadFile(int32_t id);
  // Drops the held text of the id and reads the loose file again.
  bool ReloadFile(int32_t id);
  // The id of the name (exact, case-sensitive), or -1.
  static int32_t GetFileID(const char* pName);
  bool IsFileLoaded(int32_t id) const;
  // The held text (not NUL-terminated; use the size), or null.
  const char* GetFileBuffer(int32_t id) const;
  uint32_t GetFileBufferSize(int32_t id) const;

  // Token registration for the next parse. count is the capacity of the
  // target array in elements.
  void SetTokenUint(const char* pName, uint32_t* pTarget, uint32_t count);
  void SetTokenUint8(const char* pName, uint8_t* pTarget, uint32_t count);
  void SetTokenInt(const char* pName, int32_t* pTarget, uint32_t count);
  void SetTokenFloat(const char* pName, float* pTarget, uint32_t count);
  void SetTokenString(const char* pName, XString* pTarget, uint32_t count);
  void SetTokenColor4(const char* pName, XColor4ub* pTarget, uint32_t count);
  void SetTokenRect(const char* pName, Rect* pTarget, uint32_t count);
  void SetTokenVector2(const char* pName, XVector2f* pTarget, uint32_t count);
  // Each block fills the next record from pTarget on; at most count blocks
  // are stored (one per hole slot by default).
  void SetTokenIntroCamera(const char* pName, IntroCamInfo* pTarget, uint32_t count = kIntroCamRecords);
  // A token for one field of a record, its kind taken from the field's type.
  void SetTokenContainerDesc(const XFieldDescriptor* pDesc, XContainer* pRecord);
  uint32_t GetTokenCount() const { return m_nTokens; }
  // Lines that matched a registered token, over every parse of this parser
  // (stored or past the end of their reader's array): a reader's caller
  // tells from it whether a text held anything it knew.
  uint32_t GetMatchedLineCount() const { return m_nMatchedLines; }

  // Parses the loaded text of the id; false (and the tokens dropped) when
  // the file is not loaded.
  bool ParseFile(int32_t id);
  // Parses length bytes of text against the tokens, then drops the tokens.
  bool ParseBuffer(const char* pText, uint32_t length);

  // Value readers. pos indexes the character before the first component
  // (normally the opening parenthesis); on return it indexes the character
  // after the value and its trailing separators. Reading stops at length,
  // at a NUL and at a carriage return; components not read are 0.
  static void ReadColor4ub(const char* pText, uint32_t length, int32_t& pos, XColor4ub& out);
  static void ReadRect(const char* pText, uint32_t length, int32_t& pos, Rect& out);
  static void ReadVector2(const char* pText, uint32_t length, int32_t& pos, XVector2f& out);

  // The conversions of the line values.
  static int32_t ParseInt(const char* pText);
  static float ParseFloat(const char* pText);

 private:
  void AddToken(int32_t kind, const char* pName, bool bAppendEquals, void* pTarget, uint32_t count);
  void FreeText(uint32_t id);
  void StoreValue(FileToken& token, const std::string& line);
  // Consumes an intro-camera block whose opening line has been read; pos
  // and bLast describe the parse position after the opening line.
  void ParseIntroCamBlock(FileToken& token, const char* pText, uint32_t length, uint32_t& pos, bool& bLast);

  uint32_t m_loaded[kNumTxtFiles];
  uint32_t m_sizes[kNumTxtFiles];
  char* m_texts[kNumTxtFiles];
  uint32_t m_nTokens = 0;
  uint32_t m_nMatchedLines = 0;
  FileToken m_tokens[kMaxTokens];
};
