#pragma once
// Network namespaces for the broadcast tests: a bridge, a client "c"
// (10.77.0.1) and devices "d1" ... (10.77.0.11 ...), each on the bridge
// with its own address, removed again at the end. Creating namespaces
// needs root.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pmc_test {

inline int RunQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

class NamespaceLab {
 public:
  NamespaceLab() = default;
  NamespaceLab(const NamespaceLab&) = delete;
  NamespaceLab& operator=(const NamespaceLab&) = delete;
  virtual ~NamespaceLab() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) RunQuietly("ip netns del " + *it);
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  bool Build(std::string* why, int devices) {
    if (::geteuid() != 0) {
      *why = "creating network namespaces needs root";
      skippable_ = true;
      return false;
    }
    prefix_ = "vsnmp" + std::to_string(::getpid());
    if (RunQuietly("ip netns add " + Ns("b")) != 0) {
      *why = "this machine does not let us create network namespaces";
      skippable_ = true;
      return false;
    }
    made_.push_back(Ns("b"));
    bool ok = RunQuietly("ip -n " + Ns("b") + " link add br0 type bridge") == 0 &&
              RunQuietly("ip -n " + Ns("b") + " link set br0 up") == 0;
    for (int i = 0; ok && i <= devices; ++i) {
      const std::string ns = Ns(i == 0 ? "c" : "d" + std::to_string(i));
      const std::string port = "p" + std::to_string(i);
      ok = RunQuietly("ip netns add " + ns) == 0;
      if (ok) made_.push_back(ns);
      ok = ok &&
           RunQuietly("ip -n " + Ns("b") + " link add " + port + " type veth peer name eth0 netns " + ns) == 0 &&
           RunQuietly("ip -n " + Ns("b") + " link set " + port + " master br0") == 0 &&
           RunQuietly("ip -n " + Ns("b") + " link set " + port + " up") == 0 &&
           RunQuietly("ip netns exec " + ns + " sysctl -qw net.ipv6.conf.eth0.accept_dad=0") == 0 &&
           RunQuietly("ip -n " + ns + " link set lo up") == 0 &&
           RunQuietly("ip -n " + ns + " addr add 10.77.0." + std::to_string(i == 0 ? 1 : 10 + i) +
                      "/24 brd + dev eth0") == 0 &&
           RunQuietly("ip -n " + ns + " link set eth0 up") == 0;
    }
    // The limited broadcast needs a route out of the client.
    ok = ok && RunQuietly("ip -n " + Ns("c") + " route add default dev eth0") == 0;
    if (!ok) {
      *why = "the namespaces could not be wired up";
      return false;
    }
    folder_ = std::filesystem::temp_directory_path() / prefix_;
    std::filesystem::create_directories(folder_);
    return true;
  }

  std::string Ns(const std::string& name) const { return prefix_ + name; }
  const std::filesystem::path& folder() const { return folder_; }
  // Whether the lab is missing for a reason no test can change here.
  bool skippable() const { return skippable_; }

  // Runs work on a thread that lives in a namespace of the lab.
  void In(const std::string& name, const std::function<void()>& work) const {
    std::thread([&] {
      const int fd = ::open(("/var/run/netns/" + Ns(name)).c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::setns(fd, CLONE_NEWNET), 0);
      ::close(fd);
      work();
    }).join();
  }
  void InClient(const std::function<void()>& work) const { In("c", work); }

 private:
  std::string prefix_;
  bool skippable_ = false;
  std::vector<std::string> made_;
  std::filesystem::path folder_;
};

}  // namespace pmc_test
