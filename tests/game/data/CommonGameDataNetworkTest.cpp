// The network set-up buffer: its layout, the round trip from the host's
// game data to a peer's, and the refusal of buffers that do not hold a
// game set-up.
#include <cstring>
#include <string>
#include <vector>

#include "CommonGameDataTestSupport.h"
#include "GameDataTestSupport.h"
#include "RuvaCatalogueTestSupport.h"

namespace {

using cgdtest::GameDataFixture;
using cgdtest::NewTeam;

using ruvatest::Str;

// Puts the value together byte by byte, so it works at unaligned offsets such as 41 and on a host
// of either byte order. The caller must make sure that offset + 3 lies inside the buffer.
uint32_t U32At(const std::vector<uint8_t>& b, size_t offset) {
  return uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 | uint32_t(b[offset + 2]) << 16 |
         uint32_t(b[offset + 3]) << 24;
}

// The inverse of U32At: overwrites four bytes in place, lowest first, and does not grow the
// buffer. 53 becomes 35 00 00 00 in hex.
void PutU32(std::vector<uint8_t>& b, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[offset + i] = uint8_t(v >> (8 * i));
}

// Gives the tests a filled host game and its saved bytes, which they compare, damage or load into
// a peer.
class CommonGameDataNetworkTest : public GameDataFixture {
 protected:
  // A host's set-up with every carried field distinct.
  void FillHost() {
    CommonGameData::GameData& d = Game();
    d.m_nNumPlobs = 7;
    d.m_nRandomSeed = 0xA1B2C3D4;
    d.m_nTheme = 14;
    d.m_nRoundTimeType = 3;
    d.m_nConvertLandscape = 1;
    d.m_nHumanTeamDeathType = 2;
    d.m_nLogicType = 4;
    d.m_nCurrentTeam = 2;
    d.m_bFortsModeAlliancesSet = 1;
    d.m_nNumPlacements = 3;
    // The kinds come out as 0, 2 and 1. Kind 0 is a creature and cannot be a crate drop, so only
    // placements 1 and 2 can enter the drop list.
    for (uint32_t i = 0; i < 3; ++i) {
      CommonGameData::ObjectPlacement& p = d.m_Placements[i];
      // Starts from a default placement, so the parameters not set below hold known values
      // whatever the slot held before.
      p = CommonGameData::ObjectPlacement();
      p.m_nKind = i == 0 ? 0 : 1 + i % 2;
      // Gives 10.25, 20.5 and 30.75, which a float holds exactly, so the tests can compare them
      // without a tolerance.
      p.m_fX = 10.25f * float(i + 1);
      p.m_fY = -3.5f;
      p.m_nParam[0] = int32_t(100 + i);
      p.m_nParam[2] = i == 2 ? -1 : 6;
      std::snprintf(p.m_Name, sizeof(p.m_Name), "Obj%u", i);
    }
    // The list is built from the placements, so this has to follow the loop. It yields two drops,
    // each a placement index with that placement's m_nParam[2]: (1, 6) and (2, -1).
    d.m_nNumCrateDrops = 0;
    Data().SetupCrateDropList();
    d.m_nSinglePlayerMode = 8;
    d.m_bSinglePlayerWon = 1;
    d.m_nRuvaGameType = 5;
    d.m_nCurrentCourse = 3;
    d.m_nCurrentHole = 21;
    d.m_nLastHole = 22;
    d.m_nFirstHole = 4;
    // The scheme and the landscape reference are objects of their own; they travel as archives
    // behind the fixed part, not as words in it.
    d.m_pScheme->SetRoundsToWin(9);
    d.m_pScheme->SetWinCondition(11);
    d.m_pLandRef->SetLandscapeSeed(4242);
    d.m_pLandRef->SetLandscapeFile("England/H3.lev");
  }

  // Returns just the bytes Save reports as written. A refused Save reports 0 and so gives an empty
  // vector, which callers can test for.
  std::vector<uint8_t> Saved(uint32_t capacity = 8192) {
    std::vector<uint8_t> buffer(capacity, 0xAB);
    uint32_t n = Data().Save(buffer.data(), capacity);
    buffer.resize(n);
    return buffer;
  }
};

TEST_F(CommonGameDataNetworkTest, LayoutOfTheFixedPart) {
  FillHost();
  std::vector<uint8_t> b = Saved();
  // U32At does not check its offset, so the test must stop here if the buffer is too short for the
  // offsets below.
  ASSERT_GT(b.size(), CommonGameData::kNetworkFixedSize);
  // Offset and expected word. The single flag byte at 40 puts the placements at 41, 44 bytes each:
  // kind at +0, position at +4 and +8, parameters from +12, name at +28. 52 of them end at 41 + 52
  // x 44 = 2329, where their count stands. The drops start at 2333 with 8 bytes each, and 32 of
  // them end at 2589, the drop count. The zeros at 12 and 24 are the reserved words.
  const std::pair<size_t, uint32_t> words[] = {
      {0, 7},       {4, 0xA1B2C3D4}, {8, 14},   {12, 0},   {16, 3},    {20, 1},
      {24, 0},      {28, 2},         {32, 4},   {36, 2},   {41, 0},    {41 + 12, 100},
      {41 + 44, 2}, {2329, 3},       {2333, 1}, {2337, 6}, {2341, 2},  {2345, 0xFFFFFFFFu},
      {2589, 2},    {2593, 8},       {2598, 5}, {2602, 3}, {2606, 21}, {2610, 22},
      {2614, 4},
  };
  for (const auto& w : words) EXPECT_EQ(U32At(b, w.first), w.second) << "offset " << w.first;
  // The two flags take one byte each, so they are checked apart from the words.
  EXPECT_EQ(b[40], 1);
  EXPECT_EQ(b[2597], 1);
  // Floats little-endian: 10.25 is 0x41240000.
  EXPECT_EQ(U32At(b, 41 + 4), 0x41240000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[41 + 28]), 4), std::string("Obj0", 4));
  // All 52 placements and 32 crate drops travel, whatever the counts.
  EXPECT_EQ(U32At(b, 41 + 51 * 44), Game().m_Placements[51].m_nKind);
  // Two complete archives follow: the scheme, then the landscape reference
  // (written by the same writer, whose string table carries over).
  std::string rest(b.begin() + CommonGameData::kNetworkFixedSize, b.end());
  // The scheme comes first, with nothing written before it, so its bytes must equal those of an
  // archive written on its own.
  std::string scheme = gamedatatest::WriteBinary(Game().m_pScheme.Get());
  ASSERT_GT(rest.size(), scheme.size());
  EXPECT_EQ(rest.substr(0, scheme.size()), scheme);
  // With a carried-over string table the second archive need not match one written alone, so it is
  // checked by its magic and by reading it back.
  std::string second = rest.substr(scheme.size());
  EXPECT_EQ(second.substr(0, 4), "MOIK");
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(gamedatatest::ReadBinary(second, &pRoot), ZYM_OK);
  ASSERT_NE(pRoot, nullptr);
  // The class is checked before the casts, since a static_cast to the wrong type would not be
  // noticed.
  ASSERT_TRUE(pRoot->GetClass()->IsA(&LandRefData::c_class));
  EXPECT_EQ(static_cast<LandRefData*>(static_cast<XContainer*>(pRoot))->GetLandscapeSeed(), 4242u);
  pRoot->Release();
}

TEST_F(CommonGameDataNetworkTest, RoundTripRestoresTheMatchAndNothingElse) {
  FillHost();
  std::vector<uint8_t> sent = Saved();
  ASSERT_FALSE(sent.empty());

  // The peer has its own slots, texts and screen state.
  auto pPeer = std::make_unique<CommonGameData>();
  pPeer->ResetAllData();
  ZymPtr<TeamData> pTeam = NewTeam("Peer");
  ASSERT_TRUE(pPeer->AppendGameSlot(pTeam, 0, "Peer"));
  pPeer->GetGameData().m_BriefingText = "Keep";
  pPeer->SetReturnScreen(6);
  // Kept only to compare addresses: Load must put a new scheme in place rather than fill the old
  // one.
  SchemeData* pOldScheme = pPeer->GetGameData().m_pScheme.Get();

  ASSERT_EQ(pPeer->Load(sent.data(), uint32_t(sent.size())), ZYM_OK);
  std::vector<uint8_t> echoed(8192);
  // Saving the peer again compares the whole set-up at once, unused placement slots included. A
  // field that Save left out would still echo equal, so the checks below look at single values
  // too.
  uint32_t n = pPeer->Save(echoed.data(), uint32_t(echoed.size()));
  echoed.resize(n);
  EXPECT_EQ(echoed, sent) << "the peer's set-up writes the same bytes";

  const CommonGameData::GameData& d = pPeer->GetGameData();
  EXPECT_EQ(d.m_nRandomSeed, 0xA1B2C3D4u);
  EXPECT_EQ(d.m_nTheme, 14u);
  EXPECT_EQ(d.m_nCurrentHole, 21u);
  EXPECT_EQ(d.m_nNumCrateDrops, 2u);
  EXPECT_EQ(d.m_Placements[1].m_fX, 20.5f);
  EXPECT_STREQ(d.m_Placements[2].m_Name, "Obj2");
  EXPECT_EQ(d.m_nReserved1, 0u);
  EXPECT_EQ(d.m_nReserved2, 0u);
  ASSERT_NE(d.m_pScheme.Get(), nullptr);
  EXPECT_NE(d.m_pScheme.Get(), pOldScheme);
  EXPECT_EQ(d.m_pScheme->GetRoundsToWin(), 9);
  EXPECT_EQ(d.m_pLandRef->GetLandscapeSeed(), 4242u);
  EXPECT_EQ(Str(d.m_pLandRef->GetLandscapeFile()), "England/H3.lev");
  // Not carried: slots, number of teams, texts, return screen, challenge.
  EXPECT_EQ(d.m_nNumTeams, 1u);
  EXPECT_EQ(d.m_Slots[0].m_pTeam.Get(), pTeam.Get());
  EXPECT_EQ(Str(d.m_BriefingText), "Keep");
  EXPECT_EQ(pPeer->GetReturnScreen(), 6u);
  EXPECT_EQ(CommonGameData::GetPreChallengeCourse(), -1);
}

TEST_F(CommonGameDataNetworkTest, SaveRefusesABufferTooSmall) {
  FillHost();
  std::vector<uint8_t> whole = Saved();
  ASSERT_FALSE(whole.empty());
  // The capacities include exactly the fixed part, which leaves no room for the archives, and one
  // byte less than the whole.
  for (uint32_t capacity : {0u, 100u, CommonGameData::kNetworkFixedSize, uint32_t(whole.size() - 1)}) {
    // The extra byte gives even capacity 0 a real buffer, and it would show a write past the
    // stated capacity.
    std::vector<uint8_t> buffer(capacity + 1, 0x5A);
    EXPECT_EQ(Data().Save(buffer.data(), capacity), 0u) << capacity;
    EXPECT_EQ(buffer, std::vector<uint8_t>(capacity + 1, 0x5A)) << "nothing written";
  }
  // A buffer of exactly the needed size is enough, which fixes the limit from the other side.
  std::vector<uint8_t> exact(whole.size());
  EXPECT_EQ(Data().Save(exact.data(), uint32_t(exact.size())), whole.size());
  EXPECT_EQ(exact, whole);
}

TEST_F(CommonGameDataNetworkTest, BadBuffersAreRefusedAndChangeNothing) {
  FillHost();
  const std::vector<uint8_t> good = Saved();
  std::string landRefArchive = gamedatatest::WriteBinary(Game().m_pLandRef.Get());
  std::string schemeArchive = gamedatatest::WriteBinary(Game().m_pScheme.Get());

  // The mutations capture nothing, so the lambdas convert to plain function pointers.
  struct Case {
    const char* what;
    void (*mutate)(std::vector<uint8_t>&);
  };
  // Each entry spoils one thing in a good buffer, often by the first value out of range: 53
  // placements for 52 slots, or drop index 3 where three placements end at index 2. The
  // unterminated name sits in slot 50, which the count of 3 leaves unused, so unused slots are
  // checked as well.
  const Case cases[] = {
      {"short of the fixed part", [](std::vector<uint8_t>& b) { b.resize(CommonGameData::kNetworkFixedSize - 1); }},
      {"fixed part only", [](std::vector<uint8_t>& b) { b.resize(CommonGameData::kNetworkFixedSize); }},
      {"archive cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
      {"53 placements", [](std::vector<uint8_t>& b) { PutU32(b, 2329, 53); }},
      {"33 crate drops", [](std::vector<uint8_t>& b) { PutU32(b, 2589, 33); }},
      {"crate drop past the placements", [](std::vector<uint8_t>& b) { PutU32(b, 2333, 3); }},
      {"crate drop of a creature", [](std::vector<uint8_t>& b) { PutU32(b, 2333, 0); }},
      {"placement kind", [](std::vector<uint8_t>& b) { PutU32(b, 41, 11); }},
      {"name without its end", [](std::vector<uint8_t>& b) { std::memset(&b[41 + 50 * 44 + 28], 'x', 16); }},
      {"flag byte", [](std::vector<uint8_t>& b) { b[40] = 2; }},
      {"won byte", [](std::vector<uint8_t>& b) { b[2597] = 0xFF; }},
      {"current team", [](std::vector<uint8_t>& b) { PutU32(b, 36, 4); }},
      {"theme", [](std::vector<uint8_t>& b) { PutU32(b, 8, 17); }},
      {"logic type", [](std::vector<uint8_t>& b) { PutU32(b, 32, 5); }},
      {"single-player mode", [](std::vector<uint8_t>& b) { PutU32(b, 2593, 9); }},
      {"golf game type", [](std::vector<uint8_t>& b) { PutU32(b, 2598, 8); }},
      {"course", [](std::vector<uint8_t>& b) { PutU32(b, 2602, 4); }},
      {"hole", [](std::vector<uint8_t>& b) { PutU32(b, 2606, 23); }},
      {"last hole", [](std::vector<uint8_t>& b) { PutU32(b, 2610, 0xFFFFFFFF); }},
      {"creatures", [](std::vector<uint8_t>& b) { PutU32(b, 0, 1021); }},
      {"archive magic", [](std::vector<uint8_t>& b) { b[CommonGameData::kNetworkFixedSize] = 'X'; }},
  };
  // Compares the saved bytes before and after the refused Load. Archive errors come to light only
  // behind the fixed part, so Load must not have stored the fixed fields by then.
  auto check = [&](const char* pWhat, const std::vector<uint8_t>& bad) {
    std::vector<uint8_t> before = Saved();
    EXPECT_EQ(Data().Load(bad.data(), uint32_t(bad.size())), ZYM_E_FAIL) << pWhat;
    EXPECT_EQ(Saved(), before) << pWhat << ": the game data changed";
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one mutation does not hide behind an earlier one.
    std::vector<uint8_t> bad = good;
    c.mutate(bad);
    check(c.what, bad);
  }
  // The archives in the wrong order: a landscape reference is no scheme.
  std::vector<uint8_t> swapped(good.begin(), good.begin() + CommonGameData::kNetworkFixedSize);
  // Both archives are well formed, so only the class of the object read can give the mistake away.
  swapped.insert(swapped.end(), landRefArchive.begin(), landRefArchive.end());
  swapped.insert(swapped.end(), schemeArchive.begin(), schemeArchive.end());
  check("archives swapped", swapped);
  // Two schemes: the second is no landscape reference.
  std::vector<uint8_t> twoSchemes(good.begin(), good.begin() + CommonGameData::kNetworkFixedSize);
  twoSchemes.insert(twoSchemes.end(), schemeArchive.begin(), schemeArchive.end());
  twoSchemes.insert(twoSchemes.end(), schemeArchive.begin(), schemeArchive.end());
  check("two schemes", twoSchemes);

  // A null buffer has its own error code, apart from the ZYM_E_FAIL for bad contents, even with a
  // size that is not 0.
  EXPECT_EQ(Data().Load(nullptr, 100), ZYM_E_POINTER);
  // The edge values themselves are accepted, and trailing bytes are ignored.
  std::vector<uint8_t> edge = good;
  // 19 passes although 17 is refused above, so the theme check is not a single upper limit. Team 3
  // and hole 22 are the last values below the refused 4 and 23.
  PutU32(edge, 8, 19);  // no theme
  PutU32(edge, 36, 3);
  PutU32(edge, 2606, 22);
  edge.resize(edge.size() + 100, 0xEE);
  EXPECT_EQ(Data().Load(edge.data(), uint32_t(edge.size())), ZYM_OK);
  EXPECT_EQ(CommonGameData::GetTheme(), 19u);
}

}  // namespace
