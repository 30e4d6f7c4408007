// The picture put on an X11 window by the X server's RENDER extension: the
// client keeps the mode's own pixels (or, on an axis the server cannot
// stretch exactly, the picture area's) in a small MIT-SHM image, and the
// server stretches the changed box onto the window with a nearest-neighbour
// transform. A fade step then writes 320 x 200 pixels, not the window's
// 1440 x 1080, and the client holds no window-sized surface.
//
// Xlib, XShm and XRender are reached in the libraries that SDL2 has mapped
// (dlopen with RTLD_NOLOAD), never loaded or linked for their own sake.
#pragma once

#include <memory>

#include "hosts/window/nearest_scale.h"
#include "hosts/window/window_layout.h"
#include "render/pixel_renderer.h"

namespace hosts {

class XRenderOutput {
 public:
  // Nothing where Xlib, XShm or XRender are not mapped, the server lacks
  // RENDER or MIT-SHM (or cannot share memory with the reader, as over a
  // network), or the window's pixels are not 24-bit true colour.
  // `display` and `window` are Xlib's Display* and Window.
  static std::unique_ptr<XRenderOutput> Open(void* display, unsigned long window);
  ~XRenderOutput();
  XRenderOutput(const XRenderOutput&) = delete;
  XRenderOutput& operator=(const XRenderOutput&) = delete;

  // Makes ready to show pictures stretched by `map`, checking on the server
  // that its stretch picks exactly the map's pixels; false when it cannot
  // (the caller then draws the window another way).
  bool Prepare(const ScaleMap& map);

  // Shows the source box `changed` of `pixels` (of the map's `from` size)
  // stretched by `map` into the picture area at `place`; with `whole`, the
  // rest of the `window`-sized window black.
  void Show(const render::RgbaFrame& pixels, const ScaleMap& map, const PixelBox& changed, const Placement& place,
            bool whole, render::PixelSize window);

  struct State;

 private:
  explicit XRenderOutput(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace hosts
