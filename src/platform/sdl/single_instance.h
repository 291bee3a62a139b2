// One running instance per user and name: the claim is an abstract unix socket
// named after the user and the name, released by the system when the process
// ends; other instances send it a datagram to bring it to the front.
#pragma once

#include <string>

class TSingleInstance {
 public:
  // Tries to claim the name for this user.
  explicit TSingleInstance(const std::string& name);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // False when another process holds the name.
  bool Claimed() const { return Socket_ >= 0; }
  // Whether another instance asked for activation since the last call.
  bool TakeActivation();

  // Whether a process of this user holds the name; with activate, asks it to come forward.
  static bool Notify(const std::string& name, bool activate);

 private:
  int Socket_ = -1;
};
