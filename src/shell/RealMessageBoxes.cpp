#include "RealMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

bool RealMessageBoxes::Question(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Texts carry names as the user typed them: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    // A box closed without an answer (the program ending) is a No.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void RealMessageBoxes::InformationWithDetails(const QString& title, const QString& text,
                                              const QString& details) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // File and folder names may hold anything, markup included.
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(details);
    box.exec();
}

void RealMessageBoxes::Information(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int RealMessageBoxes::Choose(const QString& title, const QString& text,
                             const QStringList& buttons) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added.append(box.addButton(caption, QMessageBox::ActionRole));
    if (!added.isEmpty()) box.setDefaultButton(static_cast<QPushButton*>(added.constFirst()));
    // Escape closes the box without a choice; the button that stands for it is never shown.
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(cancel);
    cancel->hide();
    box.exec();
    return static_cast<int>(added.indexOf(box.clickedButton()));
}

void RealMessageBoxes::About(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The data folder's name may hold anything, markup included.
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(QApplication::windowIcon().pixmap(64));
    box.exec();
}
