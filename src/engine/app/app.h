// The root of the application class chain: the starter it runs under, its title
// and file base name, its named links, and the window procedure that routes the
// window's messages into the one application.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/config.h"
#include "engine/app/run_options.h"
#include "platform/window_system.h"

class TAppStarter;

class TApp {
 public:
  // Stores the starter (not owned), the title and the run's options and
  // becomes the global App.
  TApp(const std::string& title, TAppStarter* starter, const TRunOptions& options);
  virtual ~TApp();
  TApp(const TApp&) = delete;
  TApp& operator=(const TApp&) = delete;

  // The set-up of every level of the chain, run once after construction: each level
  // runs its parent's first, so the overrides of later levels are reached.
  virtual void Create() = 0;
  // Creates Links with the "Support" link.
  virtual void InitLinks();
  // One frame.
  virtual void Step() = 0;
  // The frames a second the frame loop keeps to outside preview; 0 for no limit.
  virtual int32_t FrameRateLimit() const { return 0; }
  // The shortest time between two frames that can differ, in microseconds (0: any):
  // a picture that changes only when the world ticks is not drawn again in between.
  virtual uint64_t ShortestFramePeriod() const { return 0; }
  // Every window message; the base hands it to the starter's filter.
  virtual TLResult HandleMessage(uint32_t message, TWParam wParam, TLParam lParam);
  // Opens the link's target, or the name itself when it is no link with a target.
  virtual void OpenLink(const std::string& name);

  TWindowSystem& System() const;

  TAppStarter* Starter;
  std::string Title;
  TRunOptions Options;
  std::string Name;  // lower-case base name of the settings and data files
  std::unique_ptr<TConfig> Links;
  // An output the run was asked for (a screenshot) could not be written: the
  // program ends with a failure status.
  bool OutputFailed = false;
};

// The one application, while it exists.
extern TApp* App;

// The procedure of the program's window: the application sees each message first;
// the system's default procedure runs unless a handler cleared the starter's CallDefault.
TLResult AppWindowProc(TWindowSystem& system, TWindowHandle window, uint32_t message,
                       TWParam wParam, TLParam lParam);

// Where the makers' support address belongs; the game application replaces the links.
inline constexpr const char* kSupportLink = "mailto:support@example.com";
