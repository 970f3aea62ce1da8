/*
 * Builds the sentence counting the recipes that use a record, singular for exactly one.
 */
#include "RecipesUseIt.h"

QString RecipesUseIt(qsizetype count) {
    return count == 1 ? QStringLiteral("1 recipe uses it.")
                      : QStringLiteral("%1 recipes use it.").arg(count);
}
