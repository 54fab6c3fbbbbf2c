#pragma once

#include <QString>
#include <QStringList>

// The fixed texts of the About window: build number, contact block and legal terms.
namespace AboutTexts {

// The program's own file version record, 1.00.0024.
struct FileVersion {
    int major = 1;
    int minor = 0;
    int revision = 24;
};
constexpr FileVersion ProgramFileVersion{};

// Major, minor and revision as plain decimal numbers joined by ".": 1.0.24.
QString buildText(const FileVersion& version);

// The maker's contact block, one item per line. The first three breaks are a
// single line feed, every later one a line feed followed by a carriage return.
QString authorText();

// The legal paragraphs, shown one after another as notice boxes; the third is empty.
QStringList legalParagraphs();

} // namespace AboutTexts
