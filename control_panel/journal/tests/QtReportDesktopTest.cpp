// The real save dialog as the read-out shows it.
#include "journal/QtReportDesktop.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// No dialog is shown here: the test only reads back the properties that makeDialog() set.
TEST(QtReportDesktop, SaveDialogOffersAnHtmlFileAndLeavesTheOverwriteQuestionToThePanel) {
    const auto dialog = QtReportDesktop::makeDialog(QStringLiteral("event_vkp.html"), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Сохранить как"));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Файл формата HTML (*.html)")});
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("html"));
    // With this option Qt does not ask about an existing file itself, so the user is not asked
    // twice.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(QtReportDesktop::startFolder()).absolutePath());
}

TEST(QtReportDesktop, AChosenPathStartsTheDialogInItsFolder) {
    const QString folder = QDir::tempPath();
    // The dialog gets a full path, yet only its folder part may become the directory.
    const auto dialog = QtReportDesktop::makeDialog(folder + "/report.html", nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder).absolutePath());
}

} // namespace
