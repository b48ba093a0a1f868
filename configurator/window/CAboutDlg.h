#pragma once
// The configurator's about box: program icon, name and version, the maker's site; OK closes it.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* owner);
};
