// A stand-in for the control panel's preview box, built for Windows and run
// under Wine by the tests: a top-level window of the size given on the command
// line, whose HWND it prints (decimal) on standard output. Lines on standard
// input drive it: "resize W H" changes its client size, "children" prints the
// client size of each window inside it on one line ("children WxH ..."),
// "close" destroys it and ends the program.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr UINT kResize = WM_APP + 1;
constexpr UINT kListChildren = WM_APP + 2;

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  RECT client;
  if (GetClientRect(child, &client)) std::printf(" %ldx%ld", client.right, client.bottom);
  return TRUE;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kResize) {
    RECT frame{0, 0, static_cast<LONG>(wParam), static_cast<LONG>(lParam)};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    std::printf("resized\n");
    std::fflush(stdout);
    return 0;
  }
  if (message == kListChildren) {
    std::printf("children");
    EnumChildWindows(window, PrintChild, 0);
    std::printf("\n");
    std::fflush(stdout);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Reads the commands and hands them to the window's thread.
void ReadCommands(HWND window) {
  char line[128];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    unsigned width = 0, height = 0;
    if (std::sscanf(line, "resize %u %u", &width, &height) == 2) {
      PostMessageA(window, kResize, width, height);
    } else if (std::strncmp(line, "children", 8) == 0) {
      PostMessageA(window, kListChildren, 0, 0);
    } else if (std::strncmp(line, "close", 5) == 0) {
      PostMessageA(window, WM_CLOSE, 0, 0);
      return;
    }
  }
  PostMessageA(window, WM_CLOSE, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone, as the test reads them
  const int width = argc > 2 ? std::atoi(argv[1]) : 320;
  const int height = argc > 2 ? std::atoi(argv[2]) : 240;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
  windowClass.lpszClassName = "PreviewHost";
  if (RegisterClassA(&windowClass) == 0) return 1;
  RECT frame{0, 0, width, height};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  HWND window = CreateWindowExA(0, "PreviewHost", "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                0, 0, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  if (window == nullptr) return 1;
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  std::fflush(stdout);
  std::thread commands(ReadCommands, window);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  commands.join();
  return 0;
}
