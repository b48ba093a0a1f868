#pragma once
// The start-up splash (dialog 131): checks the screen, creates the data folders and shows bitmap 174
// for three seconds.

#include <QDialog>
#include <QSize>
#include <QString>
#include <QTimer>

class IMessageBoxes;
class QLabel;

class CInitialDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimerId = 4096;
    static constexpr int kShowMilliseconds = 3000;

    struct Surroundings {
        QSize screen;   // whole screen in its own pixels, for the size check
        QSize workArea; // usable part of the screen, for the placement
        QString settingsFolder;
        QString archiveFolder;
    };

    // The screen and folders of this session: the primary screen and the panel's data folders.
    static Surroundings current();

    CInitialDlg(IMessageBoxes& boxes, Surroundings surroundings);

    // What happens when the splash opens: screen check, placement, picture, folders, timer start.
    // False when the splash is refused (small screen not accepted, folder not created).
    bool prepare();

    // prepare() and the modal run; true when the splash ended by its timer.
    bool run();

    const QTimer& timer() const { return timer_; }

public slots:
    // The timer's tick: stop it, drop the picture, end the splash as accepted.
    void onTimer();

private:
    bool screenAccepted();
    bool createFolder(const QString& path, const QString& failureText);

    IMessageBoxes& boxes_;
    Surroundings surroundings_;
    QLabel* picture_ = nullptr;
    QTimer timer_;
};
