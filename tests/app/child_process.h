// A program run beside the test: started with extra environment variables, its
// standard output and error in a file, watched, signalled and reaped by its id.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class TChildProcess {
 public:
  // arguments[0] is looked up in PATH; environment holds NAME=value entries added to
  // (or replacing) the test's own. With input, its standard input is a pipe that
  // WriteInput feeds.
  TChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                const std::string& outputFile, bool input = false) {
    std::vector<std::string> entries = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('=') + 1);
      bool replaced = false;
      for (const std::string& added : environment) replaced = replaced || added.starts_with(name);
      if (!replaced) entries.push_back(text);
    }
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    for (const std::string& entry : entries) envp.push_back(const_cast<char*>(entry.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    int pipeEnds[2] = {-1, -1};
    if (input && pipe2(pipeEnds, O_CLOEXEC) == 0) {
      posix_spawn_file_actions_adddup2(&files, pipeEnds[0], 0);
      Input_ = pipeEnds[1];
    }
    if (posix_spawnp(&Pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) Pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    if (pipeEnds[0] >= 0) close(pipeEnds[0]);
  }
  ~TChildProcess() {
    if (Input_ >= 0) close(Input_);
    if (Running()) {
      kill(Pid_, SIGKILL);
      Wait(5);
    }
  }

  // Writes the text to the standard input of a process started with input.
  bool WriteInput(const std::string& text) {
    return Input_ >= 0 && write(Input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Started() const { return Pid_ > 0; }
  pid_t Pid() const { return Pid_; }

  bool Running() {
    if (Pid_ <= 0 || Status_) return false;
    int status = 0;
    if (waitpid(Pid_, &status, WNOHANG) == Pid_) Status_ = status;
    return !Status_;
  }

  // The wait status once the process has ended, waiting at most seconds.
  std::optional<int> Wait(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Status_;
  }

  void Signal(int signal) {
    if (Running()) kill(Pid_, signal);
  }

 private:
  pid_t Pid_ = -1;
  int Input_ = -1;
  std::optional<int> Status_;
};

// Whether a program of that name can be run from PATH.
inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// "exit 0", "exit 1" or "signal 11" for a wait status, for test messages.
inline std::string DescribeStatus(std::optional<int> status) {
  if (!status) return "still running";
  if (WIFEXITED(*status)) return "exit " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return "signal " + std::to_string(WTERMSIG(*status));
  return "status " + std::to_string(*status);
}
