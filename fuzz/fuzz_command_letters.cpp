// Fuzz target: the command letters worked out from the action texts of the tables.
#include "FuzzCheck.h"

#include "schedule/CommandLetters.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const double seconds = leadingNumber(text);
    FUZZ_CHECK(!std::isnan(seconds));
    const double rounded = roundHalfEven(seconds);
    FUZZ_CHECK(!std::isfinite(seconds) || std::fabs(rounded - seconds) <= 0.5);

    const std::optional<QString> buzzer = buzzerLetter(text);
    if (text == QLatin1String("#####") || text == QLatin1String("##-##") ||
        text == QLatin1String("#-#-#")) {
        FUZZ_CHECK(buzzer && buzzer->size() == 1);
    } else if (seconds > 0.0) {
        // A timed ring is one letter from "d" on, or nothing at all.
        if (buzzer) {
            FUZZ_CHECK(buzzer->size() == 1);
            FUZZ_CHECK(buzzer->at(0).unicode() >= 100 && buzzer->at(0).unicode() <= 255);
        }
    } else {
        FUZZ_CHECK(buzzer && *buzzer == text);
    }

    const QString relay = relayLetter(text);
    FUZZ_CHECK(relay == QLatin1String("B") || relay == QLatin1String("C") || relay == text);

    const QList<RelayStep> steps = relaySequence(text);
    FUZZ_CHECK(steps.isEmpty() == (text != QLatin1String("ALA") && text != QLatin1String("ALB")));
    return 0;
}
