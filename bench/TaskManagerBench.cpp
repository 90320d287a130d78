// Cost of one 16 ms step of the task manager with every slot of the tree in
// use: the game's settings (63 services, 127 logic entities and 574 entities)
// and the largest tree an id can address (4096 slots). Every task takes a
// 16 ms timed update; the entities also take a per-frame update.
//
// Cost of one message sent at once to an entity (BaseTask::SendMessage),
// side by side with a plain virtual call of the same handler; "ratio" is the
// message's time over the call's.
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

#include "XApp/Entity.h"
#include "XApp/LogicEntity.h"
#include "XApp/Message.h"
#include "XApp/Service.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/ZymConfig.h"

namespace {

uint32_t g_work = 0;

}  // namespace

ZYM_DECLARE_CLASS(BenchService);
class BenchService : public Service {
  ZYM_CLASS_EX(BenchService, XServiceClass);

 public:
  int32_t LogicUpdate(uint32_t time) override {
    g_work += time;
    return 16;
  }
};
ZYM_DEFINE_CLASS_FULL(BenchService, XServiceClass, Service, XApp, kCategory_Service, 0, nullptr, 0xE1000001, 0x0001,
                      0x0001, 0x0001, 0x000000000001);
ZYM_INTERFACE_MAP(BenchService, ZYM_INTERFACE(IXSerializable));

ZYM_DECLARE_CLASS(BenchLogicEntity);
class BenchLogicEntity : public LogicEntity {
  ZYM_CLASS_EX(BenchLogicEntity, XLogicEntityClass);

 public:
  int32_t LogicUpdate(uint32_t time) override {
    g_work += time;
    return 16;
  }
};
ZYM_DEFINE_CLASS_FULL(BenchLogicEntity, XLogicEntityClass, LogicEntity, XApp, kCategory_LogicEntity, 0, nullptr,
                      0xE1000002, 0x0001, 0x0001, 0x0001, 0x000000000002);
ZYM_INTERFACE_MAP(BenchLogicEntity, ZYM_INTERFACE(IXSerializable));

ZYM_DECLARE_CLASS(BenchEntity);
class BenchEntity : public Entity {
  ZYM_CLASS_EX(BenchEntity, XEntityClass);

 public:
  uint32_t GetUpdateType() override { return kUpdateTimed | kUpdatePerFrame; }
  int32_t LogicUpdate(uint32_t time) override {
    g_work += time;
    return 16;
  }
  int32_t GraphicUpdate(uint32_t time) override {
    g_work ^= time;
    return 0;
  }
};
ZYM_DEFINE_CLASS_FULL(BenchEntity, XEntityClass, Entity, XApp, kCategory_Entity, 0, nullptr, 0xE1000003, 0x0001, 0x0001,
                      0x0001, 0x000000000003);
ZYM_INTERFACE_MAP(BenchEntity, ZYM_INTERFACE(IXSerializable));

// An entity whose handler notes the messages of one type and leaves the
// rest to the base. It only stores: a count would chain every message to
// the one before through memory, and time that chain instead of the call.
ZYM_DECLARE_CLASS(BenchListener);
class BenchListener : public Entity {
  ZYM_CLASS_EX(BenchListener, XEntityClass);

 public:
  static constexpr uint16_t kMsgBench = 0x4001;
  ZRESULT HandleMessage(const Message* pMessage) override {
    if (pMessage->GetType() != kMsgBench) return Entity::HandleMessage(pMessage);
    g_lastMessage = pMessage;
    return ZYM_OK;
  }
  static inline const Message* volatile g_lastMessage = nullptr;
};
ZYM_DEFINE_CLASS_FULL(BenchListener, XEntityClass, Entity, XApp, kCategory_Entity, 0, nullptr, 0xE1000004, 0x0001,
                      0x0001, 0x0001, 0x000000000004);
ZYM_INTERFACE_MAP(BenchListener, ZYM_INTERFACE(IXSerializable));

namespace {

struct TreeSize {
  const char* m_pMaxTasks;
  const char* m_pMaxLogic;
  const char* m_pMaxService;
};
const TreeSize kSizes[] = {{"768", "128", "64"}, {"4096", "512", "128"}};

const TreeSize* g_pSize = nullptr;
ZymConfigVar g_vars[5];

const ZymConfigVar* BenchVars(int) {
  g_vars[0] = {"Core.MaxTasks", g_pSize->m_pMaxTasks};
  g_vars[1] = {"Core.MaxLogicTasks", g_pSize->m_pMaxLogic};
  g_vars[2] = {"Core.MaxServiceTasks", g_pSize->m_pMaxService};
  // Room for every birth before the first update.
  g_vars[3] = {"Core.MessageBufferSize", "262144"};
  g_vars[4] = {nullptr, nullptr};
  return g_vars;
}

// Fills every usable slot of a category (its range less one).
template <class T>
void Fill(TaskManager* m, uint32_t first, uint32_t end) {
  for (uint32_t slot = first; slot + 1 < end; ++slot) m->AddTask(ZymCreate<T>(), TaskManager::kRootTaskId);
}

void BM_TaskManagerStep16ms(benchmark::State& state) {
  g_pSize = &kSizes[state.range(0)];
  ZymSetConfigVarsOverride(&BenchVars);
  {
    ZymPtr<TaskManager> m = ZymCreate<TaskManager>();
    m->Initialize();
    m->SetUnquantised(true);
    TaskManager::TaskTree* tree = m->GetTaskTree();
    Fill<BenchService>(m.Get(), tree->GetFirstServiceSlot(), tree->GetFirstLogicSlot());
    Fill<BenchLogicEntity>(m.Get(), tree->GetFirstLogicSlot(), tree->GetFirstEntitySlot());
    Fill<BenchEntity>(m.Get(), tree->GetFirstEntitySlot(), tree->GetSlotCount());
    uint32_t tasks = tree->GetSlotCount() - 4;
    uint32_t time = 0;
    for (auto _ : state) {
      time += 16;
      uint32_t t = time;
      m->Update(t);
    }
    benchmark::DoNotOptimize(g_work);
    state.counters["tasks"] = tasks;
    state.counters["ns/task"] = benchmark::Counter((double)tasks * (double)state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  ZymSetConfigVarsOverride(nullptr);
}
BENCHMARK(BM_TaskManagerStep16ms)->Arg(0)->Arg(1);

// Messages per timed batch: the clock is read around batches, not single
// messages.
constexpr uint32_t kBatch = 4096;

class BenchMessage : public Message {
 public:
  BenchMessage() : Message(BenchListener::kMsgBench) {}
};

void BM_SendMessageToEntity(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  g_pSize = &kSizes[0];
  ZymSetConfigVarsOverride(&BenchVars);
  {
    ZymPtr<TaskManager> m = ZymCreate<TaskManager>();
    m->Initialize();
    m->SetUnquantised(true);
    BenchListener* pListener = ZymCreate<BenchListener>();
    uint32_t id = m->AddTask(pListener, TaskManager::kRootTaskId);
    BaseTask* pTask = pListener;
    const BenchMessage message;
    double sent = 0;
    double called = 0;
    for (auto _ : state) {
      Clock::time_point t0 = Clock::now();
      for (uint32_t i = 0; i < kBatch; ++i) {
        benchmark::DoNotOptimize(pTask);
        BaseTask::SendMessage(&message, id, false);
      }
      Clock::time_point t1 = Clock::now();
      for (uint32_t i = 0; i < kBatch; ++i) {
        // The pointer is opaque to the compiler: the call stays virtual.
        benchmark::DoNotOptimize(pTask);
        pTask->HandleMessage(&message);
      }
      Clock::time_point t2 = Clock::now();
      double e = std::chrono::duration<double>(t1 - t0).count();
      sent += e;
      called += std::chrono::duration<double>(t2 - t1).count();
      state.SetIterationTime(e);
    }
    double messages = (double)state.iterations() * kBatch;
    state.counters["ns/message"] = messages > 0 ? sent * 1e9 / messages : 0;
    state.counters["ns/virtual_call"] = messages > 0 ? called * 1e9 / messages : 0;
    state.counters["ratio"] = called > 0 ? sent / called : 0;
  }
  ZymSetConfigVarsOverride(nullptr);
}
BENCHMARK(BM_SendMessageToEntity)->UseManualTime();

}  // namespace
