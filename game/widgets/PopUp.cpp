/*
 * Builds a message box from a text key and keeps its size and place in step with that text. Create
 * fills in the fields and runs Initialize, which lays everything out once. After that Show and the
 * width and text size setters only mark the layout as changed, and the next GraphicUpdate or
 * GetNumLines does the work. The graphics form a chain, lines on the box and the box on the wipe
 * mesh, so an owner attaches only pResource. The level counter is shared by the whole class, so an
 * Initialize needs its matching CleanUp.
 */
#include "widgets/PopUp.h"

#include <algorithm>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextFlow.h"
#include "frontend/TextMan.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(PopUp, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7C3A19E2, 0x5B04,
                      0x4F6D, 0x8A17, 0x3D92E5C0B471);
ZYM_INTERFACE_MAP(PopUp, ZYM_INTERFACE(IXSerializable));

uint8_t PopUp::m_CurrentLevel = 0;

namespace {
// The wipe mesh's place on the 480 x 320 stage: its centre.
const XVector3 kWipePosition = {240.0f, 160.0f, 0.0f};
}  // namespace

PopUp::PopUp() {
  SetSnapshotMask(0);
  m_aJustification.fill(kTextJustification_Centre);
}

PopUp::~PopUp() = default;

ZymPtr<PopUp> PopUp::Create(const XVector3& position, const char* pTextKey, TaskObject* pOwner,
                            TextJustificationEnum justification, uint32_t buttonRows) {
  if (!pOwner) {
    g_PlobsVAZ_LogContext.Error().PrintF("PopUp: %s has no owner and is not made\n", pTextKey ? pTextKey : "(no text)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_PopUp);
  ZymPtr<PopUp> p(pObject ? ZymFromPrimaryInterface<PopUp>(pObject.Get()) : nullptr);
  if (!p) {
    g_PlobsVAZ_LogContext.Error().PrintF("PopUp: the class made no pop-up\n");
    return nullptr;
  }
  // Initialize lays the text out at once from the rows, key, position and justification, so they
  // have to be stored before it runs.
  p->m_uButtonRows = buttonRows;
  p->m_strTextKey = pTextKey ? pTextKey : "";
  p->m_vPosition = position;
  p->m_aJustification.fill(justification);
  p->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pOwner, p.Get());
  return p;
}

// ---- Task operations ---------------------------------------------------------

int32_t PopUp::LogicUpdate(uint32_t) { return 16; }

int32_t PopUp::GraphicUpdate(uint32_t) {
  // The flag is applied before a pending layout, which then hides the box again. After Show the
  // box therefore appears one call later, already at its new size.
  if (m_pBox) m_pBox->SetVisibility(m_bVisible);
  for (uint32_t i = 0; i < m_uLineCount; ++i) {
    if (m_apLines[i]) m_apLines[i]->SetVisibility(m_bVisible);
  }
  if (m_bLayoutChanged) {
    Layout();
    if (m_pBox) m_pBox->SetVisibility(false);
  }
  return 0;
}

int32_t PopUp::GetUpdateType() { return 6; }

void PopUp::Initialize() {
  BaseEntity::Initialize();
  // Levels go up in twos because a pop-up uses two scenes: the first, at level 0, has its box in
  // scene 33 and its text in 34, and one opened over it, at level 2, uses 35 and 36.
  m_nLevel = m_CurrentLevel;
  m_uLastWipeTime = 0;
  m_bWipePlayed = false;

  m_pWipeMesh = nullptr;
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance(kWipeMesh, pInstance, kWipeScene, false) == ZYM_OK && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_Mesh) {
    m_pWipeMesh = ZymPtr<XMeshInstance>(static_cast<XMeshInstance*>(pInstance.Get()));
    m_pWipeMesh->SetPosition(kWipePosition, false);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("PopUp: no \"%s\" mesh; the box is drawn without its wipe\n", kWipeMesh);
  }

  m_pBox = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pBox) {
    m_pBox->SetPosition(XVector3{0.0f, 0.0f, 0.0f});
    m_pBox->SetVisibility(true);
    m_pBox->SetScene((unsigned char)(m_nLevel + kBoxSceneOffset));
    m_pBox->DisplayDarkBackground(true);
    m_pBox->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pBox.Get());
    if (m_pWipeMesh && m_pBox->pResource()) {
      // A mesh without the locator node still carries the box at its origin.
      if (m_pWipeMesh->AppendChild(m_pBox->pResource(), kWipeNode) != ZYM_OK)
        m_pWipeMesh->AppendChild(m_pBox->pResource(), nullptr);
    }
  }

  Layout();
  m_bLayoutChanged = false;
  if (m_pBox) m_pBox->SetVisibility(false);
  m_CurrentLevel = (uint8_t)(m_CurrentLevel + 2);
}

void PopUp::CleanUp() {
  // Stops at 0, because 1 - 2 would wrap to 255 in eight bits.
  m_CurrentLevel = m_CurrentLevel <= 1 ? 0 : (uint8_t)(m_CurrentLevel - 2);
  for (uint32_t i = 0; i < kMaxLines; ++i) m_apLines[i] = nullptr;
  m_uLineCount = 0;
  m_pBox = nullptr;
  m_pWipeMesh = nullptr;
  BaseEntity::CleanUp();
}

IXResourceInstance* PopUp::pResource() const { return m_pWipeMesh.Get(); }

// ---- Operations ----------------------------------------------------------------

void PopUp::Show() {
  m_bVisible = true;
  m_bLayoutChanged = true;
}

void PopUp::Hide() { m_bVisible = false; }

void PopUp::Visible(bool bVisible) { m_bVisible = bVisible; }

void PopUp::SetMinWidth(float width) {
  m_fMinWidth = width;
  m_bLayoutChanged = true;
}

void PopUp::SetTextSize(float size) {
  m_fTextSize = size;
  m_bLayoutChanged = true;
}

uint32_t PopUp::GetNumLines() {
  // A pending change would leave the old count standing. The box is hidden here as in
  // GraphicUpdate, which gives it the visible flag again on its next call.
  if (m_bLayoutChanged) {
    Layout();
    if (m_pBox) m_pBox->SetVisibility(false);
  }
  return m_uLineCount;
}

XVector3 PopUp::GetLinePosition(uint32_t index) const {
  if (index >= m_uLineCount || index >= kMaxLines || !m_apLines[index]) return XVector3{0.0f, 0.0f, 0.0f};
  return m_apLines[index]->GetPosition();
}

void PopUp::PlayIn() {
  const uint32_t now = TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0;
  // Compared as a sum, so that a wipe early in the game clock (below one
  // second) does not let the next one through at once.
  if (m_bWipePlayed && !((uint64_t)m_uLastWipeTime + kWipeInterval < (uint64_t)now)) return;
  m_bWipePlayed = true;
  m_uLastWipeTime = now;
  if (!m_pWipeMesh) return;
  const uint32_t count = m_pWipeMesh->GetNumAnims();
  if (count == 0) return;
  // Dividing by 16 first keeps the lowest four bits of the random number from deciding the clip.
  const uint32_t clip = (XApp::SSRGraphicalRand() / 16) % count;
  unsigned int id = 0;
  if (m_pWipeMesh->PlayAnim(clip, id, 1.0f, 0.0f, 0.0f, false, false) == ZYM_OK) m_uWipeAnim = id;
}

// ---- Layout ----------------------------------------------------------------------

void PopUp::Layout() {
  m_bLayoutChanged = false;
  XString text = TextMan::GetText(m_strTextKey.c_str());
  // A key without a translation is shown as it stands, so literal text can be passed as the key
  // too.
  if (text.IsEmpty()) text = m_strTextKey;

  XString fitted;
  XString rest;
  m_uLineCount =
      TextFlow(text, fitted, rest, XVector2f{kTextAreaWidth, kTextAreaHeight}, XVector3{0.0f, 0.0f, 0.0f}, m_fTextSize,
               (uint8_t)(m_nLevel + kTextSceneOffset), m_aJustification[0], m_bVisible, m_apLines.data(), kMaxLines);
  // The count bounds the loops over the line and justification arrays, so it must not pass their
  // size.
  if (m_uLineCount > kMaxLines) m_uLineCount = kMaxLines;

  float widest = m_fMinWidth;
  for (uint32_t i = 0; i < m_uLineCount; ++i) {
    XTextInstance* pLine = m_apLines[i].Get();
    if (!pLine) continue;
    if (!pLine->GetParent() && m_pBox) m_pBox->AttachChild(pLine);
    pLine->SetJustification(m_aJustification[i]);
    widest = std::max(widest, pLine->GetWidth());
  }
  m_fWidth = widest;
  m_fBoxWidth = m_fWidth;
  m_fTextHeight = (float)m_uLineCount * m_fTextSize;

  // With three lines of size 15 and one button row, buttons is 35 + 20 = 55 and the box is 45 + 23
  // + 55 = 123 high. Lowering the box by half of the 55 keeps its text part centred on the
  // requested position.
  const float buttons = (float)m_uButtonRows * kButtonRowHeight + kButtonGap;
  const float boxHeight = m_fTextHeight + kFrameExtraHeight + buttons;
  if (m_pBox) {
    m_pBox->SetPosition(XVector3{m_vPosition.x, m_vPosition.y - buttons / 2.0f, m_vPosition.z});
    m_pBox->SetSize(m_fBoxWidth + kFrameExtraWidth, boxHeight);
  }
  m_fFrameWidth = m_fBoxWidth + kFrameExtraWidth;

  // In the same example the first line lies 61.5 - 22.5 = 39 above the box's centre and the others
  // at 24 and 9, which leaves the bottom of the box to the buttons.
  float y = boxHeight / 2.0f - 1.5f * m_fTextSize;
  for (uint32_t i = 0; i < m_uLineCount; ++i) {
    XTextInstance* pLine = m_apLines[i].Get();
    if (!pLine) continue;
    float x = 0.0f;
    // A box width of 200 puts a left-justified line at -97 and a right-justified one at 97;
    // centred lines stay at 0.
    if (m_aJustification[i] == kTextJustification_Left)
      x = -m_fBoxWidth / 2.0f + kMarginX;
    else if (m_aJustification[i] == kTextJustification_Right)
      x = m_fBoxWidth / 2.0f - kMarginX;
    pLine->SetPosition(XVector3{x, y, 0.0f}, false);
    y -= m_fTextSize;
  }
}
