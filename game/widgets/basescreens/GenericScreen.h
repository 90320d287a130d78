// GenericScreen: the one alert screen. A singleton screen, not on the
// screen stack but under the task tree's root, so it outlives the front end
// and shows alerts in a game too. It holds a stack of up to four alerts,
// each a text with up to four options, and presents the top one as a PopUp
// with its option buttons "Option0" to "Option3" in the golf screen's grid
// list "Choices" below the text. Callers
// show an alert under an identifier of their own, poll GetOptionEx with it
// until it reports the chosen option (1 to 4) and remove it with
// HideAlertEx. A blocking alert counts in the game flow's input-block
// count while it is on the stack. Back (Escape) on an alert with a second
// option chooses it, its "No" or cancel; the cursor starts on the first
// option's button unless the caller puts it on another (FocusOptionEx).
// The alerts take the input focus from the screen on show; when the last
// one goes, the focus goes back to the window that had it, so that the
// keys work on that screen again as they did before the question.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "widgets/PopUp.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(GenericScreen);

class GenericScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(GenericScreen, XEntityClass);

 public:
  static constexpr int32_t kMaxAlerts = 4;
  static constexpr uint32_t kMaxOptions = 4;
  static constexpr const char* kNotSet = "NOT SET";
  static constexpr const char* kChoicesName = "Choices";
  // The option buttons' text size, the pop-up's text size and minimum width.
  static constexpr float kButtonTextSize = 14.0f;
  static constexpr float kAlertTextSize = 14.0f;
  static constexpr float kAlertMinWidth = 200.0f;
  static constexpr uint8_t kRootLayer = 33;

  // One alert on the stack.
  struct AlertInfo {
    XString m_strText;
    XString m_strIdentifier;
    std::array<XString, kMaxOptions> m_aOptions;
    std::array<uint32_t, 4> m_aWords{};
    uint8_t m_bBlocking = 0;
    // Back to a free record: "NOT SET", no options, zero words.
    void Clear();
  };

  static GenericScreen* c_pTheInstance;

  GenericScreen();
  ~GenericScreen() override;

  // ---- Class-wide operations -------------------------------------------------
  static GenericScreen* GetInstance() { return c_pTheInstance; }
  // The instance, made (initialised, under the task tree's root) when
  // missing; null while killing.
  static GenericScreen* GetInstanceEx();
  static bool IsOnScreen();
  static void ShowAlertEx(const char* pIdentifier, const char* pText, const char* pOption1, const char* pOption2,
                          const char* pOption3, const char* pOption4, bool bBlocking);
  static int32_t GetOptionEx(const char* pIdentifier);
  static void SetOptionEx(int32_t option);
  // Puts the cursor on the top alert's button of the option (1 to 4), so
  // that Return chooses it; nothing when the alert has no such button.
  static void FocusOptionEx(int32_t option);
  static void HideAlertEx(const char* pIdentifier);
  // Any alert on the stack has the identifier.
  static bool IsInStack(const char* pIdentifier);
  // At shut-down: every alert goes.
  static void KillEx();
  static bool IsUnderContruction() { return c_bUnderConstruction; }
  static bool IsKilling() { return g_kill; }

  // ---- Alerts ------------------------------------------------------------------
  // Pushes an alert and presents it. A fifth alert is refused with a log
  // line.
  void ShowAlert(const char* pIdentifier, const char* pText, const XVector3& position, const char* pOption1,
                 const char* pOption2, const char* pOption3, const char* pOption4, bool bBlocking);
  // When the top alert has the identifier: the chosen option, which goes
  // back to 0; otherwise 0.
  int32_t GetOption(const char* pIdentifier);
  // Removes the lowest alert with the identifier and presents the new top.
  void HideAlert(const char* pIdentifier);
  // Removes every alert from the top down and every child task.
  void Kill();

  // ---- Button handlers ---------------------------------------------------------
  void OnSelect();
  void OnCancel();
  void OnAlternate1();
  void OnAlternate2();

  // ---- Screen operations -------------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) override;
  void CleanUp() override;
  void EnterAt(const XVector3& position) override;

  // ---- State ---------------------------------------------------------------------
  int32_t GetAlertCount() const { return m_iCount; }
  const AlertInfo& GetAlert(uint32_t index) const { return m_aAlerts[index < (uint32_t)kMaxAlerts ? index : 0]; }
  int32_t GetChosenOption() const { return m_iOption; }
  PopUp* GetPopUp() const { return m_pPopUp.Get(); }
  // The button grid of the top alert (null without options or alerts), its
  // rows and columns.
  GridList* GetChoices() const { return m_pGridList; }
  uint32_t GetChoiceRows() const { return m_uRows; }
  uint32_t GetChoiceColumns() const { return m_uColumns; }

 private:
  // Presents the top alert: pop-up, root window and buttons.
  void Enpushify();
  // Kills and drops the root window and the pop-up; the option goes to 0.
  void DropPresentation();
  // Plays the front-end sound of bank 17 and sets the option.
  void Choose(int32_t option, uint32_t sound);
  // Once the last alert has gone: the focus back on the window that had it
  // when the first came, unless that window has left the screen on show or
  // a window of that screen has taken the focus meanwhile.
  void GiveFocusBack();
  // Whether the window is one of this screen's own (its root or under it).
  bool IsOwnWindow(const BaseWindow* pWindow) const;

  static bool c_bUnderConstruction;
  static bool g_kill;

  ZymPtr<PopUp> m_pPopUp;
  int32_t m_iCount = 0;
  std::array<AlertInfo, kMaxAlerts> m_aAlerts;
  XVector3 m_vAlertPosition = {0.0f, 0.0f, 0.0f};
  int32_t m_iOption = 0;
  uint32_t m_uRows = 0;
  uint32_t m_uColumns = 0;
  // The window that had the input focus when the first alert of the stack
  // came (null when none had it).
  ZymPtr<BaseWindow> m_pFocusBefore;
};
