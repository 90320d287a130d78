/*
 * Checks how ParserMan turns lines of text into values, and how it loads, replaces and drops the
 * texts behind the file ids. A caller first registers tokens, each a name with a target array and
 * its capacity, and then parses a buffer or a loaded id, which writes the targets and empties the
 * token list. Tokens therefore have to be registered again before each parse. The later tests
 * cover the packed layout with its damaged forms, and the task messages that load and release the
 * texts.
 */
#include <cstring>
#include <functional>

#include "CoreTestSupport.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"

using coretest::BuildPacked;
using coretest::CommonMapping;
using coretest::ParserFixture;

namespace {

// Every kind of target a case may look at, with values no parse gives.
struct Targets {
  // 77 differs from the values the cases expect to be parsed, so a target still holding it was not
  // written. A zero start would hide the cases where the parser stores 0, such as letters given
  // for a number.
  uint32_t poison = 77;
  uint32_t par = 77;
  uint32_t partner = 77;
  XString level{"unset"};
  float zoom[3] = {-1, -1, -1};
  float after = -1;
  XColor4ub colour = {1, 2, 3, 4};
  Rect rect = {-1, -1, -1, -1};
  XVector2f vec = {-1, -1};
  int32_t signedValue = 77;
  uint8_t byte = 77;
  // Two records, so that a second camera block has somewhere to go.
  IntroCamInfo intro[2];
};

// The parser is given pointers into t, so t must live until the parse is done. The last argument
// is the number of elements the target can take.
void Register(ParserMan* p, Targets& t) {
  p->SetTokenUint("PoisonDamage", &t.poison, 1);
  // Par is registered ahead of Partner on purpose: a match by prefix alone would put the value of
  // a Partner line into par.
  p->SetTokenUint("Par", &t.par, 1);
  p->SetTokenUint("Partner", &t.partner, 1);
  p->SetTokenString("Level", &t.level, 1);
  p->SetTokenFloat("CamZoom", t.zoom, 3);
  p->SetTokenFloat("After", &t.after, 1);
  p->SetTokenColor4("Colour", &t.colour, 1);
  p->SetTokenRect("Box", &t.rect, 1);
  p->SetTokenVector2("Pos", &t.vec, 1);
  p->SetTokenInt("Signed", &t.signedValue, 1);
  p->SetTokenUint8("Byte", &t.byte, 1);
  p->SetTokenIntroCamera("IntroCam", t.intro, 2);
}

// One text and the check run on the targets after it was parsed; the name is shown when a check
// fails.
struct LineCase {
  const char* what;
  std::string text;
  std::function<void(const Targets&)> check;
};

TEST_F(ParserFixture, LineSyntaxTable) {
  const LineCase cases[] = {
      {"name, one space, equals, one space", "PoisonDamage = 9", [](auto& t) { EXPECT_EQ(t.poison, 9u); }},
      {"no spaces around equals", "PoisonDamage=9", [](auto& t) { EXPECT_EQ(t.poison, 77u); }},
      {"two spaces before equals", "PoisonDamage  = 9", [](auto& t) { EXPECT_EQ(t.poison, 77u); }},
      {"other letter case", "poisondamage = 9", [](auto& t) { EXPECT_EQ(t.poison, 77u); }},
      {"tab between name and equals", "PoisonDamage\t= 9", [](auto& t) { EXPECT_EQ(t.poison, 77u); }},
      {"tab inside the name is dropped", "Poison\tDamage = 9", [](auto& t) { EXPECT_EQ(t.poison, 9u); }},
      {"longer name sharing a prefix", "Partner = 4",
       [](auto& t) {
         // The whole name has to match, so the shorter Par gets nothing.
         EXPECT_EQ(t.par, 77u);
         EXPECT_EQ(t.partner, 4u);
       }},
      {"repeated name fills the elements in order", "CamZoom = 200\r\nCamZoom = 400\r\nCamZoom = 600",
       [](auto& t) {
         // Each further line with the same name writes the next element, so the order in the text
         // decides the index.
         EXPECT_EQ(t.zoom[0], 200.0f);
         EXPECT_EQ(t.zoom[1], 400.0f);
         EXPECT_EQ(t.zoom[2], 600.0f);
       }},
      {"lines beyond the capacity are dropped", "CamZoom = 1\r\nCamZoom = 2\r\nCamZoom = 3\r\nCamZoom = 4\r\nAfter = 5",
       [](auto& t) {
         EXPECT_EQ(t.zoom[2], 3.0f);
         // The surplus fourth line is skipped without ending the parse: the line after it is still
         // read.
         EXPECT_EQ(t.after, 5.0f);
       }},
      {"single value given twice keeps the first", "Par = 3\r\nPar = 5", [](auto& t) { EXPECT_EQ(t.par, 3u); }},
      {"comments", "//PoisonDamage = 1\r\n/PoisonDamage = 2\r\n //x\r\nPar = 3",
       [](auto& t) {
         // A single slash at the start is enough to drop a line. The third line starts with a
         // space and is no comment, but matches no name, and parsing goes on to Par.
         EXPECT_EQ(t.poison, 77u);
         EXPECT_EQ(t.par, 3u);
       }},
      {"space before a comment matches nothing", " //PoisonDamage = 1", [](auto& t) { EXPECT_EQ(t.poison, 77u); }},
      {"last line without CR LF", "Par = 1\r\nPoisonDamage = 2",
       [](auto& t) {
         EXPECT_EQ(t.par, 1u);
         EXPECT_EQ(t.poison, 2u);
       }},
      {"text ending in CR LF has no extra line", "CamZoom = 1\r\n",
       [](auto& t) {
         EXPECT_EQ(t.zoom[0], 1.0f);
         // The final CR LF closes the first line and does not open a second one, which would have
         // written this element.
         EXPECT_EQ(t.zoom[1], -1.0f);
       }},
      {"empty text changes nothing", "",
       [](auto& t) {
         EXPECT_EQ(t.poison, 77u);
         EXPECT_EQ(t.level, "unset");
       }},
      {"string keeps the whole rest of the line", "Level = Big Red Hill",
       [](auto& t) { EXPECT_EQ(t.level, "Big Red Hill"); }},
      {"tabs are dropped from strings", "Level = a\tb", [](auto& t) { EXPECT_EQ(t.level, "ab"); }},
      {"negative into u32", "PoisonDamage = -1", [](auto& t) { EXPECT_EQ(t.poison, 0xFFFFFFFFu); }},
      {"number followed by letters", "PoisonDamage = 12abc", [](auto& t) { EXPECT_EQ(t.poison, 12u); }},
      {"letters alone", "PoisonDamage = abc", [](auto& t) { EXPECT_EQ(t.poison, 0u); }},
      {"signed and byte", "Signed = -42\r\nByte = 257",
       [](auto& t) {
         EXPECT_EQ(t.signedValue, -42);
         // Only the low byte is kept: 257 - 256 = 1.
         EXPECT_EQ(t.byte, 1);
       }},
      {"real with exponent", "After = -2.5e1", [](auto& t) { EXPECT_EQ(t.after, -25.0f); }},
      {"colour", "Colour = (255, 128, 0, 255)",
       [](auto& t) {
         EXPECT_EQ(t.colour.r, 255);
         EXPECT_EQ(t.colour.g, 128);
         EXPECT_EQ(t.colour.b, 0);
         EXPECT_EQ(t.colour.a, 255);
       }},
      {"colour component 300 keeps its low byte", "Colour = (300,1,2,3)",
       [](auto& t) {
         // 300 - 256 = 44; the value is not limited to 255.
         EXPECT_EQ(t.colour.r, 44);
         EXPECT_EQ(t.colour.a, 3);
       }},
      {"colour cut short by the line's end", "Colour = (9, 8",
       [](auto& t) {
         EXPECT_EQ(t.colour.r, 9);
         EXPECT_EQ(t.colour.g, 8);
         // Components missing from the text are set to 0. They do not keep the 3 and 4 the target
         // started with.
         EXPECT_EQ(t.colour.b, 0);
         EXPECT_EQ(t.colour.a, 0);
       }},
      {"rectangle text gives left first", "Box = (10, 20, 30, 40)",
       [](auto& t) {
         EXPECT_EQ(t.rect.left, 10.0f);
         EXPECT_EQ(t.rect.top, 20.0f);
         // The third and fourth numbers are sizes, not the right and bottom edges.
         EXPECT_EQ(t.rect.width, 30.0f);
         EXPECT_EQ(t.rect.height, 40.0f);
       }},
      {"vector with one component", "Pos = (1.5)",
       [](auto& t) {
         EXPECT_EQ(t.vec.x, 1.5f);
         EXPECT_EQ(t.vec.y, 0.0f);
       }},
      {"space before a comma empties the next component", "Pos = (1 , 2)",
       [](auto& t) {
         EXPECT_EQ(t.vec.x, 1.0f);
         // The space already ends the first component, so the 2 is never reached. The result is 0,
         // not the starting -1, which means that a comma has to follow its number directly.
         EXPECT_EQ(t.vec.y, 0.0f);
       }},
      {"IntroCam block",
       "IntroCam 1\r\n{\r\n\tNumInfoText = 2\r\n\t// note\r\n\tInfoText = Text.One extra\r\n\tInfoText = Text.Two\r\n"
       "\tTGA = one.tga\r\n\tTGA = two.tga\r\n\tOther = 5\r\n}\r\nPar = 4",
       [](auto& t) {
         EXPECT_EQ(t.intro[0].m_nNumInfoText, 2u);
         // Inside a block a value ends at the first space, so "extra" is lost, whereas a string
         // token such as Level keeps the rest of its line. The comment and the unknown key are
         // skipped, and after the closing brace the ordinary tokens apply again.
         EXPECT_EQ(t.intro[0].m_InfoText[0], "Text.One");
         EXPECT_EQ(t.intro[0].m_InfoText[1], "Text.Two");
         EXPECT_EQ(t.intro[0].m_TGA[0], "one.tga");
         EXPECT_EQ(t.intro[0].m_TGA[1], "two.tga");
         EXPECT_EQ(t.par, 4u);
       }},
      {"second IntroCam block fills the next record",
       "IntroCam\r\n{\r\nInfoText = A\r\n}\r\nIntroCam\r\n{\r\n"
       "NumInfoText = 1\r\nInfoText = B\r\n}",
       [](auto& t) {
         // InfoText lines are stored even when the block gives no NumInfoText.
         EXPECT_EQ(t.intro[0].m_InfoText[0], "A");
         EXPECT_EQ(t.intro[1].m_nNumInfoText, 1u);
         EXPECT_EQ(t.intro[1].m_InfoText[0], "B");
       }},
      {"long line ends the block and is parsed normally",
       "IntroCam\r\n{\r\nNumInfoText = 3\r\nLevel = " + std::string(100, 'x') + "\r\nPar = 6",
       [](auto& t) {
         // The block has no closing brace. The Level line, 108 characters long, ends it and still
         // reaches its own token, as does the Par line after it.
         EXPECT_EQ(t.intro[0].m_nNumInfoText, 3u);
         EXPECT_EQ(t.level, std::string(100, 'x').c_str());
         EXPECT_EQ(t.par, 6u);
       }},
      {"value word right at the line's end", "IntroCam\r\n{\r\nTGA =\r\nInfoText = \r\n}",
       [](auto& t) {
         // An empty value must stop at the line's end. Reading on would take the first word of the
         // next line as the file name.
         EXPECT_EQ(t.intro[0].m_TGA[0], "");
         EXPECT_EQ(t.intro[0].m_InfoText[0], "");
       }},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // New targets for each case, so no value carries over from the one before.
    Targets t;
    Register(m_pParser.Get(), t);
    // The length is passed along with the text, and the parse reports success even for empty text
    // or text without a match.
    EXPECT_TRUE(m_pParser->ParseBuffer(c.text.data(), uint32_t(c.text.size())));
    // The tokens point into this pass's targets, which are gone in the next one, so none may be
    // left in the list.
    EXPECT_EQ(m_pParser->GetTokenCount(), 0u);
    c.check(t);
  }
}

TEST_F(ParserFixture, LinesThatMatchATokenAreCountedOverEveryParse) {
  // What a caller reads to tell a text that held something its readers know
  // from one that held nothing of the kind.
  const struct {
    const char* what;
    std::string text;
    // The expected rise of the counter, not its total.
    uint32_t matched;
  } cases[] = {
      {"two known lines", "Par = 4\r\nLevel = x", 2},
      {"comment, unknown and malformed lines", "// Par = 4\r\nNothing = 1\r\nPar=4\r\npar = 4", 0},
      {"a line past its reader's array still matches", "Par = 1\r\nPar = 2", 2},
      {"a camera block is one line; its inner lines are its own", "IntroCam\r\n{\r\nInfoText = A\r\n}", 1},
      {"no text", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Targets t;
    Register(m_pParser.Get(), t);
    // The counter runs on over all parses, so only the difference belongs to this text.
    const uint32_t before = m_pParser->GetMatchedLineCount();
    m_pParser->ParseBuffer(c.text.data(), uint32_t(c.text.size()));
    EXPECT_EQ(m_pParser->GetMatchedLineCount() - before, c.matched);
  }
}

TEST_F(ParserFixture, NothingIsWrittenOutsideTheReadersArrays) {
  // Counts and indices come from the text: a guard after each array must
  // survive any number of lines and blocks.
  struct {
    uint32_t values[2];
    // The guard directly follows the array, so a write to a third element would change it.
    uint32_t guard;
  } u = {{0, 0}, 0xA5A5A5A5u};
  struct {
    IntroCamInfo intro[1];
    uint32_t guard;
  } ic;
  // This struct has no initializer list, so its guard is set by hand before the parse.
  ic.guard = 0x5A5A5A5Au;
  std::string text;
  // Five lines meet an array of two. The block below likewise claims 1000 texts and gives 15,
  // where a record holds ten.
  for (int i = 0; i < 5; ++i) text += "Value = 7\r\n";
  text += "IntroCam\r\n{\r\nNumInfoText = 1000\r\n";
  for (int i = 0; i < 15; ++i) text += "InfoText = t" + std::to_string(i) + "\r\nTGA = g\r\n";
  text += "}\r\nIntroCam\r\n{\r\nNumInfoText = 4\r\n}\r\n";
  m_pParser->SetTokenUint("Value", u.values, 2);
  m_pParser->SetTokenIntroCamera("IntroCam", ic.intro, 1);
  m_pParser->ParseBuffer(text.data(), uint32_t(text.size()));
  EXPECT_EQ(u.values[0], 7u);
  EXPECT_EQ(u.values[1], 7u);
  EXPECT_EQ(u.guard, 0xA5A5A5A5u);
  EXPECT_EQ(ic.guard, 0x5A5A5A5Au);
  // The count is held within the record's ten entries; the second block has
  // no record and changes nothing.
  EXPECT_EQ(ic.intro[0].m_nNumInfoText, IntroCamInfo::kMaxInfoTexts);
  // t9 fills the last place; t10 to t14 are dropped and do not overwrite it.
  EXPECT_EQ(ic.intro[0].m_InfoText[9], "t9");

  // A 221st token is refused.
  uint32_t sink[ParserMan::kMaxTokens + 1] = {};
  // The loop runs one time more than the limit, because the condition includes kMaxTokens itself.
  for (uint32_t i = 0; i <= ParserMan::kMaxTokens; ++i) m_pParser->SetTokenUint("Value", &sink[i], 1);
  EXPECT_EQ(m_pParser->GetTokenCount(), ParserMan::kMaxTokens);
  m_pParser->ParseBuffer("Value = 1", 9);
  // All the tokens share one name, and the line goes to the first one registered.
  EXPECT_EQ(sink[0], 1u);
  EXPECT_EQ(sink[ParserMan::kMaxTokens], 0u);
}

TEST_F(ParserFixture, ValueReadersWorkOnRawTextAndReportTheirEnd) {
  // The layout parser reads vectors from raw text that is not terminated.
  const char text[] = {'x', '(', '3', ',', ' ', '4', ')', ' ', ' ', 'Z', '(', '5'};
  // Starting at the bracket, the reader takes both numbers, the closing bracket and the two spaces
  // behind it, and stops at index 9, the Z. The caller can go on reading from there.
  XVector2f v = {};
  int32_t pos = 1;
  ParserMan::ReadVector2(text, sizeof(text), pos, v);
  EXPECT_EQ(v.x, 3.0f);
  EXPECT_EQ(v.y, 4.0f);
  EXPECT_EQ(pos, 9);
  pos = 10;
  ParserMan::ReadVector2(text, sizeof(text), pos, v);
  EXPECT_EQ(v.x, 5.0f);
  EXPECT_EQ(v.y, 0.0f);
  // The text ends before a second number or a bracket, so the position stops at the length, 12,
  // and y is set to 0.
  EXPECT_EQ(pos, int32_t(sizeof(text)));
  // A carriage return ends the value.
  XColor4ub c = {9, 9, 9, 9};
  pos = 0;
  ParserMan::ReadColor4ub("(1,2\r\n3,4)", 10, pos, c);
  EXPECT_EQ(c.r, 1);
  EXPECT_EQ(c.g, 2);
  EXPECT_EQ(c.b, 0);
  // Index 4 is the carriage return itself. The reader does not step over it, and the 3 on the next
  // line is not taken as blue.
  EXPECT_EQ(pos, 4);
  // A start outside the text reads nothing.
  pos = 50;
  ParserMan::ReadColor4ub("(1,2)", 5, pos, c);
  // Red held 1 from the call above, so the 0 shows that the target is cleared even when nothing
  // can be read.
  EXPECT_EQ(c.r, 0);
}

TEST_F(ParserFixture, FileIdsFollowTheNameTable) {
  EXPECT_EQ(ParserMan::GetFileID("Frontend/Results.txt"), 58);
  // Names are compared with letter case, and the table itself uses both Frontend and FrontEnd, so
  // a path has to be spelled exactly as its entry.
  EXPECT_EQ(ParserMan::GetFileID("FrontEnd/Results.txt"), -1);
  EXPECT_EQ(ParserMan::GetFileID("GameOptions.txt"), 3);
  EXPECT_EQ(ParserMan::GetFileID("FrontEnd/RuvaChallenges.txt"), 246);
  EXPECT_EQ(ParserMan::GetFileID("Frontend/Stats.txt"), 59);
  EXPECT_EQ(ParserMan::GetFileID("FrontEnd/ControlsPC.txt"), 87);
  EXPECT_EQ(ParserMan::GetFileID(""), -1);
  for (int c = 1; c <= 5; ++c) {
    // Each course takes 24 ids in a row, its data file and then 23 holes. Course 2 starts at 120 +
    // 24 = 144, and its hole 5 is 149.
    EXPECT_EQ(ParserMan::GetFileID(("Course_" + std::to_string(c) + "_Data.txt").c_str()), 120 + 24 * (c - 1));
    for (int h = 1; h <= 23; ++h)
      EXPECT_EQ(ParserMan::GetFileID(("Course_" + std::to_string(c) + "_Hole_" + std::to_string(h) + ".txt").c_str()),
                120 + 24 * (c - 1) + h);
  }
}

TEST_F(ParserFixture, ParseFileOfAnUnloadedIdDropsTheTokens) {
  // Two entries only: ids from 2 on are not loaded.
  std::string packed = BuildPacked({{1, "Par = 5\r\n"}}, 2);
  ASSERT_EQ(ZYM_OK,
            m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  uint32_t par = 0;
  m_pParser->SetTokenUint("Par", &par, 1);
  EXPECT_FALSE(m_pParser->ParseFile(ParserMan::GetFileID("AI.txt")));
  EXPECT_EQ(m_pParser->GetTokenCount(), 0u);
  // The next parse starts without the earlier token.
  EXPECT_TRUE(m_pParser->ParseFile(1));
  // The parse succeeds but par stays 0, because the failed call above already removed its token.
  EXPECT_EQ(par, 0u);
  m_pParser->SetTokenUint("Par", &par, 1);
  EXPECT_TRUE(m_pParser->ParseFile(1));
  EXPECT_EQ(par, 5u);
  // Valid ids run from 0 to 246, so the numbers just outside both ends are refused.
  EXPECT_FALSE(m_pParser->ParseFile(-1));
  EXPECT_FALSE(m_pParser->ParseFile(247));
}

TEST_F(ParserFixture, PackedDataIsSplitByIdAndBadEntriesAreRefused) {
  std::string packed = BuildPacked({{0, "mine"}, {3, "Frontend = 1"}, {246, "last"}});
  auto load = [&](const std::string& bytes) {
    return m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
  };
  ASSERT_EQ(load(packed), ZYM_OK);
  // The text is built from pointer and size, so the check does not rely on a terminator in the
  // buffer.
  EXPECT_EQ(std::string(m_pParser->GetFileBuffer(3), m_pParser->GetFileBufferSize(3)), "Frontend = 1");
  EXPECT_EQ(std::string(m_pParser->GetFileBuffer(246), m_pParser->GetFileBufferSize(246)), "last");
  // An id inside the table without any text counts as loaded, with size 0. That is different from
  // an id the table does not reach.
  EXPECT_TRUE(m_pParser->IsFileLoaded(5));
  EXPECT_EQ(m_pParser->GetFileBufferSize(5), 0u);
  m_pParser->CleanUp();
  EXPECT_FALSE(m_pParser->IsFileLoaded(3));
  EXPECT_EQ(m_pParser->GetFileBuffer(3), nullptr);

  // Writes v at a byte position, low byte first. Position 0 holds the entry count, 4 the offset of
  // entry 0 and 8 its size.
  auto patch = [](std::string bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
    return bytes;
  };
  struct Bad {
    const char* what;
    std::string bytes;
    // Damage to the count or the table stops the whole load, while a bad entry 0 leaves the other
    // entries usable.
    bool entry3Loaded;
  };
  // Ten entries need a table of 4 + 8 * 10 = 84 bytes, more than the 40 given. In the last case
  // offset plus size wraps to 1 in 32 bits, so a check on that sum alone would accept it.
  const Bad bad[] = {
      {"too many entries", patch(packed, 0, 248), false},
      {"table longer than the file", BuildPacked({}, 10).substr(0, 40), false},
      {"shorter than the count", std::string("\x01\x00", 2), false},
      {"entry 0 size past the end", patch(packed, 8, 1000000), true},
      {"entry 0 offset past the end", patch(packed, 4, 0x7FFFFFFF), true},
      {"offset and size wrapping 32 bits", patch(patch(packed, 4, 0xFFFFFFFFu), 8, 2), true},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    m_pParser->CleanUp();
    // The load reports failure even when good entries were kept, so this result does not mean that
    // nothing is loaded.
    EXPECT_EQ(load(b.bytes), ZYM_E_FAIL);
    EXPECT_FALSE(m_pParser->IsFileLoaded(0));
    EXPECT_EQ(m_pParser->IsFileLoaded(3), b.entry3Loaded);
  }
  // Fewer entries than ids load the ids they have.
  m_pParser->CleanUp();
  EXPECT_EQ(load(BuildPacked({{1, "one"}}, 2)), ZYM_OK);
  EXPECT_TRUE(m_pParser->IsFileLoaded(1));
  EXPECT_FALSE(m_pParser->IsFileLoaded(2));
}

TEST_F(ParserFixture, StartMessageLoadsThePackedFileAndLooseFilesReload) {
  TempDir dir;
  WriteFile(dir.Path("AllTxtFiles.bin"), BuildPacked({{2, "Par = 1"}, {58, "packed"}}));
  WriteFile(dir.Path("Plob.txt"), "Par = 2\r\n");
  WriteFile(dir.Path("Frontend/Results.txt"), "loose");
  CommonMapping mapping(dir.Path());

  TaskBirthMessage birth(7);
  // The birth message both gives the parser its task id and loads the packed file from the mapped
  // folder.
  ASSERT_EQ(m_pParser->HandleMessage(&birth), ZYM_OK);
  EXPECT_EQ(m_pParser->GetTaskId(), 7u);
  ASSERT_TRUE(m_pParser->IsFileLoaded(2));
  EXPECT_TRUE(m_pParser->LoadFile(58));  // already loaded: kept
  EXPECT_EQ(std::string(m_pParser->GetFileBuffer(58), m_pParser->GetFileBufferSize(58)), "packed");

  // The loose text replaces the packed one, so Par changes from 1 to 2 in the parse below.
  EXPECT_TRUE(m_pParser->ReloadFile(2));
  uint32_t par = 0;
  m_pParser->SetTokenUint("Par", &par, 1);
  EXPECT_TRUE(m_pParser->ParseFile(2));
  EXPECT_EQ(par, 2u);
  EXPECT_TRUE(m_pParser->ReloadFile(58));
  EXPECT_EQ(std::string(m_pParser->GetFileBuffer(58), m_pParser->GetFileBufferSize(58)), "loose");
  // A missing loose file leaves the id unloaded.
  EXPECT_FALSE(m_pParser->ReloadFile(3));
  EXPECT_FALSE(m_pParser->IsFileLoaded(3));
  EXPECT_FALSE(m_pParser->ReloadFile(86));

  TaskDeathMessage death;
  // The death message releases the texts, both the reloaded and the packed ones.
  m_pParser->HandleMessage(&death);
  EXPECT_FALSE(m_pParser->IsFileLoaded(2));
  EXPECT_EQ(m_pParser->GetFileBuffer(58), nullptr);
}

TEST_F(ParserFixture, MissingPackedFileLoadsNothing) {
  TempDir dir;
  CommonMapping mapping(dir.Path());
  EXPECT_EQ(m_pParser->Initialize(), ZYM_E_FAIL);
  // After the failed start each id has to answer as unloaded, not as an empty text.
  for (int32_t id = 0; id < int32_t(kNumTxtFiles); ++id) EXPECT_FALSE(m_pParser->IsFileLoaded(id));
}

}  // namespace
