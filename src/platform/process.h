#pragma once
// Starting other programs: always with an argument vector, never through a shell, so nothing a
// script writes can change what runs beyond the program it names.
#include <cstdint>
#include <string>
#include <vector>

namespace talemill::platform {

// Starts argv[0] (searched in PATH when it has no '/') with the arguments in `workDir`.
// Returns the process id, or -1 when it could not be started.
int64_t StartProcess(const std::vector<std::string>& argv, const std::string& workDir);
// Whether the process has ended; reaps it when it has (an unknown id counts as ended).
bool ProcessEnded(int64_t pid);

// Waits at most `timeoutMs` of real time for the process to end; true when it has.
bool WaitForProcess(int64_t pid, int timeoutMs);

// Splits a command line into words: blanks separate words, double quotes group blanks into one
// and are removed (the command-line form scripts are written with).
std::vector<std::string> SplitCommandLine(const std::string& line);

// Appends bytes to a file, creating it when missing (logs that only grow).
bool AppendToFile(const std::string& hostPath, const std::string& data);

}  // namespace talemill::platform
