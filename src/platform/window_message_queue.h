// The queue behind PeekMessage: posted and input messages in order, and the quit
// message, which is handed out only once nothing else is waiting.
#pragma once

#include <deque>

#include "platform/window_system.h"

class TWindowMessageQueue {
 public:
  void Post(const TWindowMessage& message) { Messages_.push_back(message); }
  // Ahead of everything waiting: a reader that takes one message a frame acts on it
  // within a frame, however much input has piled up.
  void PostFirst(const TWindowMessage& message) { Messages_.push_front(message); }
  // Like the system, keeps only the latest of consecutive mouse moves to a window, so
  // a fast mouse cannot outrun a reader that takes one message a frame.
  void PostInput(const TWindowMessage& message);
  void PostQuit(int exitCode) {
    QuitPosted_ = true;
    QuitCode_ = exitCode;
  }
  bool Take(TWindowMessage& message);
  size_t Size() const { return Messages_.size(); }

 private:
  std::deque<TWindowMessage> Messages_;
  bool QuitPosted_ = false;
  int QuitCode_ = 0;
};
