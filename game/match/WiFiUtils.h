// WiFiUtils: the account service. It signs the local player's online
// account in (creating it when the profile is not yet online), changes its
// password and signs it out, one operation at a time, one step per frame.
// Every step that talks to the player does so through the modal alert
// "wfu"; a callback object given by the caller learns how the operation
// ended. While an operation runs the service is busy, and the front end
// routes no input to the screens and the game flow opens no home menu.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

namespace WiFiUtils {

// How an operation ended. The callback runs from inside Update, after the
// service stopped being busy; it only records the outcome and must not
// start another operation.
class tCallback {
 public:
  virtual void OnSuccess() = 0;
  virtual void OnFailure() = 0;
  virtual void OnCancel() = 0;

 protected:
  ~tCallback() = default;
};

constexpr const char* kAlert = "wfu";
// How long a shown message stays up at least before the step behind it
// goes on.
constexpr uint32_t kMessageTime = 3000;
// The network layer's updates the rating reset at the end of a sign-in
// pumps at most within its frame.
constexpr int32_t kMaxResetPumps = 64;

// Runs the current step once (once per frame).
void Update();
bool IsBusy();
void SignIn(const XString& name, tCallback* pCallback);
void SignOut(tCallback* pCallback);
void SetPassword(const XString& name, tCallback* pCallback);
// Connects the account of the name: the sign-in path, which creates the
// account first when the profile is not yet online.
void Create(const XString& name, tCallback* pCallback);
// The machine's network switch: always on.
bool IsLanSwitchOn();
// The network layer's service root died: nothing more to do here.
void SodOff();

// Saves a rating of 500 to the local gamer's four all-gamers boards (the
// end of every sign-in), pumping the network layer at most maxPumps times;
// the number of saves still running then, which are stopped.
int32_t ResetRatings(int32_t maxPumps);

// The state for tests and the program's end: idle, handles released,
// nothing shown.
void Reset();
// The account name of the last operation.
const XString& GetName();

}  // namespace WiFiUtils
