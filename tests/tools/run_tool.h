// Runs the built rctool with arguments and captures its exit code and output.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct TToolRun {
  int ExitCode;
  std::string Out;
  std::string Err;
};

inline std::string ReadText(const std::string& fileName) {
  std::ifstream in(fileName);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// workFolder receives the captured output files.
inline TToolRun RunTool(const std::string& workFolder, const std::vector<std::string>& arguments) {
  std::string command = "'" RCTOOL_PATH "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  std::string out = workFolder + "/tool.out", err = workFolder + "/tool.err";
  int status = std::system((command + " >'" + out + "' 2>'" + err + "'").c_str());
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {exitCode, ReadText(out), ReadText(err)};
}
