// The particle data's text files as the particle manager reads them: the
// input, cut at its first three NUL bytes, is written as the effect list
// "common:/Particles/ParticleList.txt" and the effect files "A.txt",
// "B.txt" and "C.txt" (beside one valid emitter archive "E.xml"), and the
// manager builds its effects from them with the definitions from the XML
// archives the effect files name. Whatever the files hold, at most 80
// effects of 10 slots are made, every slot's index is empty or names a
// definition the manager holds, and every effect is found by its name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymPtr.h"
#include "XSPx/XBasicEmitter.h"
#include "XXml/XXmlObjectOut.h"
#include "shell/PlobsVAZMain.h"
#include "visuals/ParticleMan.h"

namespace ParticleFilesFuzz {

namespace {

Fuzz::SeedList MakeSeeds() {
  const std::string list = "// effects\r\nA.txt\r\nB.txt\r\nC.txt";
  const std::string a = "File = E.xml\r\nName = Flash\r\nDelay = 0\r\nFile = E.xml\r\nDelay = 0.25\r\n";
  const std::string b = "/ comment\r\nFile = E.xml\r\nDelay = -1\r\nFile = Missing.xml\r\nDelay = 1e30";
  const std::string c = "File = E.xml";
  return {{"three-effects.txt", list + '\0' + a + '\0' + b + '\0' + c}};
}

// The emitter definition as an XML archive.
std::string EmitterXml() {
  ZymPtr<XBasicEmitter> pEmitter = Fuzz::Make<XBasicEmitter>();
  pEmitter->SetName(XString("E"));
  pEmitter->SetGraphicalResource(XString("Spark"));
  pEmitter->SetMaxParticles(4);
  pEmitter->SetInitialEnergy(1.0f);
  pEmitter->SetInitialSize(1.0f);
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  {
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XXmlObjectOut));
    if (!pWriter || pWriter->AttachStream(pMemory) < 0 || pWriter->WriteObject(pEmitter.Get(), "Root") < 0)
      std::abort();
  }
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

}  // namespace

int Initialize(int*, char***) {
  ZymStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed, "ZYM_PARTICLE_SEEDS", &MakeSeeds);
  Fuzz::MapCommonToScratch();
  Fuzz::WriteScratchFile("Particles/E.xml", EmitterXml());
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x40000) return 0;
  const std::vector<std::string> parts = Fuzz::SplitAtNul(std::string(reinterpret_cast<const char*>(pData), size), 4);
  Fuzz::WriteScratchFile("Particles/ParticleList.txt", parts[0]);
  Fuzz::WriteScratchFile("Particles/A.txt", parts[1]);
  Fuzz::WriteScratchFile("Particles/B.txt", parts[2]);
  Fuzz::WriteScratchFile("Particles/C.txt", parts[3]);

  ZymPtr<ParticleMan> pMan(ZymCreate<ParticleMan>());
  pMan->GetParticleDataFromXmls();
  if (pMan->GetEffectCount() > ParticleMan::kMaxEffects) std::abort();
  // Taken: the files gave at least one effect.
  Fuzz::CountTaken(pMan->GetEffectCount() > 0);
  uint32_t records = 0;
  for (EffectData* p = pMan->GetFirstEffect(); p; p = p->m_pNext) {
    if (++records > pMan->GetEffectCount()) std::abort();
    for (uint32_t slot = 0; slot < EffectData::kMaxEmitters; ++slot) {
      const uint8_t index = p->m_EmitterIndices[slot];
      if (index != EffectData::kNoEmitter && (index >= pMan->GetDefinitionCount() || !pMan->GetEmitterContainer(index)))
        std::abort();
    }
    if (!pMan->GetParticleEffectData(p->m_Name.c_str())) std::abort();
  }
  return 0;
}

}  // namespace ParticleFilesFuzz

ZYM_FUZZ_TARGET(ParticleFiles, ParticleFilesFuzz::TestOneInput, ParticleFilesFuzz::Initialize);
