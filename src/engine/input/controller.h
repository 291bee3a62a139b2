// TController turns keyboard and mouse state into commands. A binding is a
// short chain of input conditions (a key pressed or released, a click, mouse
// movement) with an effect: a command posted into a queue, or a write into a
// variable of the caller. Each query reads the state, advances every binding
// and, for the GUI, reports raw key events and collects typed text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basics/command_queue.h"
#include "platform/window_system.h"

// Chain node kinds; a "click" (kNodeClick) is built as a press node and a release node.
inline constexpr uint8_t kNodePress = 0;
inline constexpr uint8_t kNodeRelease = 1;
inline constexpr uint8_t kNodeClick = 2;
inline constexpr uint8_t kNodeMove = 3;   // either axis
inline constexpr uint8_t kNodeMoveX = 4;
inline constexpr uint8_t kNodeMoveY = 5;
inline constexpr uint8_t kNodeWheel = 6;

// Mouse gestures of a query: kNodeMoveX and kNodeMoveY, then the directions.
inline constexpr int32_t kGestureLeft = 7;
inline constexpr int32_t kGestureRight = 8;
inline constexpr int32_t kGestureUp = 9;
inline constexpr int32_t kGestureDown = 10;
inline constexpr int32_t kGestureUpLeft = 11;
inline constexpr int32_t kGestureUpRight = 12;
inline constexpr int32_t kGestureDownLeft = 13;
inline constexpr int32_t kGestureDownRight = 14;
inline constexpr int32_t kGestureNone = 15;

// Actions of a variable binding.
inline constexpr uint8_t kSetByte = 1;     // the byte := 1
inline constexpr uint8_t kClearByte = 2;   // the byte := 0
inline constexpr uint8_t kToggleByte = 3;  // the byte between 0 and 1
inline constexpr uint8_t kStoreByte = 4;   // value's low byte
inline constexpr uint8_t kStoreWord = 5;   // value as 16 bits
inline constexpr uint8_t kStoreLong = 6;   // value as 32 bits

// Device bits of bindings and raw key events.
inline constexpr uint8_t kDeviceKeyboard = 1;
inline constexpr uint8_t kDeviceMouseButton = 2;
inline constexpr uint8_t kDeviceMouseMove = 4;

// Query flags.
inline constexpr uint32_t kQueryBindings = 1;
inline constexpr uint32_t kQueryEvents = 2;

// CollectEvents flags.
inline constexpr uint32_t kEventsPressed = 1;
inline constexpr uint32_t kEventsChanged = 2;
inline constexpr uint32_t kEventsMoved = 4;

struct TChainNode {
  uint8_t Kind = kNodePress;
  uint8_t Key = 0;
  std::unique_ptr<TChainNode> Next;
};

// A node in front of next; kNodeClick gives a press node followed by a release node.
std::unique_ptr<TChainNode> MakeNode(uint8_t kind, uint8_t key,
                                     std::unique_ptr<TChainNode> next = nullptr);

struct TBinding {
  // A command code (below 0x1000000), or action << 24 | value << 8 | variable index.
  uint32_t Target = 0;
  std::unique_ptr<TChainNode> First;
  TChainNode* Current = nullptr;
  std::unique_ptr<TChainNode> Cancel;  // a chain whose any node resets this one
  uint32_t LastStep = 0;               // tick count
  uint16_t Timeout = 0;                // ms between steps; 0 for none
  uint8_t Devices = 0;                 // kDevice* bits of the chain's nodes
};

struct TRawEvent {
  uint8_t Kind = 0;  // kNodePress, kNodeRelease, or the gesture of the query
  uint8_t Key = 0;
};

class TController {
 public:
  static constexpr int32_t kMaxVariables = 256;
  static constexpr int32_t kMaxRawEvents = 127;
  static constexpr size_t kMaxTypedText = 255;

  virtual ~TController();
  TController(const TController&) = delete;
  TController& operator=(const TController&) = delete;

  // Window events: activation refreshes the state and the cursor; deactivation
  // and minimising disable the controller and free the mouse; characters are typed.
  virtual void HandleEvent(const TCommand& event);
  virtual void AddCommandBinding(std::unique_ptr<TChainNode> chain, int32_t code, uint16_t timeout,
                                 std::unique_ptr<TChainNode> cancel = nullptr);
  // value 0 .. 65535. Nothing happens when the table of variables is full.
  virtual void AddVariableBinding(std::unique_ptr<TChainNode> chain, uint8_t action, void* variable,
                                  uint16_t value, uint16_t timeout,
                                  std::unique_ptr<TChainNode> cancel = nullptr);
  // The last binding takes the index.
  virtual void RemoveBinding(int32_t index);
  // Drops the variables at the end of the table that no binding uses.
  virtual void CompactVariables();
  virtual const TChainNode* GetBindingStart(int32_t index) const;
  virtual void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Holds the mouse at (x, y) (screen coordinates) and hides the cursor; (-1, -1)
  // releases it and shows the cursor where it was.
  virtual void CaptureMouse(int32_t x, int32_t y);
  virtual bool IsCaptured() const { return CapturePoint.X != -1; }
  // Keys, mouse position, delta and buttons from the system.
  virtual void ReadState() = 0;
  // Reads the state and the gesture (with kQueryEvents also the raw events);
  // with kQueryBindings and a queue, advances the bindings and fires them.
  virtual void Query(TCommandQueue* queue, uint32_t flags);
  // The raw events of this query (the gesture first, then every key whose state
  // changed); the kEvents* flags of what they hold.
  virtual uint32_t CollectEvents();
  // Key down, key up, click and double-click events of the raw events.
  virtual void PostKeyEvents(TCommandQueue& queue);
  // The cursor's display count becomes exactly 0 (shown) or -1 (hidden).
  virtual void SetCursorVisible(bool visible);
  // (x, y): keeps MousePos to return to; (-1, -1): returns there when captured.
  virtual void SetMousePos(int32_t x, int32_t y);

  // The typed text, emptied.
  std::string TakeTypedText();
  // The system clipboard's text, for pasting.
  std::string ClipboardText() { return System.ClipboardText(); }

  TWindowHandle Window;
  uint8_t KeyMap[256];  // key code -> state index; identity
  uint8_t Keys[256] = {};
  uint32_t DoubleClickTime = 300;
  TPoint MouseDelta;
  int32_t WheelDelta = 0;
  uint8_t MouseButtons[3] = {};  // left, right, middle: 0x80 while down
  TPoint MousePos;               // window coordinates, inside ClipRect
  std::vector<void*> Variables;
  std::vector<TBinding> Bindings;
  TPoint CapturePoint{-1, -1};
  TPoint GestureSum;
  TRect ClipRect;
  uint32_t GestureInterval = 0;
  uint32_t LastGesture = 0;
  bool CursorShown = true;
  TRawEvent RawEvents[kMaxRawEvents];
  int32_t RawEventCount = 0;
  bool Enabled = true;
  std::string TypedText;
  struct TClickTime {
    bool Pressed = false;
    bool Clicked = false;  // LastClick holds a click
    uint32_t LastClick = 0;
  } ClickTimes[256];
  uint8_t PrevKeys[256] = {};
  TPoint SavedMousePos;

 protected:
  TController(TWindowSystem& system, TWindowHandle window);
  // The construction steps that need the platform's ReadState and SetClipRect.
  void Start();
  uint32_t Now() { return System.GetTickCount(); }

  TWindowSystem& System;

 private:
  void AddBinding(std::unique_ptr<TChainNode> chain, uint32_t target, uint16_t timeout,
                  std::unique_ptr<TChainNode> cancel);
  // The gesture of the movement summed since the last one.
  int32_t ComputeGesture();
  bool KeyWentDown(uint8_t key) const;
  bool KeyWentUp(uint8_t key) const;
  bool NodeMatches(const TChainNode& node, int32_t gesture, int32_t& value) const;
  bool ChainMatches(const TChainNode* chain, int32_t gesture) const;
  void Advance(TBinding& binding, int32_t gesture, uint32_t now, TCommandQueue& queue);
  void Fire(const TBinding& binding, int32_t value, TCommandQueue& queue);
  void AddRawEvent(uint8_t kind, uint8_t key);
};

// Drives the system's cursor display count to exactly count: 0 shows, -1 hides.
void SetCursorShowCount(TWindowSystem& system, int32_t count);
