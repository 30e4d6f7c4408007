/*
 * Draws frames on an X window through shared memory and XRender, with the server doing as much of
 * the stretching as it does exactly. Open checks that the display can do this, Prepare builds a
 * shared image and a server pixmap for one ScaleMap, and Show sends the changed pixels through
 * image and pixmap to the window. Prepare must have returned true for the same map before Show
 * runs. Each axis is first offered to the server and tested by reading a probe picture back; an
 * axis that fails is stretched by the client instead.
 */
#include "hosts/window/xrender_output.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "hosts/window/server_scaling.h"

namespace hosts {
namespace {

// Every Xlib, XShm and XRender function used here, by library.
#define READER_XLIB_FUNCTIONS(X) \
  X(XCreateGC)                   \
  X(XCreatePixmap)               \
  X(XFreeGC)                     \
  X(XFreePixmap)                 \
  X(XGetImage)                   \
  X(XGetWindowAttributes)        \
  X(XSetErrorHandler)            \
  X(XSync)
#define READER_XSHM_FUNCTIONS(X) \
  X(XShmAttach)                  \
  X(XShmCreateImage)             \
  X(XShmDetach)                  \
  X(XShmPutImage)                \
  X(XShmQueryExtension)
#define READER_XRENDER_FUNCTIONS(X) \
  X(XRenderComposite)               \
  X(XRenderCreatePicture)           \
  X(XRenderFillRectangle)           \
  X(XRenderFindStandardFormat)      \
  X(XRenderFindVisualFormat)        \
  X(XRenderFreePicture)             \
  X(XRenderQueryExtension)          \
  X(XRenderSetPictureFilter)        \
  X(XRenderSetPictureTransform)

// One pointer for each name in the lists above, typed by decltype from the X headers.
// FindFunctions goes through the same lists, so a function added to one is both declared and
// looked up.
struct XFunctions {
#define READER_X_POINTER(name) decltype(&::name) name = nullptr;
  READER_XLIB_FUNCTIONS(READER_X_POINTER)
  READER_XSHM_FUNCTIONS(READER_X_POINTER)
  READER_XRENDER_FUNCTIONS(READER_X_POINTER)
#undef READER_X_POINTER
};

// The functions from the libraries as SDL2 mapped them; false when one is
// not mapped or lacks one.
bool FindFunctions(XFunctions& x) {
  bool found = true;
  const auto find = [&](const char* libraryName, auto&& fill) {
    // RTLD_NOLOAD gives a handle only when the library is already mapped. As that handle is closed
    // again, the pointers stay valid only as long as someone else, here SDL, keeps the library
    // mapped.
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
      found = false;
      return;
    }
    fill(library);
    dlclose(library);  // drops only the reference RTLD_NOLOAD took
  };
#define READER_X_FIND(name)                                           \
  x.name = reinterpret_cast<decltype(x.name)>(dlsym(library, #name)); \
  if (x.name == nullptr) found = false;
  find("libX11.so.6", [&](void* library) { READER_XLIB_FUNCTIONS(READER_X_FIND) });
  find("libXext.so.6", [&](void* library) { READER_XSHM_FUNCTIONS(READER_X_FIND) });
  find("libXrender.so.1", [&](void* library) { READER_XRENDER_FUNCTIONS(READER_X_FIND) });
#undef READER_X_FIND
  return found;
}

// X errors while a request is tried: counted, not fatal.
int errorsSeen = 0;
// Xlib passes an error handler no data of the caller's, so the count has to live outside State.
int CountError(Display*, XErrorEvent*) {
  ++errorsSeen;
  return 0;
}

// A pixel of the probe picture: its own column and row, 12 bits each.
unsigned long ProbePixel(int x, int y) {
  // Column 5, row 3 gives 5 << 12 | 3 = 0x5003, which fits the pixmap's 24 bits. A source index of
  // 4096 or more would come back wrapped and fail the comparison, leaving that axis to the client.
  return static_cast<unsigned long>(x & 0xFFF) << 12 | static_cast<unsigned long>(y & 0xFFF);
}

}  // namespace

// Holds the X resources and the shared memory but has no destructor of its own: they are released
// by ~XRenderOutput and the Free functions. The window's picture lasts as long as the output,
// while image, pixmap, picture and GC are remade for each new map.
struct XRenderOutput::State {
  XFunctions x;
  Display* display = nullptr;
  Window window = 0;
  Picture windowPicture = 0;
  XRenderPictFormat* format = nullptr;  // 24-bit RGB, of the pixmaps
  Visual* visual = nullptr;
  // The client's pixels, shared with the server, and their copy there.
  XShmSegmentInfo segment{};
  std::size_t segmentBytes = 0;  // kept for the next, smaller image
  XImage* image = nullptr;
  // True while the server has the segment attached, so that FreeSegment knows to detach it.
  bool attached = false;
  Pixmap pixmap = 0;
  Picture picture = 0;
  GC gc = nullptr;
  // What the client stretches itself (map's `from` onto the image's size);
  // the server stretches the image onto the picture area.
  ScaleMap clientMap;
  // The sizes last given to Prepare; they count only while `prepared` is true.
  render::PixelSize preparedFrom{0, 0};
  render::PixelSize preparedTo{0, 0};
  bool prepared = false;
  // The stretches the server was found to do exactly, by the probe.
  struct Checked {
    render::PixelSize from, to;
    bool columns = false, rows = false;
  };
  // Outlives the image and pixmap, so a pair of sizes met again is set up without a new probe.
  std::vector<Checked> checked;

  // Runs `request` and waits for the server's answer; false on an X error.
  template <typename Request>
  bool Try(Request&& request) {
    // Errors of earlier requests arrive during this sync and go to the handler that was in place,
    // not into the count.
    XSync(false);
    errorsSeen = 0;
    const auto previous = x.XSetErrorHandler(CountError);
    request();
    // X reports errors late; without this sync they would reach the restored handler after the
    // count was read. Calls of Try must not be nested, as the inner one resets the count.
    XSync(false);
    x.XSetErrorHandler(previous);
    return errorsSeen == 0;
  }
  void XSync(bool discard) const { x.XSync(display, discard ? True : False); }

  void FreePixmap();
  void FreeSegment();
  // The image's pixels lie in the segment, so the image goes before its memory does.
  void FreeImage() {
    FreePixmap();
    FreeSegment();
  }
  bool MakeImage(render::PixelSize size);
  bool ProbeMatches(const ScaleMap& map, bool columns, const AxisTransform& transform);
  bool SetUp(const ScaleMap& map, bool serverColumns, bool serverRows);
};

XRenderOutput::XRenderOutput(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Returns null as soon as something needed is missing, so the caller can draw another way. Nothing
// is created on the server until every check has passed.
std::unique_ptr<XRenderOutput> XRenderOutput::Open(void* display, unsigned long window) {
  auto state = std::make_unique<State>();
  State& s = *state;
  if (display == nullptr || !FindFunctions(s.x)) return nullptr;
  s.display = static_cast<Display*>(display);
  s.window = window;
  // Shared memory reaches only a server on this machine.
  const std::string_view name = DisplayString(s.display);
  // A name such as ":0" is local; one with a host before the colon, such as "localhost:10.0", is
  // refused.
  if (!name.starts_with(':') && !name.starts_with("unix:")) return nullptr;
  int event = 0, error = 0;
  if (!s.x.XShmQueryExtension(s.display) || !s.x.XRenderQueryExtension(s.display, &event, &error)) return nullptr;
  XWindowAttributes attributes{};
  if (s.x.XGetWindowAttributes(s.display, window, &attributes) == 0) return nullptr;
  if (attributes.depth != 24 && attributes.depth != 32) return nullptr;
  XRenderPictFormat* windowFormat = s.x.XRenderFindVisualFormat(s.display, attributes.visual);
  s.format = s.x.XRenderFindStandardFormat(s.display, PictStandardRGB24);
  if (windowFormat == nullptr || s.format == nullptr) return nullptr;
  s.visual = attributes.visual;
  // XRenderCreatePicture returns an id before the server has answered, so only Try tells whether
  // the picture exists.
  const bool made =
      s.Try([&] { s.windowPicture = s.x.XRenderCreatePicture(s.display, window, windowFormat, 0, nullptr); });
  if (!made || s.windowPicture == 0) {
    if (s.windowPicture != 0) s.x.XRenderFreePicture(s.display, s.windowPicture);
    return nullptr;
  }
  return std::unique_ptr<XRenderOutput>(new XRenderOutput(std::move(state)));
}

// Sends requests to the server, so it has to run while the display is still open.
XRenderOutput::~XRenderOutput() {
  State& s = *state_;
  s.FreeImage();
  s.x.XRenderFreePicture(s.display, s.windowPicture);
  s.XSync(false);
}

void XRenderOutput::State::FreePixmap() {
  if (gc != nullptr) x.XFreeGC(display, gc);
  gc = nullptr;
  if (picture != 0) x.XRenderFreePicture(display, picture);
  if (pixmap != 0) x.XFreePixmap(display, pixmap);
  picture = 0;
  pixmap = 0;
  if (image != nullptr) {
    // The pixels belong to the shared segment, not to the image, so the image lets go of them
    // before it is destroyed.
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
  }
}

void XRenderOutput::State::FreeSegment() {
  if (attached) {
    x.XShmDetach(display, &segment);
    // Waits until the server has let go of the segment before the client unmaps it.
    XSync(false);
    attached = false;
  }
  // shmat reports failure as address -1, which is no mapping to undo. Clearing `segment` and its
  // size afterwards makes the next MakeImage allocate afresh.
  if (segment.shmaddr != nullptr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
  segment = {};
  segmentBytes = 0;
}

// A shared image of `size`, 32 bits a pixel in the server's byte order as
// ours, and a 24-bit pixmap of the same size on the server. The shared
// memory stays for any image that fits in it.
bool XRenderOutput::State::MakeImage(render::PixelSize size) {
  FreePixmap();
  // The image is made before its memory, because its bytes_per_line tells how much it needs.
  image = x.XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &segment, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height));
  if (image == nullptr) return false;
  const bool littleEndian = std::endian::native == std::endian::little;
  // Pixels are written as whole 32-bit words in the client's byte order, so any other layout is
  // refused.
  if (image->bits_per_pixel != 32 || image->byte_order != (littleEndian ? LSBFirst : MSBFirst)) return false;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * size.height;
  // The segment only grows: after a 720x400 image of 1,152,000 bytes, a 640x200 one of 512,000
  // reuses it.
  if (bytes > segmentBytes) {
    FreeSegment();
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
      shmctl(segment.shmid, IPC_RMID, nullptr);
      return false;
    }
    segment.readOnly = True;
    // Try also waits for the server's answer, so both sides hold the segment by the time its id is
    // removed.
    attached = Try([&] { x.XShmAttach(display, &segment); });
    // Gone with the last detach, whenever the reader ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) return false;
    segmentBytes = bytes;
  }
  image->data = segment.shmaddr;
  // Both ids are handed out at once whether or not the server accepts them, so the error count
  // decides; the GC is checked for null as well.
  return Try([&] {
           pixmap = x.XCreatePixmap(display, window, static_cast<unsigned>(size.width),
                                    static_cast<unsigned>(size.height), 24);
           picture = x.XRenderCreatePicture(display, pixmap, format, 0, nullptr);
           gc = x.XCreateGC(display, pixmap, 0, nullptr);  // of the pixmap's depth, which the window's may not be
         }) &&
         gc != nullptr;
}

// True when the server's stretch of the probe picture (every pixel its own
// coordinates) shows, along one axis of the picture area, exactly the
// map's source pixels.
bool XRenderOutput::State::ProbeMatches(const ScaleMap& map, bool columns, const AxisTransform& transform) {
  // A strip one pixel thick is enough, since one axis is tested at a time. `picture` must already
  // hold the probe picture, which SetUp puts there.
  const int length = columns ? map.to.width : map.to.height;
  const render::PixelSize probeSize = columns ? render::PixelSize{length, 1} : render::PixelSize{1, length};
  Pixmap probe = 0;
  Picture probePicture = 0;
  XImage* result = nullptr;
  const bool ran = Try([&] {
    probe = x.XCreatePixmap(display, window, static_cast<unsigned>(probeSize.width),
                            static_cast<unsigned>(probeSize.height), 24);
    probePicture = x.XRenderCreatePicture(display, probe, format, 0, nullptr);
    XTransform matrix{};
    // XRender's matrix leads from destination to source in 16.16 fixed point, so doubling the size
    // means a scale of about one half. The axis not under test keeps scale 1 and offset 0.
    matrix.matrix[0][0] = columns ? transform.scale : XDoubleToFixed(1);
    matrix.matrix[0][2] = columns ? transform.offset : 0;
    matrix.matrix[1][1] = columns ? XDoubleToFixed(1) : transform.scale;
    matrix.matrix[1][2] = columns ? 0 : transform.offset;
    matrix.matrix[2][2] = XDoubleToFixed(1);
    x.XRenderSetPictureTransform(display, picture, &matrix);
    x.XRenderSetPictureFilter(display, picture, FilterNearest, nullptr, 0);
    x.XRenderComposite(display, PictOpSrc, picture, 0, probePicture, 0, 0, 0, 0, 0, 0,
                       static_cast<unsigned>(probeSize.width), static_cast<unsigned>(probeSize.height));
    // Reads the strip back from the server, so the comparison is with what it really drew.
    result = x.XGetImage(display, probe, 0, 0, static_cast<unsigned>(probeSize.width),
                         static_cast<unsigned>(probeSize.height), 0xFFFFFF, ZPixmap);
  });
  bool matches = ran && result != nullptr;
  const std::vector<int>& indices = columns ? map.columns : map.rows;
  // For 320 columns doubled to 640 the strip has to read 0, 0, 1, 1, 2, 2 and so on; the first
  // wrong pixel ends the loop and rules the axis out.
  for (int i = 0; matches && i < length; ++i) {
    const unsigned long pixel = columns ? XGetPixel(result, i, 0) : XGetPixel(result, 0, i);
    const int index = static_cast<int>(columns ? (pixel >> 12 & 0xFFF) : (pixel & 0xFFF));
    matches = index == indices[i];
  }
  if (result != nullptr) XDestroyImage(result);
  if (probePicture != 0) x.XRenderFreePicture(display, probePicture);
  if (probe != 0) x.XFreePixmap(display, probe);
  return matches;
}

// The image and pixmap for `map`, the server stretching the columns, the
// rows, both or neither.
bool XRenderOutput::State::SetUp(const ScaleMap& map, bool serverColumns, bool serverRows) {
  AxisTransform columns, rows;
  // ServerCanScale has the first say and fills in the transform; an axis it refuses goes to the
  // client without a probe.
  serverColumns = serverColumns && ServerCanScale(map.from.width, map.columns, columns);
  serverRows = serverRows && ServerCanScale(map.from.height, map.rows, rows);
  bool probed = false;
  // An earlier probe of the same two sizes can only take an axis away from the server, never give
  // one back.
  for (const Checked& known : checked)
    if (known.from == map.from && known.to == map.to) {
      serverColumns = serverColumns && known.columns;
      serverRows = serverRows && known.rows;
      probed = true;
    }
  // An axis the server stretches keeps its source length, and one the client stretches already has
  // its final length. For 720x400 shown at 1296x972 with only the rows left to the server, the
  // image is 1296x400.
  const render::PixelSize size = {serverColumns ? map.from.width : map.to.width,
                                  serverRows ? map.from.height : map.to.height};
  if (!MakeImage(size)) return false;
  // On an axis left to the server both lengths are equal, so the client copies it one to one.
  clientMap = MakeScaleMap(map.from, size);
  if (!probed && (serverColumns || serverRows)) {
    // The probe picture: each pixel its own coordinates.
    for (int y = 0; y < size.height; ++y) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
      for (int xx = 0; xx < size.width; ++xx) row[xx] = static_cast<std::uint32_t>(ProbePixel(xx, y));
    }
    x.XShmPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(size.width),
                   static_cast<unsigned>(size.height), False);
    const bool columnsMatch = !serverColumns || ProbeMatches(map, true, columns);
    const bool rowsMatch = !serverRows || ProbeMatches(map, false, rows);
    checked.push_back({map.from, map.to, serverColumns && columnsMatch, serverRows && rowsMatch});
    // Starts again, as the image needs its full length on an axis that failed. The entry just
    // added makes the second call skip the probe, so it goes no deeper than that.
    if (!columnsMatch || !rowsMatch) return SetUp(map, serverColumns && columnsMatch, serverRows && rowsMatch);
  }
  // Set anew even after a successful probe, which leaves the picture with the transform of a
  // single axis.
  XTransform matrix{};
  matrix.matrix[0][0] = serverColumns ? columns.scale : XDoubleToFixed(1);
  matrix.matrix[0][2] = serverColumns ? columns.offset : 0;
  matrix.matrix[1][1] = serverRows ? rows.scale : XDoubleToFixed(1);
  matrix.matrix[1][2] = serverRows ? rows.offset : 0;
  matrix.matrix[2][2] = XDoubleToFixed(1);
  return Try([&] {
    x.XRenderSetPictureTransform(display, picture, &matrix);
    x.XRenderSetPictureFilter(display, picture, FilterNearest, nullptr, 0);
  });
}

// Cheap to call for every frame, as unchanged sizes return at once. The sizes are stored after a
// failure too, but `prepared` is then false and the next call tries again. After false, the image
// and pixmap may be missing.
bool XRenderOutput::Prepare(const ScaleMap& map) {
  State& s = *state_;
  if (s.prepared && s.preparedFrom == map.from && s.preparedTo == map.to) return true;
  s.prepared = s.SetUp(map, true, true);
  s.preparedFrom = map.from;
  s.preparedTo = map.to;
  return s.prepared;
}

void XRenderOutput::Show(const render::RgbaFrame& pixels, const ScaleMap& map, const PixelBox& changed,
                         const Placement& place, bool whole, render::PixelSize window) {
  State& s = *state_;
  // The same change in two coordinate systems: `own` in the shared image, `box` in the picture
  // area as the user sees it.
  const PixelBox own = DestinationOf(s.clientMap, changed);
  const PixelBox box = DestinationOf(map, changed);
  if (own.width > 0 && own.height > 0) {
    WriteScaled(pixels, s.clientMap, own,
                {reinterpret_cast<std::uint8_t*>(s.image->data), s.image->bytes_per_line, 16, 8, 0});
    // False asks for no completion event; the sync at the end of Show does that job.
    s.x.XShmPutImage(s.display, s.pixmap, s.gc, s.image, own.x, own.y, own.x, own.y, static_cast<unsigned>(own.width),
                     static_cast<unsigned>(own.height), False);
    // The source position is given before the transform, in picture area coordinates, so `box`
    // serves for source and destination alike and only the destination adds the offset of `place`.
    s.x.XRenderComposite(s.display, PictOpSrc, s.picture, 0, s.windowPicture, box.x, box.y, 0, 0, place.x + box.x,
                         place.y + box.y, static_cast<unsigned>(box.width), static_cast<unsigned>(box.height));
  }
  if (whole) {
    // The black bars around the picture area.
    const XRenderColor black{0, 0, 0, 0xFFFF};
    // For an 800x600 picture at 100, 0 in a 1000x600 window, the top and bottom bars have no
    // height and are skipped, and the side bars are 100x600 at x 0 and x 900.
    const int right = place.x + place.width, bottom = place.y + place.height;
    const auto fill = [&](int x, int y, int width, int height) {
      if (width > 0 && height > 0)
        s.x.XRenderFillRectangle(s.display, PictOpSrc, s.windowPicture, &black, x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height));
    };
    fill(0, 0, window.width, place.y);
    fill(0, bottom, window.width, window.height - bottom);
    fill(0, place.y, place.x, place.height);
    fill(right, place.y, window.width - right, place.height);
  }
  // The shared pixels are the client's again once the server has read them.
  s.XSync(false);
}

}  // namespace hosts
