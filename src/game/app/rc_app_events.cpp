// The game application's input and the game world's notifications: turns,
// points, destroyed tanks, the winner, explosions and the end of a game; the
// game's keys, and the rule by which a key ends the saver.
#include "game/app/rc_app.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/app/app_starter.h"
#include "engine/input/controller.h"
#include "engine/input/input_events.h"
#include "engine/input/key_codes.h"
#include "engine/app/engine_commands.h"
#include "basics/run_counters.h"
#include "basics/temp_container.h"
#include "game/game_commands.h"
#include "game/game_world.h"
#include "game/app/game_hud.h"
#include "game/tank.h"

namespace {

constexpr float kFlashStrength = 100;  // explosions stronger than this flash the screen
constexpr int32_t kShakeFrames = 20;
constexpr int32_t kWinnerBonus = 1000;

// Keys that move the view, and Space: in a saver they do not end it.
bool KeepsSaverRunning(int32_t key) {
  const int32_t keys[] = {kKeys.Space, 'Q', 'W', 'E', 'A', 'S', 'D', 'Z', 'C', kKeys.Home, kKeys.Up,
                          kKeys.PageUp, kKeys.Left, kKeys.Right, kKeys.End, kKeys.Down, kKeys.PageDown};
  for (int32_t kept : keys)
    if (key == kept) return true;
  return false;
}

}  // namespace

void TRCApp::BindControls() {
  TGUIVeskApp::BindControls();
  const struct {
    uint8_t Key;
    uint8_t* Held;
  } arrows[] = {{kKeys.Right, &AimRight}, {kKeys.Left, &AimLeft}, {kKeys.Up, &AimUp}, {kKeys.Down, &AimDown}};
  for (const auto& arrow : arrows) {
    Controller->AddVariableBinding(MakeNode(kNodePress, arrow.Key), kSetByte, arrow.Held, 0, 0);
    Controller->AddVariableBinding(MakeNode(kNodeRelease, arrow.Key), kClearByte, arrow.Held, 0, 0);
  }
  Controller->AddCommandBinding(MakeNode(kNodePress, kKeys.Space), rc_command::HomeLink, 0);
  Controller->AddCommandBinding(MakeNode(kNodeRelease, kKeys.MouseLeft), rc_command::AimClick, 0);
  Controller->AddCommandBinding(MakeNode(kNodeClick, kKeys.BracketLeft), rc_command::PreviousWeapon, 0);
  Controller->AddCommandBinding(MakeNode(kNodeClick, kKeys.BracketRight), rc_command::NextWeapon, 0);
}

void TRCApp::ProcessWorldEvents(TCommandQueue& queue) {
  TGameWorld& game = *GameWorld();
  bool gameOver = false;
  TurnOver_ = false;
  for (int32_t i = 0; i < queue.Count(); ++i) {
    const TCommand& command = queue[i];
    switch (command.Code) {
      case game_command::TurnOver:
        TurnOver_ = true;
        break;
      case game_command::Points:
        if (const auto position = World->TempStore.TakeValue<TVector3>(command.Args[0]); position && Hud)
          Hud->ShowHint(std::to_string(command.Args[1]), *position);
        break;
      case game_command::OutOfAmmo:
        if (auto* tank = dynamic_cast<TTank*>(World->ItemRefs.Get(command.Args[0]))) {
          if (Hud) Hud->ShowHint("Out of Ammo!", tank->Position);
          if (const TPlayer* player = PlayerOf(tank)) AddGameMessage(0, {player->Name});
        }
        break;
      case game_command::TankDestroyed: {
        const TPlayer* destroyed = PlayerOf(dynamic_cast<TTank*>(World->ItemRefs.Get(command.Args[0])));
        const TPlayer* shooter = PlayerOf(dynamic_cast<TTank*>(World->ItemRefs.Get(command.Args[1])));
        if (destroyed && shooter) AddGameMessage(1, {destroyed->Name, shooter->Name});
        break;
      }
      case game_command::Winner: {
        auto* winner = dynamic_cast<TTank*>(World->ItemRefs.Get(command.Args[0]));
        const TPlayer* player = PlayerOf(winner);
        if (!game.Tanks.empty() && player) {
          AddGameMessage(2, {player->Name});
          winner->Score += kWinnerBonus;
        }
        break;
      }
      case game_command::ExplosionStarted:
        ++RunCounters.Explosions;
        Shake(kShakeFrames, command.Single(0));
        if (command.Single(0) > kFlashStrength && Hud) Hud->ShowFlash();
        break;
      case game_command::GameOver:
        gameOver = true;
        break;
      case kNotifyMinimised:
        if (!World->Paused) SetState(gui_state::MainMenu);
        break;
      default:
        break;
    }
  }
  TGUIVeskApp::ProcessWorldEvents(queue);
  // Only in play: a game played outside the demo shows its results first.
  if (gameOver && GUIState == gui_state::Play) {
    if (DemoMode)
      StartNextGame();
    else if (!GameIdle)
      SetState(rc_state::LevelResults);
  }
}

void TRCApp::AddGameMessage(size_t index, std::initializer_list<std::string> names) {
  // A data set without the template shows no message.
  if (Hud && index < MessageTexts.size()) Hud->AddGameMessage(MessageTexts[index], std::span(names.begin(), names.size()));
}

void TRCApp::StartTurn() {
  TGameWorld& game = *GameWorld();
  game.NextTurn();
  TTank* tank = game.CurrentTank;
  if (!tank) return;
  if (Hud) {
    if (DemoMode || tank->Controller != tank_controller::Human)
      Hud->HidePointer();
    else
      Hud->ShowPointerFor(*tank);
  }
  ++DirectorTurn_;
  if (!DirectorOn) FocusOn(tank->Position);
}

void TRCApp::ProcessCommands() {
  TGameWorld* game = GameWorld();
  const TTank* current = game ? game->CurrentTank : nullptr;
  // A person playing steers the view with the mouse at any time; the left button aims.
  MouseCameraAlways = GameOptions.Play || World->Paused || !current || current->IsComputerPlayer() || current->Fired;
  GUIClicked_ = false;
  TGUIVeskApp::ProcessCommands();
  // A saver ends on any key but the view keys and Space; a preview and an
  // ordinary window (which ends by closing it) do not end on keys.
  if (!InPreview() && Options.Mode != TSaverMode::Window) {
    for (int32_t i = 0; i < Commands->Count(); ++i) {
      const TCommand& command = (*Commands)[i];
      const int32_t key = command.Args[0];
      // Mouse buttons steer the camera here; the starter's rules end the saver on them.
      if (command.Code == kEventKeyDown && !TKeyCodes::IsMouseButton(uint8_t(key)) && !KeepsSaverRunning(key)) {
        Starter->Terminated = true;
        return;
      }
    }
  }
  if (GUIHasFocus() || !game) return;
  ProcessGameCommands();
}

void TRCApp::ProcessGameCommands() {
  TGameWorld& game = *GameWorld();
  if (game.CurrentTank) {
    game.CurrentTank->BarrelTurn = 0;
    game.CurrentTank->PowerChange = 0;
  }
  if (std::exchange(TurnOver_, false)) StartTurn();
  for (int32_t i = 0; i < Commands->Count(); ++i) {
    TTank* tank = game.CurrentTank;
    switch ((*Commands)[i].Code) {
      case rc_command::HomeLink:
        // Space ends a saver; a person playing fires with it.
        if (GameOptions.Play) {
          if (tank && tank->Controller == tank_controller::Human && !tank->Fired && GUIState == gui_state::Play)
            tank->Fire();
        } else if (Options.Mode != TSaverMode::Window) {
          Starter->Terminated = true;
          OpenLink("Home");
        }
        break;
      case rc_command::AimClick:
        // Not the release of a click that a button took, even one that hid its panel.
        if (tank && tank->Controller == tank_controller::Human && !tank->Fired && !IsDragging() && !MouseOverGUI &&
            !MouseDragGUI && !GUIClicked_)
          if (Hud) Hud->AimByClick(Controller->MousePos.X, Controller->MousePos.Y);
        break;
      case rc_command::PreviousWeapon:
      case rc_command::NextWeapon:
        if (tank && !tank->Fired) tank->SelectWeapon((*Commands)[i].Code == rc_command::NextWeapon);
        break;
      default:
        break;
    }
  }
  SteerHumanTank();
}

void TRCApp::SteerHumanTank() {
  // The arrow keys aim a person's tank; they do not move the view in play.
  if (Hud) Hud->SteerHeld(FrameTime, {AimUp != 0, AimDown != 0, AimLeft != 0, AimRight != 0});
}
