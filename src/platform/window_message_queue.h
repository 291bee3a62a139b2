// The queue behind PeekMessage: posted and input messages in order, and the quit
// message, which is handed out only once nothing else is waiting.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/window_system.h"

class TWindowMessageQueue {
 public:
  void Post(const TWindowMessage& message) { Messages_.push_back(message); }
  // Ahead of everything waiting: a reader that takes one message a frame acts on it
  // within a frame, however much input has piled up.
  void PostFirst(const TWindowMessage& message) { Messages_.push_front(message); }
  // Like the system, keeps only the latest of consecutive mouse moves to a window, and
  // counts the auto-repeats of a held key (with the character each types) in the one
  // waiting at the end of the queue (the repeat count of lParam's low word), so that
  // neither a fast mouse nor a held key can outrun a reader that takes one message a
  // frame.
  void PostInput(const TWindowMessage& message);
  void PostQuit(int exitCode) {
    QuitPosted_ = true;
    QuitCode_ = exitCode;
  }
  bool Take(TWindowMessage& message);
  size_t Size() const { return Messages_.size(); }
  // Marks down (bit 7) the key or mouse button whose press is the message taken last,
  // until the next Take: a reader of the key state that runs once a message sees a
  // press even when the key was let go before its message was taken.
  void MarkTakenPress(uint8_t keys[256]) const;

 private:
  // The waiting auto-repeat of the repeat's key at the end of the queue (alone or
  // followed by the character it typed); null when there is none.
  TWindowMessage* WaitingRepeat(const TWindowMessage& repeat);

  std::deque<TWindowMessage> Messages_;
  bool QuitPosted_ = false;
  int QuitCode_ = 0;
  bool RepeatCounted_ = false;  // the last input was an auto-repeat counted in a waiting one
  uint8_t TakenPress_ = 0;      // the key or button pressed by the message taken last
};
