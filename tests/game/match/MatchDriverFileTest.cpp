// The match driver's file reader: a good file read whole, bad lines refused
// with their number and nothing kept, and a file read from disk.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "input/VPadStatus.h"
#include "match/MatchDriverFile.h"

namespace {

// One object parses a refused text first and a good one second, then an observer's text, so each
// later read must also start clean of the one before it.
TEST(MatchDriverFileTest, ReadsAHostWithShotsAndFaults) {
  // Comment lines count towards the line number: the # line is 1, role 2, session 3, and the trace
  // with its extra word 4, which is the number the message must name.
  const std::string text =
      "# a host that plays two shots\n"
      "role host\n"
      "session plobs-test_1\n"
      "trace /tmp/host trace.txt\n";
  MatchDriverFile file;
  std::string error;
  // A path holding a space is refused: the trace path is one word.
  EXPECT_FALSE(file.Parse(text, error));
  // find returns npos when the text is absent, so this asks only that the message contains the
  // line number, not for its full wording.
  EXPECT_NE(error.find("line 4"), std::string::npos) << error;

  // Beyond the entries, this text covers a comment after a value, a line ending in \r\n and a
  // blank line. None of them may end up in a value or stop the read.
  const std::string good =
      "role host   # publishes\n"
      "session plobs-test_1\r\n"
      "trace /tmp/host.trace\n"
      "\n"
      "limit 5000\n"
      "hole 2 7\n"
      "checks 6\n"
      "lobby open\n"
      "shot 0 left 30\n"
      "shot 0 cross+up 1\n"
      "shot 2 none 10\n"
      "fault 3 landscape 100 7\n"
      "fault 5 task 0 0\n";
  // ASSERT rather than EXPECT, since the getters below mean nothing if the parse was refused. The
  // error text goes into the failure output.
  ASSERT_TRUE(file.Parse(good, error)) << error;
  EXPECT_EQ(MatchDriverFile::kRole_Host, file.GetRole());
  EXPECT_FALSE(file.IsObserver());
  // The session line ended in \r\n, so an exact match here shows that the carriage return was not
  // kept as part of the name.
  EXPECT_EQ("plobs-test_1", file.GetSession());
  EXPECT_EQ("/tmp/host.trace", file.GetTrace());
  EXPECT_EQ(5000u, file.GetLimit());
  // The hole entry carries two numbers, course first and then hole: "hole 2 7" gives course 2 and
  // hole 7.
  EXPECT_EQ(2u, file.GetCourse());
  EXPECT_EQ(7u, file.GetHole());
  EXPECT_EQ(6u, file.GetChecks());
  EXPECT_TRUE(file.UsesOpenLobby());
  // The count is asserted before the elements are indexed, so a short list ends the test instead
  // of reading past its end. Two of the three shots share turn 0, so equal turns are allowed; only
  // a step back to an earlier turn is refused.
  ASSERT_EQ(3u, file.GetShots().size());
  EXPECT_EQ(0u, file.GetShots()[0].m_uTurn);
  // The braces turn the constant into the unsigned type it is compared with, and would not compile
  // if its value did not fit.
  EXPECT_EQ(uint32_t{VPadStatus::kLeft}, file.GetShots()[0].m_uButtons);
  EXPECT_EQ(30u, file.GetShots()[0].m_uSteps);
  EXPECT_EQ(9u, file.GetShots()[0].m_uLine);
  // Names joined by + become one mask, the bitwise or of their buttons.
  EXPECT_EQ(uint32_t{VPadStatus::kCross | VPadStatus::kUp}, file.GetShots()[1].m_uButtons);
  // The word none stands for an empty mask, so a shot can let its steps pass with nothing pressed.
  EXPECT_EQ(0u, file.GetShots()[2].m_uButtons);
  EXPECT_EQ(2u, file.GetShots()[2].m_uTurn);
  ASSERT_EQ(2u, file.GetFaults().size());
  // The numbers of a fault are turn, byte and bit, with the part's name after the turn: "fault 3
  // landscape 100 7" is turn 3, byte 100, bit 7. Bit 7 is also the highest one accepted.
  EXPECT_EQ(MatchDriverFile::kPart_Landscape, file.GetFaults()[0].m_ePart);
  EXPECT_EQ(100u, file.GetFaults()[0].m_uByte);
  EXPECT_EQ(7u, file.GetFaults()[0].m_uBit);
  EXPECT_EQ(MatchDriverFile::kPart_Task, file.GetFaults()[1].m_ePart);
  EXPECT_EQ(5u, file.GetFaults()[1].m_uTurn);

  // An observer takes only a trace; the default limit applies.
  ASSERT_TRUE(file.Parse("observe\ntrace obs.txt", error)) << error;
  // This text has no newline at its end, so the last line must be read without one.
  EXPECT_FALSE(file.SignsInAgain());
  // One that waits, after a lost connection, until the game signs in again.
  MatchDriverFile again;
  ASSERT_TRUE(again.Parse("observe\ntrace obs.txt\nsignin again\n", error)) << error;
  EXPECT_TRUE(again.IsObserver());
  EXPECT_TRUE(again.SignsInAgain());
  // From here the checks go back to the first object, which held the full host file before it read
  // the observer's text. The defaults below therefore prove that a successful parse also clears
  // role, hole, checks, lobby and shots.
  EXPECT_TRUE(file.IsObserver());
  EXPECT_EQ(MatchDriverFile::kRole_None, file.GetRole());
  EXPECT_EQ(MatchDriverFile::kDefaultLimit, file.GetLimit());
  EXPECT_EQ(1u, file.GetCourse());
  EXPECT_EQ(1u, file.GetHole());
  EXPECT_EQ(0u, file.GetChecks());
  EXPECT_FALSE(file.UsesOpenLobby());
  EXPECT_TRUE(file.GetShots().empty());
}

// Each row is parsed over a good file, and must be refused with the expected message and leave
// every getter checked below at its default.
TEST(MatchDriverFileTest, RefusesBadFilesWithTheLineAndKeepsNothing) {
  const std::string head = "role join\nsession s\ntrace t\n";
  struct Case {
    const char* m_pName;
    // A std::string rather than a char pointer, because one row holds a NUL byte that a pointer's
    // text would end at.
    std::string m_Text;
    const char* m_pWhere;  // in the message
  };
  // Rows that expect a line number break a rule at that line; those that expect a phrase break one
  // about the file as a whole, such as lockstep without stepped. The NUL row passes its length of
  // 14, as the text would otherwise stop at "shot 1 up 3", which is valid. The last row exceeds
  // kMaxBytes by the 28 bytes of head, and its filler is all # so that only the size can be at
  // fault.
  const Case cases[] = {
      {"unknown entry", head + "jump 3\n", "line 4"},
      {"second role", head + "role host\n", "line 4"},
      {"bad role", "role server\nsession s\ntrace t\n", "line 1"},
      {"session with a slash", "role join\nsession a/b\ntrace t\n", "line 2"},
      {"session too long", "role join\nsession " + std::string(33, 'a') + "\ntrace t\n", "line 2"},
      {"second trace", head + "trace u\n", "line 4"},
      {"trace too long", "role join\nsession s\ntrace " + std::string(1025, 'a') + "\n", "line 3"},
      {"limit zero", head + "limit 0\n", "line 4"},
      {"limit too large", head + "limit 10000001\n", "line 4"},
      {"limit twice", head + "limit 5\nlimit 6\n", "line 5"},
      {"hole zero", head + "hole 0 1\n", "line 4"},
      {"hole past the most", head + "hole 1 65\n", "line 4"},
      {"hole missing its number", head + "hole 1\n", "line 4"},
      {"hole twice", head + "hole 1 1\nhole 1 2\n", "line 5"},
      {"checks past the most", head + "checks 10001\n", "line 4"},
      {"checks twice", head + "checks 1\nchecks 2\n", "line 5"},
      {"lobby of another kind", head + "lobby ranked\n", "line 4"},
      {"lobby without its kind", head + "lobby\n", "line 4"},
      {"lobby with two kinds", head + "lobby open open\n", "line 4"},
      {"lobby twice", head + "lobby open\nlobby open\n", "line 5"},
      {"number with sign", head + "shot +1 up 3\n", "line 4"},
      {"number with leading zero", head + "shot 01 up 3\n", "line 4"},
      {"number past 32 bits", head + "shot 1 up 99999999999\n", "line 4"},
      {"turn past the most", head + "shot 10001 up 3\n", "line 4"},
      {"shot of no steps", head + "shot 1 up 0\n", "line 4"},
      {"shot of steps past the most", head + "shot 1 up 100001\n", "line 4"},
      {"unknown button", head + "shot 1 jump 3\n", "line 4"},
      {"repeated button", head + "shot 1 up+up 3\n", "line 4"},
      {"empty button name", head + "shot 1 up+ 3\n", "line 4"},
      {"none joined", head + "shot 1 none+up 3\n", "line 4"},
      {"shots out of turn order", head + "shot 4 up 3\nshot 3 up 3\n", "line 5"},
      {"shot missing its steps", head + "shot 1 up\n", "line 4"},
      {"fault of an unknown part", head + "fault 3 mask 1 1\n", "line 4"},
      {"fault bit past 7", head + "fault 3 task 1 8\n", "line 4"},
      {"fault byte past the most", head + "fault 3 task 16777216 1\n", "line 4"},
      {"two faults a turn", head + "fault 3 task 1 1\nfault 3 landscape 1 1\n", "line 5"},
      {"NUL byte", head + std::string("shot 1 up 3\0x\n", 14), "line 4"},
      {"observe with an argument", "observe now\ntrace t\n", "line 1"},
      {"no trace", "role join\nsession s\n", "no trace"},
      {"no role", "session s\ntrace t\n", "role and a session"},
      {"no session", "role host\ntrace t\n", "role and a session"},
      {"observer with a role", "observe\nrole host\nsession s\ntrace t\n", "observing"},
      {"observer with a shot", "observe\ntrace t\nshot 1 up 1\n", "observing"},
      {"observer with a hole", "observe\ntrace t\nhole 1 2\n", "observing"},
      {"observer with a lobby", "observe\ntrace t\nlobby open\n", "observing"},
      {"strokes of another kind", head + "strokes manual\n", "line 4"},
      {"strokes twice", head + "strokes auto\nstrokes auto\n", "line 5"},
      {"style of another kind", head + "style private\n", "line 4"},
      {"style without its kind", head + "style\n", "line 4"},
      {"style twice", head + "style fun\nstyle ranked\n", "line 5"},
      {"strokes beside shots", head + "strokes auto\nshot 1 up 3\n", "takes no shot"},
      {"observer with strokes", "observe\ntrace t\nstrokes auto\n", "observing"},
      {"observer with a style", "observe\ntrace t\nstyle ranked\n", "observing"},
      {"signin of another kind", head + "signin now\n", "line 4"},
      {"signin twice", head + "signin again\nsignin again\n", "line 5"},
      {"stepped drawing never", head + "stepped 0\n", "line 4"},
      {"stepped drawing past the most", head + "stepped 1001\n", "line 4"},
      {"stepped twice", head + "stepped 1\nstepped 2\n", "line 5"},
      {"stepped without its count", head + "stepped\n", "line 4"},
      {"lockstep window zero", head + "stepped 1\nlockstep 0\n", "line 5"},
      {"lockstep window past the most", head + "stepped 1\nlockstep 65\n", "line 5"},
      {"lockstep twice", head + "stepped 1\nlockstep 1\nlockstep 2\n", "line 6"},
      {"lockstep on the wall clock", head + "lockstep 1\n", "needs a stepped clock"},
      {"too large", head + std::string(MatchDriverFile::kMaxBytes, '#'), "64 KiB"},
  };
  for (const Case& c : cases) {
    MatchDriverFile file;
    std::string error;
    // A good file first, so that a refusal must also drop what it held.
    ASSERT_TRUE(
        file.Parse(head + "shot 1 up 3\nlimit 9\nhole 3 4\nchecks 5\nlobby open\nstepped 2\nlockstep 1\n", error))
        << error;
    // EXPECT lets the loop go on to the remaining rows after a failure, and the row's name in the
    // output tells which one failed.
    EXPECT_FALSE(file.Parse(c.m_Text, error)) << c.m_pName;
    EXPECT_NE(error.find(c.m_pWhere), std::string::npos) << c.m_pName << ": " << error;
    EXPECT_TRUE(file.GetShots().empty()) << c.m_pName;
    // The good file has no fault, so this watches for leftovers of the refused text itself: in
    // "two faults a turn" the first fault is valid and must still be dropped when the second is
    // refused.
    EXPECT_TRUE(file.GetFaults().empty()) << c.m_pName;
    EXPECT_TRUE(file.GetTrace().empty()) << c.m_pName;
    EXPECT_EQ(MatchDriverFile::kRole_None, file.GetRole()) << c.m_pName;
    EXPECT_EQ(MatchDriverFile::kDefaultLimit, file.GetLimit()) << c.m_pName;
    // The good file set hole 4 of course 3, so 1 here is the default restored and not a value that
    // was never touched.
    EXPECT_EQ(1u, file.GetHole()) << c.m_pName;
    EXPECT_EQ(0u, file.GetChecks()) << c.m_pName;
    EXPECT_FALSE(file.UsesOpenLobby()) << c.m_pName;
    EXPECT_FALSE(file.PlaysStrokes()) << c.m_pName;
    // Fun is the default. The observer row with "style ranked" would show here if a refused text
    // kept its style.
    EXPECT_EQ(MatchDriverFile::kStyle_Fun, file.GetStyle()) << c.m_pName;
    // Zero means that no stepped entry applies. It cannot be confused with a value from a file,
    // since "stepped 0" is itself refused.
    EXPECT_EQ(0u, file.GetDrawEvery()) << c.m_pName;
    EXPECT_EQ(0u, file.GetWindow()) << c.m_pName;
  }
}

// The stepped clock and lockstep: the wall clock unless asked, a stepped
// clock alone, or a stepped clock in lockstep; a menu walk and an observer
// take them too, as every run may step.
TEST(MatchDriverFileTest, ReadsTheSteppedClockAndTheLockstepWindow) {
  const std::string head = "role join\nsession s\ntrace t\n";
  struct Case {
    std::string m_Text;
    uint32_t m_uDrawEvery;
    uint32_t m_uWindow;
  };
  // The largest accepted values, stepped 1000 and lockstep 64, stand one below the 1001 and 65
  // refused above. That row also puts lockstep before stepped, so whether a stepped clock is
  // present can only be judged once the whole text is read.
  const Case cases[] = {
      {head, 0, 0},
      {head + "stepped 1\n", 1, 0},
      {"lockstep 64\n" + head + "stepped 1000\n", 1000, 64},
      {"menu host\ntrace t\nstepped 4\nlockstep 1\n", 4, 1},
      {"observe\ntrace t\nstepped 8\nlockstep 2\n", 8, 2},
  };
  for (const Case& c : cases) {
    MatchDriverFile file;
    std::string error;
    ASSERT_TRUE(file.Parse(c.m_Text, error)) << c.m_Text << error;
    EXPECT_EQ(c.m_uDrawEvery, file.GetDrawEvery()) << c.m_Text;
    EXPECT_EQ(c.m_uWindow, file.GetWindow()) << c.m_Text;
  }
}

// The driver's own golfer and the published game style: fun unless asked.
TEST(MatchDriverFileTest, ReadsTheOwnGolferAndTheGameStyle) {
  const std::string head = "role join\nsession s\ntrace t\n";
  struct Case {
    std::string m_Text;
    bool m_bStrokes;
    MatchDriverFile::Style m_eStyle;
    bool m_bAgain;
  };
  // The ranked row names its style before the strokes and the last row gives the default style
  // explicitly. That row also shows that a player with a role, and not just an observer, may ask
  // to sign in again.
  const Case cases[] = {
      {head, false, MatchDriverFile::kStyle_Fun, false},
      {head + "strokes auto\n", true, MatchDriverFile::kStyle_Fun, false},
      {head + "style ranked\nstrokes auto\n", true, MatchDriverFile::kStyle_Ranked, false},
      {head + "style fun\nsignin again\n", false, MatchDriverFile::kStyle_Fun, true},
  };
  for (const Case& c : cases) {
    MatchDriverFile file;
    std::string error;
    ASSERT_TRUE(file.Parse(c.m_Text, error)) << c.m_Text << error;
    EXPECT_EQ(c.m_bStrokes, file.PlaysStrokes()) << c.m_Text;
    EXPECT_EQ(c.m_eStyle, file.GetStyle()) << c.m_Text;
    EXPECT_EQ(c.m_bAgain, file.SignsInAgain()) << c.m_Text;
    // Strokes set only a flag and add no entries to the shot list; a file that gives both is
    // refused.
    EXPECT_TRUE(file.GetShots().empty()) << c.m_Text;
  }
}

// A menu walk: "menu host" or "menu search" with a trace (and a limit);
// it plays no match, so every match entry beside it is refused, as are a
// second walk and another kind. A refusal drops the walk read before.
TEST(MatchDriverFileTest, ReadsAMenuWalkAndRefusesMatchEntriesBesideIt) {
  struct Good {
    std::string m_Text;
    MatchDriverFile::Menu m_eMenu;
    uint32_t m_uLimit;
  };
  // The second row has its trace before the menu entry and a comment after the path, so neither
  // the order nor the comment may matter.
  const Good goods[] = {
      {"menu host\ntrace a.trace\n", MatchDriverFile::kMenu_Host, MatchDriverFile::kDefaultLimit},
      {"trace b.trace # first\nmenu search\nlimit 7000\n", MatchDriverFile::kMenu_Search, 7000u},
  };
  for (const Good& g : goods) {
    MatchDriverFile file;
    std::string error;
    ASSERT_TRUE(file.Parse(g.m_Text, error)) << g.m_Text << error;
    EXPECT_EQ(g.m_eMenu, file.GetMenu()) << g.m_Text;
    EXPECT_EQ(g.m_uLimit, file.GetLimit()) << g.m_Text;
    // A walk is neither a player nor an observer: the role stays none and the observer flag stays
    // off, leaving GetMenu to tell it apart.
    EXPECT_EQ(MatchDriverFile::kRole_None, file.GetRole()) << g.m_Text;
    EXPECT_FALSE(file.IsObserver()) << g.m_Text;
  }

  struct Case {
    const char* m_pName;
    std::string m_Text;
    const char* m_pWhere;  // in the message
  };
  const std::string walk = "menu host\ntrace t\n";
  // Some rows repeat the default value, as "checks 0", "hole 1 1" and "style fun" do. They are
  // still refused, so the parser must note that an entry was present and not merely compare its
  // value with the default.
  const Case cases[] = {
      {"menu of another kind", "menu join\ntrace t\n", "line 1"},
      {"menu without its kind", "menu\ntrace t\n", "line 1"},
      {"menu with two kinds", "menu host search\ntrace t\n", "line 1"},
      {"menu twice", walk + "menu search\n", "line 3"},
      {"menu without a trace", "menu search\n", "no trace"},
      {"menu with a role", walk + "role host\n", "menu walk"},
      {"menu with a session", walk + "session s\n", "menu walk"},
      {"menu with observe", walk + "observe\n", "menu walk"},
      {"menu with a hole", walk + "hole 1 1\n", "menu walk"},
      {"menu with checks", walk + "checks 0\n", "menu walk"},
      {"menu with a lobby", walk + "lobby open\n", "menu walk"},
      {"menu with a shot", walk + "shot 1 up 3\n", "menu walk"},
      {"menu with a fault", walk + "fault 1 task 1 1\n", "menu walk"},
      {"menu with strokes", walk + "strokes auto\n", "menu walk"},
      {"menu with a style", walk + "style fun\n", "menu walk"},
  };
  for (const Case& c : cases) {
    MatchDriverFile file;
    std::string error;
    // The walk read first is a search with limit 9, so the none, default limit and empty trace
    // expected below show that the refusal cleared it.
    ASSERT_TRUE(file.Parse("menu search\ntrace t\nlimit 9\n", error)) << error;
    EXPECT_FALSE(file.Parse(c.m_Text, error)) << c.m_pName;
    EXPECT_NE(error.find(c.m_pWhere), std::string::npos) << c.m_pName << ": " << error;
    EXPECT_EQ(MatchDriverFile::kMenu_None, file.GetMenu()) << c.m_pName;
    EXPECT_EQ(MatchDriverFile::kDefaultLimit, file.GetLimit()) << c.m_pName;
    EXPECT_TRUE(file.GetTrace().empty()) << c.m_pName;
  }
}

TEST(MatchDriverFileTest, ReadsNumbersAndButtonsAtTheirBounds) {
  uint32_t value = 0;
  // The second argument is the largest value allowed, and it is inclusive, as the next call shows
  // by reading 4294967295 against that same limit.
  EXPECT_TRUE(MatchDriverFile::ParseNumber("0", 5, value));
  EXPECT_EQ(0u, value);
  EXPECT_TRUE(MatchDriverFile::ParseNumber("4294967295", 0xFFFFFFFFu, value));
  EXPECT_EQ(0xFFFFFFFFu, value);
  // One more than 32 bits can hold. Kept in 32 bits it would wrap to 0 and pass the limit, so the
  // overflow has to be caught before the value is compared.
  EXPECT_FALSE(MatchDriverFile::ParseNumber("4294967296", 0xFFFFFFFFu, value));
  EXPECT_FALSE(MatchDriverFile::ParseNumber("6", 5, value));
  EXPECT_FALSE(MatchDriverFile::ParseNumber("", 5, value));
  // The whole text must be digits; a valid number followed by a letter is not cut short to 1.
  EXPECT_FALSE(MatchDriverFile::ParseNumber("1a", 5, value));

  uint32_t buttons = 0;
  // All twelve button names in one text, compared below with the or of their constants, so a name
  // missing or mapped to another button's bit changes the mask.
  ASSERT_TRUE(MatchDriverFile::ButtonsOf("start+up+right+down+left+l+r+triangle+circle+cross+square+select", buttons));
  const uint32_t all = VPadStatus::kStart | VPadStatus::kUp | VPadStatus::kRight | VPadStatus::kDown |
                       VPadStatus::kLeft | VPadStatus::kL | VPadStatus::kR | VPadStatus::kTriangle |
                       VPadStatus::kCircle | VPadStatus::kCross | VPadStatus::kSquare | VPadStatus::kSelect;
  EXPECT_EQ(all, buttons);
  // An empty text is not the same as none: having no buttons must be said in words. A lone + is
  // two empty names, and names are matched by case, so "Up" is unknown.
  EXPECT_FALSE(MatchDriverFile::ButtonsOf("", buttons));
  EXPECT_FALSE(MatchDriverFile::ButtonsOf("+", buttons));
  EXPECT_FALSE(MatchDriverFile::ButtonsOf("Up", buttons));
}

TEST(MatchDriverFileTest, LoadsAFileAndRefusesAMissingOne) {
  const std::string path = ::testing::TempDir() + "match_driver_file_test.txt";
  // Binary mode keeps the newlines as written on every platform.
  std::FILE* pFile = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, pFile);
  const std::string text = "role join\nsession room\ntrace out.txt\nshot 1 cross 2\n";
  // With an item size of 1, fwrite returns the number of bytes, so a short write ends the test
  // here and not as a puzzling parse error.
  ASSERT_EQ(text.size(), std::fwrite(text.data(), 1, text.size(), pFile));
  // Closing flushes the buffered text to disk, which must happen before Load opens the same path.
  std::fclose(pFile);

  MatchDriverFile file;
  std::string error;
  ASSERT_TRUE(file.Load(path.c_str(), error)) << error;
  EXPECT_EQ(MatchDriverFile::kRole_Join, file.GetRole());
  EXPECT_EQ("room", file.GetSession());
  ASSERT_EQ(1u, file.GetShots().size());
  EXPECT_EQ(uint32_t{VPadStatus::kCross}, file.GetShots()[0].m_uButtons);
  // Removing the file cleans up and also sets up the next check, where the same path is now
  // missing.
  std::remove(path.c_str());

  EXPECT_FALSE(file.Load(path.c_str(), error));
  EXPECT_NE(error.find("could not be opened"), std::string::npos) << error;
  // The object still held one shot from the successful load, so a file that cannot be opened must
  // clear the old contents just as a refused text does.
  EXPECT_TRUE(file.GetShots().empty());
  // A null path is refused by a false return, like an empty one, so a caller may pass on a path
  // that was never set.
  EXPECT_FALSE(file.Load(nullptr, error));
  EXPECT_FALSE(file.Load("", error));
}

}  // namespace
