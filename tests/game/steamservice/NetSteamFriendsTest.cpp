// Invitations, overlay join requests, friends and avatars between Steam
// services on the in-process hub, and the voice chat: push-to-talk, the
// end-of-spurt message, decoded voice played per slot and muted slots kept
// silent.
#include <gtest/gtest.h>

#include "SteamServiceTestSupport.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "XSound/VoiceStreamPlayer.h"
#include "input/RawInputTranslator.h"
#include "input/VPadStatus.h"
#include "profile/UserProfileMan.h"
#include "shell/PlobsVAZStartup.h"
#include "steam/SteamId.h"

using namespace onlinetest;

namespace {

// Adds nothing to the fixture; the derived name only gives these tests a suite of their own.
class NetSteamFriendsTest : public OnlineFixture {};

// A lobby of this game hosted by the peer, the same as the service makes.
uint64_t HostedLobby(Peer& host, NetSteam::GameStyleEnum style = NetSteam::kStyle_JustForFun) {
  host.Use();
  // Style and size are set before StartLobby so that the lobby is created with them.
  host.Steam().SetGameStyle(style);
  host.Steam().SetMaxPlayers(4);
  host.Steam().StartLobby(false);
  // EXPECT and not ASSERT, because ASSERT_TRUE returns without a value and this function must
  // return an id.
  EXPECT_TRUE(RunUntil({&host}, [&] { return host.Steam().IsInLobby(); }));
  return host.Steam().GetLobbyID();
}

void StartEngine() {
  // The engine is started once per process, whichever test asks first. The flag is set before the
  // work, so a later call returns at once even if the start failed.
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  PlobsVAZStartup();
  // The units are started before this call and the classes initialised after it. On failure
  // ASSERT_EQ leaves the function, so InitAllClasses never runs on an engine that did not
  // initialise.
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

}  // namespace

TEST_F(NetSteamFriendsTest, TwoInvitationsFromOneFriendLeaveOneForTheLaterLobby) {
  Peer friendPeer(*hub, "alice");
  Peer bob(*hub, "bob");
  const uint64_t first = HostedLobby(friendPeer);
  friendPeer.Steam().InviteUser(bob.Id());
  ASSERT_TRUE(RunUntil({&friendPeer, &bob}, [&] { return bob.Steam().GetNumGameInvitations() == 1; }));
  EXPECT_EQ(bob.Steam().GetInvitationLobbyID(0), first);
  EXPECT_EQ(bob.Steam().GetInvitationFriendID(first), friendPeer.Id());

  friendPeer.Use();
  // The friend leaves the first lobby before hosting again, so the second invitation comes from
  // the same friend but names another lobby.
  friendPeer.Steam().LeaveLobby();
  const uint64_t second = HostedLobby(friendPeer);
  ASSERT_NE(second, first);
  friendPeer.Steam().InviteUser(bob.Id());
  // Waits for the lobby id and not for the count: the count is already 1 from the first
  // invitation, so waiting for it would pass at once.
  ASSERT_TRUE(RunUntil({&friendPeer, &bob}, [&] { return bob.Steam().GetInvitationLobbyID(0) == second; }));
  RunFrames({&friendPeer, &bob});
  EXPECT_EQ(bob.Steam().GetNumGameInvitations(), 1u);
  // The later invitation took the place of the earlier one, so the first lobby no longer leads to
  // a friend. An index past the end gives 0.
  EXPECT_EQ(bob.Steam().GetInvitationFriendID(first), NetSteam::kNoId);
  EXPECT_EQ(bob.Steam().GetInvitationLobbyID(5), 0u);
  // The friend still sits in the lobby: the poll keeps the invitation;
  // once the friend has gone, the next poll removes it.
  Clock() += 2 * NetSteam::kInvitationPollMs;
  RunFrames({&friendPeer, &bob});
  EXPECT_EQ(bob.Steam().GetNumGameInvitations(), 1u);
  friendPeer.Use();
  friendPeer.Steam().LeaveLobby();
  ASSERT_TRUE(RunUntil({&friendPeer, &bob}, [&] {
    // Each check moves the clock on by 100 ms, so the next poll falls due without the test waiting
    // in real time.
    Clock() += 100;
    return bob.Steam().GetNumGameInvitations() == 0;
  }));
}

TEST_F(NetSteamFriendsTest, InvitationsToOtherGamesLobbiesAreDropped) {
  auto scripted = steamtest::Client(*hub, "carol");
  // The recorder must exist before CreateLobby, or the enter callback that carries the lobby id
  // could be missed.
  steamtest::Recorder entered(*scripted, {LobbyEnter_t::k_iCallback});
  scripted->CreateLobby(k_ELobbyTypePublic, 4);
  ASSERT_TRUE(steamtest::PumpUntil({scripted.get()}, [&] { return !entered.All<LobbyEnter_t>().empty(); }));
  const uint64_t lobby = entered.All<LobbyEnter_t>()[0].m_ulSteamIDLobby;
  ASSERT_TRUE(scripted->SetLobbyData(lobby, "GameGUID", "0x00000000000000000000000000000000"));
  Peer bob(*hub, "bob");
  // The scripted client is no Peer and has no Use(), so it is made current by hand before it
  // invites.
  SteamContext::MakeCurrent(scripted.get());
  scripted->InviteUserToLobby(lobby, bob.Id());
  // An invitation that must not appear cannot be waited for, so a fixed number of frames is run,
  // with the scripted client pumped along.
  RunFrames({&bob}, 20, {scripted.get()});
  EXPECT_EQ(bob.Steam().GetNumGameInvitations(), 0u);
  // A lobby id of 0 means no check is pending: the count above is a verdict and not merely a check
  // still waiting for its data.
  EXPECT_EQ(bob.Impl().m_inviteCheck.m_lobby, 0u);
}

TEST_F(NetSteamFriendsTest, ACheckRunsOnTheDataOfItsOwnLobby) {
  Peer friendPeer(*hub, "alice");
  Peer bob(*hub, "bob");
  const uint64_t lobby = HostedLobby(friendPeer);
  bob.Use();
  LobbyInvite_t invite{friendPeer.Id(), lobby, 0};
  // The callback is called directly, so the check is open before the hub has delivered any lobby
  // data.
  bob.Impl().OnLobbyInvite(&invite);
  // Data of another lobby arrives first: the check waits.
  LobbyDataUpdate_t other{SteamId::Lobby(999999), SteamId::Lobby(999999), 1};
  // The update reports success, so only its lobby id can tell the service that it is not the one
  // awaited.
  bob.Impl().OnLobbyUpdated(&other);
  EXPECT_EQ(bob.Impl().m_inviteCheck.m_lobby, lobby);
  ASSERT_TRUE(RunUntil({&friendPeer, &bob}, [&] { return bob.Steam().GetNumGameInvitations() == 1; }));
  EXPECT_EQ(bob.Steam().GetInvitationLobbyID(0), lobby);
}

TEST_F(NetSteamFriendsTest, AnOverlayJoinRequestIsAcceptedUnlessTheLobbyIsRanked) {
  Peer friendPeer(*hub, "alice");
  Peer bob(*hub, "bob");
  const uint64_t lobby = HostedLobby(friendPeer);
  friendPeer.Use();
  ASSERT_TRUE(friendPeer.Context().SendJoinRequest(bob.Id(), lobby));
  ASSERT_TRUE(RunUntil({&friendPeer, &bob}, [&] { return bob.Steam().HasAcceptedInvitation(); }));
  EXPECT_EQ(bob.Steam().GetInvitationLobbyID(), lobby);
  // Cleared before the second half, whose last expectation would otherwise fail on this first
  // acceptance.
  bob.Steam().CancelInvitation();
  EXPECT_FALSE(bob.Steam().HasAcceptedInvitation());

  Peer carol(*hub, "carol");
  const uint64_t ranked = HostedLobby(carol, NetSteam::kStyle_Ranked);
  carol.Use();
  ASSERT_TRUE(carol.Context().SendJoinRequest(bob.Id(), ranked));
  ASSERT_TRUE(RunUntil({&carol, &bob}, [&] { return bob.Impl().m_joinCheck.m_lobby == 0; }));
  RunFrames({&carol, &bob});
  EXPECT_FALSE(bob.Steam().HasAcceptedInvitation());
}

TEST_F(NetSteamFriendsTest, FriendsNamesAndTheAvatarUpsideDown) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  Host(host);
  Join(bob, host, {&host, &bob});
  host.Use();
  EXPECT_STREQ(host.Steam().GetLocalPlayerName(), "alice");
  EXPECT_STREQ(host.Steam().GetLobbyPlayerName(bob.Id()), "bob");
  EXPECT_EQ(host.Steam().GetLobbyPlayerName(NetSteam::kNoId), nullptr);
  bool found = false;
  for (uint32_t i = 0; i < host.Steam().GetFriendCount(); ++i)
    if (host.Steam().GetFriendIDByIndex(i) == bob.Id()) found = true;
  EXPECT_TRUE(found);
  EXPECT_TRUE(host.Steam().IsFriendOnline(bob.Id()));
  EXPECT_EQ(host.Steam().GetFriendIDByIndex(1000), NetSteam::kNoId);

  // The avatar arrives some frames after the member does, so the pictures are compared only once
  // the record holds one.
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return host.Impl().FindPlayer(bob.Id())->GetAvatar() != nullptr; }));
  std::vector<uint8_t> steamRows(PlayerInfo::kAvatarBytes);
  host.Use();
  const int handle = host.Context().GetMediumFriendAvatar(bob.Id());
  ASSERT_TRUE(host.Context().GetImageRGBA(handle, steamRows.data(), (int)steamRows.size()));
  std::vector<uint8_t> image(PlayerInfo::kAvatarBytes, 0);
  ASSERT_TRUE(host.Steam().GetLobbyPlayerImage(bob.Id(), image.data()));
  // A row is 64 pixels of 4 bytes, 256 in all. Row 0 of the service's image, bytes 0 to 255, must
  // equal Steam's row 63, which starts at byte 16128.
  for (uint32_t row = 0; row < 64; ++row) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(
        std::equal(image.begin() + row * 256, image.begin() + row * 256 + 256, steamRows.begin() + (63 - row) * 256));
  }
  // The picture is not the same upside down, so the order is seen.
  EXPECT_NE(image, steamRows);
  EXPECT_FALSE(host.Steam().GetLobbyPlayerImage(12345, image.data()));
}

TEST_F(NetSteamFriendsTest, ReleasingPushToTalkSendsOneEmptyVoiceMessage) {
  StartEngine();
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  Host(host);
  Join(bob, host, {&host, &bob});
  ASSERT_TRUE(
      RunUntil({&host, &bob}, [&] { return host.Steam().AreConnectionsReady() && bob.Steam().AreConnectionsReady(); }));
  // Without a profile push-to-talk is on: bob talks while the button is
  // held.
  ZymPtr<RawInputTranslator> pInput(ZymCreate<RawInputTranslator>());
  ASSERT_TRUE(pInput);
  std::vector<int16_t> pcm(11025);
  // A sawtooth from -2000 up to at most 1999, so the input is not silence: sample 0 is -2000,
  // sample 1 is -1963, and it wraps about every 108 samples.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = (int16_t)((i * 37) % 4000 - 2000);
  bob.Context().SetVoiceTestInput(pcm);
  const uint64_t bobId = bob.Id();
  // Collects the length field of each voice message bob has sent so far, checking receiver and
  // header on the way. The type is byte 0, the text header starts at byte 5, and the length
  // follows it.
  auto voiceLengths = [&] {
    std::vector<uint32_t> lengths;
    for (const auto& [to, bytes] : bob.m_pLink->m_packets) {
      if (bytes.empty() || bytes[0] != NetSteamImpl::kVoiceMessageType) continue;
      EXPECT_EQ(to, host.Id());
      const std::string header = "V:" + Hex(bobId) + ":";
      EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 5 + (ptrdiff_t)header.size()), header);
      const size_t at = 5 + header.size();
      // Two bytes, low byte first: 0x2C 0x01 reads as 300. A length of 0 is the empty message that
      // ends a spurt.
      lengths.push_back((uint32_t)bytes[at] | (uint32_t)bytes[at + 1] << 8);
    }
    return lengths;
  };
  RunFrames({&host, &bob}, 4);
  EXPECT_TRUE(voiceLengths().empty());
  // Slot of bob on the host's side: lobby order.
  const VoiceStreamPlayer* pPlayer = VoiceStreamPlayer::GetInstance();
  // Accepted and dropped samples together count what was offered to the slot, so the result does
  // not depend on how much the player had room for.
  auto played = [&](uint32_t slot) { return pPlayer->GetAcceptedSamples(slot) + pPlayer->GetDroppedSamples(slot); };
  // Counts are compared with a baseline because the player is shared and may have played in an
  // earlier test.
  const uint64_t before = played(1);

  pInput->GetPad(0)->m_uButtons |= VPadStatus::kTalk;
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return host.Steam().IsPlayerTalking(bobId) && played(1) > before; }));
  pInput->GetPad(0)->m_uButtons &= ~VPadStatus::kTalk;
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return !host.Steam().IsPlayerTalking(bobId); }));
  // More frames after the release, so that a second empty message would be seen by the count
  // below.
  RunFrames({&host, &bob}, 6);
  std::vector<uint32_t> lengths = voiceLengths();
  ASSERT_FALSE(lengths.empty());
  EXPECT_EQ(std::count(lengths.begin(), lengths.end(), 0u), 1);
  EXPECT_EQ(lengths.back(), 0u);
  EXPECT_GT(lengths.front(), 0u);

  // Muted, bob's slot stays silent though his voice still arrives.
  host.Use();
  host.Steam().ToggleMuteStatus(1);
  // The status reads the other way round from its name: 0 is muted, 1 is heard.
  EXPECT_EQ(host.Steam().GetMuteStatus(1), 0);
  const uint64_t muted = played(1);
  bob.Context().SetVoiceTestInput(pcm);
  pInput->GetPad(0)->m_uButtons |= VPadStatus::kTalk;
  // New messages must go out while the slot is muted; otherwise an unchanged sample count would
  // prove nothing.
  const size_t sent = voiceLengths().size();
  EXPECT_TRUE(
      RunUntil({&host, &bob}, [&] { return host.Steam().IsPlayerTalking(bobId) && voiceLengths().size() > sent; }));
  RunFrames({&host, &bob}, 4);
  EXPECT_EQ(played(1), muted);
  pInput->GetPad(0)->m_uButtons &= ~VPadStatus::kTalk;
  host.Steam().ToggleMuteStatus(1);
  EXPECT_EQ(host.Steam().GetMuteStatus(1), 1);
  // Slots outside 0 to 3 are ignored.
  host.Steam().ToggleMuteStatus(4);
  host.Steam().ToggleMuteStatus(-1);
  // A slot out of range reads as 0, the same as a muted one.
  EXPECT_EQ(host.Steam().GetMuteStatus(4), 0);
  RunFrames({&host, &bob}, 4);
  pInput = nullptr;
}

TEST_F(NetSteamFriendsTest, WithPushToTalkOffRecordingStartsAtTheFirstTickAndStays) {
  StartEngine();
  UserProfileMan::Init();
  ASSERT_NE(UserProfileMan::GetCurrent(), nullptr);
  UserProfileMan::SetPushToTalk(false);
  Peer bob(*hub, "bob");
  // Creating the service does not start the recording; its first frame does.
  EXPECT_FALSE(bob.Impl().m_bRecording);
  bob.Frame();
  EXPECT_TRUE(bob.Impl().m_bRecording);
  RunFrames({&bob}, 10);
  EXPECT_TRUE(bob.Impl().m_bRecording);
  // Outside a lobby what is captured is fetched and goes nowhere, even to
  // a record left behind.
  Peer alice(*hub, "alice");
  // The record is added by hand while bob is in no lobby, giving the captured voice a possible
  // receiver that must still get nothing.
  bob.Impl().AddPlayer(alice.Id());
  bob.Context().SetVoiceTestInput(std::vector<int16_t>(2000, 300));
  RunFrames({&bob}, 4);
  for (const auto& [to, bytes] : bob.m_pLink->m_packets) EXPECT_NE(bytes[0], NetSteamImpl::kVoiceMessageType);
  // Push-to-talk on again, with nobody holding the button: it stops.
  UserProfileMan::SetPushToTalk(true);
  RunFrames({&bob}, 4);
  EXPECT_FALSE(bob.Impl().m_bRecording);
  // The profile is removed again, since the push-to-talk test above relies on there being none.
  UserProfileMan::Kill();
}
