// Shared by the board screens' tests: the older front end's fixture (the
// layouts read from the data folder), a social stand-in whose clan, icons
// and busy state the test sets, and a writer of board snapshot files that
// follows the file's layout table byte by byte (little-endian fields, no
// gaps), independent of the reader under test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The menu rows first: the older front end's helpers press them.
#include "widgets/BaseMenuItem.h"
// The older front end's fixture.
#include "game/base/ScopedGameInterface.h"
#include "game/screens/OlderFrontEndTestSupport.h"
#include "net/hClan.h"
#include "online/api/BoardSocialFallback.h"
#include "widgets/basescreens/GenericScreen.h"

namespace boardtest {

struct SnapRow {
  int64_t rank;
  std::string name;
  int64_t rating;
  int32_t won = 0;
  int32_t drawn = 0;
  int32_t lost = 0;
};

class SnapshotWriter {
 public:
  explicit SnapshotWriter(const char* pTag) { m_bytes.insert(m_bytes.end(), pTag, pTag + 4); }
  SnapshotWriter& Text(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
    return *this;
  }
  SnapshotWriter& I64(int64_t value) {
    for (int i = 0; i < 8; ++i) m_bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
    return *this;
  }
  SnapshotWriter& I32(int32_t value) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    return *this;
  }
  SnapshotWriter& GameRow(const SnapRow& r) { return I64(r.rank).Text(r.name).I64(r.rating); }
  SnapshotWriter& ClanRow(const SnapRow& r) {
    return I64(r.rank).Text(r.name).I32(r.won).I32(r.drawn).I32(r.lost).I64(r.rating);
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// A "GAME" snapshot of the rows, padded with empty rows to ten.
inline std::vector<uint8_t> GameSnapshot(const std::string& title, const std::vector<SnapRow>& rows) {
  SnapshotWriter w("GAME");
  w.Text(title);
  for (size_t i = 0; i < 10; ++i) w.GameRow(i < rows.size() ? rows[i] : SnapRow{0, "", 0});
  return w.Bytes();
}

inline std::vector<uint8_t> ClanSnapshot(const std::string& title, const std::vector<SnapRow>& rows) {
  SnapshotWriter w("CLAN");
  w.Text(title);
  for (size_t i = 0; i < 10; ++i) w.ClanRow(i < rows.size() ? rows[i] : SnapRow{0, "", 0});
  return w.Bytes();
}

// The player's clan, icons and the busy state as the test sets them; the
// profiles asked for are noted.
class SocialStandIn : public BoardSocialFallback {
 public:
  void GetClan(net::hClan& clan) override { clan = m_clan; }
  bool IsClanMember() override { return m_bMember; }
  XString GetIcons(const char*) override { return XString(m_icons.c_str()); }
  bool IsBusy() override { return m_bBusy; }
  void ViewProfile(const char* pName) override { m_Viewed.push_back(pName ? pName : ""); }
  net::hClan m_clan;
  bool m_bMember = false;
  bool m_bBusy = false;
  std::string m_icons;
  std::vector<std::string> m_Viewed;
};

class BoardsFixture : public olderfronttest::OlderFrontEndFixture {
 protected:
  void SetUp() override {
    OlderFrontEndFixture::SetUp();
    if (HasFatalFailure()) return;
    m_UseSocial.emplace(g_BoardSocial, &m_Social);
  }
  void TearDown() override {
    m_UseSocial.reset();
    OlderFrontEndFixture::TearDown();
  }
  // The text of the top alert and its identifier, empty without one.
  static std::string AlertText() {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() <= 0) return "";
    return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strText.c_str();
  }
  static std::string AlertId() {
    GenericScreen* p = GenericScreen::GetInstance();
    if (!p || p->GetAlertCount() <= 0) return "";
    return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strIdentifier.c_str();
  }
  static int32_t AlertCount() {
    GenericScreen* p = GenericScreen::GetInstance();
    return p ? p->GetAlertCount() : 0;
  }
  // Answers the top alert with the option and runs the queued callbacks.
  void Answer(int32_t option) {
    GenericScreen::SetOptionEx(option);
    Drain();
  }

  SocialStandIn m_Social;
  std::optional<ScopedGameInterface<IBoardSocial>> m_UseSocial;
};

}  // namespace boardtest
