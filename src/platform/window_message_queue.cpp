// The window message queue.
#include "platform/window_message_queue.h"

void TWindowMessageQueue::PostInput(const TWindowMessage& message) {
  if (message.Message == WM_MOUSEMOVE && !Messages_.empty() &&
      Messages_.back().Message == WM_MOUSEMOVE && Messages_.back().Window == message.Window) {
    Messages_.back() = message;
    return;
  }
  Messages_.push_back(message);
}

bool TWindowMessageQueue::Take(TWindowMessage& message) {
  if (!Messages_.empty()) {
    message = Messages_.front();
    Messages_.pop_front();
    return true;
  }
  if (!QuitPosted_) return false;
  QuitPosted_ = false;
  message = {0, WM_QUIT, static_cast<TWParam>(QuitCode_), 0};
  return true;
}
