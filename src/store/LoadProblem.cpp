/*
 * Puts a LoadProblem's parts into words. What picks the sentence by kind and fills it from record,
 * other, offset, name or detail. Text puts the record and its place in front of What, but only for
 * the kinds OfOneRecord names; for every other kind it returns What unchanged. Quoted wraps names
 * in double quotes, so an empty name or one with spaces still shows where it begins and ends.
 */
#include "LoadProblem.h"

#include "IngredientDepth.h"

namespace {

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

}  // namespace

// These four kinds are the ones whose words leave out the record. DroppedForSameReason names its
// own range of records, and the rest are said of the file, so none of those gets a prefix.
bool LoadProblem::OfOneRecord() const {
    switch (kind) {
        case Kind::NegativeDisplayTextLength:
        case Kind::Dropped:
        case Kind::Duplicate:
        case Kind::ParentAfter:
            return true;
        default:
            return false;
    }
}

QString LoadProblem::What() const {
    switch (kind) {
        case Kind::Unreadable:
            return detail;
        case Kind::TooShortForCount:
            return QStringLiteral("the file is %1 bytes long, too short for its record count")
                .arg(other);
        case Kind::NegativeCount:
            return QStringLiteral("the record count %1 is negative").arg(other);
        case Kind::EndsEarly:
            return QStringLiteral("the file ends after %1 of its %2 records")
                .arg(record)
                .arg(other);
        case Kind::NegativeDisplayTextLength:
            return QStringLiteral("display text length %1 is negative; read as empty").arg(other);
        case Kind::Dropped:
            return detail + QStringLiteral("; it was not loaded");
        case Kind::DroppedForSameReason:
            // A run of one record is told in the singular. Record 7 with other 7 gives "record 7
            // at offset …", while record 7 with other 9 gives "records 7 to 9 at offset …".
            if (record == other) {
                return QStringLiteral(
                           "record %1 at offset %2 could not be read for the same reason; it "
                           "was not loaded")
                    .arg(record)
                    .arg(offset);
            }
            return QStringLiteral(
                       "records %1 to %2 at offset %3 could not be read for the same reason; "
                       "they were not loaded")
                .arg(record)
                .arg(other)
                .arg(offset);
        case Kind::LeftOver:
            return QStringLiteral("%1 bytes left over after the last record, at offset %2")
                .arg(other)
                .arg(offset);
        case Kind::Duplicate:
            return QStringLiteral(
                       "the name %1 is already used by an earlier record; it was loaded as %2")
                .arg(Quoted(name), Quoted(detail));
        case Kind::ParentAfter:
            return QStringLiteral("its parent %1 comes after it, as record %2")
                .arg(Quoted(detail), QString::number(other));
        case Kind::TooDeep:
            return QStringLiteral(
                       "the ingredient %1 lies more than %2 levels below the top of the tree; "
                       "the tree shows it under its root")
                .arg(Quoted(name), QString::number(IngredientDepth::MaxDepth));
        case Kind::BackupNotKept:
            return QStringLiteral(
                "the original could not be kept as a backup, so the file will not be saved "
                "over until it can be");
    }
    // Every named kind returns above, so this is reached only for a kind value outside the enum.
    // The detail is then the only words there are.
    return detail;
}

QString LoadProblem::Text() const {
    if (!OfOneRecord()) return What();
    // A record the file lists in order is found by its name; one that may have been read from
    // a wrong position, by where it starts.
    if (kind == Kind::ParentAfter)
        return QStringLiteral("record %1 %2: ").arg(QString::number(record), Quoted(name)) + What();
    // The other per-record kinds begin like "record 5 at offset 2048: ", followed by What.
    return QStringLiteral("record %1 at offset %2: ")
               .arg(QString::number(record), QString::number(offset)) +
           What();
}
