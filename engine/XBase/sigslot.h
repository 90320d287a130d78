// Typed signals and slots for the engine's event notifications (new classes,
// container ids). A signal keeps its connections to member functions of slot
// holders in connection order and calls them synchronously when emitted.
// Each side knows the other, so either may be destroyed first: a signal
// disconnects all its holders on destruction, a holder disconnects from all
// its signals.
//
//   struct Receiver : sigslot::has_slots<> { void OnValue(int v); };
//   sigslot::signal1<int> sig;
//   Receiver r;
//   sig.connect(&r, &Receiver::OnValue);
//   sig(42);
#pragma once

#include <cstddef>
#include <list>
#include <set>

namespace sigslot {

// The only threading policy in use: everything runs on the game thread, so
// locking does nothing.
class single_threaded {
 public:
  single_threaded() = default;
  virtual ~single_threaded() = default;
  virtual void lock() {}
  virtual void unlock() {}
};

// Holds the policy's lock for a scope.
template <class mt_policy>
class lock_block {
 public:
  explicit lock_block(mt_policy* p) : m_p(p) { m_p->lock(); }
  ~lock_block() { m_p->unlock(); }
  lock_block(const lock_block&) = delete;
  lock_block& operator=(const lock_block&) = delete;

 private:
  mt_policy* m_p;
};

template <class mt_policy = single_threaded>
class has_slots;

// What a slot holder knows of the signals it is connected to.
template <class mt_policy>
class _signal_base : public mt_policy {
 public:
  // Deletes every connection aimed at the holder.
  virtual void slot_disconnect(has_slots<mt_policy>* pslot) = 0;
  // Adds, for every connection aimed at the old holder, a copy aimed at the
  // new one.
  virtual void slot_duplicate(const has_slots<mt_policy>* poldslot, has_slots<mt_policy>* pnewslot) = 0;
};

// A slot holder: receivers derive from it. It keeps the set of signals it is
// connected to, each once however many connections it has there.
template <class mt_policy>
class has_slots : public mt_policy {
  typedef std::set<_signal_base<mt_policy>*> sender_set;

 public:
  has_slots() = default;
  // A copy is connected wherever the original is.
  has_slots(const has_slots& hs) : mt_policy() {
    lock_block<mt_policy> lock(this);
    for (_signal_base<mt_policy>* sender : hs.m_senders) {
      sender->slot_duplicate(&hs, this);
      m_senders.insert(sender);
    }
  }
  has_slots& operator=(const has_slots&) = delete;
  ~has_slots() override { disconnect_all(); }

  void signal_connect(_signal_base<mt_policy>* sender) {
    lock_block<mt_policy> lock(this);
    m_senders.insert(sender);
  }
  void signal_disconnect(_signal_base<mt_policy>* sender) {
    lock_block<mt_policy> lock(this);
    m_senders.erase(sender);
  }
  // Leaves every signal the holder is connected to.
  void disconnect_all() {
    lock_block<mt_policy> lock(this);
    for (_signal_base<mt_policy>* sender : m_senders) sender->slot_disconnect(this);
    m_senders.clear();
  }

  // The signals this holder is connected to.
  const sender_set& senders() const { return m_senders; }

 private:
  sender_set m_senders;
};

// Connection interfaces: the destination holder and the call.
template <class mt_policy>
class _connection_base0 {
 public:
  virtual ~_connection_base0() = default;
  virtual has_slots<mt_policy>* getdest() const = 0;
  virtual void emit() = 0;
  virtual _connection_base0* clone() = 0;
  virtual _connection_base0* duplicate(has_slots<mt_policy>* pnewdest) = 0;
};

template <class arg1_type, class mt_policy>
class _connection_base1 {
 public:
  virtual ~_connection_base1() = default;
  virtual has_slots<mt_policy>* getdest() const = 0;
  virtual void emit(arg1_type a1) = 0;
  virtual _connection_base1* clone() = 0;
  virtual _connection_base1* duplicate(has_slots<mt_policy>* pnewdest) = 0;
};

template <class dest_type, class mt_policy>
class _connection0 : public _connection_base0<mt_policy> {
 public:
  _connection0(has_slots<mt_policy>* pobject, void (dest_type::*pmemfun)()) : m_pobject(pobject), m_pmemfun(pmemfun) {}
  has_slots<mt_policy>* getdest() const override { return m_pobject; }
  void emit() override { (static_cast<dest_type*>(m_pobject)->*m_pmemfun)(); }
  _connection_base0<mt_policy>* clone() override { return new _connection0(*this); }
  _connection_base0<mt_policy>* duplicate(has_slots<mt_policy>* pnewdest) override {
    return new _connection0(pnewdest, m_pmemfun);
  }

 private:
  // Kept as the holder base: a duplicate is made while the new holder is
  // still being copied, so it is turned into dest_type only when called.
  has_slots<mt_policy>* m_pobject;
  void (dest_type::*m_pmemfun)();
};

template <class dest_type, class arg1_type, class mt_policy>
class _connection1 : public _connection_base1<arg1_type, mt_policy> {
 public:
  _connection1(has_slots<mt_policy>* pobject, void (dest_type::*pmemfun)(arg1_type))
      : m_pobject(pobject), m_pmemfun(pmemfun) {}
  has_slots<mt_policy>* getdest() const override { return m_pobject; }
  void emit(arg1_type a1) override { (static_cast<dest_type*>(m_pobject)->*m_pmemfun)(a1); }
  _connection_base1<arg1_type, mt_policy>* clone() override { return new _connection1(*this); }
  _connection_base1<arg1_type, mt_policy>* duplicate(has_slots<mt_policy>* pnewdest) override {
    return new _connection1(pnewdest, m_pmemfun);
  }

 private:
  has_slots<mt_policy>* m_pobject;  // see _connection0
  void (dest_type::*m_pmemfun)(arg1_type);
};

// The connection list shared by both signal arities. While an emission runs,
// removed connections are deleted but their list entries stay behind as
// null, so that a receiver disconnecting another receiver (or itself) during
// the emission leaves the walk on valid entries; the entries are swept when
// the outermost emission ends.
template <class connection_base, class mt_policy>
class _signal_connections : public _signal_base<mt_policy> {
 protected:
  typedef std::list<connection_base*> connections_list;

  _signal_connections() = default;
  // A copy has the same receivers, which learn of it.
  _signal_connections(const _signal_connections& s) : _signal_base<mt_policy>() {
    lock_block<mt_policy> lock(this);
    for (connection_base* c : s.m_connected_slots) {
      if (!c) continue;
      c->getdest()->signal_connect(this);
      m_connected_slots.push_back(c->clone());
    }
  }
  _signal_connections& operator=(const _signal_connections&) = delete;
  ~_signal_connections() override { disconnect_all(); }

 public:
  // Drops every connection and tells each holder to forget this signal.
  void disconnect_all() {
    lock_block<mt_policy> lock(this);
    for (typename connections_list::iterator it = m_connected_slots.begin(); it != m_connected_slots.end(); ++it) {
      if (!*it) continue;
      (*it)->getdest()->signal_disconnect(this);
      Remove(it);
    }
    Sweep();
  }

  void slot_disconnect(has_slots<mt_policy>* pslot) override {
    lock_block<mt_policy> lock(this);
    for (typename connections_list::iterator it = m_connected_slots.begin(); it != m_connected_slots.end(); ++it)
      if (*it && (*it)->getdest() == pslot) Remove(it);
    Sweep();
  }

  void slot_duplicate(const has_slots<mt_policy>* oldtarget, has_slots<mt_policy>* newtarget) override {
    lock_block<mt_policy> lock(this);
    // Only the connections present now are duplicated, not the new ones.
    typename connections_list::iterator end = m_connected_slots.end();
    if (m_connected_slots.empty()) return;
    --end;
    for (typename connections_list::iterator it = m_connected_slots.begin();; ++it) {
      if (*it && (*it)->getdest() == oldtarget) m_connected_slots.push_back((*it)->duplicate(newtarget));
      if (it == end) break;
    }
  }

  // Number of live connections.
  std::size_t connection_count() const {
    std::size_t n = 0;
    for (connection_base* c : m_connected_slots)
      if (c) ++n;
    return n;
  }

 protected:
  void Append(connection_base* conn) { m_connected_slots.push_back(conn); }

  // Calls f on every live connection in connection order; connections
  // appended meanwhile are reached too.
  template <class Fn>
  void ForEach(Fn f) {
    lock_block<mt_policy> lock(this);
    ++m_emitDepth;
    for (typename connections_list::iterator it = m_connected_slots.begin(); it != m_connected_slots.end(); ++it)
      if (*it) f(*it);
    --m_emitDepth;
    Sweep();
  }

 private:
  void Remove(typename connections_list::iterator it) {
    delete *it;
    *it = nullptr;
  }
  void Sweep() {
    if (m_emitDepth == 0) m_connected_slots.remove(nullptr);
  }

  connections_list m_connected_slots;
  int m_emitDepth = 0;
};

template <class mt_policy = single_threaded>
class _signal_base0 : public _signal_connections<_connection_base0<mt_policy>, mt_policy> {};

template <class arg1_type, class mt_policy = single_threaded>
class _signal_base1 : public _signal_connections<_connection_base1<arg1_type, mt_policy>, mt_policy> {};

template <class mt_policy = single_threaded>
class signal0 : public _signal_base0<mt_policy> {
 public:
  // Appends a connection to pclass->pmemfun.
  template <class desttype>
  void connect(desttype* pclass, void (desttype::*pmemfun)()) {
    lock_block<mt_policy> lock(this);
    this->Append(new _connection0<desttype, mt_policy>(pclass, pmemfun));
    pclass->signal_connect(this);
  }
  void emit() {
    this->ForEach([](_connection_base0<mt_policy>* c) { c->emit(); });
  }
  void operator()() { emit(); }
};

template <class arg1_type, class mt_policy = single_threaded>
class signal1 : public _signal_base1<arg1_type, mt_policy> {
 public:
  template <class desttype>
  void connect(desttype* pclass, void (desttype::*pmemfun)(arg1_type)) {
    lock_block<mt_policy> lock(this);
    this->Append(new _connection1<desttype, arg1_type, mt_policy>(pclass, pmemfun));
    pclass->signal_connect(this);
  }
  void emit(arg1_type a1) {
    this->ForEach([&a1](_connection_base1<arg1_type, mt_policy>* c) { c->emit(a1); });
  }
  void operator()(arg1_type a1) { emit(a1); }
};

}  // namespace sigslot
