// PopUpListBox: the small pop-up lists that open over a screen, inside its
// window tree (the online game type choice, a found match's details, the
// clan owner choice): placed apart from the HUD while a game is on, the
// screen's root deactivated while one shows, the window that had the focus
// given it back when it closes; the screen's window tree holds it.
#pragma once

#include <cstdint>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymPtr.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "widgets/ListBox.h"

ZYM_DECLARE_CLASS(PopUpListBox);

class PopUpListBox : public ListBox {
  ZYM_CLASS_EX(PopUpListBox, XEntityClass);

 public:
  // The game flow's state while a game is on.
  static constexpr uint32_t kInGameState = 5;

  PopUpListBox();
  ~PopUpListBox() override;

  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // Closes the pop-up once: hidden, the previously focused window takes the
  // cursor, then closed. The close may free the pop-up.
  void Delete();
  bool IsClosed() const { return m_bClosed; }

 protected:
  // At the offset while a game is on, at the origin in the front end.
  void PlaceOver(const XVector3& inGame);
  // Makes a pop-up of the class for the screen: the focused window is kept
  // and the screen's root window deactivated. Null, with a log line naming
  // the pop-up, without the screen's root window or when the class makes
  // none.
  template <class T>
  static ZymPtr<T> Make(BaseScreen* pScreen, const _GUID& classId, const char* pName);
  // Hangs the pop-up in the screen's window tree and shows it.
  void Open(BaseScreen* pScreen);

  ZymPtr<BaseWindow> m_pPrevFocus;
  bool m_bClosed = false;

 private:
  // The window with the focus, and the screen's root deactivated; null
  // (logged) without the root.
  static bool Prepare(BaseScreen* pScreen, const char* pName, ZymPtr<BaseWindow>& focus);
};

template <class T>
ZymPtr<T> PopUpListBox::Make(BaseScreen* pScreen, const _GUID& classId, const char* pName) {
  ZymPtr<BaseWindow> pFocus;
  if (!Prepare(pScreen, pName, pFocus)) return {};
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(classId);
  ZymPtr<T> pBox(pObject ? ZymFromPrimaryInterface<T>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("%s: the class made no pop-up\n", pName);
    return {};
  }
  pBox->m_pPrevFocus = pFocus;
  return pBox;
}
