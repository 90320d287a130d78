// The message registration service and the relay service.
#include <gtest/gtest.h>

#include "TestTasks.h"
#include "XApp/MessageRegistrationService.h"
#include "XApp/XMessageRelayService.h"
#include "XBase/ZymMemory.h"

namespace {

using MRS = MessageRegistrationService;

// A registered message whose Delegate answer is chosen.
class RegisteredMessage : public Message {
 public:
  // The index is combined with the registered bit, so index 3 gives type 32771 (0x8003), the
  // number the traces show after the M.
  RegisteredMessage(uint16_t index, bool bDelegated) : Message(kMsgRegisteredBit | index), m_bDelegated(bDelegated) {}
  bool Delegate() const override { return m_bDelegated; }

 private:
  bool m_bDelegated;
};

class MessageServices : public ::testing::Test {
 protected:
  // The manager comes first because the service is added to it as a task. The trace is cleared
  // last to keep the births out of it.
  void SetUp() override {
    g_trace.clear();
    m_pManager = MakeTaskManager(true);
    {
      // The service must be created while these settings are in force; the tests count on 8
      // message indexes, 0 to 7, and 6 interests.
      ScopedConfig config(ConfigVars{{"MRS.MaxMessages", "8"}, {"MRS.MaxInterests", "6"}});
      m_pService = ZymCreate<MRS>();
    }
    m_pManager->AddTask(m_pService, TaskManager::kRootTaskId);
    for (const char* name : {"S1", "S2"}) m_services.push_back(AddTask(ZymCreate<TestService>(name)));
    for (const char* name : {"E1", "E2"}) m_entities.push_back(AddTask(ZymCreate<TestEntity>(name)));
    g_trace.clear();
  }
  void TearDown() override {
    m_pManager = nullptr;
    EXPECT_EQ(MRS::c_pTheInstance, nullptr);
    // Interests a test left registered keep the arrays: drop them so the
    // next service starts afresh.
    if (MRS::c_pInterestList) MRS::FreeInterestLists();
  }
  BaseTask* AddTask(BaseTask* t) {
    m_pManager->AddTask(t, TaskManager::kRootTaskId);
    return t;
  }
  // Registers an interest of a task in a message index the way the service
  // expects it: from the free list, counted, in one list of its index.
  MessageInterest* Register(MRS::InterestList* lists, BaseTask* target, uint16_t index) {
    // Taken from the back; there are only 6 interests, and popping an empty vector is undefined.
    // AddRef makes this the first reference, so a single Release undoes the registration.
    MessageInterest* p = MRS::c_FreeInterests.back();
    MRS::c_FreeInterests.pop_back();
    p->m_nTargetId = (int32_t)target->GetTaskId();
    p->m_nMessageIndex = index;
    p->AddRef();
    lists[index].push_back(p);
    return p;
  }

  ZymPtr<TaskManager> m_pManager;
  MRS* m_pService = nullptr;
  std::vector<BaseTask*> m_services, m_entities;
};

TEST_F(MessageServices, SettingsAndInitialState) {
  EXPECT_EQ(MRS::c_pTheInstance, m_pService);
  EXPECT_EQ(MRS::c_uMaxMessages, 8u);
  EXPECT_EQ(MRS::c_uMaxInterests, 6u);
  ASSERT_EQ(MRS::c_FreeInterests.size(), 6u);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(MRS::c_FreeInterests[i], &MRS::c_pInterestList[i]);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(MRS::c_pMessageNames[i], nullptr);
  EXPECT_EQ(m_pService->Update(0), -1);
  EXPECT_NE(m_pService->GetTaskId(), BaseTask::kNoTask);
  // Starts non-null, so the null check below proves that a failed query clears the caller's
  // pointer.
  void* p = &p;
  EXPECT_EQ(MRS::c_pInterestList[0].QueryInterface(IID_IUnknown, &p), ZYM_E_FAIL);
  EXPECT_EQ(p, nullptr);
}

TEST_F(MessageServices, RegisteredMessagesAreForwardedListByList) {
  // Registered in the reverse of the expected order, so the trace shows that the lists decide:
  // c_RegMsgLogServ, c_RegMsgLogEnt, c_RegMsgGraphServ, then c_RegMsgGraphEnt. The six
  // registrations of this test use up the whole free list.
  Register(MRS::c_RegMsgGraphEnt, m_entities[1], 3);
  Register(MRS::c_RegMsgGraphServ, m_services[1], 3);
  Register(MRS::c_RegMsgLogEnt, m_entities[0], 3);
  Register(MRS::c_RegMsgLogServ, m_services[0], 3);
  MessageInterest* off = Register(MRS::c_RegMsgLogServ, m_services[1], 3);
  // A disabled interest stays in its list but is passed over: S2 shows up once, through
  // c_RegMsgGraphServ.
  off->m_bEnabled = 0;
  // Another index is not reached.
  Register(MRS::c_RegMsgLogServ, m_services[1], 4);
  RegisteredMessage msg(3, false);
  EXPECT_EQ(BaseTask::SendMessage(&msg, m_pService->GetTaskId(), false), ZYM_OK);
  EXPECT_EQ(g_trace, std::vector<std::string>({"S1:M32771", "E1:M32771", "S2:M32771", "E2:M32771"}));
}

TEST_F(MessageServices, ADelegatedMessageIsNotForwardedButPendingInterestsAreFreed) {
  Register(MRS::c_RegMsgLogServ, m_services[0], 2);
  // Moves one interest from the free to the pending list by hand; the message must send it back
  // although S1 is not called.
  MessageInterest* pending = MRS::c_FreeInterests.back();
  MRS::c_FreeInterests.pop_back();
  MRS::c_PendingInterests.push_back(pending);
  RegisteredMessage msg(2, true);
  BaseTask::SendMessage(&msg, m_pService->GetTaskId(), false);
  EXPECT_TRUE(g_trace.empty());
  EXPECT_TRUE(MRS::c_PendingInterests.empty());
  EXPECT_EQ(MRS::c_FreeInterests.back(), pending);
}

TEST_F(MessageServices, IndexesBeyondTheListsReachNobody) {
  RegisteredMessage msg(0x7FFF, false);
  EXPECT_EQ(BaseTask::SendMessage(&msg, m_pService->GetTaskId(), false), ZYM_OK);
  // Index 8 is the first past the end. A message that reaches nobody still counts as sent.
  RegisteredMessage edge(8, false);
  EXPECT_EQ(BaseTask::SendMessage(&edge, m_pService->GetTaskId(), false), ZYM_OK);
  EXPECT_TRUE(g_trace.empty());
}

TEST_F(MessageServices, ReleasingTheLastReferenceUnregistersAndFrees) {
  MessageInterest* p = Register(MRS::c_RegMsgLogEnt, m_entities[0], 1);
  Register(MRS::c_RegMsgLogEnt, m_entities[1], 1);
  // AddRef answers the count before the call and Release the count after it: 1 becomes 2 and 1 is
  // returned, then the releases answer 1 and 0.
  EXPECT_EQ(p->AddRef(), 1u);
  EXPECT_EQ(p->Release(), 1u);
  // Two of six are in use, so 4 are free until the count reaches 0. The interest then leaves the
  // list of its index, gets its default fields back and goes to the end of the free list.
  EXPECT_EQ(MRS::c_FreeInterests.size(), 4u);
  EXPECT_EQ(p->Release(), 0u);
  EXPECT_EQ(MRS::c_FreeInterests.size(), 5u);
  EXPECT_EQ(MRS::c_FreeInterests.back(), p);
  EXPECT_EQ(p->m_nTargetId, -1);
  EXPECT_EQ(p->m_nMessageIndex, 0u);
  EXPECT_EQ(p->m_bEnabled, 1u);
  ASSERT_EQ(MRS::c_RegMsgLogEnt[1].size(), 1u);
  EXPECT_EQ(MRS::c_RegMsgLogEnt[1][0]->m_nTargetId, (int32_t)m_entities[1]->GetTaskId());
}

TEST_F(MessageServices, ArraysOutliveTheServiceUntilTheLastInterestGoes) {
  MessageInterest* p = Register(MRS::c_RegMsgGraphServ, m_services[0], 5);
  // Removal only takes the service out of the tree; the update that follows releases it, so the
  // checks must come after that.
  m_pManager->GetTaskTree()->RemoveTask(m_pService->GetTaskId());
  uint32_t t = 0;
  m_pManager->Update(t);
  EXPECT_EQ(MRS::c_pTheInstance, nullptr);
  EXPECT_EQ(MRS::c_pMessageNames, nullptr);
  ASSERT_NE(MRS::c_pInterestList, nullptr);
  p->Release();
  EXPECT_EQ(MRS::c_pInterestList, nullptr);
  EXPECT_EQ(MRS::c_RegMsgGraphServ, nullptr);
  EXPECT_TRUE(MRS::c_FreeInterests.empty());
}

TEST_F(MessageServices, UnregisteringAnUnknownInterestStops) {
  // The index is in range, but no list holds this interest. A death statement runs in a child
  // process and leaves this one as it was.
  MessageInterest stray;
  stray.m_nTargetId = 77;
  stray.m_nMessageIndex = 1;
  EXPECT_DEATH(MRS::UnregisterForMessage(&stray), "Assertion failed");
  EXPECT_DEATH(ZymCreate<MRS>(), "Assertion failed");
}

// --- Relay -----------------------------------------------------------------------

class RelayService : public MessageServices {
 protected:
  void SetUp() override {
    MessageServices::SetUp();
    m_pRelay = ZymCreate<XMessageRelayService>();
    m_pManager->AddTask(m_pRelay, TaskManager::kRootTaskId);
    g_trace.clear();
  }
  // Holds a registered message for delivery after dueTime.
  void Hold(uint32_t dueTime, uint16_t index) {
    // A slot number moves from the free to the busy list and its record goes into the message list
    // under that number. The record takes over the buffer in which the message is built, so the
    // test does not free it.
    uint32_t slot = XMessageRelayService::c_FreeList.back();
    XMessageRelayService::c_FreeList.pop_back();
    void* buffer = zyMemAlloc(sizeof(RegisteredMessage), nullptr);
    const Message* msg = new (buffer) RegisteredMessage(index, false);
    XMessageRelayService::c_RelayMessageList[slot] = new XMessageRelayService::RelayRecord{dueTime, msg, buffer};
    XMessageRelayService::c_BusyList.push_back(slot);
  }
  XMessageRelayService* m_pRelay = nullptr;
};

TEST_F(RelayService, DeliversOnlyAfterTheDueTime) {
  Register(MRS::c_RegMsgLogEnt, m_entities[0], 6);
  EXPECT_EQ(XMessageRelayService::c_FreeList.size(), 256u);
  EXPECT_EQ(XMessageRelayService::c_FreeList[0], 0u);
  Hold(100, 6);
  Hold(50, 6);
  Hold(300, 6);
  // The time must be past the due time: 50 sends nothing, 100 sends the message due at 50, and 101
  // the one due at 100. The one due at 300 stays busy, leaving 256 - 3 + 2 = 255 free slots.
  EXPECT_EQ(m_pRelay->Update(50), 10);
  EXPECT_TRUE(g_trace.empty());
  EXPECT_EQ(m_pRelay->Update(100), 10);
  EXPECT_EQ(g_trace, std::vector<std::string>({"E1:M32774"}));
  EXPECT_EQ(m_pRelay->Update(101), 10);
  EXPECT_EQ(g_trace.size(), 2u);
  EXPECT_EQ(XMessageRelayService::c_Stats[XMessageRelayService::kStatDeliveries], 2u);
  EXPECT_EQ(XMessageRelayService::c_BusyList.size(), 1u);
  EXPECT_EQ(XMessageRelayService::c_FreeList.size(), 255u);
  // The held message left with the service.
  m_pManager->GetTaskTree()->RemoveTask(m_pRelay->GetTaskId());
  uint32_t t = 0;
  m_pManager->Update(t);
  EXPECT_EQ(XMessageRelayService::c_pTheInstance, nullptr);
  EXPECT_TRUE(XMessageRelayService::c_BusyList.empty());
  for (auto* r : XMessageRelayService::c_RelayMessageList) EXPECT_EQ(r, nullptr);
}

TEST_F(RelayService, DeletingAnEmptySlotStops) {
  // Slot 3 is in range but holds nothing, 256 is one past the last slot, and the third case is a
  // second service beside the live one.
  EXPECT_DEATH(XMessageRelayService::DeleteMessageIndex(3), "Assertion failed");
  EXPECT_DEATH(XMessageRelayService::DeleteMessageIndex(256), "Assertion failed");
  EXPECT_DEATH(ZymCreate<XMessageRelayService>(), "Assertion failed");
}

}  // namespace
