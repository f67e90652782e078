#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace ghast {

struct WindowSettings {
  std::string title = "Ghast";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
  // Tests and benchmarks draw into a window nobody looks at.
  bool hidden = false;
};

// The game's window: SDL2 with an OpenGL 3.3 core context made current on the calling thread,
// entry points loaded through libepoxy. Resizable; the fullscreen toggle uses the desktop's
// resolution, so switching is instant and the game only sees a resize.
class GameWindow {
 public:
  // Null, with `error` saying why (no display, no 3.3 core context), when it cannot be opened.
  static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Waits for the display's refresh on swap when on; falls back to off when the driver refuses.
  void SetVsync(bool on);
  bool vsync() const { return vsync_; }
  void Swap();

  // The window in screen coordinates (SDL's mouse and window events) and in pixels (what GL
  // draws); they differ on high-density displays.
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;
  std::string glRenderer() const;
  SDL_Window* handle() const { return window_; }

 private:
  GameWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
};

}  // namespace ghast
