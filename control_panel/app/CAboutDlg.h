#pragma once
// The about box (dialog 100): product, program version, the accepted firmware range of the panel link,
// the maker's site and the system information tool.

#include <QDialog>
#include <QString>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* owner);

    // The first system information tool found on this machine; empty when there is none.
    static QString systemInfoTool();

    // The firmware range text of label 1161.
    static QString firmwareRange();

private slots:
    void openSystemInfo();
};
