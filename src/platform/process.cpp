/*
 * Launches programs with posix_spawnp, polls them with a non-blocking waitpid, and cuts command
 * lines into words. A finished child stays a zombie until ProcessEnded, directly or through
 * WaitForProcess, collects it.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace talemill::platform {

int64_t StartProcess(const std::vector<std::string>& argv, const std::string& workDir) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  pid_t pid = -1;
  // The error number comes back as the return value, so rc decides and pid counts only when rc is
  // 0.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

bool ProcessEnded(int64_t pid) {
  if (pid <= 0) return true;
  int status = 0;
  pid_t r = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  return r != 0;  // ended (reaped) or no such child
}

bool WaitForProcess(int64_t pid, int timeoutMs) {
  // The check comes before the timeout test, so a timeout of 0 looks once without sleeping.
  for (int waited = 0;; waited += 5) {
    if (ProcessEnded(pid)) return true;
    if (waited >= timeoutMs) return false;
    usleep(5000);
  }
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // A quote starts a word by itself: `a "" b` gives three words, the middle one empty.
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace talemill::platform
