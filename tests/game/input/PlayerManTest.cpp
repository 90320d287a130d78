#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "InputTestSupport.h"
#include "XApp/TaskManager.h"
#include "XBase/IUnknown.h"
#include "XBase/ZymPtr.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "flow/api/GameFlowFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/GameInputService.h"
#include "input/GamePad.h"
#include "input/PlayerMan.h"
#include "input/ReplayMan.h"
#include "input/api/InputServiceFallback.h"
#include "online/api/NetworkFallback.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/GameLogicFallback.h"

ZYM_DECLARE_CLASS(PadReader);

// A root task that reads a virtual player's pad twice per input step, as a
// consumer that asks more than once would.
class PadReader : public TaskObject {
  ZYM_CLASS(PadReader);

 public:
  void ProcessInput(uint32_t time, uint32_t a, uint32_t b) override {
    calls.push_back({time, a, b});
    m_Pad.GetVirtualInput(0, m_uId, this);
    first = m_Pad;
    m_Pad.GetVirtualInput(0, m_uId, this);
  }
  struct Call {
    uint32_t time, a, b;
  };
  std::vector<Call> calls;
  uint32_t m_uId = 0;
  GamePad m_Pad;
  GamePad first;
};

ZYM_DEFINE_ABSTRACT_CLASS(PadReader, TaskObject, PlobsVAZ, kCategory_Object, 0x61E0B4A7, 0x3C95, 0x4D2E, 0x8A17,
                          0xF5C39B2E6041);
ZYM_INTERFACE_MAP(PadReader, ZYM_INTERFACE(IXSerializable));

namespace {

VPadStatus Status(uint8_t source, uint32_t buttons, uint32_t extra = 0) {
  VPadStatus s;
  s.m_nSource = source;
  s.m_uButtons = buttons;
  s.m_uExtraButtons = extra;
  return s;
}

struct Net {
  int32_t slot = -1;
  bool bTurnLogic = false;
  uint32_t control[4] = {0, 1, 2, 1};
  IUnknown* players[4] = {nullptr, nullptr, nullptr, nullptr};
  std::vector<VPadStatus> sent;
  bool bHaveRemote = false;
  VPadStatus remote;
  bool bModal = false;
  bool bMatch = false;
};
Net g_Net;

// The turn logic's slot, the networked match and the flow's modal count.
class NetTurnLogic : public GameLogicFallback {
 public:
  bool GetTurnSlot(int32_t& slot) override {
    slot = g_Net.slot;
    return g_Net.bTurnLogic;
  }
};

class NetMatch : public NetworkFallback {
 public:
  bool IsMatchActive() override { return g_Net.bMatch; }
  void SetMatchInput(const VPadStatus* p) override { g_Net.sent.push_back(*p); }
  bool GetMatchInput(VPadStatus* p) override {
    if (!g_Net.bHaveRemote) return false;
    *p = g_Net.remote;
    return true;
  }
};

class NetFlow : public GameFlowFallback {
 public:
  bool IsModalScreenOpen() override { return g_Net.bModal; }
};

class PlayerManTest : public inputtest::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    g_Net = Net();
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pTasks = ZymCreate<TaskMan>();
    m_pTasks->Initialize();
    m_pMan = ZymCreate<PlayerMan>();
    Player::g_PlayerID = 20;
    // The task manager initialises its root.
    m_pTasks->SetRootTask(m_pMan);
  }
  void TearDown() override {
    m_pData.reset();
    m_pTasks->KillAll();
    m_pMan = nullptr;
    m_pTasks = nullptr;
    EXPECT_EQ(PlayerMan::c_pTheInstance, nullptr);
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    InputFixture::TearDown();
  }
  Player* P(uint32_t i) { return m_pMan->GetPlayer(i); }
  static IUnknown* Unknown(Player* p) { return static_cast<IUnknown*>(static_cast<IXSerializable*>(p)); }

  // The common game data's slots hold the virtual players with the controls
  // of g_Net; the turn logic, the match and the flow are the fakes.
  void InstallNet() {
    m_pData = std::make_unique<CommonGameData>();
    for (uint32_t i = 0; i < 4; ++i) {
      CommonGameData::GameSlot& slot = m_pData->GetGameData().m_Slots[i];
      slot.m_pPlayer = Unknown(P(i));
      slot.m_nControl = g_Net.control[i];
    }
  }

  NetTurnLogic m_TurnLogic;
  NetMatch m_Match;
  NetFlow m_Flow;
  ScopedGameInterface<IGameLogic> m_UseTurnLogic{g_InGame, &m_TurnLogic};
  ScopedGameInterface<INetwork> m_UseMatch{g_Network, &m_Match};
  ScopedGameInterface<IGameFlow> m_UseFlow{g_Flow, &m_Flow};
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<TaskMan> m_pTasks;
  ZymPtr<PlayerMan> m_pMan;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(PlayerManTest, InitializeCreatesThePhysicalPlayersThenTheVirtualOnes) {
  EXPECT_EQ(PlayerMan::c_pTheInstance, m_pMan.Get());
  for (uint32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    Player* p = P(i);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nInputType, VPadStatus::kSource_Local);
    EXPECT_EQ(p->m_nDeviceIndex, 0);
    EXPECT_EQ(p->GetSnapshotMask(), TaskObject::kSnapshotKind1);
    EXPECT_EQ(p->m_Current.m_nSource, VPadStatus::kSource_None);
  }
  // Physical players took ids 20 to 23 from the counter, then 0 to 3;
  // virtual players 24 to 27.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(P(4 + i)->m_nId, i);
    EXPECT_EQ(P(4 + i)->m_uFlags, Player::kFlag_Physical);
    EXPECT_EQ(P(i)->m_nId, 24 + i);
    EXPECT_EQ(P(i)->m_uFlags, 0u);
    EXPECT_EQ(m_pMan->GetPhysicalPlayerFromID(i), P(4 + i));
    EXPECT_EQ(m_pMan->GetPlayerFromID(24 + i), P(i));
  }
  EXPECT_EQ(m_pMan->GetPlayerFromID(0), nullptr);
  EXPECT_EQ(m_pMan->GetPhysicalPlayerFromID(4), nullptr);
  // They hang under the manager in creation order.
  TaskObject* c = m_pMan->GetFirstChild();
  for (uint32_t i : {4u, 5u, 6u, 7u, 0u, 1u, 2u, 3u}) {
    EXPECT_EQ(c, P(i));
    c = c ? c->GetNextSibling() : nullptr;
  }
  EXPECT_EQ(c, nullptr);
}

TEST_F(PlayerManTest, PlayerIdsWrapAfter253) {
  Player::g_PlayerID = 252;
  ZymPtr<Player> p(ZymCreate<Player>());
  p->Initialize();
  EXPECT_EQ(p->m_nId, 252u);
  p->Reset();
  EXPECT_EQ(p->m_nId, 253u);
  p->Reset();
  EXPECT_EQ(p->m_nId, 0u);
  EXPECT_EQ(Player::g_PlayerID, 1u);
}

TEST_F(PlayerManTest, InputTypesFlagsAndEffectiveSource) {
  struct Case {
    uint32_t type;
    uint32_t flags;
    uint32_t source;
  };
  // Starting from recordable | physical.
  const Case cases[] = {
      {0, 0x5, 0}, {1, 0x10, 1}, {2, 0x5, 2}, {3, 0x2, 3}, {4, 0x5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Player* p = P(0);
    p->m_uFlags = Player::kFlag_Recordable | Player::kFlag_Physical;
    p->SetInputType(c.type);
    EXPECT_EQ(p->m_uFlags, c.flags);
    EXPECT_EQ(p->GetEffectiveSource(), c.source);
  }
  Player* p = P(0);
  p->SetInputType(2);
  p->m_uFlags |= Player::kFlag_Network;
  EXPECT_EQ(p->GetEffectiveSource(), 1u);
  p->m_uFlags |= Player::kFlag_Replaying;
  EXPECT_EQ(p->GetEffectiveSource(), 3u);
}

TEST_F(PlayerManTest, StatusesReachOnlyThePlayersOfTheirSource) {
  P(1)->SetInputType(2);
  P(2)->SetInputType(1);
  P(3)->SetInputType(4);
  for (uint8_t source = 0; source <= 4; ++source) {
    VPadStatus s = Status(source, 1u << (source + 3));
    m_pMan->ForwardInput(-1, &s);
  }
  EXPECT_EQ(P(0)->m_Current.m_uButtons, 1u << 3);
  EXPECT_EQ(P(1)->m_Current.m_uButtons, 1u << 5);
  EXPECT_EQ(P(2)->m_Current.m_uButtons, 1u << 4);
  EXPECT_EQ(P(3)->m_Current.m_uButtons, 1u << 7);
  EXPECT_EQ(P(1)->m_Current.m_nPlayerId, (uint8_t)P(1)->m_nId);
  for (uint32_t i = 4; i < 8; ++i) EXPECT_EQ(P(i)->m_Current.m_uButtons, 1u << 3);
  // previous := current.
  VPadStatus s = Status(2, 0x800);
  m_pMan->ForwardInput(-1, &s);
  EXPECT_EQ(P(1)->m_Previous.m_uButtons, 1u << 5);
  EXPECT_EQ(P(1)->m_Current.m_uButtons, 0x800u);
  // A source nobody has is dropped without harm.
  VPadStatus stray = Status(9, 1);
  m_pMan->ForwardInput(-1, &stray);
  EXPECT_EQ(stray.m_nPlayerId, 0);
}

TEST_F(PlayerManTest, ForwardingToADeviceStampsTheIdForEveryPlayerOfTheSource) {
  P(7)->m_nDeviceIndex = 1;
  VPadStatus s = Status(0, 0x8);
  m_pMan->ForwardInput(0, &s);
  EXPECT_EQ(P(6)->m_Current.m_uButtons, 0x8u);
  EXPECT_EQ(P(7)->m_Current.m_uButtons, 0u);
  // Player 7 (physical id 3) did not take the status but stamped it.
  EXPECT_EQ(s.m_nPlayerId, 3);
}

TEST_F(PlayerManTest, ReplayingPlayersTakeReplayStatusesOnly) {
  for (uint32_t i = 0; i < 4; ++i) P(i)->m_uFlags |= Player::kFlag_Replaying;
  VPadStatus local = Status(0, 0x10);
  m_pMan->ForwardInput(0, &local);
  VPadStatus replay = Status(3, 0x20);
  m_pMan->ForwardInput(-1, &replay);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(P(i)->m_Current.m_uButtons, 0x20u);
  for (uint32_t i = 4; i < 8; ++i) EXPECT_EQ(P(i)->m_Current.m_uButtons, 0x10u);
}

TEST_F(PlayerManTest, GetInputFindsEdgesOncePerStep) {
  const uint32_t id = P(0)->m_nId;
  GamePad pad;
  struct Step {
    uint32_t buttons;
    uint32_t extra;
    uint32_t held, pressed, released, latched;
    uint32_t pressed2, released2;
  };
  // A fresh pad carries stamp 0, the frame count of the first step, so the
  // first step would not update it: start at the second.
  m_pMan->LogicUpdate(0);
  const Step steps[] = {
      {0x800, 0, 0x800, 0x800, 0, 0x800, 0, 0},
      {0x800, 0x400, 0x800, 0, 0, 0x800, 0x400, 0},
      {0x810, 0x400, 0x810, 0x10, 0, 0x810, 0, 0},
      {0x010, 0, 0x010, 0, 0x800, 0x010, 0, 0x400},
      {0x000, 0, 0, 0, 0x010, 0, 0, 0},
      {0x000, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.buttons);
    VPadStatus st = Status(0, s.buttons, s.extra);
    st.m_Axes[1] = -5;
    st.m_nMouseX = 123;
    st.m_nMouseDY = -3;
    m_pMan->ForwardInput(0, &st);
    for (int read = 0; read < 2; ++read) {
      pad.GetVirtualInput(0, id, nullptr);
      EXPECT_EQ(pad.m_uHeld, s.held);
      EXPECT_EQ(pad.m_uPressed, s.pressed);
      EXPECT_EQ(pad.m_uReleased, s.released);
      EXPECT_EQ(pad.m_uLatched, s.latched);
      EXPECT_EQ(pad.m_uPressed2, s.pressed2);
      EXPECT_EQ(pad.m_uReleased2, s.released2);
      EXPECT_EQ(pad.m_uStamp, m_pMan->GetFrameCount());
      EXPECT_EQ(pad.m_Axes[1], -5);
      EXPECT_EQ(pad.m_nMouseX, 123);
      EXPECT_EQ(pad.m_nMouseDY, -3);
    }
    m_pMan->LogicUpdate(0);
  }
}

TEST_F(PlayerManTest, LogicUpdateLetsTheTreeReadItsPads) {
  ZymPtr<PadReader> pReader(ZymCreate<PadReader>());
  m_pTasks->KillAll();
  m_pMan = ZymCreate<PlayerMan>();
  m_pMan->Initialize();
  m_pTasks->SetRootTask(pReader);
  pReader->m_uId = P(2)->m_nId;
  m_pMan->LogicUpdate(144);
  VPadStatus s = Status(0, 0x8);
  m_pMan->ForwardInput(0, &s);
  m_pMan->LogicUpdate(160);
  ASSERT_EQ(pReader->calls.size(), 2u);
  EXPECT_EQ(pReader->calls[1].time, 160u);
  EXPECT_EQ(pReader->calls[1].a, 0u);
  EXPECT_EQ(pReader->calls[1].b, 0u);
  // Both reads of the step saw the press.
  EXPECT_EQ(pReader->first.m_uPressed, 0x8u);
  EXPECT_EQ(pReader->m_Pad.m_uPressed, 0x8u);
  EXPECT_EQ(m_pMan->GetFrameCount(), 2u);
  m_pMan->LogicUpdate(176);
  EXPECT_EQ(pReader->m_Pad.m_uPressed, 0u);
  EXPECT_EQ(pReader->m_Pad.m_uHeld, 0x8u);
}

TEST_F(PlayerManTest, BlockedAndIgnoredModes) {
  P(1)->SetInputType(1);  // network-fed by type alone
  P(2)->SetInputType(2);  // computer
  const uint32_t local = P(0)->m_nId, net = P(1)->m_nId, cpu = P(2)->m_nId;
  m_pMan->LogicUpdate(0);
  VPadStatus a = Status(0, 0x8), b = Status(1, 0x10), c = Status(2, 0x20);
  a.m_Axes[0] = 9;
  m_pMan->ForwardInput(0, &a);
  m_pMan->ForwardInput(-1, &b);
  m_pMan->ForwardInput(-1, &c);
  GamePad padLocal, padNet, padCpu;
  padLocal.GetVirtualInput(0, local, nullptr);
  padCpu.GetVirtualInput(0, cpu, nullptr);
  m_pMan->LogicUpdate(0);

  // Human input blocked: the local pad is cleared, the network-fed one keeps
  // updating, the computer's is left as it was.
  padLocal.GetVirtualInput(PlayerMan::kMode_HumanBlocked, local, nullptr);
  EXPECT_EQ(padLocal.m_uHeld, 0u);
  EXPECT_EQ(padLocal.m_uLatched, 0u);
  EXPECT_EQ(padLocal.m_Axes[0], 0);
  EXPECT_EQ(padLocal.m_uLast, 0x8u);
  EXPECT_EQ(padLocal.m_uStamp, 2u);
  padNet.GetVirtualInput(PlayerMan::kMode_HumanBlocked, net, nullptr);
  EXPECT_EQ(padNet.m_uHeld, 0x10u);
  EXPECT_EQ(padNet.m_uPressed, 0x10u);
  padCpu.GetVirtualInput(PlayerMan::kMode_HumanBlocked, cpu, nullptr);
  EXPECT_EQ(padCpu.m_uHeld, 0x20u);
  EXPECT_EQ(padCpu.m_uPressed, 0x20u);
  EXPECT_EQ(padCpu.m_uStamp, 2u);

  // Ignore: held, released and axes go; pressed and latched stay.
  padCpu.GetVirtualInput(PlayerMan::kMode_Ignore, cpu, nullptr);
  EXPECT_EQ(padCpu.m_uHeld, 0u);
  EXPECT_EQ(padCpu.m_uPressed, 0x20u);
  EXPECT_EQ(padCpu.m_uLatched, 0x20u);

  // An id nobody has: ignored, or with mode 2 only re-stamped.
  GamePad stray;
  stray.m_uHeld = 7;
  stray.m_uPressed = 3;
  m_pMan->LogicUpdate(0);
  stray.GetVirtualInput(PlayerMan::kMode_HumanBlocked, 250, nullptr);
  EXPECT_EQ(stray.m_uHeld, 7u);
  EXPECT_EQ(stray.m_uStamp, 3u);
  stray.GetPhysicalInput(0, 9, nullptr);
  EXPECT_EQ(stray.m_uHeld, 0u);
  EXPECT_EQ(stray.m_uPressed, 3u);
}

// A pad whose owner does not take its input (the creature while a card,
// the hole's fly-over or the hot-seat banner is up) is read with the ignore
// or blocked mode, or not read at all; a button pressed then and still held
// when the owner listens again is no press, and neither is a release that
// came meanwhile. A press after that is one.
TEST_F(PlayerManTest, APressMadeWhileThePadIsNotReadIsNoPressLater) {
  constexpr uint32_t kFire = 0x800, kUp = 0x8, kExtra = 0x400;
  constexpr uint32_t kUnread = 0x80;
  for (uint32_t mode : {uint32_t(PlayerMan::kMode_Ignore), uint32_t(PlayerMan::kMode_HumanBlocked), kUnread}) {
    SCOPED_TRACE(mode);
    const uint32_t id = P(0)->m_nId;
    GamePad pad;
    auto step = [&](uint32_t buttons, uint32_t extra, uint32_t readMode) {
      m_pMan->LogicUpdate(0);
      VPadStatus s = Status(0, buttons, extra);
      m_pMan->ForwardInput(0, &s);
      if (readMode != kUnread) pad.GetVirtualInput(readMode, id, nullptr);
    };
    // Up held while the pad is read, then let go while it is not.
    step(kUp, 0, 0);
    EXPECT_EQ(pad.m_uLatched, kUp);
    step(0, 0, mode);
    // Fire (and an extra button) pressed while the pad is not read.
    step(kFire, kExtra, mode);
    step(kFire, kExtra, mode);
    if (mode != kUnread) EXPECT_EQ(pad.m_uHeld, 0u);
    // Read again with both still held: held, but not pressed, and Up's
    // release is old news when the pad was read meanwhile.
    step(kFire, kExtra, 0);
    EXPECT_EQ(pad.m_uHeld, kFire);
    EXPECT_EQ(pad.m_uPressed, 0u);
    EXPECT_EQ(pad.m_uReleased, mode == kUnread ? kUp : 0u);
    EXPECT_EQ(pad.m_uLatched, 0u);
    EXPECT_EQ(pad.m_uHeld2, kExtra);
    EXPECT_EQ(pad.m_uPressed2, 0u);
    // Let go and pressed again: now it is a press.
    step(0, 0, 0);
    EXPECT_EQ(pad.m_uReleased, 0u);
    step(kFire, kExtra, 0);
    EXPECT_EQ(pad.m_uPressed, kFire);
    EXPECT_EQ(pad.m_uPressed2, kExtra);
    // A button held from a read step across an ignored stretch keeps its
    // latch, and its release is reported (a blocked pad is cleared).
    step(kFire, 0, mode);
    step(0, 0, 0);
    EXPECT_EQ(pad.m_uReleased, mode == PlayerMan::kMode_HumanBlocked ? 0u : kFire);
  }
}

TEST_F(PlayerManTest, GameClockStamp) {
  m_pTasks->m_uGameClock = 4800;
  GamePad pad;
  pad.GetPhysicalInput(PlayerMan::kMode_GameClockStamp, 0, nullptr);
  EXPECT_EQ(pad.m_uStamp, 4800u);
}

TEST_F(PlayerManTest, GamePadClearAndIgnoreKeepTheRightFields) {
  GamePad pad;
  pad.m_uLast = 1;
  pad.m_uHeld = 2;
  pad.m_uReleased = 3;
  pad.m_uPressed = 4;
  pad.m_uLatched = 5;
  pad.m_uLast2 = 6;
  pad.m_uHeld2 = 7;
  pad.m_uPressed2 = 8;
  pad.m_uLatched2 = 9;
  pad.m_uReleased2 = 10;
  pad.m_uStamp = 11;
  pad.m_Axes[5] = 12;
  pad.m_nMouseX = 13;
  pad.m_nMouseDX = 14;
  GamePad ignored = pad;
  ignored.Ignore();
  EXPECT_EQ(ignored.m_uLast, 1u);
  EXPECT_EQ(ignored.m_uHeld, 0u);
  EXPECT_EQ(ignored.m_uReleased, 0u);
  EXPECT_EQ(ignored.m_uPressed, 4u);
  EXPECT_EQ(ignored.m_uLatched, 5u);
  EXPECT_EQ(ignored.m_uLast2, 6u);
  EXPECT_EQ(ignored.m_uHeld2, 0u);
  EXPECT_EQ(ignored.m_uPressed2, 8u);
  EXPECT_EQ(ignored.m_uLatched2, 9u);
  EXPECT_EQ(ignored.m_uReleased2, 0u);
  EXPECT_EQ(ignored.m_uStamp, 11u);
  EXPECT_EQ(ignored.m_Axes[5], 0);
  EXPECT_EQ(ignored.m_nMouseX, 13);
  pad.Clear();
  EXPECT_EQ(pad.m_uLast, 1u);
  EXPECT_EQ(pad.m_uLast2, 6u);
  EXPECT_EQ(pad.m_uHeld | pad.m_uReleased | pad.m_uPressed | pad.m_uLatched, 0u);
  EXPECT_EQ(pad.m_uHeld2 | pad.m_uReleased2 | pad.m_uPressed2 | pad.m_uLatched2, 0u);
  EXPECT_EQ(pad.m_uStamp, 0u);
  EXPECT_EQ(pad.m_Axes[5], 0);
  EXPECT_EQ(pad.m_nMouseX, 13);
  EXPECT_EQ(pad.m_nMouseDX, 14);
}

TEST_F(PlayerManTest, CurrentPlayerIsRecordedWhileTheReplayRecords) {
  ZymPtr<ReplayMan> pReplay(ZymCreate<ReplayMan>());
  pReplay->Initialize();
  m_pMan->SetCurrentPlayer(P(2)->m_nId);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ((P(i)->m_uFlags & Player::kFlag_Recordable) != 0, i == 2);
  VPadStatus s = Status(0, 0x40);
  m_pMan->ForwardInput(0, &s);
  pReplay->StopReplaying();
  m_pMan->LogicUpdate(32);
  EXPECT_EQ(pReplay->GetRecordCount(), 0u);
  pReplay->StartRecording(false, 0xFFFFFFFFu);
  m_pMan->LogicUpdate(48);
  EXPECT_EQ(pReplay->GetRecordCount(), 1u);
  // SetInputType(1) clears the recordable flag with the others.
  P(2)->SetInputType(1);
  m_pMan->LogicUpdate(64);
  EXPECT_EQ(pReplay->GetRecordCount(), 1u);
  pReplay->CleanUp();
}

TEST_F(PlayerManTest, ResetGivesTheVirtualPlayersNewIdsAndLocalInput) {
  P(0)->SetInputType(1);
  m_pMan->LogicUpdate(0);
  Player::g_PlayerID = 100;
  m_pMan->Reset();
  EXPECT_EQ(m_pMan->GetFrameCount(), 0u);
  EXPECT_EQ(m_pMan->GetNetworkSlot(), -1);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(P(i)->m_nId, 100 + i);
    EXPECT_EQ(P(i)->m_nInputType, 0u);
    EXPECT_EQ(P(i)->m_uFlags, 0u);
    EXPECT_EQ(P(4 + i)->m_nId, i);
  }
}

TEST_F(PlayerManTest, TheInputServiceBindsSlotsToTheVirtualPlayers) {
  // Unregistered, no slot gets a player.
  EXPECT_EQ(g_Input->BindSlotPlayer(2, 1), nullptr);
  ScopedGameInterface<IInputService> useInput(g_Input, GameInputService::Instance());
  P(2)->SetInputType(1);
  g_Input->ResetInputPlayers();
  EXPECT_EQ(P(2)->m_nInputType, 0u);
  IUnknown* p = g_Input->BindSlotPlayer(2, 1);
  EXPECT_EQ(p, Unknown(P(2)));
  EXPECT_EQ(P(2)->m_nId, 2u);
  EXPECT_EQ(P(2)->m_nInputType, 1u);
  EXPECT_EQ(P(2)->m_uFlags, Player::kFlag_Network);
  EXPECT_EQ(g_Input->BindSlotPlayer(4, 0), nullptr);
}

TEST_F(PlayerManTest, NetworkRelayFollowsTheTurnSlot) {
  InstallNet();
  // Slots 0 local, 1 and 3 network, 2 computer.
  for (uint32_t i = 0; i < 4; ++i) {
    P(i)->m_nId = i;
    P(i)->SetInputType(g_Net.control[i]);
  }
  // Without turn logic nothing happens.
  m_pMan->UpdateNetworkInput();
  EXPECT_EQ(m_pMan->GetNetworkSlot(), -1);

  g_Net.bTurnLogic = true;
  g_Net.slot = 1;
  VPadStatus old = Status(1, 0x800);
  m_pMan->ForwardInput(-1, &old);
  m_pMan->ForwardInput(-1, &old);
  ASSERT_EQ(P(3)->m_Previous.m_uButtons, 0x800u);
  g_Net.bHaveRemote = true;
  g_Net.remote = Status(0, 0x1000);
  m_pMan->UpdateNetworkInput();
  EXPECT_EQ(m_pMan->GetNetworkSlot(), 1);
  // Player 3 got the empty status only (one, as there was no slot before)
  // plus the remote status meant for slot 1's player id.
  EXPECT_EQ(P(3)->m_Previous.m_uButtons, 0u);
  EXPECT_EQ(P(3)->m_Current.m_uButtons, 0x1000u);
  EXPECT_EQ(P(3)->m_Current.m_nSource, VPadStatus::kSource_Network);
  EXPECT_EQ(P(1)->m_Current.m_uButtons, 0x1000u);
  EXPECT_TRUE(g_Net.sent.empty());

  // A change of turn empties every network-fed player.
  g_Net.bHaveRemote = false;
  g_Net.slot = 3;
  m_pMan->UpdateNetworkInput();
  EXPECT_EQ(P(1)->m_Current.m_uButtons, 0u);
  EXPECT_EQ(P(1)->m_Previous.m_uButtons, 0u);
  EXPECT_EQ(P(1)->m_Current.m_nPlayerId, 1);  // stamped by the forwarding
  // A replaying slot player takes no remote input.
  g_Net.bHaveRemote = true;
  P(3)->m_uFlags |= Player::kFlag_Replaying;
  m_pMan->UpdateNetworkInput();
  EXPECT_EQ(P(1)->m_Current.m_uButtons, 0u);
  P(3)->m_uFlags &= ~Player::kFlag_Replaying;

  // A local slot sends its player's status unless a modal screen is open.
  g_Net.slot = 0;
  VPadStatus mine = Status(0, 0x40);
  m_pMan->ForwardInput(0, &mine);
  m_pMan->UpdateNetworkInput();
  ASSERT_EQ(g_Net.sent.size(), 1u);
  EXPECT_EQ(g_Net.sent[0].m_uButtons, 0x40u);
  g_Net.bModal = true;
  m_pMan->UpdateNetworkInput();
  EXPECT_EQ(g_Net.sent.size(), 1u);
  g_Net.bModal = false;

  // In a match, what does not travel (axes, pointer, extra buttons) is
  // taken off every local status, so that the local players hold the pads
  // the other peers replay; the buttons stay and are what goes out.
  // Outside a match the status is kept whole.
  VPadStatus whole = Status(0, 0x48, 0x400);
  whole.m_nMouseX = 250;
  m_pMan->ForwardInput(0, &whole);
  EXPECT_EQ(P(0)->m_Current.m_nMouseX, 250);
  EXPECT_EQ(P(0)->m_Current.m_uExtraButtons, 0x400u);
  g_Net.bMatch = true;
  VPadStatus full = Status(0, 0x48, 0x400);
  full.m_Axes[0] = -7;
  full.m_Axes[5] = 9;
  full.m_nMouseX = 250;
  full.m_nMouseY = 160;
  full.m_nMouseDX = 3;
  full.m_nMouseDY = -4;
  m_pMan->ForwardInput(0, &full);
  m_pMan->UpdateNetworkInput();
  ASSERT_EQ(g_Net.sent.size(), 2u);
  EXPECT_EQ(g_Net.sent[1].m_uButtons, 0x48u);
  const VPadStatus& now = P(0)->m_Current;
  EXPECT_EQ(now.m_uButtons, 0x48u);
  for (int8_t axis : now.m_Axes) EXPECT_EQ(axis, 0);
  EXPECT_EQ(now.m_nMouseX, 0);
  EXPECT_EQ(now.m_nMouseY, 0);
  EXPECT_EQ(now.m_nMouseDX, 0);
  EXPECT_EQ(now.m_nMouseDY, 0);
  EXPECT_EQ(now.m_uExtraButtons, 0u);
}

TEST_F(PlayerManTest, PlayerSnapshotRecordIsBothStatusesAndTheTaskByte) {
  Player* p = P(0);
  P(1)->SetInputType(2);  // takes none of the local statuses below
  EXPECT_EQ(p->GetDataSize(), 49u);
  VPadStatus a = Status(0, 0x01020304, 0x0A0B0C0D);
  a.m_Axes[0] = -1;
  a.m_nMouseX = -2;
  a.m_nMouseDY = 5;
  VPadStatus b = Status(0, 0x8);
  m_pMan->ForwardInput(0, &b);
  m_pMan->ForwardInput(0, &a);
  uint8_t buffer[49] = {};
  SnapshotWriter out(buffer, sizeof buffer);
  EXPECT_EQ(p->SnapshotTo(out), 49u);
  ASSERT_EQ(p->m_Current.m_uButtons, a.m_uButtons);
  ASSERT_EQ(p->m_Previous.m_uButtons, b.m_uButtons);
  uint8_t expected[24];
  p->m_Current.ToBytes(expected);
  EXPECT_EQ(0, memcmp(buffer, expected, 24));
  p->m_Previous.ToBytes(expected);
  EXPECT_EQ(0, memcmp(buffer + 24, expected, 24));
  EXPECT_EQ(buffer[48], 0);

  Player* q = P(1);
  SnapshotReader check(buffer, sizeof buffer, false);
  EXPECT_EQ(q->RestoreFrom(check), 49u);
  EXPECT_NE(q->m_Current, p->m_Current);
  SnapshotReader apply(buffer, sizeof buffer, true);
  EXPECT_EQ(q->RestoreFrom(apply), 49u);
  EXPECT_EQ(q->m_Current, p->m_Current);
  EXPECT_EQ(q->m_Previous, p->m_Previous);
}

TEST_F(PlayerManTest, PadsAreNeverReportedDisconnected) {
  EXPECT_FALSE(m_pMan->IsPadDisconnect());
  P(5)->m_bDisconnected = 1;
  EXPECT_TRUE(m_pMan->IsPadDisconnect());
  EXPECT_EQ(P(5)->LogicUpdate(0), 16);
  EXPECT_FALSE(m_pMan->IsPadDisconnect());
  EXPECT_EQ(P(5)->GetUpdateType(), 2);
}

// The areas above the input reach the players only through the input's
// service: each answer is the player manager's own.
TEST_F(PlayerManTest, TheAreasAboveReachThePlayersThroughTheService) {
  GameInputService* s = GameInputService::Instance();
  EXPECT_EQ(GameInputService::Players(), s);
  // The physical players hold ids 0 to 3; a virtual player's id is none.
  for (uint32_t id = 0; id < 4; ++id) EXPECT_TRUE(s->IsPhysicalPlayer(id)) << id;
  EXPECT_FALSE(s->IsPhysicalPlayer(4));
  EXPECT_FALSE(s->IsPhysicalPlayer(P(0)->m_nId));
  EXPECT_EQ(s->GetPlayerId(0), P(0)->m_nId);
  EXPECT_EQ(s->GetPlayerId(4), 0u);
  EXPECT_EQ(s->GetPlayerId(PlayerMan::kNumPlayers), 0u);

  // The computer plays a player of its input type that relays no network
  // or replay stream.
  struct Case {
    uint32_t type, flags;
    bool bComputer;
  };
  const Case cases[] = {
      {VPadStatus::kSource_Computer, 0, true},
      {VPadStatus::kSource_Computer, Player::kFlag_Network, false},
      {VPadStatus::kSource_Computer, Player::kFlag_Replaying, false},
      {VPadStatus::kSource_Computer, Player::kFlag_Recordable, true},
      {VPadStatus::kSource_Local, 0, false},
      {VPadStatus::kSource_Network, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.flags);
    P(1)->m_nInputType = c.type;
    P(1)->m_uFlags = c.flags;
    EXPECT_EQ(s->IsComputerPlayer(P(1)->m_nId), c.bComputer);
  }
  EXPECT_FALSE(s->IsComputerPlayer(250));

  s->SetCurrentPlayer(P(2)->m_nId);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ((P(i)->m_uFlags & Player::kFlag_Recordable) != 0, i == 2) << i;
  VPadStatus pad = Status(VPadStatus::kSource_Local, 0x40);
  s->ForwardInput(-1, &pad);
  EXPECT_EQ(P(0)->m_Current.m_uButtons, 0x40u);

  // A skip button newly pressed on a pad of the machine is taken once: the
  // pause button goes from that pad, a held one is no new press.
  VPadStatus press = Status(VPadStatus::kSource_Local, 0x800 | 0x1);
  s->ForwardInput(-1, &press);
  EXPECT_FALSE(s->TakeLocalPress(0x8000, 0x800));
  EXPECT_TRUE(s->TakeLocalPress(0x800 | 0x8000, 0x800));
  EXPECT_EQ(P(4)->m_Current.m_uButtons, 0x1u);
  EXPECT_EQ(P(0)->m_Current.m_uButtons, 0x800u | 0x1u) << "virtual players keep theirs";
  VPadStatus held = Status(VPadStatus::kSource_Local, 0x8000 | 0x1);
  s->ForwardInput(-1, &held);
  s->ForwardInput(-1, &held);
  EXPECT_FALSE(s->TakeLocalPress(0x800 | 0x8000, 0x800)) << "held since the step before";

  EXPECT_FALSE(s->IsPadDisconnected());
  P(6)->m_bDisconnected = 1;
  EXPECT_TRUE(s->IsPadDisconnected());
  P(6)->m_bDisconnected = 0;
}

// Without a player manager the service answers as the fallback does.
class PlayersWithoutManagerTest : public inputtest::InputFixture {};

TEST_F(PlayersWithoutManagerTest, TheServiceAnswersAsTheFallback) {
  ASSERT_EQ(PlayerMan::c_pTheInstance, nullptr);
  EXPECT_EQ(GameInputService::Players(), nullptr);
  InputServiceFallback fallback;
  for (IInputService* p :
       {static_cast<IInputService*>(GameInputService::Instance()), static_cast<IInputService*>(&fallback)}) {
    VPadStatus pad = Status(VPadStatus::kSource_Local, 0x800);
    p->ForwardInput(-1, &pad);
    p->SetCurrentPlayer(0);
    EXPECT_FALSE(p->IsPhysicalPlayer(0));
    EXPECT_FALSE(p->IsPadDisconnected());
    EXPECT_FALSE(p->IsComputerPlayer(0));
    EXPECT_EQ(p->GetPlayerId(0), 0u);
    EXPECT_FALSE(p->TakeLocalPress(0x800, 0x800));
    EXPECT_FALSE(p->IsTextEntryOpen());
  }
}

TEST(VPadStatusTest, TwentyFourLittleEndianBytes) {
  VPadStatus s;
  s.m_uButtons = 0x80010800u;
  s.m_Axes[0] = -127;
  s.m_Axes[1] = 127;
  s.m_Axes[5] = -1;
  s.m_nPlayerId = 255;
  s.m_nSource = 0;
  s.m_nMouseX = -100;
  s.m_nMouseY = 320;
  s.m_uExtraButtons = 0xC00;
  s.m_nMouseDX = -56;
  s.m_nMouseDY = 7;
  const uint8_t expected[24] = {0x00, 0x08, 0x01, 0x80, 0x81, 0x7F, 0, 0, 0,    0xFF, 0xFF, 0x00,
                                0x9C, 0xFF, 0x40, 0x01, 0x00, 0x0C, 0, 0, 0xC8, 0x07, 0,    0};
  uint8_t bytes[24];
  s.ToBytes(bytes);
  EXPECT_EQ(0, memcmp(bytes, expected, 24));
  EXPECT_EQ(VPadStatus::FromBytes(expected), s);
}

}  // namespace
