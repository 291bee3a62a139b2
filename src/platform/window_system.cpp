// The default window procedure and the coordinate conversions shared by every
// window system.
#include "platform/window_system.h"

TLResult TWindowSystem::DefWindowProc(TWindowHandle window, uint32_t message, TWParam wParam,
                                      TLParam lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are the system's own, so they are masked off before comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is set while Alt is held; Alt+F4 thus chains to SC_CLOSE, then WM_CLOSE,
      // then DestroyWindow.
      if (wParam == VK::F4 && (lParam & (1 << 29)) != 0)
        SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default:
      return 0;
  }
}

TPoint TWindowSystem::ScreenToClient(TWindowHandle window, TPoint point) {
  // Client coordinates are offsets from the client area's screen origin: screen (150, 80) over a
  // client area at (100, 50) is client (50, 30).
  const TRect rect = GetWindowRect(window);
  return {point.X - rect.Left, point.Y - rect.Top};
}

TPoint TWindowSystem::ClientToScreen(TWindowHandle window, TPoint point) {
  const TRect rect = GetWindowRect(window);
  return {point.X + rect.Left, point.Y + rect.Top};
}
