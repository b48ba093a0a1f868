#pragma once
// Qt's own Russian texts (qtbase_ru from the system's Qt translations): the standard open and save dialogs,
// the buttons of message boxes, the edit fields' context menus. Our own texts are Russian already.

class QCoreApplication;
class QTranslator;

class QtOwnTranslation {
public:
    // Installs the translation into `app`, which owns it; null when the system has none (the dialogs then
    // stay English).
    static QTranslator* install(QCoreApplication& app);
};
