// The telnet debug console: dormant until started (no socket at all),
// screen building, and a started console served to real clients on the
// loopback address, including overlong and malformed input.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "XApp/TelnetObject.h"

using namespace std::string_literals;

namespace {

// ---------------------------------------------------------------------------
// Sockets of this process, from /proc.

std::set<std::string> OwnSocketInodes() {
  std::set<std::string> inodes;
  DIR* pDir = opendir("/proc/self/fd");
  // An unreadable directory gives the same empty set as a process without sockets, so callers
  // cannot tell the two apart.
  if (!pDir) return inodes;
  while (dirent* pEntry = readdir(pDir)) {
    char target[256];
    std::string link = std::string("/proc/self/fd/") + pEntry->d_name;
    // readlink does not terminate the text, so one byte is held back and the zero written at
    // target[n] stays inside the array. Entries that are not links, such as "." and "..", make it
    // fail and are skipped.
    ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
    if (n <= 0) continue;
    target[n] = 0;
    std::string t(target);
    // A socket's link reads like "socket:[12345]", 14 characters long. Skipping the 8 of the
    // prefix and taking 14 - 9 = 5 drops the closing bracket too and leaves "12345".
    if (t.rfind("socket:[", 0) == 0) inodes.insert(t.substr(8, t.size() - 9));
  }
  closedir(pDir);
  return inodes;
}

// Local addresses ("0100007F:1F90") of this process's listening TCP sockets.
std::vector<std::string> OwnListeningSockets() {
  // The kernel's tables also list sockets of other processes, so rows are matched by inode against
  // the descriptors this process holds.
  std::set<std::string> own = OwnSocketInodes();
  std::vector<std::string> found;
  for (const char* pTable : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream table(pTable);
    std::string line;
    std::getline(table, line);  // header
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      // The columns are split at white space only. Pairs joined by a colon, such as the two queue
      // sizes, count as one field, which makes the inode the tenth.
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      // State is printed in hex, and 0A is the listening state. Established connections of the
      // test clients are left out by this check.
      if (state == "0A" && own.count(inode)) found.push_back(local);
    }
  }
  return found;
}

// Builds the text the kernel prints for 127.0.0.1. The address appears as a 32-bit word in host
// order, so the bytes look reversed on a little-endian machine, while the port reads normally:
// 8080 gives "0100007F:1F90".
std::string LoopbackAddress(uint16_t port) {
  char text[32];
  std::snprintf(text, sizeof(text), "0100007F:%04X", port);
  return text;
}

// A port that is free on the loopback address right now.
uint16_t FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel to choose a free port; getsockname then tells which one it was.
  address.sin_port = 0;
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  // Closing gives the port back so that the console can bind it. From here on nothing reserves it,
  // which is why SetUp tries more than once.
  close(fd);
  return ntohs(address.sin_port);
}

// Whether anything accepts a connection at the loopback port.
bool CanConnect(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // The kernel completes the connection from the listen queue, so this succeeds without the
  // console being updated, even though both ends share one thread.
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return ok;
}

// ---------------------------------------------------------------------------
// A telnet client on the loopback address. The console runs on this thread,
// so every wait pumps it: at most kRounds rounds of 1 ms.

constexpr int kRounds = 2000;

// The client and the console take turns on one thread, so no call here may block while it waits
// for the other side. Received bytes pile up in m_received until Take empties it. The descriptor
// is owned by the object and closed by its destructor.
class Client {
 public:
  explicit Client(uint16_t port) {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    m_bConnected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    // Set only after the blocking connect has finished. From now on recv returns -1 when nothing
    // is there; a blocking recv would hang for good, since the console could not run to send
    // anything.
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
  }
  ~Client() { Close(); }
  void Close() {
    if (m_fd >= 0) close(m_fd);
    // The reset makes a second Close harmless. Without it the destructor would close the same
    // number again after a test's own Close, perhaps hitting a descriptor opened since.
    m_fd = -1;
  }

  void Send(const std::string& bytes) {
    size_t sent = 0;
    for (int i = 0; sent < bytes.size() && i < kRounds; ++i) {
      // The kernel may take only part of the bytes, so the loop resumes at the offset reached.
      // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
      // the test program.
      ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += (size_t)n;
      } else {
        // A full socket buffer drains only when the console reads, so it gets an update before the
        // next try. Terminal 0 is pumped here, whichever terminal the client uses.
        Pump(0);
      }
    }
    // A failed ASSERT returns from this method only. The test is marked as failed, but its caller
    // carries on.
    ASSERT_EQ(sent, bytes.size());
  }

  // One round: the console's update for the terminal, then what arrived.
  void Pump(uint32_t terminal) {
    TelnetObject::Update(terminal);
    char buffer[4096];
    for (;;) {
      ssize_t n = recv(m_fd, buffer, sizeof(buffer), 0);
      if (n > 0) {
        m_received.append(buffer, (size_t)n);
        continue;
      }
      // Zero means the peer closed in an orderly way. An error, including "nothing there yet",
      // gives -1 and ends the round without setting the flag.
      if (n == 0) m_bPeerClosed = true;
      break;
    }
    usleep(1000);
  }

  // The condition is tested after each round, so at least one update runs even if it already
  // holds. It is called repeatedly and may have effects: several tests drain commands inside it.
  bool PumpUntil(const std::function<bool()>& done, uint32_t terminal = 0) {
    for (int i = 0; i < kRounds; ++i) {
      Pump(terminal);
      if (done()) return true;
    }
    return false;
  }
  bool WaitFor(const std::string& text, uint32_t terminal = 0) {
    // The search covers everything since the last Take, so text from an earlier step can satisfy
    // it. Call Take first when only a new answer should count.
    return PumpUntil([&] { return m_received.find(text) != std::string::npos; }, terminal);
  }
  // Takes what was received so far.
  std::string Take() {
    std::string s;
    s.swap(m_received);
    return s;
  }

  int m_fd = -1;
  bool m_bConnected = false;
  bool m_bPeerClosed = false;
  std::string m_received;
};

const char* const kWelcome = "You are connected to the Tarnik telnet server V0.1";

// ---------------------------------------------------------------------------
// The dormant console.

TEST(TelnetObjectDormant, NothingHappensAndNothingListens) {
  // The console's state is static, so this test needs it to be stopped on entry, even when fixture
  // tests ran earlier in the same process.
  ASSERT_FALSE(TelnetObject::c_bInitialised);
  EXPECT_TRUE(OwnListeningSockets().empty());
  std::set<std::string> socketsBefore = OwnSocketInodes();

  EXPECT_EQ(TelnetObject::RegisterService("Graphical Resource Manager"), -1);
  // 15 is the last terminal, 16 the first number past the end, and 0xFFFFFFFF what -1 becomes when
  // passed as unsigned.
  for (uint32_t terminal : {0u, 15u, 16u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(TelnetObject::IsClientConnected(terminal));
    EXPECT_FALSE(TelnetObject::IsNewlyConnected(terminal));
    EXPECT_FALSE(TelnetObject::IsDataAvailable(terminal));
    EXPECT_FALSE(TelnetObject::IsCommandAvailable(terminal));
    EXPECT_EQ(TelnetObject::GetNextCommand(terminal), nullptr);
    EXPECT_EQ(TelnetObject::GetNextCharacter(terminal), 0);
  }
  XString page;
  TelnetObject::Clear(page);
  TelnetObject::Home(page);
  TelnetObject::SetPosition(page, 0, 0);
  TelnetObject::SendText(page, "text", TelnetObject::kTerminalGreen);
  TelnetObject::SendTextLine(page, "line", TelnetObject::kTerminalRed);
  TelnetObject::SendText(page, 7, TelnetObject::kTerminalRed);
  EXPECT_TRUE(page.IsEmpty());
  char text[] = "ab\bc";
  // While dormant the text and its length come back untouched. A started console would turn the
  // same bytes into "ac".
  EXPECT_EQ(TelnetObject::ApplyDeletes(text, 4), 4u);
  EXPECT_STREQ(text, "ab\bc");

  // Update only advances the keep-alive counters.
  uint32_t keepAlive = TelnetObject::c_uKeepAlive;
  uint32_t pause = TelnetObject::c_uKeepAlivePause;
  // Stops one step before the wrap: with a pause of 100, 99 updates leave 1. The next update
  // reloads 100 and moves c_uKeepAlive on by one.
  for (uint32_t i = 0; i + 1 < pause; ++i) TelnetObject::Update(0);
  EXPECT_EQ(TelnetObject::c_uKeepAlivePause, 1u);
  EXPECT_EQ(TelnetObject::c_uKeepAlive, keepAlive);
  // A different terminal number finishes the count begun with terminal 0, which shows that the
  // counters are shared and not kept per terminal.
  TelnetObject::Update(3);
  EXPECT_EQ(TelnetObject::c_uKeepAlivePause, 100u);
  EXPECT_EQ(TelnetObject::c_uKeepAlive, keepAlive + 1);

  EXPECT_FALSE(TelnetObject::c_bInitialised);
  // Compared with the earlier set and not with an empty one, because the process may have been
  // started with sockets of its own.
  EXPECT_EQ(OwnSocketInodes(), socketsBefore);
  EXPECT_TRUE(OwnListeningSockets().empty());
}

// ---------------------------------------------------------------------------
// A started console.

class TelnetObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Another program may take the port between the look and the start.
    ZRESULT r = ZYM_E_FAIL;
    for (int attempt = 0; attempt < 5 && r != ZYM_OK; ++attempt) {
      m_nPort = FreePort();
      r = TelnetObject::Initialise(m_nPort);
    }
    ASSERT_EQ(r, ZYM_OK);
  }
  // Needed after every test, because a console left running would make the next Initialise fail.
  void TearDown() override { TelnetObject::Shutdown(); }

  // A client that picked the service on terminal `service`.
  void Attach(Client& client, uint32_t service) {
    ASSERT_TRUE(client.m_bConnected);
    // The service must be registered before this is called, as keys of empty slots are ignored.
    // "Q. Disconnect" stands near the end of the menu, so seeing it means the service lines have
    // arrived.
    ASSERT_TRUE(client.WaitFor("Q. Disconnect"));
    // Slots are picked by one hex digit: service 3 sends "3" and service 10 sends "a". The service
    // must be below 16, the length of the digit string.
    char key[2] = {(char)("0123456789abcdef"[service]), 0};
    client.Take();
    client.Send(key);
    // The update is given the terminal of the service just picked, which has the same number as
    // its slot.
    ASSERT_TRUE(client.PumpUntil([&] { return TelnetObject::IsClientConnected(service); }, service));
  }
  // Pumps until the terminal has a command line.
  bool WaitForCommand(Client& client, uint32_t terminal = 0) {
    return client.PumpUntil([&] { return TelnetObject::IsCommandAvailable(terminal); }, terminal);
  }

  uint16_t m_nPort = 0;
};

TEST_F(TelnetObjectTest, ListensOnLoopbackOnlyWhileStarted) {
  // Comparing the whole list proves both that there is exactly one listener and that it is bound
  // to the loopback address, not to every interface.
  EXPECT_EQ(OwnListeningSockets(), std::vector<std::string>{LoopbackAddress(m_nPort)});
  EXPECT_TRUE(CanConnect(m_nPort));
  // Starting twice is refused; the port stays the console's.
  EXPECT_EQ(TelnetObject::Initialise(m_nPort), ZYM_E_FAIL);
  TelnetObject::Shutdown();
  EXPECT_TRUE(OwnListeningSockets().empty());
  EXPECT_FALSE(CanConnect(m_nPort));
  EXPECT_EQ(TelnetObject::RegisterService("x"), -1);
  // The same port can be had again.
  ASSERT_EQ(TelnetObject::Initialise(m_nPort), ZYM_OK);
  EXPECT_EQ(OwnListeningSockets(), std::vector<std::string>{LoopbackAddress(m_nPort)});
}

TEST_F(TelnetObjectTest, ScreenBuilding) {
  XString page;
  // A bare line feed becomes CR LF; one after a CR stays as it is.
  TelnetObject::SendText(page, "a\nb\r\nc", TelnetObject::kTerminalGreen);
  EXPECT_STREQ(page.c_str(), "\033[1;32ma\r\nb\r\nc\033[m");

  page = "";
  TelnetObject::SetPosition(page, 0, 0);
  EXPECT_STREQ(page.c_str(), "\033[1;1H");
  page = "";
  // Positions are given from zero with the column first, while the terminal wants them from one
  // with the row first. Column 4, row 9 therefore becomes "10;5".
  TelnetObject::SetPosition(page, 4, 9);
  EXPECT_STREQ(page.c_str(), "\033[10;5H");

  page = "";
  // The line end added by SendTextLine comes after the colour reset, whereas a line feed inside
  // the text is converted within the coloured part.
  TelnetObject::SendTextLine(page, "\nx", TelnetObject::kTerminalBlack);
  TelnetObject::SendText(page, -42, TelnetObject::kTerminalGrey);
  EXPECT_STREQ(page.c_str(), "\033[0;30m\r\nx\033[m\r\n\033[0;37m-42\033[m");

  const char* const colours[] = {"\033[0;30m", "\033[1;31m", "\033[1;32m", "\033[1;33m", "\033[1;34m",
                                 "\033[1;35m", "\033[1;36m", "\033[1;37m", "\033[0;37m", "\033[m"};
  // Runs one past the last known colour, so 10 exercises the fallback to entry 9.
  for (uint32_t c = 0; c <= 10; ++c) {
    page = "";
    TelnetObject::SendText(page, "t", (TelnetObject::TerminalColoursEnum)c);
    // An unknown colour reads as the reset.
    std::string expect = std::string(colours[c <= 9 ? c : 9]) + "t\033[m";
    EXPECT_EQ(std::string(page.c_str()), expect) << c;
  }

  page = "";
  TelnetObject::Clear(page);
  // The screen is wiped by 25 runs of 80 spaces, with no line ends between them.
  std::string clearLine = "\033[m" + std::string(80, ' ') + "\033[m";
  std::string expect = "\033[0;0H";
  for (int i = 0; i < 25; ++i) expect += clearLine;
  EXPECT_EQ(std::string(page.c_str()), expect);

  // A page never grows past what a string holds.
  page = "";
  std::string big(40000, 'x');
  // Each call adds 7 bytes of colour, 40000 of text and 3 of reset. Two calls ask for 80020 bytes,
  // and the page must stop exactly at the limit.
  TelnetObject::SendText(page, big.c_str(), TelnetObject::kTerminalRed);
  TelnetObject::SendText(page, big.c_str(), TelnetObject::kTerminalRed);
  EXPECT_EQ(page.GetLength(), XString::kMaxLength);
}

TEST_F(TelnetObjectTest, ApplyDeletes) {
  struct Case {
    std::string m_in;
    std::string m_out;
  };
  // The s suffix keeps the full length of literals with embedded zeros. Literals are split before
  // "b" because a hex escape would otherwise swallow it as another digit. In the data, 0xFF starts
  // a telnet command: 0xFB and 0xFD take one option byte, 0xFA runs up to 0xF0, and a doubled 0xFF
  // stands for one plain 0xFF.
  const Case cases[] = {
      {"abc\bd"s, "abd"s},
      {"\b\bab"s, "ab"s},
      {"ab\b\b\b"s, ""s},
      // Telnet commands go before backspaces are applied.
      {"a\xff\xfb\x01"
       "b"s,
       "ab"s},
      {"a\xff\xfa\x1f\x00\x50\x00\x18\xf0"
       "b"s,
       "ab"s},
      {"a\xff\xf4"
       "b"s,
       "ab"s},
      {"a\xff\xff"
       "b"s,
       "a\xff"
       "b"s},
      {"x\xff\xfb\x01\b"s, ""s},
      {"a\x00\bb"s, "ab"s},
      // Unfinished commands run to the end.
      {"ab\xff"s, "ab"s},
      {"ab\xff\xfa\x01\x02"s, "ab"s},
      {"ab\xff\xfd"s, "ab"s},
  };
  for (const Case& c : cases) {
    // Must stay larger than the longest case, since the byte after the result is read below.
    char buffer[64] = {};
    std::memcpy(buffer, c.m_in.data(), c.m_in.size());
    // The buffer is edited in place and the new length returned: "abc", backspace, "d" goes in as
    // 5 bytes and comes out as 3.
    uint32_t length = TelnetObject::ApplyDeletes(buffer, (uint32_t)c.m_in.size());
    EXPECT_EQ(std::string(buffer, length), c.m_out);
    EXPECT_EQ(buffer[length], 0);
  }
}

TEST_F(TelnetObjectTest, ServiceTable) {
  EXPECT_EQ(TelnetObject::RegisterService("First"), 0);
  std::string longName(200, 'n');
  EXPECT_EQ(TelnetObject::RegisterService(longName.c_str()), 1);
  // Names are cut to 127 characters; the 200 given here lose their last 73.
  EXPECT_EQ(std::string(TelnetObject::c_pServiceNames[1]), longName.substr(0, 127));
  EXPECT_TRUE(TelnetObject::c_bResendWelcomeScreen);
  for (int i = 2; i < 16; ++i) EXPECT_EQ(TelnetObject::RegisterService("More"), i);
  // The death check runs in a child process, so this process keeps its 16 services and can still
  // shut down normally. The empty pattern accepts whatever message is printed.
  EXPECT_DEATH(TelnetObject::RegisterService("One too many"), "");
}

TEST_F(TelnetObjectTest, ClientPicksAServiceAndTypesCommands) {
  ASSERT_EQ(TelnetObject::RegisterService("Test page"), 0);
  Client client(m_nPort);
  ASSERT_TRUE(client.m_bConnected);
  ASSERT_TRUE(client.WaitFor("Q. Disconnect"));
  std::string welcome = client.Take();
  EXPECT_NE(welcome.find(kWelcome), std::string::npos);
  EXPECT_NE(welcome.find(std::string(71, '*')), std::string::npos);
  // A taken slot is shown in bright white and a free one in grey. The line end lies before the
  // reset because it is part of the text sent.
  EXPECT_NE(welcome.find("\033[1;37m0. Test page\r\n\033[m"), std::string::npos);
  EXPECT_NE(welcome.find("\033[0;37m1. <no service available>\r\n\033[m"), std::string::npos);
  EXPECT_NE(welcome.find("f. <no service available>"), std::string::npos);
  EXPECT_FALSE(TelnetObject::IsClientConnected(0));

  // Keys of empty slots are ignored.
  client.Send("5");
  // Nothing signals that a key was ignored, so a fixed number of rounds gives the console time to
  // react wrongly.
  for (int i = 0; i < 20; ++i) client.Pump(5);
  EXPECT_FALSE(TelnetObject::IsClientConnected(5));

  client.Send("0");
  ASSERT_TRUE(client.PumpUntil([] { return TelnetObject::IsClientConnected(0); }));
  EXPECT_TRUE(TelnetObject::IsNewlyConnected(0));
  // The first call consumes the flag, so a page sees each new connection once.
  EXPECT_FALSE(TelnetObject::IsNewlyConnected(0));

  // Typed lines come back as echo and become commands.
  client.Take();
  client.Send("hello\r\n");
  ASSERT_TRUE(WaitForCommand(client));
  EXPECT_STREQ(TelnetObject::GetNextCommand(0), "hello");
  EXPECT_EQ(TelnetObject::GetNextCommand(0), nullptr);
  ASSERT_TRUE(client.WaitFor("hello\r\n"));
  client.Send("abc\bd\r\n");
  ASSERT_TRUE(WaitForCommand(client));
  EXPECT_STREQ(TelnetObject::GetNextCommand(0), "abd");

  // The page's answer.
  client.Take();
  // The terminal number in place of a page selects the overload that sends straight to the client.
  TelnetObject::SendText(0u, "page\n", TelnetObject::kTerminalCyan);
  ASSERT_TRUE(client.WaitFor("\033[1;36mpage\r\n\033[m"));

  // Without echo nothing comes back.
  TelnetObject::Echo(0, false);
  client.Take();
  client.Send("quiet\r\n");
  ASSERT_TRUE(WaitForCommand(client));
  EXPECT_STREQ(TelnetObject::GetNextCommand(0), "quiet");
  // The command may be ready before a stray echo would arrive, so more rounds are pumped before
  // looking for its absence.
  for (int i = 0; i < 20; ++i) client.Pump(0);
  EXPECT_EQ(client.m_received.find("quiet"), std::string::npos);
}

TEST_F(TelnetObjectTest, CharactersSkipTelnetCommands) {
  ASSERT_EQ(TelnetObject::RegisterService("Keys"), 0);
  Client client(m_nPort);
  Attach(client, 0);
  TelnetObject::Echo(0, false);
  client.Send(
      "a\xff\xfb\x01"
      "b\xff\xfa\x1f\x00\x50\x00\x18\xf0"
      "c\xff\xff"s);
  std::string keys;
  ASSERT_TRUE(client.PumpUntil([&] {
    while (TelnetObject::IsDataAvailable(0)) {
      char c = TelnetObject::GetNextCharacter(0);
      // Data can be reported while no character comes out of it. Leaving the loop lets the next
      // round fetch more bytes instead of spinning here.
      if (c == 0) break;
      keys += c;
    }
    return keys.size() >= 4;
  }));
  // Two option commands vanish and the doubled 0xFF arrives as a single character, so four keys
  // remain.
  EXPECT_EQ(keys, "abc\xff");
  EXPECT_EQ(TelnetObject::GetNextCharacter(0), 0);
}

TEST_F(TelnetObjectTest, SurvivesOverlongAndMalformedInput) {
  ASSERT_EQ(TelnetObject::RegisterService("Robust"), 0);
  Client client(m_nPort);
  Attach(client, 0);
  TelnetObject::Echo(0, false);

  // A line of 254 bytes is the longest that is taken.
  client.Send(std::string(254, 'k') + "\r");
  ASSERT_TRUE(WaitForCommand(client));
  EXPECT_EQ(std::string(TelnetObject::GetNextCommand(0)), std::string(254, 'k'));

  // 255 bytes before the carriage return: discarded with the warnings.
  client.Take();
  // The good line travels in the same send, which shows that dropping the overlong one does not
  // take its successor along.
  client.Send(std::string(255, 'x') + "\rnext\r");
  ASSERT_TRUE(WaitForCommand(client));
  EXPECT_STREQ(TelnetObject::GetNextCommand(0), "next");
  EXPECT_NE(client.m_received.find("too big to fit in the receive buffer"), std::string::npos);

  // Thousands of bytes without a line end: emptied and warned, again and
  // again, and the console goes on.
  client.Take();
  client.Send(std::string(10000, 'y'));
  // The first carriage return ends whatever is left of the long run, which may come out as a
  // shorter command. "ok" then stands on a line of its own.
  client.Send("\rok\r");
  std::vector<std::string> commands;
  // The commands are copied into strings as they are drained, and only the last one decides. How
  // many leftovers come before it is left open.
  ASSERT_TRUE(client.PumpUntil([&] {
    while (TelnetObject::IsCommandAvailable(0)) commands.push_back(TelnetObject::GetNextCommand(0));
    return !commands.empty() && commands.back() == "ok";
  }));
  for (const std::string& c : commands) EXPECT_LE(c.size(), TelnetObject::kMaxCommandLength);
  EXPECT_NE(client.m_received.find("A spurious command may now be processed."), std::string::npos);

  // Malformed telnet commands, NULs, control bytes and random bytes.
  std::string junk;
  uint32_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    // A fixed seed makes the bytes the same on every run, and unsigned overflow is well defined.
    // The character comes from bits 16 to 23: the first step gives 3429651764, whose byte there is
    // 108, the letter "l".
    seed = seed * 1103515245u + 12345u;
    char c = (char)(seed >> 16);
    // Ctrl-C would return the client to the menu.
    if (c != 3) junk += c;
  }
  junk += "\xff\xfa\x01\x02\x04"s;  // a sub-negotiation that ends only later
  client.Send(junk);
  // 0xF0 ends the sub-negotiation left open by the junk, and the carriage return ends the junk
  // line, so that "still here" is not glued to either.
  client.Send("\xf0\rstill here\r");
  commands.clear();
  ASSERT_TRUE(client.PumpUntil([&] {
    while (TelnetObject::IsCommandAvailable(0)) commands.push_back(TelnetObject::GetNextCommand(0));
    // Reading single characters as well puts the same junk through the character path between the
    // line reads.
    TelnetObject::GetNextCharacter(0);
    return !commands.empty() && commands.back() == "still here";
  }));
  EXPECT_TRUE(TelnetObject::IsClientConnected(0));
  EXPECT_LE(TelnetObject::c_CommandLines[0].size(), TelnetObject::kMaxQueuedCommands);
}

TEST_F(TelnetObjectTest, CommandQueueIsBounded) {
  ASSERT_EQ(TelnetObject::RegisterService("Queue"), 0);
  Client client(m_nPort);
  Attach(client, 0);
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "line" + std::to_string(i) + "\r";
  client.Send(lines);
  // One line is taken per update; the queue keeps the newest.
  ASSERT_TRUE(client.PumpUntil([] {
    // Looks into the queue directly, because taking commands while waiting would make room and the
    // bound would never be reached.
    return !TelnetObject::c_CommandLines[0].empty() &&
           std::string(TelnetObject::c_CommandLines[0].back().c_str()) == "line99";
  }));
  EXPECT_EQ(TelnetObject::c_CommandLines[0].size(), TelnetObject::kMaxQueuedCommands);
  EXPECT_STREQ(TelnetObject::GetNextCommand(0), "line84");
}

TEST_F(TelnetObjectTest, CtrlCReturnsToTheMenuAndClosingDrops) {
  ASSERT_EQ(TelnetObject::RegisterService("Menu"), 0);
  Client client(m_nPort);
  Attach(client, 0);
  // Without a carriage return this stays pending as data and never becomes a command.
  client.Send("half a line");
  ASSERT_TRUE(client.PumpUntil([] { return TelnetObject::IsDataAvailable(0); }));
  client.Take();
  client.Send("\x03");
  ASSERT_TRUE(client.PumpUntil([] {
    TelnetObject::IsDataAvailable(0);
    return !TelnetObject::IsClientConnected(0);
  }));
  ASSERT_TRUE(client.WaitFor(kWelcome));
  // The pending text went with it; the client can pick again.
  client.Take();
  client.Send("0");
  ASSERT_TRUE(client.PumpUntil([] { return TelnetObject::IsClientConnected(0); }));
  // Picking the same service again must not bring back the half line typed before the menu.
  EXPECT_FALSE(TelnetObject::IsDataAvailable(0));

  client.Close();
  // The client's descriptor is gone by now, so its recv just fails, but each round still updates
  // the console, which has to notice the close.
  ASSERT_TRUE(client.PumpUntil([] { return !TelnetObject::IsClientConnected(0); }));
  EXPECT_FALSE(TelnetObject::IsNewlyConnected(0));
}

TEST_F(TelnetObjectTest, QuitAndAccessDenied) {
  Client leaving(m_nPort);
  ASSERT_TRUE(leaving.WaitFor("Q. Disconnect"));
  // The menu shows a capital Q, and the small letter works as well.
  leaving.Send("q");
  ASSERT_TRUE(leaving.PumpUntil([&] { return leaving.m_bPeerClosed; }));

  // Sixteen clients wait at the menu; the seventeenth is turned away.
  std::vector<std::unique_ptr<Client>> waiting;
  for (int i = 0; i < 16; ++i) {
    // Held by pointer so that growing the vector does not copy a Client, whose destructor would
    // close the shared descriptor. Waiting for each menu makes sure that all sixteen are in place
    // before the next one connects.
    waiting.push_back(std::make_unique<Client>(m_nPort));
    ASSERT_TRUE(waiting.back()->WaitFor("Q. Disconnect"));
  }
  Client denied(m_nPort);
  ASSERT_TRUE(denied.PumpUntil([&] { return denied.m_bPeerClosed; }));
  // The flag is set only after recv has handed over everything sent before the close, so the
  // message is complete by now.
  EXPECT_NE(denied.m_received.find("** ERROR ** Access Denied\r\n"), std::string::npos);
  EXPECT_EQ(denied.m_received.find(kWelcome), std::string::npos);

  // A service registered now is shown to every waiting client.
  ASSERT_EQ(TelnetObject::RegisterService("Late"), 0);
  for (auto& c : waiting) {
    // A round reads only its own client's socket. Screens sent to the others meanwhile stay in
    // their socket buffers, so this Take drops old text and not the new menu.
    c->Take();
    ASSERT_TRUE(c->WaitFor("0. Late"));
  }
}

}  // namespace
