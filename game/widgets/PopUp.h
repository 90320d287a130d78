// PopUp: a framed message box in front of everything else. It is a task,
// not a window: it flows a translated text into at most 15 lines inside a
// dark-backed MenuBox, hung on a full-screen "MenuWipes" mesh that plays a
// wipe when the box is shown. Every pop-up takes the next drawing level when
// it is initialised and gives it back when it is cleaned up, so one opened
// over another is drawn above it. The alert screen and PopupWindow build
// their boxes with it and place their buttons in the rows it keeps free
// below its text.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XTextInstance.h"
#include "tasks/BaseEntity.h"
#include "widgets/MenuBox.h"

ZYM_DECLARE_CLASS(PopUp);

class PopUp : public BaseEntity {
  ZYM_CLASS_EX(PopUp, XEntityClass);

 public:
  static constexpr uint32_t kMaxLines = 15;
  // The area the text flows into, at scale text size.
  static constexpr float kTextAreaWidth = 400.0f;
  static constexpr float kTextAreaHeight = 280.0f;
  // Height of one button row kept free below the text, and the gap added
  // to the rows.
  static constexpr float kButtonRowHeight = 35.0f;
  static constexpr float kButtonGap = 20.0f;
  // What the frame adds to the text block: width and height.
  static constexpr float kFrameExtraWidth = 33.0f;
  static constexpr float kFrameExtraHeight = 23.0f;
  // Inset of left- and right-justified lines from the box's edges.
  static constexpr float kMarginX = 3.0f;
  // Scene offsets from the level: the box, then the text lines.
  static constexpr uint8_t kBoxSceneOffset = 33;
  static constexpr uint8_t kTextSceneOffset = 34;
  // The wipe mesh: its resource, scene, place and the node the box hangs on.
  static constexpr const char* kWipeMesh = "MenuWipes";
  static constexpr const char* kWipeNode = "MenuLocator";
  static constexpr uint8_t kWipeScene = 255;
  // A wipe is played at most once in this many ms of game time.
  static constexpr uint32_t kWipeInterval = 1000;

  // The next free drawing level.
  static uint8_t m_CurrentLevel;

  PopUp();
  ~PopUp() override;

  // A new pop-up with the button rows, text key, position and the
  // justification of all its lines, initialised and hung under the owner.
  // Null (logged) when the class makes none or there is no owner. The
  // returned reference is the caller's own; the owner's tree keeps another.
  static ZymPtr<PopUp> Create(const XVector3& position, const char* pTextKey, TaskObject* pOwner,
                              TextJustificationEnum justification, uint32_t buttonRows);

  // ---- Task operations -----------------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  // The box and lines take the visible flag; a changed layout is laid out
  // again and the box stays hidden for that frame. 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  // Takes the level, makes the wipe mesh and the box, lays the text out and
  // raises the class-wide level by 2.
  void Initialize() override;
  // Gives the level back (never below 0) and lets the graphics go.
  void CleanUp() override;

  // The wipe mesh (null without one).
  IXResourceInstance* pResource() const;

  // ---- Operations ------------------------------------------------------------
  void Show();
  void Hide();
  void Visible(bool bVisible);
  void SetMinWidth(float width);
  void SetTextSize(float size);
  // Stored only; the layout does not apply it.
  void OffsetText(const XVector3& offset) { m_vTextOffset = offset; }
  // Lays a changed layout out first.
  uint32_t GetNumLines();
  // The position of line index (zero vector outside the lines in use).
  XVector3 GetLinePosition(uint32_t index) const;
  // Plays one of the wipe's clips, chosen at random, unless one was played
  // less than a second of game time ago.
  void PlayIn();

  // ---- State -------------------------------------------------------------------
  uint8_t GetLevel() const { return m_nLevel; }
  bool IsVisible() const { return m_bVisible; }
  bool IsLayoutChanged() const { return m_bLayoutChanged; }
  float GetWidth() const { return m_fWidth; }
  float GetBoxWidth() const { return m_fBoxWidth; }
  float GetTextHeight() const { return m_fTextHeight; }
  float GetFrameWidth() const { return m_fFrameWidth; }
  float GetTextSize() const { return m_fTextSize; }
  uint32_t GetButtonRows() const { return m_uButtonRows; }
  uint32_t GetLastWipeTime() const { return m_uLastWipeTime; }
  uint32_t GetWipeAnim() const { return m_uWipeAnim; }
  const XVector3& GetPosition() const { return m_vPosition; }
  const XVector3& GetTextOffset() const { return m_vTextOffset; }
  const XString& GetTextKey() const { return m_strTextKey; }
  MenuBox* GetBox() const { return m_pBox.Get(); }
  XTextInstance* GetLine(uint32_t index) const { return index < kMaxLines ? m_apLines[index].Get() : nullptr; }
  XMeshInstance* GetWipeMesh() const { return m_pWipeMesh.Get(); }

 private:
  // Flows the text, sizes and places the box and the lines.
  void Layout();

  bool m_bLayoutChanged = false;
  uint8_t m_nLevel = 0;
  XString m_strTextKey;
  XVector3 m_vPosition = {0.0f, 0.0f, 0.0f};
  std::array<TextJustificationEnum, kMaxLines> m_aJustification{};
  float m_fTextSize = 15.0f;
  bool m_bVisible = false;
  uint32_t m_uLastWipeTime = 0;
  float m_fWidth = 0.0f;
  float m_fMinWidth = 1.17549435e-38f;
  float m_fBoxWidth = 0.0f;
  float m_fTextHeight = 0.0f;
  XVector3 m_vTextOffset = {0.0f, 0.0f, 0.0f};
  float m_fFrameWidth = 20.0f;
  std::array<ZymPtr<XTextInstance>, kMaxLines> m_apLines;
  uint32_t m_uLineCount = 0;
  uint32_t m_uButtonRows = 0;
  uint32_t m_uWipeAnim = 0;
  // A wipe has been started since Initialize.
  bool m_bWipePlayed = false;
  ZymPtr<MenuBox> m_pBox;
  ZymPtr<XMeshInstance> m_pWipeMesh;
};
