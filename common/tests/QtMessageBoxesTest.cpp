/*
 * Builds message boxes with QtMessageBoxes::makeBox and reads their properties back without
 * showing them. One test covers a box without an owner, the other a box with one; they differ in
 * the stay-on-top flag and the parent.
 */
#include "QtMessageBoxes.h"

#include <QAbstractButton>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(QtMessageBoxes, BoxCarriesCaptionTextIconButtonsAndDefault) {
    const QString text = QStringLiteral("Внимание: ВКП подключен, вы действительно хотите выйти?\r\nДа или нет.");
    const auto box = QtMessageBoxes::makeBox(QStringLiteral("Внимание"), text, QMessageBox::Warning,
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Внимание"));
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // The default is compared as a button object, so Enter would choose No, the answer that does
    // not quit.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("Да"));
    EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("Нет"));
    // Without an owner no window keeps the box in front of it, so the flag has to do so.
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(QtMessageBoxes, BoxWithAnOwnerStaysWithIt) {
    QWidget owner;
    const auto box = QtMessageBoxes::makeBox(QStringLiteral("Ошибка"), QStringLiteral("x"), QMessageBox::Critical,
                                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, &owner);
    // The owner is now the parent, and the stay-on-top flag must be absent, so the box does not
    // cover other programs' windows.
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
}

} // namespace
