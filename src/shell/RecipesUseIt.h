#pragma once

#include <QString>

// The line a removal's question adds about the recipes that name the record.
QString RecipesUseIt(qsizetype count);
