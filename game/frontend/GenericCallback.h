// GenericCallback: the front end's deferred callbacks bound to an object and
// one of its member functions, with none, one or two stored arguments, or
// forwarding the identifier the callback was queued with; and the twin that
// runs two callbacks in turn. The object pointer is plain: a callback keeps
// no reference on its object, and the front end empties the queue at every
// transition so that no callback outlives its screen. Built through
// FE::Bind, which takes a pool record and sets the object.
#pragma once

#include "frontend/FrontEndCallback.h"

namespace GenericCallback {

template <class T>
class ZeroParam : public FrontEndCallback {
 public:
  using Member = void (T::*)();
  explicit ZeroParam(Member member) : m_member(member) {}
  void execute() override { (m_pObject->*m_member)(); }
  T* m_pObject = nullptr;

 private:
  Member m_member;
};

template <class T, class P>
class OneParam : public FrontEndCallback {
 public:
  using Member = void (T::*)(P);
  OneParam(Member member, P argument) : m_argument(argument), m_member(member) {}
  // Each call gets its own copy of the stored argument.
  void execute() override {
    P argument = m_argument;
    (m_pObject->*m_member)(argument);
  }
  T* m_pObject = nullptr;

 private:
  P m_argument;
  Member m_member;
};

template <class T, class P1, class P2>
class TwoParam : public FrontEndCallback {
 public:
  using Member = void (T::*)(P1, P2);
  TwoParam(Member member, P1 first, P2 second) : m_first(first), m_second(second), m_member(member) {}
  void execute() override {
    P1 first = m_first;
    P2 second = m_second;
    (m_pObject->*m_member)(first, second);
  }
  T* m_pObject = nullptr;

 private:
  P1 m_first;
  P2 m_second;
  Member m_member;
};

// Passes the identifier of the window that queued it (or "NOT_SET" when it
// was never queued), so one callback can serve several windows.
template <class T>
class ParamId : public FrontEndCallback {
 public:
  using Member = void (T::*)(const char*);
  explicit ParamId(Member member) : m_member(member) {}
  void execute() override { (m_pObject->*m_member)(GetIdentifier().c_str()); }
  T* m_pObject = nullptr;

 private:
  Member m_member;
};

// Runs the first callback, then the second. Queueing the twin hands its
// identifier and index on to both, without queueing them.
class TwinCallback : public FrontEndCallback {
 public:
  TwinCallback(ZymPtr<FrontEndCallback> pFirst, ZymPtr<FrontEndCallback> pSecond);
  // Releases the second callback, then the first.
  ~TwinCallback() override;
  void queueUp(const char* pIdentifier, uint32_t index) override;
  void execute() override;

 private:
  ZymPtr<FrontEndCallback> m_pFirst;
  ZymPtr<FrontEndCallback> m_pSecond;
};

}  // namespace GenericCallback
