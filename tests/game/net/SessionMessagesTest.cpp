/*
 * Checks the message catalogue without a session or lobby: messages are written by the catalogue
 * or put together byte by byte, wrapped as packets from a chosen sender, and read back against a
 * set of rights. WireBytes and Received are the two halves of that trip, and the sender is
 * recorded beside the bytes rather than in them, so a test can make the two disagree. The tests
 * then compare the returned status, the output structure and, for some refusals, the log text.
 * That text gathers in one spool shared by the whole process, which the fixture empties before
 * each test.
 */
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/SessionMessages.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"

namespace {

namespace sm = SessionMessages;
using Bytes = std::vector<uint8_t>;

constexpr uint64_t kHost = 0x1100000000000001ull;
constexpr uint64_t kPeer = 0x1100000000000002ull;
// Holds none of the fixture's three roles, yet may still send a message that names itself, as the
// 142 cases show.
constexpr uint64_t kStranger = 0x1100000000000003ull;

class SessionMessagesTest : public ::testing::Test {
 protected:
  // The hooks come first because messages are made through the layer's allocator. Installing them
  // also empties the spool, so a line logged by an earlier test cannot satisfy a search in this
  // one.
  void SetUp() override {
    nettest::InstallHooks(net::hDebug::kLevel_Warn);
    m_rights.m_starter = kHost;
    m_rights.m_host = kHost;
    m_rights.m_pip = kPeer;
  }
  // The roles are split so that a mix-up shows: kHost both starts and hosts, while kPeer alone is
  // m_pip. A 153 therefore reads from kPeer and is refused from kHost.
  sm::Rights m_rights;
};

// The bytes a writer produced, whichever encoding it chose.
Bytes WireBytes(const net::hMessage& m) {
  // A handle without a message fails both casts and gives no bytes, so a write that was refused
  // shows up as an empty packet.
  if (auto* p = dynamic_cast<net::tMessageInfra*>(m.Get())) return {p->GetData(), p->GetData() + p->GetSize()};
  if (auto* p = dynamic_cast<net::tMessageAdhoc*>(m.Get())) return {p->GetData(), p->GetData() + p->GetSize()};
  return {};
}

// The bytes as a peer's packet, received from the sender; ad-hoc when asked.
net::hMessage Received(const Bytes& bytes, uint64_t sender, bool bAdhoc = false) {
  // The casts give both branches the one pointer type that the conditional expression needs.
  net::tMessage* p = bAdhoc ? (net::tMessage*)net::tMessageAdhoc::CreateFromBytes(bytes.data(), (uint32_t)bytes.size())
                            : (net::tMessage*)net::tMessageInfra::CreateFromBytes(bytes.data(), (uint32_t)bytes.size());
  net::hMessage m(p);
  // The sender is set apart from the payload, as a session would record it, so the id inside the
  // bytes can name somebody else. When no message could be made from the bytes, the handle comes
  // back empty.
  if (p) p->SetSender(sender);
  return m;
}

// Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}
void Put64(Bytes& b, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}

TEST_F(SessionMessagesTest, SummaryHasItsWireLayout) {
  sm::Summary s;
  s.m_id = kPeer;
  // Each field gets a value of its own, so two fields swapped on the wire cannot cancel out.
  s.m_leadTurns = 5;
  s.m_clock = 0x01020304;
  s.m_landSize = 7;
  s.m_landCrc = 0xAABBCCDD;
  s.m_taskSize = 9;
  s.m_taskCrc = 0x11223344;
  for (uint32_t i = 0; i < sm::kRandState_Size; ++i) s.m_randState[i] = (uint8_t)(i + 1);
  const Bytes wire = WireBytes(sm::Write(sm::kType_Summary, s));
  // Built by hand from the layout: type, id, six u32 values, a 20-byte block.
  Bytes expected = {146};
  Put64(expected, kPeer);
  for (uint32_t v : {5u, 0x01020304u, 7u, 0xAABBCCDDu, 9u, 0x11223344u}) Put32(expected, v);
  // The block is preceded by its own length, which brings the total to 1 + 8 + 24 + 4 + 20 = 57
  // bytes.
  Put32(expected, 20);
  for (uint8_t i = 1; i <= 20; ++i) expected.push_back(i);
  EXPECT_EQ(57u, wire.size());
  EXPECT_EQ(expected, wire);

  // The same bytes must read alike from either packet class, since the readers are not told which
  // one carried them.
  for (bool bAdhoc : {false, true}) {
    net::hMessage m = Received(wire, kPeer, bAdhoc);
    sm::Summary back;
    ASSERT_EQ(sm::kStatus_Ok, sm::Read(m, m_rights, &back));
    EXPECT_TRUE(s == back);
  }
}

TEST_F(SessionMessagesTest, CrcTableOfAFiveThousandBytePartCarriesTwentyBytes) {
  sm::CrcTable t;
  t.m_id = kPeer;
  // Rounds up to whole pieces of 1024 bytes: 5000 bytes are four full pieces and one of 904, and
  // 6023 / 1024 gives 5.
  t.m_count = (5000 + 1023) / 1024;
  for (uint32_t i = 0; i < t.m_count; ++i) t.m_crcs[i] = 0x10101010u * (i + 1);
  const Bytes wire = WireBytes(sm::Write(sm::kType_LandCrcs, t));
  ASSERT_EQ(1u + 8 + 4 + 20, wire.size());
  // Offset 9 follows the type byte and the 8-byte id. It holds the low byte of the table's length,
  // which counts bytes, 20, and not the five values.
  EXPECT_EQ(20u, wire[9]);
  net::hMessage m = Received(wire, kPeer);
  sm::CrcTable back;
  ASSERT_EQ(sm::kStatus_Ok, sm::Read(m, m_rights, &back));
  EXPECT_EQ(5u, back.m_count);
  // The last entry is the one a short copy would lose: 0x10101010 times 5.
  EXPECT_EQ(0x50505050u, back.m_crcs[4]);
}

// Every layout written and read back by a sender with the right to send it.
TEST_F(SessionMessagesTest, EveryLayoutReadsBackWhatWasWritten) {
  // Each layout is a C++ type of its own, so writing and comparing are hidden behind functions
  // that let one loop run them all.
  struct Case {
    uint8_t m_type;
    uint64_t m_sender;
    std::function<net::hMessage(uint8_t)> m_write;
    std::function<bool(net::hMessage&, const sm::Rights&)> m_readSame;
  };
  sm::Ready ready;
  ready.m_id = kPeer;
  ready.m_bHasToken = true;
  ready.m_token = 77;
  ready.m_slotCount = 2;
  ready.m_slots[0] = 3;
  ready.m_slots[1] = 4;
  sm::Chunk chunk;
  chunk.m_id = kPeer;
  // The longest hunk the readers take; the wrong-length test below refuses 1025.
  chunk.m_length = 1024;
  for (uint32_t i = 0; i < 1024; ++i) chunk.m_bytes[i] = (uint8_t)(i * 7);
  sm::Roster roster;
  // The other rows stay as constructed, so rows without a player make the trip as well.
  roster.m_rows[1] = {kPeer, 2, 3};
  sm::Affiliations aff;
  aff.m_count = 2;
  aff.m_rows[0] = {kHost, 1};
  aff.m_rows[1] = {kPeer, 2};
  sm::Rating rating{kPeer, 55, 1000000, 9};
  sm::Wagers wagers{kPeer, {1, 2, 3, 4}};
  sm::GameSetup setup;
  setup.m_length = 6144;
  // Only the very last byte is set, so a setup cut short anywhere compares unequal.
  setup.m_bytes[6143] = 0xEE;
  sm::LandSeed seed{0xDEADBEEF, 3, 4, 5, 52};
  sm::RopeRace rope{7, 2};

  auto same = [](const auto& a, const auto& b) { return a == b; };
  // The expected value is captured by copy because many cases pass a temporary that is gone before
  // the loop runs. The decayed type drops const and the reference, which gives a fresh output
  // object that Read can fill.
  auto readSame = [&](const auto& expected) {
    return [expected, same](net::hMessage& m, const sm::Rights& r) {
      std::decay_t<decltype(expected)> out;
      return sm::Read(m, r, &out) == sm::kStatus_Ok && same(expected, out);
    };
  };
  auto writer = [](const auto& in) { return [in](uint8_t type) { return sm::Write(type, in); }; };
  // Unlike the chunk above, this one leaves its id as constructed; it is used for the chunk types
  // that the host sends.
  sm::Chunk hostChunk;
  hostChunk.m_length = 300;
  for (uint32_t i = 0; i < 300; ++i) hostChunk.m_bytes[i] = (uint8_t)(i + 1);
  const std::vector<Case> cases = {
      {128, kHost, writer(sm::IdOnly{kPeer}), readSame(sm::IdOnly{kPeer})},
      {129, kPeer, writer(ready), readSame(ready)},
      {135, kHost, writer(sm::IdOnly{kHost}), readSame(sm::IdOnly{kHost})},
      {136, kHost, writer(hostChunk), readSame(hostChunk)},
      {137, kHost, writer(sm::NoFields{}), readSame(sm::NoFields{})},
      {138, kHost, writer(sm::DataSize{sm::kLandData_Limit}), readSame(sm::DataSize{sm::kLandData_Limit})},
      {141, kPeer, writer(chunk), readSame(chunk)},
      {142, kPeer, writer(sm::IdOnly{kPeer}), readSame(sm::IdOnly{kPeer})},
      {143, kHost, writer(seed), readSame(seed)},
      {144, kHost, writer(rope), readSame(rope)},
      {148, kPeer, writer(chunk), readSame(chunk)},
      {152, kPeer, writer(sm::IdOnly{kPeer}), readSame(sm::IdOnly{kPeer})},
      {153, kPeer, writer(sm::Word{123456}), readSame(sm::Word{123456})},
      {155, kPeer, writer(sm::Word{0x80000001}), readSame(sm::Word{0x80000001})},
      {156, kPeer, writer(sm::NoFields{}), readSame(sm::NoFields{})},
      {158, kHost, writer(roster), readSame(roster)},
      {161, kPeer, writer(aff), readSame(aff)},
      {162, kPeer, writer(rating), readSame(rating)},
      {163, kPeer, writer(wagers), readSame(wagers)},
      {170, kHost, writer(setup), readSame(setup)},
      {172, kHost, writer(hostChunk), readSame(hostChunk)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << (int)c.m_type);
    net::hMessage written = c.m_write(c.m_type);
    // Stops at the first type the writer refuses or mislabels, before its bytes are wrapped and
    // read.
    ASSERT_EQ(c.m_type, written.GetType());
    net::hMessage m = Received(WireBytes(written), c.m_sender);
    EXPECT_TRUE(c.m_readSame(m, m_rights));
    // Nothing may be left over: equal fields alone would not show a tail that the reader never
    // consumed.
    EXPECT_EQ(0u, m.GetUnread());
  }
}

// Each message judged by its recorded sender: forged or misnamed ones are
// refused, whatever their fields say.
TEST_F(SessionMessagesTest, SendersWithoutTheRightAreRefused) {
  // The sender goes into the packet's record and the id into its bytes, so each row sets who
  // really sent the message against whom it names.
  struct Case {
    const char* m_pName;
    uint8_t m_type;
    uint64_t m_sender;
    uint64_t m_id;
    sm::eStatus m_expected;
  };
  // For 149 both must fit: it has to come from kPeer and also name kPeer. The last row has sender
  // 0 and id 0, which match each other, so comparing the two is not enough; a message without a
  // recorded sender has to be refused as such.
  const std::vector<Case> cases = {
      {"135 from the starter", 135, kHost, kHost, sm::kStatus_Ok},
      {"135 from another member", 135, kPeer, kPeer, sm::kStatus_NotAllowed},
      {"135 naming the starter, sent by another", 135, kPeer, kHost, sm::kStatus_NotAllowed},
      {"142 naming its sender", 142, kStranger, kStranger, sm::kStatus_Ok},
      {"142 naming someone else", 142, kStranger, kPeer, sm::kStatus_NotAllowed},
      {"149 from the source", 149, kPeer, kPeer, sm::kStatus_Ok},
      {"149 from another", 149, kHost, kPeer, sm::kStatus_NotAllowed},
      {"149 from the source naming another", 149, kPeer, kHost, sm::kStatus_NotAllowed},
      {"message not received", 142, 0, 0, sm::kStatus_NotAllowed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    net::hMessage m = Received(WireBytes(sm::Write(c.m_type, sm::IdOnly{c.m_id})), c.m_sender);
    // Starts at 99 so that a refusal has to reset it: an output left untouched would still read 99
    // and not the expected 0.
    sm::IdOnly out{99};
    EXPECT_EQ(c.m_expected, sm::Read(m, m_rights, &out));
    EXPECT_EQ(c.m_expected == sm::kStatus_Ok ? c.m_id : 0u, out.m_id);
  }

  // A forged turn start, a 146 of another peer's name, a host chunk from a
  // stranger and a wager under someone else's name.
  net::hMessage turn = Received(WireBytes(sm::Write(153, sm::Word{5})), kHost);
  sm::Word word;
  // kHost starts and hosts but is not m_pip, and neither of its roles gives the right to start a
  // turn.
  EXPECT_EQ(sm::kStatus_NotAllowed, sm::Read(turn, m_rights, &word));
  sm::Summary summary;
  summary.m_id = kHost;
  net::hMessage forged = Received(WireBytes(sm::Write(146, summary)), kStranger);
  // The structure that was written also serves as the output, which works because its bytes were
  // copied into the packet beforehand.
  EXPECT_EQ(sm::kStatus_NotAllowed, sm::Read(forged, m_rights, &summary));
  sm::Chunk chunk;
  chunk.m_length = 10;
  net::hMessage land = Received(WireBytes(sm::Write(139, chunk)), kStranger);
  EXPECT_EQ(sm::kStatus_NotAllowed, sm::Read(land, m_rights, &chunk));
  net::hMessage wager = Received(WireBytes(sm::Write(163, sm::Wagers{kHost, {1, 1, 1, 1}})), kPeer);
  sm::Wagers w;
  // The sender is a known player with rights of its own; the message is refused because the wagers
  // are put under kHost's name.
  EXPECT_EQ(sm::kStatus_NotAllowed, sm::Read(wager, m_rights, &w));
  // Before the host is known nobody is.
  sm::Rights none;
  // The rights used here are as constructed, so even the id that hosts elsewhere in this file
  // matches no role.
  net::hMessage round = Received({145}, kHost);
  sm::NoFields nf;
  EXPECT_EQ(sm::kStatus_NotAllowed, sm::Read(round, none, &nf));
  // The spool has gathered text since the start of the test, so this shows that a refusal was
  // logged, not that each one was.
  EXPECT_NE(std::string::npos, nettest::Spooled().find("without the right"));
}

TEST_F(SessionMessagesTest, LandscapeSizesPastTheLargestBlobAreRefused) {
  // One byte past the limit catches a comparison that is off by one, and the second value is the
  // largest the field can hold. The limit itself reads back in the test of every layout.
  for (uint32_t size : {sm::kLandData_Limit + 1, 0xFFFFFFFFu}) {
    Bytes wire = {138};
    Put32(wire, size);
    net::hMessage m = Received(wire, kHost);
    // Starts at a nonzero size so that the zero expected below can only come from the reader.
    sm::DataSize out{1};
    EXPECT_EQ(sm::kStatus_TooLarge, sm::Read(m, m_rights, &out));
    EXPECT_EQ(0u, out.m_size);
  }
}

// Every number a peer sends is held to what an honest peer sends: one value
// outside it (each field at each side of its range) refuses the whole
// message with a log line and leaves the output as it was made; the same
// message with the value at the edge of its range reads.
TEST_F(SessionMessagesTest, ValuesNoHonestPeerSendsAreRefused) {
  // Each row varies one field. Values are passed as 64 bits and narrowed to the field's width by
  // the maker, so a hostile value must fit that width or it would wrap into another one.
  struct Case {
    const char* m_name;
    // The message with the field at the given value.
    std::function<net::hMessage(uint64_t)> m_make;
    std::function<sm::eStatus(net::hMessage&, const sm::Rights&)> m_read;
    std::vector<uint64_t> m_honest;
    std::vector<uint64_t> m_hostile;
  };
  auto wagers = [](int period) {
    // The other three wagers hold 1, which is in range, so only the chosen period can cause a
    // refusal. The period is captured by value because the returned function outlives this call.
    return [period](uint64_t v) {
      sm::Wagers w{kPeer, {1, 1, 1, 1}};
      w.m_wagers[period] = v;
      return Received(WireBytes(sm::Write(sm::kType_Wagers, w)), kPeer);
    };
  };
  auto readWagers = [](net::hMessage& m, const sm::Rights& r) {
    sm::Wagers out;
    const sm::eStatus status = sm::Read(m, r, &out);
    // The whole structure is compared with a fresh one, so fields read before the bad value was
    // met may not remain in the output.
    if (status != sm::kStatus_Ok) {
      EXPECT_EQ(sm::Wagers{}, out);
    }
    return status;
  };
  auto rating = [](bool bCompletion) {
    return [bCompletion](uint64_t v) {
      // Both fields start well inside their ranges, and the one under test is then overwritten.
      sm::Rating r{kPeer, 50, 500, 7};
      if (bCompletion)
        r.m_completion = (uint8_t)v;
      else
        r.m_rating = v;
      return Received(WireBytes(sm::Write(sm::kType_Rating, r)), kPeer);
    };
  };
  auto readRating = [](net::hMessage& m, const sm::Rights& r) {
    sm::Rating out;
    const sm::eStatus status = sm::Read(m, r, &out);
    if (status != sm::kStatus_Ok) {
      EXPECT_EQ(sm::Rating{}, out);
    }
    return status;
  };
  auto roster = [](int row, bool bAlliance) {
    return [row, bAlliance](uint64_t v) {
      // Rows 2 and 3 are left without a player, and the table aims values at them too. Such a row
      // is held to the same limits: 4 creatures read and 5 are refused.
      sm::Roster r;
      r.m_rows[0] = {kHost, 1, 4};
      r.m_rows[1] = {kPeer, 0, 1};
      if (bAlliance)
        r.m_rows[row].m_alliance = (uint8_t)v;
      else
        r.m_rows[row].m_creatures = (uint8_t)v;
      return Received(WireBytes(sm::Write(sm::kType_Roster, r)), kHost);
    };
  };
  auto readRoster = [](net::hMessage& m, const sm::Rights& r) {
    sm::Roster out;
    const sm::eStatus status = sm::Read(m, r, &out);
    if (status != sm::kStatus_Ok) {
      EXPECT_EQ(sm::Roster{}, out);
    }
    return status;
  };
  // The first row is good and the second carries the value, so a refusal has to clear a row that
  // had already passed. Both rows name kPeer, and with sides 1 and 2 the message still reads: a
  // repeated id is no reason to refuse it.
  auto side = [](uint64_t v) {
    sm::Affiliations a;
    a.m_count = 2;
    a.m_rows[0] = {kPeer, 1};
    a.m_rows[1] = {kPeer, (uint8_t)v};
    return Received(WireBytes(sm::Write(sm::kType_Affiliation, a)), kPeer);
  };
  auto readSide = [](net::hMessage& m, const sm::Rights& r) {
    sm::Affiliations out;
    const sm::eStatus status = sm::Read(m, r, &out);
    if (status != sm::kStatus_Ok) {
      EXPECT_EQ(sm::Affiliations{}, out);
    }
    return status;
  };
  // The flag chooses which of the two part sizes takes the value; the other stays as constructed.
  auto summary = [](bool bLand) {
    return [bLand](uint64_t v) {
      sm::Summary s;
      s.m_id = kPeer;
      (bLand ? s.m_landSize : s.m_taskSize) = (uint32_t)v;
      return Received(WireBytes(sm::Write(sm::kType_Summary, s)), kPeer);
    };
  };
  auto readSummary = [](net::hMessage& m, const sm::Rights& r) {
    sm::Summary out;
    const sm::eStatus status = sm::Read(m, r, &out);
    if (status != sm::kStatus_Ok) {
      EXPECT_EQ(sm::Summary{}, out);
    }
    return status;
  };
  // With every bit set this would be -1 in a signed comparison and pass under an upper limit. The
  // wager rows add 1 << 63, the lowest signed value, and the highest one, 0x7FFFFFFFFFFFFFFF, for
  // the same reason.
  const uint64_t kBig = 0xFFFFFFFFFFFFFFFFull;
  const Case cases[] = {
      {"weekly wager", wagers(0), readWagers, {1, 1000000}, {0, 1000001, kBig, 1ull << 63}},
      {"monthly wager", wagers(1), readWagers, {1, 1000000}, {0, 1000001, kBig}},
      {"annual wager", wagers(2), readWagers, {1, 1000000}, {0, 1000001, kBig}},
      {"permanent wager", wagers(3), readWagers, {1, 1000000}, {0, 1000001, 0x7FFFFFFFFFFFFFFFull}},
      {"completion rate", rating(true), readRating, {0, 100}, {101, 255}},
      {"rating", rating(false), readRating, {0, 1000000}, {1000001, kBig}},
      {"alliance of a row", roster(1, true), readRoster, {0, 3}, {4, 255}},
      {"alliance of an empty row", roster(3, true), readRoster, {0}, {4}},
      {"creatures of a row", roster(0, false), readRoster, {0, 1, 4}, {5, 255}},
      {"creatures of an empty row", roster(2, false), readRoster, {4}, {5}},
      {"side", side, readSide, {1, 2}, {0, 3, 255}},
      {"summary's landscape part",
       summary(true),
       readSummary,
       {0, sm::kPart_Limit},
       {sm::kPart_Limit + 1, 0xFFFFFFFFu}},
      {"summary's task part", summary(false), readSummary, {0, sm::kPart_Limit}, {sm::kPart_Limit + 1, 0xFFFFFFFFu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_name);
    for (uint64_t v : c.m_honest) {
      net::hMessage m = c.m_make(v);
      EXPECT_EQ(sm::kStatus_Ok, c.m_read(m, m_rights)) << v;
    }
    for (uint64_t v : c.m_hostile) {
      // Emptied for each value, so the line searched for below has to come from this very message.
      nettest::Spooled().clear();
      net::hMessage m = c.m_make(v);
      EXPECT_EQ(sm::kStatus_OutOfRange, c.m_read(m, m_rights)) << v;
      EXPECT_NE(std::string::npos, nettest::Spooled().find("no honest sender")) << v;
    }
  }
}

// Messages of the wrong length or with a block at odds with its length.
TEST_F(SessionMessagesTest, MessagesOfTheWrongLengthAreRefused) {
  // The claimed and the real length are set apart, so a hunk can promise more or fewer bytes than
  // follow.
  auto idChunk = [](uint32_t claimed, uint32_t present) {
    Bytes b = {148};
    Put64(b, kPeer);
    Put32(b, claimed);
    b.resize(b.size() + present, 0xAB);
    return b;
  };
  // Starts from a message that would read and takes one byte away, so nothing but the length can
  // be at fault.
  Bytes summaryShort = WireBytes(sm::Write(146, sm::Summary{kPeer}));
  summaryShort.pop_back();
  Bytes summaryLong = WireBytes(sm::Write(146, sm::Summary{kPeer}));
  summaryLong.push_back(0);
  Bytes summarySmallBlock = {146};
  Put64(summarySmallBlock, kPeer);
  for (int i = 0; i < 6; ++i) Put32(summarySmallBlock, 0);
  // The block claims 19 bytes but 20 follow, so the message has its proper 57 bytes and only the
  // inner length gives it away.
  Put32(summarySmallBlock, 19);
  summarySmallBlock.resize(summarySmallBlock.size() + 20, 0);
  Bytes crcOdd = {147};
  Put64(crcOdd, kPeer);
  // Six bytes are one and a half CRC values. The claimed length agrees with what follows, so the
  // reader has to check for whole values as well.
  Put32(crcOdd, 6);
  crcOdd.resize(crcOdd.size() + 6, 0);
  Bytes crcHuge = {150};
  Put64(crcHuge, kPeer);
  // 8196 bytes are 2049 whole values and the claimed length is true, so only an upper bound on the
  // table can refuse it.
  Put32(crcHuge, 8196);
  crcHuge.resize(crcHuge.size() + 8196, 0);
  // All four slots are in use here, and the four bytes added next make a fifth that the structure
  // has no room for.
  Bytes readyLong = WireBytes(sm::Write(129, sm::Ready{kPeer, true, 1, 4, {1, 2, 3, 4}}));
  readyLong.resize(readyLong.size() + 4, 0);
  Bytes affEmpty = {161};
  Bytes affFive = {161};
  // Five rows of 9 bytes, an 8-byte id and a 1-byte side each, after the type byte. No row count
  // is sent, so the number of rows follows from the length alone.
  affFive.resize(1 + 45, 0);
  Bytes stepWithField = {154, 0};
  Bytes idShort = {142, 1, 2, 3};
  struct Case {
    const char* m_pName;
    Bytes m_wire;
  };
  const std::vector<Case> cases = {
      {"hunk of 1025 bytes", idChunk(1025, 1025)},
      {"hunk claiming more than it holds", idChunk(1024, 1000)},
      {"hunk claiming less than it holds", idChunk(10, 11)},
      {"hunk with no length", Bytes{148, 2, 0, 0, 0, 0, 0, 0x11, 0x11}},
      {"summary one byte short", summaryShort},
      {"summary one byte long", summaryLong},
      {"summary with a 19-byte random state", summarySmallBlock},
      {"CRC table not of whole values", crcOdd},
      {"CRC table past the exchange buffer", crcHuge},
      {"ready with five slots", readyLong},
      {"no affiliation rows", affEmpty},
      {"five affiliation rows", affFive},
      {"turn step with a field", stepWithField},
      {"id cut short", idShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    // The lengths are checked under both packet classes, as each one keeps its own size.
    for (bool bAdhoc : {false, true}) {
      net::hMessage m = Received(c.m_wire, kPeer, bAdhoc);
      sm::eStatus status = sm::kStatus_Ok;
      // The type byte picks the structure, because a reader given another layout would answer with
      // a wrong type before it came to the length.
      switch (c.m_wire[0]) {
        case 146: {
          sm::Summary out;
          status = sm::Read(m, m_rights, &out);
          break;
        }
        case 147:
        case 150: {
          sm::CrcTable out;
          status = sm::Read(m, m_rights, &out);
          break;
        }
        case 148: {
          sm::Chunk out;
          status = sm::Read(m, m_rights, &out);
          // A refused hunk must not leave its claimed length behind, or a caller could go on to
          // copy bytes that never arrived.
          EXPECT_EQ(0u, out.m_length);
          break;
        }
        case 129: {
          sm::Ready out;
          status = sm::Read(m, m_rights, &out);
          break;
        }
        case 161: {
          sm::Affiliations out;
          status = sm::Read(m, m_rights, &out);
          break;
        }
        case 154: {
          sm::NoFields out;
          status = sm::Read(m, m_rights, &out);
          break;
        }
        default: {
          sm::IdOnly out;
          status = sm::Read(m, m_rights, &out);
        }
      }
      EXPECT_EQ(sm::kStatus_BadLength, status);
    }
  }
}

TEST_F(SessionMessagesTest, LayoutsAreTiedToTheirTypes) {
  // A summary read as an identifier, a chunk type written as a word, types
  // outside the catalogue.
  net::hMessage m = Received(WireBytes(sm::Write(146, sm::Summary{kPeer})), kPeer);
  sm::IdOnly id;
  EXPECT_EQ(sm::kStatus_WrongType, sm::Read(m, m_rights, &id));
  // A type paired with a layout it does not use gives an empty handle and no message, so a caller
  // has to check the handle before relying on it.
  EXPECT_FALSE(sm::Write(139, sm::Word{1}).Get());
  EXPECT_FALSE(sm::Write(157, sm::NoFields{}).Get());
  EXPECT_FALSE(sm::Write(169, sm::NoFields{}).Get());
  // Put together by hand, since the writer makes no message of this type.
  net::hMessage unknown = Received({157}, kHost);
  sm::NoFields nf;
  EXPECT_EQ(sm::kStatus_WrongType, sm::Read(unknown, m_rights, &nf));
  net::hMessage empty;
  // An empty handle is a legal argument and is answered like an unknown type.
  EXPECT_EQ(sm::kStatus_WrongType, sm::Read(empty, m_rights, &nf));
  // 132 may carry the id alone; 130 may not.
  net::hMessage withdraw = Received(WireBytes(sm::Write(132, sm::Ready{kPeer})), kPeer);
  sm::Ready ready;
  EXPECT_EQ(sm::kStatus_Ok, sm::Read(withdraw, m_rights, &ready));
  // The flag, not the token's value, tells that no token was sent.
  EXPECT_FALSE(ready.m_bHasToken);
  Bytes refusedShort = {130};
  Put64(refusedShort, kPeer);
  net::hMessage refused = Received(refusedShort, kHost);
  // The same nine bytes of type and id that 132 accepts are too short for 130, although both types
  // fill the same structure.
  EXPECT_EQ(sm::kStatus_BadLength, sm::Read(refused, m_rights, &ready));
}

}  // namespace
