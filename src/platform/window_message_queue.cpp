// The window message queue.
#include "platform/window_message_queue.h"

#include <utility>

namespace {

constexpr TLParam kWasDown = TLParam(1) << 30;  // in a key message: the key was down before
// The low word of a key message's lParam is its repeat count.
constexpr TLParam kRepeatCount = 0xFFFF;

bool IsKeyDown(uint32_t message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

bool IsAutoRepeat(const TWindowMessage& message) {
  return IsKeyDown(message.Message) && (message.LParam & kWasDown) != 0;
}

// One more repeat in the message's count, which stops at its largest value.
void CountRepeat(TWindowMessage& message) {
  // Since the low word is below 0xFFFF here, the increment never carries into bit 16.
  if ((message.LParam & kRepeatCount) != kRepeatCount) ++message.LParam;
}

// The key or mouse button (1 left, 2 right, 4 middle) a message presses; 0 for none.
uint8_t PressedKey(const TWindowMessage& message) {
  switch (message.Message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // An auto-repeat is no fresh press, so it marks no key.
      return IsAutoRepeat(message) ? 0 : static_cast<uint8_t>(message.WParam);
    case WM_LBUTTONDOWN: return 1;
    case WM_RBUTTONDOWN: return 2;
    case WM_MBUTTONDOWN: return 4;
    default: return 0;
  }
}

}  // namespace

TWindowMessage* TWindowMessageQueue::WaitingRepeat(const TWindowMessage& repeat) {
  auto last = Messages_.rbegin();
  // One trailing WM_CHAR for the same window is stepped over, since a key-down is followed by the
  // character it typed.
  if (last != Messages_.rend() && last->Message == WM_CHAR && last->Window == repeat.Window) ++last;
  if (last == Messages_.rend() || !IsAutoRepeat(*last)) return nullptr;
  const bool sameKey = last->Message == repeat.Message && last->Window == repeat.Window &&
                       last->WParam == repeat.WParam;
  return sameKey ? &*last : nullptr;
}

void TWindowMessageQueue::PostInput(const TWindowMessage& message) {
  // The flag is cleared for every input, so only the message right after a counted repeat can join
  // its character to the waiting one.
  const bool afterCountedRepeat = std::exchange(RepeatCounted_, false);
  // Consecutive moves to one window collapse into the newest: moves to (10, 10) then (12, 14)
  // leave only (12, 14).
  if (message.Message == WM_MOUSEMOVE && !Messages_.empty() &&
      Messages_.back().Message == WM_MOUSEMOVE && Messages_.back().Window == message.Window) {
    Messages_.back() = message;
    return;
  }
  if (IsAutoRepeat(message)) {
    if (TWindowMessage* waiting = WaitingRepeat(message)) {
      CountRepeat(*waiting);
      RepeatCounted_ = true;
      return;
    }
  }
  // The character of a counted repeat joins the waiting repeat's character.
  if (afterCountedRepeat && message.Message == WM_CHAR && !Messages_.empty()) {
    TWindowMessage& last = Messages_.back();
    if (last.Message == WM_CHAR && last.Window == message.Window && last.WParam == message.WParam) {
      CountRepeat(last);
      return;
    }
  }
  Messages_.push_back(message);
}

bool TWindowMessageQueue::Take(TWindowMessage& message) {
  // Cleared first, so a Take that returns nothing also drops the mark of the message before.
  TakenPress_ = 0;
  if (!Messages_.empty()) {
    message = Messages_.front();
    Messages_.pop_front();
    TakenPress_ = PressedKey(message);
    return true;
  }
  // WM_QUIT is handed out once, with window 0 and the exit code in wParam, and only when no other
  // message waits.
  if (!QuitPosted_) return false;
  QuitPosted_ = false;
  message = {0, WM_QUIT, static_cast<TWParam>(QuitCode_), 0};
  return true;
}

void TWindowMessageQueue::MarkTakenPress(uint8_t keys[256]) const {
  if (TakenPress_ != 0) keys[TakenPress_] |= 0x80;
}
