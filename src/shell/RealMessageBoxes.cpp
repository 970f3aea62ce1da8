#include "RealMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

bool RealMessageBoxes::Question(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Texts carry names as the user typed them: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() != QMessageBox::No;
}

void RealMessageBoxes::InformationWithDetails(const QString& title, const QString& text,
                                              const QString& details) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDetailedText(details);
    box.exec();
}

void RealMessageBoxes::Information(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
