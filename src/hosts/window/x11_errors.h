// X errors that are no fault of the reader's: a request about a window that
// another program, or the reader itself, has destroyed meanwhile. Xlib's
// default handler ends the process on any X error; these must not.
#pragma once

namespace hosts {

// Where SDL's library maps Xlib, installs an X error handler that drops
// BadWindow errors of requests addressed to another window (sending an
// event, setting a property: the clipboard's answer to a paste whose window
// is gone, a wake-up still on its way when the window was closed) and hands
// every other error to the handler before it. To be called after SDL is
// loaded and before SDL_Init, so that SDL's own handler hands errors on to
// this one and SDL puts this one back when it quits. Does nothing without
// Xlib.
void ForgiveErrorsAboutGoneWindows();

}  // namespace hosts
