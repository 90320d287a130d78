// The names reported missing: each key once, the keys of names as the
// particle effects hash theirs, and a full table that reports nothing more
// and says so once.
#include <gtest/gtest.h>
#include <string>

#include "BaseTestSupport.h"
#include "base/MissedNames.h"
#include "engine/XBase/LogTestSupport.h"

namespace {

class MissedNamesTest : public EngineStartedTest {};

TEST_F(MissedNamesTest, EachKeyOnceUntilTheTableIsFull) {
  // h = 5381, then h = (h * 33) ^ byte: "abc" is 193409669.
  EXPECT_EQ(193409669u, MissedNames::KeyOf("abc"));
  EXPECT_EQ(5381u, MissedNames::KeyOf(""));
  EXPECT_EQ(5381u, MissedNames::KeyOf(nullptr));

  MissedNames missed;
  EXPECT_TRUE(missed.FirstMiss(MissedNames::KeyOf("Gone")));
  EXPECT_FALSE(missed.FirstMiss(MissedNames::KeyOf("Gone")));
  EXPECT_TRUE(missed.FirstMiss(MissedNames::KeyOf("Hidden")));
  EXPECT_EQ(2u, missed.GetCount());
  for (uint32_t k = 1000; missed.GetCount() < MissedNames::kMaxNames; ++k) EXPECT_TRUE(missed.FirstMiss(k));
  // Full: known keys stay known, new ones are not reported, which is said
  // once.
  StdoutCapture log;
  EXPECT_FALSE(missed.FirstMiss(7));
  EXPECT_FALSE(missed.FirstMiss(8));
  EXPECT_FALSE(missed.FirstMiss(MissedNames::KeyOf("Hidden")));
  const std::string text = log.Take();
  const std::string line = "MissedNames: 64 missing names reported; further ones are not";
  const size_t at = text.find(line);
  EXPECT_NE(std::string::npos, at) << text;
  EXPECT_EQ(std::string::npos, text.find(line, at + 1)) << text;
  EXPECT_EQ(MissedNames::kMaxNames, missed.GetCount());
  // Cleared, the table reports again.
  missed.Clear();
  EXPECT_EQ(0u, missed.GetCount());
  EXPECT_TRUE(missed.FirstMiss(7));
}

}  // namespace
