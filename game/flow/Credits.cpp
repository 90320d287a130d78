/*
 * Runs the credits screen: a fixed set of text lines scrolls upwards while pictures appear one
 * after another and grow. Initialize loads the bundle, the text and the music and fills each line;
 * LogicUpdate then moves the lines and changes the pictures, and CleanUp undoes the setup. All
 * lines draw from one text through the shared cursor m_uCursor, so the order of SetNextLine calls
 * decides which line shows what.
 */
#include "flow/Credits.h"

#include <algorithm>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XMath/XColor4f.h"
#include "XRender/IXRenderManager.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "flow/FlowEngine.h"
#include "flow/GameFlow.h"
#include "frontend/api/IFrontEnd.h"
#include "shell/api/IApplication.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"

ZYM_DEFINE_CLASS_FULL(Credits, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD2574C8E, 0x61AF,
                      0x4B33, 0x8C07, 0xE9B0F4A6253D);
ZYM_INTERFACE_MAP(Credits, ZYM_INTERFACE(IXSerializable));

namespace CreditsDefs {
const char* const kImageResourceId[kNumImages + 1] = {
    "intro01",     "intro02",     "intro03",     "intro04",
    "intro05",     "intro06",     "intro07",     "intro08",
    "intro09",     "intro10",     "intro11",     "intro12",
    "intro13",     "intro14",     "gallintro01", "gallintro02",
    "gallintro03", "gallintro04", "gallintro05", "gallintro06",
    "gallintro07", "gallintro08", "gallintro09", "gallintro10",
    "gallintro11", "gallintro12", "gallintro13", "credits01",
    "credits02",   "credits03",   "credits04",   "credits05",
    "credits06",   "credits07",   "credits08",   "credits09",
    "credits10",   "credits11",   "credits12",   "credits13",
    "credits14",   "credits15",   "credits16",   "credits17",
    "credits18",   "credits19",   "credits20",   "credits21",
    "credits22",   "credits23",   "credits24",   "",
};
}  // namespace CreditsDefs

Credits* Credits::c_pTheInstance = nullptr;

Credits::Credits() {
  c_pTheInstance = this;
  m_Pad.Clear();
  for (Line& line : m_Lines) {
    line.m_Position = XVector3{0.0f, 0.0f, 0.0f};
    line.m_szText[0] = 0;
  }
}

Credits::~Credits() {
  // Clears the pointer only if it still refers to this object, so destroying an older instance
  // does not hide a newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// Takes the next piece of the text and advances the shared cursor. With AB\nCD, where the
// separator is a literal backslash and n, the first call copies AB and moves the cursor from 0 to
// 4; the second copies CD, reaches the length 6 and wraps to 0.
void Credits::SetNextLine(Line& line) {
  // The line runs to the next two-character separator or to the end.
  uint32_t length = (uint32_t)m_Text.size();
  uint32_t start = std::min(m_uCursor, length);
  size_t sep = m_Text.find("\\n", start);
  uint32_t end = sep == std::string::npos ? length : (uint32_t)sep;
  // Longer lines are cut to 80 characters.
  uint32_t n = std::min(end - start, kMaxLineChars);
  // The copy is not terminated by itself, so m_szText needs room for kMaxLineChars + 1 bytes. What
  // a long line loses here is not shown later, since the cursor moves past the whole piece.
  std::memcpy(line.m_szText, m_Text.data() + start, n);
  line.m_szText[n] = 0;
  m_uCursor = sep == std::string::npos ? length : end + 2;
  // Wrapping makes the credits repeat without end. An empty text keeps the cursor at 0 and yields
  // empty lines.
  if (m_uCursor >= length) m_uCursor = 0;
  if (XTextInstance* pText = dynamic_cast<XTextInstance*>(line.m_pText.Get())) {
    pText->SetUTF8String(line.m_szText, nullptr);
    pText->SetColor(CreditsDefs::kText_colour);
  }
}

void Credits::PlaceLine(Line& line) {
  if (line.m_pText) line.m_pText->SetPosition(line.m_Position, false);
}

void Credits::Initialize() {
  if (IXRenderManager* pRender = ZymGetRenderManager()) {
    const XColor4f black{0.0f, 0.0f, 0.0f, 1.0f};
    pRender->SetClearColorBuffer(true, &black);
  }
  FlowEngine::LoadBundle(CreditsDefs::kCreditsBundle);
  // Without a front end to translate it there is no text: the lines stay
  // empty.
  IFrontEnd* pFrontEnd = g_FrontEnd.Find();
  XString text = pFrontEnd ? pFrontEnd->GetText("FEText.FullCredits") : XString();
  // A null c_str is replaced because std::string cannot be assigned from a null pointer.
  m_Text.assign(text.c_str() ? text.c_str() : "", text.GetLength());
  m_uCursor = 0;
  for (uint32_t i = 0; i < kNumLines; ++i) {
    Line& line = m_Lines[i];
    line.m_pText = FlowEngine::CreateInstance("Font", kTextScene);
    line.m_Position = XVector3{30.0f, kTopY - kLineSpacing * (float)i, 0.0f};
    if (line.m_pText) {
      line.m_pText->SetVisibility(true);
      if (XTextInstance* pText = dynamic_cast<XTextInstance*>(line.m_pText.Get()))
        pText->SetJustification(kTextJustification_Left);
      line.m_pText->SetScale(XVector3{15.0f, 15.0f, 15.0f}, false);
      PlaceLine(line);
    }
    SetNextLine(line);
  }
  m_uImageIndex = 0;
  // Makes the first picture due at the first update with a time above 0.
  m_uNextImageTime = 0;
  m_fImageScale = 0.0f;
  if (SoundService* pSound = SoundService::Running()) {
    pSound->LoadMusic(SoundMan::kMusic_Credits);
    pSound->PlayMusic();
  }
}

// Lines are reused instead of created: one that rises past kTopY returns to kBottomY with the next
// piece of text. The movement is one unit per call, whatever time has passed, so the scroll speed
// follows the update rate.
int32_t Credits::LogicUpdate(uint32_t time) {
  for (Line& line : m_Lines) {
    line.m_Position.y += 1.0f;
    if (line.m_Position.y > kTopY) {
      line.m_Position.y = kBottomY;
      SetNextLine(line);
    }
    PlaceLine(line);
  }
  if (m_uNextImageTime < time) {
    DisplayNextImage();
    m_uNextImageTime = time + kImageInterval;
  }
  // Runs after the picture change, so a new picture gets its first growth step in the same update.
  // The scale stops at kImageFullScale.
  m_fImageScale = std::min(m_fImageScale + kImageGrowth, kImageFullScale);
  if (m_pPicture) m_pPicture->SetScale(XVector3{m_fImageScale, m_fImageScale, 0.0f}, false);
  return 16;
}

void Credits::DisplayNextImage() {
  // The index is advanced after use and may equal kNumImages on entry; it goes back to 0 here
  // before the name is read for the new picture.
  if (m_uImageIndex >= CreditsDefs::kNumImages || !CreditsDefs::kImageResourceId[m_uImageIndex][0]) m_uImageIndex = 0;
  // A picture that cannot be made leaves the previous one in place.
  if (ZymPtr<IXResourceInstance> picture =
          FlowEngine::CreateInstance(CreditsDefs::kImageResourceId[m_uImageIndex], kImageScene))
    m_pPicture = picture;
  float r1 = XApp::SSRGraphicalRandFloat();
  float r2 = XApp::SSRGraphicalRandFloat();
  if (m_pPicture) {
    // Random values of 0.5 and 0.5 place the picture at 325, 135.
    m_pPicture->SetPosition(XVector3{250.0f + 150.0f * r1, 60.0f + 150.0f * r2, 0.0f}, false);
    m_pPicture->SetScale(XVector3{0.0f, 0.0f, 0.0f}, false);
    m_pPicture->SetVisibility(true);
  }
  // Restarts the growth that LogicUpdate applies, also when the previous picture was kept and only
  // moved.
  m_fImageScale = 0.0f;
  ++m_uImageIndex;
}

void Credits::ProcessInput(uint32_t, uint32_t mode, uint32_t) {
  m_Pad.GetPhysicalInput(mode, kPhysicalPlayerID, nullptr);
  // Holding any one of the leave buttons is enough, and the request is made again on each call
  // while it is held.
  if ((m_Pad.m_uHeld & kLeaveButtons) && GameFlow::c_pTheInstance)
    GameFlow::c_pTheInstance->ChangeStateRequest((GameFlow::StateRequest)kRequestFrontEnd);
}

void Credits::CleanUp() {
  // The picture is let go before its bundle is unloaded below.
  m_pPicture = nullptr;
  m_Text.clear();
  // Clearing alone may keep the buffer, so this asks for the memory back.
  m_Text.shrink_to_fit();
  m_uCursor = 0;
  FlowEngine::UnloadBundle(CreditsDefs::kCreditsBundle);
  // Ends the black background set in Initialize, which would otherwise stay in force after the
  // credits.
  g_App->ResetClearColour();
}
