// The profile save blob: its layout and seal, a blob taken, restored and
// taken again, the blobs it refuses (which change neither the store nor the
// PC key bindings), the check value's dependence on the payload's tail, and
// a set too large for the buffer.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ProfileStoreTestSupport.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "profile/ControlMappingItem.h"
#include "profile/ProfileSaveBlob.h"
#include "profile/UserProfileMan.h"

namespace {

typedef ControlMappingItem CMI;
using Bytes = std::vector<uint8_t>;

uint32_t U32At(const Bytes& b, size_t offset) {
  return (uint32_t)b[offset] | (uint32_t)b[offset + 1] << 8 | (uint32_t)b[offset + 2] << 16 |
         (uint32_t)b[offset + 3] << 24;
}

void PutU32(Bytes& b, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[offset + i] = (uint8_t)(v >> (8 * i));
}

// The check value worked out from the payload's tail alone: with r = L mod
// 64, the last r bytes, 0x01 and zeros when r < 56, else zeros.
Bytes ExpectedCheck(const uint8_t* pPayload, uint32_t length) {
  Bytes block(64, 0);
  uint32_t r = length % 64;
  if (r < 56) {
    std::memcpy(block.data(), pPayload + length - r, r);
    block[r] = 0x01;
  }
  return Bytes(block.begin(), block.begin() + 24);
}

// A binary archive of any record, as bytes.
Bytes Archive(IXSerializable* pRoot) {
  ZymPtr<XMemoryStream> pStream(ZymCreate<XMemoryStream>());
  ZymPtr<XBinaryObjectOut> pWriter(ZymCreate<XBinaryObjectOut>());
  EXPECT_EQ(pWriter->AttachStream(pStream), ZYM_OK);
  EXPECT_EQ(pWriter->WriteObject(pRoot, nullptr), ZYM_OK);
  uint32_t size = 0;
  pStream->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map = {};
  pStream->GetMapData(&map);
  const uint8_t* p = static_cast<const uint8_t*>(map.m_pData);
  return Bytes(p, p + size);
}

// A blob sealed around any payload, with the current PC key bindings.
Bytes SealedBlob(const Bytes& payload, uint32_t version = ProfileSaveBlob::kVersion) {
  Bytes blob(ProfileSaveBlob::kHeaderSize + payload.size(), 0);
  PutU32(blob, 0, (uint32_t)blob.size());
  PutU32(blob, 4, version);
  CMI::KeyMapToBytes(CMI::s_ControlMappingInfoPC, blob.data() + 32);
  std::memcpy(blob.data() + ProfileSaveBlob::kHeaderSize, payload.data(), payload.size());
  ProfileSaveBlob::CheckValue(payload.data(), (uint32_t)payload.size(), blob.data() + 8);
  return blob;
}

class ProfileSaveBlobTest : public profiletest::InitedStoreFixture {
 protected:
  void SetUp() override {
    profiletest::InitedStoreFixture::SetUp();
    std::memcpy(m_savedPC, CMI::s_ControlMappingInfoPC, sizeof(m_savedPC));
  }
  void TearDown() override {
    std::memcpy(CMI::s_ControlMappingInfoPC, m_savedPC, sizeof(m_savedPC));
    profiletest::InitedStoreFixture::TearDown();
  }

  // The store's blob, cut to its size field.
  Bytes TakeBlob() {
    Bytes buffer(ProfileSaveBlob::kBufferSize, 0);
    uint32_t size = UserProfileMan::GetRaw(buffer.data(), (uint32_t)buffer.size());
    EXPECT_GE(size, ProfileSaveBlob::kHeaderSize);
    buffer.resize(size);
    return buffer;
  }

  // Lengthens the current profile's title until the payload's tail covers
  // bytes of the archive (payload length mod 64 from 1 to 55).
  void MakeTailCoverPayload() {
    std::string title = "Player";
    for (int i = 0; i < 64; ++i) {
      UserProfileMan::GetCurrent()->GetTitle()->SetName(title.c_str());
      uint32_t r = (uint32_t)(TakeBlob().size() - ProfileSaveBlob::kHeaderSize) % 64;
      if (r >= 1 && r <= 55) return;
      title += "x";
    }
    FAIL() << "no title length gives a covered tail";
  }

  CMI::KeyMap m_savedPC;
};

TEST_F(ProfileSaveBlobTest, LayoutOfTheStoresBlob) {
  Bytes buffer(ProfileSaveBlob::kBufferSize, 0xEE);
  uint32_t size = UserProfileMan::GetRaw(buffer.data(), (uint32_t)buffer.size());
  ASSERT_GT(size, 1112u + 4u);
  EXPECT_EQ(U32At(buffer, 0), size);
  const uint8_t version[4] = {0x94, 0x00, 0x01, 0x00};
  EXPECT_EQ(0, std::memcmp(buffer.data() + 4, version, 4));
  uint8_t pc[1080];
  CMI::KeyMapToBytes(CMI::s_ControlMappingInfoPC, pc);
  EXPECT_EQ(0, std::memcmp(buffer.data() + 32, pc, 1080));
  EXPECT_EQ(0, std::memcmp(buffer.data() + 1112, "MOIK", 4));
  Bytes expected = ExpectedCheck(buffer.data() + 1112, size - 1112);
  EXPECT_EQ(0, std::memcmp(buffer.data() + 8, expected.data(), 24));
  // Bytes behind the blob are not touched.
  for (size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
  // The payload is the archive of the store's set.
  Bytes archive = Archive(UserProfileMan::GetList());
  ASSERT_EQ(archive.size(), size - 1112u);
  EXPECT_EQ(0, std::memcmp(archive.data(), buffer.data() + 1112, archive.size()));
}

TEST_F(ProfileSaveBlobTest, TakenRestoredAndTakenAgainIsByteIdentical) {
  UserProfileMan::GetCurrent()->SetCreditsAvailable(1234);
  UserProfileMan::GetCurrent()->SetNeedsSaved(true);
  CMI::s_ControlMappingInfoPC[0][0] = {0, 0, 44, 0, 0, 0};
  Bytes first = TakeBlob();
  UserProfileDataSet* pOldSet = UserProfileMan::GetList();
  UserProfileData* pOldProfile = UserProfileMan::GetCurrent();
  // The key bindings in memory differ; the blob brings its own back.
  CMI::s_ControlMappingInfoPC[0][0] = {0, 0, 45, 0, 0, 0};

  UserProfileMan::SetRaw(first.data(), (uint32_t)first.size());
  EXPECT_NE(UserProfileMan::GetList(), pOldSet);
  EXPECT_NE(UserProfileMan::GetCurrent(), pOldProfile);
  ASSERT_EQ(UserProfileMan::GetProfileCount(), 1u);
  EXPECT_EQ(UserProfileMan::GetCurrent(), UserProfileMan::GetList()->m_UserProfileList[0]);
  EXPECT_EQ(UserProfileMan::GetCurrent()->GetCreditsAvailable(), 1234u);
  EXPECT_TRUE(UserProfileMan::GetCurrent()->GetNeedsSaved());
  EXPECT_EQ(CMI::s_ControlMappingInfoPC[0][0], (CMI::SControlMappingInfo{0, 0, 44, 0, 0, 0}));

  Bytes second = TakeBlob();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "first difference at " << i;
}

TEST_F(ProfileSaveBlobTest, RefusedBlobsChangeNothing) {
  MakeTailCoverPayload();
  const Bytes good = TakeBlob();
  const uint32_t payload = (uint32_t)good.size() - 1112;
  const uint32_t r = payload % 64;
  ASSERT_GE(r, 1u);

  // An empty set and a record that is no profile set, correctly sealed.
  ZymPtr<UserProfileDataSet> pEmpty(ZymCreate<UserProfileDataSet>());
  const Bytes emptySet = SealedBlob(Archive(pEmpty));
  const Bytes team = SealedBlob(Archive(profiletest::NewTeam("Team", 3)));
  Bytes junk = {'M', 'O', 'I', 'K', 1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes badArchive = SealedBlob(junk);
  // The same set sealed under another version.
  const Bytes otherVersion = SealedBlob(Bytes(good.begin() + 1112, good.end()), ProfileSaveBlob::kVersion + 1);

  struct Case {
    const char* pName;
    Bytes blob;
    uint32_t length;
  };
  std::vector<Case> cases;
  cases.push_back({"shorter than 32 bytes", good, 31});
  Bytes small = good;
  PutU32(small, 0, 1111);
  cases.push_back({"size below 1112", small, (uint32_t)small.size()});
  cases.push_back({"size beyond the length", good, (uint32_t)good.size() - 1});
  cases.push_back({"version 95 00 01 00", otherVersion, (uint32_t)otherVersion.size()});
  Bytes covered = good;
  covered[1112 + payload - r] ^= 0x01;
  cases.push_back({"changed covered payload byte", covered, (uint32_t)covered.size()});
  // The check value holds 24 bytes of the last block.
  Bytes lastCovered = good;
  lastCovered[1112 + payload - r + (r < 24 ? r : 24) - 1] ^= 0x80;
  cases.push_back({"changed last covered byte", lastCovered, (uint32_t)lastCovered.size()});
  Bytes check = good;
  check[8] ^= 0x01;
  cases.push_back({"changed check value", check, (uint32_t)check.size()});
  cases.push_back({"empty profile set", emptySet, (uint32_t)emptySet.size()});
  cases.push_back({"root is a team", team, (uint32_t)team.size()});
  cases.push_back({"archive does not decode", badArchive, (uint32_t)badArchive.size()});

  UserProfileDataSet* pSet = UserProfileMan::GetList();
  UserProfileData* pProfile = UserProfileMan::GetCurrent();
  for (Case& c : cases) {
    // Every blob above carries the bindings below; memory holds others.
    CMI::KeyMapToBytes(m_savedPC, c.blob.data() + 32);
    CMI::s_ControlMappingInfoPC[1][2] = {0, 0, 99, 0, 0, 0};
    UserProfileMan::GetCurrent()->SetNeedsSaved(true);
    UserProfileMan::SetRaw(c.blob.data(), c.length);
    EXPECT_EQ(UserProfileMan::GetList(), pSet) << c.pName;
    EXPECT_EQ(UserProfileMan::GetCurrent(), pProfile) << c.pName;
    EXPECT_TRUE(UserProfileMan::GetCurrent()->GetNeedsSaved()) << c.pName;
    EXPECT_EQ(CMI::s_ControlMappingInfoPC[1][2], (CMI::SControlMappingInfo{0, 0, 99, 0, 0, 0})) << c.pName;
    EXPECT_EQ(ProfileSaveBlob::Read(c.blob.data(), c.length).Get(), nullptr) << c.pName;
  }

  // The good blob itself passes and brings its bindings.
  Bytes accepted = good;
  CMI::KeyMapToBytes(m_savedPC, accepted.data() + 32);
  UserProfileMan::SetRaw(accepted.data(), (uint32_t)accepted.size());
  EXPECT_NE(UserProfileMan::GetList(), pSet);
  EXPECT_EQ(0, std::memcmp(CMI::s_ControlMappingInfoPC, m_savedPC, sizeof(m_savedPC)));
}

TEST_F(ProfileSaveBlobTest, OnlyThePayloadsTailIsCovered) {
  MakeTailCoverPayload();
  const Bytes good = TakeBlob();
  const uint32_t payload = (uint32_t)good.size() - 1112;
  const uint32_t r = payload % 64;
  ASSERT_GT(payload, 64u);
  uint8_t check[24];
  for (uint32_t offset : {0u, 5u, payload - r - 1}) {
    Bytes changed(good.begin() + 1112, good.end());
    changed[offset] ^= 0xFF;
    ProfileSaveBlob::CheckValue(changed.data(), payload, check);
    EXPECT_EQ(0, std::memcmp(check, good.data() + 8, 24)) << offset;
  }
  Bytes changed(good.begin() + 1112, good.end());
  changed[payload - r] ^= 0xFF;
  ProfileSaveBlob::CheckValue(changed.data(), payload, check);
  EXPECT_NE(0, std::memcmp(check, good.data() + 8, 24));
}

TEST(ProfileSaveBlobCheck, CheckValueOfKnownPayloads) {
  Bytes payload(1024);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = (uint8_t)(i * 13 + 1);
  uint8_t check[24];
  // 1000 bytes: payload bytes 960 to 983.
  ProfileSaveBlob::CheckValue(payload.data(), 1000, check);
  EXPECT_EQ(0, std::memcmp(check, payload.data() + 960, 24));
  // 1020 bytes: 24 zero bytes.
  ProfileSaveBlob::CheckValue(payload.data(), 1020, check);
  EXPECT_EQ(Bytes(check, check + 24), Bytes(24, 0));
  // 1024 and 0 bytes: 0x01 and 23 zero bytes.
  Bytes one(24, 0);
  one[0] = 0x01;
  ProfileSaveBlob::CheckValue(payload.data(), 1024, check);
  EXPECT_EQ(Bytes(check, check + 24), one);
  ProfileSaveBlob::CheckValue(payload.data(), 0, check);
  EXPECT_EQ(Bytes(check, check + 24), one);
  // 10 bytes: those bytes, 0x01, zeros.
  ProfileSaveBlob::CheckValue(payload.data(), 10, check);
  EXPECT_EQ(Bytes(check, check + 24), ExpectedCheck(payload.data(), 10));
  EXPECT_EQ(check[10], 0x01);
}

TEST_F(ProfileSaveBlobTest, SetTooLargeForTheBufferGivesNoBlob) {
  const uint32_t needed = (uint32_t)TakeBlob().size();
  // The capacity falls short by one byte; a guard area follows it.
  Bytes buffer(needed + 256, 0xEE);
  EXPECT_EQ(UserProfileMan::GetRaw(buffer.data(), needed - 1), 0u);
  EXPECT_EQ(U32At(buffer, 0), 0u);
  for (size_t i = needed - 1; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
  // Nothing fits below the header.
  Bytes header(1111, 0xEE);
  EXPECT_EQ(UserProfileMan::GetRaw(header.data(), (uint32_t)header.size()), 0u);
  // Exactly enough room.
  Bytes exact(needed, 0);
  EXPECT_EQ(UserProfileMan::GetRaw(exact.data(), needed), needed);
  EXPECT_EQ(exact, TakeBlob());
}

}  // namespace
