// Bindings, gestures, raw key events and typed text of the input controller.
#include "engine/input/controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basics/assertion.h"
#include "engine/input/input_events.h"
#include "engine/input/key_codes.h"

namespace {

// The high bit of a key-state byte marks the key as held down.
constexpr uint8_t kKeyDown = 0x80;
// Targets from this value upward are variable bindings, packed as action << 24 | value << 8 |
// variable index. Lower targets are command codes posted to the queue.
constexpr uint32_t kVariableTarget = 0x1000000;

// ORs one device flag per node. Presses and releases count as a mouse button or the keyboard
// depending on the key, and every other node kind counts as mouse movement.
uint8_t NodeDevices(const TChainNode* chain) {
  uint8_t devices = 0;
  for (; chain; chain = chain->Next.get()) {
    if (chain->Kind == kNodePress || chain->Kind == kNodeRelease)
      devices |= TKeyCodes::IsMouseButton(chain->Key) ? kDeviceMouseButton : kDeviceKeyboard;
    else
      devices |= kDeviceMouseMove;
  }
  return devices;
}

// The low byte of a variable target is the index into Variables.
bool ReferencesVariable(const TBinding& binding, size_t index) {
  return binding.Target >= kVariableTarget && (binding.Target & 0xFF) == index;
}

// The direction of a movement with a vertical part: mostly sideways, or up or
// down, straight or diagonal (screen y grows downwards).
int32_t Direction(int32_t x, int32_t y) {
  // Compares sideways to vertical movement; the caller only gets here with y non-zero. For x = 10
  // and y = -4 the ratio is 2.5, which is diagonal and upward, so the result is kGestureUpRight.
  // For x = 2 and y = -10 the ratio is 0.2, giving kGestureUp.
  const float sideways = float(x) / float(std::abs(y));
  if (sideways < -3.0f) return kGestureLeft;
  if (sideways > 3.0f) return kGestureRight;
  const bool left = sideways < -1.0f / 3, right = sideways > 1.0f / 3;
  if (y < 0) return left ? kGestureUpLeft : right ? kGestureUpRight : kGestureUp;
  return left ? kGestureDownLeft : right ? kGestureDownRight : kGestureDown;
}

}  // namespace

// A click becomes two nodes, a press and then a release of the same key, placed ahead of next.
std::unique_ptr<TChainNode> MakeNode(uint8_t kind, uint8_t key, std::unique_ptr<TChainNode> next) {
  if (kind == kNodeClick) return MakeNode(kNodePress, key, MakeNode(kNodeRelease, key, std::move(next)));
  auto node = std::make_unique<TChainNode>();
  node->Kind = kind;
  node->Key = key;
  node->Next = std::move(next);
  return node;
}

// The value returned by one ShowCursor(true) call is taken as the counter. The counter then moves
// one step per call towards count: a current value of 2 and a target of -1 gives three calls with
// false.
void SetCursorShowCount(TWindowSystem& system, int32_t count) {
  const int32_t current = system.ShowCursor(true);
  for (int32_t steps = std::abs(current - count); steps > 0; --steps) system.ShowCursor(current < count);
}

TController::TController(TWindowSystem& system, TWindowHandle window)
    : Window(window), System(system) {
  // The identity mapping makes each key read its own state byte until KeyMap is changed.
  for (int key = 0; key < 256; ++key) KeyMap[key] = uint8_t(key);
}

TController::~TController() = default;

void TController::Start() {
  // Reading the state here sets the baseline that the first Query copies into PrevKeys, so keys
  // already held are not reported as fresh presses.
  ReadState();
  const TRect clip = System.GetClipCursor();
  SetClipRect(clip.Left, clip.Top, clip.Right, clip.Bottom);
}

void TController::HandleEvent(const TCommand& event) {
  switch (event.Code) {
    case kEventActivated:
      Enabled = true;
      Query(nullptr, 0);  // keys held while inactive must not count as pressed now
      SetCursorVisible(CursorShown);
      break;
    case kEventDeactivated:
    case kEventMinimized:
      Enabled = false;
      // An x of -1 returns a captured cursor to where it was before the capture.
      SetMousePos(-1, -1);
      break;
    case kEventCharacter: {
      const int32_t code = event.Args[0];
      // Printable codes are appended until kMaxTypedText is reached. Control codes other than
      // backspace are dropped.
      if (code >= 32) {
        if (TypedText.size() < kMaxTypedText) TypedText += char(uint8_t(code));
      } else if (code == kKeys.Backspace) {
        // Into empty text the backspace itself is kept, for the editor to apply.
        if (TypedText.empty())
          TypedText = std::string(1, char(kKeys.Backspace));
        else
          TypedText.pop_back();
      }
      break;
    }
    default:
      break;
  }
}

std::string TController::TakeTypedText() {
  std::string text;
  // Swapping hands over the text and leaves the buffer empty for the next events.
  text.swap(TypedText);
  return text;
}

// Devices is derived from the main chain only; the cancel chain adds nothing to it. Matching
// starts at the first node.
void TController::AddBinding(std::unique_ptr<TChainNode> chain, uint32_t target, uint16_t timeout,
                             std::unique_ptr<TChainNode> cancel) {
  TBinding binding;
  binding.Target = target;
  binding.Devices = NodeDevices(chain.get());
  binding.First = std::move(chain);
  binding.Current = binding.First.get();
  binding.Cancel = std::move(cancel);
  binding.Timeout = timeout;
  Bindings.push_back(std::move(binding));
}

void TController::AddCommandBinding(std::unique_ptr<TChainNode> chain, int32_t code, uint16_t timeout,
                                    std::unique_ptr<TChainNode> cancel) {
  // Codes must stay below kVariableTarget, otherwise Fire would decode them as variable actions.
  RC_ASSERT(code >= 0 && uint32_t(code) < kVariableTarget,
            "TController.AddCommandBinding: command code out of range");
  AddBinding(std::move(chain), uint32_t(code), timeout, std::move(cancel));
}

void TController::AddVariableBinding(std::unique_ptr<TChainNode> chain, uint8_t action, void* variable,
                                     uint16_t value, uint16_t timeout,
                                     std::unique_ptr<TChainNode> cancel) {
  // A variable already in the table reuses its index. When the table holds kMaxVariables entries,
  // a new variable's binding is silently not added.
  auto found = std::find(Variables.begin(), Variables.end(), variable);
  if (found == Variables.end()) {
    if (int32_t(Variables.size()) >= kMaxVariables) return;
    found = Variables.insert(Variables.end(), variable);
  }
  const auto index = uint32_t(found - Variables.begin());
  // Action 2, value 5 and index 3 pack to 0x02000503.
  AddBinding(std::move(chain), uint32_t(action) << 24 | uint32_t(value) << 8 | index, timeout,
             std::move(cancel));
}

// The last binding moves into the freed slot, so binding order, and the index of that binding,
// change. An index out of range does nothing.
void TController::RemoveBinding(int32_t index) {
  if (index < 0 || size_t(index) >= Bindings.size()) return;
  if (size_t(index) != Bindings.size() - 1) Bindings[size_t(index)] = std::move(Bindings.back());
  Bindings.pop_back();
  CompactVariables();
}

// Variables are dropped only from the end of the table while no binding refers to them. This keeps
// the indexes packed into the remaining targets valid.
void TController::CompactVariables() {
  while (!Variables.empty() &&
         std::none_of(Bindings.begin(), Bindings.end(), [this](const TBinding& binding) {
           return ReferencesVariable(binding, Variables.size() - 1);
         }))
    Variables.pop_back();
}

const TChainNode* TController::GetBindingStart(int32_t index) const {
  return index >= 0 && size_t(index) < Bindings.size() ? Bindings[size_t(index)].First.get() : nullptr;
}

// While disabled the rectangle is not stored, and neither is anything else here.
void TController::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (Enabled) ClipRect = {left, top, right, bottom};
}

void TController::CaptureMouse(int32_t x, int32_t y) {
  if (!Enabled) return;
  SetMousePos(x, y);
  CapturePoint = {x, y};
}

// With an x of -1 the cursor goes back to SavedMousePos, converted from client to screen
// coordinates, if it is captured. Any other x records the current position only when no capture is
// active. y is ignored.
void TController::SetMousePos(int32_t x, int32_t /*y*/) {
  if (x == -1) {
    if (IsCaptured()) System.SetCursorPos(System.ClientToScreen(Window, SavedMousePos));
  } else if (!IsCaptured()) {
    SavedMousePos = MousePos;  // a second capture keeps the place to return to
  }
}

void TController::SetCursorVisible(bool visible) {
  if (!Enabled) return;
  CursorShown = visible;
  // A shown cursor means a counter of 0 and a hidden one -1.
  SetCursorShowCount(System, visible ? 0 : -1);
}

// Movement accumulates in GestureSum. Between classifications the result is only the dominant
// axis: kNodeMoveX, kNodeMoveY or none. Once GestureInterval has passed, or always when it is 0,
// the sum is classified as a direction and reset. With a y of zero, an x between -3 and 3 keeps
// the axis result. The unsigned subtraction stays correct when the clock wraps.
int32_t TController::ComputeGesture() {
  GestureSum.X += MouseDelta.X;
  GestureSum.Y += MouseDelta.Y;
  const int32_t x = GestureSum.X, y = GestureSum.Y;
  int32_t gesture = std::abs(x) > 0 ? kNodeMoveX : kGestureNone;
  if (std::abs(x) < std::abs(y)) gesture = kNodeMoveY;
  const uint32_t now = Now();
  if (GestureInterval == 0 || now - LastGesture >= GestureInterval) {
    if (y != 0)
      gesture = Direction(x, y);
    else if (x < -3)
      gesture = kGestureLeft;
    else if (x > 3)
      gesture = kGestureRight;
    GestureSum = {};
    LastGesture = now;
  }
  return gesture;
}

// The state byte is found through KeyMap. The key counts as went down only when it is down now and
// was up at the previous Query.
bool TController::KeyWentDown(uint8_t key) const {
  const uint8_t at = KeyMap[key];
  return (Keys[at] & kKeyDown) != 0 && (PrevKeys[at] & kKeyDown) == 0;
}

bool TController::KeyWentUp(uint8_t key) const {
  const uint8_t at = KeyMap[key];
  return (Keys[at] & kKeyDown) == 0 && (PrevKeys[at] & kKeyDown) != 0;
}

// value is written for every state kind, even without a match. A move packs X + Y * 65536, so (3,
// 2) gives 131075. Failing a state match, a node also matches, with value 0, when its kind equals
// the gesture code, or when it is a move node and the gesture lies between kNodeMove and
// kGestureDownRight.
bool TController::NodeMatches(const TChainNode& node, int32_t gesture, int32_t& value) const {
  bool matches = false;
  switch (node.Kind) {
    case kNodePress:
      matches = KeyWentDown(node.Key);
      value = node.Key;
      break;
    case kNodeRelease:
      matches = KeyWentUp(node.Key);
      value = node.Key;
      break;
    case kNodeMove:
      matches = MouseDelta.X != 0 || MouseDelta.Y != 0;
      value = MouseDelta.X + MouseDelta.Y * 65536;
      break;
    case kNodeMoveX:
      matches = MouseDelta.X != 0;
      value = MouseDelta.X;
      break;
    case kNodeMoveY:
      matches = MouseDelta.Y != 0;
      value = MouseDelta.Y;
      break;
    case kNodeWheel:
      matches = WheelDelta != 0;
      value = WheelDelta;
      break;
    default:
      break;
  }
  if (matches) return true;
  const bool anyMovement = node.Kind == kNodeMove && gesture >= kNodeMove && gesture <= kGestureDownRight;
  if (node.Kind == gesture || anyMovement) {
    value = 0;
    return true;
  }
  return false;
}

bool TController::ChainMatches(const TChainNode* chain, int32_t gesture) const {
  int32_t value = 0;
  // A match by any node counts, not one in order.
  for (; chain; chain = chain->Next.get())
    if (NodeMatches(*chain, gesture, value)) return true;
  return false;
}

void TController::Query(TCommandQueue* queue, uint32_t flags) {
  if (!Enabled) return;
  // Keys are copied before the read, so edges compare against the previous Query.
  std::memcpy(PrevKeys, Keys, sizeof Keys);
  ReadState();
  int32_t gesture = kGestureNone;
  if (flags & kQueryEvents) {
    // CollectEvents puts the gesture first, so it is used only when it was a direction.
    if (CollectEvents() & kEventsMoved) gesture = RawEvents[0].Kind;
  } else {
    gesture = ComputeGesture();
  }
  // Without kQueryBindings or a queue, only the key and gesture state are updated; activation uses
  // this with Query(nullptr, 0).
  if (!(flags & kQueryBindings) || !queue) return;
  const uint32_t now = Now();
  for (TBinding& binding : Bindings) {
    if (binding.First)
      Advance(binding, gesture, now, *queue);
    else
      GestureSum = {};
  }
}

// Looping lets several nodes match in one Query, such as two presses in the same frame. Partway
// through the chain, a timeout sends the binding back to its first node. Where a cancel chain
// exists, that reset, or a cancel match, also ends this call. Command bindings restart after
// firing. Variable bindings stay on their last node and fire again on each Query that still
// matches it, until a timeout or cancel.
void TController::Advance(TBinding& binding, int32_t gesture, uint32_t now, TCommandQueue& queue) {
  TChainNode* const first = binding.First.get();
  for (;;) {
    if (binding.Current != first) {
      if (binding.Timeout != 0 && now - binding.LastStep > binding.Timeout) binding.Current = first;
      if (binding.Cancel && (binding.Current == first || ChainMatches(binding.Cancel.get(), gesture))) {
        binding.Current = first;
        return;
      }
    }
    int32_t value = 0;
    if (!NodeMatches(*binding.Current, gesture, value)) return;
    binding.LastStep = now;
    if (binding.Current->Next) {
      binding.Current = binding.Current->Next.get();
      continue;
    }
    Fire(binding, value, queue);
    if (binding.Target < kVariableTarget) binding.Current = first;
    return;
  }
}

// Commands are posted with the matched value and the device flags. Variable actions write through
// the stored pointer: kStoreWord writes 2 bytes and kStoreLong writes 4, zero-extended, so the
// variable must be at least that large. An index past the table does nothing.
void TController::Fire(const TBinding& binding, int32_t value, TCommandQueue& queue) {
  if (binding.Target < kVariableTarget) {
    queue.Post(int32_t(binding.Target), value, binding.Devices);
    return;
  }
  const uint8_t action = uint8_t(binding.Target >> 24);
  const auto stored = uint16_t(binding.Target >> 8);
  const size_t index = binding.Target & 0xFF;
  if (index >= Variables.size()) return;
  auto* byte = static_cast<uint8_t*>(Variables[index]);
  switch (action) {
    case kSetByte: *byte = 1; break;
    case kClearByte: *byte = 0; break;
    case kToggleByte: *byte = *byte == 0 ? 1 : 0; break;
    case kStoreByte: *byte = uint8_t(stored); break;
    case kStoreWord: std::memcpy(byte, &stored, sizeof stored); break;
    case kStoreLong: {
      const uint32_t word = stored;
      std::memcpy(byte, &word, sizeof word);
      break;
    }
    default: break;
  }
}

void TController::AddRawEvent(uint8_t kind, uint8_t key) {
  // The buffer holds kMaxRawEvents; going past it fails the assertion.
  RC_ASSERT(RawEventCount < kMaxRawEvents, "TController.QueryInput: too many events");
  RawEvents[RawEventCount++] = {kind, key};
}

// A gesture is added first, then one event per changed state byte in key order, with press or
// release taken from the high bit. kEventsMoved is set only for direction gestures, not for axis
// results.
uint32_t TController::CollectEvents() {
  RawEventCount = 0;
  uint32_t flags = 0;
  const int32_t gesture = ComputeGesture();
  if (gesture != kGestureNone) {
    AddRawEvent(uint8_t(gesture), 0);
    if (gesture >= kGestureLeft && gesture <= kGestureDownRight) flags |= kEventsMoved;
  }
  for (int key = 0; key < 256; ++key) {
    if (Keys[key] == PrevKeys[key]) continue;
    const bool down = (Keys[key] & kKeyDown) != 0;
    AddRawEvent(down ? kNodePress : kNodeRelease, uint8_t(key));
    flags |= down ? kEventsPressed | kEventsChanged : kEventsChanged;
  }
  return flags;
}

void TController::PostKeyEvents(TCommandQueue& queue) {
  const uint32_t now = Now();
  // The device flags accumulate over the whole call, so a later post also carries the devices of
  // earlier events.
  uint8_t devices = 0;
  for (int32_t i = 0; i < RawEventCount; ++i) {
    const TRawEvent event = RawEvents[i];
    if (event.Kind != kNodePress && event.Kind != kNodeRelease) continue;
    devices |= TKeyCodes::IsMouseButton(event.Key) ? kDeviceMouseButton : kDeviceKeyboard;
    TClickTime& click = ClickTimes[event.Key];
    if (event.Kind == kNodePress) {
      queue.Post(kEventKeyDown, event.Key, devices);
      click.Pressed = true;
      continue;
    }
    queue.Post(kEventKeyUp, event.Key, devices);
    // A click needs a press seen earlier on the same key. A double click also needs the previous
    // click of that key to be less than DoubleClickTime ago.
    if (click.Pressed) {
      queue.Post(kEventKeyClick, event.Key, devices);
      if (click.Clicked && now - click.LastClick < DoubleClickTime)
        queue.Post(kEventKeyDoubleClick, event.Key, devices);
      click.LastClick = now;
      click.Clicked = true;
    }
    click.Pressed = false;
  }
}
