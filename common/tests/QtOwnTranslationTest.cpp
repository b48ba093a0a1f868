/*
 * Installs Qt's own Russian translation, checks the texts of standard buttons and file dialogs,
 * then removes it and checks that English returns.
 */
#include "QtOwnTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

TEST(QtOwnTranslation, MakesQtsStandardButtonsAndFileDialogsRussian) {
    QTranslator* translator = QtOwnTranslation::install(*qApp);
    ASSERT_NE(translator, nullptr) << "qtbase_ru missing from the system's Qt translations";
    {
        // Created after the install, because a button box takes its texts when its buttons are
        // made. The block destroys it before the translator goes.
        QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
        EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Открыть"));
        EXPECT_EQ(QFileDialog::tr("Save As"), QStringLiteral("Сохранить как"));
        EXPECT_EQ(QFileDialog::tr("File &name:"), QStringLiteral("&Имя файла:"));
    }
    // Removed before it is deleted, so the application holds no dangling translator and later
    // tests see English texts again.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

} // namespace
