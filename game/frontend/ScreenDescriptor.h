// ScreenDescriptor: the descriptor of a screen pushed with arguments. It
// keeps its own copies of the push's values while it is on the stack and,
// each time its screen is built (again when the stack comes back down to
// it), makes the screen of class T, hands the values to the set-up step
// before the screen initialises and hangs it under the front-end manager.
// When it leaves the stack it runs its leave step (ends a search, lets a
// share go) on the kept values; most descriptors have none.
#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

#include "XBase/ZymObject.h"
#include "frontend/BaseScreen.h"
#include "frontend/ScreenStack.h"

template <class T, class SetUp, class Leave, class... Values>
class ScreenDescriptor final : public ScreenStack {
 public:
  // setUp(T&, const Values&...) gives a new screen the kept values;
  // leave(const Values&...), or leave() when it takes none, runs once, when
  // the descriptor is let go.
  template <class... Args>
  ScreenDescriptor(const char* pName, SetUp setUp, Leave leave, Args&&... values)
      : ScreenStack(pName),
        m_SetUp(std::move(setUp)),
        m_Leave(std::move(leave)),
        m_Values(std::forward<Args>(values)...) {}
  ~ScreenDescriptor() override {
    if constexpr (std::is_invocable_v<Leave&, const Values&...>) {
      std::apply([this](const Values&... values) { m_Leave(values...); }, m_Values);
    } else {
      m_Leave();
    }
  }

  void Create() override {
    BaseScreen::CreateScreenAs<T>(CLSID_OF(T), [this](T& screen) {
      std::apply([&](const Values&... values) { m_SetUp(screen, values...); }, m_Values);
    });
  }

 private:
  SetUp m_SetUp;
  Leave m_Leave;
  std::tuple<Values...> m_Values;
};

// A new descriptor named pName for a screen of class T, keeping copies of
// the values and running leave on them when it leaves the stack; the caller
// hands it to the front-end manager.
template <class T, class SetUp, class Leave, class... Values>
ScreenStack* NewLeavingScreenDescriptor(const char* pName, SetUp setUp, Leave leave, Values&&... values) {
  return new ScreenDescriptor<T, SetUp, Leave, std::decay_t<Values>...>(pName, std::move(setUp), std::move(leave),
                                                                        std::forward<Values>(values)...);
}

// The same without a leave step.
template <class T, class SetUp, class... Values>
ScreenStack* NewScreenDescriptor(const char* pName, SetUp setUp, Values&&... values) {
  return NewLeavingScreenDescriptor<T>(
      pName, std::move(setUp), [] {}, std::forward<Values>(values)...);
}
