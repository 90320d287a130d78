// BaseScreen: the base of every front-end screen. A screen is a task under
// the front-end manager that lives while its descriptor is the top of the
// screen stack. It owns the root window under which all of its windows
// hang, reads its layout file when it initialises, keeps the root window
// placed on the stage every update and carries the first scene layer its
// windows draw in. Screen classes are pushed through a static
// ScreenStackPush that hands the manager a descriptor whose Create builds
// the screen by its class identifier; ScreenStackPushT is the generic form.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "frontend/BaseWindow.h"
#include "frontend/ClsInfo.h"
#include "frontend/ScreenStack.h"
#include "input/GamePad.h"
#include "tasks/BaseEntity.h"

ZYM_DECLARE_CLASS(BaseScreen);

class BaseScreen : public BaseEntity {
  ZYM_CLASS_EX(BaseScreen, XEntityClass);

 public:
  // The first layer before a layout file moves it.
  static constexpr uint8_t kBaseLayer = 22;
  // No layout file.
  static constexpr int32_t kNoLayout = -1;

  // Registers the screen as the front-end manager's current one.
  BaseScreen();
  ~BaseScreen() override;

  // ---- Task operations ---------------------------------------------------
  // Builds the root window and its button texts, shows or hides the
  // backdrop's logo, reads the layout file and enters the stage.
  void Initialize() override;
  // Measures the time since the last update and places the root window;
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // Reads the screen's pad for the physical player.
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) override;
  // 6.
  int32_t GetUpdateType() override;
  // Releases the root window.
  void CleanUp() override;

  // ---- Virtual operations, in slot order ---------------------------------
  // Takes the cursor off the root window's current cursor and gives it to
  // the window (none: no window gets it).
  virtual void SetCursor(BaseWindow* pWindow);
  virtual void EnterAt(const XVector3& position);
  // Move the first layer up or down, wrapping at 8 bits; the count.
  virtual unsigned int IncrementLayersUsed(unsigned int count);
  virtual unsigned int DecrementLayersUsed(unsigned int count);
  // The cursor to keep while another screen stands over this one, as a
  // number the screen understands (ScreenStack::kNoCursor: none), and
  // giving it back to the screen built again when that one is popped. The
  // base screen keeps nothing.
  virtual uint32_t GetCursorToKeep() const;
  virtual void RestoreKeptCursor(uint32_t cursor);

  // ---- Screen operations -------------------------------------------------
  // Pops the top screen off the front-end manager's stack.
  void PopScreen();
  // Stores the flag and shows or hides the front-end backdrop's logo.
  void ShowLogo(bool bOn);
  // Gives the cursor to the first window of the comma-separated list that
  // exists under the root window and is selectable, enabled and visible,
  // then plays the front-end move sound; empty names are skipped, and when
  // no name qualifies nothing changes.
  void SetCursorByName(const char* pNames);
  // The vertical extent of the windows under the root window that count
  // for screen measurements; 0 without a root window.
  float GetHeight();

  BaseWindow* GetRootWindow() const { return m_pRootWindow.Get(); }
  const GamePad& GetPad() const { return m_Pad; }
  bool GetUseLand() const { return m_bUseLand != 0; }
  void SetUseLand(bool bUseLand) { m_bUseLand = bUseLand ? 1 : 0; }
  uint8_t GetFirstLayer() const { return m_nFirstLayer; }
  // The layout file's Screen block places the screen's first layer.
  void SetFirstLayer(uint8_t layer) { m_nFirstLayer = layer; }
  bool GetShowLogo() const { return m_bShowLogo != 0; }
  uint32_t GetLastUpdateTime() const { return m_uLastUpdateTime; }
  uint32_t GetElapsedTime() const { return m_uElapsedTime; }
  int32_t GetLayoutFile() const { return m_iLayoutFile; }
  const XVector3& GetEnterPosition() const { return m_vEnterPosition; }

  // Pushes a descriptor named pName whose Create makes the screen of the
  // class info's identifier, initialises it and hangs it under the
  // front-end manager.
  template <class Info>
  static void ScreenStackPushT(const Info& info, const char* pName);

  // What a descriptor's Create does: makes the screen of the class
  // identifier, initialises it, hangs it under the front-end manager and
  // marks the task tree as changed. Nothing (with a log line) when no screen
  // of that class can be made.
  static void CreateScreen(const _GUID& classId);
  // The same for a screen of class T that takes its arguments before it
  // initialises: setUp(T&) runs on the new screen first. Nothing (and no
  // set-up) when no screen of that class can be made or what the identifier
  // makes is not a T; the log line names T.
  template <class T, class SetUp>
  static void CreateScreenAs(const _GUID& classId, SetUp&& setUp);
  // Hands the descriptor to the front-end manager, which owns it from then
  // on; without a manager it is deleted with a log line.
  static void PushDescriptor(ScreenStack* pDescriptor);

 private:
  // The two halves of CreateScreenAs that do not depend on the class: the
  // object of the class identifier (null, with a log line naming the screen
  // class, when there is none or it is not of that class), and the start of
  // a set-up screen.
  static ZymPtr<IUnknown> MakeScreenObject(const _GUID& classId, const ZymClass& screenClass);
  static void StartScreen(BaseScreen* pScreen);

 protected:
  ZymPtr<BaseWindow> m_pRootWindow;
  GamePad m_Pad;
  uint8_t m_bUseLand = 0;
  uint8_t m_nFirstLayer = kBaseLayer;
  uint8_t m_bShowLogo = 0;
  uint32_t m_uLastUpdateTime = 0;
  uint32_t m_uElapsedTime = 0;
  int32_t m_iLayoutFile = kNoLayout;
  XVector3 m_vEnterPosition = {0.0f, 0.0f, 0.0f};
};

template <class Info>
void BaseScreen::ScreenStackPushT(const Info& info, const char* pName) {
  // The generic descriptor: it keeps the class identifier of the class info.
  class Descriptor final : public ScreenStack {
   public:
    Descriptor(const char* pDescriptorName, const _GUID& classId)
        : ScreenStack(pDescriptorName), m_pClassId(&classId) {}
    void Create() override { BaseScreen::CreateScreen(*m_pClassId); }

   private:
    const _GUID* m_pClassId;
  };
  PushDescriptor(new Descriptor(pName, info.GetClassId()));
}

template <class T, class SetUp>
void BaseScreen::CreateScreenAs(const _GUID& classId, SetUp&& setUp) {
  ZymPtr<IUnknown> pObject = MakeScreenObject(classId, T::c_class);
  ZymPtr<T> pScreen(pObject ? ZymFromPrimaryInterface<T>(pObject.Get()) : nullptr);
  if (!pScreen) return;
  setUp(*pScreen);
  StartScreen(pScreen.Get());
}
