// Codes of the GUI's command queue: the input events GUI items read, the
// layout messages, and the events GUI items post with themselves as payload.
#pragma once

#include <cstdint>
#include <cstring>

#include "basics/command_queue.h"

class TGUIItem;

namespace gui_event {
// Read from the queue (posted by the application's bindings of the left button).
constexpr int32_t ButtonDown = 70545;
constexpr int32_t ButtonUp = 70546;
constexpr int32_t ButtonPressed = 70547;
// Read by the focused editor (posted by the application's key bindings).
constexpr int32_t EscapeKey = 70536;
constexpr int32_t EnterKey = 70537;
constexpr int32_t DeleteKey = 70540;
constexpr int32_t Paste = 70785;
// Handled by HandleMessage.
constexpr int32_t WindowSize = 65537;  // width, height
constexpr int32_t ParentSize = 70635;  // change of width and height, as singles
// Posted by GUI items.
constexpr int32_t MouseIn = 70735;
constexpr int32_t MouseOut = 70736;
constexpr int32_t Click = 70737;
constexpr int32_t MouseDown = 70738;
constexpr int32_t MouseUp = 70739;
constexpr int32_t Change = 70740;
}  // namespace gui_event

// The item rides in the first two arguments (the low and high halves of its
// address), a value (a list's new selection) in the third; the queue is
// handled within the frame, while the item lives.
inline void PostGUIEvent(TCommandQueue& Queue, int32_t Code, TGUIItem* Item, int32_t Value = 0) {
  uint32_t halves[2] = {};
  std::memcpy(halves, &Item, sizeof Item);
  Queue.Post(Code, int32_t(halves[0]), int32_t(halves[1]), Value);
}

inline TGUIItem* GUIEventItem(const TCommand& Event) {
  const uint32_t halves[2] = {uint32_t(Event.Args[0]), uint32_t(Event.Args[1])};
  TGUIItem* item = nullptr;
  std::memcpy(&item, halves, sizeof item);
  return item;
}
