// The program entry: command line, installation folder, starter, application
// and the frame loop, on whatever window system it is given.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TApp;
class TScreenSaverStarter;
struct TCommandLine;
class TWindowSystem;

inline constexpr const char* kProgramTitle = "Raze a Cove Screensaver";
inline constexpr const char* kProgramAppName = "rcssaver";

// Makes the (not yet set up) application for the starter, with the options of
// the command line.
using TAppFactory = std::function<std::unique_ptr<TApp>(const std::string& title, TScreenSaverStarter& starter,
                                                        const TCommandLine& commandLine)>;

// Runs the program with the given arguments (the first is the program file) until a
// stop rule ends it, pacing the frames, and writes the run statistics when asked to
// (--stats). The exit status: 0, also for the configuration mode and a second
// instance; 1 when the application's set-up failed or an output file (screenshot,
// statistics) could not be written; 2 for a bad command line.
int RunProgram(TWindowSystem& system, const std::vector<std::string>& arguments,
               const TAppFactory& makeApp);
// The same with the command line the entry has already read.
int RunProgram(TWindowSystem& system, TCommandLine commandLine, const TAppFactory& makeApp);
