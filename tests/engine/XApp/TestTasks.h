// Scripted tasks of every kind for the task manager's tests: each records its
// calls in a shared trace ("name:L@100" for a LogicUpdate at 100) and answers
// with a script, or with the base class's answer when it has none.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "XApp/Entity.h"
#include "XApp/LogicEntity.h"
#include "XApp/Message.h"
#include "XApp/Service.h"
#include "XApp/TaskManager.h"

// Calls of every scripted task, in order.
extern std::vector<std::string> g_trace;

// A message type the scripted tasks record as "M<type>".
class TestMessage : public Message {
 public:
  explicit TestMessage(uint16_t type = 1000) : Message(type) {}
};

// What a scripted task does. Scripts get the task so they can add children,
// send messages and so on.
struct TaskScript {
  std::string m_name;
  uint32_t m_updateType = BaseTask::kUpdateTimed;
  std::function<int32_t(BaseTask*, uint32_t)> m_logic;
  std::function<int32_t(BaseTask*, uint32_t)> m_graphic;
  std::function<int32_t(BaseTask*, uint32_t)> m_update;
  std::function<ZRESULT(BaseTask*, const Message*)> m_message;
  // Phase of the manager seen at each message (births and deaths included).
  std::vector<uint32_t> m_phases;
  bool* m_pDestroyed = nullptr;
};

#define ZYM_TEST_TASK_BODY(Class, Base)                                                               \
 public:                                                                                              \
  explicit Class(std::string name = "", uint32_t updateType = BaseTask::kUpdateTimed) {               \
    m_script.m_name = std::move(name);                                                                \
    m_script.m_updateType = updateType;                                                               \
  }                                                                                                   \
  ~Class() override {                                                                                 \
    if (m_script.m_pDestroyed) *m_script.m_pDestroyed = true;                                         \
  }                                                                                                   \
  TaskScript m_script;                                                                                \
  uint32_t GetUpdateType() override { return m_script.m_updateType; }                                 \
  int32_t LogicUpdate(uint32_t t) override {                                                          \
    g_trace.push_back(m_script.m_name + ":L@" + std::to_string(t));                                   \
    return m_script.m_logic ? m_script.m_logic(this, t) : Base::LogicUpdate(t);                       \
  }                                                                                                   \
  int32_t GraphicUpdate(uint32_t t) override {                                                        \
    g_trace.push_back(m_script.m_name + ":G@" + std::to_string(t));                                   \
    return m_script.m_graphic ? m_script.m_graphic(this, t) : Base::GraphicUpdate(t);                 \
  }                                                                                                   \
  int32_t Update(uint32_t t) override {                                                               \
    g_trace.push_back(m_script.m_name + ":U@" + std::to_string(t));                                   \
    return m_script.m_update ? m_script.m_update(this, t) : Base::Update(t);                          \
  }                                                                                                   \
  ZRESULT HandleMessage(const Message* pMessage) override {                                           \
    uint16_t type = pMessage->GetType();                                                              \
    m_script.m_phases.push_back(TaskManager::c_pInstance ? TaskManager::c_pInstance->GetPhase() : 0); \
    if (type == kMsgTaskBirth)                                                                        \
      g_trace.push_back(m_script.m_name + ":birth");                                                  \
    else if (type == kMsgTaskDeath)                                                                   \
      g_trace.push_back(m_script.m_name + ":death");                                                  \
    else                                                                                              \
      g_trace.push_back(m_script.m_name + ":M" + std::to_string(type));                               \
    ZRESULT r = Base::HandleMessage(pMessage);                                                        \
    return m_script.m_message ? m_script.m_message(this, pMessage) : r;                               \
  }

ZYM_DECLARE_CLASS(TestService);
class TestService : public Service {
  ZYM_CLASS_EX(TestService, XServiceClass);
  ZYM_TEST_TASK_BODY(TestService, Service)
};

// A second service class, for the quantised class-name order.
ZYM_DECLARE_CLASS(TestServiceAlpha);
class TestServiceAlpha : public Service {
  ZYM_CLASS_EX(TestServiceAlpha, XServiceClass);
  ZYM_TEST_TASK_BODY(TestServiceAlpha, Service)
};

ZYM_DECLARE_CLASS(TestLogicEntity);
class TestLogicEntity : public LogicEntity {
  ZYM_CLASS_EX(TestLogicEntity, XLogicEntityClass);
  ZYM_TEST_TASK_BODY(TestLogicEntity, LogicEntity)
};

ZYM_DECLARE_CLASS(TestEntity);
class TestEntity : public Entity {
  ZYM_CLASS_EX(TestEntity, XEntityClass);
  ZYM_TEST_TASK_BODY(TestEntity, Entity)
};

// An entity class derived from another one, for class-wide messages.
ZYM_DECLARE_CLASS(TestEntityDerived);
class TestEntityDerived : public TestEntity {
  ZYM_CLASS_EX(TestEntityDerived, XEntityClass);

 public:
  using TestEntity::TestEntity;
};

// Sets the engine settings table for the life of the object.
typedef std::vector<std::pair<const char*, const char*>> ConfigVars;
class ScopedConfig {
 public:
  explicit ScopedConfig(ConfigVars vars);
  ScopedConfig(const ScopedConfig&) = delete;
  ScopedConfig& operator=(const ScopedConfig&) = delete;
  ~ScopedConfig();
};

// A manager in the given mode, initialised with the current settings.
ZymPtr<TaskManager> MakeTaskManager(bool bUnquantised);
