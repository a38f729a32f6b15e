// A throwaway PostgreSQL cluster for a test: initdb and pg_ctl from Debian's packages, in a
// temporary folder, on a free local port, stopped and removed when the test ends. PostgreSQL
// refuses to run as root, so as root it runs as the "postgres" system user (made by Debian's
// package) through runuser. Why it could not start is in Problem().
#pragma once

#include "support/LoopbackSocket.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

class PostgresCluster {
 public:
  PostgresCluster() {
    std::string bin = Output("pg_config --bindir 2>/dev/null");
    if (bin.empty() || !std::filesystem::exists(bin + "/initdb")) {
      problem_ = "PostgreSQL's initdb is not installed (postgresql package)";
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "snatch-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      problem_ = "cannot make a folder for the cluster";
      return;
    }
    folder_ = pattern;
    if (geteuid() == 0) {
      passwd* user = getpwnam("postgres");
      if (!user || chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
        problem_ = "running as root without a postgres system user to run the cluster as";
        return;
      }
      as_ = "runuser -u postgres -- ";
    }
    port_ = ClosedLoopbackPort();
    std::string data = folder_ + "/data";
    if (!Run(bin + "/initdb -D " + data + " -A trust -U snatch --no-sync -E UTF8 --locale=C")) {
      problem_ = "initdb failed";
      return;
    }
    std::string options =
        "-p " + std::to_string(port_) + " -k " + folder_ + " -c listen_addresses=127.0.0.1 -c fsync=off";
    if (!Run(bin + "/pg_ctl -D " + data + " -l " + folder_ + "/log -w -t 60 -o '" + options + "' start")) {
      problem_ = "pg_ctl could not start the cluster (see " + folder_ + "/log)";
      return;
    }
    stop_ = bin + "/pg_ctl -D " + data + " -m immediate -w stop";
  }
  ~PostgresCluster() {
    if (!stop_.empty()) Run(stop_);
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  bool IsRunning() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  std::string Url() const { return "postgresql://snatch@127.0.0.1:" + std::to_string(port_) + "/postgres"; }

 private:
  static std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[512];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }
  bool Run(const std::string& command) const { return std::system((as_ + command + " >/dev/null 2>&1").c_str()) == 0; }

  std::string folder_;
  std::string as_;
  std::string stop_;
  std::string problem_;
  int port_ = 0;
};

}  // namespace testing_support
