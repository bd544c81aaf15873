#include "common/ui/CaptionWidth.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

namespace tarvi {

int CaptionWidth(const QWidget& window) {
    // The window manager draws the caption in a bold title font beside its icon and three
    // buttons, with margins at both ends; the title bar's height stands for each of those six
    // (with four, a window manager's wider title font still cut "Presentación DDJJ").
    QFont title = window.font();
    title.setBold(true);
    const int text = QFontMetrics(title).horizontalAdvance(window.windowTitle());
    return text + 6 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

}  // namespace tarvi
