// The sound unit's record and start-up, its classes, the bank classes and
// the music track manager.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/XFieldDescriptor.h"
#include "XSound/MusicTrack.h"
#include "XSound/SoundBankContainer.h"
#include "XSound/SoundInstanceContainer.h"
#include "XSound/TrackMan.h"
#include "XSound/XAudioMan.h"
#include "XSound/XSoundUnit.h"

using namespace soundtest;

namespace {

// Reads the unit's static record directly, without starting the unit. gtest runs the tests of a
// suite in the order they are defined unless told to shuffle, so the init flag is looked at here
// before the tests below call StartSoundUnit.
TEST(XSoundUnit, Record) {
  EXPECT_STREQ(g_XSoundUnit.m_pName, "XSound");
  EXPECT_EQ(g_XSoundUnit.m_pGuid, &GUID_XSound);
  const _GUID unitGuid = ZYM_GUID(0x102F0E06, 0xAC35, 0x4F8A, 0xBDF5, 0xE4664FFE0CC0);
  EXPECT_EQ(*g_XSoundUnit.m_pGuid, unitGuid);
  EXPECT_EQ(g_XSoundUnit.m_pContext, static_cast<IXUnitContext*>(&g_XSound_LogContext));
  EXPECT_EQ(g_XSoundUnit.m_bSystem, 1u);
  EXPECT_FALSE(g_bXSoundInit);
}

TEST(XSoundUnit, StartupRegistersTheClassesInOrder) {
  // Tests that need the classes start the unit themselves, so each of them also works when run
  // alone through a filter.
  StartSoundUnit();
  // The order carries a dependency: SoundInstance derives from SoundInstanceContainer, as the
  // table below states, and its base stands before it in this list.
  EXPECT_EQ(StartupClassNames(), std::vector<std::string>({"SoundBankContainer", "SoundBankHeader", "SoundHeader",
                                                           "SoundInstanceContainer", "SoundInstance", "XAudioMan"}));
  struct Expected {
    ZymClass* pClass;
    _GUID guid;
    ComponentCategoryEnum category;
    ZymClass* pBase;
  };
  const Expected classes[] = {
      {&SoundBankContainer::c_class, ZYM_GUID(0x100BC7CB, 0x3F01, 0x4026, 0x993A, 0x38132D008A9E), kCategory_Container,
       &XContainer::c_class},
      {&SoundBankHeader::c_class, ZYM_GUID(0x2240559D, 0x0BFC, 0x4B55, 0x92A4, 0x89CD6B5C1979), kCategory_Container,
       &XContainer::c_class},
      {&SoundHeader::c_class, ZYM_GUID(0xED7583E1, 0x658B, 0x4716, 0x8726, 0xD32B3E6DEC72), kCategory_Container,
       &XContainer::c_class},
      {&SoundInstanceContainer::c_class, ZYM_GUID(0x7B7004CB, 0x79B8, 0x4A96, 0xA312, 0x9685E207A974),
       kCategory_Container, &XContainer::c_class},
      {&SoundInstance::c_class, ZYM_GUID(0xAF4D00C1, 0x537D, 0x4CCB, 0x81B6, 0x97C605E49246), kCategory_Container,
       &SoundInstanceContainer::c_class},
      {&XAudioMan::c_class, ZYM_GUID(0x2004F1A7, 0xC68F, 0x4DFE, 0xB9EC, 0xB29624706F8C), kCategory_Singleton,
       &XAudioMan::c_class},
  };
  // The XAudioMan row names the class as its own base, so a walk up through GetBase does not end
  // in null there. The other rows name XContainer or, for SoundInstance, the container class
  // listed just before it.
  for (const Expected& e : classes) {
    SCOPED_TRACE(e.pClass->GetName());
    EXPECT_EQ(*e.pClass->GetGuid(), e.guid);
    EXPECT_EQ(e.pClass->GetCategory(), e.category);
    EXPECT_EQ(e.pClass->GetBase(), e.pBase);
    // Every class is found by its GUID.
    EXPECT_EQ(ZymGetVezed()->FindClass(e.guid), e.pClass);
  }
  const _GUID iid = ZYM_GUID(0x274DAB6B, 0x8CCD, 0x47EF, 0xA10D, 0xDC9370C90951);
  EXPECT_EQ(IID_IXAudioManager, iid);
}

TEST(XSoundUnit, ClassesCreateByGuidWithZeroDefaults) {
  StartSoundUnit();
  // Creation goes by CLSID alone and yields an interface pointer; ZymFromPrimaryInterface turns it
  // back into the concrete class whose getters are needed. The assertion after it ends the test
  // before a failed creation could be dereferenced.
  ZymPtr<SoundInstance> instance =
      ZymFromPrimaryInterface<SoundInstance>(ZymInternalCreateInstance(CLSID_SoundInstance));
  ASSERT_TRUE(instance);
  // Zero volume is the state of a bare instance. A sound made through CreateSound differs: in
  // SoundInstanceArchivesItsContainerFields its clone reads 1.0 although no volume was set there.
  EXPECT_EQ(instance->GetVolume(), 0.0f);
  EXPECT_EQ(instance->GetPitch(), 0.0f);
  EXPECT_EQ(instance->GetPan(), 0.0f);
  EXPECT_EQ(instance->GetADSR1(), 0u);
  EXPECT_EQ(instance->GetADSR2(), 0u);
  EXPECT_EQ(instance->GetFlags(), 0u);
  EXPECT_STREQ(instance->GetResource().m_szSoundName, "");

  ZymPtr<SoundBankContainer> bank =
      ZymFromPrimaryInterface<SoundBankContainer>(ZymInternalCreateInstance(CLSID_SoundBankContainer));
  ASSERT_TRUE(bank);
  // A fresh bank has no header object at all, so GetHeader gives null until SetHeader is called,
  // while the two arrays exist and are empty.
  EXPECT_EQ(bank->GetHeader(), nullptr);
  EXPECT_EQ(bank->GetSoundHeaders().GetCount(), 0u);
  EXPECT_EQ(bank->GetRawSoundData().GetCount(), 0u);
  ZymPtr<SoundHeader> sound = ZymFromPrimaryInterface<SoundHeader>(ZymInternalCreateInstance(CLSID_SoundHeader));
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->GetPitch(), 0.0f);
  EXPECT_EQ(sound->GetRawSize(), 0u);
  EXPECT_EQ(sound->GetRawOffset(), 0u);
  EXPECT_TRUE(sound->GetName().IsEmpty());
}

// Traces ownership through reference counts. Each ZymPtr made by ZymCreate accounts for one
// reference, so a count of 2 means the bank holds the object as well.
TEST(XSoundUnit, BankHeaderIsHeldByReference) {
  StartSoundUnit();
  ZymPtr<SoundBankContainer> bank = ZymCreate<SoundBankContainer>();
  ZymPtr<SoundBankHeader> first = ZymCreate<SoundBankHeader>();
  ZymPtr<SoundBankHeader> second = ZymCreate<SoundBankHeader>();
  first->SetBankName("Misc");
  first->SetNumSounds(3);
  first->SetFileVersion(2);
  first->SetToolVersion(7);
  bank->SetHeader(first);
  EXPECT_EQ(first->GetRefCount(), 2u);
  // Replacing the header has to give up the old one and take the new: first drops from 2 to 1 and
  // second rises from 1 to 2. Missing either step would leak the old header or leave the bank with
  // a dangling pointer.
  bank->SetHeader(second);
  EXPECT_EQ(first->GetRefCount(), 1u);
  EXPECT_EQ(second->GetRefCount(), 2u);
  EXPECT_EQ(bank->GetHeader(), second.Get());
  EXPECT_STREQ(first->GetBankName().c_str(), "Misc");
  EXPECT_EQ(first->GetNumSounds(), 3u);
  EXPECT_EQ(first->GetFileVersion(), 2u);
  EXPECT_EQ(first->GetToolVersion(), 7u);
  // The sound headers are held by reference until the bank goes.
  ZymPtr<SoundHeader> sound = ZymCreate<SoundHeader>();
  bank->GetSoundHeaders().Append(sound);
  EXPECT_EQ(sound->GetRefCount(), 2u);
  // This was the only pointer to the bank, so clearing it destroys the bank, which lets go of its
  // header and its list entries. Both counts fall from 2 to 1.
  bank = nullptr;
  EXPECT_EQ(sound->GetRefCount(), 1u);
  EXPECT_EQ(second->GetRefCount(), 1u);
}

// A bank written to a binary object archive and read back.
TEST(XSoundUnit, SoundBankSurvivesABinaryArchive) {
  StartSoundUnit();
  ZymPtr<SoundBankContainer> bank = ZymCreate<SoundBankContainer>();
  ZymPtr<SoundBankHeader> header = ZymCreate<SoundBankHeader>();
  header->SetFileVersion(3);
  header->SetToolVersion(9);
  header->SetNumSounds(2);
  header->SetBankName("Misc");
  bank->SetHeader(header);
  const char* names[] = {"Hit", "Bounce"};
  // The sounds split the raw data without a gap: the first has offset 0 and size 5, the second
  // offset 5 and size 7, together the 12 bytes filled below. Pitch is 1.0 then 1.25 and pan 0 then
  // -0.5, fractions that a float holds exactly, so the later checks can compare with EXPECT_EQ.
  for (uint32_t i = 0; i < 2; ++i) {
    ZymPtr<SoundHeader> sound = ZymCreate<SoundHeader>();
    sound->SetPitch(1.0f + 0.25f * i);
    sound->SetPan(-0.5f * i);
    sound->SetRawOffset(5 * i);
    sound->SetRawSize(5 + 2 * i);
    sound->SetADSR1((uint16_t)(0x1234 + i));
    sound->SetADSR2((uint16_t)(0xFEDC - i));
    sound->SetName(names[i]);
    bank->GetSoundHeaders().Append(sound);
  }
  uint8_t* pRaw = bank->GetRawSoundData().Edit(12);
  // Steps of 7 from 0xA0 give twelve different bytes ending at 0xED, so a shifted or swapped byte
  // would show.
  for (uint32_t i = 0; i < 12; ++i) pRaw[i] = (uint8_t)(0xA0 + i * 7);

  ZymPtr<XMemoryStream> stream(ZymCreate<XMemoryStream>());
  {
    ZymPtr<IUnknown> created(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
    ASSERT_TRUE(created);
    IXObjectOutputStream* pWriter = nullptr;
    ASSERT_EQ(created->QueryInterface(IID_IXObjectOutputStream, reinterpret_cast<void**>(&pWriter)), ZYM_OK);
    ZymPtr<IXObjectOutputStream> writer;
    writer.Attach(pWriter);
    ASSERT_EQ(writer->AttachStream(stream), ZYM_OK);
    ASSERT_EQ(writer->WriteObject(bank, "Bank"), ZYM_OK);
  }
  XStreamStats stats = {};
  ASSERT_EQ(stream->Stat(&stats), ZYM_OK);
  XMemoryMappedFileData map = {};
  ASSERT_EQ(stream->GetMapData(&map), ZYM_OK);
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(map.m_pData),
                             static_cast<const uint8_t*>(map.m_pData) + stats.m_nSize);
  ASSERT_GT(bytes.size(), 12u);

  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZymLoadObjectFromMemory(bytes.data(), (uint32_t)bytes.size(), &pRoot), ZYM_OK);
  ZymPtr<IXSerializable> root;
  root.Attach(pRoot);
  // The static_cast below is unchecked, so the class has to be confirmed first. The inequality
  // after it makes sure the checks look at a loaded object and not at the source bank.
  ASSERT_EQ(root->GetClass(), &SoundBankContainer::c_class);
  SoundBankContainer* pBank = static_cast<SoundBankContainer*>(root.Get());
  ASSERT_NE(pBank, bank.Get());
  SoundBankHeader* pHeader = pBank->GetHeader();
  ASSERT_NE(pHeader, nullptr);
  EXPECT_EQ(pHeader->GetFileVersion(), 3u);
  EXPECT_EQ(pHeader->GetToolVersion(), 9u);
  EXPECT_EQ(pHeader->GetNumSounds(), 2u);
  EXPECT_STREQ(pHeader->GetBankName().c_str(), "Misc");
  ASSERT_EQ(pBank->GetSoundHeaders().GetCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    SoundHeader* pSound = pBank->GetSoundHeaders()[i];
    ASSERT_NE(pSound, nullptr);
    EXPECT_EQ(pSound->GetPitch(), 1.0f + 0.25f * i);
    EXPECT_EQ(pSound->GetPan(), -0.5f * i);
    EXPECT_EQ(pSound->GetRawOffset(), 5 * i);
    EXPECT_EQ(pSound->GetRawSize(), 5 + 2 * i);
    EXPECT_EQ(pSound->GetADSR1(), 0x1234 + i);
    EXPECT_EQ(pSound->GetADSR2(), 0xFEDC - i);
    EXPECT_STREQ(pSound->GetName().c_str(), names[i]);
  }
  ASSERT_EQ(pBank->GetRawSoundData().GetCount(), 12u);
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(pBank->GetRawSoundData()[i], (uint8_t)(0xA0 + i * 7));
}

// The fields of a sound instance are those of its container class.
TEST(XSoundUnit, SoundInstanceArchivesItsContainerFields) {
  StartSoundUnit();
  XContainerClass* pClass = &SoundInstance::c_class;
  ZymClassManager::InitClass(pClass);
  const char* expected[] = {"Volume", "Pitch", "Pan", "ADSR1", "ADSR2"};
  // The index runs over the five container fields in this fixed order and gives null at 5, which
  // marks the end.
  for (uint32_t i = 0; i < 5; ++i) {
    const XFieldDescriptor* pField = pClass->GetEnumField(i);
    ASSERT_NE(pField, nullptr) << i;
    EXPECT_STREQ(pField->GetName(), expected[i]);
  }
  EXPECT_EQ(pClass->GetEnumField(5), nullptr);
  // A copy keeps the container fields, not the run-time state.
  ZymPtr<SoundInstance> s = ZymGetAudioManager()->CreateSound("Copied");
  s->SetPitch(0.5f);
  s->SetPan(-0.25f);
  s->SetADSR1(7);
  s->SetADSR2(8);
  // Looping is not among the five fields above, so the clone does not carry it and its flags read
  // 0.
  s->SetLooping(true);
  ZymPtr<XContainer> copy(s->CreateClone());
  ASSERT_TRUE(copy);
  SoundInstance* pCopy = static_cast<SoundInstance*>(copy.Get());
  EXPECT_EQ(pCopy->GetVolume(), 1.0f);
  EXPECT_EQ(pCopy->GetPitch(), 0.5f);
  EXPECT_EQ(pCopy->GetPan(), -0.25f);
  EXPECT_EQ(pCopy->GetADSR1(), 7u);
  EXPECT_EQ(pCopy->GetADSR2(), 8u);
  EXPECT_EQ(pCopy->GetFlags(), 0u);
}

TEST(XSoundUnit, MusicTracksAreEmptyAndThereIsOnlyOne) {
  StartSoundUnit();
  IXAudioManager* pAudio = ZymGetAudioManager();
  ASSERT_NE(pAudio, nullptr);
  EXPECT_EQ(TrackMan::c_pTheInstance, &m_TrackMan);
  MusicTrack* pTrack = pAudio->CreateMusicTrackInstance();
  ASSERT_NE(pTrack, nullptr);
  // While a track exists, a second request returns the same one instead of making another.
  EXPECT_EQ(pAudio->CreateMusicTrackInstance(), pTrack);
  EXPECT_EQ(m_TrackMan.GetCurrentTrack(), pTrack);
  uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_EQ(pTrack->Reset(5), ZYM_OK);
  EXPECT_EQ(pTrack->Alloc(), ZYM_OK);
  EXPECT_EQ(pTrack->Free(), ZYM_OK);
  EXPECT_EQ(pTrack->LoadTrack("name", data, 4), ZYM_OK);
  EXPECT_EQ(pTrack->LoadTrack("name", "path"), ZYM_OK);
  EXPECT_EQ(pTrack->UnloadTrack(), ZYM_OK);
  EXPECT_EQ(pTrack->SetLoops(3), ZYM_OK);
  // The results are status codes, not quantities: after SetLoops(3) the remaining loops still read
  // as ZYM_OK, and so does the duration.
  EXPECT_EQ(pTrack->GetRemainingLoops(0), ZYM_OK);
  EXPECT_EQ(pTrack->GetDurationSecs(), ZYM_OK);
  EXPECT_EQ(pAudio->PlayMusicTrack(pTrack, true), ZYM_OK);
  EXPECT_EQ(pAudio->StopMusicTrack(pTrack), ZYM_OK);
  EXPECT_EQ(m_TrackMan.PlayTrack(pTrack), ZYM_OK);
  EXPECT_EQ(m_TrackMan.StopTrack(pTrack), ZYM_OK);
  EXPECT_EQ(m_TrackMan.Initialize(), ZYM_OK);
  EXPECT_EQ(data[0], 1u);
  // The music voice is untouched by tracks.
  EXPECT_FALSE(Player()->GetVoice(0).m_bActive);
  // Destroying the track clears the manager's current one, so the next request has to make a new
  // track. Its address may equal the old one, as an allocator can reuse memory, so the new track
  // is compared with the current one only.
  EXPECT_EQ(pAudio->DestroyMusicTrack(pTrack), ZYM_OK);
  EXPECT_EQ(m_TrackMan.GetCurrentTrack(), nullptr);
  MusicTrack* pNext = pAudio->CreateMusicTrackInstance();
  ASSERT_NE(pNext, nullptr);
  EXPECT_EQ(m_TrackMan.GetCurrentTrack(), pNext);
  EXPECT_EQ(pAudio->DestroyMusicTrack(pNext), ZYM_OK);
}

TEST(XSoundUnitDeathTest, SecondTrackManagerIsRefused) {
  // The global m_TrackMan already fills c_pTheInstance, so constructing another manager trips the
  // assertion named by this text. EXPECT_DEATH runs the statement in a child process, and this
  // process goes on.
  EXPECT_DEATH({ TrackMan second; }, "c_pTheInstance == nullptr");
}

}  // namespace
