/*
 * Builds a scene with a random landscape and a camera, and lays a colour editor over it as
 * resource texts. Initialize creates the child tasks and the texts; from then on ProcessInput
 * reads the pad, passes the same input to the camera and lets ApplyInput change the selected row
 * or its value. LogicUpdate writes the values into the texts and hands them to the blur effect.
 * The two paths meet only in the row, the eight bytes and the separation, so an edit shows at the
 * next logic step.
 */
#include "screens/debug/TestArea.h"

#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XTextInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "flow/FlowEngine.h"
#include "input/GameInputService.h"
#include "input/VPadStatus.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "tasks/ClassFactory.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(TestArea, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9B3D27E6, 0x54C1,
                      0x4E0A, 0xB86F, 0x2D71C5A0E394);
ZYM_INTERFACE_MAP(TestArea, ZYM_INTERFACE(IXSerializable));

namespace testarea {

constexpr XColor4ub kWhite = {255, 255, 255, 255};
constexpr XColor4ub kRed = {255, 0, 0, 255};
constexpr XColor4ub kGreen = {0, 255, 0, 255};
constexpr XColor4ub kBlue = {0, 0, 255, 255};
constexpr float kTextScale = 10.0f;
// The resource's own scene.
constexpr unsigned char kOwnScene = 255;

// One text as Initialize places it. Within a block y drops by 12 per row, as in 228, 216, 204,
// 192, so an added row has to keep that step to line up.
struct TextRow {
  const char* m_pText;
  float m_fX;
  float m_fY;
  XColor4ub m_Colour;
};

// The editor's texts: title, the blend colour's heading, labels and values
// (rows 0-3), the feedback colour's (rows 4-7), and the separation (row 8).
constexpr TextRow kTexts[TestArea::kNumTexts] = {
    {TestArea::kTitle, 240, 260, kWhite},
    {"Background Colour", 10, 240, kWhite},
    {"R:", 10, 228, kRed},
    {"0", 20, 228, kWhite},
    {"G:", 10, 216, kGreen},
    {"0", 20, 216, kWhite},
    {"B:", 10, 204, kBlue},
    {"Blue", 20, 204, kWhite},
    {"A:", 10, 192, kWhite},
    {"Alpha", 20, 192, kWhite},
    {"Feedback Colour", 10, 168, kWhite},
    {"R:", 10, 156, kRed},
    {"0", 20, 156, kWhite},
    {"G:", 10, 144, kGreen},
    {"0", 20, 144, kWhite},
    {"B:", 10, 132, kBlue},
    {"0", 20, 132, kWhite},
    {"A:", 10, 120, kWhite},
    {"0", 20, 120, kWhite},
    {"Separation", 10, 96, kWhite},
};

// The text of each editor row's value, by row.
constexpr uint32_t kValueText[TestArea::kNumRows] = {3, 5, 7, 9, 12, 14, 16, 18, 19};

}  // namespace testarea

uint32_t TestArea::c_uRepeat = 0;

TestArea::TestArea() = default;

TestArea::~TestArea() {
  // Drops the references in creation order; the array's own destruction would go from last to
  // first.
  for (ZymPtr<IXResourceInstance>& p : m_pTexts) p = nullptr;
}

void TestArea::Initialize() {
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  ZymPtr<TaskObject> pLand;
  pLand.Attach(ClassFactory::CreateTask("LandscapeMan"));
  if (pLand) {
    pLand->Initialize();
    if (pTaskMan) pTaskMan->AddChild(this, pLand.Get());
  }
  // The number is drawn even when no generator is there to use it, so the count of logical random
  // draws made here does not depend on the landscape service.
  const uint32_t seed = XApp::SSRLogicalRand();
  if (LandscapeService& land = LandscapeService::Instance(); land.HasRandomLandscape())
    land.GenerateRandomLandscape(seed, false, false);
  else
    g_PlobsVAZ_LogContext.Warning().PrintF("TestArea: no landscape generator; the area stays bare\n");
  ZymPtr<TaskObject> pCamera;
  pCamera.Attach(ClassFactory::CreateTask("CameraMan"));
  if (pCamera) {
    pCamera->Initialize();
    if (pTaskMan) pTaskMan->AddChild(this, pCamera.Get());
    if (auto* pMan = dynamic_cast<CameraMan*>(pCamera.Get()))
      if (IXCamera* pSceneCamera = FlowEngine::GameCamera()) pMan->SetCamera(pSceneCamera);
  }
  for (uint32_t i = 0; i < kNumTexts; ++i)
    AddTextItem(i, testarea::kTexts[i].m_pText, testarea::kTexts[i].m_fX, testarea::kTexts[i].m_fY,
                testarea::kTexts[i].m_Colour);
  // AddTextItem left-justifies each text, so the title can be centred only after the loop.
  if (XTextInstance* pTitle = dynamic_cast<XTextInstance*>(m_pTexts[0].Get()))
    pTitle->SetJustification(kTextJustification_Centre);
}

void TestArea::AddTextItem(uint32_t index, const char* pText, float x, float y, const XColor4ub& colour) {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  ZymPtr<IXResourceInstance> pInstance;
  // On failure the slot stays null. SetText passes over such a slot, so the editor keeps working
  // with that text missing.
  if (!pGrm || !pGrm->IsInitialised() ||
      ZYM_FAILED(GRM::CreateInstance("Font", pInstance, testarea::kOwnScene, false)) || !pInstance) {
    g_PlobsVAZ_LogContext.Warning().PrintF("TestArea: no \"Font\" instance for text %u; it is not drawn\n", index);
    return;
  }
  // An instance of another type is still placed, scaled and stored; it only goes without string,
  // justification and colour.
  auto* pTextInstance = dynamic_cast<XTextInstance*>(pInstance.Get());
  if (pTextInstance) {
    pTextInstance->SetJustification(kTextJustification_Left);
    pTextInstance->SetUTF8String(pText, nullptr);
  }
  pInstance->SetPosition(XVector3{x, y, 0.0f}, false);
  pInstance->SetVisibility(true);
  if (pTextInstance) pTextInstance->SetColor(colour);
  pInstance->SetScale(XVector3{testarea::kTextScale, testarea::kTextScale, testarea::kTextScale}, false);
  m_pTexts[index] = pInstance;
}

// Only value texts come through here, so the coloured "R:", "G:" and "B:" labels keep their
// colours while a value switches between red and white.
void TestArea::SetText(uint32_t index, const char* pText, bool bSelected) {
  auto* pText2 = dynamic_cast<XTextInstance*>(m_pTexts[index].Get());
  if (!pText2) return;
  pText2->SetUTF8String(pText, nullptr);
  pText2->SetColor(bSelected ? testarea::kRed : testarea::kWhite);
}

int32_t TestArea::LogicUpdate(uint32_t) {
  // The longest string written is "Separation: 10", 14 characters and a terminator, so 32 bytes
  // are enough.
  char text[32];
  for (uint32_t row = 0; row < 8; ++row) {
    std::snprintf(text, sizeof(text), "%d", int(m_Bytes[row]));
    // The row number is not the text number, because headings and labels lie between the values:
    // row 4, the feedback red, is text 12. The first pass also replaces the initial "Blue" and
    // "Alpha".
    SetText(testarea::kValueText[row], text, m_uRow == row);
  }
  std::snprintf(text, sizeof(text), "Separation: %d", int(m_uSeparation));
  // This row has no label of its own, so the word and the number are rewritten together.
  SetText(testarea::kValueText[kSeparationRow], text, m_uRow == kSeparationRow);
  // Sent at every step, changed or not, so values set through SetByte or SetSeparation take effect
  // without a further call.
  BackdropService::Instance().UpdateBlurEffect(0, GetBlendColour(), GetFeedbackColour(), m_uSeparation);
  return 16;
}

int32_t TestArea::GraphicUpdate(uint32_t) { return 0; }

void TestArea::ProcessInput(uint32_t, uint32_t a, uint32_t b) {
  const uint32_t id = GameInputService::Instance()->GetPlayerId(0);
  m_Pad.GetVirtualInput(b, id, nullptr);
  CamerasService::Instance().ProcessCameraInput(a, b, id);
  ApplyInput(m_Pad.m_uReleased, m_Pad.m_uHeld);
}

void TestArea::ApplyInput(uint32_t released, uint32_t held) {
  // Rows wrap: Down on row 8 goes to 0, Up on row 0 goes to 8. Down wins if both are released in
  // one call. The move comes before the value change, so a button held in the same call already
  // acts on the new row.
  if (released & VPadStatus::kDown)
    m_uRow = m_uRow + 1 >= kNumRows ? 0 : m_uRow + 1;
  else if (released & VPadStatus::kUp)
    m_uRow = m_uRow == 0 ? kNumRows - 1 : m_uRow - 1;

  // With a button held the counter is 3 when a change is made, is reset to 0 and leaves the call
  // as 1; the next two calls raise it to 3 and the one after changes the value again. Up and Down
  // are not held back by it.
  if (c_uRepeat > kRepeatThreshold) {
    const bool bByte = m_uRow < kSeparationRow;
    if (held & VPadStatus::kRight) {
      if (bByte && m_Bytes[m_uRow] != 255) ++m_Bytes[m_uRow];
      if (!bByte && m_uSeparation < kMaxSeparation) ++m_uSeparation;
      c_uRepeat = 0;
    }
    // Tested after Right and not instead of it: with both held 100 goes to 101 and back, but 255
    // cannot rise and ends as 254.
    if (held & VPadStatus::kLeft) {
      if (bByte && m_Bytes[m_uRow] != 0) --m_Bytes[m_uRow];
      if (!bByte && m_uSeparation > 0) --m_uSeparation;
      c_uRepeat = 0;
    }
    // L and R step the red, green and blue of the highlighted colour.
    const uint32_t first = m_uRow < 4 ? 0 : 4;
    if (held & VPadStatus::kL) {
      // Each channel stops at its own limit, so 10, 0, 5 becomes 9, 0, 4 and the difference
      // between channels can shrink. Alpha is left out by the count of 3. On the separation row
      // nothing changes, yet the counter is still reset.
      if (bByte)
        for (uint32_t i = first; i < first + 3; ++i)
          if (m_Bytes[i] != 0) --m_Bytes[i];
      c_uRepeat = 0;
    }
    if (held & VPadStatus::kR) {
      if (bByte)
        for (uint32_t i = first; i < first + 3; ++i)
          if (m_Bytes[i] != 255) ++m_Bytes[i];
      c_uRepeat = 0;
    }
  }
  // Counts calls without a button too, so after a pause a new press acts on its first call.
  ++c_uRepeat;
}

void TestArea::CleanUp() {}

// The byte goes before the base's data, and RestoreFrom has to read in the same order. The
// colours, row and separation are not written, so a restore leaves the editor as it stands.
uint32_t TestArea::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU8(m_nUnused);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t TestArea::RestoreFrom(SnapshotReader& in) {
  uint8_t unused = 0;
  uint32_t n = in.GetU8(unused);
  // The byte is read in any case to keep the reader's position and the returned size right, but
  // stored only when the reader is applying and has not failed.
  if (in.IsApplying() && !in.IsFailed()) m_nUnused = unused;
  return n + BaseEntity::RestoreFrom(in);
}
