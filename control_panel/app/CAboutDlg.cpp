/*
 * Builds the about box and starts a system information program from it. The constructor assembles
 * pictures, texts and buttons from small label helpers, and the layouts take the parentless
 * widgets into the dialog, which then owns them. The search for an installed tool runs once to
 * enable the button and again at each click, so no path is kept between them.
 */
#include "app/CAboutDlg.h"
#include "app/AboutDlgControls.h"
#include "ControlName.h"

#include "resources/PanelResources.h"
#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QLabel* iconLabel() {
    auto* label = new QLabel;
    label->setPixmap(PanelResources::iconPixmap(PanelResources::kAboutIcon));
    return label;
}

// An `id` of 0 leaves the label without an object name, for texts that need not be found by
// number.
QLabel* textLabel(const QString& text, int id = 0) {
    auto* label = new QLabel(text);
    if (id != 0)
        label->setObjectName(controlName(id));
    return label;
}

QLabel* siteLink() {
    const QString text = PanelText::aboutVisitSite + u' ' + PanelText::makerWebAddress;
    // Both parts are escaped because the label reads them as HTML; a bare "&" or "<" would
    // otherwise be taken as markup.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(PanelText::makerWebAddress.toHtmlEscaped(), text.toHtmlEscaped()));
    link->setObjectName(controlName(AboutDlgControl::webLink));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    return link;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner) {
    setWindowTitle(PanelText::aboutCaption);

    auto* picture = new QLabel;
    picture->setPixmap(PanelResources::bitmap(PanelResources::kAboutBitmap));

    auto* product = new QHBoxLayout;
    product->addWidget(iconLabel());
    product->addWidget(textLabel(PanelText::aboutProduct), 1);
    product->addWidget(iconLabel());

    auto* texts = new QVBoxLayout;
    texts->addLayout(product);
    texts->addWidget(textLabel(PanelText::aboutVersion));
    texts->addWidget(textLabel(firmwareRange(), AboutDlgControl::firmwareRange));
    texts->addWidget(siteLink());
    texts->addStretch(1);

    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton(PanelText::buttonOk, QDialogButtonBox::AcceptRole);
    ok->setObjectName(controlName(StandardControl::ok));
    ok->setDefault(true);
    // ActionRole keeps the box open on a click: only the AcceptRole button raises `accepted`.
    auto* systemInfo = buttons->addButton(PanelText::aboutSystemInfo, QDialogButtonBox::ActionRole);
    systemInfo->setObjectName(controlName(AboutDlgControl::systemInfo));
    systemInfo->setEnabled(!systemInfoTool().isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(systemInfo, &QPushButton::clicked, this, &CAboutDlg::openSystemInfo);
    texts->addWidget(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAboutDlg::firmwareRange() {
    // The minor number fills the first place of the format and the major the second; a changed
    // text must keep that order.
    return PanelText::format(PanelText::aboutFirmwareFormat, dll_nVerMinor, dll_nVerMajor);
}

QString CAboutDlg::systemInfoTool() {
    // The order is the preference: with both hardinfo and xfce4-taskmanager on the search path,
    // hardinfo is returned. An empty result means none was found.
    for (const char* tool : {"kinfocenter", "hardinfo", "gnome-system-monitor", "xfce4-taskmanager"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(tool));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void CAboutDlg::openSystemInfo() {
    // Looked up afresh, since the tool may have been removed after the box opened; the click then
    // does nothing.
    const QString tool = systemInfoTool();
    if (!tool.isEmpty())
        QProcess::startDetached(tool, {});
}
