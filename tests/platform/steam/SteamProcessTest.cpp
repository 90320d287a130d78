// The hub and clients as separate processes over ENet on loopback:
// tools/steamhub with two tools/steamprobe clients that exchange 10,000
// packets of 1 to 8192 bytes each way, in order and whole; killing the hub
// then warns both clients with severity 2. Statistics and scores survive a
// hub restart on the same database. A game whose hub was lost signs in
// again once the hub is back, keeping its listeners and warning hook; a
// menu's sign-in goes on behind it while the hub is away.
#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestDataPaths.h"
#include "steam/SteamApi.h"
#include "steam/SteamCallbackBase.h"
#include "steam/SteamCallbackRecords.h"
#include "steam/SteamContext.h"
#include "steam/SteamEnetLink.h"

extern char** environ;

namespace {

// The longest wait for a child's line or end: far longer than a busy
// machine takes, so that only what never comes fails.
constexpr int kWaitMs = 600000;

// A child process whose standard output the test reads line by line.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    m_fd = fds[0];
  }
  ~Child() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      Wait(10000);
    }
    if (m_fd >= 0) close(m_fd);
  }
  bool Started() const { return m_pid > 0; }
  // Waits up to timeoutMs for a line that starts with the prefix; returns it
  // (empty when none came).
  std::string WaitLine(const std::string& prefix, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      size_t nl;
      while ((nl = m_buffer.find('\n')) != std::string::npos) {
        std::string line = m_buffer.substr(0, nl);
        m_buffer.erase(0, nl + 1);
        m_lines.push_back(line);
        if (line.rfind(prefix, 0) == 0) return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return "";
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, (int)left.count()) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(m_fd, chunk, sizeof chunk);
      if (n <= 0) return "";
      m_buffer.append(chunk, (size_t)n);
    }
  }
  void Kill() { kill(m_pid, SIGKILL); }
  // The exit code, or -1 when it did not end in time.
  int Wait(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(m_pid, &status, WNOHANG);
      if (r == m_pid) {
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() >= deadline) return -1;
      // Drain the output so that the child never blocks on a full pipe.
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char chunk[4096];
        const ssize_t n = read(m_fd, chunk, sizeof chunk);
        if (n > 0) m_buffer.append(chunk, (size_t)n);
      }
    }
  }

 private:
  pid_t m_pid = -1;
  int m_fd = -1;
  std::string m_buffer;
  std::vector<std::string> m_lines;
};

class SteamProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("steamhub_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  // Starts a hub over the database on a free port (or the port of the
  // address given, for a hub started again); returns its address.
  std::unique_ptr<Child> StartHub(std::string* pAddress) {
    const std::string portFile = (m_dir / "port").string();
    std::filesystem::remove(portFile);
    const std::string listen = pAddress->empty() ? "127.0.0.1:0" : *pAddress;
    auto hub = std::make_unique<Child>(std::vector<std::string>{ZYM_STEAMHUB_TOOL, "--listen", listen, "--db",
                                                                (m_dir / "hub.db").string(), "--port-file", portFile});
    EXPECT_NE(hub->WaitLine("steamhub: listening", kWaitMs), "");
    std::ifstream in(portFile);
    unsigned port = 0;
    in >> port;
    EXPECT_NE(port, 0u);
    *pAddress = "127.0.0.1:" + std::to_string(port);
    return hub;
  }
  std::filesystem::path m_dir;
};

}  // namespace

TEST_F(SteamProcessTest, TwoProbesExchangeTenThousandPacketsAndHearTheHubGo) {
  std::string address;
  std::unique_ptr<Child> hub = StartHub(&address);
  ASSERT_FALSE(address.empty());
  Child a({ZYM_STEAMPROBE_TOOL, "--hub", address, "--user", "probeA", "exchange", "probeB", "10000", "wait-lost"});
  Child b({ZYM_STEAMPROBE_TOOL, "--hub", address, "--user", "probeB", "exchange", "probeA", "10000", "wait-lost"});
  ASSERT_TRUE(a.Started() && b.Started());
  EXPECT_NE(a.WaitLine("exchanged 10000", kWaitMs), "");
  EXPECT_NE(b.WaitLine("exchanged 10000", kWaitMs), "");
  hub->Kill();
  EXPECT_NE(a.WaitLine("lost 2", kWaitMs), "");
  EXPECT_NE(b.WaitLine("lost 2", kWaitMs), "");
  EXPECT_EQ(a.Wait(kWaitMs), 0);
  EXPECT_EQ(b.Wait(kWaitMs), 0);
}

TEST_F(SteamProcessTest, AJoinRequestReachesAnotherProcess) {
  std::string address;
  std::unique_ptr<Child> hub = StartHub(&address);
  Child b({ZYM_STEAMPROBE_TOOL, "--hub", address, "--user", "probeB", "expect-join-request"});
  Child a({ZYM_STEAMPROBE_TOOL, "--hub", address, "--user", "probeA", "join-request", "probeB", "1882000000000007"});
  const std::string line = b.WaitLine("join-request", kWaitMs);
  EXPECT_NE(line.find("lobby 1882000000000007"), std::string::npos) << line;
  EXPECT_EQ(b.Wait(kWaitMs), 0);
  EXPECT_EQ(a.Wait(kWaitMs), 0);
}

TEST_F(SteamProcessTest, InitFailsWithoutAHub) {
  // Nothing listens on the port of a hub that went: the link gives up.
  std::string address;
  { std::unique_ptr<Child> hub = StartHub(&address); }
  EXPECT_FALSE(SteamEnetLink::Open(address.c_str(), 300));
  EXPECT_FALSE(SteamEnetLink::Open("no-port", 300));
  // SteamAPI_Init needs the hub's address and the user's name, and a hub.
  unsetenv("ZYM_STEAM_HUB");
  setenv("ZYM_STEAM_USER", "someone", 1);
  EXPECT_FALSE(SteamAPI_Init());
  setenv("ZYM_STEAM_HUB", address.c_str(), 1);
  unsetenv("ZYM_STEAM_USER");
  EXPECT_FALSE(SteamAPI_Init());
  setenv("ZYM_STEAM_USER", "someone", 1);
  EXPECT_FALSE(SteamAPI_Init());
  EXPECT_EQ(SteamMatchmaking(), nullptr);
  unsetenv("ZYM_STEAM_HUB");
  unsetenv("ZYM_STEAM_USER");
}

TEST_F(SteamProcessTest, InitSignsInThroughTheEnvironment) {
  std::string address;
  std::unique_ptr<Child> hub = StartHub(&address);
  setenv("ZYM_STEAM_HUB", address.c_str(), 1);
  setenv("ZYM_STEAM_USER", "someone", 1);
  ASSERT_TRUE(SteamAPI_Init());
  ASSERT_NE(SteamUser(), nullptr);
  EXPECT_TRUE(SteamUser()->BLoggedOn());
  EXPECT_STREQ(SteamFriends()->GetPersonaName(), "someone");
  // A long load on the game's thread (longer than the link's time-out)
  // keeps the connection: the link's own thread answers the hub meanwhile.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  SteamAPI_RunCallbacks();
  EXPECT_TRUE(SteamUser()->BLoggedOn());
  SteamAPI_Shutdown();
  EXPECT_EQ(SteamUser(), nullptr);
  unsetenv("ZYM_STEAM_HUB");
  unsetenv("ZYM_STEAM_USER");
}

namespace {

int g_warnings = 0;
void CountWarning(int severity, const char*) {
  if (severity >= 2) ++g_warnings;
}

// Counts the lobby entries it hears.
class EnterListener : public CCallbackBase {
 public:
  void Run(void*) override { ++m_heard; }
  void Run(void*, bool, SteamAPICall_t) override {}
  int m_heard = 0;
};

}  // namespace

TEST_F(SteamProcessTest, InitSignsInAgainAfterTheHubIsLost) {
  std::string address;
  std::unique_ptr<Child> hub = StartHub(&address);
  setenv("ZYM_STEAM_HUB", address.c_str(), 1);
  setenv("ZYM_STEAM_USER", "someone", 1);
  ASSERT_TRUE(SteamAPI_Init());
  EnterListener entered;
  SteamAPI_RegisterCallback(&entered, LobbyEnter_t::k_iCallback);
  g_warnings = 0;
  SteamClient()->SetWarningMessageHook(&CountWarning);
  const uint64_t id = SteamUser()->GetSteamID();
  // While the client is connected, Init keeps it.
  ISteamUser* pBefore = SteamUser();
  EXPECT_TRUE(SteamAPI_Init());
  EXPECT_EQ(SteamUser(), pBefore);

  hub.reset();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_warnings == 0 && std::chrono::steady_clock::now() < deadline) {
    SteamAPI_RunCallbacks();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(g_warnings, 1);
  EXPECT_FALSE(SteamUser()->BLoggedOn());
  // No hub: no new sign-in, the lost client stays.
  EXPECT_FALSE(SteamAPI_Init());

  hub = StartHub(&address);
  ASSERT_TRUE(SteamAPI_Init());
  EXPECT_TRUE(SteamUser()->BLoggedOn());
  EXPECT_EQ(SteamUser()->GetSteamID(), id);
  // The listener registered with the lost client hears the new one.
  SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 4);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (entered.m_heard == 0 && std::chrono::steady_clock::now() < until) {
    SteamAPI_RunCallbacks();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(entered.m_heard, 1);
  // So does the warning hook: the next loss is told too.
  hub.reset();
  const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_warnings == 1 && std::chrono::steady_clock::now() < again) {
    SteamAPI_RunCallbacks();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(g_warnings, 2);
  SteamAPI_UnregisterCallback(&entered);
  SteamAPI_Shutdown();
  unsetenv("ZYM_STEAM_HUB");
  unsetenv("ZYM_STEAM_USER");
}

// A sign-in that does not wait: while nothing answers at the hub's address
// the call returns, and the connection's requests go on arriving there
// afterwards (a call that waited would return only once they had stopped);
// once a hub listens there, a later call signs in.
TEST_F(SteamProcessTest, TryInitReturnsWhileTheHubIsAwayAndSignsInOnceItIsThere) {
  const int silent = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  socklen_t size = sizeof at;
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&at), &size), 0);
  std::string address = "127.0.0.1:" + std::to_string(ntohs(at.sin_port));
  setenv("ZYM_STEAM_HUB", address.c_str(), 1);
  setenv("ZYM_STEAM_USER", "patient", 1);

  EXPECT_FALSE(SteamAPI_TryInit());
  EXPECT_FALSE(SteamAPI_TryInit());
  // Requests keep coming after the calls returned: the connection is
  // under way behind them. What came before is taken first.
  char datagram[2048];
  while (recv(silent, datagram, sizeof datagram, MSG_DONTWAIT) > 0) {
  }
  pollfd p{silent, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 4000), 1);
  EXPECT_EQ(SteamUser(), nullptr);
  close(silent);

  std::unique_ptr<Child> hub = StartHub(&address);
  bool signedIn = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!signedIn && std::chrono::steady_clock::now() < deadline) {
    signedIn = SteamAPI_TryInit();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(signedIn);
  EXPECT_TRUE(SteamUser()->BLoggedOn());
  EXPECT_STREQ(SteamFriends()->GetPersonaName(), "patient");
  EXPECT_TRUE(SteamAPI_TryInit());
  SteamAPI_Shutdown();
  unsetenv("ZYM_STEAM_HUB");
  unsetenv("ZYM_STEAM_USER");
}
