// The per-user instance claim on an abstract unix datagram socket.
#include "platform/sdl/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr char kActivate[] = "activate";

// The abstract address (a leading zero byte) for this user and name.
socklen_t MakeAddress(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::string path = "rcssaver-instance/" + std::to_string(getuid()) + "/" + name;
  // The path is cut to fit sun_path after its leading zero byte, and no terminating zero is added,
  // so only the returned length marks where the name ends.
  size_t length = std::min(path.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, path.data(), length);
  // The length counts the family field, the zero byte and the path bytes; for example, a 30-byte
  // path gives offsetof(sockaddr_un, sun_path) + 31.
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& name) {
  sockaddr_un address;
  socklen_t length = MakeAddress(name, address);
  Socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (Socket_ < 0) return;
  // bind fails when a socket of this user already holds the same abstract name; the socket is then
  // closed, so Claimed reports false.
  if (bind(Socket_, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(Socket_);
    Socket_ = -1;
  }
}

TSingleInstance::~TSingleInstance() {
  if (Socket_ >= 0) close(Socket_);
}

bool TSingleInstance::TakeActivation() {
  if (Socket_ < 0) return false;
  bool activated = false;
  char buffer[sizeof kActivate];
  while (recv(Socket_, buffer, sizeof buffer, 0) >= 0) activated = true;
  return activated;
}

bool TSingleInstance::Notify(const std::string& name, bool activate) {
  sockaddr_un address;
  socklen_t length = MakeAddress(name, address);
  int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  // On a datagram socket, connect succeeds only when some socket is bound to that abstract
  // address, which is how a running holder is detected.
  bool running = connect(probe, reinterpret_cast<sockaddr*>(&address), length) == 0;
  // With MSG_DONTWAIT a full receive queue cannot block the caller; the send's result is ignored,
  // so the answer rests on connect alone.
  if (running && activate) send(probe, kActivate, sizeof kActivate, MSG_DONTWAIT);
  close(probe);
  return running;
}
