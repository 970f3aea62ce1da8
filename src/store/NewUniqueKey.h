#pragma once

#include <QString>

// "K" followed by the 16 bytes of a new random identifier as code-page characters: the key
// of a recipe line inside its recipe. Never shown, never stored.
QString NewUniqueKey();
