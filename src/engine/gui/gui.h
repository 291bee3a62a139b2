// TGUI, the root item of a GUI: it owns the screen the widgets draw on, routes
// the mouse to its children (only the topmost item under the mouse is
// hovered), keeps the keyboard focus, hands out text tables, and lays its
// children out again when the window changes size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/item.h"

class TController;
class TGUIItem;
class TLabel;
class TPanel;
class TScreen;

// One entry of a text table: the item name (at most 31 characters) and its text.
struct TGUIText {
  std::string Name;
  std::string Text;
};

class TGUI : public TItem {
 public:
  static const TItemClass Class;

  TGUI(std::string_view Name, TWorld* World, TItem* Parent);
  ~TGUI() override;
  const TItemClass& GetClass() const override { return Class; }

  // Stores both and lays the GUI out for the current viewport.
  virtual void SetInput(TController* NewController, TCommandQueue* NewEvents);
  // Every descendant text item named like an entry takes the entry's text.
  virtual void SetTexts(const std::vector<TGUIText>& Table);
  // The controller's state of mouse button 1, 2 or 3.
  virtual bool MouseButton(int32_t N) const;
  virtual void SetScreen(std::unique_ptr<TScreen> NewScreen);
  // The children from the topmost down; true when one of them has the mouse.
  virtual bool UpdateMouse(float X, float Y);
  // A label "Text bar" in the material "Text S".
  virtual TLabel* AddText(std::string_view Text, uint32_t Color, float Left, float Top);
  virtual TPanel* AddPanel(uint32_t Color, uint32_t LinesColor, float Left, float Top, float Width, float Height);

  // Draws the children on the screen, then hands the screen to the managers.
  void Render() override;
  // Window size changes (65537) resize the children by their anchors.
  void HandleMessage(const TCommand& Message) override;

  std::vector<TGUIText> Texts;
  std::unique_ptr<TScreen> Screen;
  TGUIItem* FocusedItem = nullptr;
  TController* Controller = nullptr;  // not owned
  TCommandQueue* Events = nullptr;    // not owned
  int32_t LastWidth = -1, LastHeight = -1;

 private:
  // The GUI's own pass: alpha blended, no fog, depth written, no alpha test.
  static void SetGUIPass(TItem& Item);
};
