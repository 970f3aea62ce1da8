#include "ReferenceCheck.h"

#include <type_traits>

#include "FieldTable.h"
#include "JsonWriter.h"
#include "LoadProblem.h"
#include "RecipeIngredient.h"

namespace {

// Holds each field of a record against what its table says of it: a value that names no
// record, one higher than the editor can show. A recipe's lines are held against theirs, each
// named first. Amounts need no check: every code of the amount byte, 0 ("(NONE)", as
// garnishes have) to 255, is an entry of the editor's amount list.
template <class T>
void CheckFields(const T& record, const KeyedCollection<Glass>* glasses,
                 const KeyedCollection<Ingredient>* ingredients, const QString& prefix,
                 const ReferenceCheck::Report& report) {
    for (const Field<T>& field : FieldsOf<T>()) {
        if (field.names != Field<T>::Names::Nothing) {
            const QString value = field.text(record);
            const bool unknown = field.names == Field<T>::Names::Glass
                                     ? glasses && !glasses->Contains(value)
                                     : ingredients && !ingredients->Contains(value);
            if (unknown && !(field.emptyIsUnset && value.isEmpty())) {
                // A line's words leave its name to the prefix, which names it.
                const QString what = QString::fromUtf8(field.namesNothing);
                report(prefix + (what.contains(QLatin1String("%1"))
                                     ? what.arg(ReferenceCheck::Quoted(value))
                                     : what));
            }
        }
        if (field.highest >= 0 && field.number(record) > field.highest) {
            report(prefix +
                   QString::fromUtf8(field.tooHigh).arg(field.number(record)).arg(field.highest));
        }
        if constexpr (std::is_same_v<T, Recipe>) {
            if (field.type != Field<T>::Type::Lines) continue;
            int line = 0;
            for (const auto& item : record.RecipeIngredients) {
                const QString which = QStringLiteral("line %1 %2: ")
                                          .arg(++line)
                                          .arg(ReferenceCheck::Quoted(item->Name));
                CheckFields(*item, glasses, ingredients, which, report);
            }
        }
    }
}

}  // namespace

void ReferenceCheck::CheckRecipe(const Recipe& recipe, const KeyedCollection<Glass>* glasses,
                                 const KeyedCollection<Ingredient>* ingredients,
                                 const Report& report) {
    CheckFields(recipe, glasses, ingredients, QString(), report);
}

QString ReferenceCheck::CheckParent(const Ingredient& ingredient, qint32 number,
                                    qint32 parentNumber, bool toldAfter) {
    const QString parent = ingredient.ParentItem();
    if (parent.isEmpty()) return {};
    const qint32 at = parentNumber;
    if (at == 0) return QStringLiteral("its parent %1 names no ingredient").arg(Quoted(parent));
    if (at == number) return QStringLiteral("its parent is itself");
    // The loader tells a parent listed after its child, but not within a loop of parents,
    // which the tree shows under its root: the check tells that one too.
    if (at > number && !toldAfter)
        return LoadProblem{0, number, at, LoadProblem::Kind::ParentAfter, {}, parent}.What();
    return {};
}

QString ReferenceCheck::Quoted(const QString& text) {
    QByteArray quoted;
    JsonWriter::AppendString(quoted, text);
    return QString::fromUtf8(quoted);
}
