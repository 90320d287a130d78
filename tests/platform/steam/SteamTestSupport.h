// Helpers of the Steam layer's tests: a hub over an in-memory database,
// clients of it in the same process, a listener that records every callback
// it hears, raw connections that send hand-made messages, and waiting for a
// condition while pumping the clients.
#pragma once

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "steam/SteamCallbackBase.h"
#include "steam/SteamCallbackRecords.h"
#include "steam/SteamContext.h"
#include "steam/SteamMessages.h"
#include "steam/SteamWireWriter.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steam/hub/SteamLocalLink.h"

namespace steamtest {

// Every callback of the numbers it is registered for, in order of arrival.
class Recorder {
 public:
  struct Heard {
    int id;
    std::vector<uint8_t> record;
    bool viaCallResult;
  };
  Recorder(SteamContext& context, std::initializer_list<int> ids) {
    for (int id : ids) {
      m_listeners.push_back(std::make_unique<Listener>(this, id));
      context.RegisterCallback(m_listeners.back().get(), id);
    }
  }
  // The client may have gone first: the listeners leave whichever clients
  // are still there.
  ~Recorder() {
    for (auto& l : m_listeners) {
      CCallbackBase* p = l.get();
      SteamContext::ForEach([p](SteamContext* c) { c->UnregisterCallback(p); });
    }
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  // The records of one number.
  template <class T>
  std::vector<T> All() const {
    std::vector<T> out;
    for (const Heard& h : m_heard)
      if (h.id == T::k_iCallback) {
        T t;
        std::memcpy(&t, h.record.data(), sizeof t);
        out.push_back(t);
      }
    return out;
  }
  std::vector<int> Ids() const {
    std::vector<int> out;
    for (const Heard& h : m_heard) out.push_back(h.id);
    return out;
  }
  void Clear() { m_heard.clear(); }

 private:
  // One listener per number.
  class Listener : public CCallbackBase {
   public:
    Listener(Recorder* pOwner, int id) : m_pOwner(pOwner), m_id(id) {}
    void Run(void* pParam) override { m_pOwner->Keep(m_id, pParam, false); }
    void Run(void* pParam, bool, SteamAPICall_t) override { m_pOwner->Keep(m_id, pParam, true); }

   private:
    Recorder* m_pOwner;
    int m_id;
  };
  void Keep(int id, void* pParam, bool viaCallResult);
  std::vector<std::unique_ptr<Listener>> m_listeners;
  std::vector<Heard> m_heard;
};

// A hub over a fresh in-memory database with the game's definitions.
struct HubFixture {
  HubFixture();
  std::unique_ptr<SteamHubStore> store;
  std::unique_ptr<SteamHub> hub;
};

// A client of the hub signed in as name (null when refused).
std::unique_ptr<SteamContext> Client(SteamHub& hub, const char* name);

// Pumps the clients until the condition holds or 10 seconds passed.
bool PumpUntil(std::initializer_list<SteamContext*> clients, const std::function<bool()>& done);
// Pumps the clients a few rounds (for what the in-process hub already sent).
void Pump(std::initializer_list<SteamContext*> clients);

// A connection that speaks raw messages to the hub.
class RawClient {
 public:
  RawClient(SteamHub& hub, const char* name);
  void Send(std::vector<uint8_t>&& message) { m_link.Send(std::move(message)); }
  // Every message type received so far (taking them).
  std::vector<uint8_t> Types();
  // Every message received so far, whole (taking them).
  std::vector<std::vector<uint8_t>> Messages();
  bool IsOpen() { return m_link.IsOpen(); }
  uint64_t Id() const { return m_id; }

 private:
  SteamLocalLink m_link;
  uint64_t m_id = 0;
};

}  // namespace steamtest
