#pragma once

#include <QString>

// The program's message boxes. Questions have Yes and No buttons, the question icon and Yes
// as the default; information messages have one OK button and the information icon.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // True for Yes.
    virtual bool Question(const QString& title, const QString& text) = 0;
    virtual void Information(const QString& title, const QString& text) = 0;
    // An information message with more behind a button, for lists too long for the screen.
    // Where there is no such button, the message alone is shown.
    virtual void InformationWithDetails(const QString& title, const QString& text,
                                        const QString& details) {
        Q_UNUSED(details);
        Information(title, text);
    }
};
