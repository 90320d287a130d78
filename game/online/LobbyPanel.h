// LobbyPanel: the mesh panel of the player-match and ranked lobbies. It
// adds the panel to the lobby window's grid menu and, per row of the
// player table, places on the panel's nodes the player's name, talk icon,
// ready mark, side icons and selection highlight.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "match/LobbySlot.h"

class BaseScreen;
class GridMenu;
class IXResourceInstance;
class LimitedSizeText;
class XMeshInstance;
class XTextInstance;

class LobbyPanel {
 public:
  static constexpr uint32_t kRows = 4;
  static const XVector3 vOffset;
  static const XVector3 vIHateThisFEOffset;
  static const XVector3 vFirstFillOffset;

  // What a row shows beside the name, talk icon and ready mark.
  struct Style {
    const char* m_pHighlight = "AvatarHighlight";
    // The highlight on the layer below the screen's.
    bool m_bHighlightBelow = true;
    // The dark-side and light-side icons at "faction%02d".
    bool m_bSides = false;
  };

  LobbyPanel() = default;
  ~LobbyPanel();
  LobbyPanel(const LobbyPanel&) = delete;
  LobbyPanel& operator=(const LobbyPanel&) = delete;

  // Makes the panel mesh of the name on the screen's layer and adds it to
  // the menu; false (with a log line) when the mesh did not load.
  bool Create(const char* pMesh, GridMenu* pMenu, BaseScreen& screen);
  // The front-end position of the panel node named by the pattern and the
  // row number (from 1).
  XVector3 Place(const char* pPattern, uint32_t row) const;
  // Row index (from 0) shows the slot.
  void ShowRow(uint32_t index, const LobbySlot& slot, bool bSelected, BaseScreen& screen, const Style& style);
  // Row index shows nothing.
  void ClearRow(uint32_t index);
  // The highlight of the selected row shows, the others hide.
  void ShowSelection(uint32_t selected);
  // The row before / after the selected one over count used rows, wrapping.
  static uint32_t PreviousRow(uint32_t selected, uint32_t count) {
    return count == 0 ? 0 : (selected == 0 || selected >= count ? count - 1 : selected - 1);
  }
  static uint32_t NextRow(uint32_t selected, uint32_t count) { return selected + 1 < count ? selected + 1 : 0; }
  // A "Font" text at the place: centred, shadowed, white, scale 15.
  static ZymPtr<XTextInstance> MakeText(const char* pText, const XVector3& at, uint8_t layer);
  void Release();

  void SetFirstFill(bool bFirst) { m_bFirstFill = bFirst; }
  bool IsFirstFill() const { return m_bFirstFill; }
  XMeshInstance* GetPanel() const { return m_pPanel.Get(); }
  LimitedSizeText* GetName(uint32_t index) const;
  XTextInstance* GetReady(uint32_t index) const;
  IXResourceInstance* GetHighlight(uint32_t index) const;
  IXResourceInstance* GetSide(uint32_t index, bool bLight) const;
  // The ready mark's text of row index ("" without a mark).
  const char* GetReadyText(uint32_t index) const;

 private:
  ZymPtr<XMeshInstance> m_pPanel;
  ZymPtr<LimitedSizeText> m_pNames[kRows];
  ZymPtr<XTextInstance> m_pReady[kRows];
  ZymPtr<IXResourceInstance> m_pSpeak[kRows];
  ZymPtr<IXResourceInstance> m_pHighlight[kRows];
  ZymPtr<IXResourceInstance> m_pDark[kRows];
  ZymPtr<IXResourceInstance> m_pLight[kRows];
  const char* m_pReadyText[kRows] = {};
  bool m_bFirstFill = false;
};
