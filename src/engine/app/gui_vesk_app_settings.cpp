// The GUI application's option widgets: GUI items named like settings take
// their values from the settings store and give them back, and the settings
// are applied to the renderer and the sound.
#include "engine/app/gui_vesk_app.h"
#include "engine/audio/dx8_audio_manager.h"
#include "engine/gui/editor.h"
#include "engine/gui/panels.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_items.h"
#include "engine/render/dx8_renderer.h"

namespace {

// A slider shows a setting that is no whole number at its top.
int32_t SliderValue(const std::string& text) { return WholeNumberOr(text, 100); }

}  // namespace

void TGUIVeskApp::SettingToWidget(const std::string& name, int32_t position) {
  TGUIItem* item = FindGUIItem(name);
  if (!item) return;
  TOption option;
  Config->GetOptionAt(position, option);
  // Switch labels are labels and editors panels: the narrower classes first.
  if (auto* switchLabel = dynamic_cast<TSwitchLabel*>(item)) {
    switchLabel->SetVariant(option.Index);
  } else if (auto* switchButton = dynamic_cast<TSwitchButton*>(item)) {
    switchButton->SetState(option.Index);
  } else if (auto* slider = dynamic_cast<TSlider*>(item)) {
    slider->SetValue(SliderValue(option.Value));
  } else if (auto* label = dynamic_cast<TLabel*>(item)) {
    label->SetText(option.Value);
  } else if (auto* editor = dynamic_cast<TEditor*>(item)) {
    if (TLabel* text = editor->TextLabel()) text->SetText(option.Value);
  }
}

void TGUIVeskApp::WidgetToSetting(const std::string& name, int32_t position) {
  TGUIItem* item = FindGUIItem(name);
  if (!item) return;
  TOption option;
  Config->GetOptionAt(position, option);
  if (auto* switchLabel = dynamic_cast<TSwitchLabel*>(item)) {
    Config->SetIndex(option.Name, switchLabel->VariantIndex);
  } else if (auto* switchButton = dynamic_cast<TSwitchButton*>(item)) {
    Config->SetIndex(option.Name, switchButton->GetState());
  } else if (auto* slider = dynamic_cast<TSlider*>(item)) {
    Config->SetValue(option.Name, std::to_string(slider->Value));
  } else if (auto* label = dynamic_cast<TLabel*>(item)) {
    Config->SetValue(option.Name, label->Text);
  } else if (auto* editor = dynamic_cast<TEditor*>(item)) {
    Config->SetValue(option.Name, std::string(editor->GetText()));
  }
}

void TGUIVeskApp::SettingsToWidgets() {
  for (int32_t i = 0; i < Config->Count(); ++i) SettingToWidget(Config->Options()[size_t(i)].Name, i);
}

void TGUIVeskApp::WidgetsToSettings() {
  for (int32_t i = 0; i < Config->Count(); ++i) WidgetToSetting(Config->Options()[size_t(i)].Name, i);
}

void TGUIVeskApp::SettingsReset() {}

void TGUIVeskApp::ApplySettings() {
  TDX8Renderer* renderer = Renderer();
  if (renderer) {
    const int32_t mode = Settings.VideoMode.Index();
    const int32_t depth = Settings.ColorDepth.Index();
    const bool depthCounts = mode != video_mode::Windowed;
    if (mode != VideoModeIndex || (depthCounts && depth != ColorDepthIndex)) {
      // A mode the device refuses leaves the one that ran, in the settings too.
      const int32_t runningMode = VideoModeIndex, runningDepth = ColorDepthIndex;
      if (!TryRenderMode(mode, depth, false)) TryRenderMode(runningMode, runningDepth, false);
    }
    renderer->SetSpecular(std::max(0, Settings.Specular.Index()));
  }
  if (Audio) Audio->ApplySoundVolume(Settings.SoundVolume.Value(), InPreview());
  if (renderer && renderer->RendererState == renderer_state::Running)
    renderer->RendererState = renderer_state::DeviceReady;
}
