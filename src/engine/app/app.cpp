// The application root and the shared window procedure.
#include "engine/app/app.h"

#include "engine/app/app_starter.h"

TApp* App = nullptr;

TApp::TApp(const std::string& title, TAppStarter* starter, const TRunOptions& options)
    : Starter(starter), Title(title), Options(options) {
  // The newest application replaces any earlier one as App.
  App = this;
}

TApp::~TApp() {
  // Cleared only while App still points here, so destroying an older instance leaves a newer one
  // in place.
  if (App == this) App = nullptr;
}

TWindowSystem& TApp::System() const { return Starter->System(); }

void TApp::InitLinks() {
  Links = std::make_unique<TConfig>();
  Links->AddOption("Support", kSupportLink);
}

TLResult TApp::HandleMessage(uint32_t message, TWParam wParam, TLParam lParam) {
  return Starter->FilterMessage(message, wParam, lParam);
}

void TApp::OpenLink(const std::string& name) {
  TOption link;
  if (Links != nullptr) Links->GetOption(name, link);
  // An unknown name leaves link default-constructed, so its empty Value sends the name itself to
  // the system.
  System().OpenLink(link.Value.empty() ? name : link.Value);
}

TLResult AppWindowProc(TWindowSystem& system, TWindowHandle window, uint32_t message,
                       TWParam wParam, TLParam lParam) {
  // Before the starter has a window handle every message goes straight to the default procedure.
  if (App != nullptr && App->Starter != nullptr && App->Starter->Handle != 0) {
    TAppStarter& starter = *App->Starter;
    starter.CallDefault = true;
    TLResult result = App->HandleMessage(message, wParam, lParam);
    if (!starter.CallDefault) return result;
  }
  return system.DefWindowProc(window, message, wParam, lParam);
}
