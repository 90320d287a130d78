// Splitting command lines into arguments, and the process-wide command line.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ZymHelp/XCmdLine.h"

using namespace ZymHelp;

namespace {

std::vector<std::string> Split(const char* pText) {
  XCmdLine cmdLine;
  EXPECT_EQ(cmdLine.Parse(pText), ZYM_OK);
  std::vector<std::string> args;
  for (uint32_t i = 0; i < cmdLine.GetArgCount(); ++i) args.emplace_back(cmdLine.GetArg(i).c_str());
  return args;
}

struct SplitCase {
  const char* m_pText;
  std::vector<std::string> m_args;
};

TEST(XCmdLine, SplitsAtWhiteSpaceAndGroupsQuotes) {
  const SplitCase cases[] = {
      {"/W:800 /H:600 /FS", {"/W:800", "/H:600", "/FS"}},
      {"  \t/W:800\r\n\v\f/FS  ", {"/W:800", "/FS"}},
      // A quoted argument keeps its blanks and loses its quotes; without
      // quotes the same text is two arguments.
      {"\"/CONFIG:My Folder\\a.cfg\" /FS", {"/CONFIG:My Folder\\a.cfg", "/FS"}},
      {"/CONFIG:My Folder\\a.cfg /FS", {"/CONFIG:My", "Folder\\a.cfg", "/FS"}},
      // A quote inside an unquoted argument is an ordinary character.
      {"/A:x\"y z\"", {"/A:x\"y", "z\""}},
      // The closing quote ends the argument even without white space.
      {"\"ab\"cd", {"ab", "cd"}},
      // An unclosed quote runs to the end.
      {"\"a b", {"a b"}},
      // Empty arguments are not added.
      {"\"\" x \"\"", {"x"}},
      {"", {}},
      {"   ", {}},
      {"/CONFIG:ReraVurir\\Default.cfg", {"/CONFIG:ReraVurir\\Default.cfg"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(Split(c.m_pText), c.m_args) << c.m_pText;
}

TEST(XCmdLine, ParseReplacesTheArguments) {
  XCmdLine cmdLine;
  cmdLine.Parse("a b c");
  EXPECT_EQ(cmdLine.GetArgCount(), 3u);
  cmdLine.Parse("d");
  ASSERT_EQ(cmdLine.GetArgCount(), 1u);
  EXPECT_STREQ(cmdLine.GetArg(0).c_str(), "d");
  EXPECT_EQ(cmdLine.Parse(nullptr), ZYM_OK);
  EXPECT_EQ(cmdLine.GetArgCount(), 0u);
}

TEST(XCmdLine, OverlongArgumentIsCut) {
  std::string text = "/X:" + std::string(XString::kMaxLength + 100, 'v') + " /Y";
  XCmdLine cmdLine;
  cmdLine.Parse(text.c_str());
  ASSERT_EQ(cmdLine.GetArgCount(), 2u);
  EXPECT_EQ(cmdLine.GetArg(0).GetLength(), XString::kMaxLength);
  EXPECT_STREQ(cmdLine.GetArg(1).c_str(), "/Y");
}

TEST(XCmdLineDeathTest, IndexOutOfRange) {
  XCmdLine cmdLine;
  cmdLine.Parse("a");
  EXPECT_DEATH(cmdLine.GetArg(1), "");
}

TEST(XCmdLine, ProcessCommandLine) {
  EXPECT_EQ(ZymGetCmdLine(), nullptr);
  XCmdLine cmdLine;
  ZymSetCmdLine(&cmdLine);
  EXPECT_EQ(ZymGetCmdLine(), &cmdLine);
  ZymSetCmdLine(nullptr);
  EXPECT_EQ(ZymGetCmdLine(), nullptr);
}

}  // namespace
