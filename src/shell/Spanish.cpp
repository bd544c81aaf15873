/*
 * Sets Argentine Spanish as Qt's default locale and installs Qt's own qtbase translation for it
 * when one loads.
 */
#include "shell/Spanish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarvi::shell {

QLocale ProgramLocale() { return QLocale(QLocale::Spanish, QLocale::Argentina); }

void UseSpanish(QCoreApplication& app) {
    QLocale::setDefault(ProgramLocale());
    // The translator is parented to app, so it lives as long as the application; it is deleted at
    // once when no file loads.
    auto* qt = new QTranslator(&app);
    if (qt->load(ProgramLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

}  // namespace tarvi::shell
