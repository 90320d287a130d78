/*
 * Feeds option text to the parser and checks what the GameOptions getters return once Reset has
 * parsed it. Text must be loaded under id 3 before Reset runs, because Reset reads whatever that
 * id holds at the time. The options are static state shared by the tests in one process, and some
 * of them outlive a Reset, so a getter's result can depend on an earlier parse. The last two tests
 * bring the text in through packed data and through loose files, and check that both routes lead
 * to the same values.
 */
#include <cstdlib>

#include "CoreTestSupport.h"
#include "TestDataPaths.h"
#include "core/GameOptions.h"

using coretest::BuildPacked;
using coretest::CommonMapping;
using coretest::ParserFixture;

namespace {

class GameOptionsTest : public ParserFixture {
 protected:
  // Id 3 is GameOptions.txt in the name table. The load has to come first, since Reset would
  // otherwise parse the text left by the previous call.
  void ResetWith(const std::string& text) {
    LoadTexts({{3, text}});
    GameOptions::Reset();
  }
};

// Checks only options that Reset puts back. The gas pump fuel and the front end option keep their
// last parsed value, so checking them here would tie the result to the tests that ran before.
TEST_F(GameOptionsTest, EmptyFileGivesTheResetValues) {
  ResetWith("");
  // The default is 8 degrees and the getter answers in radians: 8 * 0.017453292 is about 0.1396.
  EXPECT_FLOAT_EQ(GameOptions::GetSentryGunFiringError(), float(8 * 0.017453292));
  // The speed gets the same change to radians and is then scaled by 0.016: 90 degrees is about
  // 1.5708, which becomes about 0.0251.
  EXPECT_FLOAT_EQ(GameOptions::GetSentryGunTrackingSpeed(), float(90 * 0.017453292 * 0.016));
  EXPECT_EQ(GameOptions::GetFlameLandBurnTime(), 3000u);
  EXPECT_EQ(GameOptions::GetArmageddonMeteorDelay(), 700u);
  EXPECT_EQ(GameOptions::GetCameraZoom(0), 200.0f);
  EXPECT_EQ(GameOptions::GetCameraZoom(1), 400.0f);
  EXPECT_EQ(GameOptions::GetCameraZoom(2), 600.0f);
  for (uint32_t i = 0; i < GameOptions::kNumWeapons; ++i) EXPECT_EQ(GameOptions::GetWeaponUtilChanceModifier(i), 1.0f);
  EXPECT_EQ(GameOptions::GetPoisonDamage(), 5u);
  EXPECT_EQ(GameOptions::GetBarrelCritMultiplier(), 1.0f);
  EXPECT_EQ(GameOptions::GetBarrelDamageRangeMax(), 8.0f);
  EXPECT_EQ(GameOptions::GetBarrelDamageRangeMin(), 8.0f);
  EXPECT_EQ(GameOptions::GetOverView(), 16.0f);
  EXPECT_EQ(GameOptions::GetUseMaskNumber(), 0xFFFFFFFFu);
  EXPECT_EQ(GameOptions::GetLoadReplay(), 0u);
  EXPECT_EQ(GameOptions::GetElectromagnetForceAtMaxRange(), 150.0f);
  EXPECT_EQ(GameOptions::GetPneumaticDrillDuration(), 3000u);
  EXPECT_EQ(GameOptions::GetSentryGunInitialAmmo(), 80u);
  EXPECT_EQ(GameOptions::GetNumArmageddonMeteors(), 20u);
  EXPECT_FALSE(GameOptions::GetDesignerPower());
}

TEST_F(GameOptionsTest, FileValuesReachTheirGetters) {
  // Each key with a value of its own; the getters are looked up by hand.
  ResetWith(
      "Barrel Radius LandscapeCut = 1\r\nBarrel Inner Radius Damage = 2\r\nBarrel Outer Radius Damage = 3\r\n"
      "Barrel Min Damage = 4\r\nBarrel Max Damage = 5\r\nBarrel Inner Radius Push = 6\r\n"
      "Barrel Outer Radius Push = 7\r\nBarrel Min Push = 8\r\nBarrel Max Push = 9\r\n"
      "Crate Max Push = 19\r\nPlob Radius LandscapeCut = 21\r\n"
      "Crates Num Fires = 3\r\nBarrels Lifespan Fires = 300\r\nFrontend = 1\r\nPoisonDamage = 12\r\n"
      "CamZoom = 150\r\nSentryGunFiringError = 90\r\nFlameLandBurnTime = 1.5\r\nGasPumpFuel = 40\r\n"
      "TermiteTurnRate = 0.25\r\nBazookaChanceMod = 2\r\nInvisibilityChanceMod = 0.5\r\nRopeChanceMod = 3\r\n"
      "LoadReplay = 2\r\nUseMask = 4\r\n");
  // The nine barrel keys carry 1 to 9, so two swapped fields show up as wrong numbers. The crate
  // and plob values, 19 and 21, differ from these and reveal a value that went to the wrong
  // record.
  const ExplosionTweaks* b = GameOptions::GetBarrelExplosionTweaks();
  EXPECT_EQ(b->m_fLandscapeCutRadius, 1.0f);
  EXPECT_EQ(b->m_fInnerDamageRadius, 2.0f);
  EXPECT_EQ(b->m_fOuterDamageRadius, 3.0f);
  EXPECT_EQ(b->m_fMinDamage, 4.0f);
  EXPECT_EQ(b->m_fMaxDamage, 5.0f);
  EXPECT_EQ(b->m_fInnerPushRadius, 6.0f);
  EXPECT_EQ(b->m_fOuterPushRadius, 7.0f);
  EXPECT_EQ(b->m_fMinPush, 8.0f);
  EXPECT_EQ(b->m_fMaxPush, 9.0f);
  EXPECT_EQ(GameOptions::GetCrateExplosionTweaks()->m_fMaxPush, 19.0f);
  EXPECT_EQ(GameOptions::GetPlobExplosionTweaks()->m_fLandscapeCutRadius, 21.0f);
  EXPECT_EQ(GameOptions::GetNumFireFromCrates(), 3);
  // The lifespan is kept in eight bits, so 300 comes back as 300 - 256 = 44.
  EXPECT_EQ(GameOptions::GetLifeFireFromBarrels(), 300 & 0xFF);
  EXPECT_EQ(GameOptions::GetFrontEndOptions(), 1u);
  EXPECT_EQ(GameOptions::GetPoisonDamage(), 12u);
  // One zoom line changes only level 0.
  EXPECT_EQ(GameOptions::GetCameraZoom(0), 150.0f);
  EXPECT_EQ(GameOptions::GetCameraZoom(1), 400.0f);
  // The file gives degrees: 90 becomes half of pi.
  EXPECT_FLOAT_EQ(GameOptions::GetSentryGunFiringError(), float(3.14159265358979 / 2));
  // The file gives seconds and the getter milliseconds, so 1.5 becomes 1500.
  EXPECT_EQ(GameOptions::GetFlameLandBurnTime(), 1500u);
  EXPECT_EQ(GameOptions::GetGasPumpFuel(), 40u);
  EXPECT_EQ(GameOptions::GetTermiteTurnRate(), 0.25f);
  // The three modifier lines land at fixed weapon indices: bazooka at 0, invisibility at 49 and
  // rope at 38. Index 1 has no line in the text and stays at 1.
  EXPECT_EQ(GameOptions::GetWeaponUtilChanceModifier(0), 2.0f);
  EXPECT_EQ(GameOptions::GetWeaponUtilChanceModifier(49), 0.5f);
  EXPECT_EQ(GameOptions::GetWeaponUtilChanceModifier(38), 3.0f);
  EXPECT_EQ(GameOptions::GetWeaponUtilChanceModifier(1), 1.0f);
  EXPECT_EQ(GameOptions::GetLoadReplay(), 2u);
  EXPECT_EQ(GameOptions::GetUseMaskNumber(), 4u);

  // Values that are not reset keep the last parsed value; the others and
  // the conversions start again from their defaults.
  ResetWith("FlameLandBurnTime = -2\r\n");
  EXPECT_EQ(GameOptions::GetGasPumpFuel(), 40u);
  EXPECT_EQ(GameOptions::GetFrontEndOptions(), 1u);
  EXPECT_EQ(GameOptions::GetPoisonDamage(), 5u);
  EXPECT_EQ(GameOptions::GetCameraZoom(0), 200.0f);
  EXPECT_EQ(GameOptions::GetWeaponUtilChanceModifier(0), 1.0f);
  // The conversion must start from 8 degrees again. Run on the radians left by the first Reset, it
  // would turn 1.5708 into about 0.0274.
  EXPECT_FLOAT_EQ(GameOptions::GetSentryGunFiringError(), float(8 * 0.017453292));
  // A negative time is held at 0; converted directly to an unsigned number it would not be a
  // usable duration.
  EXPECT_EQ(GameOptions::GetFlameLandBurnTime(), 0u);
  GameOptions::SetLoadReplay(3);
  EXPECT_EQ(GameOptions::GetLoadReplay(), 3u);
}

TEST_F(GameOptionsTest, SecondsToMillisecondsTruncatesAndClamps) {
  // The float nearest to 0.7 lies slightly below it. Multiplied in float the product rounds to
  // exactly 700; multiplied in double it would stay at 699.99999 and truncate to 699.
  EXPECT_EQ(GameOptions::SecondsToMs(0.7f), 700u);
  EXPECT_EQ(GameOptions::SecondsToMs(0.0015f), 1u);
  EXPECT_EQ(GameOptions::SecondsToMs(-0.5f), 0u);
  // Converting NaN or a value out of range to an unsigned integer is undefined in C++, so both
  // need an answer of their own: 0 for NaN, the largest value for 1e30.
  EXPECT_EQ(GameOptions::SecondsToMs(std::numeric_limits<float>::quiet_NaN()), 0u);
  EXPECT_EQ(GameOptions::SecondsToMs(1e30f), 0xFFFFFFFFu);
}

// The game's own data: the packed file the build made from data/text/ and
// the loose files give the same texts and the same tunables.
TEST_F(GameOptionsTest, PackedGameDataParsesLikeTheLooseFiles) {
  std::string packed = ReadFile(ZYM_PACKED_TEXT_FILE);
  // The smallest valid layout is a 4-byte count followed by 8 bytes for each id, an offset and a
  // size.
  ASSERT_GE(packed.size(), 4u + 8u * kNumTxtFiles);
  ASSERT_EQ(ZYM_OK,
            m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  GameOptions::Reset();
  // The game must start in the front end.
  EXPECT_EQ(GameOptions::GetFrontEndOptions(), 1u);
  // The second Reset below overwrites the same static options, so the packed results are saved
  // first.
  const float zoomPacked = GameOptions::GetCameraZoom(2);
  const float errorPacked = GameOptions::GetSentryGunFiringError();
  const uint32_t fuelPacked = GameOptions::GetGasPumpFuel();
  const float cutPacked = GameOptions::GetBarrelExplosionTweaks()->m_fLandscapeCutRadius;

  // ReloadFile replaces the text of an id, so the packed texts are copied before the loop. An id
  // without a buffer leaves an empty string here.
  std::string packedTexts[kNumTxtFiles];
  for (uint32_t id = 0; id < kNumTxtFiles; ++id)
    if (m_pParser->GetFileBuffer(int32_t(id)))
      packedTexts[id].assign(m_pParser->GetFileBuffer(int32_t(id)), m_pParser->GetFileBufferSize(int32_t(id)));

  CommonMapping mapping(ZYM_TEXT_DATA_DIR);
  for (uint32_t id = 0; id < kNumTxtFiles; ++id) {
    // An id without a name in the table has no loose file to compare with.
    if (!kTxtFilenames[id]) continue;
    SCOPED_TRACE(kTxtFilenames[id]);
    bool bLoose = m_pParser->ReloadFile(int32_t(id));
    // A reload has to succeed exactly when the loose file exists.
    EXPECT_EQ(bLoose, FileExists(std::string(ZYM_TEXT_DATA_DIR) + "/" + kTxtFilenames[id]));
    std::string loose =
        bLoose ? std::string(m_pParser->GetFileBuffer(int32_t(id)), m_pParser->GetFileBufferSize(int32_t(id)))
               : std::string();
    // When there is no loose file the left side is empty, so the packed entry must be empty as
    // well.
    EXPECT_EQ(loose, packedTexts[id]);
  }
  // Without this text the fuel would simply keep its value from the packed pass, and the
  // comparison below would prove nothing.
  ASSERT_TRUE(m_pParser->IsFileLoaded(3));
  GameOptions::Reset();
  // Exact comparison is right even for floats, because the same text goes through the same
  // conversions.
  EXPECT_EQ(GameOptions::GetCameraZoom(2), zoomPacked);
  EXPECT_EQ(GameOptions::GetSentryGunFiringError(), errorPacked);
  EXPECT_EQ(GameOptions::GetGasPumpFuel(), fuelPacked);
  EXPECT_EQ(GameOptions::GetBarrelExplosionTweaks()->m_fLandscapeCutRadius, cutPacked);
}

// The packing tool on a folder of its own: entries land under their ids,
// in the layout read independently here.
TEST_F(GameOptionsTest, PackingToolLaysEntriesOutById) {
  TempDir dir;
  // The ids cover a name in a subfolder (58), the last hole of course 5 (120 + 24 * 4 + 23 = 239)
  // and the last id (246). The text "hole" has no line ending at all, which the tool accepts.
  const std::map<uint32_t, std::string> texts = {
      {3, "PoisonDamage = 9\r\nCamZoom = 100\r\n"},
      {58, "results\r\n"},
      {239, "hole"},
      {246, "IntroCam\r\n{\r\nInfoText = X\r\n}\r\n"},
  };
  for (auto& [id, text] : texts) WriteFile(dir.Path(std::string("in/") + kTxtFilenames[id]), text);
  std::string command =
      std::string(ZYM_PACKTEXT_TOOL) + " " + dir.Path("in") + " " + dir.Path("out.bin") + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string out = ReadFile(dir.Path("out.bin"));
  EXPECT_EQ(out, BuildPacked(texts));

  // A line ending without carriage return is refused.
  WriteFile(dir.Path("in/AI.txt"), "Bad = 1\n");
  EXPECT_NE(std::system(command.c_str()), 0);
  std::filesystem::remove(dir.Path("in/AI.txt"));

  // The bytes were read before the refused run, so this load does not depend on what that run did
  // to out.bin.
  ASSERT_EQ(ZYM_OK, m_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(out.data()), uint32_t(out.size())));
  GameOptions::Reset();
  EXPECT_EQ(GameOptions::GetPoisonDamage(), 9u);
  EXPECT_EQ(GameOptions::GetCameraZoom(0), 100.0f);
  CommonMapping mapping(dir.Path("in"));
  ASSERT_TRUE(m_pParser->ReloadFile(3));
  // The empty text brings the poison damage back to 5, so the 9 seen after the next reload can
  // only come from the file in the folder.
  ResetWith("");
  EXPECT_EQ(GameOptions::GetPoisonDamage(), 5u);
  ASSERT_TRUE(m_pParser->ReloadFile(3));
  GameOptions::Reset();
  EXPECT_EQ(GameOptions::GetPoisonDamage(), 9u);
  EXPECT_EQ(GameOptions::GetCameraZoom(0), 100.0f);
}

}  // namespace
