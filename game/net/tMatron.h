// net::tMatron: the service root of the network layer. Its existence means
// infrastructure mode: while it exists new messages use the infrastructure
// encoding. Opening, it validates the memory hooks, enables lock services 0
// and 1 and starts the global storage; killed, it winds the whole layer
// down: lock services off, storage gone, every other task killed, and it
// ends last. net::hMatron is its handle (the well-known net::matron).
#pragma once

#include <cstdint>

#include "net/hTask.h"
#include "net/tTask.h"

namespace net {

class tStorage;
class tMatron;

// The one existing service root, or null.
extern tMatron* g_matron;

class tMatron final : public tTask {
 public:
  // Null when no memory is left. Stops when a root exists ("g_matron ==
  // 0").
  static tMatron* Create(uint32_t title, int32_t mode);
  // Clears g_matron.
  ~tMatron() override;

  bool IsKindOf(eClassId id) const override;
  // Steps the storage (failing with it), then the current step.
  void Update() override;

  // The global storage, or null.
  tStorage* GetStorage() const { return m_pStorage; }
  uint32_t GetTitle() const { return m_title; }
  int32_t GetMode() const { return m_mode; }

 private:
  tMatron(uint32_t title, int32_t mode);

  // Kills the storage, then the standard clean-up (nothing more while one
  // runs).
  void BeginCleanUp(int32_t code);
  void EndCleanUp();
  void ReleaseStorage();

  void Update_Closed();
  void Update_Init_Open();
  void Update_Done_Open();
  void Update_Open_Idle();
  void Update_Init_Storage();
  void Update_Iwait_Storage();
  void Update_Open_Busy();
  void Update_CleanUp1();
  void Update_CleanUp2();
  void Update_CleanUp3();
  void Update_CleanUp4();

  uint32_t m_title;
  int32_t m_mode;
  tStorage* m_pStorage = nullptr;
  void (tMatron::*m_step)() = &tMatron::Update_Closed;
};

class hMatron : public hTaskOf<tMatron> {
 public:
  enum eMode : int32_t {
    kMode_Adhoc = 0,
    kMode_Infra = 1,
  };

  hMatron() = default;
  hMatron(const hMatron&) = delete;
  hMatron& operator=(const hMatron&) = delete;

  // Releases the current root, creates a new one and opens it; empty when
  // no memory is left, or (with a failure line) while another root still
  // exists.
  void Init(uint32_t title, int32_t mode);
  // The root's storage, or null.
  tStorage* GetStorage() const;
};

}  // namespace net
