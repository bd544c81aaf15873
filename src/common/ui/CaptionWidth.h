// How wide a window must be for the window manager to show its whole caption.
#pragma once

class QWidget;

namespace tarvi {

// The width a window needs for its whole caption in the title bar.
int CaptionWidth(const QWidget& window);

}  // namespace tarvi
