// The program speaks Spanish in Qt's own texts too: file and folder choosers, the calendar's
// month and day names, standard buttons.
#pragma once

class QCoreApplication;
class QLocale;

namespace tarvi::shell {

// The locale the widgets show dates in.
QLocale ProgramLocale();

// Makes ProgramLocale() the default and installs Qt's Spanish translations (the system's
// qtbase_es); without them installed the texts stay in English and nothing fails.
void UseSpanish(QCoreApplication& app);

}  // namespace tarvi::shell
