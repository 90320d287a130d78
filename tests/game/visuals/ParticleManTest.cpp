// The particle effect data read from files under a mapped "common:" folder:
// the list's and effect files' line rules, the delays, the emitter
// definitions from the XML archives (shared by file name, at most 255) and
// from the binary data bank (keyed by their names), the name hash, and the
// unreadable files that give no effect.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "VisualsTestSupport.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XSPx/XBasicEmitter.h"
#include "Xrm/XDataBank.h"
#include "tasks/ClassFactory.h"
#include "visuals/ParticleMan.h"

namespace {

// Definitions differ only in the name given here, so a test can tell by that name which archive or
// bank entry a kept definition came from.
ZymPtr<XBasicEmitter> Definition(const char* pName) {
  ZymPtr<XBasicEmitter> p(ZymCreate<XBasicEmitter>());
  p->SetName(XString(pName));
  p->SetGraphicalResource(XString("Spark"));
  p->SetRate(50.0f);
  p->SetMaxParticles(8);
  p->SetLifeSpan(0.05f);
  p->SetInitialEnergy(0.1f);
  p->SetInitialSize(1.0f);
  p->SetInitialAlpha(1.0f);
  p->SetFinalSpeedFactor(1.0f);
  return p;
}

// The manager is made but not initialised by the set-up, so each test first writes its files and
// then parses or builds. The tests of single files call the parse methods directly and the others
// run the whole build.
class ParticleManTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    m_dir = vistest::MapCommonFolder() + "/Particles/";
    m_pMan = ZymCreate<ParticleMan>();
    ASSERT_EQ(ParticleMan::c_pTheInstance, m_pMan.Get());
  }
  void TearDown() override {
    // The manager is let go while the engine fixture is still up, so the base tear-down must stay
    // last.
    m_pMan = nullptr;
    vistest::VisualsFixture::TearDown();
  }
  void Write(const std::string& name, const std::string& text) { vistest::WriteFile(m_dir + name, text); }
  // An emitter's XML archive.
  void WriteEmitter(const std::string& file, const char* pName) {
    // The temporary pointer from Definition lives until the end of this statement, which keeps the
    // emitter alive while it is archived.
    Write(file, vistest::XmlArchive(Definition(pName).Get()));
  }
  std::vector<std::string> EffectFiles() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < m_pMan->GetEffectCount(); ++i) out.push_back(m_pMan->GetEffectFileName(i).c_str());
    return out;
  }
  // Runs the full build from the files written so far and returns what was logged, since
  // unreadable files show up only as log lines and missing entries.
  std::string Build() {
    return vistest::Logged([&] { m_pMan->Initialize(); });
  }

  std::string m_dir;
  ZymPtr<ParticleMan> m_pMan;
};

TEST_F(ParticleManTest, NameHash) {
  // The hash starts at 5381 and for each byte multiplies by 33, then XORs the byte in. For "abc":
  // 5381 * 33 ^ 97 = 177604, then 177604 * 33 ^ 98 = 5860902, then 5860902 * 33 ^ 99 = 193409669.
  // The empty name therefore gives the start value itself.
  EXPECT_EQ(193409669u, ParticleMan::HashName("abc"));
  EXPECT_EQ(5381u, ParticleMan::HashName(""));
  // h = 5381 * 33 ^ 0xFF: bytes are unsigned.
  EXPECT_EQ((5381u * 33u) ^ 0xFFu, ParticleMan::HashName("\xff"));
}

TEST_F(ParticleManTest, ListLinesEndAtCarriageReturns) {
  struct Case {
    const char* pWhat;
    std::string text;
    std::vector<std::string> files;
  };
  std::string eighty;
  // 85 names are written so that the last five, E80 to E84, fall past the limit.
  for (int i = 0; i < 85; ++i) eighty += "E" + std::to_string(i) + ".txt\r\n";
  // In the first case "/Smoke.txt" is a comment and "notes" holds no ".txt", so both are dropped,
  // while "Big.txt.old" is kept because ".txt" need not end the name. "Last.txt" counts although
  // no CR follows it.
  const Case cases[] = {
      {"names, comments and other lines",
       "Fire.txt\r\n/Smoke.txt\r\nnotes\r\nBig.txt.old\r\n\r\nLast.txt",
       {"Fire.txt", "Big.txt.old", "Last.txt"}},
      {"a file that ends with CR LF", "A.txt\r\nB.txt\r\n", {"A.txt", "B.txt"}},
      {"LF alone ends no line", "A.txt\nB.txt\n", {"A.txt\nB.txt\n"}},
      {"the byte after a CR is skipped whatever it is", "A.txt\rXB.txt", {"A.txt", "B.txt"}},
      {"at most 80 names", eighty, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    Write("ParticleList.txt", c.text);
    ASSERT_TRUE(m_pMan->ParseParticleListFile("ParticleList.txt"));
    // An empty expected list marks the case of the 80-name limit, for which the count and the last
    // kept name stand in for a full comparison.
    if (c.files.empty()) {
      ASSERT_EQ(80u, m_pMan->GetEffectCount());
      EXPECT_STREQ("E79.txt", m_pMan->GetEffectFileName(79).c_str());
    } else {
      EXPECT_EQ(c.files, EffectFiles());
    }
  }
  std::string log = vistest::Logged([&] { EXPECT_FALSE(m_pMan->ParseParticleListFile("Missing.txt")); });
  // The case before left 80 names, so a count of 0 shows that a failed read also drops the earlier
  // list.
  EXPECT_EQ(0u, m_pMan->GetEffectCount());
  EXPECT_NE(std::string::npos, log.find("ParticleMan: cannot read common:/Particles/Missing.txt")) << log;
}

TEST_F(ParticleManTest, EffectFileSlotsAndDelays) {
  std::string text = "// eleven blocks\r\n";
  const char* delays[] = {"0", "0.0165", "-2", "0.25", "5000000", "1e30", "nan", "1.0009", "3", "4", "5"};
  for (int i = 0; i < 11; ++i)
    text += "File = F" + std::to_string(i) + ".xml\r\nName = n\r\nDelay = " + delays[i] + "\r\n";
  Write("Eleven.txt", text);
  ASSERT_TRUE(m_pMan->ParseParticleEffectFile("Eleven.txt"));
  EXPECT_EQ(10u, m_pMan->GetEmitterCount());
  // Seconds become whole milliseconds, cut and not rounded: 0.0165 s is 16.5 ms and gives 16,
  // 1.0009 s gives 1000. Negative values and NaN give 0. 5000000 s would be 5e9 ms, more than 32
  // bits hold, so it stops at 4294967295, as does 1e30. The eleventh block, with delay 5, finds no
  // slot.
  const uint32_t expected[10] = {0, 16, 0, 250, 4294967295u, 4294967295u, 0, 1000, 3000, 4000};
  for (uint32_t i = 0; i < 10; ++i) {
    EXPECT_EQ("F" + std::to_string(i) + ".xml", m_pMan->GetEmitterFileName(i).c_str()) << i;
    EXPECT_EQ(expected[i], m_pMan->GetEmitterDelay(i)) << i;
  }

  // A "File = " line without its delay is overwritten by the next; at the
  // end it counts with delay 0. "File = " must begin the line.
  Write("Tail.txt", "File = A.xml\r\nFile = B.xml\r\nDelay = 1\r\nxFile = C.xml\r\nDelay = 2\r\nFile = D.xml");
  ASSERT_TRUE(m_pMan->ParseParticleEffectFile("Tail.txt"));
  EXPECT_EQ(3u, m_pMan->GetEmitterCount());
  EXPECT_STREQ("B.xml", m_pMan->GetEmitterFileName(0).c_str());
  // The name is what follows the first seven characters.
  EXPECT_STREQ(" C.xml", m_pMan->GetEmitterFileName(1).c_str());
  EXPECT_EQ(2000u, m_pMan->GetEmitterDelay(1));
  EXPECT_STREQ("D.xml", m_pMan->GetEmitterFileName(2).c_str());
  EXPECT_EQ(0u, m_pMan->GetEmitterDelay(2));
}

TEST_F(ParticleManTest, XmlDefinitionsAreSharedByFileName) {
  Write("ParticleList.txt", "Burst.txt\r\n/Hidden.txt\r\nPuff.txt\r\nGone.txt\r\n");
  // Flash gets definition 0 and Smoke definition 1 in the order in which they are first asked for.
  // Puff names Smoke again and adds no third one, and None.xml is never written.
  Write("Burst.txt", "File = Flash.xml\r\nDelay = 0\r\nFile = Smoke.xml\r\nDelay = 0.25\r\nFile = None.xml\r\n");
  Write("Puff.txt", "File = Smoke.xml\r\nDelay = 0.5\r\n");
  WriteEmitter("Flash.xml", "Flash");
  WriteEmitter("Smoke.xml", "Smoke");
  std::string log = Build();
  EXPECT_NE(std::string::npos, log.find("cannot read common:/Particles/Gone.txt")) << log;
  EXPECT_NE(std::string::npos, log.find("no emitter definition in common:/Particles/None.xml")) << log;
  EXPECT_EQ(2u, m_pMan->GetDefinitionCount());

  // Records in reverse list order; an unreadable effect file gives none.
  ASSERT_NE(nullptr, m_pMan->GetFirstEffect());
  // Gone.txt comes last in the list but cannot be read, so Puff is the newest record and heads the
  // chain.
  EXPECT_STREQ("Puff", m_pMan->GetFirstEffect()->m_Name.c_str());
  EffectData* pBurst = m_pMan->GetParticleEffectData("Burst");
  ASSERT_NE(nullptr, pBurst);
  EXPECT_EQ(ParticleMan::HashName("Burst"), pBurst->m_uNameHash);
  // A name the data does not hold gives none and is said once; the empty
  // name asks for nothing.
  const std::string missed = vistest::Logged([&] {
    // Gone has a list line but no file and Hidden stands on a comment line, so neither became a
    // record. Asking for Gone twice must still log it once, which makes two lines in all.
    EXPECT_EQ(nullptr, m_pMan->GetParticleEffectData("Gone"));
    EXPECT_EQ(nullptr, m_pMan->GetParticleEffectData("Hidden"));
    EXPECT_EQ(nullptr, m_pMan->GetParticleEffectData("Gone"));
    EXPECT_EQ(nullptr, m_pMan->GetParticleEffectData(""));
    EXPECT_EQ(nullptr, m_pMan->GetParticleEffectData(nullptr));
  });
  size_t lines = 0;
  for (size_t at = missed.find("could not be found"); at != std::string::npos;
       at = missed.find("could not be found", at + 1))
    ++lines;
  EXPECT_EQ(2u, lines) << missed;
  EXPECT_NE(std::string::npos, missed.find("ParticleMan: the particle effect could not be found : Gone\n")) << missed;
  EXPECT_NE(std::string::npos, missed.find("ParticleMan: the particle effect could not be found : Hidden\n")) << missed;
  EXPECT_EQ(0, pBurst->m_EmitterIndices[0]);
  EXPECT_EQ(1, pBurst->m_EmitterIndices[1]);
  // A slot whose definition could not be read and a slot the effect file never filled hold the
  // same mark.
  EXPECT_EQ(EffectData::kNoEmitter, pBurst->m_EmitterIndices[2]);
  EXPECT_EQ(EffectData::kNoEmitter, pBurst->m_EmitterIndices[3]);
  EXPECT_EQ(250u, pBurst->m_StartDelays[1]);
  EffectData* pPuff = m_pMan->GetParticleEffectData("Puff");
  ASSERT_NE(nullptr, pPuff);
  // Puff points at the definition Burst brought in, but the delay is its own: 500 ms here against
  // 250 ms in Burst. Delays belong to the effect, not to the shared definition.
  EXPECT_EQ(1, pPuff->m_EmitterIndices[0]);
  EXPECT_EQ(500u, pPuff->m_StartDelays[0]);
  // The manager keeps clones of the archives' roots.
  XContainer* pSmoke = m_pMan->GetEmitterContainer(1);
  ASSERT_NE(nullptr, pSmoke);
  // The class is checked before the static cast below, which checks nothing itself.
  ASSERT_TRUE(pSmoke->GetClass()->IsA(&XParticleEmitter::c_class));
  EXPECT_STREQ("Smoke", static_cast<XParticleEmitter*>(pSmoke)->GetName().c_str());
  EXPECT_EQ(nullptr, m_pMan->GetEmitterContainer(2));
  EXPECT_EQ(nullptr, m_pMan->GetEmitterContainer(255));

  // The death message frees the effects; the definitions stay.
  TaskDeathMessage death;
  // pBurst and pPuff point into the freed effects and must not be used after this message.
  EXPECT_EQ(ZYM_OK, m_pMan->HandleMessage(&death));
  EXPECT_EQ(nullptr, m_pMan->GetFirstEffect());
  EXPECT_NE(nullptr, m_pMan->GetEmitterContainer(1));
}

TEST_F(ParticleManTest, The256thDistinctDefinitionIsRefused) {
  std::string list;
  // An effect has ten emitter slots, so 256 files need 26 effects. The last, E25, gets only D250
  // to D255.
  for (int e = 0; e < 26; ++e) {
    std::string effect;
    for (int k = 0; k < 10; ++k) {
      const int n = e * 10 + k;
      if (n > 255) break;
      effect += "File = D" + std::to_string(n) + ".xml\r\nDelay = 0\r\n";
      // All these emitters carry the name "D", so it is their file names that make them distinct.
      WriteEmitter("D" + std::to_string(n) + ".xml", "D");
    }
    Write("E" + std::to_string(e) + ".txt", effect);
    list += "E" + std::to_string(e) + ".txt\r\n";
  }
  Write("ParticleList.txt", list);
  std::string log = Build();
  EXPECT_EQ(255u, m_pMan->GetDefinitionCount());
  EXPECT_NE(std::string::npos, log.find("more than 255 emitter definitions: D255.xml refused")) << log;
  EffectData* pLast = m_pMan->GetParticleEffectData("E25");
  ASSERT_NE(nullptr, pLast);
  // Slot 4 of E25 is D254, the last definition taken, with index 254. D255 in slot 5 is refused,
  // yet the effect keeps its other emitters.
  EXPECT_EQ(254, pLast->m_EmitterIndices[4]);
  EXPECT_EQ(EffectData::kNoEmitter, pLast->m_EmitterIndices[5]);
}

TEST_F(ParticleManTest, ArchiveDefinitionsAreKeyedByTheirNames) {
  ZymPtr<XDataBank> pBank(ZymCreate<XDataBank>());
  // Flash is entered twice on purpose: the bank's entries are not merged, so the count below is 3
  // and both equal keys remain.
  for (const char* pName : {"Flash", "Smoke", "Flash"}) {
    ZymPtr<XContainerResourceDetails> pEntry(ZymCreate<XContainerResourceDetails>());
    pEntry->SetName(XString(pName));
    pEntry->SetValue(Definition(pName).Get());
    pBank->AppendResource(pEntry.Get());
  }
  Write("ParticleData.zym", vistest::Archive(pBank.Get()));
  Write("ParticleList.txt", "Burst.txt");
  // The extension is dropped before the look-up, so "Flash.abc" finds Flash just as "Smoke.xml"
  // finds Smoke. Fog is not in the bank and gives no emitter.
  Write("Burst.txt", "File = Smoke.xml\r\nDelay = 0\r\nFile = Flash.abc\r\nDelay = 0\r\nFile = Fog.xml\r\nDelay = 0");
  // No XML archive is read: the bank holds the definitions.
  Build();
  EXPECT_EQ(3u, m_pMan->GetDefinitionCount());
  EffectData* pBurst = m_pMan->GetParticleEffectData("Burst");
  ASSERT_NE(nullptr, pBurst);
  EXPECT_EQ(1, pBurst->m_EmitterIndices[0]);
  // The first of two equal keys.
  EXPECT_EQ(0, pBurst->m_EmitterIndices[1]);
  EXPECT_EQ(EffectData::kNoEmitter, pBurst->m_EmitterIndices[2]);
}

TEST_F(ParticleManTest, MadeByClassNameAndBuiltOnItsBirth) {
  Write("ParticleList.txt", "Burst.txt");
  Write("Burst.txt", "File = Flash.xml\r\nDelay = 0");
  WriteEmitter("Flash.xml", "Flash");
  // The fixture's manager goes first, so that the instance pointer checked below can only be the
  // one made by class name.
  m_pMan = nullptr;
  ZymPtr<BaseTask> pService;
  pService.Attach(ClassFactory::CreateService("ParticleMan"));
  ASSERT_NE(nullptr, pService.Get());
  ASSERT_NE(nullptr, ParticleMan::c_pTheInstance);
  TaskBirthMessage birth(9);
  // The birth message alone must build the data: Initialize is not called in this test.
  vistest::Logged([&] { EXPECT_EQ(ZYM_OK, pService->HandleMessage(&birth)); });
  EXPECT_NE(nullptr, ParticleMan::c_pTheInstance->GetParticleEffectData("Burst"));
  EXPECT_EQ(-1, ParticleMan::c_pTheInstance->LogicUpdate(0));
  TaskDeathMessage death;
  EXPECT_EQ(ZYM_OK, pService->HandleMessage(&death));
  pService = nullptr;
  EXPECT_EQ(nullptr, ParticleMan::c_pTheInstance);
}

}  // namespace
