// The HUD tweak file of the game's data ("HUD.txt", text file 10) as the
// HUD reads it: packed by the build, parsed once with every element's
// tokens, each tweak given a usable value.
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>

#include "TestDataPaths.h"
#include "core/ParserMan.h"
#include "game/visuals/VisualsTestSupport.h"

namespace {

std::string ReadWhole(const char* pPath) {
  std::ifstream in(pPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(HudTweakFileTest, EveryHudTweakIsInThePackedGameData) {
  vistest::StartEngine();
  ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
  const std::string packed = ReadWhole(ZYM_PACKED_TEXT_FILE);
  ASSERT_FALSE(packed.empty()) << ZYM_PACKED_TEXT_FILE;
  ASSERT_EQ(ZYM_OK,
            pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  ASSERT_EQ(10, ParserMan::GetFileID("HUD.txt"));
  ASSERT_TRUE(pParser->IsFileLoaded(10));

  const float kUnset = std::numeric_limits<float>::quiet_NaN();
  struct Pair {
    const char* pName;
    XVector2f value;
  } pairs[] = {
      {"DamageNumbersSize", {kUnset, kUnset}},      {"DamageNumbersCritSize", {kUnset, kUnset}},
      {"DamageNumbersMaxedSize", {kUnset, kUnset}}, {"ReticleSize", {kUnset, kUnset}},
      {"TrackerArrowSize", {kUnset, kUnset}},       {"WeaponIconSize", {kUnset, kUnset}},
      {"WeaponIconShow", {kUnset, kUnset}},         {"CommentaryShowPos", {kUnset, kUnset}},
      {"CommentaryHidePos", {kUnset, kUnset}},
  };
  struct Single {
    const char* pName;
    float value;
  } singles[] = {
      {"DamageNumbersMinHeight", kUnset}, {"DamageNumbersHeightVar", kUnset}, {"DamageNumbersSpread", kUnset},
      {"DamageNumbersGravity", kUnset},   {"DamageNumbersDrag", kUnset},      {"ReticleLength", kUnset},
  };
  uint8_t slideFrames = 0;
  uint32_t delayFrames = 0;
  for (Pair& p : pairs) pParser->SetTokenVector2(p.pName, &p.value, 1);
  for (Single& s : singles) pParser->SetTokenFloat(s.pName, &s.value, 1);
  pParser->SetTokenUint8("CommentarySlideFrames", &slideFrames, 1);
  pParser->SetTokenUint("CommentaryDelayFrames", &delayFrames, 1);
  ASSERT_TRUE(pParser->ParseFile(10));

  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.pName);
    EXPECT_TRUE(std::isfinite(p.value.x) && std::isfinite(p.value.y));
    // Sizes are drawn, so they are more than nothing.
    if (std::string(p.pName).find("Size") != std::string::npos) {
      EXPECT_GT(p.value.x, 0.0f);
      EXPECT_GT(p.value.y, 0.0f);
    }
  }
  for (const Single& s : singles) {
    SCOPED_TRACE(s.pName);
    EXPECT_TRUE(std::isfinite(s.value));
    EXPECT_GE(s.value, 0.0f);
  }
  // Numbers must slow down, not speed up, and fall back.
  EXPECT_LE(singles[4].value, 1.0f);
  EXPECT_GT(singles[4].value, 0.0f);
  EXPECT_GT(singles[3].value, 0.0f);
  // A critical hit shows larger than a normal one.
  EXPECT_GT(pairs[1].value.x, pairs[0].value.x);
  // The commentary banner moves between two places over some steps.
  EXPECT_GT(slideFrames, 0);
  EXPECT_GT(delayFrames, 0u);
  EXPECT_NE(pairs[7].value.y, pairs[8].value.y);
  pParser = nullptr;
}

}  // namespace
