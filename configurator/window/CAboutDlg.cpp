/*
 * Builds the whole box in the constructor, where the grid layout hands the parentless widgets to
 * the dialog as their owner.
 */
#include "window/CAboutDlg.h"

#include "resources/ConfiguratorResources.h"
#include "resources/ConfiguratorStrings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle(ConfiguratorText::aboutCaption);
    auto* icon = new QLabel;
    icon->setPixmap(ConfiguratorResources::icon(ConfiguratorResources::kProgramIcon).pixmap(32, 32));
    // The escaped address serves as both link target and visible text.
    auto* site = new QLabel(
        QStringLiteral("<a href=\"%1\">%1</a>").arg(ConfiguratorText::makerWebAddress.toHtmlEscaped()));
    site->setTextFormat(Qt::RichText);
    site->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Makes the label open the address itself; otherwise a click would only emit linkActivated,
    // which nothing here handles.
    site->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(ConfiguratorText::settingsOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(ConfiguratorText::aboutVersion), 0, 1);
    layout->addWidget(site, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // Holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
