// Fuzz target: the command-line reader on any argument text.
#include "FuzzCheck.h"

#include "app/CommandLine.h"
#include "common/RunTimeError.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Joining arguments with blanks and reading the text again means the same.
    FUZZ_CHECK(CommandLine::fromArguments(text.split(QLatin1Char(' '))) == text);

    // The leading number is never NaN; portNumber either returns it rounded to within 0.5, or
    // throws Overflow, which is only allowed when the magnitude is not below 32767 (infinity
    // included).
    const double number = CommandLine::leadingNumber(text);
    FUZZ_CHECK(!std::isnan(number));
    try {
        const qint16 port = CommandLine::portNumber(text);
        FUZZ_CHECK(std::fabs(number - port) <= 0.5);
    } catch (const qm::RunTimeError& error) {
        FUZZ_CHECK(error.number() == qm::RunTimeError::Overflow);
        FUZZ_CHECK(!(std::fabs(number) < 32767.0));
    }

    // No colon (-1) or a colon after the start gives a two-character drive ending in ':'; only a
    // colon as the first character makes dataDrive throw.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    try {
        const QString drive = CommandLine::dataDrive(text);
        FUZZ_CHECK(drive.size() == 2);
        FUZZ_CHECK(drive.at(1) == QLatin1Char(':'));
        FUZZ_CHECK(colon != 0);
    } catch (const qm::RunTimeError&) {
        FUZZ_CHECK(colon == 0);
    }

    // hasWord must agree with a plain case-sensitive substring search, so "PANELS" also counts as
    // PANEL.
    const bool panel = CommandLine::hasWord(text, QStringLiteral("PANEL"));
    const bool hide = CommandLine::hasWord(text, QStringLiteral("HIDE"));
    FUZZ_CHECK(panel == text.contains(QLatin1String("PANEL")));
    FUZZ_CHECK(hide == text.contains(QLatin1String("HIDE")));
    return 0;
}
