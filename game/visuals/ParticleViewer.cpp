/*
 * Runs an on-screen display that is stepped from LogicUpdate. The birth message reads the effect
 * list, creates the text lines and sets up the creature mesh. Each step then stores the time,
 * advances the creature and refreshes the lines of the current mode. In particle mode the emitters
 * are also started and moved, and the statistics are drawn from the definitions and the particle
 * service. Parts that could not be created stay null and are skipped, so the display still runs
 * without them.
 */
#include "visuals/ParticleViewer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "XApp/Message.h"
#include "XBase/XFile.h"
#include "XMath/XColor4ub.h"
#include "XSPx/ParticleService.h"
#include "XSPx/XParticleEmitter.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "visuals/ParticleMan.h"

ZYM_DEFINE_CLASS_FULL(ParticleViewer, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x3B49A7EA,
                      0xA2F4, 0x4FBE, 0xB6C8, 0x22202C93AA25);
ZYM_INTERFACE_MAP(ParticleViewer, ZYM_INTERFACE(IXSerializable));

const XVector3 ParticleViewer::c_ParticlePosition = {250.0f, 200.0f, 0.0f};
const XVector3 ParticleViewer::c_CameraPosition = {250.0f, 200.0f, 300.0f};
const XVector3 ParticleViewer::c_CreaturePosition = {250.0f, 200.0f, 0.0f};
const XVector3 ParticleViewer::c_AnimCameraPosition = {250.0f, 200.0f, 150.0f};

namespace {

// The text file that holds the creature's scale.
constexpr int32_t kPlobTextFile = 2;

}  // namespace

ParticleViewer::ParticleViewer() = default;

ParticleViewer::~ParticleViewer() = default;

// A failed base birth is returned at once and nothing is built. A null message matches neither
// case and goes straight to the base service.
ZRESULT ParticleViewer::HandleMessage(const Message* pMessage) {
  if (pMessage && pMessage->GetType() == kMsgTaskBirth) {
    ZRESULT r = Service::HandleMessage(pMessage);
    if (ZYM_FAILED(r)) return r;
    Initialize();
    return r;
  }
  if (pMessage && pMessage->GetType() == kMsgTaskDeath) {
    for (ZymPtr<XContainer>& p : m_Definitions) p = nullptr;
  }
  return Service::HandleMessage(pMessage);
}

void ParticleViewer::ParseParticleListFile(const char* pName) {
  // Only the count is reset. Older names may stay in the array, but the count bounds which of them
  // are current, and a file that cannot be read leaves it at 0.
  m_nEffectCount = 0;
  std::string path = std::string("common:/Particles/") + (pName ? pName : "");
  XFile file;
  XStreamStats stats = {};
  if (ZYM_FAILED(file.Open(path.c_str(), kXStreamRead)) || ZYM_FAILED(file.Stat(&stats)) ||
      stats.m_nSize > ParticleMan::kMaxTextFile)
    return;
  std::string text(stats.m_nSize, '\0');
  uint32_t done = 0;
  if (stats.m_nSize) file.Read(text.data(), stats.m_nSize, &done);
  // Cuts the buffer to the bytes really read, so a short read leaves no zero padding to be parsed
  // as text.
  text.resize(done <= stats.m_nSize ? done : 0);
  size_t start = 0;
  while (start < text.size()) {
    size_t cr = text.find('\r', start);
    std::string line = text.substr(start, cr == std::string::npos ? std::string::npos : cr - start);
    // Skips the CR and the byte after it. With "a.txt", CR, LF the CR is at 5 and the next line
    // starts at 7. A CR as the last byte puts start past the end, which ends the loop.
    start = cr == std::string::npos ? text.size() : cr + 2;
    if ((!line.empty() && line[0] == '/') || line.find(".txt") == std::string::npos ||
        line.size() > ParticleMan::kMaxFileName)
      continue;
    // The write stays in bounds because the loop returns as soon as the count reaches the array's
    // size.
    m_EffectFiles[m_nEffectCount++] = line.c_str();
    if (m_nEffectCount == kMaxEffectFiles) {
      m_TextFields[kTextFields - 1] = "Too many Particle Effect Files";
      m_bListError = 1;
      return;
    }
  }
}

void ParticleViewer::Initialize() {
  ParseParticleListFile("ParticleList.txt");
  for (uint32_t line = 0; line < kLines; ++line) {
    ZymPtr<IXResourceInstance> pInstance;
    const char* pFont = "Font";
    // The old line is dropped first, so a failed creation leaves null, which SetLine skips. The
    // type is checked before the cast below.
    m_Lines[line] = nullptr;
    if (ZYM_FAILED(GRM::CreateInstance(pFont, pInstance, 255, false)) || !pInstance ||
        pInstance->GetResourceType() != kResourceDescriptorType_Text)
      continue;
    XTextInstance* pText = static_cast<XTextInstance*>(pInstance.Get());
    m_Lines[line] = pText;
    pText->SetJustification(kTextJustification_Left);
    pText->SetAsciiString("");
    pText->SetPosition(XVector3{20.0f, 240.0f - 15.0f * (float)line, 0.0f}, false);
    pText->SetVisibility(true);
    pText->SetColor(XColor4ub{255, 255, 255, 255});
    pText->SetScale(XVector3{10.0f, 10.0f, 10.0f}, false);
  }
  m_pCreature = ZymCreate<BaseMesh>();
  m_pCreature->Initialize();
  m_pCreature->InitialiseMesh("flimzo");
  m_pCreature->CreateMesh(BaseMesh::kOwnScene);
  // The scale stays 1 when there is no parser. The token is tied to this variable before the file
  // is parsed, because the parse is what can fill it.
  float scale = 1.0f;
  if (ParserMan* pParser = ParserMan::c_pTheInstance) {
    pParser->SetTokenFloat("Plob Scale", &scale, 1);
    pParser->ParseFile(kPlobTextFile);
  }
  if (m_pCreature->m_pMesh) {
    m_pCreature->m_pMesh->SetPosition(c_CreaturePosition, false);
    m_pCreature->m_pMesh->SetVisibility(true);
    m_pCreature->SetOverallScale(scale);
    m_nAnimCount = m_pCreature->m_pMesh->GetNumAnims();
  }
  m_nCurrentAnim = 0;
  m_bCameraPending = 1;
}

void ParticleViewer::SetLine(uint32_t line, const char* pText) {
  if (line < kLines && m_Lines[line]) m_Lines[line]->SetAsciiString(pText);
}

int32_t ParticleViewer::LogicUpdate(uint32_t time) {
  m_uCurrentTime = time;
  if (m_pCreature) m_pCreature->LogicUpdate(time);
  Service::LogicUpdate(time);
  // The camera manager's camera is not built yet: the first step only
  // marks the camera as placed.
  m_bCameraPending = 0;
  if (m_nMode == 0)
    UpdateParticleMode();
  else
    UpdateAnimationMode();
  return 16;
}

// The name line is set even when no effect is loaded; the statistics need a loaded one. The buffer
// holds 127 characters and "Effect " takes 7, so a name is cut after 120.
void ParticleViewer::UpdateParticleMode() {
  char text[128];
  std::snprintf(text, sizeof(text), "Effect %s",
                m_nCurrentEffect < m_nEffectCount ? m_EffectFiles[m_nCurrentEffect].c_str() : "");
  SetLine(0, text);
  if (!m_bEffectLoaded) return;
  UpdateCurrentEffect();
  SetLine(1, m_nTrailMode ? "Mode: Trail" : "Mode: Static");
  // Sums the limits of the definitions, not of running emitters, so emitters still waiting for
  // their delay count too. The class test guards the cast.
  uint32_t maxParticles = 0;
  for (uint32_t i = 0; i < m_nDefinitionCount && i < kEmitters; ++i)
    if (m_Definitions[i] && m_Definitions[i]->GetClass()->IsA(&XParticleEmitter::c_class))
      maxParticles += static_cast<XParticleEmitter*>(m_Definitions[i].Get())->GetMaxParticles();
  std::snprintf(text, sizeof(text), "Max Particles %d", (int)maxParticles);
  SetLine(4, text);
  ParticleService* pService = ParticleService::GetInstance();
  const int particles = pService ? pService->GetActiveParticleCount() : 0;
  std::snprintf(text, sizeof(text), "Num Particles %d", particles);
  SetLine(2, text);
  // The peaks for particles and memory only rise here, so they outlast the moment when the current
  // figures fall.
  if ((uint32_t)particles > m_nMaxParticles) m_nMaxParticles = (uint32_t)particles;
  std::snprintf(text, sizeof(text), "Max Used Particles %d", (int)m_nMaxParticles);
  SetLine(3, text);
  const uint32_t memory = pService ? pService->GetParticleBytes() * 2 : 0;
  if (memory > m_nMaxMemory) m_nMaxMemory = memory;
  std::snprintf(text, sizeof(text), "Memory Usage %d Bytes", (int)memory);
  SetLine(5, text);
  std::snprintf(text, sizeof(text), "Max Memory Usage %d Bytes", (int)m_nMaxMemory);
  SetLine(6, text);
}

void ParticleViewer::UpdateAnimationMode() {
  if (m_pCreature && m_pCreature->m_pMesh && m_nCurrentAnim < m_pCreature->m_pMesh->GetNumAnims())
    SetLine(0, m_pCreature->m_pMesh->GetAnimName(m_nCurrentAnim));
}

// Emitters start one by one as their delays pass, and in trail mode those already running follow
// the moving point.
void ParticleViewer::UpdateCurrentEffect() {
  XVector3 p = c_ParticlePosition;
  if (m_nTrailMode) {
    // The angle's step is itself a slow sine, so the point speeds up, slows down and runs back
    // along its path. Doubling the angle for y gives the figure-of-eight: x stays within 100 to
    // 400 and y within 100 to 300. At angle 0 the point is at (400, 200).
    m_fTrailPhase += 0.01f;
    m_fTrailAngle += std::sin(m_fTrailPhase * 0.25f) * 0.014f;
    p.x = std::cos(m_fTrailAngle) * 150.0f + 250.0f;
    p.y = std::sin(2.0f * m_fTrailAngle) * 100.0f + 200.0f;
  }
  // Clamped to 0 because the times are unsigned: at time 1000 with a start of 1200 the difference
  // would wrap to a huge value and start every emitter at once.
  const uint32_t elapsed = m_uCurrentTime > m_uEffectStartTime ? m_uCurrentTime - m_uEffectStartTime : 0;
  ParticleService* pService = ParticleService::GetInstance();
  for (uint32_t i = 0; i < m_nDefinitionCount && i < kEmitters; ++i) {
    // Each emitter gets its own depth, 0.1 apart: emitter 3 lies at z = 0.3.
    const XVector3 at{p.x, p.y, 0.1f * (float)i};
    if (!m_Started[i] && elapsed >= m_EmitterDelays[i]) {
      if (pService && m_Definitions[i])
        m_Emitters[i] = pService->CreateEmitter(m_Definitions[i].Get(), nullptr, nullptr, 255);
      if (m_Emitters[i]) {
        m_Emitters[i]->SetPosition(at);
        m_Emitters[i]->SetActive(true);
      }
      // Set even when no emitter was created, so each one is tried only once and not again on
      // every step.
      m_Started[i] = 1;
    } else if (m_nTrailMode && m_Emitters[i]) {
      m_Emitters[i]->SetPosition(at);
    }
  }
}
