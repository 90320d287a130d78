// The game lobby screen driven headless against the in-process hub: this
// machine (Alice) runs the network layer and hosts a lobby of two, the
// other member (Bob) is scripted. Both become ready (Alice under the
// always-ready option, Bob by his request with the host's token), the owner
// announces the start, waits for the connections and hands over to the
// networked match exactly once. The chat history keeps 300 items and
// breaks long lines; the slot selection wraps; leaving asks first; a
// member's voice shows on its slot while it talks, and its avatar in the
// frame; clicking the avatar opens the overlay on the member's profile.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/StaticText.h"
#include "frontend/WindowsService.h"
#include "game/base/ScopedGameInterface.h"
#include "game/online/front/OnlineFrontTestSupport.h"
#include "game/screens/ScreensTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "input/Mouse.h"
#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hFinder.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tFinder.h"
#include "online/SteamLobbyScreen.h"
#include "steam/SteamAvatar.h"
#include "steamservice/NetSteamImpl.h"
#include "widgets/BitmapMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

using SLS = SteamLobbyScreen;

class SteamLobbyScreenTest : public fronttest::LobbyScreensFixture {
 protected:
  void TearDown() override {
    g_bAlwaysReady = false;
    SLS::State() = SLS::Module();
    fronttest::LobbyScreensFixture::TearDown();
  }
  // Alice's layer publishes a lobby of two (or of the maximum given: 5 is
  // any of two to four) and Bob joins it.
  void AliceHostsBobJoins(int32_t maxPlayers = 2) {
    ASSERT_NO_FATAL_FAILURE(StartAlicesNetwork());
    m_schema.Init();
    for (const char* pName : {"aMaxPlayers", "aSchemeMode", "aGameMode", "aPlayMode", "aIntRank"})
      m_schema.AppendSint32(pName);
    m_schema.AppendString("aRank");
    net::finder.Init(m_schema);
    net::hDataPage page = net::finder.GetDataPage();
    page.SetSint32("aMaxPlayers", maxPlayers);
    page.SetSint32("aPlayMode", NetSteam::kStyle_JustForFun);
    net::hString rank;
    rank.Init("");
    page.SetString("aRank", rank);
    net::finder.SetOpenPubSlots(1);
    ASSERT_NO_FATAL_FAILURE(PublishSession());
    BobJoins();
    ASSERT_EQ(m_pAlice->Steam().GetMaxPlayers(), uint32_t(maxPlayers));
    // Bob takes the lobby's size from the host, also for any of two to
    // four, whose member limit is four.
    ASSERT_EQ(m_pBob->Steam().GetMaxPlayers(), uint32_t(maxPlayers));
  }
  SLS* Push() {
    SLS* pScreen = PushScreen<SLS>();
    // The profile's team the host's acceptance hands over.
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    SLS::State().m_Teams.push_back(pTeam);
    return pScreen;
  }
  // The slot that shows the member (kNumRows: none).
  static uint32_t SlotOf(SLS& screen, uint64_t id) {
    for (uint32_t i = 0; i < SLS::kNumRows; ++i)
      if (screen.GetSlotMember(i) == id) return i;
    return SLS::kNumRows;
  }
  static std::vector<uint8_t> Request(uint64_t id, uint32_t token) {
    std::vector<uint8_t> b = {SLS::kMsg_ReadyRequest};
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(id >> (8 * i)));
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(token >> (8 * i)));
    return b;
  }
  // The window the pointer finds over the middle of a framed control, as
  // the game's mouse does it from the screen's root, when it is the control
  // or its frame (null when it is another one).
  static BaseWindow* PointedAt(SLS& screen, StaticText& control) {
    // The mouse walks the window tree through the program's window service.
    ScopedGameInterface<IWindows> windows{g_Windows, &WindowsService::Instance()};
    BaseWindow* pFound = Mouse::FindWindowUnder(control.AbsolutePosition(), screen.GetRootWindow());
    const bool bControl = pFound && (pFound == &control || pFound == control.GetParent());
    EXPECT_TRUE(bControl) << "the pointer finds " << (pFound ? pFound->GetIdentifier().c_str() : "nothing");
    return bControl ? pFound : nullptr;
  }
  // Alice hosts a game of the logic type over a hole's level, plays her
  // profile's team "Tigers", and starts once Bob is ready: the creatures of
  // the team she handed over and the landscape type play is entered with.
  void StartWithTeam(uint32_t logicType) {
    ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
    CommonGameData::SetLogicType(logicType);
    ZymPtr<LandRefData> pLand(ZymCreate<LandRefData>());
    CommonGameData::SetLandRefData(pLand.Get());
    ASSERT_NE(CommonGameData::GetLandRefData(), nullptr);
    CommonGameData::SetLandscapeType(kLandRefType_ImageFull);
    g_bAlwaysReady = true;
    ASSERT_NE(Push(), nullptr);
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName("Tigers");
    SLS::State().m_Teams.back()->SetTitle(pTitle.Get());
    SLS::State().m_strTeamName = "Tigers";
    ASSERT_TRUE(RunAll([] { return SLS::State().m_uPlayerCount == 2; }));
    ASSERT_TRUE(RunAll([&] { return RowOf(m_pAlice->Id())->m_uReady == SLS::kReady_Yes; }));
    ASSERT_EQ(CommonGameData::GetGameSlotCount(), 1u);
    const TeamData* pTeam = CommonGameData::GetGameSlotTeam(0);
    ASSERT_NE(pTeam, nullptr);
    EXPECT_STREQ(pTeam->GetTitle()->GetName().c_str(), "Tigers");
    m_uTeamPlobs = pTeam->GetNumPlobs();
    BobSays(Request(m_pBob->Id(), 3));
    ASSERT_TRUE(RunAll([&] { return m_start.m_uCalls > 0; }));
    m_eLandscape = CommonGameData::GetLandRefData()->GetLandscapeType();
  }
  uint32_t m_uTeamPlobs = 0;
  LandRefType m_eLandscape = kLandRefType_ImageFull;
  static const SLS::Row* RowOf(uint64_t id) {
    const SLS::Module& m = SLS::State();
    for (uint32_t i = 0; i < m.m_uPlayerCount; ++i)
      if (m.m_Rows[i].m_uId == id) return &m.m_Rows[i];
    return nullptr;
  }
};

TEST_F(SteamLobbyScreenTest, BothReadyTheOwnerStartsWaitsForConnectionsAndHandsOverOnce) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  g_bAlwaysReady = true;
  SLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  ASSERT_TRUE(RunAll([] { return SLS::State().m_uPlayerCount == 2; }));
  EXPECT_EQ(SLS::State().m_uToken, 3u);
  // Alice asks by herself; Bob alone is not enough for a start.
  ASSERT_TRUE(RunAll([&] { return RowOf(m_pAlice->Id())->m_uReady == SLS::kReady_Yes; }));
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(m_start.m_uCalls, 0u);
  EXPECT_EQ(pScreen->GetStateFn(), &SLS::Update_Idle);
  EXPECT_FALSE(pScreen->GetStartControl()->IsEnabled());

  // Bob's request with the host's token: both ready, two alliances, the
  // lobby full: the owner starts, and the members hear it.
  BobSays(Request(m_pBob->Id(), 3));
  ASSERT_TRUE(RunAll([&] { return m_start.m_uCalls > 0; }));
  EXPECT_TRUE(m_pBob->Steam().IsTryingToConnectToPlayers());
  EXPECT_TRUE(SLS::State().m_bPlay);
  EXPECT_TRUE(SLS::State().m_bFrozen);
  // The owner's start states run out; the match is entered once.
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(pScreen->GetStateFn(), nullptr);
  EXPECT_EQ(m_start.m_uCalls, 1u);
}

// A battle's landscape is chosen on the landscape set-up once play is
// entered; a golf hole's is its level. A battle team plays as many
// creatures as its row says, a golf team one golfer.
TEST_F(SteamLobbyScreenTest, AGolfGamesTeamGoesInAsOneGolferAndTheHoleKeepsItsLevel) {
  ASSERT_NO_FATAL_FAILURE(StartWithTeam(CommonGameData::kLogicType_Golf));
  EXPECT_EQ(m_uTeamPlobs, 1u);
  EXPECT_EQ(m_eLandscape, kLandRefType_ImageFull);
}

TEST_F(SteamLobbyScreenTest, ABattlesTeamGoesInWithItsRowsCreaturesAndItsLandscapeIsChosen) {
  ASSERT_NO_FATAL_FAILURE(StartWithTeam(CommonGameData::kLogicType_Default));
  EXPECT_EQ(m_uTeamPlobs, 4u);
  EXPECT_EQ(m_eLandscape, kLandRefType_ElectRand);
}

// A member's voice shows on its own slot while it talks, on no other, and
// goes when its voice ends.
TEST_F(SteamLobbyScreenTest, AMembersVoiceShowsOnItsSlotWhileItTalks) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  SLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  const uint64_t bob = m_pBob->Id();
  uint32_t slot = SLS::kNumRows;
  ASSERT_TRUE(RunAll([&] { return (slot = SlotOf(*pScreen, bob)) < SLS::kNumRows; }));
  auto shown = [&] {
    std::vector<bool> v;
    for (uint32_t i = 0; i < SLS::kNumRows; ++i)
      v.push_back(pScreen->GetSlotVoice(i) && pScreen->GetSlotVoice(i)->IsVisible());
    return v;
  };
  const std::vector<bool> none(SLS::kNumRows, false);
  std::vector<bool> bobOnly = none;
  bobOnly[slot] = true;
  EXPECT_EQ(shown(), none);
  // Bob's voice packet: a claimed length within its bytes makes him talk;
  // the empty one ends it.
  auto voice = [&](uint16_t claimed, size_t present) {
    std::string blob = "V:" + onlinetest::Hex(bob) + ":";
    blob.push_back(char(claimed & 0xFF));
    blob.push_back(char(claimed >> 8));
    blob.append(present, 'x');
    std::vector<uint8_t> message = {NetSteamImpl::kVoiceMessageType};
    for (int i = 0; i < 4; ++i) message.push_back(uint8_t(blob.size() >> (8 * i)));
    message.insert(message.end(), blob.begin(), blob.end());
    m_pBob->Use();
    m_pBob->Context().SendP2PPacket(m_pAlice->Id(), message.data(), uint32_t(message.size()),
                                    k_EP2PSendReliableWithBuffering, 0);
    m_pAlice->Use();
  };
  voice(10, 10);
  ASSERT_TRUE(RunAll([&] { return m_pAlice->Steam().IsPlayerTalking(bob); }));
  Step();
  EXPECT_EQ(shown(), bobOnly);
  voice(0, 0);
  ASSERT_TRUE(RunAll([&] { return !m_pAlice->Steam().IsPlayerTalking(bob); }));
  Step();
  EXPECT_EQ(shown(), none);
}

// A member's slot shows its Steam avatar inside the "AvatarBox" frame: the
// frame's magenta half lets the avatar through, its rim covers the rest;
// the slots past the lobby's maximum of two show no picture.
TEST_F(SteamLobbyScreenTest, AMembersSlotShowsItsAvatarInTheFrame) {
  constexpr uint32_t kSide = 64;
  const uint8_t kRim[4] = {10, 20, 30, 255};
  std::vector<ZymPtr<XBitmapDescriptor>> pictures;
  std::vector<std::pair<std::string, IXSerializable*>> items;
  for (const char* pName :
       {"AwaitingPlayer", "NoPlayer", "LobbyMember1", "LobbyMember2", "LobbyMember3", "LobbyMember4", "AvatarBox"}) {
    pictures.push_back(screentest::Picture(pName, kSide));
    items.push_back({pName, pictures.back().Get()});
  }
  LoadBundle("bundles:/LobbyPictures.bdl", items);
  // The frame as loaded: magenta on the left half, the rim on the right.
  IXBaseResourceDescriptor* pLoaded = GRM::GetResourceDescriptor("AvatarBox");
  ASSERT_TRUE(pLoaded && pLoaded->GetType() == kResourceDescriptorType_Bitmap);
  XImage* pFrame = static_cast<XBitmapDescriptor*>(pLoaded)->GetImage();
  ASSERT_TRUE(pFrame && pFrame->GetData().GetCount() >= kSide * kSide * 4);
  uint8_t* pFramePixels = pFrame->GetData().Edit(pFrame->GetData().GetCount());
  const uint8_t magenta[4] = {255, 0, 255, 255};
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x)
      std::memcpy(pFramePixels + (y * kSide + x) * 4, x < kSide / 2 ? magenta : kRim, 4);

  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  SLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  const uint64_t bob = m_pBob->Id();
  uint32_t slot = SLS::kNumRows;
  ASSERT_TRUE(RunAll([&] {
    slot = SlotOf(*pScreen, bob);
    return slot < SLS::kNumRows && pScreen->IsAvatarLoaded(slot);
  }));
  BitmapMenuItem* pAvatar = pScreen->GetSlotAvatar(slot);
  ASSERT_NE(pAvatar, nullptr);
  EXPECT_EQ(std::string(pAvatar->m_strBitmapName.c_str()), "LobbyMember" + std::to_string(slot + 1));
  EXPECT_TRUE(pAvatar->IsEnabled());
  XBitmapInstance* pBitmap = pAvatar->GetBitmap();
  ASSERT_TRUE(pBitmap && pBitmap->GetTexture() && pBitmap->GetTexture()->GetTexture());
  const XImage* pShown = pBitmap->GetTexture()->GetTexture();
  ASSERT_GE(pShown->GetData().GetCount(), kSide * kSide * 4);
  const uint8_t* pPixels = pShown->GetData().GetData();
  // Steam's avatar rows run top first, the picture's bottom first.
  std::vector<uint8_t> avatar(kSide * kSide * 4);
  SteamAvatar::Make(bob, avatar.data());
  for (uint32_t y : {0u, 17u, 63u})
    for (uint32_t x : {0u, 31u, 32u, 63u}) {
      const uint8_t* pGot = pPixels + (y * kSide + x) * 4;
      const uint8_t* pWant = x < kSide / 2 ? avatar.data() + ((kSide - 1 - y) * kSide + x) * 4 : kRim;
      EXPECT_EQ(std::vector<uint8_t>(pGot, pGot + 4), std::vector<uint8_t>(pWant, pWant + 4)) << x << "," << y;
    }
  // Past the lobby's maximum of two: no picture.
  for (uint32_t i = 2; i < SLS::kNumRows; ++i) {
    ASSERT_NE(pScreen->GetSlotAvatar(i), nullptr);
    EXPECT_FALSE(pScreen->GetSlotAvatar(i)->IsWantedVisible()) << i;
    EXPECT_FALSE(pScreen->IsAvatarLoaded(i)) << i;
  }
  // Clicking a member's picture opens the overlay on its profile; an empty
  // slot's opens nothing.
  pAvatar->OnLMB();
  Run(1);
  pScreen->OnClickedAvatar(2);
  const auto& opened = m_pAlice->Context().GetOverlayUsers();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "steamid");
  EXPECT_EQ(opened[0].second, bob);
}

// Return in the chat line says a line with something on it and empties
// the line; an empty line (or one of spaces) says nothing and is this
// player's ready toggle (as is a click on its ready control, which the
// pointer finds over the panel), and once everybody is ready the owner's
// Return starts. A line that comes in meanwhile shows in the chat, never in the
// line being typed. In a lobby of any size nothing starts by itself.
TEST_F(SteamLobbyScreenTest, ReturnSaysALineOrTogglesReadyAndTheOwnersStarts) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins(int32_t(NetSteam::kMaxPlayersAny)));
  SLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  const uint64_t alice = m_pAlice->Id(), bob = m_pBob->Id();
  ASSERT_TRUE(RunAll([&] { return SLS::State().m_uPlayerCount == 2 && pScreen->LocalSlot() < SLS::kNumRows; }));
  auto bobHears = [&](std::string& line) {
    uint64_t sender = 0;
    XString text;
    bool bTeam = false;
    const bool bHeard = m_pBob->Steam().GetChatLine(sender, text, bTeam) && sender == alice;
    if (bHeard) line = text.c_str();
    return bHeard;
  };
  std::string heard;
  pScreen->SetText("hello");
  pScreen->KeyboardOkay();
  EXPECT_TRUE(pScreen->GetText().IsEmpty());
  ASSERT_TRUE(RunAll([&] { return bobHears(heard); }));
  EXPECT_EQ(heard, "hello");
  EXPECT_EQ(RowOf(alice)->m_uReady, SLS::kReady_No);

  // Spaces say nothing: ready is asked, and the host's answer makes it so.
  pScreen->SetText("   ");
  pScreen->KeyboardOkay();
  EXPECT_EQ(RowOf(alice)->m_uReady, SLS::kReady_Asked);
  ASSERT_TRUE(RunAll([&] { return RowOf(alice)->m_uReady == SLS::kReady_Yes; }));
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_FALSE(bobHears(heard)) << heard;
  // Return again withdraws; a click on the framed control asks again: the
  // pointer over it finds the control (or its frame), not the panel
  // around it, and the click goes there.
  pScreen->KeyboardOkay();
  ASSERT_TRUE(RunAll([&] { return RowOf(alice)->m_uReady == SLS::kReady_No; }));
  ASSERT_NE(pScreen->GetReadyControl(), nullptr);
  BaseWindow* pPointed = PointedAt(*pScreen, *pScreen->GetReadyControl());
  ASSERT_NE(pPointed, nullptr);
  pPointed->OnLMB();
  ASSERT_TRUE(RunAll([&] { return RowOf(alice)->m_uReady == SLS::kReady_Yes; }));
  // One click reaches the label and its frame in the same step: it
  // withdraws once, and does not ask again at once.
  StaticText* pReady = pScreen->GetReadyControl();
  pReady->OnLMB();
  pReady->GetParent()->OnLMB();
  ASSERT_TRUE(RunAll([&] { return RowOf(alice)->m_uReady == SLS::kReady_No; }));
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(RowOf(alice)->m_uReady, SLS::kReady_No);
  pReady->OnLMB();
  pReady->GetParent()->OnLMB();
  ASSERT_TRUE(RunAll([&] { return RowOf(alice)->m_uReady == SLS::kReady_Yes; }));

  // Bob says a line while Alice types: her line keeps what she typed.
  pScreen->SetText("abc");
  Step();
  const uint32_t lines = pScreen->GetChatHistory()->CountItems();
  m_pBob->Use();
  m_pBob->Steam().SendChatLine("a line from bob");
  m_pAlice->Use();
  ASSERT_TRUE(RunAll([&] { return pScreen->GetChatHistory()->CountItems() >= lines + 2; }));
  Step();
  EXPECT_EQ(pScreen->GetText(), XString("abc"));

  // Bob ready with the host's token: the start is lit, nothing starts by
  // itself, and the owner's Return starts.
  BobSays(Request(bob, SLS::State().m_uToken));
  ASSERT_TRUE(RunAll([&] { return RowOf(bob)->m_uReady == SLS::kReady_Yes; }));
  ASSERT_TRUE(RunAll([&] { return pScreen->CanStart(); }));
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(pScreen->GetStateFn(), &SLS::Update_Idle);
  EXPECT_TRUE(pScreen->GetStartControl()->IsEnabled());
  // The pointer finds the owner's start control too.
  EXPECT_NE(PointedAt(*pScreen, *pScreen->GetStartControl()), nullptr);
  pScreen->SetText("");
  pScreen->KeyboardOkay();
  EXPECT_EQ(pScreen->GetStateFn(), &SLS::Update_Wait_Ready_Master);
  EXPECT_TRUE(m_pBob->Steam().IsTryingToConnectToPlayers() ||
              RunAll([&] { return m_pBob->Steam().IsTryingToConnectToPlayers(); }));
}

TEST_F(SteamLobbyScreenTest, TheChatHintStandsClearOfTheBlinkingCaret) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  SLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  for (int i = 0; i < 4; ++i) Step();
  StaticText* pHint = pScreen->GetEntryHint();
  StaticText* pEntry = pScreen->GetTextItem();
  ASSERT_NE(pHint, nullptr);
  ASSERT_NE(pEntry, nullptr);
  EXPECT_TRUE(pHint->IsVisible());
  // Nothing typed: the caret blinks at the entry's start, and the hint's
  // first letter begins right of the caret's stroke (the game's font draws
  // it about two units wide).
  EXPECT_FLOAT_EQ(pHint->AbsolutePosition().y, pEntry->AbsolutePosition().y);
  EXPECT_GE(pHint->AbsolutePosition().x - pEntry->AbsolutePosition().x, 4.0f);
  // Typing hides the hint.
  pScreen->SetText("a");
  Step();
  EXPECT_FALSE(pHint->IsVisible());
}

TEST_F(SteamLobbyScreenTest, ChatKeepsThreeHundredItemsAndBreaksLongLines) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  SLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  ScrolledMenu* pChat = pScreen->GetChatHistory();
  ASSERT_NE(pChat, nullptr);
  // One sender: a header, then one item per short line.
  for (int i = 0; i < 300; ++i)
    pScreen->QueueChatLine({m_pBob->Id(), XString(("m" + std::to_string(i)).c_str()), false});
  pScreen->UpdateChatHistory();
  // 301 items were made: the header went.
  EXPECT_EQ(pChat->CountItems(), 300u);
  EXPECT_EQ(pChat->FindChild("line 0"), nullptr);
  EXPECT_NE(pChat->FindChild("line 1"), nullptr);
  EXPECT_NE(pChat->FindChild("line 300"), nullptr);
  // A line of unknown sender is skipped; a long line with spaces takes
  // more than one item.
  pScreen->QueueChatLine({SLS::kNoId, XString("lost"), false});
  std::string longLine;
  for (int i = 0; i < 60; ++i) longLine += "word ";
  pScreen->QueueChatLine({m_pBob->Id(), XString(longLine.c_str()), false});
  pScreen->UpdateChatHistory();
  EXPECT_EQ(pChat->CountItems(), 300u);
  EXPECT_NE(pChat->FindChild("line 302"), nullptr);
}

TEST_F(SteamLobbyScreenTest, SelectionWrapsAndLeavingAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  SLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  ASSERT_TRUE(RunAll([] { return SLS::State().m_uPlayerCount == 2; }));
  EXPECT_EQ(pScreen->GetSelected(), 0u);
  pScreen->OnLeft();
  EXPECT_EQ(pScreen->GetSelected(), 1u);
  pScreen->OnRight();
  EXPECT_EQ(pScreen->GetSelected(), 0u);
  pScreen->OnRight();
  EXPECT_EQ(pScreen->GetSelected(), 1u);
  // Another member's ready control does nothing.
  pScreen->OnClickedReady(RowOf(m_pBob->Id()) == &SLS::State().m_Rows[0] ? 0 : 1);
  EXPECT_EQ(RowOf(m_pBob->Id())->m_uReady, SLS::kReady_No);
  // The local one asks.
  const uint32_t local = RowOf(m_pAlice->Id()) == &SLS::State().m_Rows[0] ? 0 : 1;
  pScreen->OnClickedReady(local);
  EXPECT_EQ(RowOf(m_pAlice->Id())->m_uReady, SLS::kReady_Asked);

  pScreen->OnCancel();
  EXPECT_EQ(pScreen->GetStateFn(), &SLS::Update_Wait_Cancel_1);
  // "No" keeps the lobby.
  GenericScreen::SetOptionEx(2);
  Step();
  EXPECT_EQ(pScreen->GetStateFn(), &SLS::Update_Idle);
  EXPECT_FALSE(pScreen->IsQuitting());
  // "Yes" leaves: the session and finder end, the lobby is left and the
  // screen goes once both are idle.
  pScreen->OnCancel();
  GenericScreen::SetOptionEx(1);
  Step();
  EXPECT_TRUE(pScreen->IsQuitting());
  EXPECT_FALSE(m_pAlice->Steam().IsInLobby());
  ASSERT_TRUE(RunAll([&] { return m_pManager->GetActiveScreen() != pScreen; }));
}

TEST_F(SteamLobbyScreenTest, TheOwnersSlotMenuSetsAMembersSideAndRemovesItAfterConfirmation) {
  ASSERT_NO_FATAL_FAILURE(AliceHostsBobJoins());
  SLS* pScreen = Push();
  ASSERT_NE(pScreen, nullptr);
  ASSERT_TRUE(RunAll([] { return SLS::State().m_uPlayerCount == 2; }));
  const uint64_t bob = m_pBob->Id();
  const uint32_t bobSlot = RowOf(bob) == &SLS::State().m_Rows[0] ? 0 : 1;
  // The owner's own slot offers no removal; Bob's does.
  pScreen->ModifySelectedTeam(1 - bobSlot);
  ASSERT_NE(pScreen->GetSlotMenu(), nullptr);
  EXPECT_EQ(pScreen->GetSlotMenu()->FindChild("kick"), nullptr);
  pScreen->ModifySelectedTeam(bobSlot);
  EXPECT_NE(pScreen->GetSlotMenu()->FindChild("kick"), nullptr);
  EXPECT_EQ(pScreen->SlotMenuAlliance(), 1u);
  EXPECT_EQ(pScreen->SlotMenuCount(), 3u);

  // Bob to alliance 3 with two creatures: the host's table and its
  // alliance table follow.
  pScreen->SlotMenuAlliance() = 3;
  pScreen->SlotMenuCount() = 1;
  pScreen->OnSlotMenuDone();
  EXPECT_EQ(RowOf(bob)->m_uAlliance, 3u);
  EXPECT_EQ(RowOf(bob)->m_uCount, 2u);

  // Removal asks first; "No" keeps him.
  pScreen->ModifySelectedTeam(bobSlot);
  pScreen->OnKick();
  EXPECT_EQ(pScreen->GetKickTarget(), bob);
  GenericScreen::SetOptionEx(2);
  Step();
  EXPECT_EQ(pScreen->GetKickTarget(), 0u);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_TRUE(m_pBob->Steam().IsInLobby());
  // "Yes": he is told, leaves the Steam lobby and the table.
  pScreen->ModifySelectedTeam(bobSlot);
  pScreen->OnKick();
  GenericScreen::SetOptionEx(1);
  ASSERT_TRUE(RunAll([&] { return !m_pBob->Steam().IsInLobby(); }));
  EXPECT_TRUE(m_pBob->Steam().WasIKicked());
  ASSERT_TRUE(RunAll([] { return SLS::State().m_uPlayerCount == 1; }));
  EXPECT_EQ(SLS::State().m_Rows[0].m_uId, m_pAlice->Id());
  EXPECT_EQ(m_pAlice->Steam().GetLobbyMemberCount(), 1u);
}

}  // namespace
