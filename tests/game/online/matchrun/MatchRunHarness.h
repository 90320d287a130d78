// MatchRunTest: the harness of the two-process match runs. It starts
// tools/steamhub on a free loopback port and two plobs processes, a host
// and a joiner, each driven by a match driver file (separate user folders,
// offscreen video, no sound device, a small window), waits for both to end
// and reads the traces of their turn-end checks.
//
// The processes run on stepped clocks in lockstep through the hub (the
// driver file's "stepped" and "lockstep" lines, the hub's --lockstep): every
// clock of a game is its logic steps x 16 ms, both games run their steps
// together, as fast as the slower one goes, and a frame is drawn every
// few steps (DrawEvery). So no game time-out trips because one process is
// slower, a peer's packet arrives at the same step in every run, and a busy
// machine only makes a run longer. A peer that is really lost is still
// noticed within seconds: the hub gives its connection up after 5 to 10
// seconds without an answer, tells its lobby, and lets the other step on.
// MATCHRUN_REALTIME=1 in the environment runs the processes on the wall
// clock instead, as players run them, with OpenAL's null device.
//
// A peer may reach the hub through the tests' fault relay (UdpFaultRelay),
// which loses, delays, doubles or cuts its datagrams.
//
// The harness's waits are bounded by the run's signs of life, not by the
// wall clock: a run moves while any file of its folder grows (the games'
// logs and traces, the hub's log), and only a run in which nothing has
// grown for minutes counts as hung. A busy machine makes a run slower, and
// a run slower than any fixed time would still be a good one.
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestDataPaths.h"
#include "match/MatchDriverTrace.h"
#include "platform/steam/UdpFaultRelay.h"

extern char** environ;

namespace matchrun {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// True when the texts appear in the log in their order; else false, with
// the first one missing.
inline bool InOrder(const std::string& log, const std::vector<std::string>& texts, std::string& missing) {
  size_t at = 0;
  for (const std::string& t : texts) {
    const size_t found = log.find(t, at);
    if (found == std::string::npos) {
      missing = t;
      return false;
    }
    at = found + t.size();
  }
  return true;
}

// A child process with extra environment entries, its output into a log.
// The child dies with the test: killed, or timed out by ctest, the test
// leaves no hub or game running.
class Process {
 public:
  Process(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log) {
    std::vector<std::string> entries = env;
    for (char** p = environ; *p; ++p) entries.push_back(*p);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string logPath = log.string();
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
      // Only calls that are safe between fork and exec from here.
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
      const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(127);
      if (fd > 2) close(fd);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~Process() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      Wait(10000);
    }
  }
  bool Started() const { return m_pid > 0; }
  // The exit status (128 + signal when killed), -1 when still running.
  int Poll() {
    if (m_pid <= 0) return m_status;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) return -1;
    m_pid = -1;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m_status;
  }
  int Wait(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const int status = Poll();
      if (status >= 0 || std::chrono::steady_clock::now() >= deadline) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void Stop() {
    if (m_pid > 0) kill(m_pid, SIGTERM);
  }
  // Ends the process at once, as a crash or a pulled plug would.
  void Kill() {
    if (m_pid > 0) kill(m_pid, SIGKILL);
  }

 private:
  pid_t m_pid = -1;
  int m_status = -1;
};

// The end of a log, for a failure message.
inline std::string Tail(const fs::path& log) {
  const std::string text = ReadFile(log);
  return text.size() > 6000 ? text.substr(text.size() - 6000) : text;
}

// Tells a run that moves from one that hangs, whatever the machine's
// speed: the run moves while the sizes of the files in its folder change.
class Liveness {
 public:
  // How long a run may show no sign of life: a game logs several lines a
  // turn, and even a machine so busy that a run takes ten times as long
  // leaves no gap of minutes in its logs.
  static constexpr auto kStill = std::chrono::minutes(10);

  explicit Liveness(fs::path dir) : m_Dir(std::move(dir)), m_Since(std::chrono::steady_clock::now()) {}
  // False once nothing in the folder has grown for kStill. The folder is
  // looked at once a second at most: the harness's process, sanitized and
  // unoptimised, spends a share of a core on a look every few milliseconds.
  bool Moving() {
    const auto now = std::chrono::steady_clock::now();
    if (now - m_Look < std::chrono::seconds(1)) return now - m_Since < kStill;
    m_Look = now;
    uintmax_t total = 0;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(m_Dir, error)) {
      const uintmax_t size = e.is_regular_file(error) ? e.file_size(error) : 0;
      if (!error) total += size;
    }
    if (total != m_Total) {
      m_Total = total;
      m_Since = now;
    }
    return now - m_Since < kStill;
  }

 private:
  fs::path m_Dir;
  uintmax_t m_Total = 0;
  std::chrono::steady_clock::time_point m_Since;
  std::chrono::steady_clock::time_point m_Look;
};

// Looks for a text in a file that grows, reading only what was added since
// the last look (a game's log reaches megabytes).
class Follower {
 public:
  explicit Follower(fs::path file) : m_File(std::move(file)) {}
  bool Holds(const std::string& text) {
    std::ifstream in(m_File, std::ios::binary);
    if (!in || !in.seekg(std::streamoff(m_uRead))) return false;
    std::string added((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    m_uRead += added.size();
    // The end of what was read before, for a text that spans two looks.
    m_Window = m_Window.substr(m_Window.size() - std::min(m_Window.size(), text.size())) + added;
    return m_Window.find(text) != std::string::npos;
  }

 private:
  fs::path m_File;
  uintmax_t m_uRead = 0;
  std::string m_Window;
};

// The shots both peers hold ready for every turn they may lead, from the
// step the creature takes its turn: a pause, then fire held for a stroke of
// about half the power bar, then a wait for the ball (the driver starts
// them again while the turn is still waiting for a stroke).
inline std::string Shots(uint32_t turns) {
  std::string text;
  for (uint32_t t = 1; t <= turns; ++t) {
    text += "shot " + std::to_string(t) + " none 40\n";
    text += "shot " + std::to_string(t) + " cross 100\n";
    text += "shot " + std::to_string(t) + " none 200\n";
  }
  return text;
}

// Whether the runs follow the wall clock (MATCHRUN_REALTIME=1) instead of
// stepping in lockstep.
inline bool RealTime() {
  const char* p = std::getenv("MATCHRUN_REALTIME");
  return p && std::strcmp(p, "1") == 0;
}

// Steps a game runs past the hub's last go: what arrives is applied at the
// same step in every run whatever the window, and a wider one hides more of
// the hub's round trip. MATCHRUN_WINDOW=N in the environment sets it.
inline uint32_t Window() {
  const char* p = std::getenv("MATCHRUN_WINDOW");
  const int n = p ? std::atoi(p) : 0;
  return n >= 1 && n <= 64 ? uint32_t(n) : 1u;
}

// Steps between two drawn frames on a stepped clock: drawing changes
// nothing in the logic, and a frame drawn in software costs more than a
// logic step. A run draws every 16th step, or as seldom as it chooses when
// it checks nothing drawn; MATCHRUN_DRAW_EVERY=N in the environment draws
// every N-th in every run (0: not given).
inline uint32_t DrawEvery() {
  const char* p = std::getenv("MATCHRUN_DRAW_EVERY");
  const int n = p ? std::atoi(p) : 0;
  return n >= 1 && n <= 1000 ? uint32_t(n) : 0u;
}
constexpr uint32_t kDrawEvery = 16;
// For the runs that check nothing drawn: a frame now and then, so that
// the game still draws what it shows in a networked match.
constexpr uint32_t kDrawSeldom = 1000;

class MatchRunTest : public ::testing::Test {
 protected:
  struct Peer {
    const char* m_pName;
    fs::path m_Home;
    fs::path m_Trace;
    fs::path m_Log;
    MatchDriverTrace m_Read;
    // Start-up options for the process's "local.cfg", one a line, after the
    // small window's.
    std::string m_Options;
  };

  void SetUp() override {
    // Each run has a folder of its own, so that a repeated run keeps the
    // folders of the runs that failed.
    static uint32_t s_runs = 0;
    m_Dir =
        fs::temp_directory_path() / ("plobs_match_run_" + std::to_string(getpid()) + "_" + std::to_string(s_runs++));
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
  }
  void TearDown() override {
    // MATCHRUN_KEEP in the environment keeps the folder of a run that passed.
    if (!HasFailure() && !std::getenv("MATCHRUN_KEEP")) fs::remove_all(m_Dir);
  }

  // Starts the hub on a free loopback port (or on the address given, for a
  // hub started again); its address.
  std::string StartHub(const std::string& listen = "127.0.0.1:0") {
    const fs::path portFile = m_Dir / "port";
    fs::remove(portFile);
    std::vector<std::string> args{ZYM_STEAMHUB_TOOL,           "--listen",    listen,           "--db",
                                  (m_Dir / "hub.db").string(), "--port-file", portFile.string()};
    if (!RealTime()) args.push_back("--lockstep");
    m_pHub = std::make_unique<Process>(args, std::vector<std::string>{}, m_Dir / "hub.log");
    // Until the hub has bound its port, or has ended without.
    Liveness live(m_Dir);
    for (;;) {
      std::ifstream in(portFile);
      unsigned port = 0;
      if (in >> port && port != 0) return "127.0.0.1:" + std::to_string(port);
      if (m_pHub->Poll() >= 0 || !live.Moving()) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Starts a plobs process for the peer on the hub, driven by a driver
  // file of its trace line, the stepped clock's lines and the given lines
  // (its own user folder with its "local.cfg": a small window, as the
  // frames are drawn in software, then the peer's own options). A stepped
  // game has no sound device, so that every sound ends at once: even
  // OpenAL's null device plays in real time, and a sound's end, which the
  // snapshot of a check records, would follow the wall clock.
  std::unique_ptr<Process> StartPeer(Peer& p, const std::string& hub, const std::string& lines) {
    p.m_Home = m_Dir / p.m_pName;
    p.m_Trace = m_Dir / (std::string(p.m_pName) + ".trace");
    p.m_Log = m_Dir / (std::string(p.m_pName) + ".log");
    const fs::path user = p.m_Home / "Tarnik Software" / "Puttlewick";
    fs::create_directories(user);
    std::ofstream(user / "local.cfg") << "/W:320\n/H:240\n" << p.m_Options;
    const fs::path driver = m_Dir / (std::string(p.m_pName) + ".driver");
    std::ofstream out(driver);
    out << "trace " << p.m_Trace.string() << "\n";
    const uint32_t drawEvery = DrawEvery() ? DrawEvery() : m_uDrawEvery;
    if (!RealTime()) out << "stepped " << drawEvery << "\nlockstep " << (m_uWindow ? m_uWindow : Window()) << "\n";
    out << lines;
    out.close();
    return std::make_unique<Process>(
        std::vector<std::string>{std::string(ZYM_GAME_DIR) + "plobs"},
        std::vector<std::string>{"XDG_DATA_HOME=" + p.m_Home.string(), "ZYM_STEAM_HUB=" + hub,
                                 std::string("ZYM_STEAM_USER=") + p.m_pName, "PLOBS_MATCH_DRIVER=" + driver.string(),
                                 "SDL_VIDEODRIVER=offscreen",
                                 RealTime() ? "ALSOFT_DRIVERS=null" : "ALSOFT_DRIVERS=none"},
        p.m_Log);
  }

  // Starts the fault relay in front of the hub; the address a peer takes
  // as its hub (empty when the relay cannot start).
  std::string StartRelay(const std::string& hub, const UdpFaultRelay::Faults& faults, uint32_t seed) {
    m_pRelay = std::make_unique<UdpFaultRelay>();
    return m_pRelay->Start(hub, seed, faults) ? m_pRelay->GetAddress() : "";
  }

  // Waits until the file holds the whole line; false once the process has
  // ended without it or the run has stopped moving.
  bool WaitForLine(const fs::path& file, const std::string& line, Process& process) {
    Liveness live(m_Dir);
    for (;;) {
      const bool bEnded = process.Poll() >= 0;
      if (("\n" + ReadFile(file)).find("\n" + line + "\n") != std::string::npos) return true;
      if (bEnded || !live.Moving()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  // Waits for the process's end while the run moves; its status (-1 when
  // it still runs in a run that stopped moving). A quarter of a second
  // between two looks: the end of a run of minutes is not awaited to the
  // millisecond, and each look costs the harness's process.
  int WaitWhileMoving(Process& process) {
    Liveness live(m_Dir);
    for (;;) {
      const int status = process.Poll();
      if (status >= 0 || !live.Moving()) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }

  // Plays one match: the host and the joiner with the driver text both
  // share (after their role lines); true when both processes ended well
  // and both traces read.
  void PlayMatch(const std::string& common) {
    const std::string hub = StartHub();
    ASSERT_FALSE(hub.empty()) << Tail(m_Dir / "hub.log");
    std::vector<std::unique_ptr<Process>> processes;
    for (Peer* p : {&m_Host, &m_Join}) {
      processes.push_back(StartPeer(
          *p, hub, std::string("role ") + (p == &m_Host ? "host" : "join") + "\nsession plobs-match-run\n" + common));
      ASSERT_TRUE(processes.back()->Started());
    }
    EndBoth(processes);
  }

  // Waits until the peer's output holds the text; false when its process
  // ended first or the run stopped moving.
  bool WaitForOutput(const Peer& peer, Process& process, const std::string& text) {
    Liveness live(m_Dir);
    Follower log(peer.m_Log);
    for (;;) {
      const bool bEnded = process.Poll() >= 0;
      if (log.Holds(text)) return true;
      if (bEnded || !live.Moving()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // Waits for the host's process (then the joiner's, which ends with it or
  // soon after, though a sanitized process takes a while to exit), stops
  // the hub, and reads both traces. Only a run that stopped moving is cut
  // short: on stepped clocks a busy machine makes a run longer, up to many
  // minutes.
  void EndBoth(std::vector<std::unique_ptr<Process>>& processes) {
    const int hostStatus = WaitWhileMoving(*processes[0]);
    const int joinStatus = WaitWhileMoving(*processes[1]);
    m_pHub->Stop();
    EXPECT_EQ(0, hostStatus) << Tail(m_Host.m_Log);
    EXPECT_EQ(0, joinStatus) << Tail(m_Join.m_Log);
    for (Peer* p : {&m_Host, &m_Join}) {
      std::string error;
      ASSERT_TRUE(p->m_Read.Parse(ReadFile(p->m_Trace), error)) << p->m_pName << ": " << error;
    }
  }

  fs::path m_Dir;
  std::unique_ptr<Process> m_pHub;
  std::unique_ptr<UdpFaultRelay> m_pRelay;
  // The lockstep window of this run's peers (0: Window()).
  uint32_t m_uWindow = 0;
  // The steps between two frames this run's peers draw.
  uint32_t m_uDrawEvery = kDrawEvery;
  Peer m_Host{"host", {}, {}, {}, {}, {}};
  Peer m_Join{"join", {}, {}, {}, {}, {}};
};

}  // namespace matchrun
