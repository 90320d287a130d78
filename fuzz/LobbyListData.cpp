// The texts a lobby's host publishes as the lobby browser takes them: the
// input is split at zero bytes into the host name, the game settings and
// the two slot texts (missing ones are null). Every field of the entry ends
// up terminated within its size and holds a prefix of its text (the
// settings, of the text their key stands for).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "frontend/TextMan.h"
#include "online/SteamLobbyList.h"

namespace LobbyListDataFuzz {

namespace {

void CheckField(const char* pField, size_t size, const char* pText) {
  const void* pEnd = std::memchr(pField, 0, size);
  if (!pEnd) std::abort();
  const size_t n = (size_t)((const char*)pEnd - pField);
  const std::string text = pText ? pText : "";
  if (n > text.size() || text.compare(0, n, pField, n) != 0) std::abort();
  if (n < text.size() && n != size - 1) std::abort();
}

}  // namespace

int Initialize(int*, char***) { return 0; }

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 4096) return 0;
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (pData[i] == 0)
      parts.emplace_back();
    else
      parts.back().push_back((char)pData[i]);
  }
  const char* texts[4] = {};
  for (size_t i = 0; i < 4 && i < parts.size(); ++i) texts[i] = parts[i].c_str();
  SteamLobbyList::Entry entry;
  std::memset(&entry, 0x5A, sizeof entry);
  SteamLobbyList::TakeLobbyData(entry, texts[0], texts[1], texts[2], texts[3]);
  CheckField(entry.m_szName, sizeof entry.m_szName, texts[0]);
  const XString settings = TextMan::GetText(texts[1]);
  CheckField(entry.m_szSettings, sizeof entry.m_szSettings, settings.c_str());
  CheckField(entry.m_szFilled, sizeof entry.m_szFilled, texts[2]);
  CheckField(entry.m_szAvailable, sizeof entry.m_szAvailable, texts[3]);
  // Taken: all four texts were given and each fits its field whole.
  bool bTaken = true;
  const char* fields[4] = {entry.m_szName, entry.m_szSettings, entry.m_szFilled, entry.m_szAvailable};
  const char* expected[4] = {texts[0], settings.c_str(), texts[2], texts[3]};
  for (int i = 0; i < 4; ++i) bTaken = bTaken && texts[i] && std::strcmp(fields[i], expected[i]) == 0;
  Fuzz::CountTaken(bTaken);
  return 0;
}

}  // namespace LobbyListDataFuzz

ZYM_FUZZ_TARGET(LobbyListData, LobbyListDataFuzz::TestOneInput, LobbyListDataFuzz::Initialize);
