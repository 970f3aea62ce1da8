#include "FontSetup.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace FontSetup {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kArial = QStringLiteral("Arial");
const QString kLiberationSans = QStringLiteral("Liberation Sans");

// Debian's fonts-wine installs Wine's Tahoma here, outside the folders fontconfig searches.
const char* const kWineFontFolder = "/usr/share/wine/fonts";

bool Installed(const QString& family) {
    // Qt's font database asks fontconfig on this platform.
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// Adds every font file in folder whose name starts with the family's name (tahoma.ttf,
// tahomabd.ttf); true when the family is then known.
bool AddFromFolder(const QString& family, const QString& folder) {
    const QDir dir(folder);
    const QStringList files =
        dir.entryList({family.toLower() + QStringLiteral("*.ttf")}, QDir::Files | QDir::Readable);
    for (const QString& file : files) QFontDatabase::addApplicationFont(dir.filePath(file));
    return Installed(family);
}

}  // namespace

void UseMetricCompatibleFonts() {
    if (!Installed(kTahoma) && !AddFromFolder(kTahoma, QString::fromLatin1(kWineFontFolder)))
        QFont::insertSubstitution(kTahoma, kLiberationSans);
    if (!Installed(kArial)) QFont::insertSubstitution(kArial, kLiberationSans);
}

}  // namespace FontSetup
