#pragma once

#include <QString>
#include <QStringList>

// The program's message boxes. Questions have Yes and No buttons, the question icon and Yes
// as the default; information messages have one OK button and the information icon.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // True for Yes.
    virtual bool Question(const QString& title, const QString& text) = 0;
    virtual void Information(const QString& title, const QString& text) = 0;
    // A failure with a choice of what to do next: one button per text, the first the default,
    // and the information icon. The index of the button pressed, or -1 when the box was closed
    // without one (Escape, or the program closing it).
    virtual int Choose(const QString& title, const QString& text, const QStringList& buttons) = 0;
    // An information message with more behind a button, for lists too long for the screen.
    // Where there is no such button, the message alone is shown.
    virtual void InformationWithDetails(const QString& title, const QString& text,
                                        const QString& details) {
        Q_UNUSED(details);
        Information(title, text);
    }
    // The program's About box: the text beside the application's icon, one OK button.
    virtual void About(const QString& title, const QString& text) { Information(title, text); }
};
