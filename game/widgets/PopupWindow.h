// PopupWindow: a small modal dialog around a PopUp. Cross (or Start) queues
// its accept callback and closes it, Circle (or Select) its back callback;
// closing gives the cursor back to the window that had it. The play state's
// briefing box is one, opened with the class-wide Show and closed with the
// class-wide Close.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseWindow.h"
#include "frontend/FrontEndCallback.h"
#include "widgets/PopUp.h"

ZYM_DECLARE_CLASS(PopupWindow);

class PopupWindow : public BaseWindow {
  ZYM_CLASS_EX(PopupWindow, XEntityClass);

 public:
  // The pop-up windows open now: counted from their set-up to their
  // clean-up. The mouse pointer shows in full while any is open.
  static uint32_t c_nNumActive;

  PopupWindow();
  ~PopupWindow() override;

  // A new window with the identifier, position and text key, not
  // selectable. Under a window owner it is added as a child window; under
  // any other task it is initialised and hung under it. Null (logged)
  // without an owner or when the class makes none.
  static ZymPtr<PopupWindow> Create(const char* pIdentifier, const XVector3& position, const char* pTextKey,
                                    TaskObject* pOwner);
  // Opens a dialog at (0, 0, 0) under the owner (the front-end manager for
  // none): the active screen's root is deactivated, accept is bound to
  // Cross and Start, back to Circle and Select (but the back events stay
  // off), the window takes the cursor and shows its wipe. When a window had
  // the focus before, closing gives the cursor back to it.
  static ZymPtr<PopupWindow> Show(const char* pIdentifier, const char* pTextKey, TaskObject* pOwner,
                                  const ZymPtr<FrontEndCallback>& pAccept, const ZymPtr<FrontEndCallback>& pBack,
                                  bool bCloseOnPress);
  // Under a screen owner, closes the child window of the identifier of the
  // screen's root window (nothing when there is none); otherwise kills the
  // window as a child task of the owner.
  static void Close(const char* pIdentifier, TaskObject* pOwner, PopupWindow* pWindow);

  // ---- Task and window operations ----------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  // The pop-up is visible exactly while the window is.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  // Makes the pop-up at the window's position with one button row.
  void Initialize() override;
  void CleanUp() override;
  // Hides, gives the cursor back (or clears the focus), lets the pop-up go
  // and closes the window.
  void Close() override;
  // Notes the focused window, shows the window and plays the wipe.
  void Show() override;
  void OnStart() override;
  void OnSelect() override;
  void OnCircle() override;
  void OnCross() override;
  // The pop-up's wipe mesh.
  IXResourceInstance* pResource() const override;

  // ---- State -------------------------------------------------------------
  PopUp* GetPopUp() const { return m_pPopUp.Get(); }
  BaseWindow* GetPreviousFocus() const { return m_pPreviousFocus.Get(); }
  bool IsCloseOnPress() const { return m_bCloseOnPress; }
  bool IsBackEnabled() const { return m_bBackEnabled; }
  const XString& GetTextKey() const { return m_strTextKey; }

 protected:
  // After an accept or back callback: closes with a previous focus, else
  // only hides.
  void AfterPress();
  // Hides and kills the pop-up, and drops it.
  void DropPopUp();

  ZymPtr<PopUp> m_pPopUp;
  XString m_strTextKey;
  ZymPtr<BaseWindow> m_pPreviousFocus;
  bool m_bCloseOnPress = true;
  bool m_bBackEnabled = true;
  // Counted in c_nNumActive.
  bool m_bCounted = false;
};
