/*
 * Loads the particle effects at task birth and finds them by name hash. Emitter definitions come
 * from the archive or, when that cannot be loaded, from single XML files. Both ways fill the same
 * table and go through BuildEffects, which reads the list file, parses one effect file after
 * another into shared scratch members and turns each into an EffectData record. A record refers to
 * its definitions by table index, so entries must not move once records point at them.
 */
#include "visuals/ParticleMan.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "XApp/Message.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymLoadObject.h"
#include "XSPx/XParticleEmitter.h"
#include "XXml/ZymLoadObjectXml.h"
#include "Xrm/XDataBank.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(ParticleMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0xCFB925FF, 0xA341,
                      0x40F6, 0xB390, 0x5C29EE7762F9);
ZYM_INTERFACE_MAP(ParticleMan, ZYM_INTERFACE(IXSerializable));

ParticleMan* ParticleMan::c_pTheInstance = nullptr;

namespace {

constexpr const char* kParticleFolder = "common:/Particles/";
constexpr const char* kListFile = "ParticleList.txt";
constexpr const char* kDataFile = "ParticleData.zym";

// Calls line(text) for every line: a line ends at a CR, and the byte after
// the CR is skipped with it; the text after the last CR pair, when there is
// any, is the last line.
void ForEachLine(const std::string& text, const std::function<bool(std::string_view)>& line) {
  size_t start = 0;
  while (start < text.size()) {
    size_t cr = text.find('\r', start);
    if (cr == std::string::npos) {
      line(std::string_view(text).substr(start));
      return;
    }
    if (!line(std::string_view(text).substr(start, cr - start))) return;
    // With ab, CR, LF, cd the first line is ab, start moves from 0 to 4 and cd is the last line. A
    // text that ends in its CR puts start past the size, which ends the loop.
    start = cr + 2;
  }
}

bool IsComment(std::string_view line) { return !line.empty() && line[0] == '/'; }

bool Contains(std::string_view line, const char* pWhat) { return line.find(pWhat) != std::string_view::npos; }

// The name without its last four characters (the extension).
std::string_view WithoutExtension(std::string_view name) {
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string_view();
}

// Seconds as written after "Delay = ", to whole milliseconds: read as a
// double, multiplied by 1000 in single precision, negative (and not-a-number)
// values 0, values of 2^32 or more the largest.
uint32_t DelayMilliseconds(const std::string& value) {
  float ms = (float)std::atof(value.c_str()) * 1000.0f;
  // The negated test also catches not-a-number, which fails every comparison. Together with the
  // cap below it keeps the cast within range, where a larger float would be undefined. A text of
  // 1.5 gives 1500, and one without a number gives 0.
  if (!(ms > 0.0f)) return 0;
  if (ms >= 4294967296.0f) return 0xFFFFFFFFu;
  return (uint32_t)ms;
}

}  // namespace

ParticleMan::ParticleMan() { c_pTheInstance = this; }

ParticleMan::~ParticleMan() {
  delete m_pEffects;
  m_pEffects = nullptr;
  ClearDefinitions();
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

uint32_t ParticleMan::HashName(const char* pName, size_t length) {
  uint32_t h = 5381;
  // Multiplies before the XOR, modulo 2^32, on bytes taken as unsigned, so that characters above
  // 127 hash alike whether char is signed or not. The one-letter name a gives 5381 * 33 = 177573,
  // and XOR 97 makes it 177604.
  for (size_t i = 0; i < length; ++i) h = (h * 33u) ^ (uint8_t)pName[i];
  return h;
}

uint32_t ParticleMan::HashName(const char* pName) { return pName ? HashName(pName, std::strlen(pName)) : 5381u; }

EffectData* ParticleMan::GetParticleEffectData(const char* pName) {
  const uint32_t hash = HashName(pName);
  // Only hashes are compared, and BuildEffects puts new records in front, so of two effects with
  // the same name the one listed later is found.
  for (EffectData* p = m_pEffects; p; p = p->m_pNext)
    if (p->m_uNameHash == hash) return p;
  // A name the data does not hold draws nothing; said once per name, so
  // that a wrong name in a course's or a hazard's data is seen.
  if (pName && *pName && m_MissedEffects.FirstMiss(hash))
    g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: the particle effect could not be found : %s\n", pName);
  return nullptr;
}

XContainer* ParticleMan::GetEmitterContainer(uint32_t index) {
  return index < kMaxDefinitions ? m_Definitions[index].Get() : nullptr;
}

const XString& ParticleMan::GetEmitterFileName(uint32_t slot) const {
  // A reference has to refer to something, so a slot out of range gets slot 0's name. The names
  // are those of the effect file parsed last.
  return m_EmitterFiles[slot < EffectData::kMaxEmitters ? slot : 0];
}

uint32_t ParticleMan::GetEmitterDelay(uint32_t slot) const {
  return slot < EffectData::kMaxEmitters ? m_EmitterDelays[slot] : 0;
}

ZRESULT ParticleMan::HandleMessage(const Message* pMessage) {
  if (pMessage && pMessage->GetType() == kMsgTaskBirth) {
    // The base class handles birth first, and the data is loaded only if that succeeds. At death
    // the order is reversed: the effect records are freed before the base class runs.
    if (ZYM_FAILED(Service::HandleMessage(pMessage))) return ZYM_E_FAIL;
    Initialize();
    return ZYM_OK;
  }
  if (pMessage && pMessage->GetType() == kMsgTaskDeath) {
    CleanUp();
    return Service::HandleMessage(pMessage);
  }
  return Service::HandleMessage(pMessage);
}

int32_t ParticleMan::LogicUpdate(uint32_t) { return -1; }

int32_t ParticleMan::GraphicUpdate(uint32_t) { return -1; }

void ParticleMan::Initialize() {
  std::string path = std::string(kParticleFolder) + kDataFile;
  IXSerializable* pRoot = nullptr;
  if (ZYM_FAILED(ZymLoadObject(path.c_str(), &pRoot)) || !pRoot) {
    // No archive: the definitions come from the XML files, silently.
    if (pRoot) pRoot->Release();
    GetParticleDataFromXmls();
    return;
  }
  GetParticleDataFromContainer(pRoot);
  pRoot->Release();
}

void ParticleMan::CleanUp() {
  // Frees the effect records alone; the definitions stay until the next load or the destructor.
  delete m_pEffects;
  m_pEffects = nullptr;
}

void ParticleMan::ClearDefinitions() {
  for (uint32_t i = 0; i < kMaxDefinitions; ++i) {
    m_Definitions[i] = nullptr;
    m_DefinitionKeys[i] = 0;
  }
  m_nDefinitionCount = 0;
}

bool ParticleMan::ReadParticleFile(const char* pName, std::string& out) {
  out.clear();
  std::string path = std::string(kParticleFolder) + (pName ? pName : "");
  XFile file;
  XStreamStats stats = {};
  if (ZYM_FAILED(file.Open(path.c_str(), kXStreamRead)) || ZYM_FAILED(file.Stat(&stats))) {
    g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: cannot read %s\n", path.c_str());
    return false;
  }
  if (stats.m_nSize > kMaxTextFile) {
    g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: %s is larger than %u bytes\n", path.c_str(), kMaxTextFile);
    return false;
  }
  out.resize(stats.m_nSize);
  uint32_t done = 0;
  ZRESULT r = stats.m_nSize ? file.Read(out.data(), stats.m_nSize, &done) : ZYM_OK;
  // Reaching the end of the stream is no failure here, as the text is cut to the bytes really
  // read. An empty file skips the read and succeeds with an empty text.
  if ((ZYM_FAILED(r) && r != ZYM_E_ENDOFSTREAM) || done > stats.m_nSize) {
    g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: cannot read %s\n", path.c_str());
    out.clear();
    return false;
  }
  out.resize(done);
  return true;
}

bool ParticleMan::ParseParticleListFile(const char* pName) {
  // Reset before the read, so that an unreadable list file leaves no effects; BuildEffects relies
  // on this, as it ignores the return value.
  m_nEffectCount = 0;
  std::string text;
  if (!ReadParticleFile(pName, text)) return false;
  ForEachLine(text, [&](std::string_view line) {
    if (IsComment(line) || !Contains(line, ".txt")) return true;
    if (line.size() > kMaxFileName) {
      g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: effect file name of %u bytes refused\n",
                                           (unsigned)line.size());
      return true;
    }
    // The whole line becomes the file name. Returning false once kMaxEffects names are stored
    // stops the walk before the index can pass that limit.
    m_EffectFiles[m_nEffectCount++].Set(line.data(), (uint32_t)line.size());
    return m_nEffectCount < kMaxEffects;
  });
  return true;
}

bool ParticleMan::ParseParticleEffectFile(const char* pName) {
  // Emptied for every file, since the slots are reused from effect to effect and unused ones would
  // otherwise carry over the previous effect's emitters.
  for (uint32_t i = 0; i < EffectData::kMaxEmitters; ++i) {
    m_EmitterFiles[i] = "";
    m_EmitterDelays[i] = 0;
  }
  m_nEmitterCount = 0;
  std::string text;
  if (!ReadParticleFile(pName, text)) return false;
  ForEachLine(text, [&](std::string_view line) {
    if (IsComment(line)) return true;
    if (m_nEmitterCount >= EffectData::kMaxEmitters) return false;
    if (Contains(line, "File = ")) {
      // The match guarantees at least seven characters, so substr cannot throw. The name goes into
      // the current slot, and a second name before the slot's delay overwrites the first.
      std::string_view name = line.substr(7);
      if (name.size() > kMaxFileName) {
        g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: %s: emitter file name of %u bytes refused\n", pName,
                                             (unsigned)name.size());
        m_EmitterFiles[m_nEmitterCount] = "";
      } else {
        m_EmitterFiles[m_nEmitterCount].Set(name.data(), (uint32_t)name.size());
      }
    } else if (Contains(line, "Name = ")) {
      // Names are not used.
    } else if (Contains(line, "Delay = ")) {
      m_EmitterDelays[m_nEmitterCount] = DelayMilliseconds(std::string(line.substr(8)));
      // Within the walk only a delay closes a slot. The lines File = a.xml, Delay = 0.5, File =
      // b.xml put a.xml with 500 ms in slot 0 and b.xml with 0 ms in slot 1, the latter counted by
      // the check after the walk.
      ++m_nEmitterCount;
    }
    return true;
  });
  // A last "File = " line without its delay still counts, with delay 0.
  if (m_nEmitterCount < EffectData::kMaxEmitters && !m_EmitterFiles[m_nEmitterCount].IsEmpty()) ++m_nEmitterCount;
  return true;
}

XContainer* ParticleMan::LoadParticleXML(const char* pName) {
  std::string path = std::string(kParticleFolder) + (pName ? pName : "");
  IXSerializable* pRoot = nullptr;
  ZRESULT r = ZymLoadObjectXml(path.c_str(), &pRoot);
  XContainer* pClone = nullptr;
  if (ZYM_SUCCEEDED(r) && pRoot && pRoot->GetClass()->IsA(&XParticleEmitter::c_class)) {
    pClone = static_cast<XContainer*>(pRoot)->CreateClone();
    // The caller gets a reference of its own, which BuildEffects releases once the table holds the
    // clone.
    if (pClone) pClone->AddRef();
  }
  if (pRoot) pRoot->Release();
  if (!pClone) g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: no emitter definition in %s\n", path.c_str());
  return pClone;
}

uint8_t ParticleMan::FindDefinition(uint32_t key) const {
  for (uint32_t i = 0; i < m_nDefinitionCount; ++i)
    if (m_DefinitionKeys[i] == key) return (uint8_t)i;
  return EffectData::kNoEmitter;
}

void ParticleMan::GetParticleDataFromContainer(IXSerializable* pRoot) {
  ClearDefinitions();
  if (!pRoot || !pRoot->GetClass()->IsA(&XDataBank::c_class)) {
    g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: %s holds no data bank\n", kDataFile);
  } else {
    ZymMF<XContainerResourceDetails*>& entries = static_cast<XDataBank*>(pRoot)->GetContainerResources();
    uint32_t count = entries.GetCount();
    if (count > kMaxDefinitions) {
      g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: %u emitter definitions, only %u kept\n", count,
                                           kMaxDefinitions);
      count = kMaxDefinitions;
    }
    // Entry i is definition i; an entry without an emitter definition keeps
    // its place empty.
    for (uint32_t i = 0; i < count; ++i) {
      XContainerResourceDetails* pEntry = entries[i];
      XContainer* pValue = pEntry ? pEntry->GetValue() : nullptr;
      if (pValue && pValue->GetClass()->IsA(&XParticleEmitter::c_class)) {
        m_Definitions[i] = pValue;
        const XString& name = static_cast<XParticleEmitter*>(pValue)->GetName();
        m_DefinitionKeys[i] = HashName(name.c_str(), name.GetLength());
      }
    }
    m_nDefinitionCount = (uint8_t)count;
  }
  // Runs even without a data bank: the effects are then still found by name, with every slot at
  // kNoEmitter.
  BuildEffects(true);
}

void ParticleMan::GetParticleDataFromXmls() {
  ClearDefinitions();
  BuildEffects(false);
}

void ParticleMan::BuildEffects(bool bFromArchive) {
  ParseParticleListFile(kListFile);
  for (uint32_t e = 0; e < m_nEffectCount; ++e) {
    const XString& file = m_EffectFiles[e];
    if (!ParseParticleEffectFile(file.c_str())) continue;
    EffectData* pRecord = new EffectData();
    std::string_view effectName = WithoutExtension(std::string_view(file.c_str(), file.GetLength()));
    pRecord->m_Name.Set(effectName.data(), (uint32_t)effectName.size());
    pRecord->m_uNameHash = HashName(effectName.data(), effectName.size());
    for (uint32_t slot = 0; slot < EffectData::kMaxEmitters; ++slot) {
      const XString& emitter = m_EmitterFiles[slot];
      if (emitter.IsEmpty()) continue;
      std::string_view name(emitter.c_str(), emitter.GetLength());
      if (bFromArchive) {
        // Archive definitions are keyed by emitter name, so the extension has to go: spark.xml
        // looks for spark. XML definitions are keyed by the full file name. The two kinds of key
        // never mix, as the table is cleared before each load.
        std::string_view key = WithoutExtension(name);
        pRecord->m_EmitterIndices[slot] = FindDefinition(HashName(key.data(), key.size()));
      } else {
        const uint32_t key = HashName(name.data(), name.size());
        uint8_t index = FindDefinition(key);
        // Effects that name the same file share one definition. A file that fails to load is not
        // remembered, so this slot stays at kNoEmitter and the next slot naming the file tries
        // again.
        if (index == EffectData::kNoEmitter) {
          if (m_nDefinitionCount >= kMaxDefinitions) {
            g_PlobsVAZ_LogContext.Error().PrintF("ParticleMan: more than %u emitter definitions: %s refused\n",
                                                 kMaxDefinitions, emitter.c_str());
          } else if (XContainer* pDefinition = LoadParticleXML(emitter.c_str())) {
            index = m_nDefinitionCount++;
            m_Definitions[index] = pDefinition;
            pDefinition->Release();
            m_DefinitionKeys[index] = key;
          }
        }
        pRecord->m_EmitterIndices[slot] = index;
      }
      pRecord->m_StartDelays[slot] = m_EmitterDelays[slot];
    }
    pRecord->m_pNext = m_pEffects;
    m_pEffects = pRecord;
  }
}
