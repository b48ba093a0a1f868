#include "CCPL_VKP417Dlg.h"

#include "CAboutDlg.h"
#include "CPasswordDlg.h"
#include "ControlName.h"
#include "DialogUnits.h"
#include "MainWindowControls.h"
#include "PanelResources.h"
#include "PanelStrings.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Buttons of the bottom row: 19 dialog units high, as the window was designed.
constexpr QSize kButtonUnits{70, 19};

QPushButton* numberedButton(const QString& text, int id) {
    auto* button = new QPushButton(text);
    button->setObjectName(controlName(id));
    button->setAutoDefault(false);
    button->setMinimumSize(DialogUnits::toPixels(kButtonUnits));
    return button;
}

} // namespace

CCPL_VKP417Dlg::CCPL_VKP417Dlg(PanelSettings& settings, IMessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), settings_(settings),
      session_(settings, view_, boxes, [this, &boxes] { return CPasswordDlg::ask(this, CPasswordDlg::Entry, boxes); }) {
    setWindowTitle(PanelText::mainCaption);
    setWindowIcon(PanelResources::icon(PanelResources::kProgramIcon));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowStaysOnTopHint, settings_.bTopMost != 0);
    buildControls();
    resize(DialogUnits::toPixels(kDesignedUnits));
}

void CCPL_VKP417Dlg::buildControls() {
    content_ = new QFrame;
    content_->setFrameShape(QFrame::StyledPanel);
    content_->setFrameShadow(QFrame::Sunken);

    auto* about = numberedButton(PanelText::buttonAbout, MainWindowControl::about);
    about->setDefault(true);
    auto* exit = numberedButton(PanelText::buttonExit, MainWindowControl::exit);
    connect(about, &QPushButton::clicked, this, &CCPL_VKP417Dlg::showAbout);
    connect(exit, &QPushButton::clicked, this, &CCPL_VKP417Dlg::reject);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addStretch(1);
    bottomRow->addWidget(about);
    bottomRow->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content_, 1);
    layout->addLayout(bottomRow);
}

void CCPL_VKP417Dlg::showAbout() {
    auto* about = new CAboutDlg(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void CCPL_VKP417Dlg::reject() {
    session_.shutdown();
    QDialog::reject();
}
