// The three computer characters read from the packed game data: each file
// is there, the show-off likes long shots, the careful one spares friends
// and teammates, and every token a file leaves out keeps its default in
// both the shot weights and the standing-position weights. Without a
// parser every character has the defaults.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "TestDataPaths.h"
#include "ai/NodeMan.h"
#include "ai/ShotMan.h"
#include "core/ParserMan.h"
#include "game/visuals/VisualsTestSupport.h"

namespace {

std::string ReadWhole(const char* pPath) {
  std::ifstream in(pPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CharacterWeightsTest, TheCharacterFilesGiveThreeTastesOverTheDefaults) {
  vistest::StartEngine();
  ShotMan* pShots = ShotMan::GetInstance();
  NodeMan* pNodes = NodeMan::GetInstance();
  {
    ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
    const std::string packed = ReadWhole(ZYM_PACKED_TEXT_FILE);
    ASSERT_FALSE(packed.empty()) << ZYM_PACKED_TEXT_FILE;
    ASSERT_EQ(ZYM_OK,
              pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
    for (const char* pName : {"CPUCharacter1.txt", "CPUCharacter2.txt", "CPUCharacter3.txt"}) {
      const int32_t id = ParserMan::GetFileID(pName);
      ASSERT_GE(id, 5) << pName;
      EXPECT_TRUE(pParser->IsFileLoaded(id)) << pName;
    }
    vistest::Logged([&] {
      pShots->ParseTweakFiles();
      pNodes->ParseTweakFiles();
    });
  }
  const ShotScore& steady = pShots->GetWeights(0);
  const ShotScore& showOff = pShots->GetWeights(1);
  const ShotScore& careful = pShots->GetWeights(2);
  // The show-off's long flights and cheek add to a shot.
  EXPECT_GT(showOff[ShotScore::kLongshot], 0.0f);
  EXPECT_GT(showOff[ShotScore::kCheekyBastard], 0.0f);
  EXPECT_LT(steady[ShotScore::kLongshot], 0.0f);
  EXPECT_LT(careful[ShotScore::kLongshot], steady[ShotScore::kLongshot]);
  // The careful one weighs hurting friends and standing by them harder.
  EXPECT_LT(careful[ShotScore::kFriendlyPlob], steady[ShotScore::kFriendlyPlob]);
  EXPECT_LT(pNodes->GetWeights(2)[NodeScore::kCloseToTeammate], pNodes->GetWeights(0)[NodeScore::kCloseToTeammate]);
  // Tokens the files leave out keep their defaults.
  struct Default {
    uint32_t m_uSlot;
    float m_fValue;
  };
  const Default shotDefaults[] = {{ShotScore::kPlobDied, 150.0f},       {ShotScore::kMinefield, 40.0f},
                                  {ShotScore::kLightningStrike, 40.0f}, {ShotScore::kPlobDrowned, 150.0f},
                                  {ShotScore::kSuddenDeathRisk, 0.0f},  {ShotScore::kGrenadeAimError, 0.0f}};
  for (uint32_t c = 0; c < 3; ++c)
    for (const Default& d : shotDefaults)
      EXPECT_EQ(pShots->GetWeights(c)[d.m_uSlot], d.m_fValue) << c << " " << d.m_uSlot;
  const Default nodeDefaults[] = {
      {NodeScore::kArmageddon, 150.0f}, {NodeScore::kCloseToMine, -1000.0f}, {NodeScore::kHealthCrate, 20.0f}};
  for (uint32_t c = 0; c < 3; ++c)
    for (const Default& d : nodeDefaults)
      EXPECT_EQ(pNodes->GetWeights(c)[d.m_uSlot], d.m_fValue) << c << " " << d.m_uSlot;

  // With no parser every character falls back to the defaults.
  vistest::Logged([&] {
    pShots->ParseTweakFiles();
    pNodes->ParseTweakFiles();
  });
  for (uint32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(pShots->GetWeights(c)[ShotScore::kLongshot], -0.5f) << c;
    EXPECT_EQ(pShots->GetWeights(c)[ShotScore::kFriendlyPlob], -3.0f) << c;
    EXPECT_EQ(pShots->GetWeights(c)[ShotScore::kTimeOut], 8.0f) << c;
    EXPECT_EQ(pNodes->GetWeights(c)[NodeScore::kCloseToTeammate], -5.0f) << c;
  }
}

}  // namespace
