/*
 * Builds and refreshes the panel that previews one hole. A screen calls BuildPanel first, because
 * the parts made by BuildPicture are attached to the panel's graphic; BuildFacts puts its list in
 * the screen's root window instead. For each hole shown, the screen then calls LoadPicture and
 * ShowLocked, and refills the list with ClearFacts and a run of AddFact calls. A part that could
 * not be made stays null and the later calls pass over it, so a missing resource costs only that
 * part of the preview.
 */
#include "screens/career/HolePreviewPanel.h"

#include <cstdio>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindowImpl.h"
#include "tasks/TaskMan.h"
#include "widgets/BaseGridItem.h"
#include "widgets/EditMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"

const XColor4ub HolePreviewPanel::kWhite = {255, 255, 255, 255};
const XColor4ub HolePreviewPanel::kGrey = {128, 128, 128, 255};
// Alpha stays 255 as in kWhite, so locking changes the tint and not the opacity.
const XColor4ub HolePreviewPanel::kLockedPicture = {100, 100, 100, 255};

namespace {

// The result is multiplied by the row text size in AddFact. Without a "Font" text resource it is
// 0, which AddFact's sum allows for.
float MeasureFact(const char* pText) {
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return 0.0f;
  return static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(pText);
}

}  // namespace

// The owner's name is kept as a pointer and not copied, so it must outlive the panel; a string
// literal does.
HolePreviewPanel::HolePreviewPanel(const char* pOwner, const Layout& layout) : m_pOwner(pOwner), m_Layout(layout) {}

HolePreviewPanel::~HolePreviewPanel() = default;

void HolePreviewPanel::BuildPanel(BaseScreen* pScreen) {
  m_pPanel = MenuBox::Create(MenuBox::kBoxType_Window);
  if (!m_pPanel) return;
  m_pPanel->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(pScreen, m_pPanel.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  if (pRoot && pRoot->GetWindowPart().GetResource()) m_pPanel->AttachToGraphic(pRoot->GetWindowPart().GetResource());
  m_pPanel->SetPosition(m_Layout.panelPosition);
  m_pPanel->SetSize(m_Layout.panelWidth, m_Layout.panelHeight);
  m_pPanel->SetVisibility(true);
  m_pPanel->SetAsListBox();
}

// An error code and a null instance count alike as not found. Callers that need a certain kind of
// part check its resource type themselves.
ZymPtr<IXResourceInstance> HolePreviewPanel::MakePart(const char* pName, uint8_t scene) const {
  ZymPtr<IXResourceInstance> p;
  if (GRM::CreateInstance(pName, p, scene, false) != ZYM_OK || !p) {
    g_PlobsVAZ_LogContext.Warning().PrintF("%s: no \"%s\"\n", m_pOwner, pName);
    return nullptr;
  }
  return p;
}

// Does nothing without the panel's graphic, so a part made before BuildPanel would stay
// unattached.
void HolePreviewPanel::Attach(IXResourceInstance* pPart) const {
  if (pPart && m_pPanel && m_pPanel->pResource()) m_pPanel->AttachChild(pPart);
}

void HolePreviewPanel::BuildPicture() {
  // The part is found by name only, so its type is checked before the cast. A part of another type
  // is dropped and m_pPicture stays null.
  if (ZymPtr<IXResourceInstance> p = MakePart("InfoPlaceHolder", m_Layout.pictureScene);
      p && p->GetResourceType() == kResourceDescriptorType_Bitmap) {
    m_pPicture = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(p.Get()));
    Attach(m_pPicture.Get());
    m_pPicture->SetPosition(m_Layout.picturePosition, true);
    m_pPicture->SetScale(m_Layout.pictureScale, true);
  }
  // The frame is used only through the base instance type, so it needs no type check or cast.
  if ((m_pLockFrame = MakePart("PreviewFrame", m_Layout.frameScene))) {
    Attach(m_pLockFrame.Get());
    m_pLockFrame->SetPosition(m_Layout.picturePosition, true);
    m_pLockFrame->SetScale(m_Layout.pictureScale, true);
    m_pLockFrame->SetVisibility(false);
  }
  if (ZymPtr<IXResourceInstance> p = MakePart("StatusIcons", m_Layout.lockScene);
      p && p->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pLockIcon = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(p.Get()));
    Attach(m_pLockIcon.Get());
    m_pLockIcon->SetPosition(m_Layout.picturePosition, true);
    m_pLockIcon->SetScale(m_Layout.lockScale, true);
    m_pLockIcon->SetVisibility(false);
    // The sprite count is set before the arrays are edited, as index 0 of each is written below.
    // The locked status value doubles as the frame number, so the "StatusIcons" frames must keep
    // the order of the status values.
    m_pLockIcon->SetNumSprites(1);
    if (uint8_t* pFrames = m_pLockIcon->EditSpriteFrames()) pFrames[0] = BaseGridItem::eStatusLocked;
    if (XCoord3f* pAt = m_pLockIcon->EditSpritePositions()) pAt[0] = XCoord3f{0.0f, 0.0f, 0.0f};
    // The sprite is one unit in size at the icon's origin, which leaves its shown size to
    // m_Layout.lockScale.
    if (XVector2f* pSizes = m_pLockIcon->EditSpriteSizes()) pSizes[0] = XVector2f{1.0f, 1.0f};
    if (XColor4ub* pColours = m_pLockIcon->EditSpriteColors()) pColours[0] = kWhite;
    if (uint8_t* pVisible = m_pLockIcon->EditSpriteVisibilities()) pVisible[0] = 1;
  }
}

void HolePreviewPanel::BuildFacts(BaseScreen* pScreen, bool bNoneSelectable) {
  m_pFacts = ListBox::Create("InfoBox", m_Layout.factsPosition, "", m_Layout.factsSize, TextJustificationEnum(4), true,
                             pScreen ? pScreen->GetRootWindow() : nullptr, pScreen);
  if (!m_pFacts) return;
  if (bNoneSelectable) m_pFacts->MakeNoneSelectable();
  m_pFacts->SetFrameTransparent(true);
  if (ScrolledMenu* pMenu = m_pFacts->pMenu()) pMenu->SetBackground(0);
}

// "Hole1.tga" becomes "Hole1" and then "common:/RuvaScreens/Hole1.tga"; a name without the ending
// gives the same path. A name that is just ".tga" is empty after the cut and is refused. pPath is
// written only when the result is true.
bool HolePreviewPanel::LoadPicture(const XString& image, XString* pPath) {
  if (!m_pPicture) return false;
  std::string name = image.c_str();
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".tga") == 0) name.resize(name.size() - 4);
  if (name.empty()) return false;
  char path[256];
  // snprintf returns the length the whole path needs, so a result of 256 or more means it was cut
  // short. The format adds 24 characters: a name of 231 gives 255 and fits, one of 232 is refused.
  const int written = std::snprintf(path, sizeof path, kPictureFormat, name.c_str());
  IXBaseResourceDescriptor* pDescriptor = m_pPicture->GetDescriptor();
  if (written <= 0 || size_t(written) >= sizeof path || !pDescriptor ||
      pDescriptor->GetType() != kResourceDescriptorType_Bitmap)
    return false;
  static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(path);
  if (pPath) *pPath = XString(path);
  return true;
}

// The flag is kept even where the parts are missing, so IsLockShown reports the state last asked
// for.
void HolePreviewPanel::ShowLocked(bool bLocked) {
  m_bLockShown = bLocked;
  if (m_pLockFrame) m_pLockFrame->SetVisibility(bLocked);
  if (m_pLockIcon) m_pLockIcon->SetVisibility(bLocked);
  if (m_pPicture) m_pPicture->SetColor(bLocked ? kLockedPicture : kWhite);
}

void HolePreviewPanel::ClearFacts() {
  if (ScrolledMenu* pMenu = m_pFacts ? m_pFacts->pMenu() : nullptr) pMenu->ClearItems();
}

void HolePreviewPanel::AddFact(const XString& label, const XString& value, bool bSpacer, bool bGrey) {
  ScrolledMenu* pMenu = m_pFacts ? m_pFacts->pMenu() : nullptr;
  if (!pMenu) return;
  const float labelWidth = MeasureFact(label.c_str()) * kRowTextSize;
  const float valueWidth = MeasureFact(value.c_str()) * kRowTextSize;
  // The label's part of the row, with 6 units for the gap: a label 60 wide and a value 34 wide
  // give 60 / 100 = 0.6. The 6 also keeps the divisor above zero when both widths measure 0.
  const float share = labelWidth / (valueWidth + labelWidth + 6.0f);
  if (EditMenuItem* pRow = pMenu->AddMenuItem("TextValueItem", label.c_str(), value.c_str(), m_Layout.rowWidth,
                                              kRowTextSize, share, nullptr)) {
    pRow->SetValueJustification(TextJustificationEnum(8));
    if (bGrey) pRow->SetColour(kGrey);
  }
  if (bSpacer) pMenu->AddTextItem("Padding", " ", m_Layout.spacerSize, nullptr, ScrolledMenu::kAppend, 0.0f);
}

void HolePreviewPanel::MakeFactsNoneSelectable() {
  if (m_pFacts) m_pFacts->MakeNoneSelectable();
}

// The attached parts are released before the panel that carries them.
void HolePreviewPanel::CleanUp() {
  m_pFacts = nullptr;
  m_pLockIcon = nullptr;
  m_pLockFrame = nullptr;
  m_pPicture = nullptr;
  m_pPanel = nullptr;
}
