#pragma once

#include <QString>
#include <QtGlobal>
#include <span>
#include <string_view>

// The fields of one kind of record as the data tool sees them: each field's JSON key in the
// order of the record's layout, how its value is written and read back, and what check asks
// of it. Export, import and check all read these tables, so a new field is one line here.
template <class T>
struct Field {
    enum class Type : quint8 {
        Text50,    // a 50-character text field
        Text,      // text of any length
        Stored50,  // a 50-character field kept as stored: its spaces, and null for one never set
        Byte,      // 0 to 255
        Flag,      // a flag byte: true, false, or any other byte as its number
        Int32,     // a signed 32-bit number
        Lines,     // a recipe's ingredient lines, each a record of its own
    };
    // What check holds a field's value against.
    enum class Names : quint8 { Nothing, Glass, Ingredient };

    std::string_view key;
    Type type;
    QString (*text)(const T&) = nullptr;
    void (*setText)(T&, const QString&) = nullptr;
    qint64 (*number)(const T&) = nullptr;
    void (*setNumber)(T&, qint64) = nullptr;
    // Check: the record the value names, said when it names none ("%1", if there: the value
    // quoted).
    Names names = Names::Nothing;
    const char* namesNothing = nullptr;
    bool emptyIsUnset = false;  // an empty value names nothing yet, and is not held against it
    // Check: the highest value the editor can show, said above it ("%1": the value, "%2":
    // the highest).
    int highest = -1;
    const char* tooHigh = nullptr;
};

// The fields of each kind of record; the first is its name, the key it is found by.
template <class T>
std::span<const Field<T>> FieldsOf();

// The keys of FieldsOf<T>(), in the same order.
template <class T>
std::span<const std::string_view> KeysOf();
