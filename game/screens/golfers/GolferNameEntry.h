// GolferNameEntry: the keyboard through which the golfer choice and the
// hot-seat roster name a new golfer, and the making of that golfer in the
// current profile: a name already held by one of the profile's teams is
// refused with the duplicate-name alert.
#pragma once

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"

class BaseScreen;
class FrontEndCallback;
class SWKeyboard2;

class GolferNameEntry {
 public:
  static constexpr const char* kDuplicateAlert = "dtn";

  // Opens an empty name keyboard over the active screen (the owner without
  // one), closing any keyboard still open. The owner is the screen asking.
  void Open(BaseScreen* pOwner, ZymPtr<FrontEndCallback> onEdited, ZymPtr<FrontEndCallback> onCancelled);
  // Hides the keyboard and takes it out of the screen it was opened over.
  void Close(BaseScreen* pOwner);
  // The typed name, without leading and trailing spaces, and closes the
  // keyboard; empty when none is open.
  XString TakeName(BaseScreen* pOwner);

  SWKeyboard2* GetKeyboard() const { return m_pKeyboard.Get(); }

  // The text without its leading and trailing spaces.
  static void Trim(XString& text);
  // Makes a golfer of the name in the current profile. False, making
  // nothing, for a name one of the profile's teams shows (the duplicate
  // alert raised) or when the profile has no room (logged for the owner's
  // name).
  static bool CreateGolfer(const XString& name, const char* pOwner);

 private:
  BaseScreen* m_pNameScreen = nullptr;
  ZymPtr<SWKeyboard2> m_pKeyboard;
};
