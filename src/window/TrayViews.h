#pragma once
// The entry of the views library. The client loads it the first time a view is shown, so that an
// idle tray client maps no Qt Quick at all; the controller's code stays in the client, whose
// symbols the library uses.

class QWindow;
class TrayController;

// A new Qt Quick window showing TrayWindow, bound to `controller` (which outlives it), or null
// with `error` filled in when the page cannot be built.
using MakeTrayWindowFn = QWindow* (*)(TrayController* controller, char* error, unsigned long errorSize);
inline constexpr const char* makeTrayWindowSymbol = "quorix_make_tray_window";
