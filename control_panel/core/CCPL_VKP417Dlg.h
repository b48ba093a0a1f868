#pragma once
// The panel's main window (dialog 102). It opens above the other windows when the settings ask for it,
// owns the live link to the relay and ends it when the window closes; the measurement area is laid out
// by the main window's own controls as they are added.

#include "MainWindowView.h"
#include "PanelSession.h"
#include "PanelSettings.h"

#include <QDialog>

class QFrame;

class CCPL_VKP417Dlg : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kDesignedUnits{685, 438};

    CCPL_VKP417Dlg(PanelSettings& settings, IMessageBoxes& boxes, QWidget* parent = nullptr);

    PanelSession& session() { return session_; }

    // The area that the measurement groups fill.
    QFrame* contentArea() const { return content_; }

public slots:
    // The window's close box, Escape and "Выход" all end the window through here.
    void reject() override;

private slots:
    void showAbout();

private:
    void buildControls();

    PanelSettings& settings_;
    QFrame* content_ = nullptr;
    MainWindowView view_{*this};
    PanelSession session_;
};
