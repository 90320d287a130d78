// HolePreviewPanel: the panel beside a grid of hole cells showing the hole
// under the cursor: its picture (darkened, with a lock frame and a lock icon,
// while the hole is locked) and a list of facts, one label and value row
// each. The screens choosing a career hole or a challenge hole own one and
// add their own objective icons to it.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"

class BaseScreen;
class IXResourceInstance;
class ListBox;
class MenuBox;
class XBitmapInstance;
class XSpriteSetInstance;

class HolePreviewPanel {
 public:
  static constexpr float kRowTextSize = 12.0f;
  static constexpr const char* kPictureFormat = "common:/RuvaScreens/%s.tga";
  static const XColor4ub kWhite;
  static const XColor4ub kGrey;
  static const XColor4ub kLockedPicture;

  struct Layout {
    XVector3 panelPosition;
    float panelWidth;
    float panelHeight;
    XVector3 picturePosition;
    XVector3 pictureScale;
    XVector3 lockScale;
    // The scenes the picture, the lock frame and the lock icon are made in.
    uint8_t pictureScene;
    uint8_t frameScene;
    uint8_t lockScene;
    XVector3 factsPosition;
    XVector2f factsSize;
    float rowWidth;
    float spacerSize;
  };

  // The owner's name starts the log lines of parts that are not found.
  HolePreviewPanel(const char* pOwner, const Layout& layout);
  ~HolePreviewPanel();
  HolePreviewPanel(const HolePreviewPanel&) = delete;
  HolePreviewPanel& operator=(const HolePreviewPanel&) = delete;

  // Makes the panel, a child task of the screen on its root window's
  // graphic.
  void BuildPanel(BaseScreen* pScreen);
  // Makes the picture, the lock frame and the lock icon on the panel, both
  // lock parts hidden.
  void BuildPicture();
  // Makes the facts list in the screen's root window; not selectable when
  // asked.
  void BuildFacts(BaseScreen* pScreen, bool bNoneSelectable);
  // An instance of the named part in the scene, or null with a log line.
  ZymPtr<IXResourceInstance> MakePart(const char* pName, uint8_t scene) const;
  // Attaches a part to the panel when the panel has its graphic.
  void Attach(IXResourceInstance* pPart) const;

  // Loads the course data's picture name (its ".tga" cut off, which the
  // path format adds) into the picture. False, loading nothing, for an empty
  // name, a path too long or no picture; the path is given back.
  bool LoadPicture(const XString& image, XString* pPath = nullptr);
  // Darkens the picture and shows the lock parts, or lights it and hides
  // them.
  void ShowLocked(bool bLocked);

  void ClearFacts();
  // A label and value row, the value right-justified, its share of the row
  // by the two texts' widths; greyed when asked; a thin spacer row after it
  // when asked.
  void AddFact(const XString& label, const XString& value, bool bSpacer, bool bGrey);
  void MakeFactsNoneSelectable();

  void CleanUp();

  MenuBox* GetPanel() const { return m_pPanel.Get(); }
  XBitmapInstance* GetPicture() const { return m_pPicture.Get(); }
  IXResourceInstance* GetLockFrame() const { return m_pLockFrame.Get(); }
  XSpriteSetInstance* GetLockIcon() const { return m_pLockIcon.Get(); }
  ListBox* GetFacts() const { return m_pFacts.Get(); }
  bool IsLockShown() const { return m_bLockShown; }

 private:
  const char* m_pOwner;
  Layout m_Layout;
  ZymPtr<MenuBox> m_pPanel;
  ZymPtr<XBitmapInstance> m_pPicture;
  ZymPtr<IXResourceInstance> m_pLockFrame;
  ZymPtr<XSpriteSetInstance> m_pLockIcon;
  ZymPtr<ListBox> m_pFacts;
  bool m_bLockShown = false;
};
